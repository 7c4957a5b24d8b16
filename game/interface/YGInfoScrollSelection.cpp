/*
 * Runs an inside page's unit list: two arrows, and three faces showing the units before, at and
 * after Index. FillUnitList must fill Units before Update runs. Update takes the building's
 * remembered index when the subject changes, writes the index back, and lays out faces and arrows
 * around it. Arrows move through Step, which clamps the index and reruns the page's Update. A held
 * arrow steps once per frame and counts its steps, so the click that ends the press adds none.
 */
#include "game/interface/YGInfoScrollSelection.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "framework/LumoSequenceList.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"

namespace {

constexpr uint32_t kKnockedOutBit = 1u << 21;
constexpr uint32_t kArrestedBit = 1u << 10;

// Each arrow becomes an item of the panel at kScrollTop and starts with animation prevented, which
// also clears any hold.
YGInfoScroll* MakeArrow(YGInfoScrollSelection* page, int32_t direction, int32_t left, const char* normal,
                        const char* hot, const char* pressed) {
  auto* arrow = new YGInfoScroll(page, direction);
  YGInfoFiller::AddItem(arrow);
  arrow->Define(left, YGInfoScrollSelection::kScrollTop, true, normal, hot, nullptr, pressed, "bttsmall", nullptr);
  arrow->PreventAnimation();
  return arrow;
}

}  // namespace

// ---- The arrows ----

YGInfoScroll::YGInfoScroll(YGInfoScrollSelection* page, int32_t direction) : Page(page), Direction(direction) {}

bool YGInfoScroll::OnMouseDown(tInputEvent*) {
  // Only an enabled arrow under the pointer starts a hold, and HeldSteps restarts at 0 for each
  // press.
  if (Enabled && MouseOver) {
    Held = true;
    HeldSteps = 0;
  }
  return false;
}

bool YGInfoScroll::OnMouseUp(tInputEvent*) {
  Held = false;
  return false;
}

// The release over the arrow arrives as a click.
bool YGInfoScroll::OnMouseClick(tInputEvent*) {
  Held = false;
  return false;
}

bool YGInfoScroll::OnMouseLeave(tInputEvent*) {
  Held = false;
  return false;
}

void YGInfoScroll::OnDisable() {
  LumoButton::OnDisable();
  Held = false;
}

void YGInfoScroll::OnPreventAnimation() {
  LumoButton::OnPreventAnimation();
  Held = false;
}

// While held, the arrow takes every game frame so that OnSelectFrame can step.
bool YGInfoScroll::IsFrameDue() { return Held || LumoButton::IsFrameDue(); }

void YGInfoScroll::OnSelectFrame() {
  LumoButton::OnSelectFrame();
  if (Held && Enabled && Page != nullptr) {
    ++HeldSteps;
    Page->Step(Direction);
  }
}

void YGInfoScroll::OnExecute() {
  try {
    // A press held for 5 frames steps 5 times and its click steps none. A click with no frame
    // between press and release steps once.
    if (HeldSteps > 0) {
      HeldSteps = 0;
      return;
    }
    if (Page != nullptr) {
      Page->Step(Direction);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoScroll::OnExecute() (Direction=%d)\n",
               static_cast<int>(Direction));
    throw;
  }
}

// ---- The faces ----

void YGInfoScrollFace::OnPopulate() {
  LumoSprite::OnPopulate();
  // Input is switched on so the face receives the mouse events its handlers swallow.
  SetInput(true);
}

bool YGInfoScrollFace::OnMouseDown(tInputEvent*) { return true; }
bool YGInfoScrollFace::OnMouseUp(tInputEvent*) { return true; }
bool YGInfoScrollFace::OnMouseClick(tInputEvent*) { return true; }
bool YGInfoScrollFace::OnMouseDoubleClick(tInputEvent*) { return true; }

void YGInfoScrollFace::SetThing(YGThing* thing) {
  Thing = thing;
  // Thing is kept even when no portrait is found and the face hides.
  LumoSequenceList* portrait =
      thing != nullptr && InfoPanel != nullptr ? InfoPanel->GetPortrait(thing, Variant) : nullptr;
  if (portrait == nullptr) {
    PreventAnimation();
    return;
  }
  SetSequence(portrait);
  ForceAnimation();
}

// ---- The list ----

