#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoObjects.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"

class YBMasterMind;
class YBTask;

// A fixed script of tasks: the first task that is not finished is the one
// proposed. The tasks are the objective's own; a bot that drops one does
// not destroy it (flag bit 30).
class YBObjectiveProgram : public YBObjective {
 public:
  static constexpr int32_t kKind = 1;

  YBObjectiveProgram();

  const char* GetClassName() const override { return "YBObjectiveProgram"; }
  void OnFree() override;
  // A task destroyed elsewhere (its bot went first) leaves the script.
  void DoAbortReferenceTo(LumoObject* other) override;
  int32_t GetKind() const override { return kKind; }
  // The base's four, then "Tasks": the tasks' texts joined by " ; ", " "
  // for none.
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 4 reads the tasks from text, ";" between them; a text that makes no
  // task makes a plain one. Every new task gets the bot of the player.
  int32_t SetProperty(int32_t index, const char* text) override;
  // One program proposition (priority 1.0) on the first task that is not
  // finished, else on the last; none for no tasks.
  LumoList* CreatePropositions(YBSituation* situation) override;
  float Evaluate(YBSituation* situation) override;

  virtual bool LoadTasks(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTasks(LumoStream* stream, const LumoProperty* property);

  // Gives every task the controller's bot of the objective's player (none
  // when the controller has none); the map event calls it, as loaded tasks
  // have no bot yet.
  void BindTasks(const YBMasterMind* controller);
  int32_t GetTaskCount() const { return Tasks != nullptr ? Tasks->count : 0; }
  // Null outside 0..count - 1.
  YBTask* GetTask(int32_t index) const;
  // The number the controller gave the task at the index; 0 when none.
  uint32_t GetTaskNumber(int32_t index) const;
  // The place of the task in the script; -1 when it is not the objective's.
  int32_t IndexOfTask(const YBTask* task) const;
  // A load gives back the number the saved game gave the task at the index.
  void SetTaskNumber(int32_t index, uint32_t number);
  // The task at the index becomes the one a bot holds: a save writes the
  // task with the objective and again with the bot, and the load makes two
  // of it, of which the bot's is the one that runs. The objective's copy is
  // destroyed. False, and nothing changed, outside 0..count - 1.
  bool TakeHeldTask(int32_t index, YBTask* held);
  // Whether the walk counts the task as done: a task without a bot cannot
  // run, and some kinds need their bot's player to answer at all.
  static bool IsDone(YBTask* task);

  std::unique_ptr<LumoObjects, tObjectDestroyer> Tasks;

 private:
  // Takes the collection: numbers each task, keeps the creator's flag on it
  // and listens for its end.
  void Adopt(LumoObjects* tasks);
  void ReleaseTasks();

  std::vector<uint32_t> numbers_;
};

// Running one task of a program objective. The task is the objective's;
// this proposition only refers to it.
class YBPropositionProgram : public YBProposition {
 public:
  static constexpr int32_t kKind = 26;

  explicit YBPropositionProgram(YBTask* task = nullptr, uint32_t number = 0);

  const char* GetClassName() const override { return "YBPropositionProgram"; }
  void LetGo() override;
  void DoAbortReferenceTo(LumoObject* other) override;
  bool HasLinks() const override { return ProgramTask != nullptr || YBProposition::HasLinks(); }
  int32_t GetKind() const override { return kKind; }
  // The base key XOR the number the controller gave the task: one task,
  // one key, in every run and after every load.
  uint32_t GetKey() override;
  YBProposition* CreateNew() const override;
  YBTask* GetTask() override { return ProgramTask; }
  std::string GetDescription() const override;
  // Refers to the task (none for null) with the number it was given.
  void SetProgramTask(YBTask* task, uint32_t number);

  YBTask* ProgramTask = nullptr;
  uint32_t TaskNumber = 0;
};
