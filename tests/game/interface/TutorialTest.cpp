#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "framework/ProgramRandom.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "framework/LumoGraphicNode.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGMTPage.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGT1Conditions.h"
#include "game/interface/YGT1Steps.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/triggers/LogicPlanItem.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLUnit.h"
#include "platform/Testing.h"
#include "runtime/CdAudio.h"
#include "support/ChildProcess.h"
#include "support/LogicStateHash.h"
#include "support/TempFolder.h"

namespace interface_testing {
namespace {

constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyF8 = 119;

std::string Text(int32_t slot) { return "TEXT" + std::to_string(slot); }

// The gates that are open, in flag order.
std::vector<int32_t> OpenGates() {
  std::vector<int32_t> open;
  for (int32_t gate = 0; gate < YGTutorial::kGateCount; ++gate) {
    if (YGTutorial::Gates[gate]) {
      open.push_back(gate);
    }
  }
  return open;
}

std::vector<int32_t> AllGates() {
  std::vector<int32_t> all;
  for (int32_t gate = 0; gate < YGTutorial::kGateCount; ++gate) {
    all.push_back(gate);
  }
  return all;
}

// Every input and event the tutorial gates, with the things given.
std::vector<bool> EveryGate(YGThing* thing) {
  return {Tutorial->OnLevelStart(),
          Tutorial->OnContainerChange(thing, thing, true),
          Tutorial->OnUnitsArrived(thing),
          Tutorial->OnBuildingChanged(thing, nullptr),
          Tutorial->AllowScroll(1, 2),
          Tutorial->OnMoneyChanged(5),
          Tutorial->OnSpare(0),
          Tutorial->AllowKey('A', 0),
          Tutorial->AllowOrder(3, thing, 0, false),
          Tutorial->AllowOrder(2, thing, 0, false),
          Tutorial->AllowCommandClick(1, 1, 2),
          Tutorial->AllowPointerMove(thing),
          Tutorial->AllowSelect(thing, 1),
          Tutorial->AllowRectangleSelect(0, 0, 10, 10),
          Tutorial->AllowBeerSlider(0, 0),
          Tutorial->AllowRoundBell(0, 0),
          Tutorial->AllowPubIcon(0, 0),
          Tutorial->AllowBuy(thing, 3),
          Tutorial->AllowBuildingIcon(thing),
          Tutorial->AllowInfoBack(thing),
          Tutorial->AllowSelectAll(0, thing),
          Tutorial->AllowWeaponLevel(1, 0, thing)};
}

bool AllTrue(const std::vector<bool>& answers) {
  for (bool answer : answers) {
    if (!answer) {
      return false;
    }
  }
  return true;
}

// ---- Off the training level ----

class TutorialElsewhereTest : public InterfaceTest {};

TEST_F(TutorialElsewhereTest, AnotherLevelNeverRefusesAnything) {
  PlayScreen({{"UnitRat", 52, 102}});
  ASSERT_NE(Tutorial, nullptr);
  EXPECT_FALSE(Tutorial->IsRunning());
  EXPECT_EQ(OpenGates(), AllGates());
  EXPECT_TRUE(AllTrue(EveryGate(ViewOf(ids[0]))));
  EXPECT_TRUE(Tutorial->OnFrame(Level()->FrameNumber));
  // A left click selects as it always does.
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(52, 102, x, y);
  LeftClick(x, y);
  Frames(1);
  EXPECT_TRUE(ViewOf(ids[0])->IsSelected());
}

// ---- Advancing ----

// A step that is complete from the start; its successor comes from a
// function, and every CreateNext is counted.
class ScriptedStep : public YGTStep {
 public:
  ScriptedStep(int32_t& calls, std::function<YGTStep*()> next)
      : YGTStep(kNoText, nullptr), Calls(calls), Next(std::move(next)) {
    AddCondition(new YGTCondition)->Done = true;
  }
  const char* GetClassName() const override { return "ScriptedStep"; }
  YGTStep* CreateNext() override {
    Calls += 1;
    return Next ? Next() : nullptr;
  }
  int32_t& Calls;
  std::function<YGTStep*()> Next;
};

// A step that never completes.
class WaitingStep : public YGTStep {
 public:
  WaitingStep() : YGTStep(kNoText, nullptr) { AddCondition(new YGTCondition); }
  const char* GetClassName() const override { return "WaitingStep"; }
  YGTStep* CreateNext() override { return nullptr; }
};

// A script of the test's own steps on a tutorial of its own, beside the
// level's (which stays unpopulated).
class TutorialWalk : public TutorialElsewhereTest {
 protected:
  void SetUp() override {
    TutorialElsewhereTest::SetUp();
    PlayScreen();
    script.reset(new YGTutorial(1));
    script->Populate();
    ASSERT_TRUE(script->IsRunning());
  }
  void TearDown() override {
    script.reset();
    TutorialElsewhereTest::TearDown();
  }
  // Steps appended in order; the first is the script's first step.
  void Start(std::initializer_list<YGTStep*> steps) {
    for (YGTStep* step : steps) {
      script->Steps->Append(step);
    }
    script->FirstStep = *steps.begin();
  }
  std::unique_ptr<YGTutorial, tObjectDestroyer> script;
};

TEST_F(TutorialWalk, StopsWhenTheScriptEnds) {
  int32_t endingCalls = 0;
  int32_t laterCalls = 0;
  Start({new ScriptedStep(endingCalls, nullptr),
         new ScriptedStep(laterCalls, [] { return new WaitingStep; })});
  script->OnFrame(1);
  EXPECT_EQ(endingCalls, 1);
  EXPECT_FALSE(script->IsRunning());
  // The steps of the ended script are not looked at again.
  EXPECT_EQ(laterCalls, 0);
}

TEST_F(TutorialWalk, SkipsAStepThatActingTookOutOfTheList) {
  int32_t firstCalls = 0;
  int32_t takenCalls = 0;
  YGTStep* taken = new ScriptedStep(takenCalls, [] { return new WaitingStep; });
  YGTutorial* tutorial = script.get();
  Start({new ScriptedStep(firstCalls,
                          [tutorial, taken] {
                            tutorial->Steps->Remove(taken);
                            DestroyObject(taken);
                            return new WaitingStep;
                          }),
         taken});
  script->OnFrame(1);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(takenCalls, 0);
  const std::vector<YGTStep*> running = script->RunningSteps();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_STREQ(running[0]->GetClassName(), "WaitingStep");
}

// ---- The gates of the running script ----

TEST_F(TutorialTest, ThePopulatedScriptClosesEveryGateOfInput) {
  std::vector<int32_t> opened;
  for (int32_t gate = 0; gate < YGTutorial::kFirstClosedGate; ++gate) {
    opened.push_back(gate);
  }
  EXPECT_EQ(OpenGates(), opened);
  EXPECT_FALSE(Tutorial->AllowKey('A', 0));
  EXPECT_FALSE(Tutorial->AllowSelect(Thing(kFirstUnit), kLeft));
  EXPECT_TRUE(Tutorial->AllowKey(kKeyF8, 0));
  EXPECT_TRUE(Tutorial->AllowKey(kKeyEscape, 0));
  // A click on a unit is spent: nothing is selected.
  LeftClickOn(Thing(kFirstUnit));
  Frames(1);
  EXPECT_FALSE(Thing(kFirstUnit)->IsSelected());
  EXPECT_TRUE(TakeOrders().empty());
}

TEST_F(TutorialTest, F8EndsTheScriptOpensEveryGateAndStartsTheLevelsTriggers) {
  LogicPlanItem* parked = ParkTrigger();
  ASSERT_FALSE(Released(parked));
  ASSERT_EQ(Speaking(), "tut01");
  ASSERT_EQ(Message(), Text(0));
  KeyDown(kKeyF8);
  EXPECT_FALSE(Tutorial->IsRunning());
  EXPECT_TRUE(Released(parked));
  EXPECT_EQ(OpenGates(), AllGates());
  EXPECT_TRUE(AllTrue(EveryGate(Thing(kPub))));
  EXPECT_EQ(Speaking(), "");
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(MessageWindow->Pages().empty());
  LeftClickOn(Thing(kFirstUnit));
  Frames(2);
  EXPECT_TRUE(Thing(kFirstUnit)->IsSelected());
}

TEST_F(TutorialTest, ASavedTrainingGameGoesOnWithoutTheScriptAndWithTheLevelsTriggers) {
  LogicPlanItem* parked = ParkTrigger();
  const uint32_t due = parked->Time;
  ASSERT_TRUE(Game->SaveGame(0, "training", "training"));
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", SavePath("training").c_str());
  Game->RunGame();
  ASSERT_TRUE(PulseUntilRunning());
  ASSERT_EQ(MenuLevel->GameMode, 0);
  ASSERT_NE(Tutorial, nullptr);
  EXPECT_FALSE(Tutorial->IsRunning());
  EXPECT_EQ(OpenGates(), AllGates());
  EXPECT_TRUE(AllTrue(EveryGate(nullptr)));
  // The saved game's parked trigger was released as the level began.
  bool stillParked = false;
  bool released = false;
  for (LogicPlanItem* item = GetLongPlan(); item != nullptr; item = item->Next) {
    stillParked = stillParked || item->Time >= due - 1000;
    released = released || (item->Time > due - kParkedFrame && item->Time < kParkedFrame);
  }
  EXPECT_FALSE(stillParked);
  EXPECT_TRUE(released);
}

// ---- The order gate ----

struct OrderCase {
  const char* name;
  int32_t command;
  int32_t target;  // a placed thing
  std::vector<int32_t> open;
  bool allowed;
  bool wrong;
};

class TutorialOrders : public TutorialTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(TutorialOrders, AreRefusedByTheirFlagsAndNeverOnAPub) {
  const OrderCase& test = GetParam();
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  YGTStep* watcher = RunningStep("YGT1SCheckObey");
  ASSERT_NE(watcher, nullptr);
  for (int32_t gate : test.open) {
    YGTutorial::Gates[gate] = true;
  }
  EXPECT_EQ(Tutorial->AllowOrder(test.command, Thing(test.target), 0, false), test.allowed);
  EXPECT_EQ(watcher->IsComplete(), test.wrong);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialOrders,
    testing::Values(OrderCase{"AttackClosed", 3, TutorialTest::kBench, {}, false, true},
                    OrderCase{"AttackOpen", 3, TutorialTest::kBench, {22}, true, false},
                    OrderCase{"AttackOnAPub", 3, TutorialTest::kPub, {22}, false, true},
                    OrderCase{"BricksOnAPub", 4, TutorialTest::kPub, {23}, false, true},
                    OrderCase{"BricksOpen", 4, TutorialTest::kShop, {23}, true, false},
                    OrderCase{"LootOnAPub", 5, TutorialTest::kPub, {24}, false, true},
                    OrderCase{"LootAShop", 5, TutorialTest::kShop, {24}, true, false},
                    OrderCase{"ChantClosed", 8, TutorialTest::kFirstUnit, {}, false, true},
                    OrderCase{"ChantOpen", 8, TutorialTest::kFirstUnit, {25}, true, false},
                    OrderCase{"EnterClosed", 19, TutorialTest::kPub, {}, false, true},
                    OrderCase{"EnterOpen", 19, TutorialTest::kPub, {26}, true, false},
                    OrderCase{"AddToGroupClosed", 21, TutorialTest::kLeader, {}, false, true},
                    OrderCase{"AddToGroupOpen", 21, TutorialTest::kLeader, {27}, true, false},
                    OrderCase{"TurretClosed", 23, TutorialTest::kFirstUnit, {}, false, true},
                    OrderCase{"TurretOpen", 23, TutorialTest::kFirstUnit, {28}, true, false},
                    // Codes without a flag of their own ask flag 9 and are
                    // never taken for disobedience.
                    OrderCase{"GotoClosed", 2, TutorialTest::kShop, {}, false, false},
                    OrderCase{"GotoOpen", 2, TutorialTest::kShop, {9}, true, false},
                    OrderCase{"LootOtherwiseOnAPub", 6, TutorialTest::kPub, {9}, true, false}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST_F(TutorialTest, ARefusedCommandSendsNothingAndEarnsAWarning) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  YGTutorial::OpenGates({22});
  Level()->IssueCommand(3, Thing(kPub), 0, 0, false, false, 0);
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
  ASSERT_NE(Tutorial->LastWarning, nullptr);
  EXPECT_STREQ(Tutorial->LastWarning->GetClassName(), "YGT1SWarning1");
}

// ---- The chain ----

struct ChainRow {
  const char* doing;
  std::function<void()> act;
  const char* step;
  const char* sound;
  std::vector<int32_t> opens;
};

TEST_F(TutorialTest, APlayerWalksTheWholeChainToTheEnd) {
  LogicPlanItem* parked = ParkTrigger();
  int32_t secondLeader = 0;
  const auto issue = [&](int32_t command, YGThing* target, bool run = false) {
    Level()->IssueCommand(command, target, 0, 0, false, run, 0);
  };
  const std::vector<ChainRow> rows = {
      {"the level starts", [] {}, "YGT1SWelcome", "tut01", {5}},
      {"the welcome is heard out", [] {}, "YGT1SSelectUnit", "tut02", {5, 12}},
      {"a unit is clicked", [&] { LeftClickOn(Thing(kFirstUnit)); }, "YGT1SMoveUnit", "tut03", {8, 9, 12, 10}},
      {"the map is clicked",
       [&] { Level()->ClickedPosition(kFreeCellX, kFreeCellY, kRight); },
       "YGT1STrashObject",
       "tut04",
       {22, 13, 12}},
      {"the bench is trashed", [&] { Act(kBench, 1); }, "YGT1SLootShop", "tut05", {11, 24}},
      // The looters are inside the shop: its page's ALL picks them.
      {"the shop is looted", [&] { Act(kShop, 2); }, "YGT1SLoot2ndShop", "tut06", {20}},
      {"a shop is looted twice more",
       [&] {
         Act(kShop, 2);
         Act(kShop, 2);
       },
       "YGT1SEnterPub",
       "tut07",
       {26, 2}},
      // The selected unit: the panel shows the pub, whose picture the next
      // words name.
      {"a unit enters the pub",
       [&] { Game->EventListener->EventEnter(ids[kFirstUnit], ids[kPub]); },
       "YGT1SClickHouseIcon",
       "tut08",
       {18}},
      {"the pub's icon is clicked", [&] { Tutorial->AllowBuildingIcon(Thing(kPub)); }, "YGT1SBuyBeer", "tut09", {14, 15}},
      {"the round bell rings", [] { Tutorial->AllowRoundBell(0, 0); }, "YGT1SSupporters", "tut10", {}},
      {"the supporters are explained", [] {}, "YGT1SRecruitHardcore", "tut11", {20, 16, 17}},
      {"a recruit is bought", [&] { Tutorial->AllowBuy(Thing(kPub), 3); }, "YGT1SExitPub", "tut12", {19}},
      {"the unit leaves the pub",
       [&] { Game->EventListener->EventExit(ids[kFirstUnit], ids[kPub]); },
       "YGT1SAssign2Leader",
       "tut13",
       {27}},
      {"units join the leader", [&] { issue(21, Thing(kLeader)); }, "YGT1SNormalSupporters", "tut14", {}},
      {"normal supporters are explained", [] {}, "YGT1SChant", "tut15", {25}},
      {"a chant is ordered", [&] { issue(8, Thing(kFirstUnit)); }, "YGT1SCheckStatistics", "tut16", {}},
      {"a second leader arrives",
       [&] {
         ThingInfo* info = CreateThing("UnitLeader", 64, 102, 0, 0, 1);
         ASSERT_NE(info, nullptr);
         secondLeader = info->Tid;
       },
       "YGT1SReinforcements",
       "tut17",
       {}},
      {"the second leader is clicked",
       [&] { LeftClickOn(ViewOf(secondLeader)); },
       "YGT1SAssignNewUnits",
       "tut18",
       {}},
      {"units join the second leader", [&] { issue(21, ViewOf(secondLeader)); }, "YGT1SRun", "tut19", {}},
      {"the map is clicked to run",
       [&] { Level()->ClickedPosition(kFreeCellX, kFreeCellY, kRight | kRun); },
       "YGT1SThrowBricks",
       "tut20",
       {23}},
      {"bricks are thrown", [&] { issue(4, Thing(kBench)); }, "YGT1STurret", "tut21", {28}},
      {"a turret is thrown", [&] { issue(23, Thing(kFirstUnit)); }, "YGT1SGoodLuck", "tut22", {}},
  };
  int32_t slot = 0;
  for (const ChainRow& row : rows) {
    SCOPED_TRACE(row.doing);
    row.act();
    ASSERT_TRUE(ReachInstruction(row.step)) << Instruction();
    EXPECT_EQ(Speaking(), row.sound);
    EXPECT_EQ(Message(), Text(slot));
    for (int32_t gate : row.opens) {
      EXPECT_TRUE(YGTutorial::Gates[gate]) << gate;
    }
    // No warning was earned on the way.
    EXPECT_EQ(Tutorial->LastWarning, nullptr);
    slot += 1;
  }
  EXPECT_TRUE(Released(parked));
  // The last words are heard out and read, then the finish waits 12 frames
  // and the script ends.
  uint32_t lastWordsShown = 1;
  while (RunningStep("YGT1SFinished") == nullptr && lastWordsShown < 200) {
    EXPECT_EQ(Message(), Text(21)) << lastWordsShown;
    Frames(1);
    lastWordsShown += 1;
  }
  EXPECT_GE(lastWordsShown, YGTutorial::ReadingFrames(Text(21)));
  ASSERT_NE(RunningStep("YGT1SFinished"), nullptr);
  EXPECT_EQ(OpenGates(), AllGates());
  EXPECT_EQ(Message(), "");
  ASSERT_TRUE(Tutorial->IsRunning());
  Frames(12);
  ASSERT_TRUE(FramesUntil([] { return !Tutorial->IsRunning(); }, 3));
  EXPECT_TRUE(AllTrue(EveryGate(Thing(kPub))));
  EXPECT_TRUE(MessageWindow->Pages().empty());
}

// The round's supporters made in the pub cannot be ordered out: the pub is
// left once the last unit the player can order is out, however many of
// them stay inside drinking.
TEST_F(TutorialTest, ThePubIsLeftWhenOnlyTheRoundsSupportersStayInside) {
  ThingInfo* supporter = CreateThing("UnitSupporter", 72, 100, 0, 0, 1);
  ASSERT_NE(supporter, nullptr);
  auto* pub = dynamic_cast<YLTContainerThing*>(static_cast<YLThing*>(DebugGetThing(ids[kPub])));
  auto* rat = dynamic_cast<YLUnit*>(static_cast<YLThing*>(DebugGetThing(ids[kSecondUnit])));
  auto* fan = dynamic_cast<YLUnit*>(static_cast<YLThing*>(DebugGetThing(supporter->Tid)));
  ASSERT_TRUE(pub != nullptr && rat != nullptr && fan != nullptr);
  ASSERT_NE(ViewOf(supporter->Tid), nullptr);
  pub->Enter(fan);
  pub->Enter(rat);
  YGT1CPubExited left;
  left.OnContainerChange(Thing(kFirstUnit), Thing(kPub), false);
  EXPECT_FALSE(left.Done) << "a rat is still inside";
  pub->Leave(rat);
  left.OnContainerChange(Thing(kSecondUnit), Thing(kPub), false);
  EXPECT_TRUE(left.Done);
  pub->Leave(fan);
}

// The words after the pub's are a click on its picture, which the info
// panel shows once every selected unit is inside: a unit that went in while
// another selected one is still outside does not bring them yet.
TEST_F(TutorialTest, ThePubIsEnteredWhenThePanelShowsItsPicture) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  LeftClickOn(Thing(kFirstUnit));
  ASSERT_TRUE(ReachInstruction("YGT1SMoveUnit"));
  LeftClickOn(Thing(kSecondUnit), platform::kButtonShift);
  ASSERT_TRUE(FramesUntil([&] { return Thing(kFirstUnit)->IsSelected() && Thing(kSecondUnit)->IsSelected(); }, 3));
  YGT1CPubEntered entered;
  for (const int32_t unit : {kFirstUnit, kSecondUnit}) {
    EXPECT_FALSE(entered.Done) << unit;
    Game->EventListener->EventEnter(ids[static_cast<size_t>(unit)], ids[kPub]);
    entered.OnContainerChange(Thing(unit), Thing(kPub), true);
    for (int32_t frame = 0; frame < 3; ++frame) {
      Frames(1);
      entered.OnFrame(Level()->FrameNumber);
    }
  }
  EXPECT_TRUE(entered.Done);
  EXPECT_TRUE(YGT1CPubEntered::PubPictureShown());
  for (const int32_t unit : {kFirstUnit, kSecondUnit}) {
    Game->EventListener->EventExit(ids[static_cast<size_t>(unit)], ids[kPub]);
  }
}

// ---- Warnings ----

TEST_F(TutorialTest, WrongInputsEarnSharperWarningsThenARebukeThatEndsTheScript) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  for (int32_t warning = 1; warning <= 4; ++warning) {
    SCOPED_TRACE(warning);
    const YGTStep* before = Tutorial->LastWarning;
    WrongKey();
    ASSERT_TRUE(FramesUntil([&] { return Tutorial->LastWarning != before; }, 3));
    EXPECT_EQ(std::string(Tutorial->LastWarning->GetClassName()), "YGT1SWarning" + std::to_string(warning));
    EXPECT_EQ(Speaking(), "tutwarn" + std::to_string(warning));
    EXPECT_EQ(Message(), Text(25 + warning));
    // Heard out, the instruction shows again (without its sound) and a
    // watcher of the next level waits.
    ASSERT_TRUE(FramesUntil([] { return Message() == Text(1); }, 30));
    EXPECT_EQ(Speaking(), "");
    YGTStep* watcher = RunningStep("YGT1SCheckObey");
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(static_cast<YGT1SCheckObey*>(watcher)->WarningLevel, warning);
    EXPECT_EQ(RunningStep("YGT1SWarning" + std::to_string(warning)), nullptr);
  }
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Instruction() == "YGT1SFuckYou"; }, 3));
  const bool first = Speaking() == "tutfuck1";
  EXPECT_EQ(Speaking(), first ? "tutfuck1" : "tutfuck2");
  EXPECT_EQ(Message(), Text(first ? 30 : 31));
  EXPECT_EQ(RunningStep("YGT1SCheckObey"), nullptr);
  ASSERT_TRUE(FramesUntil([] { return !Tutorial->IsRunning(); }, 40));
  EXPECT_EQ(OpenGates(), AllGates());
  EXPECT_TRUE(AllTrue(EveryGate(Thing(kPub))));
}

