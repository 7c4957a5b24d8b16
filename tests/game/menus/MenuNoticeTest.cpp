// The notices the menus show the player over their pages: what went wrong
// at the start that he must know of, read back from the presented frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>

#include "MenuFixture.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuNotice.h"
#include "platform/Testing.h"
#include "support/WithoutPermissionOverrides.h"

namespace menu_testing {
namespace {

// The layout offset at 800 x 600.
constexpr int32_t kNoticeOffsetLeft = 80;
constexpr int32_t kNoticeOffsetTop = 60;
constexpr int32_t kNoticeGlyphWidth = 5;
constexpr int32_t kNoticeGlyphHeight = 7;

class MenuNoticeTest : public MenuTest {
 protected:
  void TearDown() override {
    // The test folder goes whatever a case left its "Profiles" as.
    std::error_code error;
    std::filesystem::permissions("Profiles", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    MenuTest::TearDown();
  }

  // The message font's glyphs, solid yellow blocks.
  static void WriteNoticeFont() {
    char name[32];
    for (uint32_t code = 33; code <= 96; ++code) {
      std::snprintf(name, sizeof name, "MLFnt%02X", code);
      WritePicture(name, tPicture::Filled(kNoticeGlyphWidth, kNoticeGlyphHeight, Rgb(250, 240, 0)));
    }
  }

  // What the last frame shows where the notice lies: whether its frame is
  // there in the menu colour, and how many pixels of ink lie inside.
  struct tNoticeLook {
    bool framed = false;
    int32_t ink = 0;
  };
  static tNoticeLook PresentedNotice() {
    const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
    const int32_t left = YGMenuNotice::kLeft + kNoticeOffsetLeft;
    const int32_t top = YGMenuNotice::kTop + kNoticeOffsetTop;
    const uint32_t accent = ConvertRGB(MenuAccentColour());
    tNoticeLook look;
    look.framed = true;
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{left + YGMenuNotice::kWidth - 1, top},
                               std::pair{left, top + YGMenuNotice::kHeight - 1},
                               std::pair{left + YGMenuNotice::kWidth - 1, top + YGMenuNotice::kHeight - 1}}) {
      look.framed = look.framed && platform::testing::PresentedPixel(frame, x, y) == accent;
    }
    const uint32_t ink = ConvertRGB(Rgb(250, 240, 0));
    for (int32_t y = top + 2; y < top + YGMenuNotice::kHeight - 2; ++y) {
      for (int32_t x = left + 2; x < left + YGMenuNotice::kWidth - 2; ++x) {
        look.ink += platform::testing::PresentedPixel(frame, x, y) == ink ? 1 : 0;
      }
    }
    return look;
  }
};

struct tProfilesStart {
  const char* name;
  bool damaged;      // "Profiles" holds no list; else one profile
  bool denied;       // the game may not read it
  const char* told;  // in the notice; null: no notice
  int32_t page;      // the page the start comes to
};

void PrintTo(const tProfilesStart& start, std::ostream* out) { *out << start.name; }

std::string ProfilesBytes() {
  std::ifstream file("Profiles", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ProfilesNoticeTest : public MenuNoticeTest, public ::testing::WithParamInterface<tProfilesStart> {};

// A "Profiles" the game cannot read, or a damaged one it sets aside, leaves
// the player without his profiles: he is told so over the identity page he
// comes to, until he clicks the notice away. A good one tells nothing.
TEST_P(ProfilesNoticeTest, IsToldOverTheFirstPageUntilClickedAway) {
  const tProfilesStart& start = GetParam();
  if (start.damaged) {
    std::ofstream("Profiles", std::ios::binary) << "not a list of profiles";
  } else {
    WriteProfiles(1);
  }
  const std::string before = ProfilesBytes();
  if (start.denied) {
    std::filesystem::permissions("Profiles", std::filesystem::perms::none);
  }
  WriteNoticeFont();
  {
    testing_support::WithoutPermissionOverrides unprivileged;
    ASSERT_TRUE(StartMenus(800, 0));
  }
  ASSERT_TRUE(SkipToMainMenu() || MenuLevel->CurrentPage == 11);
  ASSERT_TRUE(PulseUntilPage(start.page, 20));
  Pulse();
  YGMenuNotice* notice = YGMenuNotice::Current();
  ASSERT_NE(notice, nullptr);
  if (start.told == nullptr) {
    EXPECT_FALSE(notice->Shown());
    EXPECT_FALSE(PresentedNotice().framed);
    EXPECT_EQ(PresentedNotice().ink, 0);
    return;
  }
  EXPECT_TRUE(notice->Shown());
  EXPECT_NE(notice->Text().find(start.told), std::string::npos) << notice->Text();
  const tNoticeLook shown = PresentedNotice();
  EXPECT_TRUE(shown.framed);
  // Some lines of text: forty glyphs at least.
  EXPECT_GT(shown.ink, 40 * kNoticeGlyphWidth * kNoticeGlyphHeight);
  if (start.denied) {
    // Left where it was, as it was.
    std::filesystem::permissions("Profiles", std::filesystem::perms::owner_read);
    EXPECT_EQ(ProfilesBytes(), before);
  }
  // A click on it takes it away; the page stays.
  Click(YGMenuNotice::kLeft + kNoticeOffsetLeft + 20, YGMenuNotice::kTop + kNoticeOffsetTop + 20);
  Pulse();
  Pulse();
  EXPECT_FALSE(notice->Shown());
  EXPECT_TRUE(notice->Text().empty());
  EXPECT_EQ(MenuLevel->CurrentPage, start.page);
  const tNoticeLook gone = PresentedNotice();
  EXPECT_FALSE(gone.framed);
  EXPECT_EQ(gone.ink, 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, ProfilesNoticeTest,
                         ::testing::Values(tProfilesStart{"Readable", false, false, nullptr, 5},
                                           tProfilesStart{"Damaged", true, false, "kept as Profiles_", 11},
                                           tProfilesStart{"MayNotBeRead", false, true, "may not be read", 11}),
                         [](const ::testing::TestParamInfo<tProfilesStart>& info) { return info.param.name; });

}  // namespace
}  // namespace menu_testing
