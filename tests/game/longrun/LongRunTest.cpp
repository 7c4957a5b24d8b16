// A long single-player game on the sample data: a looting sample level,
// played by three computer players, runs the whole game (the comms gate, the
// computer players, the logic, the panels, the view and the drawing at 800 x
// 600 x 16) in the test build: 4,000 frames in `make test`, 20,000 under
// `make soak`. Its endings are switched off: a computer player that met the
// level's goal would win it, and the game end for the onlooker, long before
// 20,000 frames. Nothing else of the level changes: every move comes from
// the computer players' own objectives. The controller plays players 0-3,
// so the level seats the second rival gang as player 1 (player 1's own gang)
// beside the rival gang and the police, and the local player watches from
// the onlooker's seat. The test checks that each of the three computer
// players has its bot run tasks and send orders, that its units move, and
// that some unit moves in every 1,000 frames of the run to its end: growth
// checks over a still picture would prove nothing. The sanitizers of that
// build end the test at the first report. Twenty times in the run the tables
// that a leak would grow are counted: none may keep growing, the store of
// colour variants among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "SampleData.h"
#include "SampleProgram.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/YLThing.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/Compound.h"
#include "runtime/Graphics.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "runtime/Regions.h"
#include "runtime/Sounds.h"
#include "support/DebugLogReader.h"
#include "support/FramePictures.h"
#include "support/SoakLength.h"
#include "support/TempFolder.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
const uint32_t kFrames = testing_support::SoakLength(4000, 20000);
const uint32_t kSampleEvery = kFrames / 20;
// Passes of the engine before the level runs, and per logic frame at most:
// the logic runs its frame when one is due, so a pass without one is fine,
// but a game that stopped computing is not.
constexpr int32_t kStartBound = 30;
constexpr uint32_t kPassesPerFrameBound = 4;
// Some unit of a computer player moves in each stretch of this many frames.
constexpr uint32_t kMoveWindow = 1000;

// The counts of one sample.
struct Sample {
  uint32_t frame = 0;
  std::map<std::string, int32_t> counts;
};

// Whether a level's gangs loot: a money objective among its objectives.
bool GangsLoot(const levels::SampleLevel& level) {
  const std::vector<levels::ObjectivePlan>& objectives = level.description.objectives;
  return std::any_of(objectives.begin(), objectives.end(),
                     [](const levels::ObjectivePlan& plan) { return plan.kind == "YBObjectiveMoney"; });
}

// The level the long run plays: Level11, whose rival gangs loot the shops
// and whose police watch the bank. The rival gang and the police keep at it
// to the end of the soak's 20,000 frames; the second gang's bot runs out of
// work after some 6,500.
constexpr const char* kLongRunLevel = "Level11";

const levels::SampleLevel* LongRunLevel() {
  for (const levels::SampleLevel& level : levels::SampleLevels()) {
    if (level.description.name == kLongRunLevel) {
      return &level;
    }
  }
  return nullptr;
}

using yobdata_testing::WriteConfiguration;

// Where a unit stands (logic cells), and whose it is.
struct UnitPlace {
  std::pair<int32_t, int32_t> place;
  int32_t owner = 0;
};

// Where each unit of the given players stands now, by thing id (the level's
// thing views are indexed by id, so their table's size bounds the ids).
std::map<int32_t, UnitPlace> UnitPlaces(const std::vector<int32_t>& players) {
  std::map<int32_t, UnitPlace> places;
  const auto* running = dynamic_cast<const YGYobbozerzLevel*>(GameLevel);
  const int32_t ids = running == nullptr ? 0 : static_cast<int32_t>(running->Things.size());
  for (int32_t id = 1; id < ids; ++id) {
    const auto* thing = static_cast<const YLThing*>(DebugGetThing(id));
    if (thing != nullptr && thing->Info != nullptr && UnitOf(thing) != nullptr &&
        std::count(players.begin(), players.end(), thing->GetOwner()) > 0) {
      places[id] = {{thing->Info->X, thing->Info->Y}, thing->GetOwner()};
    }
  }
  return places;
}

