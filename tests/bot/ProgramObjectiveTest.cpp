// The program objective: a fixed script of tasks, its one proposition on
// the task whose turn it is, the keys of those propositions, its text form
// and its tasks after a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/LumoClass.h"
#include "bot/YBMasterMind.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCrew.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskPatrol.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

// The low 16 bits of every program ID that Program below makes; the id argument fills the high
// bits, so id 4 gives (4 << 16) | 3 = 262147, and each program in one test needs its own id.
constexpr int32_t kProgramObjectiveCops = 3;

// Builds program objectives from script text and reads back their task text, their one proposition
// and their proposition keys; the tests below compare these before and after saves, loads and bot
// hand-overs.
class ProgramObjectiveTest : public PoliceTest {
 protected:
  // A program of the police with its tasks from text, in the controller's
  // objectives.
  YBObjectiveProgram* Program(YBMasterMind* owner, const std::string& tasks, uint32_t id = 4) {
    // The test never destroys the program: it stays in the owner's objectives list, and the
    // helpers look it up there again.
    auto* program = new YBObjectiveProgram;
    program->SetID((id << 16) | kProgramObjectiveCops);
    program->Priority = 1.0f;
    // The program joins the owner's objectives before its tasks are set, so the tasks are made for
    // a program the owner already lists.
    owner->GetObjectives()->Append(program);
    // Property 4 is the task script, the fifth of the names that TasksText checks.
    program->SetProperty(4, tasks.c_str());
    return program;
  }
  static std::string TasksText(YBObjective& objective) {
    YBTextList names;
    YBTextList values;
    objective.GetProperties(names, values);
    EXPECT_EQ(names, (YBTextList{"ID", "Player", "Priority", "Assignment", "Tasks"}));
    // With a wrong number of values the name check has already failed, so an empty text is
    // returned rather than reading past the list.
    return values.size() == 5 ? values[4] : "";
  }
  // The one proposition of the program; null when there is none.
  static std::unique_ptr<YBPropositionProgram, tObjectDestroyer> Proposed(YBObjectiveProgram& program,
                                                                           YBSituation* situation) {
    // The list holds at most one proposition: the one for the task whose turn it is.
    LumoList* list = program.CreatePropositions(situation);
    EXPECT_LE(list->Count, 1);
    // The cast gives null when the list is empty, so a program with nothing to propose yields a
    // null pointer.
    auto* proposition = dynamic_cast<YBPropositionProgram*>(list->first);
    if (proposition != nullptr) {
      // The proposition is taken off the list first so that destroying the list leaves it alive
      // for the caller's pointer.
      list->Remove(proposition);
    }
    DestroyObject(list);
    return std::unique_ptr<YBPropositionProgram, tObjectDestroyer>(proposition);
  }
  // The keys of the propositions on each task of a program, in order.
  static std::vector<uint32_t> KeysOf(const YBObjectiveProgram& program) {
    std::vector<uint32_t> keys;
    for (int32_t index = 0; index < program.GetTaskCount(); ++index) {
      // Each proposition is built from the task and that task's number; the key is read before the
      // proposition is freed.
      YBPropositionProgram proposition(program.GetTask(index), program.GetTaskNumber(index));
      keys.push_back(proposition.GetKey());
      proposition.Free();
    }
    return keys;
  }
  // The unit a move task would wait for: never there yet.
  std::string Walker() {
    // The unit stands at 6,6, so a move task that waits for it is never finished; the returned id
    // is written into scripts.
    YBUnit* unit = Police(6, 6);
    return std::to_string(unit->GetID());
  }
};

