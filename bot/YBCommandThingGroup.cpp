#include "bot/YBCommandThingGroup.h"

#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/YLTBuilding.h"

namespace {

// Whether the logic lets any unit into the whole building while it has no
// owner (the pub and the shops up to the girls'), or always (the hotel and
// the public building).
bool ServesAnybody(const ThingInfo& info) {
  const bool serving = info.BuildingType >= YLTBuilding::kPub && info.BuildingType <= YLTBuilding::kGirls;
  return (serving && info.Owner == 0) || info.BuildingType == YLTBuilding::kHotel ||
         info.BuildingType == YLTBuilding::kPublic;
}

}  // namespace

int32_t YBCommandThingGroup::GetX() const { return Target != nullptr ? Target->GetX() : -1; }
int32_t YBCommandThingGroup::GetY() const { return Target != nullptr ? Target->GetY() : -1; }
int32_t YBCommandThingGroup::GetTargetID() const { return Target != nullptr ? Target->GetID() : 0; }

YBCommandUnitGroup::YBCommandUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandThingGroup(bot, task, unit) {}

YBCommandAttackUnitGroup::YBCommandAttackUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandUnitGroup(bot, task, unit) {
  Package = GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true);
  FollowUpPackage = GenerateAttackOrder(GetPlayer(), GetTargetID(), true, true);
}

YBCommandBrickUnitGroup::YBCommandBrickUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandUnitGroup(bot, task, unit) {
  Package = GenerateThrowBrickOrder(GetPlayer(), GetTargetID(), false, true);
}

YBCommandArrestUnitGroup::YBCommandArrestUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit, YBThing* prison)
    : YBCommandUnitGroup(bot, task, unit), Prison(prison) {
  const int32_t prisonId = prison != nullptr ? prison->GetID() : 0;
  Package = GenerateArrestOrder(GetPlayer(), GetTargetID(), prisonId, false, true);
  FollowUpPackage = GenerateArrestOrder(GetPlayer(), GetTargetID(), prisonId, true, true);
}

YBCommandShootThingGroup::YBCommandShootThingGroup(YBBot* bot, YBTask* task, YBThing* target)
    : YBCommandThingGroup(bot, task, target) {
  Package = GenerateAttackShootOrder(GetPlayer(), GetTargetID(), false, true);
}

YBCommandDestroyObjectGroup::YBCommandDestroyObjectGroup(YBBot* bot, YBTask* task, YBThing* target)
    : YBCommandThingGroup(bot, task, target) {
  Package = GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true);
}

YBCommandBombObjectGroup::YBCommandBombObjectGroup(YBBot* bot, YBTask* task, YBThing* target)
    : YBCommandThingGroup(bot, task, target) {
  Package = GenerateBombOrder(GetPlayer(), GetX(), GetY(), false, false);
}

YBCommandGrenadeThingGroup::YBCommandGrenadeThingGroup(YBBot* bot, YBTask* task, YBThing* target)
    : YBCommandThingGroup(bot, task, target) {
  Package = GenerateThrowMolotovOrder(GetPlayer(), GetTargetID(), false, true);
}

YBCommandBuildingGroup::YBCommandBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building)
    : YBCommandThingGroup(bot, task, building) {}

YBCommandLootBuildingGroup::YBCommandLootBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building)
    : YBCommandBuildingGroup(bot, task, building) {
  Package = GenerateLootOrder(GetPlayer(), GetTargetID(), false, false);
}

bool YBCommandLootBuildingGroup::IsShut() const {
  const auto* building = dynamic_cast<const YBBuilding*>(Target);
  const ThingInfo* info = building != nullptr ? building->Info : nullptr;
  if (info == nullptr || info->MoveNumber != YLTBuilding::kStateNormal || ServesAnybody(*info)) {
    return false;
  }
  const int32_t player = GetPlayer();
  if (info->Owner == player) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBUnit* first = controller != nullptr && building->GetContainedCount() > 0
                            ? controller->GetUnit(building->GetContainedID(0))
                            : nullptr;
  return first == nullptr || first->Info == nullptr || first->Info->Owner != player;
}

void YBCommandLootBuildingGroup::BreakIn() {
  const bool shut = IsShut();
  if (shut == Breaking) {
    return;
  }
  Breaking = shut;
  if (Package != nullptr) {
    DeleteOrderPackage(Package);
  }
  Package = shut ? GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true)
                 : GenerateLootOrder(GetPlayer(), GetTargetID(), false, false);
  if (!Members.empty()) {
    Issue();
  }
}

YBCommandEnterBuildingGroup::YBCommandEnterBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building)
    : YBCommandBuildingGroup(bot, task, building) {
  Package = GenerateEnterOrder(GetPlayer(), GetTargetID(), false, false);
}

YBCommandLeaveGroup::YBCommandLeaveGroup(YBBot* bot, YBTask* task, YBBuilding* building)
    : YBCommandBuildingGroup(bot, task, building) {
  Package = GenerateLeaveOrder(GetPlayer(), GetTargetID(), false, false);
}

YBCommandBurgleGroup::YBCommandBurgleGroup(YBBot* bot, YBTask* task, YBBuilding* building)
    : YBCommandBuildingGroup(bot, task, building) {
  Package = GenerateBurgleOrder(GetPlayer(), GetTargetID(), false, false);
}

YBCommandVehicleGroup::YBCommandVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle)
    : YBCommandThingGroup(bot, task, vehicle) {}

YBCommandEnterVehicleGroup::YBCommandEnterVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle)
    : YBCommandVehicleGroup(bot, task, vehicle) {
  Package = GenerateEnterOrder(GetPlayer(), GetTargetID(), false, false);
}

YBCommandExitVehicleGroup::YBCommandExitVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle)
    : YBCommandVehicleGroup(bot, task, vehicle) {
  Package = GenerateLeaveOrder(GetPlayer(), GetTargetID(), false, false);
}

YBCommandAttackVehicleGroup::YBCommandAttackVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle)
    : YBCommandVehicleGroup(bot, task, vehicle) {
  Package = GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true);
  FollowUpPackage = GenerateAttackOrder(GetPlayer(), GetTargetID(), true, true);
}