// The stretches of kMoveWindow frames, up to the run's end, in which no unit
// that stood in both of two passes in a row changed its place, from the
// count of such moves in each stretch.
std::string StillStretches(const std::vector<int32_t>& moves) {
  std::string still;
  for (size_t window = 0; window < moves.size(); ++window) {
    if (moves[window] == 0) {
      still += (still.empty() ? "" : ", ") + std::to_string(window * kMoveWindow) + "-" +
               std::to_string((window + 1) * kMoveWindow);
    }
  }
  return still;
}

class LongRunTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    data = yobdata_testing::FirstRun();
    ASSERT_TRUE(std::filesystem::is_directory(data)) << data;
    // The level is built before the program starts: the builder runs a
    // logic of its own.
    const levels::SampleLevel* played = LongRunLevel();
    ASSERT_NE(played, nullptr) << kLongRunLevel;
    ASSERT_TRUE(GangsLoot(*played)) << kLongRunLevel;
    level = levels::WithoutEndings(levels::WithSecondRivalGang(played->description));
    levelPath = testing_support::TestFolder() / std::filesystem::path(level.file).filename();
    std::string failure;
    ASSERT_TRUE(levels::WriteLevel(level, levelPath.string(), failure)) << failure;

    Profile()["Source/Shared"] = platform::GameFileName(data.string());
    Profile()["Source/Compound"] = "Shared";
    Profile()["Source/CDFolder"] = (data / manifest::kCdFolder).string();
    Profile()["Source/Audio"] = "CD";
    // A long run's every line would fill the disk: the log keeps only
    // what goes wrong.
    Profile()["Debug/Mode"] = "Off";
    WriteConfiguration(kStartRecord.configurationName, Profile());
    ASSERT_EQ(InitializeRTS(&kStartRecord, ConstructGame, DestructGame), RTSSuccess);
    ASSERT_NE(Game, nullptr);
    ASSERT_TRUE(Pulse());
    platform::testing::InjectMessage({platform::MessageKind::Activate, 1});
    // The pointer rests mid-screen, away from the scroll strips.
    platform::testing::InjectMessage({platform::MessageKind::MouseMove, 0, kScreenWidth / 2, kScreenHeight / 2, 0});
    platform::Message taken;
    while (platform::GameQueue().Take(taken)) {
      DispatchRTSMessage(taken);
    }
    RTS().surfacesValid = true;
    global = OpenCompound(platform::GameFileName((data / manifest::kGlobalArchive).string()).c_str(), false);
    ASSERT_NE(global, nullptr);
    SetCompound(global);
  }

  void TearDown() override {
    LogicStop();
    CommsDestroy();
    if (GetCompound() == global) {
      SetCompound(nullptr);
    }
    if (global != nullptr) {
      CloseCompound(global);
      global = nullptr;
    }
    FrameworkTest::TearDown();
  }

  // A single-player game of the level, as the menus start one.
  bool PlayLevel() {
    const std::string file = levelPath.string().substr(0, levelPath.string().size() - 4);
    Game->StartSinglePlayer();
    // The game seats a single player as player 1; here player 1 is a
    // computer player, and the local player only watches.
    Game->LocalPlayer = levels::kOnlookerPlayer;
    std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", level.name.c_str());
    std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", platform::GameFileName(file).c_str());
    Game->SavedGame[0] = '\0';
    Game->StartGame();
    for (int32_t pass = 0; pass < kStartBound; ++pass) {
      if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
        return true;
      }
      Pulse();
    }
    return false;
  }

  static Sample Count(uint32_t frame) {
    Sample sample;
    sample.frame = frame;
    const auto* running = dynamic_cast<const YGYobbozerzLevel*>(GameLevel);
    sample.counts["thing views"] =
        running == nullptr ? 0
                           : static_cast<int32_t>(std::count_if(running->Things.begin(), running->Things.end(),
                                                                [](const YGThing* view) { return view != nullptr; }));
    sample.counts["thing table size"] = running == nullptr ? 0 : static_cast<int32_t>(running->Things.size());
    sample.counts["logic things"] = GetThingCount();
    sample.counts["graphics"] = LiveGraphicCount();
    sample.counts["level graphic list"] =
        GameLevel != nullptr && GameLevel->GraphicList ? GameLevel->GraphicList->Count : 0;
    sample.counts["engine graphic list"] = Engine != nullptr && Engine->GraphicList ? Engine->GraphicList->Count : 0;
    sample.counts["regions"] = RegionCount();
    sample.counts["sound voices"] = LiveSoundCount();
    // The store makes a variant for each move, direction and colour the
    // first time it is shown, and a long game keeps showing new ones: the
    // store levels off only because the unused ones go past its budget.
    const YGDynamicResourceController* variants = YGDynamicResourceController::Current();
    sample.counts["colour variants"] = variants != nullptr ? variants->Count : 0;
    sample.counts["colour variant kB"] = variants != nullptr ? static_cast<int32_t>(variants->GraphicBytes / 1024) : 0;
    return sample;
  }

  // The pictures of the last run stay in the build tree.
  static std::filesystem::path Pictures() { return std::filesystem::path(LONGRUN_PICTURES); }

  std::filesystem::path data;
  levels::LevelDescription level;
  std::filesystem::path levelPath;
  CompoundHandle global = nullptr;
};

