/*
 * Shows a weapon shop from outside: a caption, four buttons that select units by weapon level, an
 * upgrade-all button and the total upgrade price. Create builds these widgets after the building
 * page's own. Update enables them by the tech level, the money and the units selected inside. When
 * the shop lacks its keeper, Update disables them all.
 */
#include "game/interface/YGInfoWeaponDetails.h"

#include <algorithm>

#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelectWeaponLevel.h"
#include "game/interface/YGInfoUpgradeAll.h"
#include "logic/core/LogicQueries.h"

namespace {

constexpr sRGB kWeaponDetailsTextColour{0, 0, 0};
// "UPGR LVL" is 37 pixels wide in the panel's 7-point font: its page starts
// ten pixels left of the building icon's right edge (over the icon's empty
// top corner), so that the words end before the first level button at 211.
constexpr int32_t kWeaponDetailsCaptionLeft = 172;

}  // namespace

void YGInfoWeaponDetails::Create() {
  YGInfoBuildingDetails::Create();
  Caption = AddPage(kWeaponDetailsCaptionLeft, 63, 42, 7, kWeaponDetailsTextColour, Font7O());
  if (Caption != nullptr) {
    Caption->WriteFormatted("%s", "UPGR LVL");
  }
  for (int32_t level = 0; level < kLevels; ++level) {
    LevelButtons[level] = new YGInfoSelectWeaponLevel(level);
    LevelButtons[level]->Create();
  }
  UpgradeAll = new YGInfoUpgradeAll;
  UpgradeAll->Create();
  PriceText = AddPage(81, 88, 60, 10, kWeaponDetailsTextColour, Font9W());
}

int32_t YGInfoWeaponDetails::UpgradePrice(const YGThing& shop) {
  int32_t price = 0;
  for (YGThing* unit : SelectedInside(shop)) {
    const int32_t level = YGInfoPanel::WeaponLevelOf(unit);
    // Units already at level 3 add nothing. With selected units at levels 1 and 3, the price is
    // just the 1-to-2 upgrade.
    if (level < kTopLevel) {
      price += GetWeaponCost(YGInfoPanel::UnitTypeOf(unit), level, level + 1);
    }
  }
  return price;
}

void YGInfoWeaponDetails::Update() {
  YGInfoBuildingDetails::Update();
  ShowSprite(Caption, true);
  for (YGInfoSelectWeaponLevel* button : LevelButtons) {
    ShowSprite(button, true);
  }
  ShowSprite(UpgradeAll, true);
  if (Subject == nullptr || !Subject->HasQarvPart()) {
    // No keeper, no trade.
    for (YGInfoSelectWeaponLevel* button : LevelButtons) {
      if (button != nullptr) {
        button->Disable();
      }
    }
    if (UpgradeAll != nullptr) {
      UpgradeAll->Disable();
    }
    // The stored price text is cleared as well as its page being hidden.
    PriceShown.clear();
    ShowSprite(PriceText, false);
    return;
  }
  const int32_t techLevel = GetTechLevel();
  for (int32_t level = 0; level < kLevels; ++level) {
    if (LevelButtons[level] == nullptr) {
      continue;
    }
    // With tech level 2, buttons 0 to 2 are enabled and button 3 is disabled.
    if (level <= techLevel) {
      LevelButtons[level]->Enable();
    } else {
      LevelButtons[level]->Disable();
    }
  }
  const int32_t price = UpgradePrice(*Subject);
  ShowPrice(PriceText, PriceShown, price);
  bool belowTechLevel = false;
  for (YGThing* unit : SelectedInside(*Subject)) {
    belowTechLevel = belowTechLevel || YGInfoPanel::WeaponLevelOf(unit) < techLevel;
  }
  if (UpgradeAll != nullptr) {
    // Upgrading all needs a selected unit below the tech level and enough money for the whole
    // price. That price counts every selected unit below level 3.
    if (belowTechLevel && price <= YGInfoOrderButton::Money()) {
      UpgradeAll->Enable();
    } else {
      UpgradeAll->Disable();
    }
  }
}
