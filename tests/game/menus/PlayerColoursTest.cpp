#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "game/PlayerColourTable.h"
#include "game/YGGame.h"
#include "game/menus/YGIdentityTables.h"

namespace menu_testing {
namespace {

using PlayerColoursTest = MenuTest;

uint32_t BaseColour(int32_t entry) {
  const sRGB& colour = kBasePlayerColours[entry];
  return GetColor(colour.Red, colour.Green, colour.Blue);
}

// The shirt's group (shirt / 4) gives the player's own colour, the group
// and the selected campaign level the opponent's; shirts and levels out of
// their ranges are taken as the nearest ones.
TEST_F(PlayerColoursTest, ASinglePlayerGameTakesTheShirtsColours) {
  ASSERT_TRUE(StartMenus());
  ASSERT_EQ(PublishedPlayerColours(), MenuLevel->PlayerColours);
  struct Case {
    int32_t shirt;
    int32_t level;
    int32_t own;
    int32_t opponent;
  };
  const Case cases[] = {
      {9, 6, 4, 7},     // group 2, level 7
      {0, 0, 1, 5},     // group 0, level 1
      {23, 10, 7, 5},   // group 5, level 11
      {22, 8, 7, 6},    // group 5, level 9
      {-3, -1, 1, 5},   // below the ranges: shirt 0, level 1
      {40, 99, 7, 5},   // above them: shirt 23, level 11
  };
  Game->StartSinglePlayer();
  for (const Case& test : cases) {
    SCOPED_TRACE("shirt " + std::to_string(test.shirt) + ", level " + std::to_string(test.level));
    MenuLevel->ShirtIndex = test.shirt;
    MenuLevel->GameMode = test.level;
    MenuLevel->UpdatePlayerColours();
    EXPECT_EQ(MenuLevel->PlayerColours[1], BaseColour(test.own));
    EXPECT_EQ(MenuLevel->PlayerColours[2], BaseColour(test.opponent));
    EXPECT_EQ(MenuLevel->PlayerColours[3], BaseColour(3));
  }
  // Any other game has all eight base colours again.
  Game->EndSinglePlayer();
  MenuLevel->UpdatePlayerColours();
  for (int32_t entry = 0; entry < kPlayerColourCount; ++entry) {
    EXPECT_EQ(MenuLevel->PlayerColours[entry], BaseColour(entry)) << entry;
  }
}

// Loading a saved game recolours the sides first, even when the save then
// cannot be read.
TEST_F(PlayerColoursTest, LoadingASavedGameRecoloursTheSidesFirst) {
  ASSERT_TRUE(StartMenus());
  Game->StartSinglePlayer();
  MenuLevel->ShirtIndex = 9;
  MenuLevel->GameMode = 6;
  MenuLevel->PlayerColours[1] = 0;
  MenuLevel->PlayerColours[2] = 0;
  EXPECT_FALSE(Game->LoadGame("C:\\no such folder\\Save000000.lmp"));
  EXPECT_EQ(MenuLevel->PlayerColours[1], BaseColour(4));
  EXPECT_EQ(MenuLevel->PlayerColours[2], BaseColour(7));
}

// A new single-player game takes them too, before its level is made (none
// is given here: the start fails and the menus come back).
TEST_F(PlayerColoursTest, StartingASinglePlayerGameRecoloursTheSides) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Game->StartSinglePlayer();
  MenuLevel->ShirtIndex = 21;
  MenuLevel->GameMode = 1;
  MenuLevel->RunLevelAction(8);
  EXPECT_EQ(MenuLevel->PlayerColours[1], BaseColour(7));
  EXPECT_EQ(MenuLevel->PlayerColours[2], BaseColour(2));
}

}  // namespace
}  // namespace menu_testing
