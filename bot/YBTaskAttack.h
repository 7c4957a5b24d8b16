#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bot/YBTargetTask.h"

class PsychicPlanItem;
class YBCommandThingGroup;
class YBUnit;

// Fighting the units of a list (an enemy crew) and the vehicles they sit
// in: melee, molotov and gun groups per target, each free unit joining the
// group where it is worth most.
class YBTaskAttack : public YBTargetTask {
 public:
  static constexpr int32_t kKind = 4;
  // Runs after a unit took up a gun before the next may.
  static constexpr int32_t kShootPause = 150;

  using YBTargetTask::YBTargetTask;
  const char* GetClassName() const override { return "YBTaskAttack"; }
  // Not before Start; done without groups or once no attacked unit still
  // fights (vehicle groups do not hold it).
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  bool Start() override;
  bool Compute() override;
  // A member that put its group's order aside leaves the group and joins,
  // at the next computation, the group where it is worth most now, as in
  // an attack made anew; the others keep their order.
  void RenewOrders() override;
  // The attack is the answer to being attacked, so that message is ignored.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the shooting pause, the started groups, each by
  // its kind and target, and the answer's members seen carrying out their
  // group's order. The groups are made when the task starts, from
  // where its targets stand then (a target in a vehicle brings the
  // vehicle's groups), and lose the targets that went since: a task started
  // again after a load makes the saved ones, in their order, where one made
  // afresh would make others or place them otherwise.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  // Whether an attacked unit that still fights stands, outside every
  // building and vehicle, within fighting reach of one of the task's
  // units on its feet. An answer to an attack without one has nothing left
  // to answer where its crew is: the controller ends it.
  bool HasTargetInReach() const;
  // Whether the fight goes on: one of the task's units on its feet works on
  // a fight step (FightsOn), or an attacked unit that still fights works on
  // one against a unit of the task's player. An answer to an attack with
  // neither was fought out (its attackers walked off, or stand and wait):
  // the controller ends it, as one out of reach.
  bool IsFoughtOn() const;
  // Whether a unit's step carries the task's fight on: a blow, a shot, a
  // throw or an arrest, but not a blow at a unit lying down that none of
  // the task's groups aims at. A unit's own reflex can go for a passer-by
  // it knocked out (a shop owner) and beat him for as long as he lies
  // there; counted, that kept an answer going long after its attackers
  // went quiet, the rest of the crew standing in it.
  bool FightsOn(const PsychicPlanItem* step) const;

  // The score of a unit joining a group, before the share by members.
  float RawScore(const YBUnit* unit, const YBCommandThingGroup* group) const;

  int32_t ShootPause = 0;

 private:
  // The attack groups against a vehicle (or a unit).
  void AddVehicleGroups(class YBVehicle* vehicle);
  bool HasVehicleGroup(const class YBVehicle* vehicle) const;
  float MolotovScore(const YBUnit* unit, const YBThing* target) const;
  // An attacked unit fights on while it has hit points and is not in
  // custody; for an answer to an attack, while it is not knocked out either.
  bool StillFights(const YBThing* target) const;
  // Whether a unit could join the group: for an answer to an attack, not
  // one against a unit that fights no more (lying knocked out).
  bool IsOpen(const YBCommandThingGroup* group) const;
  // The members of an answer's groups against units that fight no more
  // leave them, so that nobody beats a downed attacker while another
  // still stands.
  void LeaveFinishedTargets();
  // Makes the groups a save held; false when it held none.
  bool StartSavedGroups();
  // Notes the answer's members that carry out their group's order, and
  // lets go of those that did and put it aside by the logic's own reflex
  // (a flight from officers, a blow dropped), once they neither fight nor
  // flee: no renewal reaches an answer's units, so they would stand with
  // no order of the answer's for as long as its target still fights (an
  // officer bringing someone in). Sent the order again, they would flee
  // again from the same officers; let go, they are free for their crew's
  // next task at the next realisation, and no order goes out twice.
  void ReleaseStrandedMembers();
  // A member, on its feet and free, that neither fights nor flees.
  static bool IsStranded(const YBUnit* unit);
  // The member leaves its group, to be sent another's order: what it held
  // counts no more.
  void ForgetHeldOrder(int32_t id);

  // The saved groups (kind and target identifier each) and shooting pause
  // the next start takes back, once.
  std::vector<std::pair<int32_t, int32_t>> savedGroups_;
  int32_t savedShootPause_ = 0;
  // The identifiers (ascending) of the answer's members that were seen
  // carrying out their present group's order. A member only sent it is
  // not among them: between the sending and the logic taking it up it
  // stands as one turned from it would. A start from a save keeps them:
  // its groups have the saved targets.
  std::vector<int32_t> heldOrder_;
};

// Wrecking a list of things of any kind.
class YBTaskDestroy : public YBTargetTask {
 public:
  static constexpr int32_t kKind = 5;

  using YBTargetTask::YBTargetTask;
  const char* GetClassName() const override { return "YBTaskDestroy"; }
  // Done once every listed thing that has a record has no hit points left.
  bool IsFinished() override { return AllTargetsDown(); }
  int32_t GetKind() const override { return kKind; }
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
};
