#include "game/interface/YGInfoOrderButton.h"

#include "game/CommandOrders.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Keyboard.h"

void YGInfoOrderButton::DefineOrder(int32_t left, int32_t top, bool enabled, const char* normal, const char* hot,
                                    const char* pressed, const char* click, const char* hover) {
  YGInfoFiller::AddItem(this);
  Define(left, top, enabled, normal, hot, nullptr, pressed, click, hover);
  PreventAnimation();
}

YGInfoPanel* YGInfoOrderButton::Panel() { return InfoPanel; }


int32_t YGInfoOrderButton::Money() {
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  return level != nullptr ? level->Money : 0;
}

bool YGInfoOrderButton::Hand(COrderPackage* package) {
  if (package == nullptr) {
    return false;
  }
  return SendOrder(package);
}

YGInfoOrderButton::tSelectMode YGInfoOrderButton::ModeOf(uint32_t keyFlags) {
  if ((keyFlags & InputShift) != 0) {
    return kAdd;
  }
  if ((keyFlags & InputControl) != 0) {
    return kRemove;
  }
  return kReplace;
}

void YGInfoOrderButton::SendSelection(YGThing* thing, tSelectMode mode) {
  // The level's selection orders are the player's clicks' own.
  if (auto* level = dynamic_cast<YGGameLevel*>(GameLevel)) {
    level->SendSelectionOrder(thing, mode);
  } else {
    const int32_t id = thing != nullptr && thing->Info != nullptr ? thing->Info->Tid : 0;
    Hand(BuildSelectionOrder(LoadedLocalPlayer(), id, mode));
  }
  FollowSelection();
}

void YGInfoOrderButton::FollowSelection() {
  // The units picked on an outside page are what the player looks at now:
  // the panel shows the selection (their building's page while they are all
  // inside it). An inside page is the player's errand there and stays.
  YGInfoPanel* panel = Panel();
  if (panel == nullptr || (panel->GetCurrentPage() != nullptr && panel->GetCurrentPage()->IsInsidePage())) {
    return;
  }
  panel->ShowThing(nullptr, false);
  panel->ShowSelection();
}

void YGInfoOrderButton::SelectUnits(const std::vector<YGThing*>& units, tSelectMode mode) {
  if (mode == kReplace) {
    SendSelection(nullptr, kReplace);
  }
  for (YGThing* unit : units) {
    SendSelection(unit, mode == kRemove ? kRemove : kAdd);
  }
}