void YGInfoScrollSelection::Create() {
  if (Backwards != nullptr) {
    return;
  }
  Backwards = MakeArrow(this, -1, kBackwardsLeft, "ifwscrlla", "ifwscrllb", "ifwscrllc");
  Forwards = MakeArrow(this, 1, kForwardsLeft, "ifwscrlra", "ifwscrlrb", "ifwscrlrc");
  // The faces stand left to right as previous, current and next, matching Update's use of
  // Faces[0], [1] and [2].
  constexpr int32_t kFaceLefts[kFaces] = {117, 150, 183};
  for (int32_t face = 0; face < kFaces; ++face) {
    Faces[face] = new YGInfoScrollFace;
    AddItem(Faces[face]);
    Faces[face]->Populate();
    Faces[face]->SetPosition(kFaceLefts[face], 45);
    Faces[face]->PreventAnimation();
  }
}

bool YGInfoScrollSelection::FillUnitList(bool returnWhenEmpty) {
  Units.clear();
  const int32_t player = LoadedLocalPlayer();
  // Skipped are things with no info, another owner, non-gang members, no health left, and any with
  // the knocked-out or arrested bit set.
  for (YGThing* thing : YGInfoPanel::InsideList(Subject)) {
    const ThingInfo* info = thing != nullptr ? thing->Info : nullptr;
    if (info == nullptr || info->Owner != player || !thing->IsGangMember() || info->Hp <= 0.0f ||
        (info->Status & (kKnockedOutBit | kArrestedBit)) != 0) {
      continue;
    }
    Units.push_back(thing);
  }
  // The arrows are placed even when the list turns out empty.
  const bool second = UsesSecondPlacement();
  if (Backwards != nullptr) {
    Backwards->SetPosition(second ? kSecondBackwardsLeft : kBackwardsLeft, kScrollTop);
  }
  if (Forwards != nullptr) {
    Forwards->SetPosition(second ? kSecondForwardsLeft : kForwardsLeft, kScrollTop);
  }
  // An empty list with returnWhenEmpty leaves for the subject's outside view and the selection.
  // Without returnWhenEmpty, the page stays and shows no units.
  if (Units.empty() && returnWhenEmpty && InfoPanel != nullptr) {
    InfoPanel->ShowThing(Subject, false);
    InfoPanel->ShowSelection();
    return false;
  }
  return true;
}

void YGInfoScrollSelection::Update() {
  if (Subject != IndexOf) {
    // Another building: show the unit it showed when it was left.
    IndexOf = Subject;
    Index = Subject != nullptr ? Subject->ScrollIndex : 0;
  }
  // The index is written back on every update, so the building remembers each step.
  if (Subject != nullptr) {
    Subject->ScrollIndex = Index;
  }
  const auto count = static_cast<int32_t>(Units.size());
  // With 0 units the range is 0-0; with 3 units an index of 5 becomes 2.
  Index = std::clamp(Index, 0, std::max(count - 1, 0));
  Current = nullptr;
  ShowItem(Backwards, true);
  ShowItem(Forwards, true);
  if (Subject == nullptr || Units.empty()) {
    ShowNoUnits();
    return;
  }
  Current = Units[static_cast<size_t>(Index)];
  Faces[1]->SetThing(Current);
  YGThing* previous = Index > 0 ? Units[static_cast<size_t>(Index - 1)] : nullptr;
  YGThing* next = Index + 1 < count ? Units[static_cast<size_t>(Index + 1)] : nullptr;
  Faces[0]->SetThing(previous);
  Faces[2]->SetThing(next);
  // An arrow is enabled only when a neighbour exists on its side.
  if (previous != nullptr) {
    Backwards->Enable();
  } else {
    Backwards->Disable();
  }
  if (next != nullptr) {
    Forwards->Enable();
  } else {
    Forwards->Disable();
  }
}

void YGInfoScrollSelection::ShowNoUnits() {
  for (YGInfoScrollFace* face : Faces) {
    if (face != nullptr) {
      face->SetThing(nullptr);
    }
  }
  if (Backwards != nullptr) {
    Backwards->Disable();
  }
  if (Forwards != nullptr) {
    Forwards->Disable();
  }
  Current = nullptr;
}

void YGInfoScrollSelection::Step(int32_t direction) {
  const auto count = static_cast<int32_t>(Units.size());
  // At either end the step changes nothing: index 0 stepping by -1 stays 0.
  Index = std::clamp(Index + direction, 0, std::max(count - 1, 0));
  // The whole page: its own figures follow the unit.
  static_cast<YGInfoFiller*>(this)->Update();
}
