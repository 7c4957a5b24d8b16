#pragma once

#include "game/interface/YGInfoBuildingDetails.h"

// A vehicle from outside: its passengers, the vehicle's kind and its icon,
// which never opens (a vehicle has no inside page).
class YGInfoVehicleDetails : public YGInfoBuildingDetails {
 public:
  YGInfoVehicleDetails() = default;

  void Update() override;
};
