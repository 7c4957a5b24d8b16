#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoBuildingDetails.h"

class LumoPage;
class YGInfoSexAll;

// A whore house from outside: pleasure for every selected unit inside but
// suits and chicks, 25 each, while the keeper is there.
class YGInfoSexDetails : public YGInfoBuildingDetails {
 public:
  static constexpr int32_t kPricePerUnit = 25;

  YGInfoSexDetails() = default;

  void Create() override;
  void Update() override;

  static int32_t PleasurePrice(const YGThing& house);

  YGInfoSexAll* SexAll = nullptr;
  LumoPage* PriceText = nullptr;
  std::string PriceShown;
};
