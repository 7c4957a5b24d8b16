// The game program started on the data folder the data tool wrote, as a
// player starts it: through the splashes and the intro to the menus, over
// the menu pages, into a sample level with its panels open, and out again.
// Everything the program asks the data for must be there, and what it
// shows must be drawn.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "SampleData.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGCheat.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGProfileList.h"
#include "logic/core/LogicLifecycle.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "support/DebugLogReader.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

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
constexpr int32_t kGameOverBound = 240;

// What the run-time, the framework and the game log when the data lacks
// something they ask for: a graphic, an alpha mask, a glyph, a sound, a
// movie, a member or a thing's media, or a named node left without data.
const char* const kMissingMedia[] = {
    "Cannot open the bitmap file", "Cannot load the graphic",   "LoadAlpha() Cannot",
    "Cannot load characters",      "LoadSound() Cannot",        "Cannot open the movie",
    "MISSING DATA",                "Couldn't load graphic",     "Couldn't load sound",
    "The sound cannot be found",   "not found; the move plays", "Couldn't find",
};

// A level carries its computer players one by one; only a saved game has
// the whole list, which the loader looks for first.
constexpr const char* kLevelWithoutBotList = "(INT) Couldn't find BotList in game ";

std::vector<std::string> MissingMediaLines(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kLevelWithoutBotList, 0) == 0) {
      continue;
    }
    for (const char* words : kMissingMedia) {
      if (line.find(words) != std::string::npos) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

void WriteConfiguration(const char* fileName, const std::map<std::string, std::string>& settings) {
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
void WriteOneProfile() {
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

void Send(const platform::Message& message) {
  platform::testing::InjectMessage(message);
  platform::Message taken;
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
}

void Key(int32_t code) {
  Send({platform::MessageKind::KeyDown, static_cast<uint32_t>(code), 0, 0, 0});
  Send({platform::MessageKind::KeyUp, static_cast<uint32_t>(code), 0, 0, 0});
}

void Click(int32_t x, int32_t y) {
  Send({platform::MessageKind::MouseMove, 0, x, y, 0});
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, 1});
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
}

// How a rectangle of the presented frame is coloured: the number of
// different colours and the share of the commonest, in percent.
struct Colouring {
  size_t colours = 0;
  int32_t commonestPercent = 0;
};

Colouring ColouringOf(int32_t left, int32_t top, int32_t width, int32_t height) {
  const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
  std::map<uint32_t, int32_t> counts;
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      ++counts[platform::testing::PresentedPixel(frame, x, y)];
    }
  }
  int32_t commonest = 0;
  for (const auto& [colour, count] : counts) {
    commonest = std::max(commonest, count);
  }
  return {counts.size(), width * height > 0 ? commonest * 100 / (width * height) : 100};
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

// The start-up page's two plates, the menu bar's column and the page's
// header, are drawn in the menu colour through their masks, with the
// buttons' words and the page's title on them: not one colour filling
// them.
struct StartUpCase {
  const char* label;
  bool withProfile;
  int32_t page;
};

void PrintTo(const StartUpCase& startUp, std::ostream* out) { *out << startUp.label; }

class StartUpPlates : public SampleProgram, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpPlates, AreDrawnNotPlainBoxes) {
  ASSERT_TRUE(StartProgram(GetParam().withProfile));
  ASSERT_TRUE(SkipToStartUpPage());
  ASSERT_EQ(MenuLevel->CurrentPage, GetParam().page);
  const tMenuLayout layout = MenuLayoutForWidth(kScreenWidth);
  struct Plate {
    const char* name;
    int32_t left, top, width, height;
  };
  const Plate plates[] = {
      {"menu bar column", layout.Left, layout.Top, 311, 480},
      {"page header", kHeaderLeft + layout.Left, kHeaderTop + layout.Top, kHeaderWidth, kHeaderHeight},
  };
  for (const Plate& plate : plates) {
    const Colouring colouring = ColouringOf(plate.left, plate.top, plate.width, plate.height);
    EXPECT_GT(colouring.colours, 16u) << plate.name;
    EXPECT_LE(colouring.commonestPercent, 90) << plate.name;
    // Not white in the middle: the words and shapes are in the mask.
    const Colouring middle = ColouringOf(plate.left + 40, plate.top + 40, plate.width - 80, plate.height - 80);
    EXPECT_LE(middle.commonestPercent, 90) << plate.name << " in the middle";
  }
}

INSTANTIATE_TEST_SUITE_P(SampleData, StartUpPlates,
                         ::testing::Values(StartUpCase{"MainMenu", true, 5}, StartUpCase{"Identity", false, 11}),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.label; });

// From the start through every menu page the menus show now (all but the
// server and client lobbies, which start network games), a season level
// played with its panels open, its in-game menu and save page, and its end
// on the statistics page: nothing the program asks for is missing.
TEST_F(SampleProgram, MenusAndALevelFindEverythingTheyAskFor) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  for (const int32_t page : {11, 12, 9, 25, 15, 16, 17, 19, 20, 23, 22, 24, 5}) {
    ASSERT_TRUE(ShowPage(page)) << page;
  }
  // The second season level: the first is the training level, whose script
  // holds the panels.
  const levels::SampleLevel& level = levels::SampleLevels()[1];
  ASSERT_TRUE(PlayLevel(level));
  Frames(30);
  // The extension panel closes itself while no tip shows: a press on its
  // bar opens it again.
  ASSERT_NE(ExtensionPanel, nullptr);
  if (!ExtensionPanel->Opened) {
    Click(ExtensionPanel->Left + 30, kScreenHeight - 8);
    Frames(2);
  }
  EXPECT_TRUE(ExtensionPanel->Opened);
  Frames(30);
  // The in-game menu, its save page, and back through its resume button.
  Key(kEscape);
  ASSERT_TRUE(PulseUntilPage(8, 40));
  const tMenuLayout layout = MenuLayoutForWidth(kScreenWidth);
  const auto clickBar = [&](int32_t button) {
    const tMenuBarRecord& record = kMenuBarRecords[button];
    Click(record.Left + layout.Left + 90, record.Top + layout.Top + 26);
  };
  clickBar(BarSave);
  ASSERT_TRUE(PulseUntilPage(10, 40));
  clickBar(BarResume);
  for (int32_t pulse = 0; pulse < 40 && Engine->Level != GameLevel; ++pulse) {
    Pulse();
  }
  ASSERT_EQ(Engine->Level, GameLevel);
  // Won through the cheat box: the statistics page.
  Frames(1);
  Type(YGCheat::kWords[0]);
  EXPECT_TRUE(PulseUntilPage(YGGameLevel::kWonPage, kGameOverBound));
  Key(kEnter);
  Frames(kSettle);
  const std::vector<std::string> missing = MissingMediaLines(testing_support::ReadDebugLog());
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
