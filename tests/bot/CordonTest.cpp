// Cordons on the small logic level: the line's ten steps from the start to
// the destination line, the places along it and the orders they give, the
// arrest of an enemy lying on a place, how well the places are held, and
// the merging of places.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCordon.h"
#include "bot/YBTask.h"
#include "logic/core/OrderBuilders.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

// Owner number of the bot under test; police units are made with it and every expected order is
// built with it, while units made with owner 1 serve as enemies.
constexpr int32_t kCordonPolice = 3;

// Plain value of a line's two ends, so whole lines compare with one EXPECT_EQ and print readably
// through the operator below when they differ.
struct Segment {
  int32_t x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& line) {
  return out << "(" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2 << ")";
}

// A missing line maps to an impossible segment of -99s, so a null current line fails the
// comparison with printed ends instead of being dereferenced.
Segment CordonSegmentOf(const YBCordonLine* line) {
  return line != nullptr ? Segment{line->X1, line->Y1, line->X2, line->Y2} : Segment{-99, -99, -99, -99};
}

class CordonTest : public BotLevelTest {
 protected:
  // The recorder is attached to this owner's bot, so every order the cordon broadcasts lands in
  // recorder.sent in send order; the knowledge map must exist because MakeAway and the tests write
  // cells on it.
  void SetUp() override {
    BotLevelTest::SetUp();
    bot = Bot(kCordonPolice);
    recorder.Attach(bot);
    task = bot->AddTask(new YBTask);
    map = controller->GetMap();
    ASSERT_NE(map, nullptr);
  }

  // A unit record made far from the lines the tests use (row 32), then
  // taken off the knowledge map, so only the cells a test sets name units.
  YBUnit* MakeAway(int32_t owner, int32_t column) {
    UnitInfo* info = MakeUnit(1, owner, column, 32);
    YBUnit* unit = info != nullptr ? Unit(info) : nullptr;
    map->SetCell(column, 32, 0);
    return unit;
  }
  // A cordon with one place for each unit.
  void Fill(YBCordon& cordon, const std::vector<YBUnit*>& units) {
    for (YBUnit* unit : units) {
      // Every place starts at position 0; the tests show Compute spreading them over the line
      // later.
      cordon.Append(new YBCordonPlace(unit, 0.0f));
    }
  }
  std::vector<YBUnit*> Police(int32_t count) {
    std::vector<YBUnit*> units;
    for (int32_t index = 0; index < count; ++index) {
      // One unit per column from 2 onward on row 32, so no two share a cell and none lies on a
      // tested line.
      units.push_back(MakeAway(kCordonPolice, 2 + index));
    }
    return units;
  }
  YBThing* MakePoliceBase() {
    // Returns whatever the controller reports as police base once the department is added; the
    // arrest test uses it as the prison and checks it against the controller again.
    ThingInfo* department = Make("PDept", 28, 28);
    department->BuildingType = 13;
    controller->AddThing(department);
    return controller->GetPoliceBase();
  }

  YBBot* bot = nullptr;
  YBTask* task = nullptr;
  YLKnowledgeMap* map = nullptr;
  // Holds the orders sent since it was last cleared; tests clear it to compare only one call's
  // orders.
  OrderRecorder recorder;
};