// A program whose three tasks are all done proposes its last task, with the program's priority and
// the task's text after "Program".
TEST_F(ProgramObjectiveTest, TheFirstUnfinishedTaskIsProposedAndTheLastWhenAllAreDone) {
  SituationPointer root = Root({});
  YBObjectiveProgram* done = Program(controller, "Move AI 2 ; Dummy AI ; Move AI 3");
  std::unique_ptr<YBPropositionProgram, tObjectDestroyer> last = Proposed(*done, root.get());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetTask(), done->GetTask(2));
  EXPECT_FLOAT_EQ(last->Priority, 1.0f);
  EXPECT_EQ(last->GetKind(), 26);
  EXPECT_EQ(last->GetDescription(), "Program Move AI 3");

  // Id 5 keeps this program's ID apart from the first one; the plain first task counts as done, so
  // the unfinished move of the walker is proposed.
  YBObjectiveProgram* moving = Program(controller, "Dummy AI ; Move " + Walker() + " 7 ; Dummy AI", 5);
  std::unique_ptr<YBPropositionProgram, tObjectDestroyer> current = Proposed(*moving, root.get());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetTask(), moving->GetTask(1));
  EXPECT_EQ(moving->Evaluate(root.get()), 0.0f);

  // Blank text makes no tasks and no proposition, yet the text itself is kept as given.
  YBObjectiveProgram* empty = Program(controller, " ", 6);
  EXPECT_EQ(empty->GetTaskCount(), 0);
  EXPECT_EQ(Proposed(*empty, root.get()), nullptr);
  EXPECT_EQ(TasksText(*empty), " ");

  // A proposition made without a task still has a description of its own.
  YBPropositionProgram nothing;
  EXPECT_EQ(nothing.GetDescription(), "Program nuthin");
  nothing.Free();
}

TEST_F(ProgramObjectiveTest, TheTextRoundTripsWithASeparatorBetweenTasks) {
  // Extra blanks and the empty entry between ";;" are dropped, and "Nonsense 5", which names no
  // task kind, becomes a plain YBTask written back as "Dummy AI", so four tasks remain.
  YBObjectiveProgram* program = Program(controller, "Move 4-5 3;  Wait AI ;Nonsense 5;;Patrol 9 6");
  // Text that makes no task makes a plain one; blanks describe nothing.
  const std::string text = "Move 4-5 3 ; Wait AI ; Dummy AI ; Patrol 9 6";
  EXPECT_EQ(TasksText(*program), text);
  ASSERT_EQ(program->GetTaskCount(), 4);
  EXPECT_STREQ(program->GetTask(2)->GetClassName(), "YBTask");
  for (int32_t index = 0; index < 4; ++index) {
    // Every task made from the script is kept and given the fixture's bot.
    EXPECT_TRUE(program->GetTask(index)->IsKept());
    EXPECT_EQ(program->GetTask(index)->Bot, bot);
  }
  // The normalised text, set again, reads back unchanged.
  program->SetProperty(4, text.c_str());
  EXPECT_EQ(TasksText(*program), text);
  // The player goes through the base and changes nothing else.
  EXPECT_EQ(program->SetProperty(1, "2"), -1);
  EXPECT_EQ(program->GetPlayer(), 2);
  EXPECT_EQ(program->GetTask(0)->Bot, bot);
}

