#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/LumoClass.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBCriminal.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSearchSave.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTask.h"
#include "bot/YBTaskBeer.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "navigation/YLPath.h"
#include "navigation/YLPathFinder.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/BotMidTaskLevel.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes SaveBytes(LumoObject& object, uint32_t version = 0) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(256, 1, 0));
  stream.SetGrowth(256);
  EXPECT_TRUE(object.SaveObject(&stream, version));
  return Bytes(stream.buffer, stream.buffer + stream.position);
}

template <typename T>
std::unique_ptr<T, tObjectDestroyer> LoadBytes(Bytes bytes) {
  bytes.push_back(0);
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  LumoObject* loaded = LoadObject(&stream, nullptr);
  auto* typed = dynamic_cast<T*>(loaded);
  if (typed == nullptr) {
    DestroyObject(loaded);
  }
  return std::unique_ptr<T, tObjectDestroyer>(typed);
}

class ControllerTest : public BotLevelTest {
 protected:
  // Objectives and criminal records worth saving.
  void Fill() {
    auto* objective = new YBObjective;
    objective->SetID((4u << 16) | 2u);
    objective->Priority = 0.25f;
    objective->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{3, 4, 9});
    controller->GetObjectives()->Append(objective);
    controller->GetObjectives()->Append(new YBObjective);
    controller->AddCriminal(Unit(MakeUnit(1, 1, 4, 4)), 2.5f);
    controller->AddCriminal(Unit(MakeUnit(1, 2, 30, 30)), 1.0f);
  }
  // A loaded controller brought into play as the game loads: its bots,
  // then the logic tells of the map and the things, then the play state
  // comes back.
  void BringIntoPlay(YBMasterMind& loaded, YBBotList* loadedBots, const std::vector<UnitInfo*>& units) {
    loaded.SetBots(loadedBots);
    knowledge->SetController(&loaded);
    ReplaceMap(kRows, kCell);
    for (UnitInfo* unit : units) {
      loaded.AddThing(unit);
    }
    loaded.RestorePlay();
  }
};

TEST_F(ControllerTest, CriminalsGrowWithCrimeAndTheCallCounter) {
  UnitInfo* unit = MakeUnit(1, 1, 4, 4);
  EXPECT_EQ(controller->GetCriminal(unit->Tid), nullptr);
  controller->Compute();
  controller->Compute();
  YBCriminal* criminal = controller->AddCriminal(Unit(unit), 1.5f);
  ASSERT_NE(criminal, nullptr);
  EXPECT_EQ(criminal->ID, static_cast<uint32_t>(unit->Tid));
  EXPECT_EQ(controller->AddCriminal(Unit(unit), 2.0f), criminal);
  EXPECT_FLOAT_EQ(criminal->Crime, 3.5f);
  EXPECT_EQ(criminal->Time, 2);
  EXPECT_EQ(controller->GetCriminals()->count, unit->Tid + 1);
  EXPECT_EQ(controller->GetCriminal(unit->Tid - 1), nullptr);
  EXPECT_EQ(controller->AddCriminal(nullptr, 1.0f), nullptr);
}

TEST_F(ControllerTest, GlobalValuesMarkCriminalsBySectorIdentifierOrStatus) {
  UnitInfo* home = MakeUnit(1, 1, 4, 4);      // sector 0
  UnitInfo* away = MakeUnit(1, 1, 30, 30);    // sector 7
  UnitInfo* rival = MakeUnit(1, 2, 5, 5);     // sector 0
  rival->Status |= kStatusCriminal;
  const auto crime = [&](const UnitInfo* unit) {
    const YBCriminal* criminal = controller->GetCriminal(unit->Tid);
    return criminal != nullptr ? criminal->Crime : 0.0f;
  };
  knowledge->EventSetObjectiveValue(-1, 1, "0,3");
  EXPECT_FLOAT_EQ(crime(home), 1.0f);
  EXPECT_FLOAT_EQ(crime(away), 0.0f);
  EXPECT_FLOAT_EQ(crime(rival), 0.0f);
  EXPECT_FLOAT_EQ(controller->GetSector(0)->Crime, 1.0f);
  knowledge->EventSetObjectiveValue(-2, -1, (std::to_string(away->Tid) + "," + std::to_string(rival->Tid)).c_str());
  EXPECT_FLOAT_EQ(crime(away), 1.0f);
  EXPECT_FLOAT_EQ(crime(rival), 1.0f);
  EXPECT_FLOAT_EQ(controller->GetSector(7)->Crime, 1.0f);
  knowledge->EventSetObjectiveValue(-3, -1, nullptr);
  EXPECT_FLOAT_EQ(crime(rival), 2.0f);
  EXPECT_FLOAT_EQ(crime(home), 1.0f);
  EXPECT_FLOAT_EQ(controller->GetSector(0)->Crime, 3.0f);
  knowledge->EventSetObjectiveValue(-4, -1, "0");
  knowledge->EventSetObjectiveValue(INT32_MIN, -1, "0");
  EXPECT_FLOAT_EQ(controller->GetSector(0)->Crime, 3.0f);
}

TEST_F(ControllerTest, MightSumsWeaponDamageTimesHealthAndConsciousness) {
  UnitInfo* first = MakeUnit(1, 1, 4, 4);
  UnitInfo* second = MakeUnit(9, 1, 5, 4);
  first->Weapon = 2;
  first->Hp = 0.5f;
  second->Cons = 0.25f;
  EXPECT_FLOAT_EQ(controller->GetMight(nullptr), 0.0f);
  const YBIdentifierList list({first->Tid, second->Tid, 999});
  const float expected =
      (GetWeaponHealthDamage(1, 2) + GetWeaponConsDamage(1, 2)) * (0.5f + first->Cons) +
      (GetWeaponHealthDamage(9, second->Weapon) + GetWeaponConsDamage(9, second->Weapon)) * (second->Hp + 0.25f);
  EXPECT_FLOAT_EQ(controller->GetMight(&list), expected);
}

