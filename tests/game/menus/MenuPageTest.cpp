#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "MenuFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGMenuPage.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Sounds.h"

namespace menu_testing {
namespace {

using MenuPageTest = MenuTest;

constexpr int32_t kPageWidth = 8;
constexpr int32_t kPageHeight = 4;

// A page of the menus on the root cell at a place of the 800 x 600 screen.
YGMenuPage* AddPage(int32_t left, int32_t top) {
  auto* page = new YGMenuPage;
  MenuLevel->RootCell->Append(page);
  page->DefineBlank(left, top, kPageWidth, kPageHeight, nullptr);
  page->SetInput(true);
  page->SetMouseInput(true);
  page->Enable();
  return page;
}

TEST_F(MenuPageTest, ShownPageHoldsTheBackdropUnderItWithTheMaskInTheMenuColour) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->SetColours(3, 5);
  // The mask colours the left half of the page fully, the right half not.
  std::vector<uint8_t> maskBytes(kPageWidth * kPageHeight, 0);
  for (int32_t y = 0; y < kPageHeight; ++y) {
    for (int32_t x = 0; x < kPageWidth / 2; ++x) {
      maskBytes[static_cast<size_t>(y) * kPageWidth + x] = 255;
    }
  }
  AlphaHandle mask = CreateAlpha(kPageWidth, kPageHeight, maskBytes.data(), kPageWidth, AlphaKindBytes,
                                 kAlphaOriginTopDown);
  ASSERT_TRUE(SaveAlpha(mask, "mnpagemask"));
  DestroyAlpha(mask);
  // A header's graphic whose pixel (x, y) is red x, green y.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> header(new LumoGraphicNode);
  header->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(kHeaderWidth, kHeaderHeight, sRGB{})));
  LockedGraphic* locked = LockGraphic(header->Graphic());
  ASSERT_NE(locked, nullptr);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      SetPixelColorAt(locked, x, y, GetColor(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0));
    }
  }
  UnlockGraphic(locked);
  // At (20, 30) of the header, which lies at (253, 41) plus the offset.
  YGMenuPage* page = AddPage(kHeaderLeft + 80 + 20, kHeaderTop + 60 + 30);
  page->SetBackdrop(header.get(), "mnpagemask");
  page->ForceAnimation();
  GraphicHandle shown = page->Graphic->Graphic();
  EXPECT_EQ(GetGraphicPixel(shown, 5, 1), GetColor(25, 31, 0));
  EXPECT_EQ(GetGraphicPixel(shown, kPageWidth - 1, kPageHeight - 1), GetColor(27, 33, 0));
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(GetGraphicPixel(shown, 1, 1), red, green, blue);
  EXPECT_LE(red, 1u);
  EXPECT_NEAR(static_cast<int32_t>(green), 214, 1);
  EXPECT_LE(blue, 1u);
  // Without a graphic of its own it shows the screen backdrop (the menu
  // picture's one colour).
  page->SetBackdrop(nullptr, nullptr);
  page->PreventAnimation();
  page->ForceAnimation();
  EXPECT_EQ(GetGraphicPixel(shown, 5, 1), GetColor(0, 0, 120));
  EXPECT_EQ(GetGraphicPixel(shown, 1, 1), GetColor(0, 0, 120));
}

TEST_F(MenuPageTest, MouseDownOnAnEnabledPageClicksAndRunsOnePassFirst) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  struct Case {
    bool enabled;
    bool clicks;
  };
  const Case cases[] = {{false, false}, {true, true}};
  // Clear of the menu bar, the home picture and the header.
  YGMenuPage* page = AddPage(700, 520);
  page->ClickSound = kMenuClickSound;
  page->ForceAnimation();
  Pulse();
  SoundHandle click = MenuLevel->MenuSound->Entry(kMenuClickSound);
  ASSERT_NE(click, nullptr);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.enabled ? "enabled" : "disabled");
    if (test.enabled) {
      page->Enable();
    } else {
      page->Disable();
    }
    MouseTo(702, 521);
    const uint32_t frames = MenuLevel->FrameCounter;
    Send({platform::MessageKind::LeftButtonDown, 0, 702, 521, platform::kButtonLeft});
    EXPECT_EQ(PlayingSound(click), test.clicks);
    EXPECT_EQ(MenuLevel->FrameCounter, frames + (test.clicks ? 1u : 0u));
    Send({platform::MessageKind::LeftButtonUp, 0, 702, 521, 0});
  }
}

}  // namespace
}  // namespace menu_testing
