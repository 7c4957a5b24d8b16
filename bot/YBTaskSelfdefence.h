#pragma once

#include <cstdint>
#include <vector>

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
  // Calls of the controller a unit keeps its choice between running off and
  // tackling the attackers before it may change it.
  static constexpr int32_t kStanceHold = 80;

  // A unit's last choice between running off and tackling, and the call of
  // the controller at which it took that choice up.
  struct Stance {
    int32_t Unit = 0;
    bool Flees = false;
    int32_t Since = 0;
  };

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
  // After the base's: the number of stances, then each one's unit, choice
  // (1 runs off) and call.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  YBCommandGasGroup* GasCommand = nullptr;  // held by the started state
  int32_t QuietCounter = 0;
  // One for each unit of the Assignment that has chosen, in the order they
  // first chose; kept over a restart, as a save keeps it.
  std::vector<Stance> Stances;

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
  // The unit's choice while it holds: the one it took up last, in this or
  // another self-defence of the bot, within kStanceHold calls; null when
  // it holds none.
  const Stance* HeldStance(const YBUnit* unit) const;
  // Whether the unit may take up the choice now: not while it holds the
  // other.
  bool MayChoose(const YBUnit* unit, bool flees) const;
  void Choose(const YBUnit* unit, bool flees);
  // Forgets the stances of units that left the Assignment.
  void ForgetStances();
  // Orders one unit against the attackers whose centre is (x, y):
  // outnumbered, when the task has fewer units able to fight than
  // attackers still fighting.
  void Place(YBUnit* unit, int32_t x, int32_t y, bool outnumbered);
};