TEST_F(CordonTest, WithoutADestinationLineComputeDoesNothing) {
  YBCordon cordon;
  Fill(cordon, Police(2));
  // Before Start there is no destination either, and Compute reports false.
  EXPECT_FALSE(cordon.Compute(bot, task));
  YBCordonLine start(2, 2, 10, 2);
  cordon.Start(&start, nullptr);
  // With no destination the step stays 0.
  EXPECT_EQ(cordon.Step, 0.0f);
  EXPECT_FALSE(cordon.Compute(bot, task));
  EXPECT_EQ(cordon.CurrentLine, nullptr);
  EXPECT_FALSE(cordon.IsAtDestination());
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_FALSE(task->IsStarted());
  // Nor without a task to own the groups.
  YBCordonLine destination(2, 8, 10, 8);
  cordon.Start(&start, &destination);
  // Without a task, Compute refuses even with both lines set and sends no order.
  EXPECT_FALSE(cordon.Compute(bot, nullptr));
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CordonTest, WithoutAStartLineTheCordonGoesStraightToTheDestination) {
  YBCordon cordon;
  Fill(cordon, Police(1));
  YBCordonLine destination(4, 8, 12, 6);
  cordon.Start(nullptr, &destination);
  EXPECT_EQ(cordon.Step, 0.0f);
  // Three calls show the first call jumps to the destination and later calls stay there rather
  // than moving past it.
  for (int32_t call = 0; call < 3; ++call) {
    ASSERT_TRUE(cordon.Compute(bot, task));
    EXPECT_EQ(CordonSegmentOf(cordon.CurrentLine.get()), (Segment{4, 8, 12, 6}));
    // The current line is a copy held by the cordon, not the caller's object.
    EXPECT_NE(cordon.CurrentLine.get(), &destination);
    EXPECT_TRUE(cordon.IsAtDestination());
  }
}

TEST_F(CordonTest, TheLineLandsOnTheDestinationAfterTenSteps) {
  struct Case {
    Segment start, destination;
    bool crossed;
    Segment atHalf, atNine;
  };
  // Each end moves by its way times the progress, with the offset truncated toward zero: in the
  // second case, at step nine the first end's x offset is -2 * 0.9 = -1.8, truncated to -1, so x
  // is 2 - 1 = 1, and y is 2 + trunc(28 * 0.9) = 27.
  const Case cases[] = {
      // The first end travels to the destination's second end.
      {{2, 2, 10, 2}, {12, 30, 0, 30}, true, {1, 16, 11, 16}, {1, 27, 11, 27}},
      {{2, 2, 10, 2}, {0, 30, 12, 30}, false, {1, 16, 11, 16}, {1, 27, 11, 27}},
      // The way from the start truncates toward zero in either direction.
      {{20, 30, 30, 30}, {10, 4, 20, 4}, false, {15, 17, 25, 17}, {11, 7, 21, 7}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.start << " to " << test.destination);
    YBCordon cordon;
    Fill(cordon, Police(2));
    YBCordonLine start(test.start.x1, test.start.y1, test.start.x2, test.start.y2);
    YBCordonLine destination(test.destination.x1, test.destination.y1, test.destination.x2, test.destination.y2);
    cordon.Start(&start, &destination);
    EXPECT_EQ(cordon.Crossed, test.crossed);
    EXPECT_EQ(cordon.Progress, 0.0f);
    EXPECT_EQ(cordon.CurrentLine, nullptr);
    // The first call only lays the line on the start; ten more calls carry it to the destination.
    ASSERT_TRUE(cordon.Compute(bot, task));
    EXPECT_EQ(CordonSegmentOf(cordon.CurrentLine.get()), test.start);
    for (int32_t step = 1; step <= 10; ++step) {
      SCOPED_TRACE(step);
      EXPECT_FALSE(cordon.IsAtDestination());
      ASSERT_TRUE(cordon.Compute(bot, task));
      if (step == 5) {
        EXPECT_EQ(CordonSegmentOf(cordon.CurrentLine.get()), test.atHalf);
      }
      if (step == 9) {
        EXPECT_EQ(CordonSegmentOf(cordon.CurrentLine.get()), test.atNine);
      }
    }
    // After the tenth step the line is the destination exactly as given, ends in its own order,
    // even in the crossed case where step nine still had the first end near the destination's
    // second end.
    EXPECT_EQ(CordonSegmentOf(cordon.CurrentLine.get()), test.destination);
    EXPECT_TRUE(cordon.IsAtDestination());
    // Halt forgets the line and keeps the places.
    cordon.Word1 = 7;
    cordon.Word2 = 9;
    EXPECT_TRUE(cordon.Halt());
    EXPECT_EQ(cordon.CurrentLine, nullptr);
    EXPECT_EQ(cordon.Word1, 0u);
    EXPECT_EQ(cordon.Word2, 9u);
    EXPECT_EQ(cordon.count, 2);
    EXPECT_FALSE(cordon.IsAtDestination());
  }
}