TEST_F(ControllerTest, ComputeCountsCallsAndSetsTheSearchBudget) {
  struct Case {
    int32_t calls, budget;
  };
  int32_t done = 0;
  for (const Case& c : {Case{1, 120}, Case{2, 112}, Case{15, 8}, Case{16, 128}, Case{17, 120}}) {
    for (; done < c.calls; ++done) {
      EXPECT_TRUE(controller->Compute());
    }
    EXPECT_EQ(controller->GetCallCounter(), c.calls);
    EXPECT_EQ(controller->SearchBudget, c.budget) << c.calls;
  }
}

TEST_F(ControllerTest, SavesAndLoadsToEqualBytes) {
  Fill();
  const Bytes saved = SaveBytes(*controller, kVersion_1_6_0_7);
  auto loaded = LoadBytes<YBMasterMind>(saved);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(YBMasterMind::GetCurrent(), loaded.get());
  EXPECT_EQ(loaded->GetObjectives()->Count, 2);
  auto* objective = static_cast<YBObjective*>(loaded->GetObjectives()->first);
  EXPECT_EQ(objective->Assignment->ToText(), "3-4,9");
  EXPECT_FLOAT_EQ(objective->Priority, 0.25f);
  ASSERT_NE(loaded->GetCriminals(), nullptr);
  EXPECT_EQ(loaded->GetCriminals()->count, controller->GetCriminals()->count);
  EXPECT_EQ(SaveBytes(*loaded, kVersion_1_6_0_7), saved);
  loaded.reset();
  EXPECT_EQ(YBMasterMind::GetCurrent(), nullptr);
}

TEST_F(ControllerTest, AnOlderStreamSkipsTheCriminals) {
  Fill();
  // A header of version 0 is the class record's, older than the records.
  const Bytes older = SaveBytes(*controller, 0);
  const Bytes newer = SaveBytes(*controller, kVersion_1_6_0_7);
  EXPECT_LT(older.size(), newer.size());
  auto loaded = LoadBytes<YBMasterMind>(older);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetCriminals(), nullptr);
  EXPECT_EQ(loaded->GetObjectives()->Count, 2);
}

// What a loaded game plays on from, as text: the counters, the crews and
// the tasks with what they answer.
std::string PlayState(YBMasterMind& controller) {
  std::string text = std::to_string(controller.GetCallCounter()) + " " + std::to_string(controller.LastGasFrame) +
                     " money " + std::to_string(controller.GetMoney(2)) + " crime " +
                     std::to_string(controller.GetSector(7)->Crime) + "\n";
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    YBCrewAssignment* assignment = controller.GetAssignment(index);
    text += "crew " + std::to_string(assignment->GetCrewID()) + " of " + std::to_string(assignment->GetPlayer()) +
            " flags " + std::to_string(assignment->Crew->SystemFlags) + " in " + std::to_string(assignment->Sector) +
            " to " + std::to_string(assignment->DestinationSector) + " loot " +
            std::to_string(assignment->BrokenOffLoot) + " objective " + (assignment->Objective != nullptr ? "1" : "0") +
            " task " + (assignment->Task != nullptr ? assignment->Task->GetText() : "none") + " units";
    for (int32_t unit = 0; unit < assignment->count; ++unit) {
      text += " " + std::to_string(assignment->GetUnit(unit)->GetID());
    }
    text += "\n";
  }
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    if (const YBUnit* unit = controller.GetUnit(id); unit != nullptr && unit->Stance.Since >= 0) {
      text += "stance of " + std::to_string(id) + " " + std::to_string(unit->Stance.Flees) + " since " +
              std::to_string(unit->Stance.Since) + "\n";
    }
  }
  for (int32_t player = 0; player < 4; ++player) {
    const YBBot* bot = controller.GetBot(player);
    for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
      const YBTask* task = bot->GetTask(index);
      text += "task " + std::to_string(player) + "/" + std::to_string(index) + " answer " +
              std::to_string(task->IsAnswer()) + " to " +
              std::to_string(controller.IndexOfAssignment(task->GetAnswering())) + "\n";
    }
  }
  return text;
}

