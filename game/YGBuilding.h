#pragma once

#include "base/LumoBSPObject.h"

class YGThing;

// One building of the view's tree, watched once a frame by the level: the
// building is drawn highlighted while a player's unit or vehicle stands
// behind it under one of its opaque pixels.
class YGBuilding : public LumoBSPObject<2, int32_t> {
 public:
  // The box is a copy of the view's box with a negative width or height
  // made 0.
  explicit YGBuilding(YGThing* view);

  const char* GetClassName() const override { return "YGBuilding"; }
  // Green.
  sRGB GetDebugColour() const override { return sRGB{0, 255, 0}; }
  // Forgets the building's view when it goes first.
  void OnAbortReferenceTo(LumoObject* other) override;
  // Whether the overlapping object is a player's living unit or vehicle
  // standing behind the building under an opaque pixel of it.
  bool OnOverlap(LumoBSPObject* other) override;

  YGThing* BuildingView = nullptr;  // not owned
};
