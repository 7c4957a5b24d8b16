#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuTables.h"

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

}  // namespace
}  // namespace menu_testing