TEST_F(ControllerTest, APlayStateComesBackOnceTheThingsArriveAndAnOlderRecordLoadsWithout) {
  // An objective's crew and a free crew of player 2, a crew of player 1,
  // played into mid-cycle; then an answer of the free crew's to an attack
  // on the objective's crew, an answer whose crew went, a loot broken off.
  auto* objective = new YBObjective;
  objective->SetID((4u << 16) | 2u);
  objective->Priority = 0.25f;
  controller->GetObjectives()->Append(objective);
  const std::vector<UnitInfo*> units = {MakeUnit(1, 2, 4, 4), MakeUnit(1, 2, 5, 4), MakeUnit(1, 2, 30, 30),
                                        MakeUnit(1, 1, 18, 30)};
  const YBIdentifierList pair({units[0]->Tid, units[1]->Tid});
  objective->SetAssignment(&pair);
  for (int32_t call = 0; call < 21; ++call) {
    controller->Compute();
  }
  YBCrewAssignment* answered = Unit(units[0])->Assignment;
  ASSERT_NE(answered, nullptr);
  ASSERT_NE(Unit(units[2])->Assignment, nullptr);
  answered->BrokenOffLoot = 6;
  auto* answer = new YBTask;
  Bot(2)->AddTask(answer);
  answer->SetAnswering(answered);
  auto* gone = new YBTask;
  Bot(2)->AddTask(gone);
  gone->SetAnswering(Unit(units[2])->Assignment);
  gone->SetAnswering(nullptr);
  controller->LastGasFrame = 7;
  // A unit's choice in a self-defence outlives the task: the controller
  // keeps it.
  Unit(units[3])->Stance = {true, 15};
  controller->SetMoney(2, 350);
  controller->GetSector(7)->Crime = 2.5f;
  const std::string saved = PlayState(*controller);
  ASSERT_NE(saved.find("objective 1"), std::string::npos) << saved;
  ASSERT_NE(saved.find("answer 1 to"), std::string::npos) << saved;
  ASSERT_NE(saved.find("stance of " + std::to_string(units[3]->Tid) + " 1 since 15"), std::string::npos) << saved;

  const Bytes newer = SaveBytes(*controller, kVersion_1_6_0_8);
  const Bytes older = SaveBytes(*controller, kVersion_1_6_0_7);
  const Bytes botBytes = SaveBytes(*bots);
  EXPECT_LT(older.size(), newer.size());
  for (const Bytes* record : {&newer, &older}) {
    SCOPED_TRACE(record == &newer ? "1.6.0.8" : "1.6.0.7");
    auto loaded = LoadBytes<YBMasterMind>(*record);
    auto loadedBots = LoadBytes<YBBotList>(botBytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loadedBots, nullptr);
    EXPECT_EQ(loaded->HasPendingPlay(), record == &newer);
    BringIntoPlay(*loaded, loadedBots.get(), units);
    EXPECT_FALSE(loaded->HasPendingPlay());
    if (record == &newer) {
      EXPECT_EQ(PlayState(*loaded), saved);
    } else {
      // An older save plays on from crews made afresh, as before.
      EXPECT_EQ(loaded->GetCallCounter(), 0);
      EXPECT_EQ(loaded->GetAssignment(0)->BrokenOffLoot, -1);
      EXPECT_FALSE(loadedBots->GetBot(2)->GetTask(loadedBots->GetBot(2)->GetTaskCount() - 2)->IsAnswer());
    }
    knowledge->SetController(controller);
    loaded.reset();
    controller->MakeCurrent();
    // The first controller gets a map of its own again.
    ReplaceMap(kRows, kCell);
  }
}

// A task whose start sends its unit an order at once, as a drive's does
// for a driver who does not carry out his group's order, or a bomb's
// without the state it saved for its bomber.
class OrderingTask : public YBTask {
 public:
  const char* GetClassName() const override { return "OrderingTestTask"; }
  bool Start() override {
    if (!YBTask::Start()) {
      return false;
    }
    COrderPackage* order = GenerateSelectionOrder(2, Assignment->Values.front(), false, true);
    Bot->Broadcast(order);
    DeleteOrderPackage(order);
    return true;
  }
};
LumoClassOf<OrderingTask> classOfOrderingTask(kVersion_1_6_0_6, "OrderingTestTask", "YBTask");

// A loaded game starts again the tasks its save had started, and then the
// saved groups take their members back: the units carry out the orders
// they had, so what a task's start sends meanwhile is not sent.
TEST_F(ControllerTest, TasksStartedAgainAfterALoadSendNoOrder) {
  UnitInfo* unit = MakeUnit(1, 2, 4, 4);
  auto* task = new OrderingTask;
  task->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{unit->Tid});
  Bot(2)->AddTask(task);
  std::vector<SentOrder> sentBeforeTheSave;
  Bot(2)->SetBroadcast([&](COrderPackage* package) { sentBeforeTheSave.push_back(Take(package)); });
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(sentBeforeTheSave.size(), 1u);
  const Bytes saved = SaveBytes(*controller, kVersion_1_6_0_13);
  const Bytes botBytes = SaveBytes(*bots);
  auto loaded = LoadBytes<YBMasterMind>(saved);
  auto loadedBots = LoadBytes<YBBotList>(botBytes);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loadedBots, nullptr);
  std::vector<SentOrder> sent;
  loadedBots->GetBot(2)->SetBroadcast([&](COrderPackage* package) { sent.push_back(Take(package)); });
  // The loaded controller runs the loaded bots, as a loaded game's does.
  knowledge->SetBots(loadedBots.get());
  BringIntoPlay(*loaded, loadedBots.get(), {unit});
  ASSERT_EQ(loaded->GetBot(2), loadedBots->GetBot(2));
  ASSERT_EQ(loadedBots->GetBot(2)->GetTaskCount(), 1);
  EXPECT_TRUE(loadedBots->GetBot(2)->GetTask(0)->IsStarted());
  EXPECT_EQ(sent, std::vector<SentOrder>{});
  knowledge->SetBots(bots);
  knowledge->SetController(controller);
  loaded.reset();
  controller->MakeCurrent();
  ReplaceMap(kRows, kCell);
}

// The search's round and the alarms to check, as a loaded controller has
// them once its play state came back and its first root was made.
struct SearchAndAlarms {
  int32_t ply = 0;
  int32_t time = 0;
  std::vector<int32_t> checks;
};

