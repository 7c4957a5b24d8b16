#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoCell.h"
#include "game/menus/YGMenuMGameSettingButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"
#include "runtime/Sounds.h"

namespace menu_testing {
namespace {

using GameSettingButtonTest = MenuTest;

// Counts its repeats.
class CountingButton : public YGMenuMGameSettingButton {
 public:
  void RepeatAction() override { ++Repeats; }
  int32_t Repeats = 0;
};

// Clear of the menu bar, the home picture and the header, on the test's
// face (opaque but for a magenta corner).
constexpr int32_t kLeft = 700;
constexpr int32_t kTop = 520;
constexpr int32_t kPointerX = kLeft + 20;
constexpr int32_t kPointerY = kTop + 10;

CountingButton* AddButton() {
  auto* button = new CountingButton;
  MenuLevel->RootCell->Append(button);
  button->ClickSound = kMenuClickSound;
  button->LumoButton::Define(kLeft, kTop, true, "mnbtload", nullptr, nullptr, nullptr, nullptr, nullptr);
  button->Define("mnbtload", nullptr, nullptr, false);
  button->ForceAnimation();
  return button;
}

// A held game-setting button clicks all the same; a disabled one neither
// clicks nor runs the pass.
TEST_F(GameSettingButtonTest, EveryMouseDownOnAnEnabledButtonClicksAndRunsOnePassFirst) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  CountingButton* button = AddButton();
  Pulse();
  SoundHandle click = MenuLevel->MenuSound->Entry(kMenuClickSound);
  ASSERT_NE(click, nullptr);
  struct Case {
    const char* name;
    bool enabled;
    bool held;
    bool clicks;
  };
  const Case cases[] = {
      {"enabled", true, false, true},
      {"held", true, true, true},
      {"disabled", false, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    StopSound(click);
    if (test.enabled) {
      button->Enable();
    } else {
      button->Disable();
    }
    if (test.held) {
      button->Hold();
    } else {
      button->Release();
    }
    MouseTo(kPointerX, kPointerY);
    const uint32_t frames = MenuLevel->FrameCounter;
    Send({platform::MessageKind::LeftButtonDown, 0, kPointerX, kPointerY, platform::kButtonLeft});
    EXPECT_EQ(PlayingSound(click), test.clicks);
    EXPECT_EQ(MenuLevel->FrameCounter, frames + (test.clicks ? 1u : 0u));
    Send({platform::MessageKind::LeftButtonUp, 0, kPointerX, kPointerY, 0});
    Pulse();
  }
}

// The press acts on the next frame, then every fourth frame while the left
// button stays down on the button; letting go stops it.
TEST_F(GameSettingButtonTest, PressActsOnTheNextFrameAndHoldingRepeats) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  CountingButton* button = AddButton();
  Pulse();
  MouseTo(kPointerX, kPointerY);
  Send({platform::MessageKind::LeftButtonDown, 0, kPointerX, kPointerY, platform::kButtonLeft});
  EXPECT_EQ(button->Repeats, 0);
  Pulse();
  EXPECT_EQ(button->Repeats, 1);
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_EQ(button->Repeats, 3);
  EXPECT_EQ(button->RepeatCount, 3);
  Send({platform::MessageKind::LeftButtonUp, 0, kPointerX, kPointerY, 0});
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_EQ(button->Repeats, 3);
  // A new press starts the count over.
  Send({platform::MessageKind::LeftButtonDown, 0, kPointerX, kPointerY, platform::kButtonLeft});
  EXPECT_EQ(button->RepeatCount, 0);
  Pulse();
  EXPECT_EQ(button->Repeats, 4);
  Send({platform::MessageKind::LeftButtonUp, 0, kPointerX, kPointerY, 0});
}

}  // namespace
}  // namespace menu_testing