TEST(TutorialRebuke, TakesItsTextAndSoundFromOneDraw) {
  const uint32_t saved = ProgramRandom().GetSeed();
  for (uint32_t seed = 1; seed < 20; ++seed) {
    ProgramRandom().SetSeed(seed);
    const int32_t draw = ProgramRandom().Signed(1);
    ProgramRandom().SetSeed(seed);
    std::unique_ptr<YGT1SFuckYou, tObjectDestroyer> rebuke(new YGT1SFuckYou);
    EXPECT_EQ(rebuke->Text, 30 + draw) << seed;
    EXPECT_STREQ(rebuke->SoundName, draw == 0 ? "tutfuck1" : "tutfuck2") << seed;
    EXPECT_FALSE(rebuke->HasConditions());
  }
  ProgramRandom().SetSeed(saved);
}

TEST_F(TutorialTest, AfterAQuietSpellTheWarningsStartAgainAtTheFirst) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Tutorial->LastWarning != nullptr; }, 3));
  const YGTStep* first = Tutorial->LastWarning;
  ASSERT_TRUE(FramesUntil([] { return RunningStep("YGT1SCheckObey") != nullptr; }, 30));
  Frames(static_cast<int32_t>(YGTutorial::kWarningSpell));
  WrongKey();
  ASSERT_TRUE(FramesUntil([&] { return Tutorial->LastWarning != first; }, 3));
  EXPECT_STREQ(Tutorial->LastWarning->GetClassName(), "YGT1SWarning1");
  EXPECT_EQ(Speaking(), "tutwarn1");
}