class SavedSearchTest : public ControllerTest {
 protected:
  // A patrol objective behind a plain one, with alarms heard, and a root
  // in the middle of a round; saved in that version and loaded as the game
  // loads (BringIntoPlay).
  SearchAndAlarms SaveAndLoad(uint32_t version) {
    controller->GetObjectives()->Append(new YBObjective);
    auto* patrol = new YBObjectivePatrol;
    patrol->CheckList = {9, 5};
    controller->GetObjectives()->Append(patrol);
    UnitInfo* unit = MakeUnit(1, 3, 4, 4);
    controller->Compute();
    controller->GetRoot()->Ply = 7;
    controller->GetRoot()->Time = 2;
    const Bytes saved = SaveBytes(*controller, version);
    auto loaded = LoadBytes<YBMasterMind>(saved);
    SearchAndAlarms found;
    if (loaded == nullptr) {
      ADD_FAILURE() << "no controller loaded";
      return found;
    }
    BringIntoPlay(*loaded, bots, {unit});
    loaded->Start();
    found.ply = loaded->GetRoot()->Ply;
    found.time = loaded->GetRoot()->Time;
    found.checks = static_cast<YBObjectivePatrol*>(loaded->GetObjectives()->last)->CheckList;
    knowledge->SetController(controller);
    loaded.reset();
    controller->MakeCurrent();
    ReplaceMap(kRows, kCell);
    return found;
  }
};

TEST_F(SavedSearchTest, ALoadedGamesFirstRootTakesUpTheRoundWhereTheSavedOneStood) {
  const SearchAndAlarms found = SaveAndLoad(kVersion_1_6_0_10);
  EXPECT_EQ(found.ply, 7);
  EXPECT_EQ(found.time, 2);
}

TEST_F(SavedSearchTest, TheAlarmsThePatrolsHeardAreStillToCheckAfterALoad) {
  EXPECT_EQ(SaveAndLoad(kVersion_1_6_0_10).checks, (std::vector<int32_t>{9, 5}));
}

TEST_F(SavedSearchTest, AnOlderSaveStartsTheRoundAfreshWithNoAlarms) {
  const SearchAndAlarms found = SaveAndLoad(kVersion_1_6_0_9);
  EXPECT_EQ(found.ply, 0);
  EXPECT_EQ(found.time, 0);
  EXPECT_TRUE(found.checks.empty());
}

// A damaged record of the search's round or of the alarms: its bytes, the
// reader, and the log line it is refused with.
struct DamagedSearchRecord {
  const char* name;
  std::vector<std::vector<int32_t>> lists;  // each in the identifier list's form
  std::optional<int32_t> count;             // before the lists, when any
  bool alarms;
};

void PrintTo(const DamagedSearchRecord& record, std::ostream* out) { *out << record.name; }

class DamagedSearchTest : public ControllerTest, public ::testing::WithParamInterface<DamagedSearchRecord> {};

