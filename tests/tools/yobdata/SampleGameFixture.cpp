/*
 * Starts the game program on the first run's sample data for a test. SetUp points the profile's
 * sources at the data folder and its disc folder, starts the runtime, dispatches an activation and
 * a mid-screen pointer move, then opens the global archive and makes it current; TearDown stops
 * the logic and comms and closes that archive before the framework's own teardown. PlayLevel then
 * starts a level the way the menus do.
 */
#include "SampleGameFixture.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "SampleData.h"
#include "SampleProgram.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/LogicLifecycle.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "tools/yobdata/Manifest.h"

namespace yobdata_testing {

// The loop stops one short of the end, so a name no level has yields the last index: with three
// levels, 2. An empty list yields 0.
size_t SampleGame::IndexOf(const std::string& name) {
  size_t index = 0;
  while (index + 1 < levels::SampleLevels().size() && levels::SampleLevels()[index].description.name != name) {
    ++index;
  }
  return index;
}

void SampleGame::SetUp() {
  FrameworkTest::SetUp();
  data = FirstRun();
  ASSERT_TRUE(std::filesystem::is_directory(data)) << data;
  Profile()["Source/Shared"] = platform::GameFileName(data.string());
  Profile()["Source/Compound"] = "Shared";
  Profile()["Source/CDFolder"] = (data / manifest::kCdFolder).string();
  Profile()["Source/Audio"] = "CD";
  // Runs after the source settings, so a test's own settings can replace them, and before they are
  // written out.
  Configure();
  WriteConfiguration(kStartRecord.configurationName, Profile());
  ASSERT_EQ(InitializeRTS(&kStartRecord, ConstructGame, DestructGame), RTSSuccess);
  ASSERT_NE(Game, nullptr);
  ASSERT_TRUE(Pulse());
  platform::testing::InjectMessage({platform::MessageKind::Activate, 1});
  // The pointer rests mid-screen, away from the scroll strips.
  platform::testing::InjectMessage({platform::MessageKind::MouseMove, 0, kScreenWidth / 2, kScreenHeight / 2, 0});
  platform::Message taken;
  // Draining the queue here dispatches both injected messages before the test's first pulse.
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
  RTS().surfacesValid = true;
  global = OpenCompound(platform::GameFileName((data / manifest::kGlobalArchive).string()).c_str(), false);
  ASSERT_NE(global, nullptr);
  SetCompound(global);
}

void SampleGame::TearDown() {
  LogicStop();
  CommsDestroy();
  // Another compound a test made current is left as it stands.
  if (GetCompound() == global) {
    SetCompound(nullptr);
  }
  if (global != nullptr) {
    CloseCompound(global);
    global = nullptr;
  }
  FrameworkTest::TearDown();
}

bool SampleGame::PlayLevel() {
  // The menus name a level by its path without ".lmp".
  const std::filesystem::path file = data / Level().description.file.substr(0, Level().description.file.size() - 4);
  Game->StartSinglePlayer();
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", Level().description.name.c_str());
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", platform::GameFileName(file.string()).c_str());
  Game->SavedGame[0] = '\0';
  Game->StartGame();
  // Gives the game at most 30 pulses to make its game level the engine's level with a nonzero
  // count; after that it reports failure.
  for (int32_t pulse = 0; pulse < 30; ++pulse) {
    if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
      return true;
    }
    Pulse();
  }
  return false;
}

// Null when no game level runs or it is not a YGGameLevel.
YGGameLevel* SampleGame::Running() { return dynamic_cast<YGGameLevel*>(GameLevel); }

}  // namespace yobdata_testing
