#include <gtest/gtest.h>

#include <cstdio>

#include "MenuFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"

namespace menu_testing {
namespace {

using MenuFontsTest = MenuTest;

// Every glyph of every font is written for codes 33..96; each font loads
// only its own range, with its own metrics.
TEST_F(MenuFontsTest, PopulationConfiguresTheMenusFontsAndLoadsTheirRanges) {
  struct tCase {
    const char* Name;
    int32_t LineHeight;
    int32_t SpaceWidth;
    int32_t Spacing;
    int32_t FixedWidth;  // -1: the font's own, untouched
    uint32_t First;
    uint32_t Last;
  };
  const tCase cases[] = {
      {"MFF7Z", 7, 3, 1, -1, 37, 96},
      {"IFF7Z", 9, 4, 2, -1, 33, 90},
      {"STFW", 12, 5, 1, 14, 33, 96},
      {"IGFF7WZ", 12, 5, 1, 14, 48, 57},
      {"MLFnt", 10, 3, 1, -1, 33, 96},  // the notices', as the in-game messages set it
  };
  char name[32];
  for (const tCase& c : cases) {
    for (uint32_t code = 33; code <= 96; ++code) {
      std::snprintf(name, sizeof name, "%s%02X", c.Name, code);
      WritePicture(name, tPicture::Filled(3, 5, Rgb(200, 200, 200)));
    }
  }
  ASSERT_TRUE(StartMenus());
  for (const tCase& c : cases) {
    auto* font = dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName(c.Name));
    ASSERT_NE(font, nullptr) << c.Name;
    EXPECT_EQ(font->LineHeight, c.LineHeight) << c.Name;
    EXPECT_EQ(font->SpaceWidth, c.SpaceWidth) << c.Name;
    EXPECT_EQ(font->Spacing, c.Spacing) << c.Name;
    if (c.FixedWidth >= 0) {
      EXPECT_EQ(font->FixedWidth, c.FixedWidth) << c.Name;
    }
    EXPECT_EQ(font->Glyph(static_cast<uint8_t>(c.First - 1)), nullptr) << c.Name;
    EXPECT_NE(font->Glyph(static_cast<uint8_t>(c.First)), nullptr) << c.Name;
    EXPECT_NE(font->Glyph(static_cast<uint8_t>(c.Last)), nullptr) << c.Name;
    EXPECT_EQ(font->Glyph(static_cast<uint8_t>(c.Last + 1)), nullptr) << c.Name;
  }
}

}  // namespace
}  // namespace menu_testing
