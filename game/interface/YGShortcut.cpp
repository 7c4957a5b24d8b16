/*
 * Builds the leader shortcut button and the bar's end piece, both sprites that take input.
 * YGShortcut holds a reference to its leader; OnPopulate builds the normal, selected and dead
 * sequences from the leader's number. Each frame ComputeState derives the state from hit points
 * and selection, and the sequence changes only on a difference. A press runs through
 * InterfaceGuarded into Pressed. The right button scrolls the level to the leader; a left press on
 * a live leader passes ClickFlags to the level's ClickedThing. YGShortCutEnd toggles its
 * referenced panel. Both hold a pointer lock while the mouse is over them.
 */
#include "game/interface/YGShortcut.h"

#include <cstdio>

#include "base/DebugFormat.h"
#include "framework/LumoSequenceList.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGShortcutPanel.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

namespace {

// The thing click's mark of a click that names a whole group.
constexpr uint32_t kGroupClick = 128;
constexpr uint32_t kLeftClick = 1;

}  // namespace

// ---- A leader's button ----

YGShortcut::YGShortcut(YGThing* leader) {
  // Leader is stored only when the reference is granted, so OnAbortReferenceTo is told if it goes
  // away.
  if (leader != nullptr && AddReference(leader) != nullptr) {
    Leader = leader;
  }
}

void YGShortcut::OnAbortReferenceTo(LumoObject* other) {
  if (other == Leader) {
    Leader = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGShortcut::GraphicNames(int32_t leaderNumber, char (&normal)[8], char (&selected)[9]) {
  std::snprintf(normal, sizeof normal, "leadsc1");
  std::snprintf(selected, sizeof selected, "leadsc1s");
  // Index 6 is the digit slot. Leader 3 gives "leadsc3" and "leadsc3s", and each buffer holds its
  // seven or eight characters plus the terminator.
  const auto character = static_cast<char>('0' + leaderNumber);
  normal[6] = character;
  selected[6] = character;
}

uint32_t YGShortcut::ClickFlags(uint32_t eventFlags) {
  return kGroupClick | kLeftClick | ((eventFlags & (InputShift | InputControl)) << 1) | (eventFlags & InputAlt);
}

void YGShortcut::OnPopulate() {
  LumoSprite::OnPopulate();
  char normal[8] = "";
  char selected[9] = "";
  // Without a leader the graphics of leader 1 are used.
  GraphicNames(Leader != nullptr ? Leader->LeaderNumber : 1, normal, selected);
  Sequences[kNormal] = AppendInterfaceLook(*this, normal, 0, 0, -1);
  Sequences[kSelected] = AppendInterfaceLook(*this, selected, 0, 0, -1);
  Sequences[kDead] = AppendInterfaceLook(*this, "ldskull", 0, 0, -1);
  State = kNormal;
  SetSequence(Sequences[kNormal]);
  SetInput(true);
}

int32_t YGShortcut::ComputeState() const {
  if (Leader == nullptr || Leader->Info == nullptr) {
    return kNormal;
  }
  // Undefined hit points count as none, as the level's clicks count them.
  if (!(Leader->Info->Hp > 0.0f)) {
    return kDead;
  }
  return Leader->IsSelected() ? kSelected : kNormal;
}

void YGShortcut::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  const int32_t state = ComputeState();
  // The current SequenceList is also compared, so a sequence set from elsewhere is put back on the
  // next frame.
  if (state != State || SequenceList != Sequences[state]) {
    State = state;
    SetSequence(Sequences[state]);
  }
}

bool YGShortcut::OnMouseDown(tInputEvent* event) {
  if (event == nullptr) {
    // A null event is not handled.
    return false;
  }
  return InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGShortcut::OnMouseDown(%u) (Leader=%p)\n", event->Flags,
                   static_cast<const void*>(Leader));
      },
      [&] { return Pressed(event->Flags); });
}

bool YGShortcut::Pressed(uint32_t eventFlags) {
  YGGameLevel* level = RunningGameLevel();
  // The right button is tested before the dead check, so a dead leader can still be scrolled to.
  if ((eventFlags & InputRightFlag) != 0) {
    if (level != nullptr && Leader != nullptr) {
      level->ScrollToThing(Leader);
    }
    return true;
  }
  // A left press on a dead leader is consumed without clicking.
  if (ComputeState() == kDead) {
    return true;
  }
  if (level != nullptr && Leader != nullptr) {
    level->ClickedThing(Leader, ClickFlags(eventFlags));
  }
  return true;
}

bool YGShortcut::OnMouseEnter(tInputEvent*) {
  // Taken on enter and released on leave; the two must stay paired.
  pointerLock.Take();
  return true;
}

bool YGShortcut::OnMouseLeave(tInputEvent*) {
  pointerLock.Release();
  return true;
}

// ---- The end piece ----

YGShortCutEnd::YGShortCutEnd(YGShortcutPanel* panel) {
  if (panel != nullptr && AddReference(panel) != nullptr) {
    Panel = panel;
  }
}

void YGShortCutEnd::OnAbortReferenceTo(LumoObject* other) {
  if (other == Panel) {
    Panel = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGShortCutEnd::OnPopulate() {
  LumoSprite::OnPopulate();
  SetSequence(AppendInterfaceLook(*this, "barend", 0, 0, -1));
  SetInput(true);
}

bool YGShortCutEnd::OnMouseDown(tInputEvent*) {
  // Without a panel the press is left unhandled.
  if (Panel == nullptr) {
    return false;
  }
  if (Panel->Opened) {
    Panel->Close();
  } else {
    Panel->Open();
  }
  return true;
}

bool YGShortCutEnd::OnMouseEnter(tInputEvent*) {
  pointerLock.Take();
  return true;
}

bool YGShortCutEnd::OnMouseLeave(tInputEvent*) {
  pointerLock.Release();
  return true;
}
