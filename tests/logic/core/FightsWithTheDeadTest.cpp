// A fight ends the frame its target dies: an attacker caught in the middle
// of a blow or a shot plays the move out, but from the end of that frame no
// step of it aims at the dead unit any more, whoever the attacker is (a fan
// with its fists, an officer with his, a leader shooting from afar).
// A target knocked out, lying alive, stays the target.

#include <gtest/gtest.h>

#include <string>

#include "LogicThingsFixture.h"
#include "base/Random.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/Police.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnitLeader.h"

namespace {

using logic_things_testing::LogicThingsTest;

constexpr int32_t kAttackers = 1;
constexpr int32_t kTargets = 2;

// A target that stands where it is put and answers nothing.
class StandingTarget : public YLUnit {
 public:
  void ComputeIntentions() override {}
  void DangerReflexes() override {}
};

enum class Attacker { Fan, Officer, LeaderGun };
enum class Fate { Dies, KnockedOut };

struct FightCase {
  const char* name;
  Attacker attacker;
  int32_t distance;  // cells between the attacker and its target
  Fate fate;
};

void PrintTo(const FightCase& entry, std::ostream* out) { *out << entry.name; }

bool IsBlow(int32_t move) { return move >= 11 && move <= 13; }

bool AimsAt(const PsychicPlanItem* step, int32_t target) {
  return step != nullptr && step->Param1 == target &&
         (step->Action == OrderKind::kAttack || step->Action == OrderKind::kShoot);
}

// Whether any step of the plan tree aims at the target.
bool PlanAimsAt(const PsychicPlanItem* step, int32_t target) {
  for (; step != nullptr; step = step->queue) {
    if (AimsAt(step, target) || PlanAimsAt(step->child, target)) {
      return true;
    }
  }
  return false;
}

class FightsWithTheDeadTest : public LogicThingsTest, public ::testing::WithParamInterface<FightCase> {
 protected:
  void SetUp() override {
    LogicThingsTest::SetUp();
    SetRandomSeed(777);
    YLUnit::InitMoveTable();
    ASSERT_NE(logic.CreatePlayer(kAttackers), nullptr);
    ASSERT_NE(logic.CreatePlayer(kTargets), nullptr);
  }

  YLUnit* MakeTarget(int32_t x, int32_t y) {
    auto* unit = new StandingTarget;
    unit->CreateInfo(0);
    unit->Info->Tid = logic.FindFreeThingID();
    unit->Info->X = x;
    unit->Info->Y = y;
    unit->Info->Owner = kTargets;
    // Blows barely hurt it: it dies when the test says so.
    unit->Info->Armor = 0.999f;
    if (!logic.AddThing(unit)) {
      DestroyObject(unit);
      return nullptr;
    }
    return unit;
  }

  YLUnit* MakeAttacker(Attacker kind, int32_t x, int32_t y) {
    switch (kind) {
      case Attacker::Fan:
        return logic.CreateUnitAt(x, y, 0, 0, 3, kAttackers, nullptr);
      case Attacker::Officer:
        return logic.CreateUnitAt(x, y, 0, 0, 5, CLogic::kPolicePlayer, nullptr);
      case Attacker::LeaderGun:
        return logic.CreateLeader(x, y, 0, "Boss", kAttackers);
    }
    return nullptr;
  }

  static PsychicPlanItem* FightStep(Attacker kind, int32_t target) {
    if (kind == Attacker::LeaderGun) {
      return new PsychicPlanAttackShoot(target, 0, 0.9f, false);
    }
    return new PsychicPlanAttack(target, 0, 0.9f, false);
  }
};

TEST_P(FightsWithTheDeadTest, TheFightEndsTheFrameItsTargetDiesAndNotWhenItIsKnockedOut) {
  const FightCase& entry = GetParam();
  YLUnit* attacker = MakeAttacker(entry.attacker, 10, 10);
  YLUnit* target = MakeTarget(10 + entry.distance, 10);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(target, nullptr);
  const int32_t targetId = target->GetTid();
  if (UnitInfo* info = attacker->GetUnitInfo(); entry.attacker == Attacker::LeaderGun) {
    info->Weapon = 1;
    info->Ammo = 100;
  }
  attacker->ExecutePlan(FightStep(entry.attacker, targetId));
  ASSERT_TRUE(AimsAt(attacker->GetCurrentMove(), targetId));

  // Played until the attacker is in the middle of a blow or a shot at it.
  int32_t frame = 0;
  for (; frame < 600 && !(IsBlow(attacker->Info->MoveNumber) && attacker->Busy > 1); ++frame) {
    attacker->GetUnitInfo()->Stamina = 1.0f;
    ASSERT_TRUE(logic.Compute());
  }
  ASSERT_LT(frame, 600) << "no blow began";
  ASSERT_TRUE(AimsAt(attacker->GetCurrentMove(), targetId));
  const int32_t blow = attacker->Info->MoveNumber;
  if (entry.distance > 1) {
    // A shot from afar, not a blow from next to it.
    EXPECT_GT(YLUnit::IntDistance(attacker->GetX(), attacker->GetY(), target->GetX(), target->GetY()), 1);
  }

  if (entry.fate == Fate::Dies) {
    target->Info->Armor = 0.0f;
    logic.HurtThing(targetId, 2.0f, 0.0f, attacker->GetX(), attacker->GetY(), attacker->GetTid());
    ASSERT_EQ(target->Info->Status & StatusAlive, 0u);
  } else {
    target->GetUnitInfo()->Cons = 0.01f;
  }
  ASSERT_TRUE(logic.Compute());

  if (entry.fate == Fate::KnockedOut) {
    // One lying alive is still fought: the step stays in the plan (the
    // slow step may have put another current step in front for a while).
    EXPECT_NE(target->Info->Status & StatusAlive, 0u);
    EXPECT_EQ(target->Info->Status & StatusUpright, 0u);
    EXPECT_TRUE(PlanAimsAt(attacker->Plan.child, targetId));
    return;
  }
  // The blow under way plays out, aimed at no one.
  EXPECT_EQ(attacker->Info->MoveNumber, blow);
  EXPECT_GT(attacker->Busy, 0);
  // From that frame on no step of the attacker aims at the dead.
  for (int32_t after = 0; after < 100; ++after) {
    SCOPED_TRACE("frame " + std::to_string(after) + " after the death");
    ASSERT_FALSE(AimsAt(attacker->GetCurrentMove(), targetId));
    ASSERT_FALSE(PlanAimsAt(attacker->Plan.child, targetId));
    attacker->GetUnitInfo()->Stamina = 1.0f;
    ASSERT_TRUE(logic.Compute());
  }
  EXPECT_NE(attacker->Info->Status & StatusAlive, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fights, FightsWithTheDeadTest,
    ::testing::Values(FightCase{"FanDies", Attacker::Fan, 1, Fate::Dies},
                      FightCase{"FanKnockedOut", Attacker::Fan, 1, Fate::KnockedOut},
                      FightCase{"OfficerDies", Attacker::Officer, 1, Fate::Dies},
                      FightCase{"OfficerKnockedOut", Attacker::Officer, 1, Fate::KnockedOut},
                      FightCase{"LeaderGunDies", Attacker::LeaderGun, 4, Fate::Dies},
                      FightCase{"LeaderGunKnockedOut", Attacker::LeaderGun, 4, Fate::KnockedOut}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
