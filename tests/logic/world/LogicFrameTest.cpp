#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LogicMapFixture.h"
#include "logic/core/CPlayer.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/YLPlayerPolice.h"
#include "logic/core/YLPropagator.h"
#include "logic/triggers/ConditionTrigger.h"
#include "logic/triggers/LogicPlanItem.h"
#include "logic/world/ThingDebugSource.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLUnitSupporter.h"

namespace logic_world_testing {
namespace {

// What the frame did, in order: "e<id>@<frame>:<neighbours>" for an
// evolve, "p<id>" for a propagate.
std::vector<std::string> journal;

class JournalUnit : public TestUnit {
 public:
  void Evolve() override {
    std::string line = "e" + std::to_string(Info->Tid) + "@" + std::to_string(GetLogic()->Time) + ":";
    for (int32_t index = 0; index < GetNeighbourCount(); ++index) {
      line += std::to_string(GetNeighbour(index)) + ",";
    }
    journal.push_back(line);
  }
  bool Propagate() override {
    journal.push_back("p" + std::to_string(Info->Tid));
    return false;  // a false answer leaves the thing where it is
  }
};

class JournalPropagator : public YLPropagator {
 public:
  JournalPropagator(const char* name, int32_t frames) : name(name), frames(frames) {}
  bool Propagate(CLogic*) override {
    journal.push_back(name);
    return --frames > 0;
  }
  const char* name;
  int32_t frames;
};

class LogicFrameTest : public LogicMapTest {
 protected:
  void SetUp() override {
    LogicMapTest::SetUp();
    journal.clear();
    logic.Initialised = true;
    logic.Propagators.reset(new LumoObjects(true));
  }
};

TEST_F(LogicFrameTest, AUnitOfId5EvolvesInFrames7_19_31AndEveryThingPropagatesEachFrame) {
  Put<JournalUnit>(5, 4, 4);
  Put<JournalUnit>(6, 5, 4);
  Put<JournalUnit>(7, 15, 15)->Info->Status &= ~static_cast<uint32_t>(StatusAlive);
  for (int32_t frame = 0; frame < 32; ++frame) {
    ASSERT_TRUE(logic.Compute());
  }
  std::vector<std::string> evolved;
  int32_t propagated = 0;
  for (const std::string& line : journal) {
    if (line[0] == 'e' && line[1] == '5') {
      evolved.push_back(line);
    } else if (line[0] == 'e') {
      EXPECT_EQ(line.rfind("e6@", 0), 0u) << "a dead unit never evolves: " << line;
    } else {
      ++propagated;
    }
  }
  // The unit perceives what the map sees around it: the living unit beside
  // it, not the dead one.
  const std::vector<std::string> expected = {"e5@7:6,", "e5@19:6,", "e5@31:6,"};
  EXPECT_EQ(evolved, expected);
  EXPECT_EQ(propagated, 96);
  EXPECT_EQ(logic.Time, 32u);
  EXPECT_NE(logic.GetThing(5), nullptr);
}

// Inside a container a unit perceives what the container holds, itself
// included, and nothing of the map around it.
TEST_F(LogicFrameTest, AUnitInAContainerPerceivesTheContainersContents) {
  auto* container = Put<YLTContainerThing>(2, 10, 10);
  for (const int32_t id : {9, 5, 17}) {
    container->Enter(Add<JournalUnit>(id));
  }
  // On the map beside where the unit's record says it stands.
  Put<JournalUnit>(30, 5, 6);
  for (int32_t frame = 0; frame < 8; ++frame) {
    ASSERT_TRUE(logic.Compute());
  }
  std::vector<std::string> evolved;
  for (const std::string& line : journal) {
    if (line.rfind("e5@", 0) == 0) {
      evolved.push_back(line);
    }
  }
  EXPECT_EQ(evolved, (std::vector<std::string>{"e5@7:9,5,17,"}));
}

// A unit whose slow step writes down what it finds under its perceived
// ids ("6+" for a thing, "6-" for none), takes one of those things off the
// table, and looks again.
class TableEditingUnit : public TestUnit {
 public:
  void Evolve() override {
    looks.push_back(Looked());
    CLogic* logic = GetLogic();
    if (YLThing* removed = logic->GetThing(removedId)) {
      logic->DestroyThing(removed->Info.get());
    }
    looks.push_back(Looked());
  }
  std::string Looked() const {
    std::string text;
    for (const Perceived& seen : PerceivedThings()) {
      text += std::to_string(seen.id) + (seen.thing != nullptr ? "+," : "-,");
    }
    return text;
  }
  int32_t removedId = 0;
  std::vector<std::string> looks;
};

// The looked-up neighbours are kept through a slow step, but a thing taken
// off the table in the step is no longer found there.
TEST_F(LogicFrameTest, AThingRemovedDuringTheSlowStepIsNotPerceivedAfterwards) {
  auto* unit = Put<TableEditingUnit>(5, 4, 4);
  unit->removedId = 6;
  Put<TestUnit>(6, 5, 4);
  Put<TestUnit>(8, 4, 5);
  for (int32_t frame = 0; frame < 8; ++frame) {
    ASSERT_TRUE(logic.Compute());
  }
  EXPECT_EQ(unit->looks, (std::vector<std::string>{"8+,6+,", "8+,6-,"}));
  EXPECT_EQ(logic.GetThing(6), nullptr);
}

// A unit that writes down, every frame once it has perceived, what it finds
// under its perceived ids: "8:11u" for id 8 naming unit 11, "t" for a thing
// that is no unit, "8:-" for nothing.
class WatchingUnit : public TestUnit {
 public:
  void Evolve() override {}
  bool Propagate() override {
    if (GetNeighbourCount() == 0) {
      return false;
    }
    std::string text;
    for (const Perceived& seen : PerceivedThings()) {
      text += std::to_string(seen.id) + ":";
      text += seen.thing == nullptr ? "-" : std::to_string(seen.thing->Info->Tid) + (seen.unit != nullptr ? "u" : "t");
      text += ",";
    }
    looks.push_back(text);
    return false;
  }
  std::vector<std::string> looks;
};

// The lookups a unit keeps from one frame step to the next follow the table
// when it is changed between the steps, directly, as a loader or a test may
// change it: a slot emptied, or holding another thing, of another class or
// of the same one. Changed before the step in which the unit perceives, the
// table and not the map's listing names the things under the ids perceived.
TEST_F(LogicFrameTest, PerceivedThingsFollowTheTableChangedBetweenSteps) {
  struct Case {
    const char* name;
    int32_t swappedWith;  // 0: the table stays as it is
    const char* after;
  };
  const Case cases[] = {
      {"unchanged", 0, "8:8u,"},
      {"emptied", 10, "8:-,"},
      {"another class", 9, "8:9t,"},
      {"the same class", 11, "8:11u,"},
  };
  for (const bool beforePerceiving : {false, true}) {
    for (const Case& tested : cases) {
      SCOPED_TRACE(std::string(tested.name) + (beforePerceiving ? " before perceiving" : " after"));
      Refresh();
      logic.Time = 0;
      auto* unit = Put<WatchingUnit>(5, 4, 4);
      Put<TestUnit>(8, 5, 4);
      // Off the map, so only id 8 is perceived; slot 10 stays empty.
      Add<YLTContainerThing>(9);
      Add<TestUnit>(11);
      const auto swap = [&] {
        if (tested.swappedWith != 0) {
          std::swap((*logic.Things)[8], (*logic.Things)[tested.swappedWith]);
        }
      };
      // The unit perceives in the step of frame 7.
      for (int32_t frame = 0; frame < 7; ++frame) {
        ASSERT_TRUE(logic.Compute());
      }
      if (beforePerceiving) {
        swap();
      }
      ASSERT_TRUE(logic.Compute());
      if (!beforePerceiving) {
        swap();
      }
      ASSERT_TRUE(logic.Compute());
      EXPECT_EQ(unit->looks, (std::vector<std::string>{beforePerceiving ? tested.after : "8:8u,", tested.after}));
    }
  }
}

// A plan item that writes down the frame it runs in; a repeating one plans
// itself again after its frequency.
class FrameItem : public ConditionTrigger {
 public:
  FrameItem(const char* name, uint32_t frequency) : ConditionTrigger(frequency), name(name) {}
  void Execute(CLogic* logic) override { journal.push_back(std::string(name) + "@" + std::to_string(logic->Time)); }
  const char* name;
};

// Through the frame: items run at their exact frames, before the things of
// that frame, whether they waited in a bucket or in the long list.
TEST_F(LogicFrameTest, PlanItemsRunAtTheirFramesBeforeTheThings) {
  Put<JournalUnit>(5, 4, 4);
  logic.InsertPlan(new FrameItem("d7", 0), 7);
  logic.InsertPlan(new FrameItem("d29", 0), 29);
  logic.InsertPlan(new FrameItem("d30", 0), 30);
  logic.InsertPlan(new FrameItem("d59", 0), 59);
  logic.InsertPlan(new FrameItem("f45", 45), 45);
  for (int32_t frame = 0; frame < 140; ++frame) {
    ASSERT_TRUE(logic.Compute());
  }
  std::vector<std::string> runs;
  std::string beforeEvolve;
  for (size_t index = 0; index < journal.size(); ++index) {
    const std::string& line = journal[index];
    if (line[0] == 'd' || line[0] == 'f') {
      runs.push_back(line);
    }
    if (line.rfind("e5@7:", 0) == 0 && index > 0) {
      beforeEvolve = journal[index - 1];
    }
  }
  EXPECT_EQ(runs, (std::vector<std::string>{"d7@7", "d29@29", "d30@30", "f45@45", "d59@59", "f45@90", "f45@135"}));
  EXPECT_EQ(beforeEvolve, "d7@7");
  EXPECT_EQ(logic.PlanLongTerm.first->Time, 180u);
}

// A step that fails is logged with the frame and, for a thing, its id and
// debug text; the exception goes on and the frame does not count.
class FailingUnit : public JournalUnit {
 public:
  void Evolve() override {
    if (failEvolve) {
      throw std::runtime_error("evolve");
    }
  }
  bool Propagate() override {
    if (failPropagate) {
      throw std::runtime_error("propagate");
    }
    return true;
  }
  void GetDebugText(tString& text) const override { text = "failing unit\n"; }
  bool failEvolve = false;
  bool failPropagate = false;
};

class FailingItem : public LogicPlanItem {
 public:
  void Execute(CLogic*) override { throw std::runtime_error("item"); }
};

TEST_F(LogicFrameTest, AFailingStepIsLoggedWithTheFrameAndTheThing) {
  FailingUnit* unit = Put<FailingUnit>(5, 4, 4);
  // The unit evolves in frames 7, 19, 31, ...; the item is due in frame 37.
  const struct {
    const char* name;
    std::function<void()> arrange;
    uint32_t frame;
    std::string logged;
  } cases[] = {
      {"a plan item", [&] { logic.InsertPlan(new FailingItem, 30); }, 37,
       "CLogic::PropagatePlan exception in currplan->Execute:( 37: LogicPlanItem)\n"
       "CLogic::Compute(37) exception in PropagatePlan()\n"},
      {"a unit's evolve", [&] { unit->failEvolve = true; }, 7,
       "CLogic::Compute(7) exception in unit5->Evolve\n-->thinginfo:\nfailing unit\n"},
      {"a thing's propagation", [&] { unit->failPropagate = true; }, 7,
       "CLogic::Compute(7) exception in thing5->propagate\n-->thinginfo:\nfailing unit\n"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    logic.Time = 7;
    unit->failEvolve = false;
    unit->failPropagate = false;
    each.arrange();
    uint32_t failedAt = 0;
    const std::string logged = Logged([&] {
      for (int32_t frame = 0; frame < 40 && failedAt == 0; ++frame) {
        const uint32_t now = logic.Time;
        try {
          logic.Compute();
        } catch (const std::runtime_error&) {
          failedAt = now;
          EXPECT_EQ(logic.Time, now);
        }
      }
    });
    EXPECT_EQ(failedAt, each.frame);
    EXPECT_NE(logged.find(each.logged), std::string::npos) << logged;
  }
}

TEST_F(LogicFrameTest, NothingRunsBeforeInit) {
  logic.Initialised = false;
  Put<JournalUnit>(5, 4, 4);
  EXPECT_TRUE(logic.Compute());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(logic.Time, 0u);
}

TEST_F(LogicFrameTest, AFinishedPropagatorGoesAndTheNextStillRuns) {
  logic.Propagators->Append(new JournalPropagator("a", 1));
  logic.Propagators->Append(new JournalPropagator("b", 2));
  logic.Compute();
  logic.Compute();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(logic.Propagators->count, 0);
}

TEST_F(LogicFrameTest, ADyingUnitLeavesTheMapAndItsPlayersCount) {
  logic.Players.reset(new LumoObjects(true));
  CPlayer* player = logic.CreatePlayer(1);
  JournalUnit* unit = Put<JournalUnit>(5, 4, 4);
  unit->SetOwner(1);
  player->OnThingOwned(true, unit);
  logic.ThingCount = 1;
  unit->Destroy();
  EXPECT_EQ(logic.ThingCount, 0);
  EXPECT_EQ(Map().GetThingIDAt(4, 4), 0);
  EXPECT_EQ(player->GetParam(ParamThings), 0);
  EXPECT_EQ(logic.GetThing(5), unit);
}

// ---- The nearest enemy the perception keeps for the reflexes ----

// One slow step's reflexes: whether the perception kept the nearest enemy
// for them, and the flight offered on that and on their own walk.
struct FleeRun {
  bool kept;
  std::string measured;
  std::string walked;
};

// A unit whose danger reflexes run twice in each slow step: first on what
// the step's perception walk kept, then, that taken, on their own walk over
// the perceived units. Each run writes down the flight it offers.
template <typename Kind>
class TwiceFleeingUnit : public Kind {
 public:
  void DangerReflexes() override {
    const bool kept = this->HoldsKeptDanger();
    YLUnit::DangerReflexes();
    const std::string measured = Flight();
    this->ClearMove();
    YLUnit::DangerReflexes();
    runs.push_back({kept, measured, Flight()});
  }
  // Stays where it is: only its reflexes are watched.
  int32_t DoGoto(float, int32_t, int32_t, bool, int32_t) override { return YLUnit::kReached; }
  int32_t DoGotoThing(float, int32_t, bool) override { return YLUnit::kReached; }
  // The ids the frame collected, with perceivedFirst put in front of them,
  // are what the perception walk and the reflexes go over.
  void UpdatePerception() override {
    if (!perceivedFirst.empty()) {
      tCollection<int32_t>& ids = this->RefillNeighbours();
      for (size_t index = 0; index < perceivedFirst.size(); ++index) {
        ids.Insert(static_cast<int32_t>(index), perceivedFirst[index]);
      }
    }
    Kind::UpdatePerception();
  }

  std::vector<int32_t> perceivedFirst;
  std::vector<FleeRun> runs;

 private:
  std::string Flight() const {
    const PsychicPlanItem* move = this->GetCurrentMove();
    if (move == nullptr || move->Action != OrderKind::kFlee) {
      return "none";
    }
    return std::to_string(move->Param1) + "@" + std::to_string(move->Motivation) + (move->Fast ? " fast" : "");
  }
};

// The reflexes flee as their own walk would, from what the perception walk
// of the same slow step measured: for a side's unit and a civilian (who
// flees the police too), a supporter (whose walk also weighs the group's
// anger), with the units moved, gone into a building, added, taken off the
// map and killed between two slow steps. A unit with a footprint among the
// perceived makes the reflexes walk for themselves, as always.
TEST_F(LogicFrameTest, TheReflexesFleeWhatTheirOwnWalkWouldFromWhatThePerceptionKept) {
  struct Case {
    const char* name;
    int32_t owner;
    bool supporter;
    bool footprint;
  };
  const Case cases[] = {
      {"a side's unit", 1, false, false},
      {"a civilian", 0, false, false},
      {"a supporter", 1, true, false},
      {"a footprint among the perceived", 1, false, true},
  };
  YLUnit::InitMoveTable();
  for (const Case& tested : cases) {
    SCOPED_TRACE(tested.name);
    Refresh();
    logic.Time = 0;
    YLUnit* unit = nullptr;
    const std::vector<FleeRun>* runs = nullptr;
    if (tested.supporter) {
      auto* supporter = Put<TwiceFleeingUnit<YLUnitSupporter>>(5, 10, 10);
      unit = supporter;
      runs = &supporter->runs;
    } else {
      auto* plain = Put<TwiceFleeingUnit<YLUnit>>(5, 10, 10);
      unit = plain;
      runs = &plain->runs;
    }
    unit->SetOwner(tested.owner);
    unit->GetUnitInfo()->Fear = 0.8f;
    const struct {
      int32_t id;
      int32_t x;
      int32_t y;
      int32_t owner;
    } others[] = {{6, 11, 10, 1}, {7, 14, 10, 2}, {8, 17, 10, 2}, {9, 10, 11, 0}, {10, 12, 13, 3}, {11, 8, 14, 2}};
    for (const auto& other : others) {
      Put<TestUnit>(other.id, other.x, other.y)->SetOwner(other.owner);
    }
    if (tested.footprint) {
      GiveFootprint(logic.GetThing(8), {{0, 0}, {1, 0}});
    }
    for (int32_t frame = 0; frame < 8; ++frame) {
      ASSERT_TRUE(logic.Compute());
    }
    // Between the slow steps: one enemy comes nearer, one goes into a
    // building, one is killed, a new one turns up and the friend leaves the
    // map.
    auto* near = static_cast<TestUnit*>(logic.GetThing(7));
    ASSERT_TRUE(Map().MoveThing(near, 12, 10, 0));
    near->Info->X = 12;
    Put<YLTContainerThing>(12, 3, 3)->Enter(static_cast<TestUnit*>(logic.GetThing(8)));
    static_cast<TestUnit*>(logic.GetThing(11))->Destroy();
    Put<TestUnit>(13, 7, 8)->SetOwner(2);
    Map().RemoveThing(logic.GetThing(6));
    for (int32_t frame = 8; frame < 20; ++frame) {
      ASSERT_TRUE(logic.Compute());
    }
    ASSERT_EQ(runs->size(), 2u);
    for (const FleeRun& run : *runs) {
      EXPECT_EQ(run.kept, !tested.footprint);
      EXPECT_EQ(run.measured, run.walked);
      EXPECT_NE(run.walked, "none");
    }
    EXPECT_NE((*runs)[0].walked, (*runs)[1].walked);
  }
}

// Outside a slow step (a test's or a tool's direct call) the perception
// keeps nothing, and the reflexes walk for themselves.
TEST_F(LogicFrameTest, APerceptionOutsideTheSlowStepKeepsNothingForTheReflexes) {
  YLUnit::InitMoveTable();
  auto* unit = Put<TwiceFleeingUnit<YLUnit>>(5, 10, 10);
  unit->SetOwner(1);
  Put<TestUnit>(7, 13, 10)->SetOwner(2);
  unit->AddNeighbour(7);
  unit->UpdatePerception();
  EXPECT_FALSE(unit->HoldsKeptDanger());
  unit->DangerReflexes();
  ASSERT_EQ(unit->runs.size(), 1u);
  EXPECT_EQ(unit->runs[0].walked, unit->runs[0].measured);
  EXPECT_EQ(unit->runs[0].walked.rfind("7@", 0), 0u);
}

// A perceived id of 0 ends the reflexes' own walk, which looks at no unit
// after it; the perception walk goes on past it. In a frame's slow step
// whose perceived ids start with a 0, the reflexes flee what their own walk
// finds: nothing, though an enemy stands three cells off after the 0.
TEST_F(LogicFrameTest, APerceivedIdOfZeroLeavesTheReflexesToTheirOwnWalk) {
  YLUnit::InitMoveTable();
  auto* unit = Put<TwiceFleeingUnit<YLUnit>>(5, 10, 10);
  unit->SetOwner(1);
  unit->GetUnitInfo()->Fear = 0.8f;
  unit->perceivedFirst = {0};
  Put<TestUnit>(7, 13, 10)->SetOwner(2);
  logic.Time = 0;
  for (int32_t frame = 0; frame < 20 && unit->runs.empty(); ++frame) {
    ASSERT_TRUE(logic.Compute());
  }
  ASSERT_EQ(unit->runs.size(), 1u);
  EXPECT_EQ(unit->runs[0].measured, unit->runs[0].walked);
  EXPECT_EQ(unit->runs[0].walked, "none");
}

// A replaced player is freed (the sanitizer build reports the leak).
TEST_F(LogicFrameTest, CreatePlayerGivesThePoliceSlotAPolicePlayerAndFreesWhatItReplaces) {
  logic.Players.reset(new LumoObjects(true));
  logic.CreatePlayer(2)->AddMoney(5);
  CPlayer* second = logic.CreatePlayer(2);
  EXPECT_EQ(logic.GetPlayer(2), second);
  EXPECT_EQ(second->GetMoney(), 1000);
  EXPECT_NE(dynamic_cast<YLPlayerPolice*>(logic.CreatePlayer(CLogic::kPolicePlayer)), nullptr);
  EXPECT_EQ(logic.GetPlayerCount(), 3);
}

TEST(LogicLife, ResetLeavesTheLogicAsConstructed) {
  CLogic logic;
  ASSERT_TRUE(logic.Init());
  EXPECT_EQ(TheLogic(), &logic);
  EXPECT_NE(dynamic_cast<YLPlayerPolice*>(logic.GetPlayer(CLogic::kPolicePlayer)), nullptr);
  logic.AddString("Obst01");
  logic.Vinkjes.Append(1);
  logic.SinglePlayer = 0;
  logic.InsertPlan(new LogicPlanItem, 40);
  logic.Compute();
  logic.Reset();
  EXPECT_FALSE(logic.Initialised);
  EXPECT_EQ(logic.Time, 0u);
  EXPECT_EQ(logic.GetStringCount(), CLogic::kUnitTypeNames);
  EXPECT_EQ(logic.Vinkjes.count, 0);
  EXPECT_EQ(logic.SinglePlayer, 1);
  EXPECT_EQ(logic.PlanLongTerm.first, nullptr);
  EXPECT_EQ(logic.Players, nullptr);
  EXPECT_EQ(logic.Things, nullptr);
  ASSERT_TRUE(logic.Init());
  EXPECT_EQ(logic.GetPlayerCount(), 3);
}

// Freeing the logic through the framework empties it as Reset does; a new
// or reset logic puts the library's technology level back to 3.
TEST(LogicLife, FreeingResetsAndTheTechnologyLevelStartsAtThree) {
  CLogic::SetTechnologyLevel(1);
  auto logic = std::make_unique<CLogic>();
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 3);
  ASSERT_TRUE(logic->Init());
  logic->InsertPlan(new LogicPlanItem, 50);
  CLogic::SetTechnologyLevel(0);
  logic->Free();
  EXPECT_FALSE(logic->Initialised);
  EXPECT_EQ(logic->Players, nullptr);
  EXPECT_EQ(logic->PlanLongTerm.first, nullptr);
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 3);
}

// A running logic lets the things' records name their types in their debug
// texts.
TEST(LogicLife, TheRunningLogicGivesRecordsTheirTypeNames) {
  ThingInfo::SetDebugSource(nullptr);
  CLogic logic;
  ASSERT_TRUE(logic.Init());
  auto* unit = new TestUnit;
  unit->CreateInfo(0);
  unit->Info->Tid = 4;
  unit->Info->Gfx = 1;
  logic.Things->SetCount(5);
  (*logic.Things)[4] = unit;
  tString text;
  unit->Info->DebugPrint(text);
  EXPECT_NE(std::string(text.text).find("thing4, UnitRat(1)"), std::string::npos) << text.text;
}

}  // namespace
}  // namespace logic_world_testing
