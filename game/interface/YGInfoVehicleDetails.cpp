/*
 * Shows a vehicle from outside. The selection update runs first, then the rule is shown, the type
 * label is set to the vehicle frame, and the icon is kept disabled.
 */
#include "game/interface/YGInfoVehicleDetails.h"

#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoSelectAll.h"

void YGInfoVehicleDetails::Update() {
  YGInfoSelection::Update();
  ShowSprite(Rule, true);
  if (TypeLabel != nullptr) {
    TypeLabel->SetFrame(kVehicle);
    ShowSprite(TypeLabel, true);
  }
  if (Icon != nullptr) {
    Icon->SetBuilding(Subject);
    Icon->Disable();
  }
  ShowSprite(SelectAll, true);
}
