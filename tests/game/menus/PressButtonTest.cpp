#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"
#include "platform/Testing.h"
#include "runtime/Sounds.h"

namespace menu_testing {
namespace {

using PressButtonTest = MenuTest;

uint32_t FacePixel(const YGMenuPButton& button, int32_t face, int32_t x, int32_t y) {
  LumoSequenceList* look = button.Faces[face];
  EXPECT_NE(look, nullptr);
  auto* frame = static_cast<LumoSequenceNode*>(look->first);
  return GetGraphicPixel(frame->Graphic()->Graphic(), x, y);
}

TEST_F(PressButtonTest, FacesAreMadeFromTheFaceTheBackdropAndTheAccents) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  MenuLevel->SetColours(3, 5);
  YGMenuPButton& button = *MenuLevel->MenuBar[BarIdentify];
  button.FacesMadeFrom = nullptr;
  button.UpdateFaces();
  GraphicHandle backdrop = MenuLevel->Background->Backdrop->Graphic();
  const int32_t x = 10;
  // The normal face is the backdrop under the button.
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FaceNormal, x, 2),
            GetGraphicPixel(backdrop, button.Left + x, button.Top + 2));
  // Pressed: white becomes the menu colour, black the main colour.
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FacePressed, x, 2), ConvertRGB(kMenuColours[5]));
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FacePressed, x, kFaceHeight - 2), ConvertRGB(kMainColours[3]));
  // Hot: white blended at 150 towards the menu colour (0, 214, 0 as R, G, B).
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(FacePixel(button, YGMenuPButton::FaceHot, x, 2), red, green, blue);
  EXPECT_EQ(red, (255u * 105u) / 255u);
  EXPECT_EQ(green, (255u * 105u + 214u * 150u) / 255u);
  // The magenta corner shows the backdrop in the pressed and hot faces.
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FaceHot, 1, 1), GetGraphicPixel(backdrop, button.Left + 1, button.Top + 1));
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FacePressed, 1, 1),
            GetGraphicPixel(backdrop, button.Left + 1, button.Top + 1));
}

// A button without a disabled look, or without a backdrop, locks fewer
// graphics: it unlocks only those it locked.
TEST_F(PressButtonTest, FacesUnlockOnlyTheGraphicsTheyLocked) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  YGMenuPButton& button = *MenuLevel->MenuBar[BarIdentify];
  button.DisabledFace = false;
  button.FacesMadeFrom = nullptr;
  button.UpdateFaces();
  ASSERT_NE(button.Faces[YGMenuPButton::FaceNormal], nullptr);
  EXPECT_EQ(button.Faces[YGMenuPButton::FaceDisabled], nullptr);
  EXPECT_FALSE(game_testing::LogHas("UnlockGraphic() Null pointer"));
}

TEST_F(PressButtonTest, MagentaPixelIsOutsideAndAHeldButtonKeepsItsPressedLook) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  YGMenuPButton& button = *MenuLevel->MenuBar[BarLoad];
  MouseTo(button.Left + 1, button.Top + 1);
  EXPECT_FALSE(button.Inside);
  MouseTo(button.Left + 20, button.Top + 15);
  EXPECT_TRUE(button.Inside);
  MouseTo(button.Left - 30, button.Top - 30);
  EXPECT_FALSE(button.Inside);
  button.Hold();
  EXPECT_EQ(button.NormalLook, button.Faces[YGMenuPButton::FacePressed]);
  EXPECT_EQ(button.HotLook, button.Faces[YGMenuPButton::FacePressed]);
  button.Release();
  EXPECT_EQ(button.NormalLook, button.Faces[YGMenuPButton::FaceNormal]);
  EXPECT_EQ(button.HotLook, button.Faces[YGMenuPButton::FaceHot]);
}

