// The words of the menu pages' headers on the sample data stand out of
// their plate for every pair of colours a player can choose: the header
// as the page shows it, its words and rims (the opaque part of the page's
// mask) against the plate (the mask's middle levels).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleProgram.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGMenuTables.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Graphics.h"

namespace {

using namespace yobdata_testing;

// Brightness (of 255) apart: words a player reads at a glance.
constexpr int32_t kWordsOverPlateDifference = 80;

int32_t HeaderPixelBrightness(uint32_t pixel) {
  const int32_t red = static_cast<int32_t>((pixel >> 16) & 0xFF);
  const int32_t green = static_cast<int32_t>((pixel >> 8) & 0xFF);
  const int32_t blue = static_cast<int32_t>(pixel & 0xFF);
  return (299 * red + 587 * green + 114 * blue) / 1000;
}

std::vector<uint8_t> HeaderMaskLevels(const char* name) {
  std::vector<uint8_t> levels(static_cast<size_t>(kHeaderWidth) * static_cast<size_t>(kHeaderHeight));
  AlphaHandle mask = LoadAlpha(name);
  int32_t width = 0;
  int32_t height = 0;
  GetAlphaSize(mask, width, height);
  const bool read = width == kHeaderWidth && height == kHeaderHeight && ExtractAlpha(mask, levels.data());
  DestroyAlpha(mask);
  EXPECT_TRUE(read) << name;
  return levels;
}

// Mean brightness of the words less that of the plate.
int32_t WordsOverPlate(const LumoGraphicNode& header, const std::vector<uint8_t>& levels) {
  int64_t words = 0;
  int64_t wordCount = 0;
  int64_t plate = 0;
  int64_t plateCount = 0;
  for (int32_t y = 0; y < kHeaderHeight; ++y) {
    for (int32_t x = 0; x < kHeaderWidth; ++x) {
      const uint8_t level = levels[static_cast<size_t>(y) * kHeaderWidth + static_cast<size_t>(x)];
      const int32_t brightness = HeaderPixelBrightness(GetGraphicPixel(header.Graphic(), x, y));
      if (level == 255) {
        words += brightness;
        ++wordCount;
      } else if (level >= 150 && level <= 200) {
        plate += brightness;
        ++plateCount;
      }
    }
  }
  EXPECT_GT(wordCount, 0);
  EXPECT_GT(plateCount, 0);
  return static_cast<int32_t>(words / std::max<int64_t>(wordCount, 1) - plate / std::max<int64_t>(plateCount, 1));
}

TEST_F(SampleProgram, HeaderWordsStandOutOfTheirPlateInEveryPairOfMenuColours) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  struct Page {
    int32_t number;
    int32_t header;
    const char* mask;
  };
  const Page pages[] = {{11, HeaderIdentity, "mnid"}, {25, HeaderOptions, "mnoptions"}};
  const std::vector<uint8_t> levels[] = {HeaderMaskLevels(pages[0].mask), HeaderMaskLevels(pages[1].mask)};
  for (int32_t main = 0; main < kMenuColourCount; ++main) {
    for (int32_t menu = 0; menu < kMenuColourCount; ++menu) {
      if (main == menu) {
        continue;
      }
      MenuLevel->SetColours(main, menu);
      for (size_t page = 0; page < std::size(pages); ++page) {
        SCOPED_TRACE(std::string(pages[page].mask) + ", " + std::to_string(main) + " on " + std::to_string(menu));
        ASSERT_TRUE(ShowPage(pages[page].number));
        const LumoGraphicNode* header = MenuLevel->HeaderGraphic(pages[page].header);
        ASSERT_NE(header, nullptr);
        EXPECT_GE(std::abs(WordsOverPlate(*header, levels[page])), kWordsOverPlateDifference);
      }
    }
  }
}

}  // namespace
