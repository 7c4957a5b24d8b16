// A gang that makes trouble in a sector holds it once it is there: its
// crew takes the sector's guard, walks about the sector's point instead of
// standing on one cell, and answers a blow as a gang does, not as the
// police's guard, which reports its attacker.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "bot/YBCriminal.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBTaskGuard.h"
#include "tests/bot/ControllerSearchFixture.h"

namespace bot_testing {
namespace {

constexpr int32_t kGang = 2;
constexpr int32_t kPolice = 3;

class TroubleHoldTest : public ControllerSearchTest {
 protected:
  // The gang's trouble objective on the listed sectors, for every crew of
  // the gang that no other objective holds.
  void AddTrouble(const char* sectors) {
    auto* objective = new YBObjectiveTrouble;
    objective->SetID((7u << 16) | static_cast<uint32_t>(kGang));
    objective->Priority = 1.0f;
    objective->SetProperty(4, sectors);
    controller->GetObjectives()->Append(objective);
  }
  // A guard task of the player holding the units at the point, as a
  // level's script gives one.
  YBTaskGuard* GuardOf(int32_t player, const UnitInfo* unit, int32_t x, int32_t y) {
    YBTask* task =
        YBTask::CreateFromText(("Guard " + std::to_string(unit->Tid) + " " + std::to_string(x) + " " + std::to_string(y))
                                   .c_str());
    auto* guard = dynamic_cast<YBTaskGuard*>(task);
    if (guard == nullptr) {
      ADD_FAILURE() << "no guard made";
      return nullptr;
    }
    Bot(player)->AddTask(guard);
    Bot(player)->RunTasks();
    return guard;
  }
};

// Two rats reach the sector of their trouble, where nobody else stands:
// their move there is over, but they do not stand about waiting for blows.
// The crew holds the sector with its guard, and each unit walks on from
// its cell within two turns of the guard's spots, never leaving the sector.
TEST_F(TroubleHoldTest, ACrewInItsQuietTroubleSectorWalksAboutIt) {
  AddTrouble("7");
  ThingInfo* first = Make("UnitRat", 30, 30, kGang);
  ThingInfo* second = Make("UnitRat", 31, 31, kGang);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(SectorOf(first), 7);
  constexpr int32_t kFrames = 4 * YBTaskGuard::kTurnFrames;
  std::map<int32_t, std::pair<int32_t, int32_t>> cell;
  std::map<int32_t, int32_t> since;
  std::map<int32_t, int32_t> longest;
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    Frame();
    for (const ThingInfo* unit : {first, second}) {
      const std::pair<int32_t, int32_t> here{unit->X, unit->Y};
      if (cell.count(unit->Tid) == 0 || cell[unit->Tid] != here) {
        cell[unit->Tid] = here;
        since[unit->Tid] = frame;
      }
      longest[unit->Tid] = std::max(longest[unit->Tid], frame - since[unit->Tid]);
      ASSERT_EQ(SectorOf(unit), 7) << "unit " << unit->Tid << " left the sector at frame " << frame << " for "
                                   << unit->X << "," << unit->Y;
    }
  }
  auto* guard = dynamic_cast<YBTaskGuard*>(Unit(first)->Assignment != nullptr ? Unit(first)->Assignment->Task
                                                                              : nullptr);
  ASSERT_NE(guard, nullptr) << Log();
  EXPECT_FALSE(guard->IsPoliceGuard());
  for (const ThingInfo* unit : {first, second}) {
    EXPECT_LT(longest[unit->Tid], 2 * YBTaskGuard::kTurnFrames) << "unit " << unit->Tid << " stood on one cell";
  }
}

// Attacked, each side's guard answers as its side does: the police's
// guard marks the attacker a criminal and defends itself, a gang's guard
// hands its unit to an attack on the attacker and reports no one.
TEST_F(TroubleHoldTest, AGuardAnswersABlowAsItsSideDoes) {
  struct Case {
    int32_t player;
    int32_t type;
    int32_t x;
    bool reports;
  };
  const Case cases[] = {{kPolice, 5, 6, true}, {kGang, 1, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player));
    UnitInfo* ours = MakeUnit(c.type, c.player, c.x, 6);
    UnitInfo* attacker = MakeUnit(1, 1, c.x + 2, 8);
    controller->Compute();
    YBTaskGuard* guard = GuardOf(c.player, ours, c.x, 6);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->IsPoliceGuard(), c.reports);
    guard->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, attacker->Tid);
    EXPECT_EQ(controller->GetCriminal(attacker->Tid) != nullptr, c.reports);
    const char* answerClass = c.reports ? "YBTaskSelfdefence" : "YBTaskAttack";
    int32_t answers = 0;
    for (int32_t index = 0; index < Bot(c.player)->GetTaskCount(); ++index) {
      answers += std::string(Bot(c.player)->GetTask(index)->GetClassName()) == answerClass ? 1 : 0;
    }
    EXPECT_EQ(answers, 1) << "answers of the class " << answerClass;
    Bot(c.player)->RemoveTask(guard);
    DestroyObject(guard);
    EndCase({ours, attacker});
  }
}

}  // namespace
}  // namespace bot_testing
