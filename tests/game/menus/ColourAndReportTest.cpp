/*
 * Tests of the menu level's colour and report tables: stepping the main and menu colour indices,
 * the player colours the game reads, recolouring the base graphic, and refusing indices outside
 * the tables. Each test starts the menus through the fixture, then calls MenuLevel's methods
 * directly and checks its fields, graphic pixels and log.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/PlayerColourTable.h"
#include "game/menus/YGMenuTables.h"

namespace menu_testing {
namespace {

using ColourTest = MenuTest;

TEST_F(ColourTest, StepColourWrapsAndSkipsTheOtherIndex) {
  ASSERT_TRUE(StartMenus());
  struct Case {
    int32_t main;
    int32_t menu;
    int32_t which;
    int32_t step;
    int32_t wantMain;
    int32_t wantMenu;
  };
  // Worked cases: the main index 8 stepped by +1 wraps to 0, which is the menu colour, so it lands
  // on 1. Selector 0 steps the main index, while 2 and 3 step the menu index: menu 6 stepped by -1
  // meets main 5 and goes on to 4.
  const Case cases[] = {
      {3, 4, 0, 1, 5, 4},   // skips the menu colour
      {0, 4, 0, -1, 8, 4},  // wraps below 0
      {8, 0, 0, 1, 1, 0},   // wraps past 8, skipping 0
      {2, 8, 2, 1, 2, 0},   // the menu index wraps too
      {5, 6, 3, -1, 5, 4},  // a menu step skips the main colour
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.main << "," << test.menu << " step " << test.step);
    MenuLevel->SetColours(test.main, test.menu);
    MenuLevel->StepColour(test.which, test.step);
    EXPECT_EQ(MenuLevel->MainColourIndex, test.wantMain);
    EXPECT_EQ(MenuLevel->MenuColourIndex, test.wantMenu);
  }
}

TEST_F(ColourTest, MenusPublishThePlayerColoursTheGameReads) {
  ASSERT_TRUE(StartMenus());
  ASSERT_EQ(PublishedPlayerColours(), MenuLevel->PlayerColours);
  for (int32_t variant = 0; variant < kPlayerColourCount; ++variant) {
    const sRGB& base = kBasePlayerColours[variant];
    EXPECT_EQ(MenuLevel->PlayerColours[variant], GetColor(base.Red, base.Green, base.Blue)) << variant;
    sRGB mask;
    // Each mask colour, converted, must equal the table's entry, so the mask and the menu's table
    // agree for every variant.
    ASSERT_TRUE(GetPlayerMaskColour(variant, mask));
    EXPECT_EQ(ConvertRGB(mask), MenuLevel->PlayerColours[variant]) << variant;
  }
}

TEST_F(ColourTest, BaseGraphicIsRecolouredAndAnIndexOutsideTheTablesRefused) {
  ASSERT_TRUE(StartMenus());
  // Before any profile the menu colour is white.
  EXPECT_EQ(MenuLevel->MenuColourIndex, 8);
  MenuLevel->SetColours(3, 5);
  GraphicHandle base = MenuLevel->BaseGraphic->Graphic();
  ASSERT_NE(base, nullptr);
  // The black base ("baseC" is black) became the main colour.
  EXPECT_EQ(GetGraphicPixel(base, 100, 100), ConvertRGB(kMainColours[3]));
  // A main index of 9 is outside the tables, so the whole pair is refused: both indices and the
  // pixel keep their earlier values, and the log records it.
  MenuLevel->SetColours(9, 0);
  EXPECT_EQ(MenuLevel->MainColourIndex, 3);
  EXPECT_EQ(MenuLevel->MenuColourIndex, 5);
  EXPECT_EQ(GetGraphicPixel(base, 100, 100), ConvertRGB(kMainColours[3]));
  EXPECT_TRUE(game_testing::LogHas("Menu colours 9, 0 refused"));
}

TEST_F(ColourTest, ReportValuesOutsideTheTableAreIgnored) {
  ASSERT_TRUE(StartMenus());
  // Slots 0-9 take values. The -1 and 10 calls are dropped and each logs once, hence the count of
  // 2; slots 1-8 keep their -1.
  MenuLevel->SetReportValue(-1, 7);
  MenuLevel->SetReportValue(0, 11);
  MenuLevel->SetReportValue(9, 12);
  MenuLevel->SetReportValue(10, 13);
  EXPECT_EQ(MenuLevel->ReportValues[0], 11);
  EXPECT_EQ(MenuLevel->ReportValues[9], 12);
  for (int32_t index = 1; index < 9; ++index) {
    EXPECT_EQ(MenuLevel->ReportValues[index], -1);
  }
  EXPECT_EQ(game_testing::LogCount("outside the report table ignored"), 2u);
  MenuLevel->ResetReportTable();
  EXPECT_EQ(MenuLevel->ReportValues[0], -1);
}

}  // namespace
}  // namespace menu_testing