TEST_P(DamagedSearchTest, IsRefusedWithALogLine) {
  const DamagedSearchRecord& record = GetParam();
  ListsStream reader(record.lists, record.count);
  const bool read =
      record.alarms ? controller->LoadAlarms(reader.Get(), nullptr) : controller->LoadSearch(reader.Get(), nullptr);
  EXPECT_FALSE(read);
  EXPECT_FALSE(controller->HasPendingPlay());
  const char* line = record.alarms ? "(BOT) YBMasterMind::LoadAlarms() could not read the alarms to check"
                                   : "(BOT) YBMasterMind::LoadSearch() could not read the search's round";
  EXPECT_NE(Log().find(line), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedSearchTest,
    ::testing::Values(DamagedSearchRecord{"RoundTooShort", {{7}}, std::nullopt, false},
                      DamagedSearchRecord{"RoundTooLong", {{7, 0, 1}}, std::nullopt, false},
                      DamagedSearchRecord{"NegativePly", {{-1, 0}}, std::nullopt, false},
                      DamagedSearchRecord{"HugePly", {{1 << 30, 0}}, std::nullopt, false},
                      DamagedSearchRecord{"RoundCut", {}, 2, false},
                      DamagedSearchRecord{"AlarmsCut", {}, 1, true},
                      DamagedSearchRecord{"NegativeAlarmCount", {}, -1, true},
                      DamagedSearchRecord{"AlarmCountPastTheBytes", {{1, 9}}, 5000, true},
                      DamagedSearchRecord{"EmptyAlarmList", {{}}, 1, true},
                      DamagedSearchRecord{"NegativeObjectivePlace", {{-2, 9}}, 1, true},
                      DamagedSearchRecord{"TooManyAlarms", {{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, 1, true}),
    [](const ::testing::TestParamInfo<DamagedSearchRecord>& info) { return std::string(info.param.name); });

// What a realisation leaves: the play state and every bot's tasks.
std::string Realised(YBMasterMind& controller) {
  std::string text = PlayState(controller);
  for (int32_t player = 0; player < 4; ++player) {
    const YBBot* bot = controller.GetBot(player);
    for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
      text += "task " + std::to_string(player) + " " + bot->GetTask(index)->GetText() + "\n";
    }
  }
  return text;
}

class SavedTreeTest : public ControllerTest {
 protected:
  // Crews of players 1 and 2 played into the middle of a round; then the
  // units walk elsewhere, which the tree grown before knows nothing of.
  void SetUp() override {
    ControllerTest::SetUp();
    auto* objective = new YBObjective;
    objective->SetID((4u << 16) | 2u);
    objective->Priority = 0.25f;
    controller->GetObjectives()->Append(objective);
    AddObjectives();
    units = {MakeUnit(1, 2, 4, 4), MakeUnit(1, 2, 5, 4), MakeUnit(1, 2, 30, 30), MakeUnit(1, 1, 18, 30)};
    for (int32_t call = 0; call < 24; ++call) {
      controller->Compute();
    }
    botBytes = SaveBytes(*bots);
    for (UnitInfo* unit : units) {
      unit->X = static_cast<int16_t>(kMapSize - 1 - unit->X);
      unit->Y = static_cast<int16_t>(kMapSize - 1 - unit->Y);
      controller->AddThing(unit);
    }
  }

  // Objectives beside the plain one, before the first call.
  virtual void AddObjectives() {}

  // The controller's calls up to and through the next realisation.
  static std::string PlayOn(YBMasterMind& played) {
    while (played.GetCallCounter() % 16 != 1) {
      played.Compute();
    }
    return Realised(played);
  }

  // A controller of the record, loaded as the game loads it
  // (BringIntoPlay), with its own bots, played on.
  std::string LoadAndPlayOn(const Bytes& record) {
    auto loaded = LoadBytes<YBMasterMind>(record);
    auto loadedBots = LoadBytes<YBBotList>(botBytes);
    if (loaded == nullptr || loadedBots == nullptr) {
      ADD_FAILURE() << "no controller loaded";
      return "";
    }
    BringIntoPlay(*loaded, loadedBots.get(), units);
    const std::string played = PlayOn(*loaded);
    knowledge->SetController(controller);
    loaded.reset();
    loadedBots.reset();
    controller->MakeCurrent();
    return played;
  }

  std::vector<UnitInfo*> units;
  Bytes botBytes;
};

TEST_F(SavedTreeTest, ALoadedControllerRealisesTheLineTheSavedOneWould) {
  const Bytes withTree = SaveBytes(*controller, kVersion_1_6_0_12);
  const Bytes withoutTree = SaveBytes(*controller, kVersion_1_6_0_10);
  const std::string unsaved = PlayOn(*controller);
  EXPECT_EQ(LoadAndPlayOn(withTree), unsaved);
  // The units' walk since the tree was grown is what a tree made afresh
  // at the load sees: without the tree the realisation is another.
  EXPECT_NE(LoadAndPlayOn(withoutTree), unsaved);
}

// Player 2's program: its crew walks to the far corner, then waits. The
// walk's task joined player 2's bot at the first realisation, and the tree
// holds program propositions on it. The script was set twice, so its tasks'
// numbers are not those a load gives the loaded tasks.
class SavedProgramTreeTest : public SavedTreeTest {
 protected:
  void AddObjectives() override {
    auto* program = new YBObjectiveProgram;
    program->SetID((5u << 16) | 2u);
    program->Priority = 1.0f;
    controller->GetObjectives()->Append(program);
    program->SetProperty(4, "Wait AI");
    program->SetProperty(4, "Move AI 7 ; Wait AI");
  }
};

TEST_F(SavedProgramTreeTest, ALoadedControllerRealisesAProgramsStepAsTheSavedOneWould) {
  ASSERT_TRUE(bot_play::TreeHoldsProgramStep());
  ASSERT_FALSE(YBSearchSave::Write(*controller).empty()) << Log();
  const Bytes saved = SaveBytes(*controller, kVersion_1_6_0_12);
  const std::string unsaved = PlayOn(*controller);
  EXPECT_EQ(LoadAndPlayOn(saved), unsaved);
}

// A damaged tree record: the damage done to a whole one (its values: the
// form, the count of situations, then the root's parent, time, ply, key,
// changes, flags, best child, moved crew, crew table, overlaid count ...).
struct DamagedTreeRecord {
  const char* name;
  void (*damage)(std::vector<int32_t>& values);
};

void PrintTo(const DamagedTreeRecord& record, std::ostream* out) { *out << record.name; }

class DamagedTreeTest : public SavedProgramTreeTest, public ::testing::WithParamInterface<DamagedTreeRecord> {};

// The place of the first program proposition's kind in a whole record:
// its kind, priority 1, and a key of the kind and the task's number (the
// last of its values).
constexpr size_t kProgramObjectiveValue = 8;
constexpr size_t kProgramTaskValue = 9;
constexpr size_t kProgramNumberValue = 10;
size_t ProgramStep(const std::vector<int32_t>& values) {
  const auto kind = static_cast<int32_t>(YBPropositionProgram::kKind);
  for (size_t at = 0; at + kProgramNumberValue < values.size(); ++at) {
    if (values[at] == kind && values[at + 1] == std::bit_cast<int32_t>(1.0f) &&
        values[at + 3] == ((kind << 16) ^ values[at + kProgramNumberValue])) {
      return at;
    }
  }
  ADD_FAILURE() << "no program proposition in the record";
  return 0;
}

TEST_P(DamagedTreeTest, IsRefusedWithALogLineAndTheTreeStaysAsItWas) {
  std::vector<int32_t> values = YBSearchSave::Write(*controller);
  ASSERT_GT(values.size(), 20u);
  YBSearchSave::tTree tree;
  ASSERT_TRUE(YBSearchSave::Read(*controller, values, tree));
  DestroyObject(tree.Root);
  GetParam().damage(values);
  YBSituation* root = controller->GetRoot();
  EXPECT_FALSE(YBSearchSave::Read(*controller, values, tree));
  EXPECT_NE(Log().find("(BOT) YBMasterMind::LoadTree() refused the search tree"), std::string::npos) << Log();
  EXPECT_EQ(controller->GetRoot(), root);
  controller->Compute();
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedTreeTest,
    ::testing::Values(
        DamagedTreeRecord{"UnknownForm", [](std::vector<int32_t>& values) { values[0] = 3; }},
        DamagedTreeRecord{"NoSituations", [](std::vector<int32_t>& values) { values[1] = 0; }},
        DamagedTreeRecord{"SituationsPastTheRecord", [](std::vector<int32_t>& values) { values[1] = 1 << 20; }},
        DamagedTreeRecord{"RootWithAParent", [](std::vector<int32_t>& values) { values[2] = 0; }},
        DamagedTreeRecord{"NegativePly", [](std::vector<int32_t>& values) { values[4] = -1; }},
        DamagedTreeRecord{"BestChildNotAChild", [](std::vector<int32_t>& values) { values[8] = 0; }},
        DamagedTreeRecord{"MovedCrewPastTheCrews", [](std::vector<int32_t>& values) { values[9] = 1 << 20; }},
        DamagedTreeRecord{"CrewTablePastTheTables", [](std::vector<int32_t>& values) { values[10] = 1 << 20; }},
        DamagedTreeRecord{"TooManyOverlaidCrews", [](std::vector<int32_t>& values) { values[11] = 5; }},
        DamagedTreeRecord{"Cut", [](std::vector<int32_t>& values) { values.pop_back(); }},
        DamagedTreeRecord{"ValuesPastTheEnd", [](std::vector<int32_t>& values) { values.push_back(0); }},
        DamagedTreeRecord{"AssignmentCrewPastTheCrews", [](std::vector<int32_t>& values) { values.back() = 1 << 20; }},
        DamagedTreeRecord{"AssignmentsOfAnotherSave",
                          [](std::vector<int32_t>& values) {
                            values.push_back(0);
                            ++values[values.size() - 5];
                          }},
        DamagedTreeRecord{"ProgramStepInTheFirstForm", [](std::vector<int32_t>& values) { values[0] = 1; }},
        DamagedTreeRecord{"ProgramObjectivePastTheObjectives",
                          [](std::vector<int32_t>& values) {
                            values[ProgramStep(values) + kProgramObjectiveValue] = 1 << 20;
                          }},
        DamagedTreeRecord{"ProgramStepOfAPlainObjective",
                          [](std::vector<int32_t>& values) { values[ProgramStep(values) + kProgramObjectiveValue] = 0; }},
        DamagedTreeRecord{"ProgramTaskPastTheScript",
                          [](std::vector<int32_t>& values) { values[ProgramStep(values) + kProgramTaskValue] = 2; }},
        DamagedTreeRecord{"ProgramTaskWithoutItsObjective",
                          [](std::vector<int32_t>& values) {
                            values[ProgramStep(values) + kProgramObjectiveValue] = -1;
                          }},
        DamagedTreeRecord{"ProgramNumberNeverGiven",
                          [](std::vector<int32_t>& values) { values[ProgramStep(values) + kProgramNumberValue] = 1 << 20; }},
        DamagedTreeRecord{"NegativeProgramNumber",
                          [](std::vector<int32_t>& values) { values[ProgramStep(values) + kProgramNumberValue] = -1; }}),
    [](const ::testing::TestParamInfo<DamagedTreeRecord>& info) { return std::string(info.param.name); });

// A proposition that holds an identifier list, made for assignment 0's
// crew, and what of it a test compares.
struct ListProposition {
  const char* name;
  YBProposition* (*make)(const YBIdentifierList& list);
  std::string (*fields)(const YBProposition& proposition);
};

void PrintTo(const ListProposition& proposition, std::ostream* out) { *out << proposition.name; }

std::string ListText(const YBIdentifierList* list) { return list != nullptr ? list->ToText() : "none"; }

class SavedListTreeTest : public SavedTreeTest, public ::testing::WithParamInterface<ListProposition> {};

// Each kind's fields are written and read through one list of them: a
// crew's proposition that holds an identifier list (a destroy's targets, a
// drive's sector and vehicles, an enter's buildings) comes back from the
// record with its list and fields, and no list stays none.
TEST_P(SavedListTreeTest, APropositionComesBackWithItsListAndFields) {
  YBCrew* crew = controller->GetAssignment(0)->Crew;
  ASSERT_NE(crew, nullptr);
  YBProposition* written = GetParam().make(YBIdentifierList(std::vector<int32_t>{7, 9, 11}));
  const std::string expected = GetParam().fields(*written);
  crew->SetProposition(written);
  const std::vector<int32_t> values = YBSearchSave::Write(*controller);
  ASSERT_FALSE(values.empty()) << Log();
  YBSearchSave::tTree tree;
  ASSERT_TRUE(YBSearchSave::Read(*controller, values, tree)) << Log();
  const YBProposition* read = controller->GetAssignment(0)->Crew->GetProposition();
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetClassName(), written->GetClassName());
  EXPECT_EQ(GetParam().fields(*read), expected);
  DestroyObject(tree.Root);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedListTreeTest,
    ::testing::Values(
        ListProposition{"Destroy",
                        [](const YBIdentifierList& list) -> YBProposition* { return new YBPropositionDestroy(&list); },
                        [](const YBProposition& read) {
                          return ListText(static_cast<const YBPropositionDestroy&>(read).Targets.get());
                        }},
        ListProposition{"DestroyOfNoList", [](const YBIdentifierList&) -> YBProposition* { return new YBPropositionDestroy; },
                        [](const YBProposition& read) {
                          return ListText(static_cast<const YBPropositionDestroy&>(read).Targets.get());
                        }},
        ListProposition{"Drive",
                        [](const YBIdentifierList& list) -> YBProposition* {
                          auto* drive = new YBPropositionDrive;
                          drive->SectorNumber = 3;
                          drive->Vehicles = list.Clone();
                          return drive;
                        },
                        [](const YBProposition& read) {
                          const auto& drive = static_cast<const YBPropositionDrive&>(read);
                          return std::to_string(drive.SectorNumber) + " " + ListText(drive.Vehicles.get());
                        }},
        ListProposition{"Enter",
                        [](const YBIdentifierList& list) -> YBProposition* {
                          auto* enter = new YBPropositionEnter;
                          enter->Targets = list.Clone();
                          return enter;
                        },
                        [](const YBProposition& read) {
                          return ListText(static_cast<const YBPropositionEnter&>(read).Targets.get());
                        }}),
    [](const ::testing::TestParamInfo<ListProposition>& info) { return std::string(info.param.name); });

TEST_F(SavedTreeTest, AnUnreadableTreeRecordIsRefusedWithALogLine) {
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenNew(64, 1, 0));
  ASSERT_TRUE(stream.WriteInteger(5000));
  ASSERT_TRUE(stream.WriteInteger(1));
  Bytes bytes(stream.buffer, stream.buffer + stream.position);
  bytes.push_back(0);
  LumoMemoryStream reader;
  ASSERT_TRUE(reader.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  EXPECT_FALSE(controller->LoadTree(&reader, nullptr));
  EXPECT_NE(Log().find("(BOT) YBMasterMind::LoadTree() could not read the search tree"), std::string::npos) << Log();
}

TEST_F(ControllerTest, LoadDropsItemsOfOtherClassesAndPlacesCriminalsByIdentifier) {
  Fill();
  controller->GetObjectives()->Append(new YBCriminal);
  LumoObjects* criminals = controller->GetCriminals();
  auto* misplaced = new YBCriminal;
  misplaced->SetID(40);
  auto* twin = new YBCriminal;
  twin->SetID(40);
  auto* stranger = new YBObjective;
  criminals->Append(misplaced);
  criminals->Append(twin);
  criminals->Append(stranger);
  auto* negative = new YBCriminal;
  negative->SetID(0xFFFFFFFFu);
  criminals->Append(negative);
  auto loaded = LoadBytes<YBMasterMind>(SaveBytes(*controller, kVersion_1_6_0_7));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetObjectives()->Count, 2);
  ASSERT_NE(loaded->GetCriminal(40), nullptr);
  EXPECT_EQ(loaded->GetCriminal(40)->ID, 40u);
  EXPECT_EQ(loaded->GetCriminals()->count, 41);
  const std::string log = Log();
  EXPECT_NE(log.find("(BOT) YBMasterMind::LoadObjectives() dropped a YBCriminal that is no objective"),
            std::string::npos);
  EXPECT_NE(log.find("(BOT) YBMasterMind::LoadCriminals() dropped a YBCriminal at slot"), std::string::npos);
  EXPECT_NE(log.find("(BOT) YBMasterMind::LoadCriminals() dropped a YBObjective at slot"), std::string::npos);
}

