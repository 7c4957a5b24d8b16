#pragma once

#include <cstdint>
#include <vector>

#include "base/LumoObject.h"

struct COrderPackage;
class PsychicPlanItem;
class YBBot;
class YBContainer;
class YBTask;
class YBThing;
class YBUnit;

// The unit of command of a task: a prepared order and the units that carry
// it out. A kind builds its packages in its constructor, so a group is
// complete when it exists; the group only hands orders to its bot's
// broadcast function, as a player's own selection and command would. Never
// saved: a task rebuilds its groups after a load.
class YBCommandGroup : public LumoObject {
 public:
  YBCommandGroup(YBBot* bot, YBTask* task) : Bot(bot), Task(task) { Members.reserve(16); }

  const char* GetClassName() const override { return "YBCommandGroup"; }
  // Deletes both packages and releases the members (the records stay).
  void OnFree() override;

  // The group's aim point; -1 in the base.
  virtual int32_t GetX() const { return -1; }
  virtual int32_t GetY() const { return -1; }

  // Gives the group's order to every member that is in action. Nothing
  // without a Package.
  void Issue();
  // Gives the group's order to the members in action that do not hold it:
  // a unit carrying the order out is not sent it again, nor one standing
  // where the order would take it, nor one knocked down or in custody; one
  // that was never sent it or has put it aside is.
  void IssueToNew();
  // Whether the unit already stands where the group's order would take it;
  // false in the base, whose orders are not to a place.
  virtual bool HasArrived(const YBUnit& /*unit*/) const { return false; }
  // Whether the unit was sent this group's order and its present step is
  // still one the order gives, or the leave of its container that this
  // group sends ahead of the follow-up.
  bool Holds(const YBUnit* unit) const;
  // Whether this group sent the unit its order since its bot's last run
  // ended (YBBot::WasSentNow): the logic takes the order up only at its
  // next frame, so the unit's step is still the one before.
  bool IsSentThisRun(const YBUnit& unit) const;
  // Whether the unit's present step, or the order at the top of its plan
  // (a long walk's present step is only its next waypoint, or none between
  // two), is one this group's orders give, whoever sent it. For a unit
  // whose walk the kind finds stalled only the present step counts.
  bool CarriesOut(const YBUnit* unit) const;
  // Whether the step is one this group's orders give.
  bool IsStepOfGroup(const PsychicPlanItem* step) const;
  // Puts the unit into this group, taking it out of its previous one; with
  // issueNow (and a Package) the unit gets the order at once, unless it is
  // already carrying out the step the order gives or is knocked down. A
  // unit already in the group changes nothing and is sent nothing.
  void AddMember(YBUnit* unit, bool issueNow = false);
  // Removes every occurrence and clears the unit's group. When the task
  // stops, a unit that holds the group's order is noted with the bot,
  // which stops it unless it is given other work.
  void RemoveMember(YBUnit* unit);
  // Clears the group of every member and empties the members, noting them
  // as RemoveMember does.
  void ReleaseMembers();
  // Null outside 0..count - 1.
  YBUnit* GetMember(int32_t index) const;
  int32_t GetMemberCount() const { return static_cast<int32_t>(Members.size()); }
  // Tasks call it just before they release a group they give up.
  virtual void Cancel() {}

  // The player the group's orders are built for: its bot's player index.
  int32_t GetPlayer() const;

  // Status bit 10 with a unit type (Gfx) of 5 or 6: skipped by every
  // issuing operation. A unit without a record counts as out of action.
  static bool IsOutOfAction(const YBUnit* unit);
  // Status bit 13: inside a building or vehicle.
  static bool IsContained(const YBUnit* unit);

  YBBot* Bot = nullptr;
  COrderPackage* Package = nullptr;          // owned
  COrderPackage* FollowUpPackage = nullptr;  // owned
  // Sent right after Package, wherever Package is sent; owned. A kind
  // whose order must wait until a first one is done builds it with the
  // queue flag.
  COrderPackage* QueuedPackage = nullptr;
  std::vector<YBUnit*> Members;              // in the order they were added; not owned
  YBTask* Task = nullptr;
  bool LeaveContainers = true;

