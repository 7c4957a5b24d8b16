// The computer player in the single-player game: made before the level's
// logic is loaded, its orders through the game's order queue, and its
// state kept across a save.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ComputerPlayerLevel.h"
#include "GameFixture.h"
#include "base/LumoFileStream.h"
#include "base/LumoObjects.h"
#include "bot/YBBotList.h"
#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBKnowledgeListener.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBTaskListener.h"
#include "bot/YBTaskWait.h"
#include "bot/YBThing.h"
#include "framework/LumoEngine.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuNotice.h"
#include "game/menus/YGProfileList.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/OrderBuilders.h"
#include "platform/Testing.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "tools/ArchiveWriter.h"

namespace game_testing {
namespace {

using bot_play::kComputer;
using bot_play::kHuman;
using bot_play::kPolice;
using bot_play::SentPackage;

// The things after player 2's six units are player 1's, its leader first.
constexpr int32_t kHumanLeader = 10;

// The selections the logic tells, with the test's frame.
class SelectionListener : public YLEventListener {
 public:
  explicit SelectionListener(const int32_t& frame) : frame_(frame) {}
  void EventSelection(int32_t player, int32_t id, int32_t selected) override {
    if (selected != 0) {
      selections.push_back({frame_, player, id});
    }
  }
  struct Selection {
    int32_t frame, player, id;
  };
  std::vector<Selection> selections;