TEST_F(ControllerTest, ATruncatedControllerIsRefusedWithALogLine) {
  Fill();
  Bytes saved = SaveBytes(*controller, kVersion_1_6_0_7);
  for (size_t cut : {saved.size() - 1, saved.size() - 20, saved.size() / 2}) {
    EXPECT_EQ(LoadBytes<YBMasterMind>(Bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut))),
              nullptr)
        << cut;
  }
  EXPECT_NE(Log().find("(BOT) YBMasterMind::Load"), std::string::npos);
}

// A task's play record as the controller's save holds it: its count of
// values, then the values.
Bytes RecordBytes(const std::vector<int32_t>& values) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(64, 1, 0));
  stream.SetGrowth(64);
  const YBIdentifierList list(values);
  EXPECT_TRUE(YBIdentifierList::Save(&stream, &list));
  return Bytes(stream.buffer, stream.buffer + stream.position);
}

// Each section of a task's record in the controller's save carries its
// length: a section longer or shorter than the reader's loads, its unknown
// field skipped or its missing one defaulted, while a length that does not
// fit the record refuses the save whole.
TEST_F(ControllerTest, ATaskRecordsSectionLengthsDecideWhetherTheSaveLoads) {
  auto* task = new YBTaskBeer;
  task->PaymentCounter = 5;
  Bot(2)->AddTask(task);
  const Bytes saved = SaveBytes(*controller, kVersion_1_6_0_13);
  const Bytes botBytes = SaveBytes(*bots);
  constexpr int32_t kTag = YBPlayFields::kSectionedTag;
  // The base's section (an answer, the assignment it answers, started),
  // then the beer run's (its payment counter).
  const Bytes written = RecordBytes({kTag, 3, 0, -1, 0, 1, 5});
  const auto at = std::search(saved.begin(), saved.end(), written.begin(), written.end());
  ASSERT_NE(at, saved.end());
  const struct {
    const char* name;
    std::vector<int32_t> record;
    int32_t payment;  // -1: the save is refused
  } cases[] = {
      {"as written", {kTag, 3, 0, -1, 0, 1, 5}, 5},
      {"the base with a field more", {kTag, 4, 0, -1, 0, 99, 1, 5}, 5},
      {"the base with a field less", {kTag, 2, 0, -1, 1, 5}, 5},
      {"the kind with a field more", {kTag, 3, 0, -1, 0, 2, 5, 99}, 5},
      {"the kind with a field less", {kTag, 3, 0, -1, 0, 0}, 0},
      {"a length past the record's end", {kTag, 3, 0, -1, 0, 2, 5}, -1},
      {"a negative length", {kTag, 3, 0, -1, 0, -1, 5}, -1},
  };
  for (const auto& tested : cases) {
    SCOPED_TRACE(tested.name);
    Bytes damaged(saved.begin(), at);
    const Bytes record = RecordBytes(tested.record);
    damaged.insert(damaged.end(), record.begin(), record.end());
    damaged.insert(damaged.end(), at + static_cast<std::ptrdiff_t>(written.size()), saved.end());
    const size_t logged = Log().size();
    auto loaded = LoadBytes<YBMasterMind>(damaged);
    if (tested.payment < 0) {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_NE(Log().find("(BOT) YBMasterMind::LoadPlay() refused the damaged play record of task 0 of player 2",
                           logged),
                std::string::npos)
          << Log().substr(logged);
      controller->MakeCurrent();
      continue;
    }
    auto loadedBots = LoadBytes<YBBotList>(botBytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loadedBots, nullptr);
    // The loaded controller runs the loaded bots, as a loaded game's does.
    knowledge->SetBots(loadedBots.get());
    BringIntoPlay(*loaded, loadedBots.get(), {});
    const auto* beer = dynamic_cast<const YBTaskBeer*>(loadedBots->GetBot(2)->GetTask(0));
    ASSERT_NE(beer, nullptr);
    EXPECT_EQ(beer->PaymentCounter, tested.payment);
    knowledge->SetBots(bots);
    knowledge->SetController(controller);
    loaded.reset();
    controller->MakeCurrent();
    ReplaceMap(kRows, kCell);
  }
}