TEST_F(TutorialTest, CarryingOutTheInstructionWhileAWarningSpeaksPutsItsWatcherInItsPlace) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  LeftClickOn(Thing(kFirstUnit));
  ASSERT_TRUE(ReachInstruction("YGT1SMoveUnit"));
  // A dragged rectangle is not open yet.
  Level()->SelectArea(0, 0, 10, 10, 0);
  ASSERT_TRUE(FramesUntil([] { return Speaking() == "tutwarn1"; }, 3));
  Level()->ClickedPosition(kFreeCellX, kFreeCellY, kRight);
  Frames(1);
  EXPECT_EQ(Instruction(), "YGT1STrashObject");
  EXPECT_EQ(Speaking(), "tut04");
  EXPECT_EQ(Message(), Text(3));
  EXPECT_EQ(RunningStep("YGT1SWarning1"), nullptr);
  YGTStep* watcher = RunningStep("YGT1SCheckObey");
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(static_cast<YGT1SCheckObey*>(watcher)->WarningLevel, 1);
}

// A warning's sound is shorter than reading its words: they stay until they
// have been on screen their reading time, and only then does the
// instruction come back, with the watcher of the next warning.
TEST_F(TutorialTest, AWarningStaysUntilItsWordsHaveBeenRead) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Speaking() == "tutwarn1"; }, 3));
  const uint32_t reading = YGTutorial::ReadingFrames(Text(26));
  // The frame the warning came in drew it.
  uint32_t shown = 1;
  bool heard = false;
  while (Message() == Text(26) && shown <= reading + 10) {
    heard = heard || Speaking().empty();
    Frames(1);
    shown += 1;
  }
  EXPECT_TRUE(heard) << "the sound outlasted the reading";
  EXPECT_GE(shown, reading);
  EXPECT_LE(shown, reading + 1);
  EXPECT_EQ(Message(), Text(1));
  EXPECT_EQ(Instruction(), "YGT1SSelectUnit");
  YGTStep* watcher = RunningStep("YGT1SCheckObey");
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(static_cast<YGT1SCheckObey*>(watcher)->WarningLevel, 1);
  EXPECT_EQ(RunningStep("YGT1SWarning1"), nullptr);
}

