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
#include "SampleProgram.h"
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

using namespace yobdata_testing;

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