// The routes the controller's path finder holds, slot by slot, as values.
std::vector<int32_t> CachedRoutes(const YBMasterMind& held) {
  std::vector<int32_t> values;
  const YLPathFinder* finder = held.GetPathFinder();
  const YLSectors* sectors = held.GetMap() != nullptr ? held.GetMap()->GetSectors() : nullptr;
  for (int32_t slot = 0; slot < YLPathFinder::kCacheSize; ++slot) {
    AppendPathValues(finder != nullptr ? finder->GetCachedPath(slot) : nullptr, sectors, values);
  }
  return values;
}

// The path finder answers a route it holds for a start anywhere in the
// route's first sector, so the routes it holds decide how far the search
// finds a crew from a sector: a loaded controller holds the saved one's.
// An older save's starts with none, as before.
TEST_F(ControllerTest, ALoadedControllersPathFinderHoldsTheSavedRoutes) {
  ASSERT_NE(controller->FindRoute(4, 4, controller->GetSector(7), false), nullptr);
  ASSERT_NE(controller->FindRoute(30, 6, controller->GetSector(5), false), nullptr);
  const std::vector<int32_t> saved = CachedRoutes(*controller);
  const std::vector<int32_t> none(YLPathFinder::kCacheSize, 0);
  ASSERT_NE(saved, none);
  const Bytes newer = SaveBytes(*controller, kVersion_1_6_0_13);
  const Bytes older = SaveBytes(*controller, kVersion_1_6_0_12);
  const Bytes botBytes = SaveBytes(*bots);
  for (const Bytes* record : {&newer, &older}) {
    SCOPED_TRACE(record == &newer ? "1.6.0.13" : "1.6.0.12");
    auto loaded = LoadBytes<YBMasterMind>(*record);
    auto loadedBots = LoadBytes<YBBotList>(botBytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loadedBots, nullptr);
    BringIntoPlay(*loaded, loadedBots.get(), {});
    EXPECT_EQ(CachedRoutes(*loaded), record == &newer ? saved : none);
    knowledge->SetController(controller);
    loaded.reset();
    controller->MakeCurrent();
    ReplaceMap(kRows, kCell);
  }
}