// A game without a sound device loads no voices: each step goes on once its
// words are read, as it would at its voice's end, and a warning gives the
// instruction back.
class TutorialWithoutVoices : public TutorialTest {
 protected:
  void SetUp() override {
    voices = false;
    TutorialTest::SetUp();
  }
};

TEST_F(TutorialWithoutVoices, GoesOnOnceEachStepsWordsAreRead) {
  ASSERT_TRUE(FramesUntil([] { return Message() == Text(0); }, 3));
  EXPECT_EQ(Speaking(), "");
  const int32_t welcome = static_cast<int32_t>(YGTutorial::ReadingFrames(Text(0)));
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", welcome + 10)) << Instruction();
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Message() == Text(26); }, 3));
  const int32_t reading = static_cast<int32_t>(YGTutorial::ReadingFrames(Text(26)));
  ASSERT_TRUE(FramesUntil([] { return Message() == Text(1); }, reading + 2)) << Message();
  EXPECT_EQ(Instruction(), "YGT1SSelectUnit");
}

// Carried out while the warning's words are still read after its sound, the
// instruction gives way to the next at once, and the watcher takes the
// warning's place.
TEST_F(TutorialTest, CarryingOutTheInstructionWhileAWarningIsReadGoesOnAtOnce) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Speaking().empty() && Message() == Text(26); }, 20));
  LeftClickOn(Thing(kFirstUnit));
  ASSERT_TRUE(FramesUntil([] { return Instruction() == "YGT1SMoveUnit"; }, 2));
  EXPECT_EQ(Message(), Text(2));
  EXPECT_EQ(Speaking(), "tut03");
  EXPECT_EQ(RunningStep("YGT1SWarning1"), nullptr);
  YGTStep* watcher = RunningStep("YGT1SCheckObey");
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(static_cast<YGT1SCheckObey*>(watcher)->WarningLevel, 1);
  // The instruction shown stays.
  Frames(40);
  EXPECT_EQ(Message(), Text(2));
}

