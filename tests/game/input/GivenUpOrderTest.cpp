// An order the player's lads took up but can no longer carry out (the pub
// they were sent into goes under repair before they get there) is told on
// the message lines, once for the order, with the reason.

#include <gtest/gtest.h>

#include <string>

#include "InputFixture.h"
#include "game/CommsFrontEnd.h"
#include "game/interface/YGMessageWindow.h"
#include "logic/core/CLogic.h"
#include "logic/core/OrderBuilders.h"
#include "logic/world/YLTBuilding.h"

namespace input_testing {
namespace {

constexpr const char* kRepairLine = "Go in refused: it is under repair.";

class GivenUpOrderTest : public InputTest {};

// The lads used to stand at the pub's door for the whole repair, with no
// word.
TEST_F(GivenUpOrderTest, GoingIntoAPubThatGoesUnderRepairIsToldOnceWithTheReason) {
  Play({{"PubRedLion", 96, 130, 0},
        {"UnitRat", 52, 102, 1}, {"UnitRat", 54, 102, 1}, {"UnitRat", 52, 104, 1}});
  ASSERT_NE(MessageWindow, nullptr);
  auto* pub = dynamic_cast<YLTBuilding*>(TheLogic()->GetThing(ids[0]));
  ASSERT_NE(pub, nullptr);
  // Trashed, the pub of nobody's lets the lads in until it goes under
  // repair, a little after.
  pub->Info->Hp = 0.3f;
  Frames(1);
  pub->TakeHeavyDamage(5.0f);
  Frames(1);
  ASSERT_EQ(pub->GetState(), YLTBuilding::kStateTrashed);
  for (size_t index = 1; index <= 3; ++index) {
    CommsSend(GenerateSelectionOrder(1, ids[index], index != 1, true));
  }
  Frames(1);
  const size_t before = MessageWindow->Pages().size();
  CommsSend(MarkGivenAtControls(GenerateEnterOrder(1, ids[0], false, false)));
  Frames(1);
  EXPECT_EQ(MessageWindow->Pages().size(), before) << "taken up";
  for (int32_t frame = 0; frame < 600 && pub->GetState() != YLTBuilding::kStateRepair; ++frame) {
    Frames(1);
  }
  ASSERT_EQ(pub->GetState(), YLTBuilding::kStateRepair);
  Frames(2);
  EXPECT_NE(MessageWindow->FindMessage(kRepairLine), nullptr);
  EXPECT_EQ(MessageWindow->Pages().size(), before + 1) << "one line for three lads";
  EXPECT_EQ(game_testing::LogCount(std::string("(INT) ") + kRepairLine), 1u);
}

}  // namespace
}  // namespace input_testing