// A damaged record of the routes is refused when the play state comes
// back, with a log line, and the path finder keeps what it holds.
TEST_F(ControllerTest, DamagedRoutesAreRefusedWithALogLine) {
  ASSERT_NE(controller->FindRoute(4, 4, controller->GetSector(7), false), nullptr);
  const std::vector<int32_t> held = CachedRoutes(*controller);
  // One route of a start and a goal node, the other slots and the vehicle
  // route empty; then the damage.
  std::vector<int32_t> whole = {2, -1, 4, 4, 0, 10, 0, 0, -1, 20, 20, 10, 0, 0, 0};
  whole.resize(whole.size() + YLPathFinder::kCacheSize, 0);
  const struct {
    const char* name;
    void (*damage)(std::vector<int32_t>& values);
    const char* line;
  } damages[] = {
      {"a border the map lacks", [](std::vector<int32_t>& values) { values[1] = 9999; },
       "a route crosses border 9999, which the map does not have"},
      {"a mark other than 0 or 1", [](std::vector<int32_t>& values) { values[6] = 2; },
       "a route's node has marks 2 and 0"},
      {"a count past the values", [](std::vector<int32_t>& values) { values[0] = 100; },
       "a route of 100 nodes does not fit the values left"},
      {"values left over", [](std::vector<int32_t>& values) { values.push_back(0); }, "1 values left over"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::vector<int32_t> values = whole;
    damage.damage(values);
    ListsStream reader({values});
    ASSERT_TRUE(controller->LoadRoutes(reader.Get(), nullptr));
    controller->RestorePlay();
    EXPECT_EQ(CachedRoutes(*controller), held);
    EXPECT_NE(Log().find(damage.line), std::string::npos) << Log();
  }
}

TEST_F(ControllerTest, BotListSavesAndLoadsToEqualBytes) {
  YBTask* task = YBTask::CreateFromText("Dummy 3-5,8");
  Bot(2)->AddTask(task);
  Bot(2)->AddTask(new YBTask);
  Bot(2)->SetOption(3);
  const Bytes saved = SaveBytes(*bots);
  auto loaded = LoadBytes<YBBotList>(saved);
  ASSERT_NE(loaded, nullptr);
  YBBot* bot = loaded->GetBot(2);
  ASSERT_NE(bot, nullptr);
  ASSERT_EQ(bot->GetTaskCount(), 2);
  EXPECT_EQ(bot->GetTask(0)->Bot, bot);
  EXPECT_EQ(bot->GetTask(0)->GetText(), "Dummy 3-5,8");
  EXPECT_EQ(bot->GetTask(1)->Assignment, nullptr);
  EXPECT_EQ(SaveBytes(*loaded), saved);
  // A task list holding something else keeps only its tasks.
  Bot(1)->Tasks->Append(new YBCriminal);
  auto mixed = LoadBytes<YBBotList>(SaveBytes(*bots));
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed->GetBot(1)->GetTaskCount(), 0);
  EXPECT_NE(Log().find("(BOT) YBBot::LoadTasks() dropped a YBCriminal that is no task"), std::string::npos);
}

}  // namespace
}  // namespace bot_testing
