#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/interface/YGTStep.h"

// The training level's script. Each instruction step is made by the
// CreateNext of the one before it and opens its gates when it is made; its
// text slot is its place in the chain (0 for the welcome) and its sound
// "tut01" onwards. Steps without conditions end with their sound.

#define YGT1_STEP(Name)                                             \
  class Name : public YGTStep {                                     \
   public:                                                          \
    Name();                                                         \
    const char* GetClassName() const override { return #Name; }     \
    YGTStep* CreateNext() override;                                 \
  };

YGT1_STEP(YGT1SWelcome)
// Also starts the first obedience watcher.
YGT1_STEP(YGT1SSelectUnit)
YGT1_STEP(YGT1SMoveUnit)
YGT1_STEP(YGT1STrashObject)
YGT1_STEP(YGT1SLootShop)
// The words name the food shops not looted yet (see Words).
class YGT1SLoot2ndShop : public YGTStep {
 public:
  // The food shops that bear the wreck's mark as the step begins (the one
  // the lesson before had looted) count as looted.
  YGT1SLoot2ndShop();
  const char* GetClassName() const override { return "YGT1SLoot2ndShop"; }
  YGTStep* CreateNext() override;
  // A shop the player's lads loot is remembered as looted.
  bool GateBuildingChanged(YGThing* thing, const MoveStep* action) override;
  // The slot's line is "sentence|near the pub|elsewhere|last": the
  // sentence asks for the lootings the step waits for, and "last", when the
  // line has it, takes its place once only one is left to wait for (a line
  // without it keeps the sentence). The "%s" of the one shown becomes the
  // list of the food shops that stand not yet wrecked and are not among
  // those looted (a looted shop, once mended, may be looted again and
  // counts again, but the words send the player only to shops he has not
  // looted), each by the name the pointer gives it ("a bakery and a
  // grocer"), those in the training level's pub's row (kNearThePub cells
  // across, kBesideThePub along) followed by the first place words, the
  // others by the second. Without shops left the sentence ends before its
  // list; a line without "|" is shown as it stands.
  std::string Words() const override;
  // The lootings the step's condition still waits for.
  int32_t LootingsLeft() const;
  static std::string ShopsLeft(const std::string& nearThePub, const std::string& elsewhere,
                               const std::vector<int32_t>& looted);

  // The things' ids of the food shops looted, in the order looted.
  std::vector<int32_t> Looted;

  static constexpr int32_t kNearThePub = 24;
  static constexpr int32_t kBesideThePub = 3;
};
YGT1_STEP(YGT1SEnterPub)
YGT1_STEP(YGT1SClickHouseIcon)
YGT1_STEP(YGT1SBuyBeer)
YGT1_STEP(YGT1SSupporters)
YGT1_STEP(YGT1SRecruitHardcore)
YGT1_STEP(YGT1SExitPub)
// The words ask for a hold on the leader; while he is inside a building
// (the shop he looted, say) they also say where he is (see Words).
class YGT1SAssign2Leader : public YGTStep {
 public:
  YGT1SAssign2Leader();
  const char* GetClassName() const override { return "YGT1SAssign2Leader"; }
  YGTStep* CreateNext() override;
  // The slot's line is "sentence|inside": while the player's first leader
  // is inside a building, the words after the "|" follow the sentence, the
  // building's name in small letters in place of their "%s"; otherwise the
  // sentence alone. A line without "|" is shown as it stands.
  std::string Words() const override;
  // The building the player's first leader is inside; null when he stands
  // on the map (or there is no such leader).
  static YGThing* LeaderInside();
};
YGT1_STEP(YGT1SNormalSupporters)
YGT1_STEP(YGT1SChant)
// Also starts the level's own triggers.
YGT1_STEP(YGT1SCheckStatistics)
YGT1_STEP(YGT1SReinforcements)
YGT1_STEP(YGT1SAssignNewUnits)
YGT1_STEP(YGT1SRun)
YGT1_STEP(YGT1SThrowBricks)
YGT1_STEP(YGT1STurret)
YGT1_STEP(YGT1SGoodLuck)
// Opens every gate and waits 12 frames; the script ends after it.
YGT1_STEP(YGT1SFinished)

#undef YGT1_STEP

// The obedience watcher: a wrong input (one the gates refuse) completes it,
// and it is followed by a warning, sharper at each level; a quiet spell of
// 120 frames or more since it began starts the warnings again at the first.
class YGT1SCheckObey : public YGTStep {
 public:
  static constexpr int32_t kLastWarningLevel = 4;

  explicit YGT1SCheckObey(int32_t warningLevel);
  const char* GetClassName() const override { return "YGT1SCheckObey"; }
  YGTStep* CreateNext() override;
  bool ClearsMessage() override { return false; }
  bool StopsSound() override { return false; }
  // Counts the watcher's frames; its own gate flag.
  bool GateFrame(uint32_t frame) override;

  bool FirstFrame = true;
  uint32_t StartFrame = 0;
  uint32_t LastFrame = 0;
  int32_t WarningLevel = 0;
};

// Warning n (1 to 4) says its text and sound; when it ends, the watcher of
// level n takes its place.
class YGT1SWarning : public YGTStep {
 public:
  explicit YGT1SWarning(int32_t number);
  YGTStep* CreateNext() override;
  bool IsWarning() override { return true; }
  int32_t Number = 1;
};

class YGT1SWarning1 : public YGT1SWarning {
 public:
  YGT1SWarning1() : YGT1SWarning(1) {}
  const char* GetClassName() const override { return "YGT1SWarning1"; }
};

class YGT1SWarning2 : public YGT1SWarning {
 public:
  YGT1SWarning2() : YGT1SWarning(2) {}
  const char* GetClassName() const override { return "YGT1SWarning2"; }
};

class YGT1SWarning3 : public YGT1SWarning {
 public:
  YGT1SWarning3() : YGT1SWarning(3) {}
  const char* GetClassName() const override { return "YGT1SWarning3"; }
};

class YGT1SWarning4 : public YGT1SWarning {
 public:
  YGT1SWarning4() : YGT1SWarning(4) {}
  const char* GetClassName() const override { return "YGT1SWarning4"; }
};

// The rebuke after the fourth warning: one of two texts and sounds, drawn
// from the program's generator; the script ends after it.
class YGT1SFuckYou : public YGTStep {
 public:
  YGT1SFuckYou();
  const char* GetClassName() const override { return "YGT1SFuckYou"; }
  YGTStep* CreateNext() override;
};

// The idle watcher: 2160 frames without input bring a reminder.
class YGT1STimeOut : public YGTStep {
 public:
  YGT1STimeOut();
  const char* GetClassName() const override { return "YGT1STimeOut"; }
  YGTStep* CreateNext() override;
  bool ClearsMessage() override { return false; }
  bool StopsSound() override { return false; }
};

// The reminder: one of four sounds, drawn from the program's generator; a
// new idle watcher follows it.
class YGT1STimeOutMessage : public YGTStep {
 public:
  YGT1STimeOutMessage();
  const char* GetClassName() const override { return "YGT1STimeOutMessage"; }
  YGTStep* CreateNext() override;
  bool ClearsMessage() override { return false; }
};
