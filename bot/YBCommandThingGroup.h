#pragma once

#include <cstdint>

#include "bot/YBCommandGroup.h"

class YBBuilding;
class YBThing;
class YBUnit;
class YBVehicle;

// The groups that aim at a thing: the record is kept in Target, and the aim
// point is the record's own (a building's entrance). The four bases below
// build no order.
class YBCommandThingGroup : public YBCommandGroup {
 public:
  YBCommandThingGroup(YBBot* bot, YBTask* task, YBThing* target) : YBCommandGroup(bot, task), Target(target) {}
  const char* GetClassName() const override { return "YBCommandThingGroup"; }
  int32_t GetX() const override;
  int32_t GetY() const override;

  // The target's thing id; 0 without one.
  int32_t GetTargetID() const;

  YBThing* Target = nullptr;
};

class YBCommandUnitGroup : public YBCommandThingGroup {
 public:
  YBCommandUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit);
  const char* GetClassName() const override { return "YBCommandUnitGroup"; }
};

// Attacks a unit; a member inside a container leaves it first.
class YBCommandAttackUnitGroup : public YBCommandUnitGroup {
 public:
  YBCommandAttackUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit);
  const char* GetClassName() const override { return "YBCommandAttackUnitGroup"; }
};

class YBCommandBrickUnitGroup : public YBCommandUnitGroup {
 public:
  YBCommandBrickUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit);
  const char* GetClassName() const override { return "YBCommandBrickUnitGroup"; }
};

// Arrests a unit and takes it to a prison (a police department), named in
// the order by its id.
class YBCommandArrestUnitGroup : public YBCommandUnitGroup {
 public:
  YBCommandArrestUnitGroup(YBBot* bot, YBTask* task, YBUnit* unit, YBThing* prison);
  const char* GetClassName() const override { return "YBCommandArrestUnitGroup"; }

  YBThing* Prison = nullptr;
};

class YBCommandShootThingGroup : public YBCommandThingGroup {
 public:
  YBCommandShootThingGroup(YBBot* bot, YBTask* task, YBThing* target);
  const char* GetClassName() const override { return "YBCommandShootThingGroup"; }
};

class YBCommandDestroyObjectGroup : public YBCommandThingGroup {
 public:
  YBCommandDestroyObjectGroup(YBBot* bot, YBTask* task, YBThing* target);
  const char* GetClassName() const override { return "YBCommandDestroyObjectGroup"; }
};

// Lays a bomb at the target's position as the group is made.
class YBCommandBombObjectGroup : public YBCommandThingGroup {
 public:
  YBCommandBombObjectGroup(YBBot* bot, YBTask* task, YBThing* target);
  const char* GetClassName() const override { return "YBCommandBombObjectGroup"; }
};

class YBCommandGrenadeThingGroup : public YBCommandThingGroup {
 public:
  YBCommandGrenadeThingGroup(YBBot* bot, YBTask* task, YBThing* target);
  const char* GetClassName() const override { return "YBCommandGrenadeThingGroup"; }
};

class YBCommandBuildingGroup : public YBCommandThingGroup {
 public:
  YBCommandBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building);
  const char* GetClassName() const override { return "YBCommandBuildingGroup"; }
};

// Loots a building. Looting is kicking the building from inside until it
// is wrecked, and a whole building that breaks destroys every unit in it:
// looters who went into a whole building would bring it down on
// themselves. So while the building stands whole, the group breaks it from
// outside (members inside come out first), and loots it once it is broken.
// A building of the group's own player is looted as it stands: the logic
// lets its units in, and breaking it would wreck the player's own.
class YBCommandLootBuildingGroup : public YBCommandBuildingGroup {
 public:
  YBCommandLootBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building);
  const char* GetClassName() const override { return "YBCommandLootBuildingGroup"; }

  // Whether the members must break the building before they loot it: it
  // stands whole (not broken, trashed or under repair) and is not the
  // player's own.
  bool MustBreakIn() const;
  // Gives the order that fits the building now, the attack while it must
  // be broken into and the loot once it is open, and issues it to the
  // members when it changed.
  void BreakIn();
  // Takes the order of breaking in or of looting as a save held it, without
  // issuing it: the members carry it out already.
  void SetBreaking(bool breaking);

  // Whether the members are sent to attack the building.
  bool Breaking = false;

 private:
  void MakePackages();
};

class YBCommandEnterBuildingGroup : public YBCommandBuildingGroup {
 public:
  YBCommandEnterBuildingGroup(YBBot* bot, YBTask* task, YBBuilding* building);
  const char* GetClassName() const override { return "YBCommandEnterBuildingGroup"; }
};

class YBCommandLeaveGroup : public YBCommandBuildingGroup {
 public:
  YBCommandLeaveGroup(YBBot* bot, YBTask* task, YBBuilding* building);
  const char* GetClassName() const override { return "YBCommandLeaveGroup"; }
};

class YBCommandBurgleGroup : public YBCommandBuildingGroup {
 public:
  YBCommandBurgleGroup(YBBot* bot, YBTask* task, YBBuilding* building);
  const char* GetClassName() const override { return "YBCommandBurgleGroup"; }
};

class YBCommandVehicleGroup : public YBCommandThingGroup {
 public:
  YBCommandVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle);
  const char* GetClassName() const override { return "YBCommandVehicleGroup"; }
};

class YBCommandEnterVehicleGroup : public YBCommandVehicleGroup {
 public:
  YBCommandEnterVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle);
  const char* GetClassName() const override { return "YBCommandEnterVehicleGroup"; }
};

class YBCommandExitVehicleGroup : public YBCommandVehicleGroup {
 public:
  YBCommandExitVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle);
  const char* GetClassName() const override { return "YBCommandExitVehicleGroup"; }
};

// Attacks a vehicle; a member inside a container leaves it first.
class YBCommandAttackVehicleGroup : public YBCommandVehicleGroup {
 public:
  YBCommandAttackVehicleGroup(YBBot* bot, YBTask* task, YBVehicle* vehicle);
  const char* GetClassName() const override { return "YBCommandAttackVehicleGroup"; }
};
