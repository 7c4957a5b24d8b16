#pragma once

#include <cstdint>
#include <vector>

#include "bot/YBTargetTask.h"

class YBCommandGasGroup;
class YBCommandThingGroup;
class YBMasterMind;
class YBUnit;

// The answer of a bot's attacked units: riot squads gas the attackers,
// police officers shoot at or attack them, and arrest those they knock
// out, and everyone else standing right at them runs off.
class YBTaskSelfdefence : public YBTargetTask {
 public:
  static constexpr int32_t kKind = 25;
  // Calls of the controller between two gas orders of the game's bots.
  static constexpr int32_t kGasInterval = 100;
  // Calls of the controller a unit keeps its choice between running off and
  // tackling the attackers before it may change it.
  static constexpr int32_t kStanceHold = 80;

  using YBTargetTask::YBTargetTask;
  const char* GetClassName() const override { return "YBTaskSelfdefence"; }
  // Done after more than five quiet updates per attacker, unless an
  // officer still brings an arrested attacker in or a unit still holds its
  // choice to run off or tackle.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // Index 1 also frees the commands made so far.
  int32_t SetProperty(int32_t index, const char* text) override;
  bool Start() override;
  bool Compute() override;
  // A new attacker joins the list and gets a shooting group.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the stances of the task's units (PutStances), then
  // the quiet counter, the number of groups of the started state, each
  // one's kind and two values, and the place of the gas command among them
  // (-1 for none).
  void SavePlay(YBPlayFields& fields) const override;
  // A save without the counter and the groups (an older one) starts the
  // task afresh, as before.
  void LoadPlay(YBPlayFields& fields) override;
  // The number of the controller's units given that have chosen, then
  // each one's identifier, choice (1 runs off) and call. The controller's
  // play state keeps every unit's this way too: a choice outlives the task.
  static void PutStances(const YBMasterMind& controller, const std::vector<int32_t>& units, YBPlayFields& fields);
  // Takes what PutStances put and gives the controller's units (none
  // without one) their stances; a damaged list (a count the values cannot
  // hold, a stance cut short or out of range) is refused whole, with a log
  // line naming the caller, and answers false.
  static bool TakeStances(const YBMasterMind* controller, YBPlayFields& fields, const char* caller);

  YBCommandGasGroup* GasCommand = nullptr;  // held by the started state
  int32_t QuietCounter = 0;

  // A group of the started state as a save keeps it: its kind and two
  // values (the target's identifier and, for an arrest, the prison's; the
  // point of a flight or of the gas).
  struct SavedGroup {
    int32_t Kind = 0;
    int32_t First = 0;
    int32_t Second = 0;
  };

 protected:
  const char* TargetsLabel() const override { return "Attackers"; }
  const char* NoTargetsText() const override { return " "; }

 private:
  void CleanCommands();
  // Makes the groups of the play state taken back by LoadPlay, in their
  // order, with its quiet counter and gas command; false when there is
  // none. Taken back once: a later start makes its groups afresh.
  bool StartSavedGroups();
  // The saved group made again; null for a group of an unknown kind or
  // whose target or prison is gone.
  LumoObject* MakeSavedGroup(const SavedGroup& group);
  // The group's officers arrest its target when it lies knocked out and
  // none of the task's officers leads someone away already; the group's
  // members are released in any case.
  void ArrestOrRelease(YBCommandThingGroup* group);
  // Whether an officer of an arrest group of this task is still at it.
  bool BringsSomeoneIn() const;
  // Whether the updates without a new order outnumber five for each
  // attacker.
  bool IsQuiet() const;
  // Whether a unit on its feet still holds its choice while an attacker
  // fights on.
  bool HoldsAStance() const;
  bool IsArresting(const YBUnit* unit) const;
  // Whether an officer of the task's units leads someone away.
  bool AnyLeadsSomeoneAway() const;
  // The fight is over but for someone being led away: the task would end
  // were it not for the arrest, so the units that lead no one away leave
  // it for their crew's work (an alarm to answer among it) instead of
  // standing by for as long as the walk to the prison lasts.
  void ReleaseWhileBringingIn();
  void Gas(int32_t x, int32_t y);
  // Whether the unit holds its last choice: taken up within kStanceHold
  // calls, in this self-defence or any before it.
  static bool HoldsItsStance(const YBUnit* unit);
  // Whether the unit may take up the choice now: not while it holds the
  // other.
  static bool MayChoose(const YBUnit* unit, bool flees);
  // The unit takes up the choice; the call it took it at stays while the
  // choice stays the same.
  static void Choose(YBUnit* unit, bool flees);
  // Orders one unit against the attackers whose centre is (x, y):
  // outnumbered, when the task has fewer units able to fight than
  // attackers still fighting.
  void Place(YBUnit* unit, int32_t x, int32_t y, bool outnumbered);

  // What LoadPlay took back for the next Start: the groups, the quiet
  // counter and the gas command's place among the groups.
  std::vector<SavedGroup> savedGroups_;
  bool hasSavedGroups_ = false;
  int32_t savedQuietCounter_ = 0;
  int32_t savedGasCommand_ = -1;
};
