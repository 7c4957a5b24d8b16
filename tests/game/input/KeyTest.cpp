#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/YGCheat.h"
#include "game/YGThingLayer.h"
#include "game/YGTileLayer.h"
#include "runtime/FileNames.h"

namespace input_testing {
namespace {

// Modifier bits of a key event.
constexpr uint32_t kKeyShift = 4;
constexpr uint32_t kKeyControl = 8;

// Two own rats and an enemy's.
class Keys : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102}, {"UnitRat", 56, 104}, {"UnitRat", 60, 102, 2}});
  }
  bool Key(int32_t key, uint32_t modifiers = 0, bool down = true) {
    return Level()->OnGameKey(key, modifiers, down);
  }
  std::vector<Delivered> Sent() {
    Frames(1);
    return TakeOrders();
  }
};

struct ArrowCase {
  int32_t key;
  uint8_t flag;
};

class ArrowKey : public Keys, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKey, SetsItsScrollFlagWhileHeld) {
  const ArrowCase& test = GetParam();
  Level()->LevelFlags = 0;
  EXPECT_TRUE(Key(test.key));
  EXPECT_EQ(Level()->LevelFlags, test.flag);
  EXPECT_TRUE(Key(test.key, 0, false));
  EXPECT_EQ(Level()->LevelFlags, 0);
}

// A quick tap, the key let go before the frame it went down in ends, moves
// the view as far as the key held through that one frame does.
TEST_P(ArrowKey, ATapWithinOneFrameScrollsOneStep) {
  const ArrowCase& test = GetParam();
  YGTileLayer* tiles = ::TileLayer;
  ASSERT_NE(tiles, nullptr);
  Level()->LevelFlags = 0;
  // The view first stands clear of the map's edges, so that it can move
  // every way.
  Level()->ScrollTo(tiles->VirtualWidth / 2, tiles->VirtualHeight / 2);
  Frames(1);
  const int32_t x0 = tiles->OffsetX;
  const int32_t y0 = tiles->OffsetY;
  Key(test.key);
  Frames(1);
  Key(test.key, 0, false);
  const int32_t heldX = tiles->OffsetX - x0;
  const int32_t heldY = tiles->OffsetY - y0;
  ASSERT_NE(heldX != 0, heldY != 0) << "held through a frame, the key moves the view one way";
  Frames(2);
  const int32_t x1 = tiles->OffsetX;
  const int32_t y1 = tiles->OffsetY;
  Key(test.key);
  Key(test.key, 0, false);
  Frames(1);
  EXPECT_EQ(tiles->OffsetX - x1, heldX);
  EXPECT_EQ(tiles->OffsetY - y1, heldY);
  // A step, not a scroll that goes on.
  Frames(2);
  EXPECT_EQ(tiles->OffsetX - x1, heldX);
  EXPECT_EQ(tiles->OffsetY - y1, heldY);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKey,
                         testing::Values(ArrowCase{37, YGYobbozerzLevel::kScrollLeftKey},
                                         ArrowCase{38, YGYobbozerzLevel::kScrollUpKey},
                                         ArrowCase{39, YGYobbozerzLevel::kScrollRightKey},
                                         ArrowCase{40, YGYobbozerzLevel::kScrollDownKey}));

TEST_F(Keys, ShiftZeroTogglesTheSortOverlay) {
  ASSERT_NE(ThingLayer, nullptr);
  const bool before = ThingLayer->Overlay;
  Key(48);
  EXPECT_EQ(ThingLayer->Overlay, before);
  EXPECT_TRUE(Key(48, kKeyShift));
  EXPECT_EQ(ThingLayer->Overlay, !before);
  EXPECT_TRUE(Key(48, kKeyShift));
  EXPECT_EQ(ThingLayer->Overlay, before);
}

TEST_F(Keys, ControlLettersReachTheCheatBoxInASinglePlayerGameOnly) {
  ASSERT_NE(CheatBox, nullptr);
  Key('A', kKeyControl);
  Key('B');
  Key('C', kKeyControl, false);
  EXPECT_STREQ(CheatBox->Text, "A");
  Game->SinglePlayer = false;
  Key('D', kKeyControl);
  Game->SinglePlayer = true;
  EXPECT_STREQ(CheatBox->Text, "A");
}

TEST_F(Keys, F2WritesNoFile) {
  char path[kMaxPathSize] = "";
  ASSERT_TRUE(YGGameLevel::QuickSavePath(path));
  EXPECT_TRUE(std::string(path).ends_with("\\save\\save0.lmp")) << path;
  EXPECT_TRUE(Key(113));
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists("save/save0.lmp"));
  EXPECT_FALSE(std::filesystem::exists("save"));
}

TEST_F(Keys, F3LoadsTheQuickSave) {
  ASSERT_TRUE(Game->SaveGame(0, "quick", "save0"));
  ASSERT_TRUE(std::filesystem::exists("save/save0.lmp"));
  // The level played some frames; the quick save goes into a new one that
  // has played none yet.
  ASSERT_GT(Level()->FrameCounter, 0u);
  EXPECT_TRUE(Key(114));
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->FrameCounter, 0u);
  ASSERT_TRUE(PulseUntilRunning());
  EXPECT_FALSE(game_testing::LogHas("Couldn't open savegame"));
  // The saved world came back: the rats have their views again.
  EXPECT_NE(ViewOf(ids[0]), nullptr);
}

struct GroupKeyCase {
  uint32_t modifiers;
  bool add, select;
};

class AllGroupsKey : public Keys, public testing::WithParamInterface<GroupKeyCase> {};

TEST_P(AllGroupsKey, SelectsEveryGroup) {
  const GroupKeyCase& test = GetParam();
  Key(192, test.modifiers);
  EXPECT_EQ(Sent(), (std::vector<Delivered>{{4, OfGroup(1, 255, test.add, test.select)}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, AllGroupsKey,
                         testing::Values(GroupKeyCase{0, false, true}, GroupKeyCase{1, true, false},
                                         GroupKeyCase{16, true, false},
                                         GroupKeyCase{kKeyShift, false, true}));

TEST_F(Keys, AllGroupsSelectsTheLocalPlayersUnits) {
  Key(192);
  Frames(1);
  EXPECT_TRUE(ViewOf(ids[0])->IsSelected());
  EXPECT_TRUE(ViewOf(ids[1])->IsSelected());
  EXPECT_FALSE(ViewOf(ids[2])->IsSelected());
}

TEST_F(Keys, KeysUpAndOtherKeysSendNothing) {
  for (int32_t key : {192, 65, 13, 9, 49}) {
    Key(key, 0, false);
  }
  Key(65);
  Key(13);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace input_testing