uint32_t PressButtonPresentedAt(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

bool PlayingEntry(int32_t entry) {
  SoundHandle sound = MenuLevel->MenuSound->Entry(entry);
  return sound != nullptr && PlayingSound(sound);
}

// The test's faces are white above a black lower half, with a magenta
// corner; the menu picture under them is one colour, (0, 0, 120).
class PresentedFaceTest : public MenuTest {
 protected:
  static constexpr int32_t kWhiteX = 10;
  static constexpr int32_t kWhiteY = 2;
  static constexpr int32_t kBlackX = 10;
  static constexpr int32_t kBlackY = kFaceHeight - 3;
  static constexpr int32_t kCorner = 1;

  void ExpectPresented(const YGMenuPButton& button, uint32_t white, uint32_t black, uint32_t corner) {
    EXPECT_EQ(PressButtonPresentedAt(button.Left + kWhiteX, button.Top + kWhiteY), white);
    EXPECT_EQ(PressButtonPresentedAt(button.Left + kBlackX, button.Top + kBlackY), black);
    EXPECT_EQ(PressButtonPresentedAt(button.Left + kCorner, button.Top + kCorner), corner);
  }
};

TEST_F(PresentedFaceTest, FourFacesShowOnTheBackdropInTheMenuColours) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  // Main colour 3 (blue), menu colour 5 (green).
  MenuLevel->SetColours(3, 5);
  YGMenuPButton& button = *MenuLevel->MenuBar[BarLoad];
  button.Define("mnbtload", nullptr, nullptr, true);
  // Shown again: the faces are made on the recoloured backdrop.
  button.PreventAnimation();
  button.ForceAnimation();
  MouseTo(0, 0);
  Pulse();
  const uint32_t backdrop = GetColor(0, 0, 120);
  const uint32_t mainColour = GetColor(0, 0, 214);
  const uint32_t menuColour = GetColor(0, 214, 0);
  {
    SCOPED_TRACE("normal: the backdrop under the button");
    ExpectPresented(button, backdrop, backdrop, backdrop);
  }
  {
    SCOPED_TRACE("hot: the face blended at 150 towards the menu colour");
    // The pointer rests on the face's far corner, away from the probes.
    MouseTo(button.Left + kFaceWidth - 2, button.Top + kFaceHeight - 2);
    Pulse();
    ExpectPresented(button, GetColor(255 * 105 / 255, (255 * 105 + 214 * 150) / 255, 255 * 105 / 255),
                    GetColor(0, 214 * 150 / 255, 0), backdrop);
  }
  {
    SCOPED_TRACE("disabled: black in the menu colour, drawn at 102 over the backdrop");
    button.Disable();
    Pulse();
    ExpectPresented(button, GetColor(255 * 102 / 255, 255 * 102 / 255, (120 * 153 + 255 * 102) / 255),
                    GetColor(0, 214 * 102 / 255, 120 * 153 / 255), backdrop);
    button.Enable();
  }
  {
    SCOPED_TRACE("pressed: white in the menu colour, black in the main colour");
    // While the mouse button is down.
    Send({platform::MessageKind::LeftButtonDown, 0, button.Left + kFaceWidth - 2, button.Top + kFaceHeight - 2,
          platform::kButtonLeft});
    Pulse();
    ExpectPresented(button, menuColour, mainColour, backdrop);
  }
}

// The allocator may give a rebuilt backdrop the address of the one before
// (freed since): the faces follow the rebuild all the same.
TEST_F(PresentedFaceTest, FacesFollowARebuiltBackdropAtTheOldOnesAddress) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  YGMenuPButton& button = *MenuLevel->MenuBar[BarLoad];
  MenuLevel->SetColours(3, 5);
  button.FacesMadeFrom = MenuLevel->Background->Backdrop;
  MenuLevel->SetMenuBar(1);
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FacePressed, kWhiteX, kWhiteY), GetColor(0, 214, 0));
}

// A backdrop rebuilt while the button shows (the colours changed, the menus
// left a game) gives it new faces at the next frame, without showing it
// again.
TEST_F(PresentedFaceTest, AShownButtonFollowsItsBackdropRebuiltWhileItShows) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  YGMenuPButton& button = *MenuLevel->MenuBar[BarLoad];
  ASSERT_TRUE(button.Animating);
  MenuLevel->SetColours(3, 5);
  Pulse();
  EXPECT_EQ(button.FacesMadeFromBuild, MenuLevel->Background->Builds);
  EXPECT_EQ(FacePixel(button, YGMenuPButton::FacePressed, kWhiteX, kWhiteY), GetColor(0, 214, 0));
}

TEST_F(PresentedFaceTest, MagentaPixelPlaysNoHoverSound) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  YGMenuPButton& button = *MenuLevel->MenuBar[BarLoad];
  MouseTo(button.Left + kCorner, button.Top + kCorner);
  EXPECT_FALSE(PlayingEntry(button.HoverSound));
  EXPECT_FALSE(button.Inside);
  MouseTo(button.Left + kWhiteX, button.Top + kWhiteY);
  EXPECT_TRUE(PlayingEntry(button.HoverSound));
  EXPECT_TRUE(button.Inside);
}

TEST_F(PresentedFaceTest, HeldButtonShowsItsPressedFaceUnderThePointerAndPlaysNoClick) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->SetColours(3, 5);
  // The main set shown again takes the new colours.
  MenuLevel->SetMenuBar(1);
  Pulse();
  YGMenuPButton& held = *MenuLevel->MenuBar[BarLoad];
  held.Hold();
  const int32_t pointerX = held.Left + kFaceWidth - 2;
  const int32_t pointerY = held.Top + kFaceHeight - 2;
  MouseTo(pointerX, pointerY);
  Pulse();
  const uint32_t backdrop = GetColor(0, 0, 120);
  ExpectPresented(held, GetColor(0, 214, 0), GetColor(0, 0, 214), backdrop);
  Send({platform::MessageKind::LeftButtonDown, 0, pointerX, pointerY, platform::kButtonLeft});
  EXPECT_FALSE(PlayingEntry(kMenuClickSound));
  EXPECT_EQ(held.SequenceList, held.Faces[YGMenuPButton::FacePressed]);
  Send({platform::MessageKind::LeftButtonUp, 0, pointerX, pointerY, 0});
  // A button that is not held clicks.
  YGMenuPButton& unheld = *MenuLevel->MenuBar[BarOptions];
  MouseTo(unheld.Left + kFaceWidth - 2, unheld.Top + kFaceHeight - 2);
  Send({platform::MessageKind::LeftButtonDown, 0, unheld.Left + kFaceWidth - 2, unheld.Top + kFaceHeight - 2,
        platform::kButtonLeft});
  EXPECT_TRUE(PlayingEntry(kMenuClickSound));
}

}  // namespace
}  // namespace menu_testing