// ---- Idleness ----

TEST_F(TutorialTest, AnIdlePlayerHearsOneReminderAndTheCountStartsAgain) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  const auto reminding = [] { return Speaking().rfind("tutlazy", 0) == 0; };
  int32_t frames = 0;
  while (!reminding() && frames < 2300) {
    Frames(1);
    frames += 1;
  }
  ASSERT_TRUE(reminding());
  EXPECT_GE(frames, static_cast<int32_t>(YGTutorial::kIdleFrames) - 30);
  // The instruction's text stays.
  EXPECT_EQ(Message(), Text(1));
  ASSERT_TRUE(FramesUntil([&] { return !reminding() && RunningStep("YGT1STimeOut") != nullptr; }, 30));
  int32_t quiet = 0;
  while (!reminding() && quiet < 2300) {
    Frames(1);
    quiet += 1;
  }
  EXPECT_TRUE(reminding());
  EXPECT_GE(quiet, static_cast<int32_t>(YGTutorial::kIdleFrames) - 5);
  EXPECT_EQ(Tutorial->LastWarning, nullptr);
}

TEST_F(TutorialTest, InputKeepsTheReminderAway) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  auto* idle = dynamic_cast<YGT1CIdle*>(RunningStep("YGT1STimeOut")->first);
  ASSERT_NE(idle, nullptr);
  idle->Duration = 20;
  const auto reminding = [] { return Speaking().rfind("tutlazy", 0) == 0; };
  // Each input starts the count again (a selection, which the script allows
  // here: no warning comes between).
  for (int32_t round = 0; round < 5; ++round) {
    Tutorial->AllowSelect(Thing(kBench), 0);
    for (int32_t frame = 0; frame < 15; ++frame) {
      Frames(1);
      ASSERT_FALSE(reminding()) << round;
    }
  }
  Tutorial->AllowSelect(Thing(kBench), 0);
  int32_t frames = 0;
  while (!reminding() && frames < 30) {
    Frames(1);
    frames += 1;
  }
  EXPECT_TRUE(reminding());
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 22);
  EXPECT_EQ(Tutorial->LastWarning, nullptr);
}

