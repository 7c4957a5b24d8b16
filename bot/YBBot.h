#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/LumoList.h"
#include "base/LumoNode.h"
#include "runtime/Graphics.h"

struct COrderPackage;
class YBMasterMind;
class YBTask;
class YBUnit;

// One computer player: the node identifier is the player index (0-3) it
// plays, and it owns the tasks its units carry out.
class YBBot : public LumoNode {
 public:
  // Takes one order package, owned by the receiver from then on.
  using BroadcastFunction = std::function<void(COrderPackage*)>;

  // The debug colours of the players, blue, green, red.
  static constexpr sRGB kPlayerColours[8] = {{160, 160, 160}, {80, 80, 255},  {255, 80, 80},  {240, 80, 255},
                                             {80, 255, 80},   {255, 255, 80}, {255, 255, 80}, {255, 80, 255}};

  YBBot();

  const char* GetClassName() const override { return "YBBot"; }
  // Destroys the tasks.
  void OnFree() override;
  void DoAbortReferenceTo(LumoObject* other) override;

  // The task list is replaced by the loaded one; items that are no tasks
  // are dropped with a log line, and every task gets this bot.
  virtual bool LoadTasks(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTasks(LumoStream* stream, const LumoProperty* property);
  virtual void SetOption(int32_t value) { Option = value; }
  // Starts every task that is not started (one that cannot start is
  // skipped this frame), then runs it. A task may remove itself. Answers
  // true.
  virtual bool RunTasks();

  // Appends the task and makes this bot its bot; answers the task.
  YBTask* AddTask(YBTask* task);
  // Takes the task out and destroys it unless its creator keeps it.
  void RemoveTask(YBTask* task);
  // Hands a copy of the package to the broadcast function; the caller keeps
  // its own. Without a function it logs and sends nothing.
  void Broadcast(const COrderPackage* package);
  // Broadcasts a package made for one use and frees it, also when the
  // broadcast function throws.
  void BroadcastOnce(COrderPackage* package);
  // A command group let go of a unit that holds the group's order; unless
  // its task gives it other work by the end of this bot's next run, the
  // unit is stopped there.
  void NoteReleased(int32_t unitId);
  // Forgets the units noted, whose records are going.
  void ForgetReleased() { released_.clear(); }
  void SetBroadcast(BroadcastFunction function) { broadcast_ = std::move(function); }
  // While quiet, packages are dropped: a loaded game's tasks take back
  // their started state, whose orders the units carry out already.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Held by reference: a controller that goes is forgotten.
  void SetController(YBMasterMind* controller);
  YBMasterMind* GetController() const { return Controller; }
  int32_t GetTaskCount() const { return Tasks->Count; }
  YBTask* GetTask(int32_t index) const;

  // A group sent the unit its order: the logic takes it up only at its
  // next frame, after this bot's present run. Nothing is noted while quiet.
  void NoteSentNow(int32_t unitId);
  // Whether a group sent the unit an order since this bot's last run ended.
  bool WasSentNow(int32_t unitId) const;

  // The units noted as let go (see NoteReleased), for a save's play state.
  const std::vector<int32_t>& GetReleased() const { return released_; }
  void SetReleased(std::vector<int32_t> released) { released_ = std::move(released); }

  std::unique_ptr<LumoList, tObjectDestroyer> Tasks;
  YBMasterMind* Controller = nullptr;
  int32_t Money = 0;
  int32_t Option = 0;
  // How many tasks joined this bot; each took the count as its JoinNumber.
  uint32_t TasksJoined = 0;

 private:
  // Stops the units noted that no task gives an order now: the order of a
  // task that ended would otherwise go on. One lying down is stopped once
  // it is up again, since the logic drops orders to a unit on the ground.
  void StopReleasedUnits();
  // Whether the unit is this player's, on its feet and free, and its
  // current step attacks a unit lying knocked out or dead, while it is in no group
  // or in one whose order it put aside for that (its own temper turned it
  // from the group's target to one lying down). A unit its group sent the
  // order in this run has put nothing aside: the logic has not taken the
  // order up yet.
  bool IsHittingOneDown(const YBUnit* unit, int32_t player) const;
  // Whether the unit already stands as a cancel leaves it, nothing planned
  // beyond.
  static bool IsStopped(const YBUnit* unit);

  BroadcastFunction broadcast_;
  bool quiet_ = false;
  // Thing identifiers of the units noted, in the order they were let go.
  std::vector<int32_t> released_;
  // Thing identifiers of the units sent an order since the last run ended,
  // ascending.
  std::vector<int32_t> sentNow_;
};
