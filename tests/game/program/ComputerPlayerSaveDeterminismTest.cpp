// A saved single-player game with computer players goes on as the unsaved
// game does, each time it is loaded: in this process and in others.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComputerPlayerLevel.h"
#include "GameFixture.h"
#include "OlderTaskRecords.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskBeer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "platform/FileSystem.h"
#include "runtime/CdAudio.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/bot/BotMidTaskLevel.h"
#include "tests/bot/BotPlayRecord.h"
#include "tests/logic/scenario/Scenario.h"

namespace game_testing {
namespace {

// Frames played after each load.
constexpr int32_t kFramesAfterLoad = 500;
// The frame from which the saves are taken: past the first realisations,
// with the crews at work.
constexpr uint32_t kFirstSaveFrame = 160;
constexpr int32_t kLastSaveFrame = 900;

YBBot* BotOf(int32_t player) { return LevelLoader->BotList->GetBot(player); }

// A started beer task of player 2 between two of its payments.
bool BeerBetweenPayments() {
  YBBot* bot = BotOf(bot_play::kComputer);
  for (int32_t index = 0; bot != nullptr && index < bot->GetTaskCount(); ++index) {
    auto* beer = dynamic_cast<YBTaskBeer*>(bot->GetTask(index));
    if (beer != nullptr && beer->IsStarted() && beer->PaymentCounter > 0 &&
        beer->PaymentCounter < YBTaskBeer::kPaymentCalls) {
      return true;
    }
  }
  return false;
}

struct SavePoint {
  const char* name;
  // The level played: the test level, or the one with the program
  // objectives that set up tasks to save in the middle of.
  const char* level;
  // True at the frame to save in.
  std::function<bool()> due;
};

constexpr char kLevel[] = "botlevel";
constexpr char kMidTaskLevel[] = "botmidtask";

const SavePoint kSavePoints[] = {
    {"CycleStart", kLevel, [] { return GetFrame() >= kFirstSaveFrame && GetFrame() % 16 == 0; }},
    {"CycleSecond", kLevel, [] { return GetFrame() >= kFirstSaveFrame && GetFrame() % 16 == 1; }},
    {"CycleLast", kLevel, [] { return GetFrame() >= kFirstSaveFrame && GetFrame() % 16 == 15; }},
    {"BeerBetweenPayments", kLevel,
     [] { return GetFrame() >= kFirstSaveFrame && GetFrame() % 16 == 7 && BeerBetweenPayments(); }},
    {"AdvancingCordon", kMidTaskLevel, [] { return bot_play::CordonAdvancing(BotOf(bot_play::kPolice)); }},
    {"DriveToTarget", kMidTaskLevel, [] { return bot_play::DrivingToTarget(BotOf(bot_play::kComputer)); }},
    {"BombFlight", kMidTaskLevel, [] { return bot_play::InBombFlight(BotOf(bot_play::kComputer)); }},
};

class ComputerPlayerSaveDeterminismTest : public ComputerPlayerGame,
                                          public ::testing::WithParamInterface<SavePoint> {
 protected:
  static std::filesystem::path RunFile(int32_t child) {
    return testing_support::TestFolder() / ("run" + std::to_string(child));
  }

  // Loads the save and plays on: every bot's orders (its broadcast
  // function wrapped from the moment the game made it, each package
  // stamped with the logic's frame) and the state hash after each frame.
  // No GoogleTest calls: a child process runs it too.
  bot_play::PlayRecord ContinueFrom(const std::string& path) {
    bot_play::PlayRecord run;
    int32_t frame = -1;
    std::unique_ptr<FirstThingListener, tObjectDestroyer> wrapper(
        new FirstThingListener([&] { RecordBroadcasts(run.sent, frame); }));
    std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
    Game->RunGame();
    if (!LogicListener(wrapper.get()) || !PulseUntilRunning()) {
      return {};
    }
    PlayOn(run, frame);
    return run;
  }

  // The unsaved game played on from its save, recorded the same way. A
  // load plays the frame it was saved in while it starts (its orders of
  // that frame stamped -1, no state recorded): so does this first.
  bot_play::PlayRecord ContinueUnsaved() {
    bot_play::PlayRecord run;
    int32_t frame = -1;
    RecordBroadcasts(run.sent, frame);
    Frames(1);
    PlayOn(run, frame);
    return run;
  }

  void PlayOn(bot_play::PlayRecord& run, int32_t& frame) {
    for (int32_t played = 0; played < kFramesAfterLoad; ++played) {
      frame = static_cast<int32_t>(GetFrame());
      Frames(1);
      run.hashes.push_back(scenario::StateHash());
    }
    // The game goes on with the game's own broadcast function.
    for (int32_t index = 0; index < LevelLoader->BotList->Count; ++index) {
      LevelLoader->BotList->GetBot(index)->SetBroadcast([](COrderPackage* package) { CommsSend(package); });
    }
  }
};

TEST_P(ComputerPlayerSaveDeterminismTest, LoadsOfOneSaveGoOnAsTheUnsavedGame) {
  const SavePoint& point = GetParam();
  if (std::string(point.level) != kLevel) {
    WriteLevel(ComputerPlayerLevel(bot_play::MidTaskExtras()), point.level);
  }
  ASSERT_TRUE(PlayLevel(point.level));
  while (!point.due() && GetFrame() < static_cast<uint32_t>(kLastSaveFrame)) {
    Frames(1);
  }
  ASSERT_TRUE(point.due()) << "no frame to save in up to " << kLastSaveFrame;
  ASSERT_TRUE(Game->SaveGame(1, point.name, point.name));
  const std::string path = SavePath(point.name);

  // Two children load the save while this process plays the unsaved game
  // on and then loads the save.
  // The disc's music streams on a thread of its own, which a child would
  // not have: the music stops first, and each game starts its own.
  StopCDAudio();
  pid_t children[2] = {-1, -1};
  for (int32_t child = 0; child < 2; ++child) {
    const std::filesystem::path file = RunFile(child);
    children[child] = testing_support::StartInChild([&] {
      // Blocks of varied size first, so the game's objects land elsewhere.
      std::vector<std::unique_ptr<uint8_t[]>> blocks;
      for (int32_t index = 0; index < 50 + 40 * child; ++index) {
        blocks.emplace_back(new uint8_t[static_cast<size_t>(16 + (index * 7919 + child * 131) % 5000)]);
      }
      try {
        bot_play::WriteRun(file, ContinueFrom(path));
      } catch (...) {
        std::_Exit(2);
      }
      std::_Exit(0);
    });
  }
  const bot_play::PlayRecord unsaved = ContinueUnsaved();
  const bot_play::PlayRecord loaded = ContinueFrom(path);
  int codes[2] = {0, 0};
  for (int32_t child = 0; child < 2; ++child) {
    codes[child] = testing_support::WaitForChild(children[child]);
  }
  ASSERT_EQ(unsaved.hashes.size(), static_cast<size_t>(kFramesAfterLoad));
  ASSERT_FALSE(unsaved.sent.empty());
  EXPECT_EQ(bot_play::FirstDifference(unsaved, loaded), "") << "load in this process";
  for (int32_t child = 0; child < 2; ++child) {
    ASSERT_EQ(codes[child], 0) << "child " << child;
    EXPECT_EQ(bot_play::FirstDifference(unsaved, bot_play::ReadRun(RunFile(child))), "") << "child " << child;
  }
}

INSTANTIATE_TEST_SUITE_P(SavePoints, ComputerPlayerSaveDeterminismTest, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) {
                           return std::string(info.param.name);
                         });

// A save made before each class of a task kept its play fields in a
// section of its own holds every task's fields one after the other. Such a
// save (this game's, its task records written as those builds wrote them)
// goes on as the unsaved game does: in the middle of a cordon's advance, a
// drive and a bomber's flight, whose tasks keep the most.
using OlderTaskRecordsTest = ComputerPlayerSaveDeterminismTest;

TEST_P(OlderTaskRecordsTest, ASaveWithTheOlderTaskRecordsGoesOnAsTheUnsavedGame) {
  const SavePoint& point = GetParam();
  WriteLevel(ComputerPlayerLevel(bot_play::MidTaskExtras()), point.level);
  ASSERT_TRUE(PlayLevel(point.level));
  while (!point.due() && GetFrame() < static_cast<uint32_t>(kLastSaveFrame)) {
    Frames(1);
  }
  ASSERT_TRUE(point.due()) << "no frame to save in up to " << kLastSaveFrame;
  ASSERT_TRUE(Game->SaveGame(1, point.name, point.name));
  std::vector<std::pair<std::string, std::string>> members;
  int32_t flattened = 0;
  for (const char* member : {"save", "cogito", "MasterMind", "BotList", "orders", "gore"}) {
    std::string bytes = MemberBytes(SavePath(point.name), member);
    if (std::string(member) == "MasterMind") {
      bytes = WithFlatTaskRecords(bytes, flattened);
    }
    if (!bytes.empty()) {
      members.emplace_back(member, bytes);
    }
  }
  ASSERT_GT(flattened, 0);
  const std::string older = WriteSave(std::string(point.name) + "Older", members);
  StopCDAudio();
  const bot_play::PlayRecord unsaved = ContinueUnsaved();
  const bot_play::PlayRecord loaded = ContinueFrom(older);
  ASSERT_EQ(unsaved.hashes.size(), static_cast<size_t>(kFramesAfterLoad));
  EXPECT_EQ(bot_play::FirstDifference(unsaved, loaded), "");
}

const SavePoint kMidTaskSavePoints[] = {kSavePoints[4], kSavePoints[5], kSavePoints[6]};

INSTANTIATE_TEST_SUITE_P(MidTaskSavePoints, OlderTaskRecordsTest, ::testing::ValuesIn(kMidTaskSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) {
                           return std::string(info.param.name);
                         });

// Saves this game made before each class of a task kept its play fields in
// a section of its own (older-saves/): the mid-task level saved during a
// drive and during a bomber's flight, in the frame each names, with the
// logic's state hash then. Each goes on as the unsaved game does. A game
// that now plays otherwise up to that frame cannot tell whether the save
// loads right: the test is skipped then, and OlderTaskRecordsTest, which
// makes its older records from this game's own saves, holds the older form
// to account alone.
struct OlderSave {
  const char* name;
  uint32_t frame;
  uint64_t hash;
};
const OlderSave kOlderSaves[] = {{"DriveToTarget", 69, 8960677773148510985u},
                                 {"BombFlight", 117, 3035428342041900935u}};

class OlderSaveTest : public ComputerPlayerSaveDeterminismTest {};

TEST_P(OlderSaveTest, AnOlderSaveGoesOnAsTheUnsavedGame) {
  const OlderSave* older = nullptr;
  for (const OlderSave& each : kOlderSaves) {
    older = std::string(each.name) == GetParam().name ? &each : older;
  }
  ASSERT_NE(older, nullptr);
  WriteLevel(ComputerPlayerLevel(bot_play::MidTaskExtras()), kMidTaskLevel);
  ASSERT_TRUE(PlayLevel(kMidTaskLevel));
  while (GetFrame() < older->frame) {
    Frames(1);
  }
  if (scenario::StateHash() != older->hash) {
    GTEST_SKIP() << "the game plays otherwise up to frame " << older->frame << " than the one that saved "
                 << older->name;
  }
  StopCDAudio();
  const bot_play::PlayRecord unsaved = ContinueUnsaved();
  const std::string path = platform::GameFileName(std::string(LUMO_OLDER_SAVES) + "/" + older->name + ".lmp");
  const bot_play::PlayRecord loaded = ContinueFrom(path);
  ASSERT_EQ(unsaved.hashes.size(), static_cast<size_t>(kFramesAfterLoad));
  EXPECT_EQ(bot_play::FirstDifference(unsaved, loaded), "");
}

INSTANTIATE_TEST_SUITE_P(OlderSaves, OlderSaveTest,
                         ::testing::Values(kSavePoints[5], kSavePoints[6]),
                         [](const ::testing::TestParamInfo<SavePoint>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace game_testing