TEST_F(TutorialTest, AReminderNeverCutsAStepThatEndsWithItsSound) {
  ASSERT_EQ(Speaking(), "tut01");
  auto* idle = dynamic_cast<YGT1CIdle*>(RunningStep("YGT1STimeOut")->first);
  ASSERT_NE(idle, nullptr);
  idle->Duration = 2;
  while (Speaking() == "tut01" || Instruction() == "YGT1SWelcome") {
    EXPECT_EQ(Instruction(), "YGT1SWelcome");
    EXPECT_EQ(Speaking().rfind("tutlazy", 0), std::string::npos);
    Frames(1);
  }
  // The welcome was heard out and read, and the script went on; the
  // waiting reminder comes right after.
  EXPECT_EQ(Instruction(), "YGT1SSelectUnit");
  ASSERT_TRUE(FramesUntil([] { return Speaking().rfind("tutlazy", 0) == 0; }, 2));
  EXPECT_EQ(Message(), Text(1));
}

// ---- Reading time ----

// The welcome ends with its sound, which is shorter than reading its words
// takes: the words stay, and the script waits for them, until they have
// been on screen their reading time; then it goes on at once.
TEST_F(TutorialTest, WordsThatEndWithTheirSoundStayUntilTheyHaveBeenRead) {
  ASSERT_EQ(Instruction(), "YGT1SWelcome");
  const uint32_t reading = YGTutorial::ReadingFrames(Text(0));
  // The frame the welcome came in drew it.
  uint32_t shown = 1;
  bool heard = false;
  while (Instruction() == "YGT1SWelcome" && shown <= reading) {
    EXPECT_EQ(Message(), Text(0)) << shown;
    heard = heard || Speaking().empty();
    Frames(1);
    shown += 1;
  }
  EXPECT_TRUE(heard) << "the sound outlasted the reading";
  EXPECT_GE(shown, reading);
  EXPECT_LE(shown, reading + 1);
  EXPECT_EQ(Instruction(), "YGT1SSelectUnit");
  EXPECT_EQ(Message(), Text(1));
}