TEST_F(CordonTest, StepIsOneOverTheLongerWayOfTheEnds) {
  YBCordon cordon;
  YBCordonLine start(2, 2, 10, 2);
  YBCordonLine destination(5, 6, 10, 14);
  cordon.Start(&start, &destination);
  // Worked: the second ends move 12 cells straight down from (10,2) to (10,14), farther than the
  // first ends move from (2,2) to (5,6), so the step is 1/12.
  EXPECT_FLOAT_EQ(cordon.Step, 1.0f / 12.0f);
  cordon.Start(&start, &start);
  // When start and destination coincide neither end has any way to go, the step is exactly 1 and
  // the lines are not crossed.
  EXPECT_EQ(cordon.Step, 1.0f);
  EXPECT_FALSE(cordon.Crossed);
}

TEST_F(CordonTest, IsAtDestinationComparesTheXCoordinatesOnly) {
  YBCordon cordon;
  YBCordonLine start(4, 2, 9, 3);
  YBCordonLine destination(4, 20, 9, 30);
  cordon.Start(&start, &destination);
  EXPECT_FALSE(cordon.IsAtDestination());  // no current line yet
  // The first call lays the line on the start, whose x values 4 and 9 match the destination's
  // though every y differs, so it already counts as arrived.
  ASSERT_TRUE(cordon.Compute(bot, task));
  EXPECT_TRUE(cordon.IsAtDestination());
  YBCordonLine other(5, 20, 9, 30);
  cordon.Start(&start, &other);
  ASSERT_TRUE(cordon.Compute(bot, task));
  // A single differing x, 4 against 5, is enough to be not at the destination.
  EXPECT_FALSE(cordon.IsAtDestination());
}

TEST_F(CordonTest, PlacesAreSpreadFromTheFirstEndAndSendTheirUnitsThere) {
  for (int32_t count : {1, 4}) {
    SCOPED_TRACE(count);
    recorder.sent.clear();
    YBCordon cordon;
    const std::vector<YBUnit*> units = Police(count);
    Fill(cordon, units);
    YBCordonLine destination(2, 4, 10, 8);
    cordon.Start(nullptr, &destination);
    ASSERT_TRUE(cordon.Compute(bot, task));
    std::vector<SentOrder> expected;
    // Place i sits at i/count of the line and its unit is sent to the first end plus the truncated
    // share of the way; with four places on (2,4)-(10,8) they are (2,4), (4,5), (6,6) and (8,7).
    for (int32_t index = 0; index < count; ++index) {
      const float position = static_cast<float>(index) / static_cast<float>(count);
      EXPECT_EQ(cordon.GetPlace(index)->Position, position);
      const int32_t x = 2 + static_cast<int32_t>(8 * position);
      const int32_t y = 4 + static_cast<int32_t>(4 * position);
      auto* group = dynamic_cast<YBCommandCordonGroup*>(units[index]->Group);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->Task, task);
      EXPECT_EQ(group->GetX(), x);
      EXPECT_EQ(group->GetY(), y);
      // Each unit gets its selection order and then its cordon order, unit by unit in place order.
      expected.push_back(Take(GenerateSelectionOrder(kCordonPolice, units[index]->GetID(), false, true)));
      expected.push_back(Take(GenerateCordonOrder(kCordonPolice, x, y, false, false)));
    }
    EXPECT_EQ(recorder.sent, expected);
    // A lone place sits on the first end, not in the middle of the line.
    if (count == 1) {
      EXPECT_EQ(units[0]->Group->GetX(), 2);
      EXPECT_EQ(units[0]->Group->GetY(), 4);
    }
  }
}

