/*
 * Makes a building's tree object from its thing view and answers, for each overlapping object,
 * whether a player's living unit or vehicle is hidden behind the building. The view is referenced,
 * so when it is freed first OnAbortReferenceTo clears BuildingView and every later overlap answers
 * false. The test reads both logic records for owner, kind, health, row and Z, then probes the
 * building's appearance at the unit appearance's top-left corner.
 */
#include "game/YGBuilding.h"

#include <algorithm>

#include "game/YGAppearance.h"
#include "game/YGThing.h"
#include "logic/core/ThingInfo.h"

namespace {

constexpr uint32_t kStatusBit21 = 1u << 21;

}  // namespace

YGBuilding::YGBuilding(YGThing* view) : BuildingView(view) {
  if (view == nullptr) {
    return;
  }
  origin = view->origin;
  size = Point(std::max(view->size.x, 0), std::max(view->size.y, 0));
  AddReference(view);
}

void YGBuilding::OnAbortReferenceTo(LumoObject* other) {
  LumoBSPObject::OnAbortReferenceTo(other);
  if (other != nullptr && other == BuildingView) {
    BuildingView = nullptr;
  }
}

bool YGBuilding::OnOverlap(LumoBSPObject* other) {
  auto* thing = dynamic_cast<YGThing*>(other);
  if (thing == nullptr || BuildingView == nullptr || thing == BuildingView) {
    return false;
  }
  const ThingInfo* o = thing->Info;
  const ThingInfo* b = BuildingView->Info;
  if (o == nullptr || b == nullptr || o->Owner <= 0 || !(o->IsUnit() || o->IsVehicle())) {
    return false;
  }
  if (o->IsUnit() && (o->Hp <= 0.0f || (o->Status & kStatusBit21) != 0)) {
    return false;
  }
  // Level with or in front of the building's row: not hidden by it.
  if (o->Z >= b->Z && o->Y >= b->Y) {
    return false;
  }
  YGAppearance* buildingLook = BuildingView->Appearance;
  YGAppearance* look = thing->Appearance;
  if (buildingLook == nullptr || look == nullptr) {
    return false;
  }
  const int32_t x = look->Left;
  const int32_t y = look->Top;
  // Opacity at either x or x + 1 counts as hidden.
  return !buildingLook->IsTransparentAt(x, y) || !buildingLook->IsTransparentAt(x + 1, y);
}