TEST_F(ProgramObjectiveTest, TheObjectiveRoundTripsThroughItsStream) {
  YBObjectiveProgram* program = Program(controller, "Move 4-5 3 ; Dummy AI");
  // A loaded program keeps its tasks and their text, but its tasks have no bot until one is given
  // back to them.
  auto loaded = LoadBytes<YBObjectiveProgram>(SaveBytes(*program, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetKind(), 1);
  EXPECT_EQ(loaded->DependencyMask, 0);
  EXPECT_EQ(TasksText(*loaded), "Move 4-5 3 ; Dummy AI");
  ASSERT_EQ(loaded->GetTaskCount(), 2);
  EXPECT_TRUE(loaded->GetTask(0)->IsKept());
  EXPECT_EQ(loaded->GetTask(0)->Bot, nullptr);

  // Only tasks are taken from a stream; anything else is dropped and told.
  YBObjectiveProgram odd;
  // A non-task object is put among the tasks directly, so the stream carries it and the load must
  // drop it.
  odd.Tasks->RegisterObject(new YBCrew);
  odd.Tasks->RegisterObject(new YBTask);
  auto cleaned = LoadBytes<YBObjectiveProgram>(SaveBytes(odd, 0));
  ASSERT_NE(cleaned, nullptr);
  EXPECT_EQ(cleaned->GetTaskCount(), 1);
  EXPECT_NE(Log().find("(BOT) YBObjectiveProgram::LoadTasks() dropped a YBCrew that is no task\n"), std::string::npos);
  // The stack program frees what it holds before it goes out of scope.
  odd.Free();
}

TEST_F(ProgramObjectiveTest, ABotThatDropsATaskLeavesItToTheProgram) {
  YBObjectiveProgram* program = Program(controller, "Wait AI ; Dummy AI");
  YBTask* task = program->GetTask(0);
  // Adding the task to the bot and then removing it leaves the task with the program and with no
  // bot.
  bot->AddTask(task);
  bot->RemoveTask(task);
  EXPECT_EQ(program->GetTask(0), task);
  // The task is the player's again: its turn goes on.
  EXPECT_EQ(task->Bot, nullptr);
  SituationPointer root = Root({});
  // Proposing the task hands it back to the fixture's bot.
  std::unique_ptr<YBPropositionProgram, tObjectDestroyer> proposed = Proposed(*program, root.get());
  ASSERT_NE(proposed, nullptr);
  EXPECT_EQ(proposed->GetTask(), task);
  EXPECT_EQ(task->Bot, bot);
  // A bot that goes first takes the task with it; the program forgets it.
  bot->AddTask(task);
  // The proposition is released before the task is destroyed, so no live proposition names the
  // destroyed task.
  proposed.reset();
  DestroyObject(task);
  // Destroying a task the bot holds removes it from the program, leaving only the plain second
  // task.
  EXPECT_EQ(program->GetTaskCount(), 1);
  EXPECT_STREQ(program->GetTask(0)->GetClassName(), "YBTask");
}

TEST_F(ProgramObjectiveTest, KeysAreEqualOnlyForTheSameTaskAndTheSameInEveryRunAndLoad) {
  const std::string script = "Wait AI ; Move 3 4 ; Wait AI";
  std::vector<std::vector<uint32_t>> runs;
  for (int32_t run = 0; run < 2; ++run) {
    // Each run builds a separate mastermind with the same two programs, a one-task program first,
    // so the script's keys can be compared between runs.
    auto* other = new YBMasterMind;
    Program(other, "Dummy AI", 1);
    runs.push_back(KeysOf(*Program(other, script)));
    DestroyObject(other);
  }
  // Makes the fixture's controller current again after the other masterminds were built and
  // destroyed.
  controller->MakeCurrent();
  EXPECT_EQ(runs[0], runs[1]);
  const std::vector<uint32_t>& keys = runs[0];
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_NE(keys[0], keys[2]);
  EXPECT_NE(keys[1], keys[2]);

  // A copy of a proposition, as the search makes, keeps the key.
  YBObjectiveProgram* program = Program(controller, script);
  // This proposition stands for the task at index 1, the "Move 3 4" task, built as KeysOf builds
  // one.
  YBPropositionProgram proposition(program->GetTask(1), program->GetTaskNumber(1));
  std::unique_ptr<YBProposition, tObjectDestroyer> copy(proposition.Copy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetKey(), proposition.GetKey());
  EXPECT_EQ(copy->GetTask(), program->GetTask(1));
  proposition.Free();

  // Two loads of one save.
  const Bytes save = SaveBytes(*controller, 0);
  std::vector<std::vector<uint32_t>> loads;
  for (int32_t load = 0; load < 2; ++load) {
    auto loaded = LoadBytes<YBMasterMind>(save);
    ASSERT_NE(loaded, nullptr);
    auto* found = dynamic_cast<YBObjectiveProgram*>(loaded->GetObjectives()->last);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(TasksText(*found), TasksText(*program));
    loads.push_back(KeysOf(*found));
  }
  controller->MakeCurrent();
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(loads[0], KeysOf(*program));
}

TEST_F(ProgramObjectiveTest, AScriptSetAgainKeepsItsKeysThroughASave) {
  // Set again, the script's tasks are numbered after the first script's;
  // a load numbers them from 1, then takes the saved numbers back.
  YBObjectiveProgram* program = Program(controller, "Wait AI ; Dummy AI");
  // Setting the script again numbers its tasks after those of the first script.
  program->SetProperty(4, "Wait AI ; Move 3 4");
  const std::vector<uint32_t> keys = KeysOf(*program);
  auto loaded = LoadBytes<YBMasterMind>(SaveBytes(*controller, kVersion_1_6_0_12));
  ASSERT_NE(loaded, nullptr);
  // The load numbers the tasks from 1; RestorePlay puts the saved numbers back, so the keys and
  // the next number match the controller's.
  loaded->RestorePlay();
  auto* found = dynamic_cast<YBObjectiveProgram*>(loaded->GetObjectives()->last);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(KeysOf(*found), keys);
  EXPECT_EQ(loaded->NumberProgramTask(), controller->NumberProgramTask());
  controller->MakeCurrent();
}

TEST_F(ProgramObjectiveTest, ALoadedProgramsTasksGetTheirBotAtTheMapEvent) {
  // The patrol waits for the walker in sector 6; a Wait task follows it.
  Program(controller, "Patrol " + Walker() + " 6 ; Wait AI");
  const Bytes save = SaveBytes(*controller, 0);
  for (const bool withBot : {true, false}) {
    SCOPED_TRACE(withBot ? "with a bot" : "without a bot for the police");
    auto loaded = LoadBytes<YBMasterMind>(save);
    ASSERT_NE(loaded, nullptr);
    auto* program = dynamic_cast<YBObjectiveProgram*>(loaded->GetObjectives()->last);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetTaskCount(), 2);
    auto* patrol = dynamic_cast<YBTaskPatrol*>(program->GetTask(0));
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->Bot, nullptr);
    if (!withBot) {
      // Without the police bot in the bot list, nothing can take the patrol at the map event.
      bots->Remove(bot);
    }
    // The loaded mastermind's tasks get their bot only when the map is replaced while it is the
    // knowledge's controller.
    knowledge->SetController(loaded.get());
    ReplaceMap(kRows, kCell);
    EXPECT_EQ(patrol->Bot, withBot ? bot : nullptr);
    // A player-1 crew in sector 6 means the patrol's sector holds someone else, so a patrol with a
    // bot is not finished.
    SituationPointer root = Root({Crew(1, 1, 6, 6)});
    std::unique_ptr<YBPropositionProgram, tObjectDestroyer> proposed = Proposed(*program, root.get());
    ASSERT_NE(proposed, nullptr);
    // A patrol with others in its sector goes on; one without a bot cannot
    // run and counts as done.
    EXPECT_EQ(proposed->GetTask(), program->GetTask(withBot ? 0 : 1));
    // The controller and the bot list are restored before the next case, which loads the save
    // afresh.
    knowledge->SetController(controller);
    if (!withBot) {
      bots->Append(bot);
    }
  }
  controller->MakeCurrent();
}