TEST_F(CordonTest, AnEnemyLyingOnAPlaceIsArrestedWhenThereIsAPrison) {
  // One falling is down as one lying is: it was knocked out.
  struct DownCase {
    bool withBase;
    int32_t down;
  };
  for (const DownCase c :
       {DownCase{false, kMoveLying}, DownCase{true, kMoveLying}, DownCase{true, kMoveFalling}}) {
    const bool withBase = c.withBase;
    SCOPED_TRACE(testing::Message() << "prison " << withBase << ", enemy's move " << c.down);
    // Every record is made first: a record made again stops the tasks.
    const std::vector<YBUnit*> units = Police(2);
    YBUnit* enemy = MakeAway(1, 20);
    YBUnit* upright = MakeAway(1, 21);
    YBUnit* colleague = MakeAway(kCordonPolice, 22);
    YBThing* base = withBase ? MakePoliceBase() : nullptr;
    // Without the department there is no police base, so no prison.
    ASSERT_EQ(controller->GetPoliceBase(), base);
    enemy->Info->MoveNumber = c.down;
    colleague->Info->MoveNumber = kMoveLying;
    YBCordon cordon;
    Fill(cordon, units);
    YBCordonLine destination(4, 6, 12, 6);
    cordon.Start(nullptr, &destination);
    // Each unit holds a group of this task's already.
    ASSERT_TRUE(cordon.Compute(bot, task));
    recorder.sent.clear();
    map->SetCell(4, 6, static_cast<uint32_t>(enemy->GetID()));
    // The colleague lies on the second place, (8,6), halfway along (4,6)-(12,6).
    map->SetCell(8, 6, static_cast<uint32_t>(colleague->GetID()));
    ASSERT_TRUE(cordon.Compute(bot, task));
    auto* arrest = dynamic_cast<YBCommandArrestUnitGroup*>(units[0]->Group);
    // Even for an arrest the unit is selected first, so the selection order precedes both the
    // arrest and the cordon order.
    std::vector<SentOrder> expected{Take(GenerateSelectionOrder(kCordonPolice, units[0]->GetID(), false, true))};
    if (withBase) {
      ASSERT_NE(arrest, nullptr);
      EXPECT_EQ(arrest->Target, enemy);
      EXPECT_EQ(arrest->Prison, base);
      expected.push_back(Take(GenerateArrestOrder(kCordonPolice, enemy->GetID(), base->GetID(), false, true)));
    } else {
      EXPECT_EQ(arrest, nullptr);
      ASSERT_NE(dynamic_cast<YBCommandCordonGroup*>(units[0]->Group), nullptr);
      expected.push_back(Take(GenerateCordonOrder(kCordonPolice, 4, 6, false, false)));
    }
    // A lying unit of the police's own side is no enemy.
    ASSERT_NE(dynamic_cast<YBCommandCordonGroup*>(units[1]->Group), nullptr);
    expected.push_back(Take(GenerateSelectionOrder(kCordonPolice, units[1]->GetID(), false, true)));
    // The second unit's orders are sent again on this call, though its place has not changed.
    expected.push_back(Take(GenerateCordonOrder(kCordonPolice, 8, 6, false, false)));
    EXPECT_EQ(recorder.sent, expected);
    // The emptied groups of the first call are gone: one group a unit.
    ASSERT_NE(task->State, nullptr);
    // Both calls moved each unit into a new group, yet the state holds only two, so groups left
    // empty are dropped.
    EXPECT_EQ(task->State->count, 2);

    // An enemy standing upright is not arrested.
    map->SetCell(4, 6, static_cast<uint32_t>(upright->GetID()));
    ASSERT_TRUE(cordon.Compute(bot, task));
    // With an upright unit on the point the first unit is back in a cordon group, also after an
    // arrest in the earlier call.
    EXPECT_NE(dynamic_cast<YBCommandCordonGroup*>(units[0]->Group), nullptr);
    // Clearing the cells keeps the next round's map free of this round's IDs.
    map->SetCell(4, 6, 0);
    map->SetCell(8, 6, 0);
    task->Stop();
  }
}