 private:
  const int32_t& frame_;
};

// The units the controller holds as criminals, in slot order (empty slots
// left out).
std::vector<uint32_t> CriminalIds(const YBMasterMind& controller) {
  std::vector<uint32_t> ids;
  for (int32_t index = 0; controller.GetCriminals() != nullptr && index < controller.GetCriminals()->count; ++index) {
    if (auto* criminal = dynamic_cast<YBCriminal*>(controller.GetCriminals()->At(index))) {
      ids.push_back(criminal->ID);
    }
  }
  return ids;
}

std::vector<int32_t> ObjectiveKinds(const YBMasterMind& controller) {
  std::vector<int32_t> kinds;
  for (LumoNode* node = controller.GetObjectives()->first; node != nullptr; node = node->next) {
    if (auto* objective = dynamic_cast<YBObjective*>(node)) {
      kinds.push_back(objective->GetKind());
    }
  }
  return kinds;
}

using ComputerPlayerGameTest = ComputerPlayerGame;

TEST_F(ComputerPlayerGameTest, TheControllerKnowsTheLevelsThingsFromItsLoad) {
  ASSERT_TRUE(PlayLevel("botlevel"));
  YBMasterMind* controller = LevelLoader->MasterMind.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(Game->KnowledgeListener->GetController(), controller);
  EXPECT_EQ(Game->KnowledgeListener->GetBots(), LevelLoader->BotList.get());
  EXPECT_EQ(Game->TaskListener->GetBots(), LevelLoader->BotList.get());
  // The listener held the controller when the logic's state was loaded:
  // it heard of the map's sectors and of every thing of the level, which
  // the logic tells only then.
  EXPECT_EQ(controller->GetSectorCount(), 15);
  const bot_play::LevelIds ids = bot_play::BotPlayLevel::PlannedIds(true);
  std::vector<int32_t> things = ids.computerCrew;
  things.insert(things.end(), {ids.pub, ids.homes[0], ids.homes[1], ids.policeDepartment, ids.riotBus});
  for (int32_t id : things) {
    EXPECT_NE(controller->GetThing(id), nullptr) << id;
  }
  // The level designer's objectives, and a bot for each player group.
  EXPECT_EQ(controller->GetObjectives()->Count, 5);
  EXPECT_EQ(LevelLoader->BotList->Count, 4);
  // Only the human player's group has no state.
  EXPECT_EQ(LogCount("(INT)Couldn't load bot "), 1u);
  EXPECT_TRUE(LogHas("(INT)Couldn't load bot 1\n"));
  EXPECT_FALSE(LogHas("(INT)Couldn't load mastermind"));
}

TEST_F(ComputerPlayerGameTest, ABotPlayerWithoutItsMemberGetsAnEmptyBot) {
  tLevelArchive level = ComputerPlayerLevel();
  level.Players[2].State.clear();
  WriteLevel(level, "nobot");
  ASSERT_TRUE(PlayLevel("nobot"));
  EXPECT_EQ(LogCount("(INT)Couldn't load bot 2\n"), 1u);
  EXPECT_FALSE(LogHas("(INT)Couldn't load bot 3\n"));
  EXPECT_FALSE(LogHas("(INT)Couldn't load bot 0\n"));
  YBBot* bot = LevelLoader->BotList->GetBot(kComputer);
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->ID, static_cast<uint32_t>(kComputer));
  EXPECT_EQ(bot->GetTaskCount(), 0);
  // The empty bot plays: the controller gives it tasks.
  Frames(20);
  EXPECT_GT(LevelLoader->BotList->GetBot(kComputer)->GetTaskCount(), 0);
}

TEST_F(ComputerPlayerGameTest, BotOrdersReachTheLogicTheFrameAfter) {
  int32_t frame = 0;
  BeginLevel("botlevel");
  // Registered before the level's logic is loaded, as the game's own.
  std::unique_ptr<SelectionListener, tObjectDestroyer> listener(new SelectionListener(frame));
  ASSERT_TRUE(LogicListener(listener.get()));
  ASSERT_TRUE(PulseUntilRunning());
  // The game's own broadcast function carries the orders to the logic.
  for (; frame < 40; ++frame) {
    Frames(1);
  }
  std::set<int32_t> selectedByComputer;
  for (const auto& selection : listener->selections) {
    EXPECT_NE(selection.player, kHuman);
    if (selection.player == kComputer) {
      selectedByComputer.insert(selection.id);
    }
  }
  EXPECT_FALSE(selectedByComputer.empty());
  // Each selection order sent in a frame is the logic's in the next.
  std::vector<SentPackage> sent;
  RecordBroadcasts(sent, frame);
  listener->selections.clear();
  COrderPackage* probe = GenerateSelectionOrder(kComputer, 1, false, true);
  const int16_t selectKind = probe->Kind;
  DeleteOrderPackage(probe);
  for (; frame < 200; ++frame) {
    Frames(1);
  }
  // Keyed by player as well: the police bot selects its own units, and a
  // selection is only the logic's under the player that ordered it.
  std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> selectedAt;
  for (const auto& selection : listener->selections) {
    selectedAt[{selection.player, selection.frame}].insert(selection.id);
  }
  std::map<int32_t, int32_t> checkedBy;
  for (const SentPackage& order : sent) {
    EXPECT_NE(order.bot, kHuman);
    if (order.kind != selectKind || order.frame + 1 >= frame) {
      continue;
    }
    // A selection names its thing in bytes 4-7.
    ASSERT_GE(order.bytes.size(), 8u) << bot_play::Describe(order);
    const int32_t id = bot_play::PayloadInt32(order.bytes.data(), 4);
    // Thing 0 clears the selection: nothing is selected.
    if (id == 0) {
      continue;
    }
    const std::set<int32_t>& during = selectedAt[std::make_pair(order.bot, order.frame)];
    const std::set<int32_t>& after = selectedAt[std::make_pair(order.bot, order.frame + 1)];
    EXPECT_EQ(during.count(id), 0u) << bot_play::Describe(order);
    EXPECT_EQ(after.count(id), 1u) << bot_play::Describe(order);
    ++checkedBy[order.bot];
  }
  // The police bot checks from the start, so it selects within these frames.
  EXPECT_GT(checkedBy[kComputer], 0);
  EXPECT_GT(checkedBy[kPolice], 0);
}

TEST_F(ComputerPlayerGameTest, TheLocalPlayersBotRunsNothing) {
  ASSERT_TRUE(PlayLevel("botlevel"));
  YBBot* local = LevelLoader->BotList->GetBot(kHuman);
  YBBot* computer = LevelLoader->BotList->GetBot(kComputer);
  // Each waits with a unit of its player: player 1's leader, player 2's.
  YBTask* localTask = local->AddTask(new YBTaskWait);
  localTask->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{kHumanLeader});
  YBTask* computerTask = computer->AddTask(new YBTaskWait);
  computerTask->Assignment = std::make_unique<YBIdentifierList>(
      std::vector<int32_t>{bot_play::BotPlayLevel::PlannedIds(true).computerCrew[0]});
  std::vector<SentPackage> sent;
  int32_t frame = 0;
  RecordBroadcasts(sent, frame);
  // Before the controller's first realisation, which drops idle tasks.
  for (; frame < 10; ++frame) {
    Frames(1);
  }
  EXPECT_TRUE(computerTask->IsStarted());
  ASSERT_EQ(local->GetTaskCount(), 1);
  EXPECT_FALSE(localTask->IsStarted());
  for (const SentPackage& order : sent) {
    EXPECT_NE(order.bot, kHuman) << bot_play::Describe(order);
  }
}

