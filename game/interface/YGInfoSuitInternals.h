#pragma once

#include <cstdint>

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "logic/core/UnitTypes.h"

class LumoSprite;
class YGRecruitSuitButton;

// The hotel from inside: a suit to recruit, its price and how many of the
// hotel's five are left.
class YGInfoSuitInternals : public YGInfoBuildingInternals {
 public:
  static constexpr int32_t kSuitType = UnitType::kSuit;
  static constexpr int32_t kStock = 5;

  void Create() override;
  void Update() override;

  YGRecruitSuitButton* RecruitButton = nullptr;  // items of the panel
  LumoSprite* Portrait = nullptr;
  LumoSprite* Pose = nullptr;
  LumoSprite* Case = nullptr;
  LumoSprite* AvailableCaption = nullptr;
  tInfoText PriceText;
  tInfoText AvailableText;
};