TEST_F(CordonTest, AfterALongWayTheStartedStateHoldsOnlyGroupsWithMembers) {
  const std::vector<YBUnit*> units = Police(3);
  YBCordon cordon;
  Fill(cordon, units);
  YBCordonLine start(2, 2, 10, 2);
  YBCordonLine destination(2, 10, 10, 10);
  // A group of another task's is left alone.
  YBTask* other = bot->AddTask(new YBTask);
  // This group belongs to another task; holding units[2] lets the test show the cordon takes the
  // unit but leaves the group in its own task's state.
  auto* foreignGroup = new YBCommandGotoGroup(bot, other, 1, 1);
  other->AddToState(foreignGroup);
  foreignGroup->AddMember(units[2]);
  // Five rounds of twelve calls: each round restarts the line, lays it on the start, walks ten
  // steps and computes one call more.
  for (int32_t round = 0; round < 5; ++round) {
    cordon.Start(&start, &destination);
    for (int32_t call = 0; call < 12; ++call) {
      ASSERT_TRUE(cordon.Compute(bot, task));
    }
  }
  ASSERT_NE(task->State, nullptr);
  // Sixty calls still leave one group a unit, each with exactly its one member.
  EXPECT_EQ(task->State->count, 3);
  for (int32_t index = 0; index < task->State->count; ++index) {
    auto* group = dynamic_cast<YBCommandGroup*>((*task->State)[index]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 1);
  }
  ASSERT_NE(other->State, nullptr);
  EXPECT_EQ(other->State->count, 1);
  // The foreign group is kept by its own task but has lost its member to the cordon.
  EXPECT_EQ(foreignGroup->GetMemberCount(), 0);
}

TEST_F(CordonTest, AFailureWhileComputingIsLoggedAndPassedOn) {
  const std::vector<YBUnit*> units = Police(1);
  YBCordon cordon;
  Fill(cordon, units);
  YBCordonLine destination(4, 6, 12, 6);
  cordon.Start(nullptr, &destination);
  // The broadcast handler frees the package it was given and then throws, as a failing link would.
  bot->SetBroadcast([](COrderPackage* package) {
    DeleteOrderPackage(package);
    throw std::runtime_error("the link is down");
  });
  EXPECT_THROW(cordon.Compute(bot, task), std::runtime_error);
  // The message is logged, yet the exception still reaches the caller.
  EXPECT_NE(Log().find("Unhandled exception during YBCordon::Compute()\n"), std::string::npos);
  // The group was kept by the task before the order failed.
  ASSERT_NE(task->State, nullptr);
  EXPECT_EQ(task->State->count, 1);
  EXPECT_NE(units[0]->Group, nullptr);
}

// ---- How well the places are held ----

