#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bot/YBTargetTask.h"
#include "logic/core/UnitTypes.h"

class YBBuilding;
class YBCommandGroup;
class YBUnit;

// Blowing up a list of things with a bomber (a suit with ammunition):
// without one the crew goes into a suit building and buys one; the bomber
// walks to the most promising target with the crew following, and once the
// bomb is laid everyone runs to a sector far enough away.
class YBTaskBomb : public YBTargetTask {
 public:
  static constexpr int32_t kKind = 6;
  static constexpr int32_t kSuitType = UnitType::kSuit;
  static constexpr int32_t kSuitPrice = 5000;
  static constexpr int32_t kFlightRuns = 300;
  static constexpr int32_t kFollowRuns = 20;
  // A flight goes to the nearest sector farther than this.
  static constexpr int32_t kFlightDistance = 50;
  // Bomber while a suit has been ordered.
  static constexpr int32_t kSuitOrdered = -1;

  using YBTargetTask::YBTargetTask;
  const char* GetClassName() const override { return "YBTaskBomb"; }
  bool IsFinished() override { return AllTargetsDown(); }
  int32_t GetKind() const override { return kKind; }
  bool Start() override;
  bool Stop() override;
  bool Compute() override;
  // Speech is heard only while the crew is not running from its bomb.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the bomber, the flight's and the following's
  // counters, then the task's own groups (shop, follow, flight) in the
  // order of the started state, so a loaded crew neither buys a second
  // suit nor cuts its flight short.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  // The first building of the controller's records that sells suits.
  static YBBuilding* FindSuitBuilding();

  YBCommandGroup* ShopGroup = nullptr;    // held by the started state
  YBCommandGroup* FollowGroup = nullptr;  // held by the started state
  YBCommandGroup* FleeGroup = nullptr;    // held by the started state
  int32_t Bomber = 0;
  int32_t FleeTimer = 0;
  int32_t FollowCounter = 0;

 protected:
  void TargetsChanged() override;

 private:
  // A saved group of the task's own: its kind, then a thing's identifier
  // (shop, follow) or a point (flight).
  enum SavedGroupKind : int32_t { kSavedShop = 0, kSavedFollow = 1, kSavedFlight = 2 };
  struct SavedPlay {
    int32_t bomber = 0;
    int32_t fleeTimer = 0;
    int32_t followCounter = 0;
    std::vector<std::array<int32_t, 3>> groups;
  };

  void ClearFields();
  // Makes the saved groups again and takes back the saved counters.
  void StartSaved(const SavedPlay& saved);
  void ChooseBomber();
  void TakeIntoCrew(YBUnit* bomber);
  void DropFollowGroup();
  void Flee(const YBUnit* bomber);
  void Shop();

  // What a load gave for the next start; taken once.
  std::optional<SavedPlay> saved_;
};
