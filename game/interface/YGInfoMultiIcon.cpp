/*
 * Runs an icon that stands for a group of things sharing one unit code, with a count text and a
 * cup mark attached. ClearThings and AddThing fill the group. Each frame, OnSelectFrame counts the
 * selected things, shows the cup when a selected unit has the cup bit, and rewrites the count and
 * portrait only when the totals change. Clicks change the selection within the group, through
 * YGInfoOrderButton.
 */
#include "game/interface/YGInfoMultiIcon.h"

#include <cstdio>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

namespace {

// The same status bit that the single icon's cup mark uses.
constexpr uint32_t kCupBit = 1u << 11;
constexpr sRGB kMultiIconTextColour{0, 0, 0};

}  // namespace

YGInfoMultiIcon::YGInfoMultiIcon(int32_t code) : Code(code) {}

void YGInfoMultiIcon::OnAbortReferenceTo(LumoObject* other) {
  if (other == CountText) {
    CountText = nullptr;
  }
  if (other == CupMark) {
    CupMark = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGInfoMultiIcon::OnPopulate() {
  LumoSprite::OnPopulate();
  SetInput(true);
  // The icon starts with the code's plain portrait, variant 0.
  if (InfoPanel != nullptr) {
    SetSequence(InfoPanel->GetUnitPortrait(Code, 0));
  }
  CountText = YGInfoFiller::AttachPage(*this, 0, kTextTop, kTextWidth, kTextHeight, kMultiIconTextColour,
                                       YGInfoFiller::Font7W());
  auto* cup = new LumoSprite;
  // The cup mark is kept and given its look only when it was attached and referenced.
  if (YGInfoFiller::AttachItem(*this, cup, 0, kCupTop) && AddReference(cup) != nullptr) {
    CupMark = cup;
    LumoSequenceList* look = AppendInterfaceLook(*cup, "cupicn", 0, 0, -1);
    cup->SetSequence(look);
  }
}

void YGInfoMultiIcon::ClearThings() {
  Things.clear();
  // Setting these to -1 forces the next frame to rewrite the text, even when a refilled group has
  // the same counts as before.
  ShownTotal = -1;
  ShownSelected = -1;
}

void YGInfoMultiIcon::AddThing(YGThing* thing) {
  if (thing != nullptr) {
    Things.push_back(thing);
  }
}

void YGInfoMultiIcon::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  YGInfoPanel* panel = InfoPanel;
  const auto total = static_cast<int32_t>(Things.size());
  int32_t selected = 0;
  bool cup = false;
  // Things holds no null pointers, because AddThing rejects them.
  for (const YGThing* thing : Things) {
    if (!thing->IsSelected()) {
      continue;
    }
    ++selected;
    // Only selected units count toward the cup, so an unselected unit with the cup bit shows no
    // mark.
    cup = cup || (thing->Info != nullptr && thing->Info->IsUnit() && (thing->Info->Status & kCupBit) != 0);
  }
  // The marks are updated on every frame, before the early return below.
  YGInfoFiller::ShowSprite(CupMark, cup);
  YGInfoFiller::ShowSprite(CountText, true);
  if (total == ShownTotal && selected == ShownSelected) {
    return;
  }
  ShownTotal = total;
  ShownSelected = selected;
  char text[32] = "";
  // In Mode with 2 of 5 selected, the text is "2/5" with the emphasised portrait; otherwise it is
  // "5" with the plain one.
  const bool emphasised = Mode && selected > 0;
  if (emphasised) {
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(selected), static_cast<int>(total));
  } else {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(total));
  }
  CountShown = text;
  if (panel != nullptr) {
    SetSequence(panel->GetUnitPortrait(Code, emphasised ? 1 : 0));
  }
  if (CountText != nullptr) {
    CountText->ClearPage();
    CountText->WriteFormatted("%s", text);
  }
}

bool YGInfoMultiIcon::OnMouseClick(tInputEvent* event) {
  if (event == nullptr) {
    return true;
  }
  InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGInfoMultiIcon::OnMouseClick(%u) (Code=%i)\n", event->Flags,
                   static_cast<int>(Code));
      },
      [&] { Clicked(event->Flags); });
  return true;
}

void YGInfoMultiIcon::Clicked(uint32_t eventFlags) {
  using Button = YGInfoOrderButton;
  std::vector<YGThing*> selected;
  std::vector<YGThing*> unselected;
  for (YGThing* thing : Things) {
    (thing->IsSelected() ? selected : unselected).push_back(thing);
  }
  const bool control = (eventFlags & InputControl) != 0;
  const bool shift = (eventFlags & InputShift) != 0;
  // With Control, a left click removes the first selected thing; with Shift, it adds the last
  // unselected one. A plain click extends the selection by one, so with 2 of 5 selected, 3 become
  // selected. When all are selected, a plain click selects the first thing alone.
  if ((eventFlags & InputLeftFlag) != 0) {
    if (control) {
      if (!selected.empty()) {
        Button::SendSelection(selected.front(), Button::kRemove);
      }
    } else if (shift) {
      if (!unselected.empty()) {
        Button::SendSelection(unselected.back(), Button::kAdd);
      }
    } else if (!unselected.empty()) {
      // One more of the group joins those already chosen.
      selected.push_back(unselected.front());
      Button::SelectUnits(selected, Button::kReplace);
    } else if (!Things.empty()) {
      Button::SelectUnits({Things.front()}, Button::kReplace);
    }
    return;
  }
  // With Control, a right click removes every selected thing; with Shift, it adds every unselected
  // one. A plain right click selects the whole group.
  if ((eventFlags & InputRightFlag) != 0) {
    if (control) {
      for (YGThing* thing : selected) {
        Button::SendSelection(thing, Button::kRemove);
      }
    } else if (shift) {
      for (YGThing* thing : unselected) {
        Button::SendSelection(thing, Button::kAdd);
      }
    } else {
      Button::SelectUnits(Things, Button::kReplace);
    }
  }
}