TEST_F(CordonTest, ArrivedCountsTheHeldPlaces) {
  const std::vector<YBUnit*> units = Police(4);
  YBUnit* enemy = MakeAway(1, 20);
  YBUnit* lyingEnemy = MakeAway(1, 21);
  YBUnit* colleague = MakeAway(kCordonPolice, 22);
  YBCordon cordon;
  Fill(cordon, units);
  YBCordonLine destination(4, 6, 16, 6);  // places at 4, 7, 10, 13
  cordon.Start(nullptr, &destination);
  // Places get their points from this call; Arrived then reads only the knowledge map and the
  // units.
  ASSERT_TRUE(cordon.Compute(bot, task));
  // Every unit on its place, nobody near: all held.
  const int32_t columns[] = {4, 7, 10, 13};
  for (int32_t index = 0; index < 4; ++index) {
    map->SetCell(columns[index], 6, static_cast<uint32_t>(units[index]->GetID()));
  }
  // Four held places out of four, no enemies: 4/4 = 1.
  EXPECT_FLOAT_EQ(cordon.Arrived(), 1.0f);
  // A place whose point is free and empty is not held.
  map->SetCell(7, 6, 0);
  EXPECT_FLOAT_EQ(cordon.Arrived(), 0.75f);
  // A point that is not free counts as held.
  map->SetCell(7, 6, YLKnowledgeMap::kOccupied);
  EXPECT_FLOAT_EQ(cordon.Arrived(), 1.0f);
  // A unit in no cordon group is not at its place.
  YBCommandGroup* cordonGroup = units[3]->Group;
  cordonGroup->RemoveMember(units[3]);
  EXPECT_FLOAT_EQ(cordon.Arrived(), 0.75f);
  cordonGroup->AddMember(units[3]);
  // Enemies around a place: 2 for each upright one of another owner.
  lyingEnemy->Info->MoveNumber = kMoveLying;
  // Worked: with four places counted the score is held/4 minus 2 per enemy/4; the upright enemy at
  // (9,5) touches the place at (10,6) diagonally, while the lying enemy and the colleague add
  // nothing, so 4/4 - 2/4 = 0.5.
  map->SetCell(9, 5, static_cast<uint32_t>(enemy->GetID()));
  map->SetCell(11, 7, static_cast<uint32_t>(lyingEnemy->GetID()));
  map->SetCell(10, 7, static_cast<uint32_t>(colleague->GetID()));
  EXPECT_FLOAT_EQ(cordon.Arrived(), 0.5f);
  map->SetCell(3, 5, static_cast<uint32_t>(enemy->GetID()));
  map->SetCell(5, 7, static_cast<uint32_t>(enemy->GetID()));
  map->SetCell(14, 6, static_cast<uint32_t>(enemy->GetID()));
  // Three more cells with the same enemy, beside the places at 4 and 13, count once each: 4/4 -
  // 8/4 = -1, so the score can go below zero.
  EXPECT_FLOAT_EQ(cordon.Arrived(), -1.0f);
  // Lying units hold no place and count for nothing; gone ones lose theirs.
  units[0]->Info->MoveNumber = kMoveLying;
  // Zero hit points makes Arrived drop the place of units[3], leaving three places.
  units[3]->Info->Hp = 0.0f;
  // Left: the occupied place (held) and the one beside an enemy.
  EXPECT_FLOAT_EQ(cordon.Arrived(), 1.0f - 2.0f / 2.0f);
  // The first unit's place stays in the list though it no longer counts: two counted places, both
  // held, one enemy beside the place at 10, so 2/2 - 2/2 = 0.
  EXPECT_EQ(cordon.count, 3);
  EXPECT_EQ(cordon.GetPlace(0)->GetUnit(), units[0]);
  EXPECT_EQ(cordon.GetPlace(2)->GetUnit(), units[2]);
  units[1]->Info->MoveNumber = kMoveLying;
  units[2]->Info->Hp = 0.0f;
  // Only lying units remain, so nothing is counted and the score is 1, the same as for an empty
  // cordon.
  EXPECT_FLOAT_EQ(cordon.Arrived(), 1.0f);
  EXPECT_EQ(cordon.count, 2);
  // The state lines come first.
  const std::string log = Log();
  // Arrived also writes the lines and places to the log.
  EXPECT_NE(log.find("Startline "), std::string::npos);
  EXPECT_NE(log.find(" Destline "), std::string::npos);
  EXPECT_NE(log.find("Commandgroup "), std::string::npos);
  EXPECT_NE(log.find("Position 0.000000 count 0.000000Unit="), std::string::npos);
}

TEST_F(CordonTest, AnEmptyCordonIsHeld) {
  YBCordon cordon;
  // With no places to count, the cordon is taken as fully held.
  EXPECT_FLOAT_EQ(cordon.Arrived(), 1.0f);
}

// ---- Merging ----