 protected:
  // Hands a package to the bot; the group keeps it.
  void Send(const COrderPackage* package) const;
  // Hands a package made for one use to the bot and frees it.
  void SendOnce(COrderPackage* package) const;
  // Package, then QueuedPackage.
  void SendOrder() const;
  // The container that holds the unit, through the current controller.
  static YBContainer* FindContainer(const YBUnit* unit);
  // The members hold the order no longer: the group's order changed.
  void ForgetOrdered();
  // Called before the group's order is given to its members; a kind that
  // judges its members' walks looks at them here.
  virtual void BeforeIssue() {}
  // Whether the order at the top of the unit's plan still counts as
  // carried out; always in the base.
  virtual bool WalkGoesOn(const YBUnit& /*unit*/) const { return true; }

 private:
  void IssueTo(bool onlyNew);
  // Whether the unit, inside, is leaving its container on the way to the
  // follow-up.
  bool IsLeavingFor(const YBUnit* unit) const;
  // The unit was sent the group's order; a unit lying down drops it.
  void NoteOrdered(YBUnit* unit);
  // A unit outside already on the step the order gives, whoever sent it,
  // holds the order from now on without being sent it: the logic would
  // only start the same step over. Answers whether it was.
  bool TakeOverCarriedOut(YBUnit* unit);
  // The unit leaves the group: when it held the group's order, the bot
  // hears of it.
  void LetGo(YBUnit* unit);
};

// ---- Kinds that aim at nothing or at a point of their own ----

// Stops its units: no order at all (the wait task only keeps its units
// together in it).
class YBCommandStopGroup : public YBCommandGroup {
 public:
  using YBCommandGroup::YBCommandGroup;
  const char* GetClassName() const override { return "YBCommandStopGroup"; }
};

// Pushes an obstacle one way, the value being the direction (0-7, 0 north
// (0, -1), then clockwise). The logic's barricade order names a cell of the
// thing to work, and its pusher pushes away from where it stands when it
// takes the order up; so the members first walk to the cell just behind
// the obstacle's footprint on the side opposite the direction, and the
// barricade order on the obstacle's cell follows in their queue.
class YBCommandPushGroup : public YBCommandGroup {
 public:
  YBCommandPushGroup(YBBot* bot, YBTask* task, YBThing* obstacle, int32_t value);
  const char* GetClassName() const override { return "YBCommandPushGroup"; }
  int32_t GetX() const override;
  int32_t GetY() const override;
  // Cancels the members' orders, so they stop pushing once the task gives
  // the group up.
  void Cancel() override;

  // The first cell from the obstacle's position against the direction that
  // its footprint does not cover, by the controller's knowledge map (the
  // cell next to the position without a map).
  static void GetPushingCell(const YBThing& obstacle, int32_t direction, int32_t& x, int32_t& y);

  YBThing* Target = nullptr;
  int32_t Value = 0;
  int32_t PushX = 0;
  int32_t PushY = 0;
};

// Throws from a pile.
class YBCommandTurretGroup : public YBCommandGroup {
 public:
  YBCommandTurretGroup(YBBot* bot, YBTask* task, YBThing* pile);
  const char* GetClassName() const override { return "YBCommandTurretGroup"; }
  int32_t GetX() const override;
  int32_t GetY() const override;

  YBThing* Target = nullptr;
};

class YBCommandChantGroup : public YBCommandGroup {
 public:
  YBCommandChantGroup(YBBot* bot, YBTask* task);
  const char* GetClassName() const override { return "YBCommandChantGroup"; }
};

// Tear gas at a point. The point is kept only for a save to make the group
// again: the group's own position stays the base's.
class YBCommandGasGroup : public YBCommandGroup {
 public:
  YBCommandGasGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandGasGroup"; }

  int32_t GasX = 0;
  int32_t GasY = 0;
};

// A molotov thrown at a point.
class YBCommandGrenadeGroup : public YBCommandGroup {
 public:
  YBCommandGrenadeGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandGrenadeGroup"; }
  int32_t GetX() const override { return X; }
  int32_t GetY() const override { return Y; }

  int32_t X = 0;
  int32_t Y = 0;
};
