#pragma once

// The game program started on the data folder the data tool wrote, as a
// player starts it, and the input a player gives it.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "FrameworkFixture.h"
#include "SampleData.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"
#include "logic/core/LogicLifecycle.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/SampleLevels.h"

namespace yobdata_testing {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kEscape = 27;
constexpr int32_t kEnter = 13;
// Control held with a letter: the cheat box collects it.
constexpr uint32_t kControl = 8;
// Pulses the splashes and the intro may take when skipped by keys, and a
// page to settle once shown.
constexpr int32_t kStartBound = 400;
constexpr int32_t kSettle = 5;

inline void WriteConfiguration(const char* fileName, const std::map<std::string, std::string>& settings) {
  std::map<std::string, std::string> sections;
  for (const auto& [key, value] : settings) {
    const size_t slash = key.find('/');
    sections[key.substr(0, slash)] += key.substr(slash + 1) + "=" + value + "\n";
  }
  std::ofstream file(fileName, std::ios::binary);
  for (const auto& [section, entries] : sections) {
    file << "[" << section << "]\n" << entries;
  }
}

// "Profiles" in the start-up folder with one current profile.
inline void WriteOneProfile() {
  std::unique_ptr<YGProfileList, tObjectDestroyer> list(new YGProfileList);
  list->CreateProfile();
  list->RenameCurrent("ROZAV", "");
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenNew(1024, 1, 0));
  ASSERT_NE(stream.SetGrowth(1024), 0u);
  ASSERT_TRUE(list->SaveToStream(&stream));
  std::ofstream("Profiles", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.buffer), static_cast<std::streamsize>(stream.position));
}

inline void Send(const platform::Message& message) {
  platform::testing::InjectMessage(message);
  platform::Message taken;
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
}

inline void Key(int32_t code) {
  Send({platform::MessageKind::KeyDown, static_cast<uint32_t>(code), 0, 0, 0});
  Send({platform::MessageKind::KeyUp, static_cast<uint32_t>(code), 0, 0, 0});
}

inline void Click(int32_t x, int32_t y) {
  Send({platform::MessageKind::MouseMove, 0, x, y, 0});
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, 1});
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
}

// The game program on the sample data, configured as the data tool
// configures it for `make run`, but with the start-up folder (profiles,
// saves) the test's own: the global archive, movies and levels come from
// the data folder, the disc from its "cd" folder. 32 bits a pixel, so the
// presented colours are the drawn ones.
class SampleProgram : public framework_testing::FrameworkTest {
 protected:
  void TearDown() override {
    LogicStop();
    CommsDestroy();
    FrameworkTest::TearDown();
  }

  bool StartProgram(bool withProfile) {
    const std::filesystem::path data = yobdata_testing::FirstRun();
    if (!std::filesystem::is_directory(data)) {
      ADD_FAILURE() << data << " was not written";
      return false;
    }
    Profile()["Source/Name"] = platform::GameFileName((data / manifest::kGlobalArchive).string());
    Profile()["Source/Shared"] = platform::GameFileName(data.string());
    for (const char* kind : {"Source/Compound", "Source/Graphic", "Source/Sound", "Source/Movie"}) {
      Profile()[kind] = "Shared";
    }
    Profile()["Source/CDFolder"] = (data / manifest::kCdFolder).string();
    Profile()["Source/Audio"] = "CD";
    Profile()["DirectDraw/BitsPerPixel"] = "32";
    if (withProfile) {
      WriteOneProfile();
    }
    WriteConfiguration(kStartRecord.configurationName, Profile());
    if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr ||
        MenuLevel == nullptr || !Pulse()) {
      return false;
    }
    Send({platform::MessageKind::Activate, 1});
    Send({platform::MessageKind::MouseMove, 0, kScreenWidth / 2, kScreenHeight / 2, 0});
    RTS().surfacesValid = true;
    return true;
  }

  // Skips the splashes and the intro with keys, as a player would, until
  // the start-up page (the main menu, or the identity page without a
  // profile) shows and has settled.
  bool SkipToStartUpPage() {
    for (int32_t pulse = 0; pulse < kStartBound; ++pulse) {
      const int32_t page = MenuLevel->CurrentPage;
      if (page == 5 || page == 11) {
        Frames(kSettle);
        return true;
      }
      if (pulse % 10 == 9) {
        Key(kEscape);
      }
      Pulse();
    }
    return false;
  }

  void Frames(int32_t count) {
    for (int32_t frame = 0; frame < count; ++frame) {
      Pulse();
    }
  }

  bool ShowPage(int32_t page) {
    MenuLevel->ShowPage(page);
    Frames(kSettle);
    return Engine->Level == MenuLevel;
  }

  // A single-player game of the sample level, started as the season page's
  // start button starts one; pulses until its game level runs.
  bool PlayLevel(const levels::SampleLevel& level) {
    const std::string file = level.description.file.substr(0, level.description.file.size() - 4);
    // The menus show page 6 while a game runs.
    MenuLevel->ShowPage(6);
    Game->StartSinglePlayer();
    std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", level.description.name.c_str());
    std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s",
                  platform::GameFileName((yobdata_testing::FirstRun() / file).string()).c_str());
    Game->SavedGame[0] = '\0';
    Game->StartGame();
    for (int32_t pulse = 0; pulse < 60; ++pulse) {
      if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
        return true;
      }
      Pulse();
    }
    return false;
  }

  static YGGameLevel* Running() { return dynamic_cast<YGGameLevel*>(GameLevel); }

  static void Type(const std::string& word) {
    for (const char letter : word) {
      Running()->OnGameKey(std::toupper(static_cast<unsigned char>(letter)), kControl, true);
    }
  }

  bool PulseUntilPage(int32_t page, int32_t bound) {
    for (int32_t pulse = 0; pulse < bound; ++pulse) {
      if (Engine->Level == MenuLevel && MenuLevel->CurrentPage == page) {
        Frames(kSettle);
        return true;
      }
      Pulse();
    }
    return false;
  }
};

}  // namespace yobdata_testing
