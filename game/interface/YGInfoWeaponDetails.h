#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoBuildingDetails.h"

class LumoPage;
class YGInfoSelectWeaponLevel;
class YGInfoUpgradeAll;

// A weapon shop from outside: the buttons that select the units of each
// weapon level inside, and the upgrade of every selected unit inside with
// its price. All need the shop's keeper.
class YGInfoWeaponDetails : public YGInfoBuildingDetails {
 public:
  static constexpr int32_t kLevels = 4;
  static constexpr int32_t kTopLevel = 3;

  YGInfoWeaponDetails() = default;

  void Create() override;
  void Update() override;

  // The price of the next weapon level for each selected unit inside below
  // the top level.
  static int32_t UpgradePrice(const YGThing& shop);

  LumoPage* Caption = nullptr;  // "UPGR LVL"
  YGInfoSelectWeaponLevel* LevelButtons[kLevels] = {};
  YGInfoUpgradeAll* UpgradeAll = nullptr;
  LumoPage* PriceText = nullptr;
  std::string PriceShown;
};
