// An order the player's lads refuse is told on the message lines, once for
// the order however many lads refused it, whether they refuse it when it is
// given or later, when a queued order comes to start; a computer player's
// refused order tells the player nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/CommsFrontEnd.h"
#include "game/interface/YGMessageWindow.h"
#include "logic/core/CLogic.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLUnit.h"

namespace input_testing {
namespace {

constexpr const char* kShutLine = "Loot refused: the doors are shut, break them open first.";

class RefusedOrderTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // A shop of nobody's, intact: no side's lad gets in to loot it.
    Play({{"ShopCorner", 70, 110, 0},
          {"UnitRat", 52, 102, 1}, {"UnitRat", 54, 102, 1}, {"UnitRat", 52, 104, 1},
          {"UnitRat", 56, 120, 2}, {"UnitRat", 58, 120, 2}, {"UnitRat", 56, 122, 2}});
  }
  static size_t FirstRat(int32_t player) { return player == 1 ? 1 : 4; }
  // The local player's orders come from the controls; the computer
  // player's do not.
  static void Send(int32_t player, COrderPackage* package) {
    CommsSend(player == 1 ? MarkGivenAtControls(package) : package);
  }
  // The player's three rats selected.
  void SelectRats(int32_t player) {
    const size_t first = FirstRat(player);
    for (size_t index = first; index < first + 3; ++index) {
      CommsSend(GenerateSelectionOrder(player, ids[index], index != first, true));
    }
    Frames(1);
  }
  // Whether a rat of the player still has the walk before the loot.
  bool OnTheWay(int32_t player) const {
    for (size_t index = FirstRat(player); index < FirstRat(player) + 3; ++index) {
      const YLUnit* rat = UnitOf(TheLogic()->GetThing(ids[index]));
      for (const PsychicPlanItem* step = rat != nullptr ? rat->Plan.child : nullptr; step != nullptr;
           step = step->queue) {
        if (step->Action == OrderKind::kGoto) {
          return true;
        }
      }
    }
    return false;
  }
};

struct RefusalCase {
  const char* name;
  int32_t player;  // whose three rats loot the shut shop
  const char* line;  // the warning shown, null for none
};

class RefusedOrder : public RefusedOrderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedOrder, IsToldOnceToThePlayerWhoseLadsRefuseIt) {
  const RefusalCase& test = GetParam();
  ASSERT_NE(MessageWindow, nullptr);
  const size_t before = MessageWindow->Pages().size();
  SelectRats(test.player);
  Send(test.player, GenerateLootOrder(test.player, ids[0], false, false));
  Frames(1);
  if (test.line == nullptr) {
    EXPECT_EQ(MessageWindow->Pages().size(), before);
    return;
  }
  ASSERT_EQ(MessageWindow->Pages().size(), before + 1) << "one line for three lads";
  EXPECT_NE(MessageWindow->FindMessage(test.line), nullptr) << test.line;
  // The same order again stands anew, not twice.
  Send(test.player, GenerateLootOrder(test.player, ids[0], false, false));
  Frames(1);
  EXPECT_EQ(MessageWindow->Pages().size(), before + 1);
  EXPECT_EQ(LogCount(std::string("(INT) ") + test.line), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Input, RefusedOrder,
    testing::Values(RefusalCase{"OwnLads", 1, kShutLine}, RefusalCase{"ComputerPlayersLads", 2, nullptr}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

struct QueuedCase {
  const char* name;
  int32_t player;     // whose three rats walk to the shop and loot it next
  bool brokenOpen;    // the shop's doors broken before the order
  int32_t rounds;     // times the walk and the queued loot are ordered
  const char* line;   // the warning told once a round, null for none
};

class RefusedQueuedOrder : public RefusedOrderTest, public testing::WithParamInterface<QueuedCase> {};

// The lads take a queued loot without a word and give it up only once
// they are through with the walk before it, each when he gets there.
TEST_P(RefusedQueuedOrder, IsToldOnceWhenItsLadsGiveItUp) {
  const QueuedCase& test = GetParam();
  ASSERT_NE(MessageWindow, nullptr);
  if (test.brokenOpen) {
    auto* shop = dynamic_cast<YLTBuilding*>(TheLogic()->GetThing(ids[0]));
    ASSERT_NE(shop, nullptr);
    shop->Info->Hp = 0.3f;  // below the breaking point: broken at its next tick
    Frames(1);
    ASSERT_EQ(shop->GetState(), YLTBuilding::kStateBroken);
  }
  const size_t before = MessageWindow->Pages().size();
  const std::string told = test.line != nullptr ? std::string("(INT) ") + test.line : "(INT) Loot refused";
  SelectRats(test.player);
  for (int32_t round = 1; round <= test.rounds; ++round) {
    SCOPED_TRACE(round);
    const size_t toldBefore = LogCount(told);
    const int32_t x = round % 2 == 1 ? 62 : 54;
    Send(test.player, GenerateGotoOrder(test.player, x, 106, false, false));
    Frames(1);
    Send(test.player, GenerateLootOrder(test.player, ids[0], true, false));
    Frames(1);
    ASSERT_TRUE(OnTheWay(test.player));
    EXPECT_EQ(LogCount(told), toldBefore) << "nothing refused yet";
    // The lads get there one by one; the line shows from the first who
    // gives the order up.
    size_t mostLines = 0;
    bool shown = false;
    for (int32_t frame = 0; frame < 900 && OnTheWay(test.player); ++frame) {
      Frames(1);
      mostLines = std::max(mostLines, MessageWindow->Pages().size());
      shown = shown || (test.line != nullptr && MessageWindow->FindMessage(test.line) != nullptr);
    }
    ASSERT_FALSE(OnTheWay(test.player));
    Frames(2);
    EXPECT_EQ(LogCount(told) - toldBefore, test.line != nullptr ? 1u : 0u) << "told once an order";
    EXPECT_EQ(mostLines, before + (test.line != nullptr ? 1 : 0));
    EXPECT_EQ(shown, test.line != nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, RefusedQueuedOrder,
    testing::Values(QueuedCase{"OwnLootOnAShutShop", 1, false, 2, kShutLine},
                    QueuedCase{"OwnLootOnAShopBrokenOpen", 1, true, 1, nullptr},
                    QueuedCase{"ComputerPlayersLootOnAShutShop", 2, false, 1, nullptr}),
    [](const testing::TestParamInfo<QueuedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace input_testing
