#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoBuildingDetails.h"

class LumoPage;
class YGInfoDopeAll;

// A dope house from outside: dope for every selected unit inside but the
// leaders, with its price, while the keeper is there. Its inside page is
// for leaders, so the building icon opens only while one of the player's
// leaders is inside.
class YGInfoDopeDetails : public YGInfoBuildingDetails {
 public:
  YGInfoDopeDetails() = default;

  void Create() override;
  void Update() override;

  // The price for the selected units inside that are not leaders.
  static int32_t DopePrice(const YGThing& house);

  YGInfoDopeAll* DopeAll = nullptr;
  LumoPage* PriceText = nullptr;
  std::string PriceShown;
};