// A count grows without bound when the second half of the run holds a
// sample above everything the first half reached by more than a little
// (units die and are replaced, effects come and go), or when it rose at
// every sample of the second half.
std::string Growth(const std::vector<Sample>& samples, const std::string& name) {
  const size_t half = samples.size() / 2;
  int32_t firstHalfHighest = 0;
  for (size_t index = 0; index < half; ++index) {
    firstHalfHighest = std::max(firstHalfHighest, samples[index].counts.at(name));
  }
  const int32_t margin = std::max(8, firstHalfHighest / 10);
  bool roseEveryTime = half + 1 < samples.size();
  for (size_t index = half; index < samples.size(); ++index) {
    const int32_t value = samples[index].counts.at(name);
    if (value > firstHalfHighest + margin) {
      return name + " reached " + std::to_string(value) + " at frame " + std::to_string(samples[index].frame) +
             ", above the first half's highest " + std::to_string(firstHalfHighest);
    }
    if (index > half && value <= samples[index - 1].counts.at(name)) {
      roseEveryTime = false;
    }
  }
  return roseEveryTime ? name + " rose at every sample of the second half" : "";
}

std::string Table(const std::vector<Sample>& samples) {
  std::string text = "frame";
  for (const auto& [name, count] : samples.front().counts) {
    text += " | " + name;
  }
  text += "\n";
  for (const Sample& sample : samples) {
    text += std::to_string(sample.frame);
    for (const auto& [name, count] : sample.counts) {
      text += " | " + std::to_string(count);
    }
    text += "\n";
  }
  return text;
}

// The computer players of the level that the controller plays: the gangs'
// and the police's seats among players 0-3, in player order.
std::vector<int32_t> PlayedComputerPlayers(const levels::LevelDescription& level) {
  std::vector<int32_t> played;
  for (size_t player = 0; player < level.players.size() && player < static_cast<size_t>(YBMasterMind::kPlayers);
       ++player) {
    if (level.players[player].seat == levels::Seat::Rival || level.players[player].seat == levels::Seat::Police) {
      played.push_back(static_cast<int32_t>(player));
    }
  }
  return played;
}