TEST_F(ComputerPlayerGameTest, ASaveKeepsTheControllerAndTheBotsTasks) {
  ASSERT_TRUE(PlayLevel("botlevel"));
  // Past two realisations: the crews carry tasks.
  Frames(40);
  YBMasterMind* controller = LevelLoader->MasterMind.get();
  auto* rioter = dynamic_cast<YBUnit*>(controller->GetThing(bot_play::BotPlayLevel::PlannedIds(true).computerCrew[3]));
  ASSERT_NE(rioter, nullptr);
  controller->AddCriminal(rioter, 0.5f);
  std::map<int32_t, std::vector<int32_t>> tasks;
  for (int32_t player : {kComputer, kPolice}) {
    tasks[player] = TaskKinds(*LevelLoader->BotList->GetBot(player));
  }
  ASSERT_FALSE(tasks[kComputer].empty());
  const std::vector<int32_t> objectives = ObjectiveKinds(*controller);
  const std::vector<uint32_t> criminals = CriminalIds(*controller);
  ASSERT_FALSE(criminals.empty());
  ASSERT_TRUE(Game->SaveGame(1, "crews", "crews"));
  EXPECT_FALSE(MemberBytes(SavePath("crews"), "MasterMind").empty());
  EXPECT_FALSE(MemberBytes(SavePath("crews"), "BotList").empty());

  // The bots as the game made them from the save, before its first frame:
  // when the logic tells of the level's first thing.
  std::map<int32_t, std::vector<int32_t>> loadedTasks;
  std::vector<std::string> startedTasks;
  std::unique_ptr<FirstThingListener, tObjectDestroyer> probe(new FirstThingListener([&] {
    for (int32_t player : {kComputer, kPolice}) {
      const YBBot* bot = LevelLoader->BotList->GetBot(player);
      loadedTasks[player] = TaskKinds(*bot);
      for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
        if (bot->GetTask(index)->IsStarted()) {
          startedTasks.push_back(bot->GetTask(index)->GetText());
        }
      }
    }
  }));
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", SavePath("crews").c_str());
  Game->RunGame();
  ASSERT_TRUE(LogicListener(probe.get()));
  ASSERT_TRUE(PulseUntilRunning());
  EXPECT_EQ(loadedTasks, tasks);
  EXPECT_EQ(startedTasks, std::vector<std::string>{});
  controller = LevelLoader->MasterMind.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetBots(), LevelLoader->BotList.get());
  EXPECT_EQ(ObjectiveKinds(*controller), objectives);
  EXPECT_EQ(CriminalIds(*controller), criminals);
  EXPECT_FALSE(LogHas("Couldn't load the saved bot list"));
  Frames(2);
  EXPECT_EQ(Engine->Level, GameLevel);
}

