/*
 * Checks the game's panels: how placements with negative values are resolved against the screen,
 * where the extension and minimap panels lie open and closed, what a closed placement without size
 * does, how parent and child panels open and close each other, and how frame presses and the space
 * key toggle them. PanelPlacement is parameterised over Resolve alone, with no screen. PanelTest
 * plays the game screen and adds plain panels through AddPanel, destroying each one itself before
 * the test ends.
 */
#include <gtest/gtest.h>

#include "InterfaceFixture.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGPanel.h"

namespace interface_testing {
namespace {

struct PlacementCase {
  const char* what;
  YGPanel::tPlacement given;
  YGPanel::tPlacement resolved;
};

class PanelPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(PanelPlacement, ResolvesNegativeValuesAgainstTheScreen) {
  const PlacementCase& test = GetParam();
  // A negative Left or Top c becomes screen + c + 1, so -116 on 600 gives 485; a negative Width or
  // Height s reaches screen + s + 1 less the resolved start, so Width -10 from Left 100 on 800
  // gives 800 - 10 + 1 - 100 = 691.
  const YGPanel::tPlacement placed = YGPanel::Resolve(test.given, 800, 600);
  EXPECT_EQ(placed.Left, test.resolved.Left);
  EXPECT_EQ(placed.Top, test.resolved.Top);
  EXPECT_EQ(placed.Width, test.resolved.Width);
  EXPECT_EQ(placed.Height, test.resolved.Height);
}

// In the corner case both resolve in turn: Left -51 gives 750, then Width -1 gives 800 - 1 + 1 -
// 750 = 50.
INSTANTIATE_TEST_SUITE_P(
    Screen800x600, PanelPlacement,
    testing::Values(PlacementCase{"extension panel open", {440, -116, 330, 116}, {440, 485, 330, 116}},
                    PlacementCase{"extension panel closed", {440, -15, 330, 15}, {440, 586, 330, 15}},
                    PlacementCase{"minimap panel open", {0, -116, 110, 116}, {0, 485, 110, 116}},
                    PlacementCase{"from the right edge", {-100, 10, 50, 20}, {701, 10, 50, 20}},
                    PlacementCase{"width to the right edge", {100, 10, -10, 20}, {100, 10, 691, 20}},
                    PlacementCase{"height to the bottom edge", {0, 500, 10, -1}, {0, 500, 10, 100}},
                    PlacementCase{"both from the corner", {-51, -41, -1, -1}, {750, 560, 50, 40}}));

class PanelTest : public InterfaceTest {
 protected:
  // A plain panel of the game screen, open at the top left.
  YGPanel* AddPanel(int32_t closedWidth, int32_t closedHeight) {
    // The panel is appended to the level, then opened, populated and started, so it lies animating
    // at its open placement of (10, 10), 100 x 50.
    auto* panel = new YGPanel;
    Level()->Append(panel);
    panel->SetOpenPlacement(10, 10, 100, 50);
    panel->SetClosedPlacement(10, 45, closedHeight, closedWidth);
    panel->Opened = true;
    panel->Populate();
    panel->StartAnimation();
    return panel;
  }
};

TEST_F(PanelTest, PanelsOfTheGameScreenLieAtTheirPlacements) {
  PlayScreen();
  ASSERT_NE(ExtensionPanel, nullptr);
  ASSERT_NE(MiniMapPanel, nullptr);
  ExtensionPanel->Open();
  EXPECT_EQ(ExtensionPanel->Left, 440);
  EXPECT_EQ(ExtensionPanel->Top, 485);
  EXPECT_EQ(ExtensionPanel->Width, 330);
  EXPECT_EQ(ExtensionPanel->Height, 116);
  ExtensionPanel->Close();
  // Closing moves the extension panel to its 15-pixel strip at once, and it keeps animating while
  // closed.
  EXPECT_EQ(ExtensionPanel->Top, 586);
  EXPECT_EQ(ExtensionPanel->Height, 15);
  EXPECT_TRUE(ExtensionPanel->Animating);
  MiniMapPanel->Close();
  EXPECT_EQ(MiniMapPanel->Left, 0);
  EXPECT_EQ(MiniMapPanel->Top, 586);
  EXPECT_EQ(MiniMapPanel->Width, 110);
  MiniMapPanel->Open();
  EXPECT_EQ(MiniMapPanel->Top, 485);
  EXPECT_EQ(MiniMapPanel->Height, 116);
}

TEST_F(PanelTest, AClosedPlacementWithoutSizePausesThePanelWhereItIs) {
  PlayScreen();
  // A zero width or a zero height each leave the closed placement empty.
  for (const YGPanel::tPlacement closed : {YGPanel::tPlacement{0, 0, 0, 15}, YGPanel::tPlacement{0, 0, 100, 0}}) {
    YGPanel* panel = AddPanel(closed.Width, closed.Height);
    ASSERT_TRUE(panel->Animating);
    // Close then clears Opened but stops the animation, leaving the open top and height; Open
    // starts it again.
    panel->Close();
    EXPECT_FALSE(panel->Opened);
    EXPECT_FALSE(panel->Animating);
    EXPECT_EQ(panel->Top, 10);
    EXPECT_EQ(panel->Height, 50);
    panel->Open();
    EXPECT_TRUE(panel->Animating);
    DestroyObject(panel);
  }
}

TEST_F(PanelTest, OpeningOpensTheParentAndClosingClosesTheChild) {
  PlayScreen();
  YGPanel* parent = AddPanel(100, 5);
  YGPanel* child = AddPanel(100, 5);
  child->SetParentPanel(parent);
  EXPECT_EQ(parent->ChildPanel, child);
  parent->Close();
  EXPECT_FALSE(child->Opened);
  // Opening the child opens the parent too, back at its open top of 10.
  child->Open();
  EXPECT_TRUE(parent->Opened);
  EXPECT_EQ(parent->Top, 10);
  // A child closes alone.
  child->Close();
  EXPECT_TRUE(parent->Opened);
  // Destroying the child clears the parent's link before the parent is closed and destroyed.
  DestroyObject(child);
  EXPECT_EQ(parent->ChildPanel, nullptr);
  parent->Close();
  DestroyObject(parent);
}

TEST_F(PanelTest, APressOnTheFrameTogglesThePanelUnlessItsPixelIsBlack) {
  PlayScreen();
  ASSERT_NE(ExtensionPanel, nullptr);
  // The single-player panel closes on the first frame: nothing was chosen.
  ASSERT_FALSE(ExtensionPanel->Opened);
  // The right part of the frame is black.
  LeftClick(440 + 140, 590);
  EXPECT_FALSE(ExtensionPanel->Opened);
  LeftClick(440 + 10, 590);
  EXPECT_TRUE(ExtensionPanel->Opened);
  EXPECT_EQ(ExtensionPanel->Top, 485);
  Frames(1);
  // Open, the panel's frame shows where the strip was and above it.
  EXPECT_EQ(Presented(440 + 10, 500), ConvertRGB(kFrameColour));
  // Open, a press on the frame at y = 500 closes the panel, and the next frame shows no frame
  // there.
  LeftClick(440 + 10, 500);
  EXPECT_FALSE(ExtensionPanel->Opened);
  Frames(1);
  EXPECT_NE(Presented(440 + 10, 500), ConvertRGB(kFrameColour));
}

TEST_F(PanelTest, SpaceClosesTheOpenPanelsAndReopensThem) {
  PlayScreen();
  ASSERT_NE(ExtensionPanel, nullptr);
  ASSERT_FALSE(ExtensionPanel->Opened);
  ASSERT_TRUE(MiniMapPanel->Opened);
  // Key 32 closes both panels; the second press reopens only the minimap panel, the one open
  // before.
  Level()->OnGameKey(32, 0, true);
  EXPECT_FALSE(MiniMapPanel->Opened);
  EXPECT_FALSE(ExtensionPanel->Opened);
  Level()->OnGameKey(32, 0, true);
  EXPECT_TRUE(MiniMapPanel->Opened);
  EXPECT_FALSE(ExtensionPanel->Opened);
}

}  // namespace
}  // namespace interface_testing
