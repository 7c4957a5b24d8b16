/*
 * Tests of the bot layer on the fixture's small level: how propositions and their copies share one
 * task, how a bot runs and drops its tasks, how tasks are made from text, and how task play fields
 * are saved and loaded in sections. Events come in through the fixture's `tasks` and `knowledge`
 * objects (speech, parameters, new tasks, map changes), and each test checks what reaches the
 * controller, the bots and their tasks. `CountingTask` records how often it is computed and what
 * speech it hears, so the tests can see the order in which a bot runs its tasks and where a
 * message goes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoClass.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBTask.h"
#include "bot/YBTaskAttack.h"
#include "bot/YBTaskBeer.h"
#include "bot/YBTaskSelfdefence.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/OrderBuilders.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

// A task that counts its runs and may remove itself on its first.
class CountingTask : public YBTask {
 public:
  // Counts every run. When `removeItself` is set, the task takes itself out of its bot's list
  // while that bot is still running its tasks, which is the case the mid-run removal test checks.
  bool Compute() override {
    ++computed;
    if (removeItself) {
      Bot->RemoveTask(this);
    }
    return true;
  }
  // Stores 0 for the unit when none is given, so speech about a thing the controller does not know
  // shows up as unit 0.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override {
    heard.push_back({unit != nullptr ? unit->GetID() : 0, message, parameter});
  }
  struct Heard {
    int32_t unit, message, parameter;
    // Defaulted equality lets whole vectors of `Heard` be compared in one `EXPECT_EQ`.
    bool operator==(const Heard&) const = default;
  };
  int32_t computed = 0;
  bool removeItself = false;
  std::vector<Heard> heard;
};

using BotTaskTest = BotLevelTest;

TEST_F(BotTaskTest, APropositionsTaskSharedByCopiesAndJoinedToABotIsFreedOnce) {
  auto* proposition = new YBProposition;
  YBTask* task = proposition->GetTask();
  ASSERT_NE(task, nullptr);
  // A second `GetTask` returns the same task it made the first time.
  EXPECT_EQ(proposition->GetTask(), task);
  YBProposition* copy = proposition->Copy();
  YBProposition* copyOfCopy = copy->Copy();
  EXPECT_EQ(copy->PeekTask(), task);
  // Copies can see the task through `PeekTask`, but only the first proposition owns it.
  EXPECT_FALSE(copy->OwnsTask());
  Bot(1)->AddTask(task);
  // The task is now in the bot's list, so destroying its owner must leave it there.
  DestroyObject(proposition);
  EXPECT_EQ(Bot(1)->GetTask(0), task);
  Bot(1)->RemoveTask(task);
  // Taking the task off the bot frees it and clears it from every copy, even a copy of a copy.
  // That is why destroying the copies below does not free it a second time.
  EXPECT_EQ(copy->PeekTask(), nullptr);
  EXPECT_EQ(copyOfCopy->PeekTask(), nullptr);
  DestroyObject(copy);
  DestroyObject(copyOfCopy);
}

TEST_F(BotTaskTest, AnUnjoinedTaskGoesWithItsPropositionAndItsCopiesForgetIt) {
  auto* proposition = new YBProposition;
  YBTask* task = proposition->GetTask();
  YBProposition* copy = proposition->Copy();
  DestroyObject(copy);  // a copy going first leaves the task alone
  EXPECT_EQ(proposition->PeekTask(), task);
  YBProposition* second = proposition->Copy();
  // The task was never given to a bot, so it goes with its owner, and the later copy is left
  // holding nothing.
  DestroyObject(proposition);
  EXPECT_EQ(second->PeekTask(), nullptr);
  // A task destroyed by others (a merge) leaves no proposition holding it.
  auto* third = new YBProposition;
  YBProposition* thirdCopy = third->Copy();
  // `thirdCopy` drops its link before any task exists, so only `third` and `fourth` hold the task
  // that is destroyed below.
  thirdCopy->SetTask(nullptr);
  YBTask* made = third->GetTask();
  YBProposition* fourth = third->Copy();
  DestroyObject(made);
  EXPECT_EQ(third->PeekTask(), nullptr);
  EXPECT_EQ(fourth->PeekTask(), nullptr);
  for (YBProposition* left : {second, third, thirdCopy, fourth}) {
    DestroyObject(left);
  }
}

TEST_F(BotTaskTest, PropositionDefaults) {
  YBProposition proposition;
  EXPECT_EQ(proposition.ID, 0u);
  EXPECT_EQ(proposition.GetKey(), 0u);
  EXPECT_EQ(proposition.GetDescription(), "Dummy proposition");
  proposition.SetTime(3);
  // `IncrementTime` adds one to the time set above: 3 becomes 4.
  proposition.IncrementTime();
  EXPECT_EQ(proposition.Time, 4);
  proposition.SetPriority(0.25f);
  // The copy keeps its priority and time and reports the same class. The `tObjectDestroyer`
  // deleter releases it when the test ends.
  std::unique_ptr<YBProposition, tObjectDestroyer> copy(proposition.Copy());
  EXPECT_FLOAT_EQ(copy->Priority, 0.25f);
  EXPECT_EQ(copy->Time, 4);
  EXPECT_STREQ(copy->GetClassName(), "YBProposition");
}

TEST_F(BotTaskTest, ATaskRemovesItselfMidRunAndTheNextStillRuns) {
  YBBot* bot = Bot(1);
  auto* leaving = new CountingTask;
  auto* staying = new CountingTask;
  for (CountingTask* task : {leaving, staying}) {
    // Each task is given unit 1, because a task with no assignment never computes (see the next
    // test).
    task->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{1});
    bot->AddTask(task);
  }
  leaving->Flags |= YBTask::kKeptFlag;  // kept: the test still holds it
  leaving->removeItself = true;
  // Running carries on past the task that removed itself: both tasks compute once, one task stays
  // in the list, and the removed one no longer has a bot.
  EXPECT_TRUE(bot->RunTasks());
  EXPECT_EQ(leaving->computed, 1);
  EXPECT_EQ(staying->computed, 1);
  EXPECT_EQ(bot->GetTaskCount(), 1);
  EXPECT_EQ(leaving->Bot, nullptr);
  DestroyObject(leaving);
}

TEST_F(BotTaskTest, ATaskWithAnEmptyAssignmentNeverStarts) {
  YBBot* bot = Bot(2);
  auto* empty = new CountingTask;
  // An empty list and no assignment at all both stop a task from computing: it stays unstarted
  // over three runs.
  empty->Assignment = std::make_unique<YBIdentifierList>();
  auto* none = new CountingTask;
  bot->AddTask(empty);
  bot->AddTask(none);
  for (int32_t frame = 0; frame < 3; ++frame) {
    bot->RunTasks();
  }
  EXPECT_EQ(empty->computed, 0);
  EXPECT_EQ(none->computed, 0);
  EXPECT_FALSE(empty->IsStarted());
}

TEST_F(BotTaskTest, SetPropertyAIDropsTheAssignmentAndStops) {
  YBTask task;
  // Property 0 reads range text, so "4-6" becomes 4, 5 and 6, and this property returns -1.
  EXPECT_EQ(task.SetProperty(0, "4-6"), -1);
  EXPECT_EQ(task.Assignment->Values, (std::vector<int32_t>{4, 5, 6}));
  ASSERT_TRUE(task.Start());
  EXPECT_TRUE(task.IsStarted());
  // "AI" in place of a range drops the assignment and stops the task that was started above.
  EXPECT_EQ(task.SetProperty(0, "AI"), -1);
  EXPECT_EQ(task.Assignment, nullptr);
  EXPECT_FALSE(task.IsStarted());
  // Setting property 1 returns 0 and leaves the text as "Dummy AI".
  EXPECT_EQ(task.SetProperty(1, "7"), 0);
  EXPECT_EQ(task.GetText(), "Dummy AI");
  uint8_t code[3] = {};
  // `GetCode` fills the buffer; the first and third bytes are checked to be spaces.
  task.GetCode(code);
  EXPECT_EQ(code[0], ' ');
  EXPECT_EQ(code[2], ' ');
  task.Free();
}

TEST_F(BotTaskTest, BroadcastWithoutAFunctionLeavesThePackage) {
  COrderPackage* package = GenerateGotoOrder(1, 10, 12, true, true);
  ASSERT_NE(package, nullptr);
  const std::vector<uint8_t> before(package->Data.get(), package->Data.get() + package->Length);
  // With no broadcast function set, the package's bytes stay as they were and a "(BOT)" line is
  // logged.
  Bot(1)->Broadcast(package);
  EXPECT_EQ(std::vector<uint8_t>(package->Data.get(), package->Data.get() + package->Length), before);
  EXPECT_NE(Log().find("(BOT) No broadcast function\n"), std::string::npos);
  std::vector<COrderPackage*> received;
  // Once a function is set, it is handed a separate copy with the same bytes. The copy and the
  // original are each deleted on their own below.
  Bot(1)->SetBroadcast([&](COrderPackage* copy) { received.push_back(copy); });
  Bot(1)->Broadcast(package);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_NE(received[0], package);
  EXPECT_EQ(std::vector<uint8_t>(received[0]->Data.get(), received[0]->Data.get() + received[0]->Length), before);
  DeleteOrderPackage(received[0]);
  DeleteOrderPackage(package);
}

TEST_F(BotTaskTest, TextsMakeTasksByKindName) {
  struct Case {
    const char* text;
    const char* className;  // null: nothing made
  };
  const Case cases[] = {
      {"Regroup 1-3", nullptr}, {"Program 1", nullptr},        {"Nonsense", nullptr},
      {"dummy 1", nullptr},     {"Dummy 1-3,7", "YBTask"},     {"SelfDefence 4 9", "YBTaskSelfdefence"},
      {"Attack AI 9", "YBTaskAttack"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<YBTask, tObjectDestroyer> task(YBTask::CreateFromText(c.text));
    if (c.className == nullptr) {
      EXPECT_EQ(task, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(task, nullptr) << c.text;
    EXPECT_STREQ(task->GetClassName(), c.className);
    // Every task made from text carries the kept flag.
    EXPECT_NE(task->Flags & YBTask::kKeptFlag, 0u) << c.text;
  }
  std::unique_ptr<YBTask, tObjectDestroyer> dummy(YBTask::CreateFromText("Dummy 1-3,7"));
  EXPECT_EQ(dummy->Assignment->Values, (std::vector<int32_t>{1, 2, 3, 7}));
  EXPECT_EQ(dummy->GetText(), "Dummy 1-3,7");
  std::unique_ptr<YBTask, tObjectDestroyer> defence(YBTask::CreateFromText("SelfDefence 4 9"));
  auto* selfDefence = dynamic_cast<YBTaskSelfdefence*>(defence.get());
  ASSERT_NE(selfDefence, nullptr);
  // For SelfDefence, the number after the assignment becomes the task's target list.
  EXPECT_EQ(selfDefence->Targets->ToText(), "9");
  EXPECT_EQ(YBTask::CreateFromText(nullptr), nullptr);
}

// A damaged save's play fields are refused with a log line naming their
// reader, never taken for a state, a counter, a count or a line: each value
// below lies outside what its kind can hold.
TEST_F(BotTaskTest, DamagedPlayFieldsAreRefusedWithALogLine) {
  struct Case {
    const char* text;
    std::vector<int32_t> values;  // after the base's
    std::string line;
  };
  // The bits of a quiet NaN, stored as an int32, so a float field read back from them is NaN and
  // the log shows "nan".
  const int32_t notANumber = std::bit_cast<int32_t>(std::numeric_limits<float>::quiet_NaN());
  const std::string refused = "LoadPlay() refused ";
  // Drive records: vehicle, driver, state, start sector, wait, passengers,
  // waiting; the map has sectors 0 to 7.
  const Case cases[] = {
      {"Beer 1 60 0", {13}, "YBTaskBeer::" + refused + "a saved value of 13"},
      {"Bomb 1 2", {-2, 0, 0, 0}, "YBTaskBomb::" + refused + "a saved value of -2"},
      {"Bomb 1 2", {0, 301, 0, 0}, "YBTaskBomb::" + refused + "a saved value of 301"},
      {"Bomb 1 2", {0, 0, 0, 4}, "YBTaskBomb::" + refused + "a count of 4 groups"},
      {"Drive 1 7 2", {0, 1000}, "YBTaskDrive::" + refused + "a count of 1000 drives"},
      {"Drive 1 7 2", {0, 1, 2, 3, 8, 0, 0, 0, 0}, "YBTaskDrive::" + refused + "a saved value of 8"},
      {"Drive 1 7 2", {0, 1, 2, 3, 1, 8, 0, 0, 0}, "YBTaskDrive::" + refused + "a saved value of 8"},
      {"Drive 1 7 2", {0, 1, 2, 3, 1, 0, -1, 0, 0}, "YBTaskDrive::" + refused + "a saved value of -1"},
      {"Drive 1 7 2", {0, 1, 2, 3, 1, 0, 0, 5, 0}, "YBTaskDrive::" + refused + "a count of 5 units"},
      {"Advance 1 0 3", {0, 2, -1, 0, 1, 0}, "YBTaskAdvance::" + refused + "a saved value of 2"},
      {"Advance 1 0 3", {0, 0, -1, 0, 1, notANumber}, "YBTaskAdvance::" + refused + "a progress of nan"},
      {"Cordon 1 3 3", {2}, "YBTaskCordonBorder::" + refused + "a saved value of 2"},
      {"Cordon 1 3 3", {1, -5}, "YBTaskCordonBorder::" + refused + "a count of -5 cordon groups"},
      {"Cordon 1 3 3", {1, 1, 7, 0, 0}, "YBTaskCordonBorder::" + refused + "a cordon group of kind 7"},
      {"Rout 1 0 0", {-1, -1, 0}, "YBTaskRout::" + refused + "a count of 0 cordons"},
      {"Rout 1 0 0", {-1, -1, 1, -1, 3, -1, 0, 0, 0, 0}, "YBTaskRout::" + refused + "a saved value of 3"},
      {"Rout 1 0 0", {-1, -1, 1, -1, 0, -1, 0, 0, 0, 9}, "YBTaskRout::" + refused + "a count of 9 places"},
      {"Pushobstacle 1 2 3 4", {8}, "YBTaskPushObstacle::" + refused + "a saved value of 8"},
      {"Gas 1 2", {2, 0, 0}, "YBTaskGas::" + refused + "a saved value of 2"},
      {"Check 1 2", {-1, 0, 0}, "YBTaskCheck::" + refused + "a saved value of -1"},
      {"Hide 1 0", {-1}, "YBTaskHide::" + refused + "a count of -1 burgled homes"},
  };
  // Cases share lines: each must add its own.
  const auto countOf = [](const std::string& line) {
    const std::string log = Log();
    size_t count = 0;
    // Each match restarts the search one character later, so every occurrence of the line in the
    // whole log is counted.
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
      ++count;
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    YBTask* task = YBTask::CreateFromText(c.text);
    ASSERT_NE(task, nullptr);
    // Not an answer, answering nothing, started.
    YBPlayFields fields;
    fields.Values = {0, -1, 1};
    // These records do not start with the sectioned tag, so each is read flat, as an older save:
    // the base's three values, then the kind's values.
    fields.Values.insert(fields.Values.end(), c.values.begin(), c.values.end());
    // Earlier cases may already have logged the same line, so the count before loading is taken as
    // the base for the check.
    const size_t before = countOf("(BOT) " + c.line + "\n");
    task->LoadPlay(fields);
    EXPECT_EQ(countOf("(BOT) " + c.line + "\n"), before + 1);
    DestroyObject(task);
  }
}

// Each class of a task keeps its play fields in a section of its own,
// headed by its count: a reader skips a field it does not know and gives a
// field a section lacks its default, the other sections read as written.
// The beer run's record: the base's section (an answer, the assignment it
// answers, started) and the beer's (the payment counter). A record whose
// counts do not add up is refused whole with a log line; a record without
// the tag is an older save's, read flat.
TEST_F(BotTaskTest, EachClassesPlayFieldsReadFromASectionOfItsOwn) {
  constexpr int32_t kTag = YBPlayFields::kSectionedTag;
  struct Case {
    const char* name;
    std::vector<int32_t> values;
    bool started;
    int32_t payment;
    const char* line;  // a log line the record adds; none when null
  };
  // Trace of the first case: tag, base count 3 (0, -1, 1 gives started), beer count 1, payment 5.
  // With a base count of 2, "started" is missing and defaults to false. In the two damaged cases
  // the whole 7-value record is refused, so the base's started flag is not taken either.
  const Case cases[] = {
      {"as written", {kTag, 3, 0, -1, 1, 1, 5}, true, 5, nullptr},
      {"the base with a field more", {kTag, 4, 0, -1, 1, 99, 1, 5}, true, 5, nullptr},
      {"the base with a field less", {kTag, 2, 0, -1, 1, 5}, false, 5, nullptr},
      {"the kind with a field more", {kTag, 3, 0, -1, 1, 2, 5, 99}, true, 5, nullptr},
      {"the kind with a field less", {kTag, 3, 0, -1, 1, 0}, true, 0, nullptr},
      {"the kind's section left out", {kTag, 3, 0, -1, 1}, true, 0, nullptr},
      {"an older save's flat record", {0, -1, 1, 5}, true, 5, nullptr},
      {"a count past the record's end", {kTag, 3, 0, -1, 1, 2, 5}, false, 0,
       "(BOT) YBPlayFields refused a damaged play record of 7 values"},
      {"a negative count", {kTag, 3, 0, -1, 1, -1, 5}, false, 0,
       "(BOT) YBPlayFields refused a damaged play record of 7 values"},
  };
  for (const Case& tested : cases) {
    SCOPED_TRACE(tested.name);
    std::unique_ptr<YBTaskBeer, tObjectDestroyer> task(new YBTaskBeer);
    YBPlayFields fields;
    fields.Values = tested.values;
    // Only the log text added by this load is checked, so lines from earlier cases do not count.
    const size_t logged = Log().size();
    task->LoadPlay(fields);
    EXPECT_EQ(task->WasStarted(), tested.started);
    EXPECT_EQ(task->PaymentCounter, tested.payment);
    const std::string added = Log().substr(logged);
    EXPECT_EQ(added.find("(BOT)") != std::string::npos, tested.line != nullptr) << added;
    if (tested.line != nullptr) {
      EXPECT_NE(added.find(tested.line), std::string::npos) << added;
    }
  }
}

// A record as written now opens with the tag, then each class's section:
// the beer run writes the base's and its own, and reads them back.
TEST_F(BotTaskTest, APlayRecordIsWrittenInSectionsAndReadBack) {
  std::unique_ptr<YBTaskBeer, tObjectDestroyer> task(new YBTaskBeer);
  task->PaymentCounter = 4;
  YBPlayFields saved;
  task->SavePlay(saved);
  // The tag, then the base's count 3 with 0, -1, 0 (this task was never started), then the beer's
  // count 1 and the counter 4.
  EXPECT_EQ(saved.Values, (std::vector<int32_t>{YBPlayFields::kSectionedTag, 3, 0, -1, 0, 1, 4}));
  std::unique_ptr<YBTaskBeer, tObjectDestroyer> loaded(new YBTaskBeer);
  YBPlayFields read;
  read.Values = saved.Values;
  loaded->LoadPlay(read);
  EXPECT_EQ(loaded->PaymentCounter, 4);
}

TEST_F(BotTaskTest, AnAttackedUnitsTaskHandsItsCrewToANewAttack) {
  UnitInfo* victim = MakeUnit(1, 1, 4, 4);
  UnitInfo* friendUnit = MakeUnit(2, 1, 5, 4);
  UnitInfo* attacker = MakeUnit(1, 2, 6, 6);
  UnitInfo* attackerMate = MakeUnit(1, 2, 7, 6);
  YBCrewAssignment* crew = Unit(victim)->Assignment;
  auto* task = new YBTask;
  Bot(1)->AddTask(task);
  task->Assign(crew);
  ASSERT_TRUE(task->Start());
  auto* group = new YBCommandGroup(Bot(1), task);
  task->AddToState(group);
  group->AddMember(Unit(victim));
  ASSERT_EQ(Unit(victim)->GetTask(), task);
  // Player 1's victim is attacked by the attacker. The bot gains a started attack task aimed at
  // both the attacker and its mate.
  tasks->EventSpeech(1, victim->Tid, YBTask::kMessageAttacked, attacker->Tid);
  ASSERT_EQ(Bot(1)->GetTaskCount(), 2);
  auto* attack = dynamic_cast<YBTaskAttack*>(Bot(1)->GetTask(1));
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->Targets->ToText(), YBIdentifierList({attacker->Tid, attackerMate->Tid}).ToText());
  // The victim's task loses its assignment. The attack takes over the victim and the friend, and
  // the crew assignment's `Task` then reads null.
  EXPECT_EQ(task->Assignment, nullptr);
  EXPECT_TRUE(attack->IsStarted());
  EXPECT_EQ(attack->Assignment->Values, (std::vector<int32_t>{victim->Tid, friendUnit->Tid}));
  EXPECT_EQ(crew->Task, nullptr);
}

TEST_F(BotTaskTest, SpeechAboutAnUnknownThingReachesEveryTaskOfThePlayer) {
  auto* first = new CountingTask;
  auto* second = new CountingTask;
  auto* other = new CountingTask;
  Bot(1)->AddTask(first);
  Bot(1)->AddTask(second);
  Bot(2)->AddTask(other);
  // Thing 999 is not known to the controller, so every task of player 1 hears unit 0. The
  // parameter it hears is the thing's id, 999, not the 3 given; player 2's task hears nothing.
  tasks->EventSpeech(1, 999, 7, 3);
  const CountingTask::Heard expected{0, 7, 999};
  EXPECT_EQ(first->heard, std::vector<CountingTask::Heard>{expected});
  EXPECT_EQ(second->heard, std::vector<CountingTask::Heard>{expected});
  EXPECT_TRUE(other->heard.empty());
}

TEST_F(BotTaskTest, MoneyReachesTheBotsOfThePlayerAndTheControllerOnlyForPlayersZeroToThree) {
  auto* far = new YBBot;
  far->SetID(7);
  bots->Append(far);
  // Each event goes to both `knowledge` and `tasks`. Parameter 1 is money: player 2's controller
  // entry and its bot both get 500.
  knowledge->EventParameter(2, 1, 500);
  tasks->EventParameter(2, 1, 500);
  knowledge->EventParameter(7, 1, 900);
  tasks->EventParameter(7, 1, 900);
  // Parameter 2 for player 0 leaves both the controller's money and the bot's money at 0.
  knowledge->EventParameter(0, 2, 400);
  tasks->EventParameter(0, 2, 400);
  EXPECT_EQ(controller->GetMoney(2), 500);
  EXPECT_EQ(Bot(2)->Money, 500);
  EXPECT_EQ(far->Money, 900);
  EXPECT_EQ(controller->GetMoney(0), 0);  // not the money parameter
  EXPECT_EQ(Bot(0)->Money, 0);
}

TEST_F(BotTaskTest, NewTaskEventKeepsKnownUnitsAndTakesThemFromTheirTasks) {
  UnitInfo* unit = MakeUnit(1, 1, 4, 4);
  auto* holder = new YBTask;
  holder->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{unit->Tid});
  Bot(1)->AddTask(holder);
  ASSERT_TRUE(holder->Start());
  auto* group = new YBCommandGroup(Bot(1), holder);
  holder->AddToState(group);
  group->AddMember(Unit(unit));
  // Unit 900 is not known and is dropped; the known unit is moved from `holder` into the new task
  // and out of its group. "Regroup 1" makes no task, so player 1 ends up with two.
  tasks->EventNewTask(1, ("Dummy " + std::to_string(unit->Tid) + ",900").c_str());
  tasks->EventNewTask(1, "Regroup 1");
  ASSERT_EQ(Bot(1)->GetTaskCount(), 2);
  YBTask* made = Bot(1)->GetTask(1);
  EXPECT_EQ(made->Assignment->Values, std::vector<int32_t>{unit->Tid});
  EXPECT_NE(made->Flags & YBTask::kKeptFlag, 0u);
  EXPECT_TRUE(holder->Assignment->IsEmpty());
  EXPECT_EQ(Unit(unit)->Group, nullptr);
  EXPECT_EQ(Bot(2)->GetTaskCount(), 0);
}

TEST_F(BotTaskTest, MapEventUnderRunningTasksRebuildsCleanly) {
  UnitInfo* unit = MakeUnit(1, 1, 4, 4);
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28);
  auto* task = new YBTask;
  Bot(1)->AddTask(task);
  task->Assign(Unit(unit)->Assignment);
  Bot(1)->RunTasks();
  ASSERT_TRUE(task->IsStarted());
  auto* group = new YBCommandGroup(Bot(1), task);
  task->AddToState(group);
  group->AddMember(Unit(unit));
  // Replacing the map under a started task stops it and leaves it with its bot. The controller
  // forgets every thing and assignment and counts the four new sectors.
  ReplaceMap({"AB", "CD"}, 18);
  EXPECT_FALSE(task->IsStarted());
  EXPECT_EQ(controller->GetSectorCount(), 4);
  EXPECT_EQ(controller->GetThing(unit->Tid), nullptr);
  EXPECT_EQ(controller->GetAssignmentCount(), 0);
  EXPECT_EQ(task->Bot, Bot(1));
  // The things are told again and the bots run on.
  controller->AddThing(unit);
  controller->AddThing(car);
  Bot(1)->RunTasks();
  EXPECT_TRUE(task->IsStarted());
  EXPECT_EQ(controller->GetSector(3)->GetVehicleCount(), 1);
}

TEST_F(BotTaskTest, EventsWithoutAControllerDoNothing) {
  DestroyObject(controller);
  // The pointer is cleared so the fixture no longer refers to the destroyed controller.
  controller = nullptr;
  EXPECT_EQ(knowledge->GetController(), nullptr);
  EXPECT_EQ(Bot(0)->GetController(), nullptr);
  EXPECT_EQ(YBMasterMind::GetCurrent(), nullptr);
  ReplaceMap(kRows, kCell);
  Make("UnitSupporter", 4, 4, 1);
  knowledge->EventSetObjectiveValue(1, 2, "50");
  knowledge->EventSetObjectiveValue(-2, 1, "4");
  tasks->EventSpeech(1, 2, 5, 3);
  // Without a controller, only the new-task event has an effect: the task is still added, but with
  // an empty assignment because no unit is known.
  tasks->EventNewTask(1, "Dummy 2");
  EXPECT_EQ(Bot(1)->GetTaskCount(), 1);
  EXPECT_TRUE(Bot(1)->GetTask(0)->Assignment->IsEmpty());
  DestroyObject(bots);
  bots = nullptr;
  // Once the bots are destroyed, both event objects report that they have no bots.
  EXPECT_EQ(knowledge->GetBots(), nullptr);
  EXPECT_EQ(tasks->GetBots(), nullptr);
}

}  // namespace
}  // namespace bot_testing