// A save whose controller or bot list does not load is refused whole, as
// one whose logic does not load: the game goes back to the main menu
// rather than play on with its computer players stripped (a blank
// controller, or the level's bots in place of the saved ones).
TEST_F(ComputerPlayerGameTest, ASaveWhoseComputerPlayersDoNotLoadIsRefusedWhole) {
  ASSERT_TRUE(PlayLevel("botlevel"));
  Frames(40);
  ASSERT_GT(LevelLoader->BotList->GetBot(kComputer)->GetTaskCount(), 0);
  ASSERT_TRUE(Game->SaveGame(1, "whole", "whole"));
  const std::string whole = SavePath("whole");
  const std::vector<int32_t> objectives = ObjectiveKinds(*LevelLoader->MasterMind);
  const int32_t tasks = LevelLoader->BotList->GetBot(kComputer)->GetTaskCount();
  const auto cut = [](std::string bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
  };
  // The record's class name written over: another class's record.
  const auto renamed = [](std::string bytes) {
    const size_t at = bytes.find("YB");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
      bytes.replace(at, 2, "QQ");
    }
    return bytes;
  };
  const auto last = [](std::string bytes) {
    bytes.pop_back();
    return bytes;
  };
  struct Case {
    const char* name;
    const char* member;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"controller cut short", "MasterMind", cut},
      {"controller without its last byte", "MasterMind", last},
      {"controller of another class", "MasterMind", renamed},
      {"bot list cut short", "BotList", cut},
      {"bot list without its last byte", "BotList", last},
      {"bot list of another class", "BotList", renamed},
  };
  // The player has a profile: the main menu shows rather than the identity page.
  MenuLevel->ProfileList->CreateProfile();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::pair<std::string, std::string>> members;
    for (const char* member : {"save", "cogito", "MasterMind", "BotList"}) {
      const std::string bytes = MemberBytes(whole, member);
      ASSERT_GT(bytes.size(), 16u) << member;
      members.emplace_back(member, std::string(member) == test.member ? test.damage(bytes) : bytes);
    }
    const std::string path = WriteSave("damaged", members);
    const size_t refusals = LogCount("(INT) Couldn't load the computer players of level ");
    // As the load page starts a saved game: the running game's page first.
    MenuLevel->ShowPage(6);
    ASSERT_NE(YGMenuNotice::Current(), nullptr);
    ASSERT_FALSE(YGMenuNotice::Current()->Shown());
    Game->StartSinglePlayer();
    std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
    Game->RunGame();
    // Until the game's start has refused it and the menus show.
    for (int32_t pulse = 0;
         pulse < 60 && (LogCount("(INT) Couldn't load the computer players of level ") == refusals ||
                        Engine->Level != MenuLevel || MenuLevel->CurrentPage != 5);
         ++pulse) {
      Pulse();
    }
    EXPECT_EQ(Engine->Level, MenuLevel);
    EXPECT_EQ(MenuLevel->CurrentPage, 5);
    EXPECT_EQ(GameLevel, nullptr);
    EXPECT_EQ(LogCount("(INT) Couldn't load the computer players of level "), refusals + 1);
    EXPECT_EQ(LevelLoader == nullptr ? nullptr : LevelLoader->MasterMind.get(), nullptr);
    // The player is told, over the main menu, not only the log.
    Pulse();
    const YGMenuNotice& notice = *YGMenuNotice::Current();
    EXPECT_TRUE(notice.Shown());
    EXPECT_TRUE(notice.Animating);
    EXPECT_NE(notice.Text().find("saved game could not be loaded"), std::string::npos) << notice.Text();
    const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
    EXPECT_EQ(platform::testing::PresentedPixel(frame, notice.Left, notice.Top), ConvertRGB(MenuAccentColour()));
    Game->Clear();
  }
  // The whole save loads whole.
  Game->StartSinglePlayer();
  ASSERT_TRUE(Reload(whole));
  ASSERT_NE(LevelLoader->MasterMind, nullptr);
  EXPECT_EQ(ObjectiveKinds(*LevelLoader->MasterMind), objectives);
  EXPECT_EQ(LevelLoader->BotList->GetBot(kComputer)->GetTaskCount(), tasks);
  EXPECT_EQ(LevelLoader->MasterMind->GetBots(), LevelLoader->BotList.get());
  Frames(2);
  EXPECT_EQ(Engine->Level, GameLevel);
}

}  // namespace
}  // namespace game_testing