TEST_F(CordonTest, PrependingAndAppendingSpreadBothSetsOfPlaces) {
  const std::vector<YBUnit*> units = Police(4);
  struct Case {
    bool prepend;
    std::vector<float> positions;  // in list order: the own places, then the newcomers
  };
  // Each set is squeezed into half of the line, the newcomers' half chosen by prepending or
  // appending, but the list keeps the own places first: newcomers at 0 and 0.5 become 0.125 and
  // 0.375 when prepended or 0.625 and 0.875 when appended, and the own places become 0.5 and 0.75,
  // or 0 and 0.25.
  const Case cases[] = {
      {true, {0.5f, 0.75f, 0.125f, 0.375f}},
      {false, {0.0f, 0.25f, 0.625f, 0.875f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.prepend);
    YBCordon here;
    here.Append(new YBCordonPlace(units[0], 0.0f));
    here.Append(new YBCordonPlace(units[1], 0.5f));
    YBCordon there;
    there.Append(new YBCordonPlace(units[2], 0.0f, 11));
    there.Append(new YBCordonPlace(units[3], 0.5f, 12));
    if (test.prepend) {
      here.PrependPlaces(&there);
    } else {
      here.AppendPlaces(&there);
    }
    ASSERT_EQ(here.count, 4);
    for (int32_t index = 0; index < 4; ++index) {
      EXPECT_FLOAT_EQ(here.GetPlace(index)->Position, test.positions[index]) << index;
      EXPECT_EQ(here.GetPlace(index)->GetUnit(), units[index]);
    }
    // The newcomers keep their words, 11 and 12, in the copies.
    EXPECT_EQ(here.GetPlace(2)->Word, 11u);
    EXPECT_EQ(here.GetPlace(3)->Word, 12u);
    // The other is unchanged.
    ASSERT_EQ(there.count, 2);
    // The places added were copies; the source cordon keeps its own positions.
    EXPECT_EQ(there.GetPlace(0)->Position, 0.0f);
    EXPECT_EQ(there.GetPlace(1)->Position, 0.5f);
    // Nothing to merge: nothing changes.
    YBCordon empty;
    here.PrependPlaces(&empty);
    // An empty cordon and a null pointer both leave the places unchanged.
    here.AppendPlaces(nullptr);
    EXPECT_EQ(here.count, 4);
    EXPECT_FLOAT_EQ(here.GetPlace(0)->Position, test.positions[0]);
  }
}

TEST_F(CordonTest, ACordonMergedWithItselfCopiesItsPlacesOnce) {
  const std::vector<YBUnit*> units = Police(1);
  YBCordon cordon;
  cordon.Append(new YBCordonPlace(units[0], 0.0f));
  // Merging with itself copies only the place it had at the call, not the one it is adding; the
  // own place stays at 0 and the copy lands at 0.75.
  cordon.AppendPlaces(&cordon);
  ASSERT_EQ(cordon.count, 2);
  EXPECT_FLOAT_EQ(cordon.GetPlace(0)->Position, 0.0f);
  EXPECT_FLOAT_EQ(cordon.GetPlace(1)->Position, 0.75f);
}

// ---- Lines from the sector map ----

TEST_F(CordonTest, LinesFromBordersAndVerticesTakeTheVerticesInOrder) {
  YLSectors* sectors = controller->SectorMap;
  ASSERT_NE(sectors, nullptr);
  ASSERT_GT(sectors->GetBorderCount(), 0);
  const YLSectorBorder* border = sectors->GetBorder(0);
  const YLVertex* a = sectors->GetVertex(border->A);
  const YLVertex* b = sectors->GetVertex(border->B);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A line made from a border runs from the border's vertex A to its vertex B.
  const YBCordonLine line(border);
  EXPECT_EQ(CordonSegmentOf(&line), (Segment{a->X, a->Y, b->X, b->Y}));
  const YBCordonPathNode node(border);
  EXPECT_EQ(CordonSegmentOf(&node), CordonSegmentOf(&line));
  // A path node built from a border starts with both words zero.
  EXPECT_EQ(node.Word1, 0u);
  EXPECT_EQ(node.Word2, 0u);
  // From two vertices the node keeps the order given, so swapping them swaps the ends.
  const YBCordonPathNode reversed(b, a);
  EXPECT_EQ(CordonSegmentOf(&reversed), (Segment{b->X, b->Y, a->X, a->Y}));
  const YBCordonLine copy(line);
  EXPECT_EQ(CordonSegmentOf(&copy), CordonSegmentOf(&line));
  // A copied line starts with no owner.
  EXPECT_EQ(copy.owner, nullptr);
  YBCordonLine assigned;
  // Assign from a path node reports success and takes its ends.
  EXPECT_TRUE(assigned.Assign(&node));
  EXPECT_EQ(CordonSegmentOf(&assigned), CordonSegmentOf(&line));
}

}  // namespace
}  // namespace bot_testing
