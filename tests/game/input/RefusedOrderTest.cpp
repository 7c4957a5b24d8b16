// An order the player's lads refuse is told on the message lines, once for
// the order however many lads refused it; a computer player's refused order
// tells the player nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/CommsFrontEnd.h"
#include "game/interface/YGMessageWindow.h"
#include "logic/core/OrderBuilders.h"

namespace input_testing {
namespace {

struct RefusalCase {
  const char* name;
  int32_t player;              // whose three rats loot the shut shop
  const char* line;            // the warning shown, null for none
};

class RefusedOrder : public InputTest, public testing::WithParamInterface<RefusalCase> {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // A shop of nobody's, intact: no side's lad gets in to loot it.
    Play({{"ShopCorner", 70, 110, 0},
          {"UnitRat", 52, 102, 1}, {"UnitRat", 54, 102, 1}, {"UnitRat", 52, 104, 1},
          {"UnitRat", 56, 120, 2}, {"UnitRat", 58, 120, 2}, {"UnitRat", 56, 122, 2}});
  }
  // The player's rats selected, then sent to loot the shop.
  void OrderLoot(int32_t player) {
    const size_t first = player == 1 ? 1 : 4;
    for (size_t index = first; index < first + 3; ++index) {
      CommsSend(GenerateSelectionOrder(player, ids[index], index != first, true));
    }
    Frames(1);
    CommsSend(GenerateLootOrder(player, ids[0], false, false));
    Frames(1);
  }
};

TEST_P(RefusedOrder, IsToldOnceToThePlayerWhoseLadsRefuseIt) {
  const RefusalCase& test = GetParam();
  ASSERT_NE(MessageWindow, nullptr);
  const size_t before = MessageWindow->Pages().size();
  OrderLoot(test.player);
  if (test.line == nullptr) {
    EXPECT_EQ(MessageWindow->Pages().size(), before);
    return;
  }
  ASSERT_EQ(MessageWindow->Pages().size(), before + 1) << "one line for three lads";
  EXPECT_NE(MessageWindow->FindMessage(test.line), nullptr) << test.line;
  // The same order again stands anew, not twice.
  OrderLoot(test.player);
  EXPECT_EQ(MessageWindow->Pages().size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Input, RefusedOrder,
    testing::Values(RefusalCase{"OwnLads", 1, "Loot refused: the doors are shut, break them open first."},
                    RefusalCase{"ComputerPlayersLads", 2, nullptr}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace input_testing
