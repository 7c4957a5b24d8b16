/*
 * Tests the edge scroll strips and the selector that a started game level puts on the desktop. It
 * covers where the strips lie, how the pointer over them sets the level's scroll flags, and how
 * two keys build the selector's modifier flags. It also covers when a press, drag and release
 * becomes a SelectArea call in level pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameLevelFixture.h"
#include "game/YGDesktop.h"
#include "game/YGScroll.h"
#include "game/YGSelector.h"

namespace level_testing {
namespace {

// Collects the desktop's YGScroll children in list order and skips other nodes; the strip test
// depends on that order.
std::vector<YGScroll*> Strips() {
  std::vector<YGScroll*> strips;
  for (LumoNode* item = Desktop->first; item != nullptr; item = item->next) {
    if (auto* strip = dynamic_cast<YGScroll*>(item)) {
      strips.push_back(strip);
    }
  }
  return strips;
}

class DesktopSelectorTest : public GameLevelTest {
 protected:
  static void Key(platform::MessageKind kind, uint32_t code) { Send({kind, code}); }
};

TEST_F(DesktopSelectorTest, FourStripsLieAlongTheScreensEdges) {
  StartGame(40, 30);
  struct Expected {
    int32_t left, top, width, height, code;
  };
  // In desktop order: top, left, bottom and right. Each strip is 4 pixels thick across the 800 x
  // 600 screen, with scroll codes 2, 0, 3 and 1.
  const Expected expected[] = {
      {0, 0, 800, 4, 2},
      {0, 0, 4, 600, 0},
      {0, 596, 800, 4, 3},
      {796, 0, 4, 600, 1},
  };
  const std::vector<YGScroll*> strips = Strips();
  ASSERT_EQ(strips.size(), 4u);
  for (size_t index = 0; index < strips.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(strips[index]->ActualLeft, expected[index].left);
    EXPECT_EQ(strips[index]->ActualTop, expected[index].top);
    EXPECT_EQ(strips[index]->ActualWidth, expected[index].width);
    EXPECT_EQ(strips[index]->ActualHeight, expected[index].height);
    EXPECT_EQ(strips[index]->ScrollCode, expected[index].code);
  }
}

TEST_F(DesktopSelectorTest, ThePointerOnAStripSetsItsLevelFlagAndLeavingClearsIt) {
  StartGame(40, 30);
  struct Case {
    int32_t x, y;
    uint8_t flags;
  };
  const Case cases[] = {
      {400, 1, YGYobbozerzLevel::kScrollUpEdge},
      {1, 300, YGYobbozerzLevel::kScrollLeftEdge},
      {400, 598, YGYobbozerzLevel::kScrollDownEdge},
      {797, 300, YGYobbozerzLevel::kScrollRightEdge},
      {2, 597, YGYobbozerzLevel::kScrollLeftEdge | YGYobbozerzLevel::kScrollDownEdge},
      {400, 5, 0},
  };
  // Each point is reached from the screen centre and left back to it, so the flags come from that
  // point alone. (2, 597) lies on both the left and bottom strips and sets both bits. (400, 5)
  // lies just below the 4-pixel top strip and sets none.
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    MouseTo(test.x, test.y);
    EXPECT_EQ(game->LevelFlags, test.flags);
    MouseTo(400, 300);
    EXPECT_EQ(game->LevelFlags, 0);
  }
}

TEST_F(DesktopSelectorTest, ShiftAndControlAreRememberedAndLeftToOthers) {
  StartGame(40, 30);
  ASSERT_NE(game->Selector, nullptr);
  MouseTo(400, 300);
  Key(platform::MessageKind::KeyDown, 16);
  // The two keys set separate bits, 8 and 16, which add to 24 and clear one at a time on release.
  EXPECT_EQ(game->Selector->ModifierFlags, 8u);
  Key(platform::MessageKind::KeyDown, 17);
  EXPECT_EQ(game->Selector->ModifierFlags, 24u);
  Key(platform::MessageKind::KeyUp, 16);
  EXPECT_EQ(game->Selector->ModifierFlags, 16u);
  Key(platform::MessageKind::KeyUp, 17);
  EXPECT_EQ(game->Selector->ModifierFlags, 0u);
}

TEST_F(DesktopSelectorTest, ADragOfMoreThanThreePixelsSelectsTheArea) {
  StartGame(40, 30);
  MouseTo(400, 300);
  Press(100, 100);
  MouseTo(102, 102);
  // A 2 x 2 drag and then a 2 x 3 drag both stay clicks and select nothing.
  Release(102, 102);
  EXPECT_TRUE(game->areas.empty());

  Press(100, 100);
  MouseTo(102, 103);
  Release(102, 103);
  EXPECT_TRUE(game->areas.empty());

  Key(platform::MessageKind::KeyDown, 17);
  Press(100, 100);
  MouseTo(103, 103);
  Release(103, 103);
  Key(platform::MessageKind::KeyUp, 17);
  ASSERT_EQ(game->areas.size(), 1u);
  // The 3-pixel drag gives a 4 x 4 area because both end pixels count. The flags carry the 16 of
  // the key held during the drag.
  EXPECT_EQ(game->areas[0], (std::vector<int32_t>{100, 100, 4, 4, 16}));

  // In the level's pixels once the view has moved.
  game->ScrollTo(800, 600);
  ASSERT_TRUE(Pulse());
  game->areas.clear();
  // The corner is now (400, 300), so the press at (200, 150) lands at (600, 450). The drag to
  // (259, 189) spans 60 x 40, and with no key held the flags are 0.
  Press(200, 150);
  MouseTo(259, 189);
  Release(259, 189);
  ASSERT_EQ(game->areas.size(), 1u);
  EXPECT_EQ(game->areas[0], (std::vector<int32_t>{600, 450, 60, 40, 0}));
}

}  // namespace
}  // namespace level_testing
