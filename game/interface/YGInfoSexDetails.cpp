/*
 * Adds a pleasure-for-all button and a price text to the building details page. Update prices the
 * selected units inside the house, and enables the button only when there is something to pay for
 * that the player can afford.
 */
#include "game/interface/YGInfoSexDetails.h"

#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoUpgradeAll.h"

namespace {

constexpr sRGB kSexDetailsTextColour{0, 0, 0};

}  // namespace

void YGInfoSexDetails::Create() {
  YGInfoBuildingDetails::Create();
  SexAll = new YGInfoSexAll;
  SexAll->Create();
  PriceText = AddPage(81, 88, 60, 10, kSexDetailsTextColour, Font9W());
}

int32_t YGInfoSexDetails::PleasurePrice(const YGThing& house) {
  int32_t price = 0;
  // Each selected unit inside adds 25 unless its type is suit or chick: three units, one of them a
  // chick, cost 50.
  for (YGThing* unit : SelectedInside(house)) {
    const int32_t type = YGInfoPanel::UnitTypeOf(unit);
    if (type != YGInfoPanel::kSuit && type != YGInfoPanel::kChick) {
      price += kPricePerUnit;
    }
  }
  return price;
}

void YGInfoSexDetails::Update() {
  YGInfoBuildingDetails::Update();
  ShowSprite(SexAll, true);
  if (Subject == nullptr || !Subject->HasQarvPart()) {
    // Without the keeper the button keeps the state it had.
    PriceShown.clear();
    ShowSprite(PriceText, false);
    return;
  }
  const int32_t price = PleasurePrice(*Subject);
  ShowPrice(PriceText, PriceShown, price);
  if (SexAll != nullptr) {
    // A price of 0 also disables the button, so a house holding only selected suits and chicks
    // offers nothing.
    if (price >= 1 && price <= YGInfoOrderButton::Money()) {
      SexAll->Enable();
    } else {
      SexAll->Disable();
    }
  }
}
