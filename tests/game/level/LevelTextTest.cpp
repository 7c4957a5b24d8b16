/*
 * Each case replaces the level text of the fixture's small level archive, adds its own archive
 * members, loads the archive and checks what the loader derived: player count, background colour,
 * local player, player 0's start position and third value, and which players got a state block. A
 * level text is a title line, a description line and a colour line of three numbers. Then comes
 * one three-line group per player, each line ended by CR LF.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"

namespace level_testing {
namespace {

// One level text and what the loader makes of it.
struct LevelTextCase {
  const char* name;
  std::string text;
  // Extra archive members as name and content; a state member is named by the type word followed
  // by the player number, as in "Bot0".
  std::vector<std::pair<std::string, std::string>> members;
  int32_t players;
  sRGB background;
  int32_t localPlayer;
  int32_t startX0;
  int32_t startY0;
  // Third number on player 0's position line.
  int32_t third0;
  std::map<int32_t, std::string> states;  // player -> state block; others have none
  const char* logLine;                     // expected in the log when given
};

// One player group: a separator line, whose content the cases vary freely ("-", empty, "x"), then
// the type word, then the "x y third" position line.
std::string Group(const std::string& separator, const std::string& typeWord, const std::string& position) {
  return separator + "\r\n" + typeWord + "\r\n" + position + "\r\n";
}

// Nine Player groups, group g at (g, g + 10) with third value 5; only eight are read, so the case
// expects 8 players with player 7 local.
std::string NineGroups() {
  std::string text = "title\r\ndescription\r\n1 2 3\r\n";
  for (int group = 0; group < 9; ++group) {
    text += Group("-", "Player", std::to_string(group) + " " + std::to_string(group + 10) + " 5");
  }
  return text;
}

// In the type-word case five groups give five players: the Player group makes player 2 local, the
// unknown Wizard is logged and gets no state although "Wizard3" exists, and "Botany4" is read for
// player 4. In the last case a trailing separator with no type word adds no player.
const LevelTextCase kLevelTextCases[] = {
    {"FewerThanThreeColourNumbersGiveGrey", "t\r\nd\r\n10 20\r\n", {}, 0, Rgb(128, 128, 128), 0, 0, 0, 0, {},
     nullptr},
    {"NoColourLineGivesGrey", "t\r\nd\r\n", {}, 0, Rgb(128, 128, 128), 0, 0, 0, 0, {}, nullptr},
    {"NinthGroupIsNotRead", NineGroups(), {}, 8, Rgb(1, 2, 3), 7, 0, 10, 5, {}, nullptr},
    {"TypeWordsChooseTheirPlayers",
     "t\r\nd\r\n4 5 6\r\n" + Group("-", "Bot", "3 4 9") + Group("", "Police", "1 1 1") + Group("x", "Player", "2 2 2") +
         Group("-", "Wizard", "0 0 0") + Group("-", "Botany", "5 5 5"),
     {{"Bot0", "zero"}, {"Police1", "one"}, {"Wizard3", "three"}, {"Botany4", "four"}},
     5,
     Rgb(4, 5, 6),
     2,
     3,
     4,
     9,
     {{0, "zero"}, {1, "one"}, {4, "four"}},
     "(INT)Unknown player type Wizard\n"},
    {"MissingThirdValueGivesThousand", "t\r\nd\r\n0 0 0\r\n" + Group("-", "Player", "7 8"), {}, 1, Rgb(0, 0, 0), 0, 7,
     8, 1000, {}, nullptr},
    {"LastLineWithoutLineEndIsRead", "t\r\nd\r\n0 0 0\r\n-\r\nPlayer\r\n3 4 5", {}, 1, Rgb(0, 0, 0), 0, 3, 4, 5, {},
     nullptr},
    {"GroupCutBeforeItsTypeWordIsNoPlayer", "t\r\nd\r\n0 0 0\r\n" + Group("-", "Player", "1 1 1") + "-\r\n", {}, 1,
     Rgb(0, 0, 0), 0, 1, 1, 1, {}, nullptr},
};

class LevelTextTest : public LevelTest, public ::testing::WithParamInterface<LevelTextCase> {};

TEST_P(LevelTextTest, GroupsGiveStartPositionsAndStates) {
  const LevelTextCase& textCase = GetParam();
  level = SmallLevel();
  level.LevelText = textCase.text;
  level.Members = textCase.members;
  YGLevel* loader = Load(WriteLevel());
  EXPECT_EQ(loader->PlayerCount, textCase.players);
  EXPECT_EQ(loader->BackgroundColour,
            GetColor(textCase.background.Red, textCase.background.Green, textCase.background.Blue));
  EXPECT_EQ(loader->LocalPlayer, textCase.localPlayer);
  // With no players there is no start position for player 0 to compare.
  if (textCase.players > 0) {
    int32_t x = -1;
    int32_t y = -1;
    loader->GetStartPosition(0, x, y);
    EXPECT_EQ(x, textCase.startX0);
    EXPECT_EQ(y, textCase.startY0);
    EXPECT_EQ(loader->ThirdValues[0], textCase.third0);
  }
  // Every player up to kMaxPlayers is checked, so a block read for a player the case does not list
  // also fails.
  for (int32_t player = 0; player < YGLevel::kMaxPlayers; ++player) {
    const auto state = textCase.states.find(player);
    if (state == textCase.states.end()) {
      EXPECT_EQ(loader->BotBlocks[player], nullptr) << player;
    } else {
      EXPECT_EQ(Text(loader, player), state->second) << player;
    }
  }
  if (textCase.logLine != nullptr) {
    EXPECT_EQ(LogCount(textCase.logLine), 1u);
  }
}

// The case name becomes the test name, so names hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(Texts, LevelTextTest, ::testing::ValuesIn(kLevelTextCases),
                         [](const ::testing::TestParamInfo<LevelTextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace level_testing
