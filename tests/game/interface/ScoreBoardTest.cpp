/*
 * Tests the in-game score board through the interface fixture. SetUp adds a flag picture for each
 * row, the extra waving frames for the first row and two fonts, all before the fixture's own SetUp
 * runs. Each test starts a level with PlayWithSlots or PlayMode, writes scores into the logic's
 * players with SetScore, then runs frames. It then reads back the board's row texts, colours,
 * flags and pages, or the presented pixels. Scores show only after Frames has run the board's
 * update. TearDown puts the slots, mode and single-player flag back, so the next test starts from
 * the same state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/PlayerColourTable.h"
#include "game/YGGame.h"
#include "game/interface/YGScoreBoard.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "runtime/Graphics.h"

namespace interface_testing {
namespace {

// The flags of the four rows, each in a colour of its own (the leader's
// waving frames in the leader's colour).
sRGB FlagColour(int32_t row) { return sRGB{static_cast<uint8_t>(60 + 40 * row), 220, 20}; }

class ScoreBoardTest : public InterfaceTest {
 protected:
  void SetUp() override {
    for (int32_t row = 0; row < YGScoreBoard::kRowCount; ++row) {
      char name[32] = "";
      // The name is numbered from row + 1, so row 2 gives "mps30000", drawn in FlagColour(2) =
      // {140, 220, 20}.
      std::snprintf(name, sizeof name, "mps%d0000", row + 1);
      AddPicture(name, 10, 10, FlagColour(row));
    }
    // "mps10000" is the first of them too.
    for (int32_t frame = 1; frame < 12; ++frame) {
      char name[32] = "";
      // %02d pads the frame number, so frame 3 gives "mps10003". Frames 1 to 11 plus "mps10000"
      // give the first row 12 frames.
      std::snprintf(name, sizeof name, "mps100%02d", frame);
      AddPicture(name, 10, 10, FlagColour(0));
    }
    AddFont("IGFF8ZW", 33, 95, sRGB{255, 255, 255});
    AddFont("IGFF10ZW", 33, 95, sRGB{255, 255, 255});
    // The base SetUp runs only after every AddPicture and AddFont call above.
    InterfaceTest::SetUp();
  }
  void TearDown() override {
    // This undoes the slot names and mode that PlayWithSlots and PlayMode changed, so a later test
    // does not inherit them.
    if (MenuLevel != nullptr) {
      MenuLevel->ResetPlayerSlots();
      MenuLevel->GameMode = 0;
    }
    if (Game != nullptr) {
      // PlayWithSlots clears this flag; it is set back here.
      Game->SinglePlayer = true;
    }
    InterfaceTest::TearDown();
  }

  // The level played as a game of the named slots' players.
  void PlayWithSlots(const std::vector<std::string>& names) {
    for (size_t slot = 0; slot < names.size(); ++slot) {
      // The sized snprintf truncates an overlong name and always terminates it. Slots beyond
      // names.size() keep their reset contents.
      std::snprintf(MenuLevel->SlotNames[slot], sizeof MenuLevel->SlotNames[slot], "%s", names[slot].c_str());
    }
    PlayScreen();
    ASSERT_NE(ScoreBoard, nullptr);
    Game->SinglePlayer = false;
  }
  // A single-player game of the campaign level.
  void PlayMode(int32_t mode) {
    // The level starts in the fixture's game mode.
    gameMode = mode;
    std::snprintf(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, "%s", "ROZAV");
    PlayScreen();
    ASSERT_NE(ScoreBoard, nullptr);
  }
  static void SetScore(int32_t player, int32_t score) {
    // If an ASSERT fails here, it returns from SetScore only; the calling test carries on.
    CPlayer* side = TheLogic() != nullptr ? TheLogic()->GetPlayer(player) : nullptr;
    ASSERT_NE(side, nullptr) << "player " << player;
    side->SetParam(ParamScore, score);
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // Only the first RowsShown texts are copied, so hidden rows never take part in a comparison.
    for (int32_t row = 0; row < ScoreBoard->RowsShown; ++row) {
      rows.push_back(ScoreBoard->RowTexts[row]);
    }
    return rows;
  }
};

struct Standing {
  const char* what;
  int32_t first, second;  // the scores of players 1 and 2
  std::vector<std::string> rows;
  // These are the expected RowColours entries. In these cases they equal the player number of the
  // row's player.
  std::vector<int32_t> colours;  // the colour entry of each row
};

TEST_F(ScoreBoardTest, RowsListThePlayersBestFirst) {
  PlayWithSlots({"ANN", "BOB"});
  const std::vector<Standing> standings = {
      {"equal scores in slot order", 7, 7, {"ANN 7", "BOB 7"}, {1, 2}},
      {"the better player first", 2, 9, {"BOB 9", "ANN 2"}, {2, 1}},
      {"a negative score last, with its name and colour", -3, 4, {"BOB 4", "ANN -3"}, {2, 1}},
      {"two negative scores", -5, -2, {"BOB -2", "ANN -5"}, {2, 1}},
  };
  // All cases run on one game in order. Each case sets both scores, so nothing carries over from
  // the previous case.
  for (const Standing& standing : standings) {
    SCOPED_TRACE(standing.what);
    SetScore(1, standing.first);
    SetScore(2, standing.second);
    Frames(1);
    ASSERT_TRUE(ScoreBoard->Shown);
    EXPECT_EQ(Rows(), standing.rows);
    for (size_t row = 0; row < standing.colours.size(); ++row) {
      // Only as many rows as the case lists colours for are checked.
      EXPECT_EQ(ScoreBoard->RowColours[row], standing.colours[row]) << "row " << row;
    }
  }
}

TEST_F(ScoreBoardTest, RowsAreRedrawnOnlyWhenAScoreChanges) {
  PlayWithSlots({"ANN", "BOB"});
  SetScore(1, 3);
  Frames(1);
  // This takes a snapshot after the first update. Five frames with no score change must leave it
  // unchanged, and one change must add exactly one.
  const int32_t redraws = ScoreBoard->Redraws;
  Frames(5);
  EXPECT_EQ(ScoreBoard->Redraws, redraws);
  SetScore(2, 4);
  Frames(1);
  EXPECT_EQ(ScoreBoard->Redraws, redraws + 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BOB 4", "ANN 3"}));
}

TEST_F(ScoreBoardTest, AnUnnamedSlotTakesTheLocalPlayersName) {
  std::snprintf(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, "%s", "ROZAV");
  // With slot 0 empty, one row is shown, named from MenuLevel->PlayerName with score 0. The row
  // count is checked before any frame has run.
  PlayWithSlots({"", "BOB"});
  EXPECT_EQ(ScoreBoard->RowsShown, 1);
  Frames(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ROZAV 0"}));
}

TEST_F(ScoreBoardTest, FourPlayersShowFourRowsWithTheirFlags) {
  PlayWithSlots({"ANN", "BOB", "CAT", "DAN"});
  ASSERT_EQ(ScoreBoard->RowsShown, 4);
  // Players 4 and 5 are not in the test level's logic: their scores read 0.
  SetScore(1, 1);
  SetScore(2, 2);
  MouseTo(700, 100);
  Frames(2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BOB 2", "ANN 1", "CAT 0", "DAN 0"}));
  for (int32_t row = 0; row < YGScoreBoard::kRowCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(ScoreBoard->Flags[row]->Animating);
    EXPECT_TRUE(ScoreBoard->Pages[row]->Animating);
    // Pages are expected 29 pixels apart: Top 42, 71, 100 and 129.
    EXPECT_EQ(ScoreBoard->Pages[row]->Top, 42 + 29 * row);
    // The sampled pixel is (3, 38 + 29 * row). For row 1 that is (3, 67), which must be
    // FlagColour(1) = {100, 220, 20}.
    EXPECT_EQ(Presented(2 + 1, 37 + 29 * row + 1), ConvertRGB(FlagColour(row)));
  }
}

TEST_F(ScoreBoardTest, TwoPlayersHideTheOtherRows) {
  PlayWithSlots({"ANN", "BOB"});
  Frames(1);
  for (int32_t row = 0; row < YGScoreBoard::kRowCount; ++row) {
    // With two players, only rows 0 and 1 animate.
    EXPECT_EQ(ScoreBoard->Flags[row]->Animating, row < 2) << row;
    EXPECT_EQ(ScoreBoard->Pages[row]->Animating, row < 2) << row;
  }
}

struct ModeCase {
  int32_t mode;
  std::vector<std::string> rows;  // with scores 5 and 6 for players 1 and 2
};

TEST_F(ScoreBoardTest, SinglePlayerLevelsThatKeepAScoreCaptionTheirRows) {
  const std::vector<ModeCase> cases = {
      {3, {"SCORE 5"}},
      {5, {"ESCAPED 5"}},
      {9, {"OPPONENT 6", "ROZAV 5"}},
  };
  for (const ModeCase& test : cases) {
    SCOPED_TRACE(test.mode);
    // Modes 3 and 5 give one captioned row with player 1's score. Mode 9 gives two rows, with
    // player 2 as OPPONENT first because 6 beats 5.
    PlayMode(test.mode);
    SetScore(1, 5);
    SetScore(2, 6);
    Frames(1);
    ASSERT_TRUE(ScoreBoard->Shown);
    EXPECT_EQ(Rows(), test.rows);
    // The logic and the game are stopped so that the next PlayMode starts a fresh level.
    LogicStop();
    Game->Stop();
  }
}

// In a single-player game the shirt chooses the sides' colours: the board
// draws each row in the menu level's table, as the minimap and the units
// are drawn, not in the base colours.
TEST_F(ScoreBoardTest, SinglePlayerRowsTakeTheColoursTheShirtGives) {
  MenuLevel->ShirtIndex = 0;
  PlayMode(9);
  MenuLevel->UpdatePlayerColours();
  ASSERT_EQ(PublishedPlayerColours(), MenuLevel->PlayerColours);
  sRGB opponent{};
  ConvertColor(MenuLevel->PlayerColours[2], opponent);
  // This is a precondition: if the shirt left entry 2 at its base colour, the test could not tell
  // the two tables apart.
  ASSERT_FALSE(opponent.Red == kBasePlayerColours[2].Red && opponent.Green == kBasePlayerColours[2].Green &&
               opponent.Blue == kBasePlayerColours[2].Blue);
  SetScore(1, 5);
  SetScore(2, 6);
  Frames(1);
  ASSERT_EQ(Rows(), (std::vector<std::string>{"OPPONENT 6", "ROZAV 5"}));
  // Row 0 is the opponent's row because 6 beats 5, so its fill must be entry 2 of the menu level's
  // colour table.
  const sRGB drawn = ScoreBoard->Pages[0]->Graphic->FillColor;
  EXPECT_EQ(drawn.Red, opponent.Red);
  EXPECT_EQ(drawn.Green, opponent.Green);
  EXPECT_EQ(drawn.Blue, opponent.Blue);
}

TEST_F(ScoreBoardTest, OtherSinglePlayerLevelsKeepNoScoreBoard) {
  PlayMode(1);
  Frames(2);
  // In mode 1 the board stays hidden and even the first row's flag does not animate.
  EXPECT_FALSE(ScoreBoard->Shown);
  EXPECT_FALSE(ScoreBoard->Flags[0]->Animating);
}

}  // namespace
// The text stands in the middle of its bar, as much room above as below.
TEST_F(ScoreBoardTest, TheTextStandsInTheMiddleOfItsBar) {
  PlayMode(3);
  SetScore(1, 40);
  Frames(2);
  for (int32_t row = 0; row < ScoreBoard->RowsShown; ++row) {
    LumoPage* page = ScoreBoard->Pages[row];
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Graphic, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(page->Graphic->Graphic(), width, height);
    LockedGraphic* locked = LockGraphic(page->Graphic->Graphic());
    ASSERT_NE(locked, nullptr);
    const uint32_t ink = ConvertRGB(sRGB{255, 255, 255});
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // Only the first ink pixel of each pixel row is needed, so the scan breaks there. first
        // keeps the topmost inked y and last the lowest.
        if (GetPixelColorAt(locked, x, y) == ink) {
          first = first < 0 ? y : first;
          last = y;
          break;
        }
      }
    }
    // The graphic is unlocked before the asserts, so an ASSERT return cannot leave it locked.
    UnlockGraphic(locked);
    ASSERT_GE(first, 0) << "row " << row << " shows no text";
    // The margin above is first and the margin below is height - 1 - last. For example, height 20
    // with ink on rows 6 to 13 gives 6 and 6. A difference of one is allowed.
    EXPECT_LE(std::abs(first - (height - 1 - last)), 1) << "row " << row << ": " << first << " above, "
                                                       << height - 1 - last << " below";
  }
}

}  // namespace interface_testing