// A damaged record of the program objectives' tasks: the damage done to a
// whole one (the count numbered, then the program's place, its three
// tasks' count, and number, player and place of each: the first, of the
// second's kind, held by the police's bot), and whether the load refuses
// it or, with the objectives and bots in, the restore.
struct DamagedProgramsRecord {
  // The case name, which PrintTo and the test suffix use.
  const char* name;
  // Edits the whole record in place to make it damaged.
  void (*damage)(std::vector<int32_t>& values);
  // True when the load accepts the record and RestorePlay refuses it; false when LoadPrograms
  // itself refuses it.
  bool atRestore;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const DamagedProgramsRecord& record, std::ostream* out) { *out << record.name; }

class DamagedProgramsTest : public ProgramObjectiveTest,
                            public ::testing::WithParamInterface<DamagedProgramsRecord> {
 protected:
  // The task numbers in order, compared before and after a refused record to show that nothing was
  // renumbered.
  static std::vector<uint32_t> Numbers(const YBObjectiveProgram& program) {
    std::vector<uint32_t> numbers;
    for (int32_t index = 0; index < program.GetTaskCount(); ++index) {
      numbers.push_back(program.GetTaskNumber(index));
    }
    return numbers;
  }
};

TEST_P(DamagedProgramsTest, IsRefusedWithALogLineAndTheTasksStayAsTheyWere) {
  YBObjectiveProgram* program = Program(controller, "Wait AI ; Wait AI ; Dummy AI");
  // The first task is held by the bot, and heldAt is its index in the bot's task list.
  YBTask* held = program->GetTask(0);
  bot->AddTask(held);
  const int32_t heldAt = bot->GetTaskCount() - 1;
  const int32_t place = controller->GetObjectives()->Count - 1;
  // A whole record: 9 as the count numbered, the program's place, 3 tasks, then number, player and
  // place for each; the first task (6) is held by the police's bot, and the other two (7 and 8) by
  // no one.
  std::vector<int32_t> values{9, place, 3, 6, kPolice, heldAt, 7, -1, -1, 8, -1, -1};
  GetParam().damage(values);
  ListsStream reader({values});
  const std::vector<uint32_t> numbers = Numbers(*program);
  // LoadPrograms returns true only when it accepts the record and leaves the check to RestorePlay.
  EXPECT_EQ(controller->LoadPrograms(reader.Get(), nullptr), GetParam().atRestore);
  controller->RestorePlay();
  const char* line = GetParam().atRestore
                         ? "(BOT) YBMasterMind::RestorePlay() refused the program objectives' tasks"
                         : "(BOT) YBMasterMind::LoadPrograms() could not read the program objectives' tasks";
  EXPECT_NE(Log().find(line), std::string::npos) << Log();
  // Whichever step refuses the record, the held task and every number stay as they were.
  EXPECT_EQ(program->GetTask(0), held);
  EXPECT_EQ(Numbers(*program), numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedProgramsTest,
    ::testing::Values(
        DamagedProgramsRecord{"Empty", [](std::vector<int32_t>& values) { values.clear(); }, false},
        DamagedProgramsRecord{"NegativeCount", [](std::vector<int32_t>& values) { values[0] = -1; }, false},
        DamagedProgramsRecord{"NegativePlace", [](std::vector<int32_t>& values) { values[1] = -1; }, false},
        DamagedProgramsRecord{"PlaceTwice",
                              [](std::vector<int32_t>& values) {
                                // Appends a second record for the same place, with zero tasks.
                                values.insert(values.end(), {values[1], 0});
                              },
                              false},
        DamagedProgramsRecord{"TasksPastTheRecord", [](std::vector<int32_t>& values) { values[2] = 4; }, false},
        DamagedProgramsRecord{"Cut", [](std::vector<int32_t>& values) { values.pop_back(); }, false},
        DamagedProgramsRecord{"NumberNeverGiven", [](std::vector<int32_t>& values) { values[3] = 10; }, false},
        DamagedProgramsRecord{"PlayerPastThePlayers", [](std::vector<int32_t>& values) { values[4] = 4; }, false},
        DamagedProgramsRecord{"PlayerWithoutAPlace", [](std::vector<int32_t>& values) { values[5] = -1; }, false},
        DamagedProgramsRecord{"PlaceOfNoProgram", [](std::vector<int32_t>& values) { values[1] += 1; }, true},
        DamagedProgramsRecord{"OtherTaskCount",
                              [](std::vector<int32_t>& values) {
                                // Two tasks and a record cut to fit them, against a program that
                                // has three.
                                values[2] = 2;
                                values.resize(9);
                              },
                              true},
        DamagedProgramsRecord{"TaskNoBotHolds", [](std::vector<int32_t>& values) { values[5] += 1; }, true},
        DamagedProgramsRecord{"TaskOfAnotherKind",
                              [](std::vector<int32_t>& values) {
                                // Moves the bot's hold from the first task, a Wait task, to the
                                // third, a plain one, and clears the first's.
                                values[10] = values[4];
                                values[11] = values[5];
                                values[4] = -1;
                                values[5] = -1;
                              },
                              true},
        DamagedProgramsRecord{"OneTaskForTwo",
                              [](std::vector<int32_t>& values) {
                                // The second task claims the same bot place as the first.
                                values[7] = values[4];
                                values[8] = values[5];
                              },
                              true}),
    [](const ::testing::TestParamInfo<DamagedProgramsRecord>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bot_testing
