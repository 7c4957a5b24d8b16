/*
 * Builds the order packages of the groups that aim at a thing, each kind in its constructor from
 * its bot's player and the target's thing id. Kinds that also build a FollowUpPackage use the same
 * builder for it and change only the third argument. The loot group can later swap its packages
 * between attacking and looting as the building's state changes. With no target every builder gets
 * id 0, and the aim point is -1, -1 as in the base.
 */
#include "bot/YBCommandThingGroup.h"

#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/YLTBuilding.h"

// A null Target gives -1, the base's value for a group without an aim point.
int32_t YBCommandThingGroup::GetX() const { return Target != nullptr ? Target->GetX() : -1; }
int32_t YBCommandThingGroup::GetY() const { return Target != nullptr ? Target->GetY() : -1; }
// The id goes into every order these kinds build, so a group made without a target sends orders
// that name id 0.
int32_t YBCommandThingGroup::GetTargetID() const { return Target != nullptr ? Target->GetID() : 0; }

YBCommandUnitGroup::YBCommandUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandThingGroup(bot, task, unit) {}

YBCommandAttackUnitGroup::YBCommandAttackUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandUnitGroup(bot, task, unit) {
  // Package and FollowUpPackage differ only in the third builder argument.
  Package = GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true);
  FollowUpPackage = GenerateAttackOrder(GetPlayer(), GetTargetID(), true, true);
}

YBCommandBrickUnitGroup::YBCommandBrickUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit)
    : YBCommandUnitGroup(bot, task, unit) {
  Package = GenerateThrowBrickOrder(GetPlayer(), GetTargetID(), false, true);
}

YBCommandArrestUnitGroup::YBCommandArrestUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit, YBThing* prison)
    : YBCommandUnitGroup(bot, task, unit), Prison(prison) {
  // Without a prison the arrest orders name id 0 for it.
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
  // The bomb goes to the target's position as GetX and GetY read it now, so Package keeps naming
  // that cell if the target moves later; with no target both coordinates are -1.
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

bool YBCommandLootBuildingGroup::MustBreakIn() const {
  // A target that is not a building, or a building without Info, gives false, so the group loots.
  const auto* building = dynamic_cast<const YBBuilding*>(Target);
  const ThingInfo* info = building != nullptr ? building->Info : nullptr;
  // Example: a whole building of another player gives true; the same building once its MoveNumber
  // leaves kStateNormal, or any building of GetPlayer's own, gives false.
  return info != nullptr && info->MoveNumber == YLTBuilding::kStateNormal && info->Owner != GetPlayer();
}

void YBCommandLootBuildingGroup::BreakIn() {
  const bool breaking = MustBreakIn();
  // Nothing changes while the needed order is the one already built, so calling this on each run
  // sends nothing again.
  if (breaking == Breaking) {
    return;
  }
  Breaking = breaking;
  MakePackages();
  // ForgetOrdered comes after the packages change, so members sent the old order no longer count
  // as holding it and Issue reaches every member in action. Example: once a building broken into
  // leaves kStateNormal, Breaking turns false and the members are sent the loot order.
  ForgetOrdered();
  if (!Members.empty()) {
    Issue();
  }
}

void YBCommandLootBuildingGroup::SetBreaking(bool breaking) {
  // Unlike BreakIn this neither forgets nor issues, so the orders the members got before the save
  // still count as held.
  if (breaking != Breaking) {
    Breaking = breaking;
    MakePackages();
  }
}

void YBCommandLootBuildingGroup::MakePackages() {
  // Both are deleted and nulled first, so the loot branch, which builds no follow-up, leaves
  // FollowUpPackage null rather than pointing at a freed package.
  for (COrderPackage** package : {&Package, &FollowUpPackage}) {
    if (*package != nullptr) {
      DeleteOrderPackage(*package);
      *package = nullptr;
    }
  }
  if (Breaking) {
    Package = GenerateAttackOrder(GetPlayer(), GetTargetID(), false, true);
    FollowUpPackage = GenerateAttackOrder(GetPlayer(), GetTargetID(), true, true);
  } else {
    Package = GenerateLootOrder(GetPlayer(), GetTargetID(), false, false);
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
