#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "game/YGSelector.h"
#include "platform/Message.h"

namespace input_testing {
namespace {

// Three own rats side by side, an enemy's beside them, and a rat whose
// picture (20 x 20 around its cell centre) reaches into the dragged boxes
// while its cell centre stays out.
class AreaSelection : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102},
          {"UnitRat", 54, 102},
          {"UnitRat", 56, 102},
          {"UnitRat", 53, 104, 2},
          {"UnitRat", 57, 102}});
  }
  // Drags over the cells' centres from the first to the last cell (plus a
  // margin of 5 pixels, or reach pixels past the last) on the presented
  // screen.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t keys = 0,
            int32_t reach = 5) {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    ScreenPointOf(fromX, fromY, left, top);
    ScreenPointOf(toX, toY, right, bottom);
    left -= 5;
    top -= 5;
    right += reach;
    bottom += 5;
    MouseTo(left, top);
    Send({platform::MessageKind::LeftButtonDown, 0, left, top, platform::kButtonLeft | keys});
    MouseTo((left + right) / 2, (top + bottom) / 2);
    Send({platform::MessageKind::MouseMove, 0, right, bottom, platform::kButtonLeft | keys});
    Send({platform::MessageKind::LeftButtonUp, 0, right, bottom, keys});
  }
  std::vector<Delivered> Sent() {
    Frames(1);
    return TakeOrders();
  }
  // The rats' selection orders, whatever order the tree gave them in.
  static std::vector<std::pair<int32_t, std::string>> Flags(const std::vector<Delivered>& orders) {
    std::vector<std::pair<int32_t, std::string>> flags;
    for (const Delivered& order : orders) {
      EXPECT_EQ(order.kind, 3);
      flags.push_back({order.payload.size() == 10 ? static_cast<uint8_t>(order.payload[4]) : -1,
                       order.payload.substr(8)});
    }
    return flags;
  }
};

TEST_F(AreaSelection, ADragOverThreeOwnUnitsReplacesOnceAndAddsTwice) {
  Drag(52, 102, 56, 102);
  const std::vector<Delivered> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].payload.substr(8), Flag(false) + Flag(true));
  EXPECT_EQ(sent[1].payload.substr(8), Flag(true) + Flag(true));
  EXPECT_EQ(sent[2].payload.substr(8), Flag(true) + Flag(true));
  for (size_t rat = 0; rat < 3; ++rat) {
    EXPECT_TRUE(ViewOf(ids[rat])->IsSelected()) << rat;
  }
  EXPECT_FALSE(ViewOf(ids[3])->IsSelected()) << "the enemy's rat cannot be selected";
  EXPECT_FALSE(ViewOf(ids[4])->IsSelected()) << "its centre lies outside the box";
}

TEST_F(AreaSelection, AUnitWhosePictureOverlapsButWhoseCentreIsOutsideIsLeftOut) {
  // The box ends 12 pixels past the third rat's centre; the fourth own
  // rat's picture begins 10 pixels before its centre, 20 pixels on.
  YGThing* beside = ViewOf(ids[4]);
  ASSERT_LE(beside->origin.x, 56 * 20 + 10 + 12);
  Drag(56, 102, 56, 102, 0, 12);
  const std::vector<Delivered> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, OnThing(1, ids[2], false, true));
}

TEST_F(AreaSelection, AnEmptyDragSendsNothing) {
  Drag(40, 110, 46, 115);
  EXPECT_TRUE(Sent().empty());
}

struct ModeCase {
  const char* name;
  uint32_t flags;
  bool add, select;
};

class AreaSelectionMode : public AreaSelection, public testing::WithParamInterface<ModeCase> {};

TEST_P(AreaSelectionMode, GoesToEveryUnit) {
  const ModeCase& test = GetParam();
  Level()->SelectArea(1030, 1010, 110, 30, test.flags);  // over the three own rats' centres
  const std::vector<Delivered> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  for (const Delivered& order : sent) {
    EXPECT_EQ(order.payload.substr(8), Flag(test.add) + Flag(test.select));
  }
}

INSTANTIATE_TEST_SUITE_P(
    AreaSelection, AreaSelectionMode,
    testing::Values(ModeCase{"ShiftAdds", YGSelector::kShiftFlag, true, true},
                    ModeCase{"ControlTakesOut", YGSelector::kControlFlag, true, false},
                    ModeCase{"ControlWinsOverShift",
                             YGSelector::kShiftFlag | YGSelector::kControlFlag, true, false}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(AreaSelection, ShiftHeldDuringADragAdds) {
  Send({platform::MessageKind::KeyDown, YGSelector::kShiftKey});
  Drag(52, 102, 54, 102);
  Send({platform::MessageKind::KeyUp, YGSelector::kShiftKey});
  const std::vector<Delivered> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (const Delivered& order : sent) {
    EXPECT_EQ(order.payload.substr(8), Flag(true) + Flag(true));
  }
}

}  // namespace
}  // namespace input_testing
