#pragma once

#include "game/interface/YGInfoBuildingDetails.h"

// A pub from outside: the building page with the pub's name.
class YGInfoPubDetails : public YGInfoBuildingDetails {
 public:
  YGInfoPubDetails() = default;

  void Update() override;
};