// A step the player carries out is never held for its reading time.
TEST_F(TutorialTest, AStepCarriedOutGoesOnBeforeItsWordsCouldBeRead) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit", 200));
  LeftClickOn(Thing(kFirstUnit));
  ASSERT_TRUE(FramesUntil([] { return Instruction() == "YGT1SMoveUnit"; }, 2));
  EXPECT_EQ(Message(), Text(2));
}

// At twelve frames a second: a moment to notice the text and a time a word.
TEST(TutorialReading, TakesAMomentAndATimeAWordRoundedUpToFrames) {
  struct Case {
    const char* text;
    uint32_t frames;
  };
  const Case cases[] = {{"", 18},
                        {"  two \twords ", 26},
                        {"Welcome to the streets. Listen, and do as you are told.", 58},
                        {"You know it all. Good luck out there.", 47}};
  for (const Case& reading : cases) {
    EXPECT_EQ(YGTutorial::ReadingFrames(reading.text), reading.frames) << reading.text;
  }
}

// ---- Pace ----

// One run of the first pulses: the logic's state hash after each of its
// frames, by frame number, and the pulse at which the reminder began.
struct PacedRun {
  std::map<uint32_t, uint64_t> hashes;
  int32_t reminderPulse = -1;
};

// The reminder waits for the welcome to be heard out, and how many frames
// that takes follows the clock, which a frame that came late (a machine
// that stalled for most of a second) has moved on: the reminder comes
// sooner, but the logic, with its random generator, goes through the same
// states frame by frame. The late run plays in a child process, from the
// same start.
TEST_F(TutorialTest, ALateFrameBringsTheReminderSoonerButLeavesTheLogicAlone) {
  constexpr int32_t kPulses = 40;
  constexpr int32_t kLatePulse = 3;
  constexpr uint32_t kLateMilliseconds = 700;
  auto* idle = dynamic_cast<YGT1CIdle*>(RunningStep("YGT1STimeOut")->first);
  ASSERT_NE(idle, nullptr);
  idle->Duration = 2;
  // Its words count as read: the welcome's sound alone holds the script.
  Tutorial->MessageReadingFrames = 0;
  // No GoogleTest calls: the child runs it too.
  const auto play = [&](int32_t latePulse) {
    PacedRun run;
    for (int32_t pulse = 0; pulse < kPulses; ++pulse) {
      if (pulse == latePulse) {
        platform::testing::StepClock(kLateMilliseconds);
      }
      Frames(1);
      run.hashes[GetFrame()] = testing_support::LogicStateHash();
      if (run.reminderPulse < 0 && Speaking().rfind("tutlazy", 0) == 0) {
        run.reminderPulse = pulse;
      }
    }
    return run;
  };
  // The disc's music streams on a thread of its own, which the child would
  // not have.
  StopCDAudio();
  const std::filesystem::path file = testing_support::TestFolder() / "late-run";
  const int code = testing_support::RunInChild([&] {
    const PacedRun late = play(kLatePulse);
    std::ofstream out(file);
    out << late.reminderPulse << "\n";
    for (const auto& [frame, hash] : late.hashes) {
      out << frame << " " << hash << "\n";
    }
    out.close();
    std::_Exit(out ? 0 : 2);
  });
  const PacedRun even = play(-1);
  ASSERT_EQ(code, 0);
  PacedRun late;
  std::ifstream in(file);
  in >> late.reminderPulse;
  uint32_t frame = 0;
  uint64_t hash = 0;
  while (in >> frame >> hash) {
    late.hashes[frame] = hash;
  }

  ASSERT_GE(even.reminderPulse, 0);
  ASSERT_GE(late.reminderPulse, 0);
  EXPECT_LT(late.reminderPulse, even.reminderPulse);
  int32_t compared = 0;
  for (const auto& [evenFrame, evenHash] : even.hashes) {
    const auto found = late.hashes.find(evenFrame);
    if (found != late.hashes.end()) {
      EXPECT_EQ(found->second, evenHash) << "logic frame " << evenFrame;
      ++compared;
    }
  }
  EXPECT_GE(compared, kPulses / 2);
}