TEST_F(LongRunTest, TheComputerPlayersPlayALongGameAndNoTableKeepsGrowing) {
  ASSERT_TRUE(PlayLevel()) << testing_support::ReadDebugLog();
  ASSERT_NE(LevelLoader, nullptr);
  ASSERT_NE(LevelLoader->BotList, nullptr);
  EXPECT_EQ(LevelLoader->BotList->Count, static_cast<int32_t>(level.players.size()));
  EXPECT_EQ(LevelLoader->LocalPlayer, levels::kOnlookerPlayer);
  // The logic's players past the neutral one: the three computer players
  // and the onlooker.
  EXPECT_EQ(GetPlayerCount(), levels::kOnlookerPlayer);
  const std::vector<int32_t> computerPlayers = PlayedComputerPlayers(level);
  ASSERT_EQ(computerPlayers,
            (std::vector<int32_t>{levels::kSecondRivalPlayer, levels::kRivalPlayer, levels::kPolicePlayer}));
  // Each computer player's orders are counted on their way to the comms
  // gate, and its units' places kept to see them move.
  std::map<uint32_t, int32_t> orders;
  for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
    if (auto* bot = dynamic_cast<YBBot*>(item); bot != nullptr) {
      const uint32_t player = bot->ID;
      bot->SetBroadcast([&orders, player](COrderPackage* package) {
        ++orders[player];
        CommsSend(package);
      });
    }
  }
  std::map<int32_t, UnitPlace> startPlaces = UnitPlaces(computerPlayers);
  std::erase_if(startPlaces, [](const auto& unit) { return unit.first >= levels::kFirstLevelThingId; });
  for (int32_t id = levels::kLeaderId; id < levels::kFirstGangId + levels::kGangSize; ++id) {
    EXPECT_EQ(startPlaces[id].owner, levels::kSecondRivalPlayer) << id;
  }
  std::map<int32_t, bool> moved;
  // Each pass's places against the last pass's, counted in stretches.
  std::vector<int32_t> movesInWindow(kFrames / kMoveWindow, 0);
  std::map<int32_t, UnitPlace> lastPlaces = startPlaces;
  Pulse();
  EXPECT_TRUE(testing_support::SavePresentedFrame(Pictures(), "1-level-started"));

  const uint32_t firstFrame = GetFrame();
  // Passes in which each player's bot held tasks.
  std::map<uint32_t, int32_t> tasksSeen;
  std::vector<Sample> samples;
  uint32_t played = 0;
  uint64_t passes = 0;
  while (played < kFrames) {
    ASSERT_EQ(Engine->Level, GameLevel) << "the level ended at frame " << played << " (menu page "
                                        << (MenuLevel != nullptr ? MenuLevel->CurrentPage : -1) << ")";
    ASSERT_LE(passes, static_cast<uint64_t>(played + 1) * kPassesPerFrameBound)
        << "the logic stopped at frame " << played;
    Pulse();
    ++passes;
    for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
      if (const auto* bot = dynamic_cast<const YBBot*>(item); bot != nullptr && bot->ID < 8) {
        tasksSeen[bot->ID] += bot->GetTaskCount() > 0 ? 1 : 0;
      }
    }
    std::map<int32_t, UnitPlace> places = UnitPlaces(computerPlayers);
    for (const auto& [id, unit] : places) {
      if (const auto start = startPlaces.find(id); start != startPlaces.end() && start->second.place != unit.place) {
        moved[id] = true;
      }
      if (const auto last = lastPlaces.find(id);
          last != lastPlaces.end() && last->second.place != unit.place && played / kMoveWindow < movesInWindow.size()) {
        ++movesInWindow[played / kMoveWindow];
      }
    }
    lastPlaces = std::move(places);
    const uint32_t now = GetFrame() - firstFrame;
    if (now / kSampleEvery != played / kSampleEvery) {
      samples.push_back(Count(now));
      // A run of minutes says how far it got.
      std::printf("frame %u\n", now);
      std::fflush(stdout);
    }
    if (now / (kFrames / 2) != played / (kFrames / 2)) {
      EXPECT_TRUE(testing_support::SavePresentedFrame(Pictures(), "2-frame-" + std::to_string(now)));
    }
    played = now;
  }
  ASSERT_GE(samples.size(), static_cast<size_t>(kFrames / kSampleEvery));
  // Each of the three computer players had its bot run tasks and send
  // orders, and some of its units moved.
  std::map<int32_t, int32_t> unitsMoved;
  for (const auto& [id, hasMoved] : moved) {
    unitsMoved[startPlaces[id].owner] += hasMoved ? 1 : 0;
  }
  for (int32_t player : computerPlayers) {
    std::printf("player %d: %d passes with tasks, %d orders, %d units moved\n", static_cast<int>(player),
                tasksSeen[static_cast<uint32_t>(player)], orders[static_cast<uint32_t>(player)], unitsMoved[player]);
    EXPECT_GT(tasksSeen[static_cast<uint32_t>(player)], 0) << "player " << player;
    EXPECT_GT(orders[static_cast<uint32_t>(player)], 0) << "player " << player;
    EXPECT_GT(unitsMoved[player], 0) << "player " << player;
  }
  std::printf("unit moves in each %u frames:", kMoveWindow);
  for (const int32_t moves : movesInWindow) {
    std::printf(" %d", static_cast<int>(moves));
  }
  std::printf("\n");
  EXPECT_EQ(StillStretches(movesInWindow), "") << "no unit of a computer player moved in these frames";
  std::printf("Counts every %u frames:\n%s", kSampleEvery, Table(samples).c_str());
  for (const auto& [name, count] : samples.front().counts) {
    EXPECT_EQ(Growth(samples, name), "") << Table(samples);
  }
}

}  // namespace
