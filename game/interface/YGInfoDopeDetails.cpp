/*
 * Extends the building outside page for a dope house with a dope-all button and a price text. The
 * selected non-leader units inside count as doses and are priced through GetDopeCost; the button
 * is enabled only for an affordable price.
 */
#include "game/interface/YGInfoDopeDetails.h"

#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoUpgradeAll.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"

namespace {

constexpr sRGB kDopeDetailsTextColour{0, 0, 0};

}  // namespace

void YGInfoDopeDetails::Create() {
  YGInfoBuildingDetails::Create();
  DopeAll = new YGInfoDopeAll;
  DopeAll->Create();
  PriceText = AddPage(81, 88, 60, 10, kDopeDetailsTextColour, Font9W());
}

int32_t YGInfoDopeDetails::DopePrice(const YGThing& house) {
  int32_t doses = 0;
  for (YGThing* unit : SelectedInside(house)) {
    if (unit->Info != nullptr && !unit->Info->IsLeader()) {
      ++doses;
    }
  }
  return GetDopeCost(doses);
}

void YGInfoDopeDetails::Update() {
  YGInfoBuildingDetails::Update();
  ShowSprite(DopeAll, true);
  if (Subject == nullptr) {
    return;
  }
  if (Icon != nullptr) {
    // Here the building icon needs a local leader inside, replacing the base page's rule where
    // ownership or any local unit sufficed.
    if (LocalUnitInside(*Subject, true)) {
      Icon->Enable();
    } else {
      Icon->Disable();
    }
  }
  if (!Subject->HasQarvPart()) {
    if (DopeAll != nullptr) {
      DopeAll->Disable();
    }
    PriceShown.clear();
    ShowSprite(PriceText, false);
    return;
  }
  const int32_t price = DopePrice(*Subject);
  ShowPrice(PriceText, PriceShown, price);
  if (DopeAll != nullptr) {
    // A price of 0 (no selected non-leaders) keeps the button off, as does one above the player's
    // money.
    if (price >= 1 && price <= YGInfoOrderButton::Money()) {
      DopeAll->Enable();
    } else {
      DopeAll->Disable();
    }
  }
}
