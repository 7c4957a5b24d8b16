/*
 * Runs LogicSetupMultiPlayerGame on a freshly started 48 by 48 logic and checks what it leaves
 * behind: each player's money, state and crews, the planned trigger items, the timer events and
 * the cup. Each test builds its lobby input as Values collections, calls the set-up, and reads the
 * result through the player table, the thing table, the plan buckets and long-term list, and the
 * TimerLog listener registered in SetUp. LoggedDuringSetup captures the debug log around a call,
 * so refused or partial input can be checked by its messages. TearDown stops the logic and clears
 * YLThing's static context before the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LogicWorldFixture.h"
#include "base/Random.h"
#include "base/tCollection.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/triggers/GameOverScoreLimit.h"
#include "logic/triggers/GameOverTimeLimit.h"
#include "logic/triggers/GameOverTrigger.h"
#include "logic/triggers/ScoreTrigger.h"
#include "logic/triggers/ScoreTriggerStrategic.h"
#include "logic/triggers/TriggerMoneyMakinPub.h"
#include "logic/world/YLTCup.h"

namespace logic_world_testing {
namespace {

// Records as text each timer event and the name of each thing event the logic sends to its
// listeners; tests compare whole vectors, so the order of events matters.
class TimerLog : public YLEventListener {
 public:
  void EventTimer(int32_t player, int32_t frames, const char* label) override {
    // Each timer event becomes "<player> <frames> <label>", for example "1 3600 countdown".
    heard.push_back(std::to_string(player) + " " + std::to_string(frames) + " " + label);
  }
  // A null name is stored as "(null)" because building a std::string from a null pointer is
  // undefined behaviour.
  void EventThing(ThingInfo*, const char* name) override { things.push_back(name != nullptr ? name : "(null)"); }
  std::vector<std::string> heard;
  std::vector<std::string> things;
};

// Turns the debug log on in overwrite mode, runs body, turns the log off and returns its text; the
// EXPECT fails the test if the mode could not be set.
std::string LoggedDuringSetup(const std::function<void()>& body) {
  EXPECT_EQ(SetDebugMode(DebugModeOverwrite), DebugModeOverwrite);
  body();
  SetDebugMode(DebugModeOff);
  return testing_support::ReadDebugLog();
}

// A lobby's collection of the values.
struct Values {
  explicit Values(const std::vector<int32_t>& values) {
    for (int32_t value : values) {
      collection.Append(value);
    }
  }
  // Overloading unary & lets a call pass &settings where the set-up wants a tCollection<int32_t>*;
  // the address of the Values object itself can then only be had with std::addressof.
  tCollection<int32_t>* operator&() { return &collection; }
  tCollection<int32_t> collection;
};

class MultiPlayerSetupTest : public ::testing::Test {
 protected:
  // Every test starts with a started logic, a 48 by 48 map and the TimerLog as listener; a failed
  // step here ends the test before any set-up runs.
  void SetUp() override {
    ASSERT_TRUE(LogicStart());
    ASSERT_TRUE(LogicCreate(48, 48));
    ASSERT_TRUE(LogicListener(&timers));
  }

  void TearDown() override {
    LogicStop();
    // The thing class keeps a static logic context; clearing it after the stop leaves no pointer
    // to this test's logic for a later test.
    YLThing::SetLogicContext(nullptr, nullptr);
  }

  CLogic& Logic() { return *TheLogic(); }

  // Every planned item as "<class>@<frame>", buckets then the long list.
  std::vector<std::string> Planned() {
    std::vector<std::string> items;
    // Walks one list by its Next links and records each item as "<class>@<Time>", plus the one
    // field the tests check for each of the three trigger kinds that carry one.
    auto describe = [&](const LogicPlanItem* first) {
      for (const LogicPlanItem* item = first; item != nullptr; item = item->Next) {
        std::string text = std::string(item->GetClassName()) + "@" + std::to_string(item->Time);
        if (const auto* trigger = dynamic_cast<const GameOverTrigger*>(item)) {
          text += " pid " + std::to_string(trigger->PID);
        } else if (const auto* contest = dynamic_cast<const ScoreTrigger*>(item)) {
          text += " param " + std::to_string(contest->ScoringParam);
        } else if (const auto* limit = dynamic_cast<const GameOverScoreLimit*>(item)) {
          text += " limit " + std::to_string(limit->Limit);
        }
        items.push_back(text);
      }
    };
    // Plan is a range of PlanList buckets, each with its own first item; the long-term list is
    // walked after all of them.
    for (const PlanList& list : Logic().Plan) {
      describe(list.first);
    }
    describe(Logic().PlanLongTerm.first);
    // Sorting makes the result independent of which bucket held an item and of order within a
    // list, so expected lists are written in sorted order.
    std::sort(items.begin(), items.end());
    return items;
  }

  int32_t UnitsOf(int32_t owner) {
    int32_t count = 0;
    // Slot 0 of the thing table is not counted; a slot counts only when it holds a YLUnit owned by
    // the given player.
    for (int32_t id = 1; id < Logic().Things->count; ++id) {
      YLThing* thing = Logic().GetThing(id);
      count += thing != nullptr && dynamic_cast<YLUnit*>(thing) != nullptr && thing->GetOwner() == owner ? 1 : 0;
    }
    return count;
  }

  TimerLog timers;
};

// Four seats play as players 1, 2, 4 and 5 (3 is the police): each gets
// its money, its crew at its own start and plays; the police get nothing
// but their state. A time limit of 5 minutes is 3,600 frames, and the cup
// game's cup stands at the pair after the players'.
TEST_F(MultiPlayerSetupTest, FourSeatsPlayAsPlayersOneTwoFourAndFive) {
  // Settings by position as these tests use them: crews per player (1 gives six units, 0 none),
  // starting money 500, a time limit of 5 minutes, and a score limit of 7.
  Values settings({1, 500, 5, 7});
  Values positions({6, 6, 36, 6, 6, 36, 36, 36, 20, 22});
  // Read before the set-up so the test can show the police keep their money unchanged.
  const int32_t policeMoney = Logic().GetPlayer(CLogic::kPolicePlayer)->GetParam(ParamMoney);
  // &settings and &positions go through Values::operator& and pass the collections themselves.
  LogicSetupMultiPlayerGame(CLogic::GameCup, 4, &settings, &positions);

  EXPECT_EQ(Logic().SinglePlayer, 0);
  EXPECT_EQ(GetRandomSeed(), 666u);
  for (int32_t id : {1, 2, 4, 5}) {
    CPlayer* player = Logic().GetPlayer(id);
    ASSERT_NE(player, nullptr) << id;
    EXPECT_EQ(player->GetParam(ParamMoney), 500) << id;
    // -25000 is 500 times -50; the input test shows the same kind of product held at INT32_MIN
    // when the money is 0x40000000.
    EXPECT_EQ(player->GetParam(ParamScoreCorrection), -25000) << id;
    EXPECT_EQ(player->GetParam(ParamState), CPlayer::kStatePlaying) << id;
    EXPECT_EQ(UnitsOf(id), 6) << id;
    EXPECT_EQ(player->GetLeaderCount(), 1) << id;
  }
  CPlayer* police = Logic().GetPlayer(CLogic::kPolicePlayer);
  ASSERT_NE(police, nullptr);
  EXPECT_EQ(police->GetParam(ParamState), CPlayer::kStatePolice);
  EXPECT_EQ(police->GetParam(ParamMoney), policeMoney);
  EXPECT_EQ(UnitsOf(CLogic::kPolicePlayer), 0);
  EXPECT_EQ(Logic().GetPlayer(6), nullptr);

  // In sorted order: the time limit sits at frame 3600, which is 5 minutes at 720 frames a minute,
  // and the four game-over triggers at frames 1 to 4 carry player ids 1, 2, 4 and 5.
  EXPECT_EQ(Planned(), (std::vector<std::string>{"GameOverScoreLimit@10 limit 7", "GameOverTimeLimit@3600",
                                                 "GameOverTrigger@1 pid 1", "GameOverTrigger@2 pid 2",
                                                 "GameOverTrigger@3 pid 4", "GameOverTrigger@4 pid 5",
                                                 "TriggerMoneyMakinPub@3"}));
  // The set-up sends a time limit event, a countdown for each of 1 through 4, and the time limit
  // event again, all with 3600 frames.
  EXPECT_EQ(timers.heard, (std::vector<std::string>{"1 3600 time limit", "1 3600 countdown", "2 3600 countdown",
                                                    "3 3600 countdown", "4 3600 countdown", "1 3600 time limit"}));
  YLTCup* cup = Logic().GetCup();
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->Info->X, 20);
  EXPECT_EQ(cup->Info->Y, 22);
  // The cup's Gfx is an index into the logic's string table.
  EXPECT_STREQ(Logic().GetString(cup->Info->Gfx), "CUPC000-GOLDENCUP0");
  EXPECT_EQ(Logic().Map->GetThingIDAt(20, 22), cup->Info->Tid);
  // Exactly one thing event carried the cup's name, so the cup was made once.
  EXPECT_EQ(std::count(timers.things.begin(), timers.things.end(), "CUPC000-GOLDENCUP0"), 1);
}

// Each kind of game plans its own score trigger, at its own delay; the
// strategic game's score limit counts in thousands.
TEST_F(MultiPlayerSetupTest, EachKindOfGamePlansItsScoreTrigger) {
  struct Case {
    int32_t type;
    std::string trigger;
  };
  // Game type paired with the score trigger it should add; types 7 and -1 add none, and type 6's
  // strategic trigger is printed by Planned without a field.
  const Case cases[] = {{0, "ScoreTrigger@5 param 18"},
                        {2, "ScoreTrigger@9 param 7"},
                        {3, "ScoreTrigger@9 param 9"},
                        {4, "ScoreTrigger@9 param 8"},
                        {5, "ScoreTrigger@9 param 12"},
                        {6, "ScoreTriggerStrategic@9"},
                        {7, ""},
                        {-1, ""}};
  for (const Case& entry : cases) {
    // Each case restarts the logic so one type's plans do not mix with the next case's.
    ASSERT_TRUE(LogicStart());
    ASSERT_TRUE(LogicCreate(48, 48));
    // No crews and no cup position pair; score limit 3 is expected as 3000 for type 6.
    Values settings({0, 100, 0, 3});
    Values positions({6, 6, 36, 6, 20, 20});
    // Run under the debug log only so the set-up's messages go there; this test does not check the
    // text.
    LoggedDuringSetup([&] { LogicSetupMultiPlayerGame(entry.type, 2, &settings, &positions); });
    std::vector<std::string> expected = {
        entry.type == 6 ? "GameOverScoreLimit@10 limit 3000" : "GameOverScoreLimit@10 limit 3",
        "GameOverTrigger@1 pid 1", "GameOverTrigger@2 pid 2", "TriggerMoneyMakinPub@3"};
    if (!entry.trigger.empty()) {
      expected.push_back(entry.trigger);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Planned(), expected) << entry.type;
    EXPECT_EQ(Logic().GetCup(), nullptr) << entry.type;
    EXPECT_EQ(UnitsOf(1), 0) << "crews 0 make nothing";
  }
}

// Set-up input comes from the lobby: too few settings or a number of
// players outside its seats are refused with nothing changed; a missing
// start skips that player's crews, a missing cup position the cup; the
// products are held at the 32-bit limits.
TEST_F(MultiPlayerSetupTest, SetUpInputIsCheckedAndLogged) {
  Values three({1, 500, 5});
  Values settings({1, 500, 5, 7});
  // Three settings are one short, and four position values cover two starts only.
  Values positions({6, 6, 36, 6});
  std::string logged = LoggedDuringSetup([&] {
    // Four refused calls: too few settings, no settings at all, 5 players and -1 players; the
    // checks after them show the single-player flag, the plans and the seed unchanged.
    LogicSetupMultiPlayerGame(CLogic::GameScore, 2, &three, &positions);
    LogicSetupMultiPlayerGame(CLogic::GameScore, 2, nullptr, &positions);
    LogicSetupMultiPlayerGame(CLogic::GameScore, 5, &settings, &positions);
    LogicSetupMultiPlayerGame(CLogic::GameScore, -1, &settings, &positions);
  });
  EXPECT_EQ(Logic().SinglePlayer, 1);
  EXPECT_EQ(Planned(), std::vector<std::string>{});
  EXPECT_EQ(GetRandomSeed(), 0u);
  EXPECT_NE(logged.find("four settings are needed"), std::string::npos) << logged;
  EXPECT_NE(logged.find("5 players, the lobby seats 0-4"), std::string::npos) << logged;
  EXPECT_NE(logged.find("-1 players, the lobby seats 0-4"), std::string::npos) << logged;

  // Money 0x40000000 and INT32_MAX minutes and score limit push the derived values past 32 bits so
  // their clamping can be seen.
  Values huge({1, 0x40000000, INT32_MAX, INT32_MAX});
  logged = LoggedDuringSetup([&] { LogicSetupMultiPlayerGame(CLogic::GameCup, 3, &huge, &positions); });
  EXPECT_NE(logged.find("type 1, 3 players, 4 settings, 4 position values"), std::string::npos) << logged;
  // Three players take the seats of players 1, 2 and 4, and the positions cover only two, so
  // player 4 gets no crew and the cup gets no pair.
  EXPECT_NE(logged.find("no start position for player 4"), std::string::npos) << logged;
  EXPECT_NE(logged.find("no position for the cup"), std::string::npos) << logged;
  EXPECT_EQ(UnitsOf(1), 6);
  EXPECT_EQ(UnitsOf(2), 6);
  EXPECT_EQ(UnitsOf(4), 0);
  EXPECT_EQ(Logic().GetCup(), nullptr);
  // The money product is held at INT32_MIN instead of wrapping around.
  EXPECT_EQ(Logic().GetPlayer(1)->GetParam(ParamScoreCorrection), INT32_MIN);
  ASSERT_GE(timers.heard.size(), 2u);
  // INT32_MAX minutes would overflow as frames; the countdown is held at 2147483647.
  EXPECT_EQ(timers.heard[1], "1 2147483647 countdown");
  ASSERT_NE(Logic().PlanLongTerm.first, nullptr);
}

// With no free thing id the cup game has no cup, and nothing is left over.
TEST_F(MultiPlayerSetupTest, WithoutAFreeIdThereIsNoCup) {
  // Fills every id from 1 up to kMaxThings - 1 with a plain thing so the set-up finds no free id
  // for the cup.
  Logic().Things->SetCount(CLogic::kMaxThings);
  for (int32_t id = 1; id < CLogic::kMaxThings; ++id) {
    auto* thing = new YLThing;
    thing->CreateInfo(0);
    thing->Info->Tid = id;
    (*Logic().Things)[id] = thing;
  }
  Values settings({0, 100, 0, 0});
  Values positions({20, 20});
  // With zero players, the only position pair left is the cup's.
  const std::string logged = LoggedDuringSetup([&] { LogicSetupMultiPlayerGame(CLogic::GameCup, 0, &settings, &positions); });
  EXPECT_EQ(Logic().GetCup(), nullptr);
  EXPECT_EQ(Logic().CupID, 0);
  // The table did not grow past kMaxThings when the cup could not be placed.
  EXPECT_EQ(Logic().Things->count, CLogic::kMaxThings);
  EXPECT_NE(logged.find("no free id"), std::string::npos) << logged;
}

}  // namespace
}  // namespace logic_world_testing
