// The identity page's colour arrows on the sample data, as a player sees
// them: the arrow's head stands out of its box in the look at rest (read
// back from the presented frame, where the box stands out of the page
// too), under the pointer and pressed, whatever pair of colours the menu
// wears, and no look shows the key colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleProgram.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/YGMenuIDColorButton.h"
#include "game/menus/YGMenuPButton.h"
#include "platform/Testing.h"
#include "runtime/Graphics.h"
#include "tools/yobdata/Drawings.h"

namespace {

using namespace yobdata_testing;

constexpr int32_t kIdentityPage = 11;
// Summed over red, green and blue: far enough apart to be told at a
// glance on a menu page.
constexpr int32_t kReadableDifference = 96;

struct Mean {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};

Mean MeanOf(const std::vector<uint32_t>& pixels) {
  int64_t red = 0;
  int64_t green = 0;
  int64_t blue = 0;
  for (const uint32_t pixel : pixels) {
    red += (pixel >> 16) & 0xFF;
    green += (pixel >> 8) & 0xFF;
    blue += pixel & 0xFF;
  }
  const int64_t count = pixels.empty() ? 1 : static_cast<int64_t>(pixels.size());
  return {static_cast<int32_t>(red / count), static_cast<int32_t>(green / count), static_cast<int32_t>(blue / count)};
}

int32_t Difference(const Mean& a, const Mean& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// The head of an arrow: the ink inside the frame of the arrow picture the
// data tool draws in black on white.
std::vector<bool> HeadOf(const char* name) {
  Drawings drawings;
  std::string failure;
  EXPECT_TRUE(drawings.Open(failure)) << failure;
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind == manifest::Kind::Graphic && entry.name == name) {
      const Picture picture = drawings.Draw(entry);
      std::vector<bool> head(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()));
      for (int32_t y = 1; y + 1 < picture.Height(); ++y) {
        for (int32_t x = 1; x + 1 < picture.Width(); ++x) {
          head[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)] =
              picture.At(x, y) == 0x000000;
        }
      }
      return head;
    }
  }
  ADD_FAILURE() << "no picture " << name;
  return {};
}

uint32_t FacePixel(const YGMenuPButton& button, int32_t face, int32_t x, int32_t y) {
  const LumoSequenceList* look = button.Faces[face];
  const auto* frame = look != nullptr ? static_cast<const LumoSequenceNode*>(look->first) : nullptr;
  return frame != nullptr ? GetGraphicPixel(frame->Graphic()->Graphic(), x, y) & 0xFFFFFF : 0xFFFFFFFF;
}

TEST_F(SampleProgram, IdentityColourArrowsShowTheirHeadsInEveryLookAndColour) {
  ASSERT_TRUE(StartProgram(true));
  ASSERT_TRUE(SkipToStartUpPage());
  constexpr int32_t kWidth = 10;
  constexpr int32_t kHeight = 7;
  const std::vector<bool> heads[2] = {HeadOf("mnmbtscrup"), HeadOf("mnmbtscrdo")};
  ASSERT_EQ(heads[0].size(), static_cast<size_t>(kWidth * kHeight));
  ASSERT_EQ(heads[1].size(), static_cast<size_t>(kWidth * kHeight));
  const uint32_t key = ConvertRGB(sRGB{255, 0, 255}) & 0xFFFFFF;
  struct Colours {
    int32_t main;
    int32_t menu;
  };
  // The start's pair, the two closest colours of the tables, black ink on
  // white paper, a light ink on a dark paper and a dark menu colour, which
  // tints the page under the arrows too.
  const Colours pairs[] = {{0, 8}, {1, 2}, {2, 1}, {8, 4}, {4, 0}, {5, 3}};
  for (const Colours& pair : pairs) {
    SCOPED_TRACE(std::to_string(pair.main) + " on " + std::to_string(pair.menu));
    MenuLevel->SetColours(pair.main, pair.menu);
    Send({platform::MessageKind::MouseMove, 0, 5, kScreenHeight - 5, 0});
    ASSERT_TRUE(ShowPage(kIdentityPage));
    const platform::testing::PresentedFrame presented = platform::testing::LastPresentedFrame();
    for (int32_t arrow = 0; arrow < 4; ++arrow) {
      const YGMenuIDColorButton* button = MenuLevel->Identity.Colours[arrow];
      ASSERT_NE(button, nullptr);
      const std::vector<bool>& head = heads[arrow % 2];
      for (const int32_t face : {YGMenuPButton::FaceNormal, YGMenuPButton::FaceHot, YGMenuPButton::FacePressed}) {
        SCOPED_TRACE("arrow " + std::to_string(arrow) + ", look " + std::to_string(face));
        std::vector<uint32_t> inside;
        std::vector<uint32_t> around;
        for (int32_t y = 0; y < kHeight; ++y) {
          for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t pixel =
                face == YGMenuPButton::FaceNormal
                    ? platform::testing::PresentedPixel(presented, button->Left + x, button->Top + y) & 0xFFFFFF
                    : FacePixel(*button, face, x, y);
            EXPECT_NE(pixel, key) << x << ", " << y;
            (head[static_cast<size_t>(y * kWidth + x)] ? inside : around).push_back(pixel);
          }
        }
        EXPECT_GE(Difference(MeanOf(inside), MeanOf(around)), kReadableDifference);
        if (face == YGMenuPButton::FaceNormal) {
          // At rest it reads as a button: its box stands out of the page
          // in the two pixels around it.
          std::vector<uint32_t> page;
          for (int32_t y = -2; y < kHeight + 2; ++y) {
            for (int32_t x = -2; x < kWidth + 2; ++x) {
              if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                page.push_back(platform::testing::PresentedPixel(presented, button->Left + x, button->Top + y) &
                               0xFFFFFF);
              }
            }
          }
          EXPECT_GE(Difference(MeanOf(around), MeanOf(page)), kReadableDifference) << "box and page";
        }
      }
    }
  }
}

}  // namespace
