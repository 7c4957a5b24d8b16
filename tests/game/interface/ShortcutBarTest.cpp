/*
 * Tests the leader shortcut bar. SetUp adds pictures for the start and end pieces, two leader
 * portraits in normal and selected form, and a skull. It then plays a screen with three leaders
 * and a rat and expects exactly two buttons. Tests read layout from button and end-piece positions
 * and from presented pixel colours. They drive the bar with PressAt clicks, OnGameKey presses, and
 * changes to a leader's selection or hit points. TakeOrders collects the orders sent, and each
 * test first calls it to drain earlier orders. The parameterised suites reuse the fixture and vary
 * one input per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/interface/YGMouse.h"
#include "game/interface/YGShortcut.h"
#include "game/interface/YGShortcutPanel.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/ThingInfo.h"
#include "platform/Message.h"
#include "runtime/Graphics.h"
#include "runtime/Keyboard.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;
using input_testing::OfGroup;

// Each piece has its own colour, so a sampled pixel shows which picture drew it.
constexpr sRGB kStartColour{0, 0, 200};
constexpr sRGB kEndColour{0, 200, 0};
constexpr sRGB kFirstColour{200, 0, 0};
constexpr sRGB kFirstSelectedColour{200, 100, 0};
constexpr sRGB kSecondColour{100, 0, 100};
constexpr sRGB kSecondSelectedColour{100, 100, 100};
constexpr sRGB kSkullColour{250, 250, 250};
// Inside the first and second button and the end piece of the open bar.
constexpr int32_t kFirstX = 10;
// 41 falls inside the second button, which spans 34 to 64.
constexpr int32_t kSecondX = 41;
constexpr int32_t kRowY = 12;

// Two leaders of player 1 at (52, 102) and (56, 104), a leader of player 2
// at (60, 102) and a rat of player 1 at (54, 108); the bar's pieces and the
// first two leaders' portraits are pictures of their own colours.
class ShortcutBar : public InterfaceTest {
 protected:
  void SetUp() override {
    AddPicture("barstart", 3, 32, kStartColour);
    AddPicture("barend", 11, 32, kEndColour);
    AddPicture("leadsc1", 31, 32, kFirstColour);
    AddPicture("leadsc1s", 31, 32, kFirstSelectedColour);
    AddPicture("leadsc2", 31, 32, kSecondColour);
    AddPicture("leadsc2s", 31, 32, kSecondSelectedColour);
    AddPicture("ldskull", 31, 32, kSkullColour);
    InterfaceTest::SetUp();
    PlayScreen({{"UnitLeader", 52, 102}, {"UnitLeader", 56, 104}, {"UnitLeader", 60, 102, 2}, {"UnitRat", 54, 108}});
    ASSERT_NE(ShortcutPanel, nullptr);
    // Only player 1's two leaders get buttons; the rat and player 2's leader get none.
    ASSERT_EQ(ShortcutPanel->ButtonCount(), 2);
  }
  YGShortcut* Button(int32_t index) const { return ShortcutPanel->ButtonAt(index); }
  // ids follow the order of the things given to PlayScreen.
  YGThing* FirstLeader() const { return ViewOf(ids[0]); }
  YGThing* SecondLeader() const { return ViewOf(ids[1]); }
  // The name of the graphic a sequence of a button shows.
  static std::string GraphicName(const LumoSequenceList* sequence) {
    // A null sequence, or a frame without a graphic, yields the empty name.
    const auto* frame = sequence != nullptr ? static_cast<const LumoSequenceNode*>(sequence->first) : nullptr;
    return frame != nullptr && frame->Graphic() != nullptr ? frame->Graphic()->Name : "";
  }
  static void PressAt(int32_t x, int32_t y, uint32_t buttonFlags, uint32_t modifiers = 0) {
    MouseTo(x, y);
    // Only exactly kButtonRight sends right-button messages; any other flags are sent as a left
    // click.
    const auto down = buttonFlags == platform::kButtonRight ? platform::MessageKind::RightButtonDown
                                                            : platform::MessageKind::LeftButtonDown;
    const auto up = buttonFlags == platform::kButtonRight ? platform::MessageKind::RightButtonUp
                                                          : platform::MessageKind::LeftButtonUp;
    Send({down, 0, x, y, buttonFlags | modifiers});
    // The button-up message carries the modifiers only, without the button flag.
    Send({up, 0, x, y, modifiers});
  }
};

TEST_F(ShortcutBar, ButtonsFollowEachOtherBy31PixelsAndTheEndPieceTheLast) {
  EXPECT_EQ(Button(0)->Left, 3);
  EXPECT_EQ(Button(1)->Left, 34);
  EXPECT_EQ(ShortcutPanel->EndPiece->Left, 65);
  // The 14 is the start piece's 3 plus the end piece's 11, giving 76 for two buttons.
  EXPECT_EQ(ShortcutPanel->Width, 14 + 2 * 31);
  EXPECT_EQ(GraphicName(Button(0)->Sequences[YGShortcut::kNormal]), "leadsc1");
  EXPECT_EQ(GraphicName(Button(0)->Sequences[YGShortcut::kSelected]), "leadsc1s");
  EXPECT_EQ(GraphicName(Button(1)->Sequences[YGShortcut::kNormal]), "leadsc2");
  EXPECT_EQ(GraphicName(Button(1)->Sequences[YGShortcut::kSelected]), "leadsc2s");
  EXPECT_EQ(GraphicName(Button(1)->Sequences[YGShortcut::kDead]), "ldskull");
  Frames(1);
  // x 1 falls in the start piece (0 to 2) and x 70 in the end piece (65 to 75).
  EXPECT_EQ(Presented(1, kRowY), ConvertRGB(kStartColour));
  EXPECT_EQ(Presented(kFirstX, kRowY), ConvertRGB(kFirstColour));
  EXPECT_EQ(Presented(kSecondX, kRowY), ConvertRGB(kSecondColour));
  EXPECT_EQ(Presented(70, kRowY), ConvertRGB(kEndColour));
}

TEST_F(ShortcutBar, ALeaderMadeWhileTheBarIsOpenWidensItAtOnce) {
  ThingInfo* leader = CreateThing("UnitLeader", 58, 110, 0, 0, 1);
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(ShortcutPanel->ButtonCount(), 3);
  EXPECT_EQ(Button(2)->Leader, ViewOf(leader->Tid));
  // The third button takes the end piece's old place at 65, and the end piece moves 31 to the
  // right, to 96.
  EXPECT_EQ(Button(2)->Left, 65);
  EXPECT_EQ(ShortcutPanel->EndPiece->Left, 96);
  EXPECT_EQ(ShortcutPanel->Width, 14 + 3 * 31);
  // Another player's leader gets no button.
  ASSERT_NE(CreateThing("UnitLeader", 58, 114, 0, 0, 2), nullptr);
  EXPECT_EQ(ShortcutPanel->ButtonCount(), 3);
}

TEST_F(ShortcutBar, TheEndPieceClosesTheBarToItsTwoPiecesAndOpensItAgain) {
  Frames(1);
  PressAt(70, kRowY, platform::kButtonLeft);
  Frames(1);
  EXPECT_FALSE(ShortcutPanel->Opened);
  // Closed, only the end piece remains, at 0 with width 11. So x 0, 5 and 10 show it, and the old
  // positions show no bar colour.
  EXPECT_EQ(ShortcutPanel->Width, 11);
  EXPECT_EQ(ShortcutPanel->EndPiece->Left, 0);
  for (int32_t x : {0, 5, 10}) {
    EXPECT_EQ(Presented(x, kRowY), ConvertRGB(kEndColour)) << x;
  }
  for (int32_t x : {kFirstX + 5, kSecondX, 70}) {
    EXPECT_NE(Presented(x, kRowY), ConvertRGB(kFirstColour)) << x;
    EXPECT_NE(Presented(x, kRowY), ConvertRGB(kSecondColour)) << x;
    EXPECT_NE(Presented(x, kRowY), ConvertRGB(kEndColour)) << x;
  }
  // x 5 now falls in the end piece at 0 to 10, so this press reopens the bar.
  PressAt(5, kRowY, platform::kButtonLeft);
  Frames(1);
  EXPECT_TRUE(ShortcutPanel->Opened);
  EXPECT_EQ(ShortcutPanel->EndPiece->Left, 65);
  EXPECT_EQ(Presented(kSecondX, kRowY), ConvertRGB(kSecondColour));
}

struct StateCase {
  const char* name;
  bool selected;
  float hp;
  int32_t state;
  sRGB colour;
};

class ShortcutState : public ShortcutBar, public testing::WithParamInterface<StateCase> {};

TEST_P(ShortcutState, ShowsTheLeadersState) {
  const StateCase& test = GetParam();
  FirstLeader()->SetSelection(test.selected);
  // Hit points of 0 or below give the dead state, even when the leader is selected, as the -3 case
  // shows.
  FirstLeader()->Info->Hp = test.hp;
  Frames(1);
  EXPECT_EQ(Button(0)->State, test.state);
  EXPECT_EQ(Presented(kFirstX, kRowY), ConvertRGB(test.colour));
  // The second button must stay unaffected by the first leader's state.
  EXPECT_EQ(Presented(kSecondX, kRowY), ConvertRGB(kSecondColour));
}

INSTANTIATE_TEST_SUITE_P(
    Leaders, ShortcutState,
    testing::Values(StateCase{"Normal", false, 1.0f, YGShortcut::kNormal, kFirstColour},
                    StateCase{"Selected", true, 1.0f, YGShortcut::kSelected, kFirstSelectedColour},
                    StateCase{"Dead", false, 0.0f, YGShortcut::kDead, kSkullColour},
                    StateCase{"DeadWhileSelected", true, -3.0f, YGShortcut::kDead, kSkullColour}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

struct ModifierCase {
  const char* name;
  uint32_t modifiers;
  // These are the flags expected in the group order. A plain click gives false/true, Shift
  // true/true and Control true/false. With Control and Shift together, Control's flags win.
  bool a, b;
};

class ShortcutLeftClick : public ShortcutBar, public testing::WithParamInterface<ModifierCase> {};

TEST_P(ShortcutLeftClick, SelectsTheLeadersGroupThroughTheThingClick) {
  const ModifierCase& test = GetParam();
  Frames(1);
  TakeOrders();
  PressAt(kSecondX, kRowY, platform::kButtonLeft, test.modifiers);
  Frames(1);
  const auto group = static_cast<uint8_t>(SecondLeader()->GetGroupID());
  // Exactly one order is expected: kind 4, from player 1, for the second leader's group.
  EXPECT_EQ(TakeOrders(), (std::vector<Delivered>{{4, OfGroup(1, group, test.a, test.b)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, ShortcutLeftClick,
    testing::Values(ModifierCase{"Plain", 0, false, true},
                    ModifierCase{"ShiftAdds", platform::kButtonShift, true, true},
                    ModifierCase{"ControlTakesOut", platform::kButtonControl, true, false},
                    ModifierCase{"ControlWinsOverShift", platform::kButtonShift | platform::kButtonControl, true,
                                 false}),
    [](const testing::TestParamInfo<ModifierCase>& info) { return info.param.name; });

TEST_F(ShortcutBar, TheRightButtonCentresTheViewOnTheLeaderDeadOrAlive) {
  Frames(1);
  TakeOrders();
  FirstLeader()->Info->Hp = 0.0f;
  // The leader far to the left and up: the view centres on his cell.
  FirstLeader()->Info->X = 10;
  FirstLeader()->Info->Y = 20;
  const int32_t before = View->ViewPort->origin.x;
  PressAt(kFirstX, kRowY, platform::kButtonRight);
  Frames(1);
  EXPECT_LT(View->ViewPort->origin.x, before);
  // A dead leader's left click does nothing.
  PressAt(kFirstX, kRowY, platform::kButtonLeft);
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
}

TEST_F(ShortcutBar, PointingAtAButtonOrTheEndPieceLocksThePointerShape) {
  Frames(1);
  for (int32_t x : {kFirstX, 70}) {
    MouseTo(300, 300);
    const int32_t locks = Level()->PointerLocks;
    ASSERT_NE(MousePointer, nullptr);
    // Setting the attack pointer first makes the reset to the default pointer visible.
    MousePointer->SetPointer(YGMouse::kAttackPointer);
    MouseTo(x, kRowY);
    // Entering a button or the end piece adds one lock and sets shape 0. Leaving it removes the
    // lock again.
    EXPECT_EQ(Level()->PointerLocks, locks + 1) << x;
    EXPECT_EQ(Level()->PointerShape, 0) << x;
    EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer) << x;
    MouseTo(300, 300);
    EXPECT_EQ(Level()->PointerLocks, locks) << x;
  }
}

struct KeyCase {
  const char* name;
  int32_t key;
  uint32_t modifiers;
  // The orders: an add to the group first (kind 28) when asked, then the
  // group selection (kind 4) with its flags, when one is sent.
  bool addsToGroup;
  bool selects;
  // These are the flags expected on the kind 4 order.
  bool a, b;
};

class ShortcutKey : public ShortcutBar, public testing::WithParamInterface<KeyCase> {};

TEST_P(ShortcutKey, GivesTheLeadersGroupOrders) {
  const KeyCase& test = GetParam();
  Frames(1);
  TakeOrders();
  EXPECT_TRUE(Level()->OnGameKey(test.key, test.modifiers, true));
  Frames(1);
  // Key '1' maps to the first leader and any other key to the second.
  YGThing* leader = test.key == '1' ? FirstLeader() : SecondLeader();
  std::vector<Delivered> expected;
  if (test.addsToGroup) {
    // The add order names the leader's own thing id, with both flags false.
    expected.push_back({28, input_testing::OnThing(1, leader->Info->Tid, false, false)});
  }
  if (test.selects) {
    expected.push_back({4, OfGroup(1, static_cast<uint8_t>(leader->GetGroupID()), test.a, test.b)});
  }
  EXPECT_EQ(TakeOrders(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutKey,
    testing::Values(KeyCase{"Plain", '1', 0, false, true, false, true},
                    KeyCase{"ShiftAdds", '2', InputShift, false, true, true, true},
                    KeyCase{"ControlTakesOut", '2', InputControl, false, true, true, false},
                    KeyCase{"AltAddsToTheGroupOnly", '1', InputAlt, true, false, false, false},
                    KeyCase{"AltShift", '2', InputAlt | InputShift, true, true, true, true},
                    KeyCase{"AltControlReplaces", '1', InputAlt | InputControl, true, true, false, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(ShortcutBar, AKeyWithoutALeaderIsNotTaken) {
  Frames(1);
  TakeOrders();
  // Neither key has a button here ('3' would need a third leader), so OnGameKey refuses both and
  // sends no order.
  EXPECT_FALSE(Level()->OnGameKey('3', 0, true));
  EXPECT_FALSE(Level()->OnGameKey('9', InputShift, true));
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
}

}  // namespace
}  // namespace interface_testing
