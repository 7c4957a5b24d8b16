#pragma once

#include <cstdint>

#include "bot/YBTargetTask.h"

class YBCommandGasGroup;
class YBCommandThingGroup;
class YBUnit;

// The answer of a bot's attacked units: riot squads gas the attackers,
// police officers shoot at or attack them, and arrest those they knock
// out, and everyone else standing right at them runs off.
class YBTaskSelfdefence : public YBTargetTask {
 public:
  static constexpr int32_t kKind = 25;
  // Calls of the controller between two gas orders of the game's bots.
  static constexpr int32_t kGasInterval = 100;

  using YBTargetTask::YBTargetTask;
  const char* GetClassName() const override { return "YBTaskSelfdefence"; }
  // Done after more than five quiet updates per attacker, unless an
  // officer still brings an arrested attacker in.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // Index 1 also frees the commands made so far.
  int32_t SetProperty(int32_t index, const char* text) override;
  bool Start() override;
  bool Compute() override;
  // A new attacker joins the list and gets a shooting group.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;

  YBCommandGasGroup* GasCommand = nullptr;  // held by the started state
  int32_t QuietCounter = 0;

 protected:
  const char* TargetsLabel() const override { return "Attackers"; }
  const char* NoTargetsText() const override { return " "; }

 private:
  void CleanCommands();
  // The group's officers arrest its target when it lies knocked out and
  // none of the task's officers leads someone away already; the group's
  // members are released in any case.
  void ArrestOrRelease(YBCommandThingGroup* group);
  // Whether an officer of an arrest group of this task is still at it.
  bool BringsSomeoneIn() const;
  // Whether the updates without a new order outnumber five for each
  // attacker.
  bool IsQuiet() const;
  bool IsArresting(const YBUnit* unit) const;
  // Whether an officer of the task's units leads someone away.
  bool AnyLeadsSomeoneAway() const;
  // The fight is over but for someone being led away: the task would end
  // were it not for the arrest, so the units that lead no one away leave
  // it for their crew's work (an alarm to answer among it) instead of
  // standing by for as long as the walk to the prison lasts.
  void ReleaseWhileBringingIn();
  void Gas(int32_t x, int32_t y);
  // Orders one unit against the attackers whose centre is (x, y):
  // outnumbered, when the task has fewer units able to fight than
  // attackers still fighting.
  void Place(YBUnit* unit, int32_t x, int32_t y, bool outnumbered);
};
