// The pages' buttons show their captions: cut from their page's header,
// each face carries the caption blended in the menu colour, in the face's
// middle, so a button is never a blank patch of the page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGMenuIDConfirmButton.h"
#include "game/menus/YGMenuIDCreateButton.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSRumbleButton.h"
#include "game/menus/YGMenuTables.h"
#include "platform/Testing.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"

namespace menu_testing {
namespace {

// The caption: an opaque block, smaller than the face.
constexpr int32_t kCaptionWidth = 12;
// The caption block is 12 by 6 pixels; the probes in the test below rely on it sitting centred in
// the face, with room around it on the same row.
constexpr int32_t kCaptionHeight = 6;

// One parameter row: a readable name, the page that shows the button, a function that finds the
// button once the menus exist, and the names of the face picture and caption mask to write.
struct CaptionCase {
  const char* what;
  int32_t page;
  YGMenuPButton* (*button)();
  const char* face;
  const char* caption;
};

class PageButtonCaptionTest : public MenuTest, public ::testing::WithParamInterface<CaptionCase> {
 protected:
  // Writes a face that is white in its upper half and black from kFaceHeight / 2 down, then a
  // caption mask that is opaque everywhere, so a caption blended in the menu colour differs from
  // both halves.
  static void WriteButtonMedia(const char* face, const char* caption) {
    tPicture picture = tPicture::Filled(kFaceWidth, kFaceHeight, Rgb(255, 255, 255));
    for (int32_t y = kFaceHeight / 2; y < kFaceHeight; ++y) {
      for (int32_t x = 0; x < kFaceWidth; ++x) {
        picture.Pixels[static_cast<size_t>(y) * kFaceWidth + x] = Rgb(0, 0, 0);
      }
    }
    WritePicture(face, picture);
    // Every mask byte is 255, so the whole 12 by 6 block is covered; the row stride equals the
    // width and rows run top-down.
    const std::vector<uint8_t> opaque(static_cast<size_t>(kCaptionWidth) * kCaptionHeight, 255);
    AlphaHandle mask =
        CreateAlpha(kCaptionWidth, kCaptionHeight, opaque.data(), kCaptionWidth, AlphaKindBytes, kAlphaOriginTopDown);
    ASSERT_TRUE(SaveAlpha(mask, caption));
    DestroyAlpha(mask);
  }
  // Reads a pixel from the first frame of one face's sequence; gives 0 when the face or its first
  // frame is absent.
  static uint32_t FacePixel(const YGMenuPButton& button, int32_t face, int32_t x, int32_t y) {
    const LumoSequenceList* look = button.Faces[face];
    const auto* frame = look != nullptr ? static_cast<const LumoSequenceNode*>(look->first) : nullptr;
    return frame != nullptr ? GetGraphicPixel(frame->Graphic()->Graphic(), x, y) : 0;
  }
  static uint32_t PresentedAt(int32_t x, int32_t y) {
    return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
  }
};

// The media is written before StartMenus so the button loads it; moving the pointer to (0, 0)
// keeps the button out of its hot look for the screen check.
TEST_P(PageButtonCaptionTest, EveryFaceShowsTheCaptionInItsMiddle) {
  const CaptionCase& test = GetParam();
  WriteButtonMedia(test.face, test.caption);
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->ShowPage(test.page);
  MouseTo(0, 0);
  Pulse();
  // The button is fetched only now, because the finder reads MenuLevel members that exist once the
  // menus have started.
  YGMenuPButton* button = test.button();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Animating);
  // Inside the caption, and beside it on the same row of the face.
  const int32_t insideX = kFaceWidth / 2;
  // Two pixels left of where a centred caption starts: for a 40-pixel face that is (40 - 12) / 2 -
  // 2 = 12, while insideX is 20.
  const int32_t besideX = (kFaceWidth - kCaptionWidth) / 2 - 2;
  // One row in the white half and one in the black half, both inside a 6-row caption centred on
  // the face's middle.
  for (const int32_t y : {kFaceHeight / 2 - 2, kFaceHeight / 2 + 1}) {
    for (int32_t face = 0; face < YGMenuPButton::kFaceCount; ++face) {
      // A button may lack some faces, such as the disabled one; those are skipped.
      if (button->Faces[face] == nullptr) {
        continue;
      }
      EXPECT_NE(FacePixel(*button, face, insideX, y), FacePixel(*button, face, besideX, y))
          << "face " << face << ", row " << y;
    }
  }
  // The normal look, on the screen.
  EXPECT_NE(PresentedAt(button->Left + insideX, button->Top + kFaceHeight / 2),
            PresentedAt(button->Left + besideX, button->Top + kFaceHeight / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageButtonCaptionTest,
    ::testing::Values(
        CaptionCase{"identity create", 11, [] { return static_cast<YGMenuPButton*>(MenuLevel->Identity.Create); },
                    "mnidcre", "mnidcreC"},
        CaptionCase{"identity confirm", 11, [] { return static_cast<YGMenuPButton*>(MenuLevel->Identity.Confirm); },
                    "mnidbtconf", "mnidbtconfC"},
        CaptionCase{"season start", 12, [] { return static_cast<YGMenuPButton*>(MenuLevel->SeasonStartButton); },
                    "mnsbrumble", "mnsbrumbleC"},
        CaptionCase{"multiplayer client", 15, [] { return static_cast<YGMenuPButton*>(MenuLevel->Multiplayer.Client); },
                    "mnmbtclie", "mnmbtclieC"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) {
      // Test names may hold only letters, digits and underscores, so "identity create" becomes
      // "identity_create".
      std::string name = info.param.what;
      for (char& character : name) {
        if (character == ' ') {
          character = '_';
        }
      }
      return name;
    });

}  // namespace
}  // namespace menu_testing