// ---- Tips ----

// The script speaks alone: a tip of the level that comes while it runs
// (its triggers are released during the lessons) is not shown then, but
// waits, and is the first to show once the script has ended, before the
// tips that came after the end.
TEST_F(TutorialTest, TipsWaitWhileTheScriptRunsAndShowOnceItHasEnded) {
  const auto ring = ExtensionPanel->TipRing;
  const int32_t write = ExtensionPanel->TipWrite;
  Game->EventListener->EventSpeech(0, 0, 20, 1);
  EXPECT_EQ(ExtensionPanel->TipRing, ring);
  EXPECT_EQ(ExtensionPanel->TipWrite, write);
  Frames(2);
  EXPECT_FALSE(ExtensionPanel->HasCurrentTip);
  KeyDown(kKeyF8);
  Game->EventListener->EventSpeech(0, 0, 20, 2);
  EXPECT_EQ(ExtensionPanel->TipRing[static_cast<size_t>(write)], 1);
  EXPECT_EQ(ExtensionPanel->TipRing[static_cast<size_t>((write + 1) % YGExtensionPanel::kTipRingSize)], 2);
  Frames(1);
  EXPECT_EQ(ExtensionPanel->CurrentTip, 1);
  EXPECT_TRUE(ExtensionPanel->Opened);
  ASSERT_TRUE(FramesUntil([] { return ExtensionPanel->CurrentTip == 2; }, YGExtensionPanel::kTipFrames + 2));
  EXPECT_TRUE(ExtensionPanel->HeldTips.empty());
}

// With the lessons over and the level's tips passed (its goal first, then
// the others), the panel shows the level's goal again, not the last tip: a
// player who opens it finds what wins the level.
TEST_F(TutorialTest, OnceTheScriptHasEndedAndTheTipsHavePassedThePanelShowsTheGoal) {
  Game->EventListener->EventSpeech(0, 0, 20, 1);
  Game->EventListener->EventSpeech(0, 0, 20, 3);
  KeyDown(kKeyF8);
  ASSERT_TRUE(FramesUntil([] { return ExtensionPanel->HasCurrentTip && ExtensionPanel->CurrentTip == 3; },
                          YGExtensionPanel::kTipFrames + 3));
  ASSERT_TRUE(FramesUntil([] { return ExtensionPanel->TipCountdown == -1; }, YGExtensionPanel::kTipFrames + 3));
  const YGMTPage* page = ExtensionPanel->Chatbox != nullptr ? ExtensionPanel->Chatbox->TipPage : nullptr;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Background, nullptr);
  EXPECT_STRCASEEQ(page->Background->Name, YGExtensionPanel::TipKey(0, 1).c_str());
  EXPECT_EQ(ExtensionPanel->CurrentTip, 1);
}

// A game saved with the lessons and the tips over speaks none of them again
// once loaded, and its panel, opened by the player, still shows the goal:
// the goal follows from the level played.
TEST_F(TutorialTest, ALoadedGameShowsTheGoalOnThePanelAsTheSavedOneDid) {
  KeyDown(kKeyF8);
  Game->EventListener->EventSpeech(0, 0, 20, 3);
  ASSERT_TRUE(FramesUntil([] { return ExtensionPanel->HasCurrentTip && ExtensionPanel->TipCountdown == -1; },
                          YGExtensionPanel::kTipFrames + 3));
  ASSERT_TRUE(Game->SaveGame(0, "goal", "goal"));
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", SavePath("goal").c_str());
  Game->RunGame();
  ASSERT_TRUE(PulseUntilRunning());
  ASSERT_NE(Tutorial, nullptr);
  ASSERT_FALSE(Tutorial->IsRunning());
  Frames(2);
  ASSERT_FALSE(ExtensionPanel->Opened);
  // The panel's strip, pressed as a player opens it.
  LeftClick(440 + 10, 590);
  ASSERT_TRUE(ExtensionPanel->Opened);
  Frames(1);
  const YGMTPage* page = ExtensionPanel->Chatbox != nullptr ? ExtensionPanel->Chatbox->TipPage : nullptr;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Background, nullptr);
  EXPECT_STRCASEEQ(page->Background->Name, YGExtensionPanel::TipKey(0, 1).c_str());
  EXPECT_TRUE(page->Animating);
}

// ---- Leaving ----

TEST_F(TutorialTest, AbortingAmidWarningsThenLeavingTheLevelFreesEveryStepOnce) {
  ASSERT_TRUE(ReachInstruction("YGT1SSelectUnit"));
  WrongKey();
  ASSERT_TRUE(FramesUntil([] { return Speaking() == "tutwarn1"; }, 3));
  KeyDown(kKeyF8);
  EXPECT_FALSE(Tutorial->IsRunning());
  Frames(2);
  // Escape passes every gate: the in-game menu shows; from there the
  // player leaves the game.
  KeyDown(kKeyEscape);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->LeaveGame();
  Game->StartMenu(false, 0, 0, 5);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(Tutorial, nullptr);
}

}  // namespace
}  // namespace interface_testing
