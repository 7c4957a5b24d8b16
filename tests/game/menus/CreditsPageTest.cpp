#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "MenuFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGKrinkleCreditsPage.h"
#include "game/menus/YGMMenuHomeButton.h"
#include "platform/Testing.h"

namespace menu_testing {
namespace {

// The staff page on media of its own: the page and window pictures and two
// fonts whose glyphs are solid blocks, red for captions, green for texts.
class CreditsPageTest : public MenuTest {
 protected:
  static constexpr int32_t kGlyphWidth = 4;
  static constexpr int32_t kGlyphHeight = 6;
  static constexpr int32_t kWindowWidth = 150;
  static constexpr int32_t kWindowHeight = 360;
  // The layout offset at 800 x 600.
  static constexpr int32_t kOffsetLeft = 80;
  static constexpr int32_t kOffsetTop = 60;

  static void WriteCreditsMedia() {
    WritePicture("mnCredits", tPicture::Filled(640, 480, Rgb(0, 0, 90)));
    WritePicture("mnCrWind", tPicture::Filled(kWindowWidth, kWindowHeight, Rgb(60, 60, 60)));
    char name[32];
    for (uint32_t code = YGKrinkleCreditsPage::kFirstCharacter; code <= YGKrinkleCreditsPage::kLastCharacter;
         ++code) {
      std::snprintf(name, sizeof name, "IGFF7ZO%02X", code);
      WritePicture(name, tPicture::Filled(kGlyphWidth, kGlyphHeight, Rgb(250, 0, 0)));
      std::snprintf(name, sizeof name, "IGFF7ZW%02X", code);
      WritePicture(name, tPicture::Filled(kGlyphWidth, kGlyphHeight, Rgb(0, 250, 0)));
    }
  }

  // The credits shown from the main menu by a click on the home picture.
  bool OpenCredits() {
    WriteCreditsMedia();
    if (!StartMenus(800) || !SkipToMainMenu()) {
      return false;
    }
    Pulse();
    Click(YGMMenuHomeButton::kLeft + kOffsetLeft + 5, YGMMenuHomeButton::kTop + kOffsetTop + 5);
    Pulse();
    return MenuLevel->CreditsPage != nullptr;
  }

  static YGKrinkleCreditsPage& Page() { return *MenuLevel->CreditsPage; }

  // A point inside the member's hot spot.
  static void ClickMember(int32_t member) {
    const YGKrinkleCreditsPage::tMember& at = YGKrinkleCreditsPage::kMembers[member];
    Click(at.Left + kOffsetLeft + 75, at.Top + kOffsetTop + 50);
  }

  // The window's pixel at the line's top row, at its centre column.
  static uint32_t LinePixel(int32_t top) {
    LumoGraphicNode* graphic = Page().Window->Graphic;
    return GetGraphicPixel(graphic->Graphic(), YGKrinkleCreditsPage::kLineCentre, top);
  }
  static uint32_t Caption() { return ConvertRGB(Rgb(250, 0, 0)); }
  static uint32_t Text() { return ConvertRGB(Rgb(0, 250, 0)); }
  static uint32_t Paper() { return ConvertRGB(Rgb(60, 60, 60)); }
};

TEST_F(CreditsPageTest, TheHomePictureOpensThePageOverABlackScreenAndNothingTypesYet) {
  ASSERT_TRUE(OpenCredits());
  EXPECT_TRUE(Page().Animating);
  EXPECT_TRUE(MenuLevel->BlackPage->Animating);
  ASSERT_NE(Page().Window, nullptr);
  EXPECT_FALSE(Page().Window->Animating);
  EXPECT_TRUE(Page().Done);
  EXPECT_EQ(Page().Member, -1);
  EXPECT_EQ(Page().Left, kOffsetLeft);
  EXPECT_EQ(Page().Top, kOffsetTop);
}

TEST_F(CreditsPageTest, TheHomePictureOpensThePageOnlyOnTheMainMenu) {
  WriteCreditsMedia();
  ASSERT_TRUE(StartMenus(800));
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->ShowPage(7);  // the in-game frame shows the home picture too
  Pulse();
  ASSERT_TRUE(MenuLevel->HomePicture->Animating);
  Click(YGMMenuHomeButton::kLeft + kOffsetLeft + 5, YGMMenuHomeButton::kTop + kOffsetTop + 5);
  Pulse();
  EXPECT_EQ(MenuLevel->CreditsPage, nullptr);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
  MenuLevel->ShowPage(5);
  Pulse();
  Click(YGMMenuHomeButton::kLeft + kOffsetLeft + 5, YGMMenuHomeButton::kTop + kOffsetTop + 5);
  EXPECT_NE(MenuLevel->CreditsPage, nullptr);
}

// The home picture has no colour of its own: the main menu's background
// shows through all of it, and a click near its far corner still opens the
// credits.
TEST_F(CreditsPageTest, TheHomePictureShowsTheMenuBeneathItAndTakesClicksAllOver) {
  WriteCreditsMedia();
  ASSERT_TRUE(StartMenus(800));
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  ASSERT_TRUE(MenuLevel->HomePicture->Animating);
  const int32_t left = YGMMenuHomeButton::kLeft + kOffsetLeft;
  const int32_t top = YGMMenuHomeButton::kTop + kOffsetTop;
  const int32_t right = left + YGMMenuHomeButton::kWidth - 1;
  const int32_t bottom = top + YGMMenuHomeButton::kHeight - 1;
  const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
  const uint32_t beneath = platform::testing::PresentedPixel(frame, left - 1, top);
  ASSERT_NE(beneath, ConvertRGB(Rgb(0, 0, 0))) << "the menu beneath is not black, so a black strip would show";
  for (const auto& [x, y] : std::initializer_list<std::pair<int32_t, int32_t>>{
           {left, top}, {right, top}, {left, bottom}, {right, bottom}, {(left + right) / 2, (top + bottom) / 2}}) {
    EXPECT_EQ(platform::testing::PresentedPixel(frame, x, y), beneath) << x << "," << y;
  }
  Click(right - 1, bottom - 1);
  Pulse();
  EXPECT_NE(MenuLevel->CreditsPage, nullptr);
}

// The hot spot of member 0 at 800 x 600: x strictly between 153 and 203,
// y strictly between 169 and 229; member 1's spot lies right of x 202, above
// y 227.
TEST_F(CreditsPageTest, TheHotSpotIsStrictOnEverySide) {
  ASSERT_TRUE(OpenCredits());
  struct tCase {
    int32_t X;
    int32_t Y;
    int32_t Member;
  };
  const tCase cases[] = {
      {154, 170, 0},  {153, 170, -1}, {154, 169, -1}, {154, 229, -1}, {202, 228, 0},
      {203, 228, -1}, {203, 226, 1},  {203, 170, 1},  {kOffsetLeft + 5, kOffsetTop + 5, -1},   {465 + 80 + 99, 166 + 60 + 79, 15},
      {465 + 80 + 100, 166 + 60 + 79, -1},
  };
  for (const tCase& c : cases) {
    Click(c.X, c.Y);
    Pulse();
    EXPECT_EQ(Page().Member, c.Member) << c.X << ", " << c.Y;
    EXPECT_EQ(Page().Window->Animating, c.Member >= 0) << c.X << ", " << c.Y;
    if (c.Member >= 0) {
      const YGKrinkleCreditsPage::tMember& at = YGKrinkleCreditsPage::kMembers[c.Member];
      EXPECT_EQ(Page().Window->Left, at.Left + kOffsetLeft);
      EXPECT_EQ(Page().Window->Top, at.Top + kOffsetTop + 1);
    }
    Click(kOffsetLeft + 5, kOffsetTop + 5);
    Pulse();
  }
}

TEST_F(CreditsPageTest, OneLineIsTypedAFrameCaptionsAndTextsInTheirFonts) {
  ASSERT_TRUE(OpenCredits());
  ClickMember(0);  // a card whose first six entries are all there
  EXPECT_EQ(Page().LineState, 0);
  EXPECT_EQ(LinePixel(95), Paper());
  Pulse();
  EXPECT_EQ(Page().LineState, 1);
  EXPECT_EQ(LinePixel(95), Caption());
  EXPECT_EQ(LinePixel(105 - 2), Paper());
  Pulse();
  EXPECT_EQ(Page().LineState, 2);
  // The name, 2 pixels higher than its line, in the text font.
  EXPECT_EQ(LinePixel(105 - 2), Text());
  EXPECT_EQ(LinePixel(115), Paper());
  Pulse();
  EXPECT_EQ(LinePixel(115), Caption());
  for (int32_t frame = 0; frame < 40 && !Page().Done; ++frame) {
    Pulse();
  }
  EXPECT_TRUE(Page().Done);
  EXPECT_EQ(Page().LineState, YGKrinkleCreditsPage::kLastLineState);
}

TEST_F(CreditsPageTest, AnEmptyNicknameLiftsTheRestByTenAtOnce) {
  ASSERT_TRUE(OpenCredits());
  ASSERT_STREQ(YGKrinkleCreditsPage::kMembers[1].Card.Entries[1], "");
  ClickMember(1);
  Pulse();  // "NAME"
  Pulse();  // the name
  Pulse();  // "AKA"
  EXPECT_EQ(Page().LineState, 3);
  EXPECT_EQ(LinePixel(115), Caption());
  // The empty nickname is passed over and "WANNABE" is typed in the same
  // frame, on the nickname's line.
  Pulse();
  EXPECT_EQ(Page().LineState, 5);
  EXPECT_EQ(Page().SkippedHeight, 10);
  EXPECT_EQ(LinePixel(125), Caption());
  EXPECT_EQ(LinePixel(135), Paper());
  Pulse();  // the wannabe, one line up and 2 pixels higher
  EXPECT_EQ(LinePixel(135 - 2), Text());
}

TEST_F(CreditsPageTest, TheSameMemberTwiceKeepsTypingAndEmptySpaceHidesTheCard) {
  ASSERT_TRUE(OpenCredits());
  ClickMember(2);
  Pulse();
  Pulse();
  Pulse();
  ASSERT_EQ(Page().LineState, 3);
  ClickMember(2);
  EXPECT_EQ(Page().LineState, 3);
  EXPECT_EQ(LinePixel(95), Caption());
  Pulse();
  EXPECT_EQ(Page().LineState, 4);

  // Another member starts over on a cleared window.
  ClickMember(3);
  EXPECT_EQ(Page().Member, 3);
  EXPECT_EQ(Page().LineState, 0);
  EXPECT_FALSE(Page().Done);
  EXPECT_EQ(LinePixel(95), Paper());

  Click(kOffsetLeft + 5, kOffsetTop + 5);
  EXPECT_EQ(Page().Member, -1);
  EXPECT_FALSE(Page().Window->Animating);
  EXPECT_TRUE(Page().Done);
  Pulse();
  EXPECT_EQ(Page().LineState, 0);
}

TEST_F(CreditsPageTest, AKeyClosesThePageAndFreesItsWindowAndFonts) {
  ASSERT_TRUE(OpenCredits());
  ClickMember(0);
  Pulse();
  Key('A');
  EXPECT_EQ(MenuLevel->CreditsPage, nullptr);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
  Pulse();
  Pulse();
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_EQ(Engine->FontList->FindByName("IGFF7ZO"), nullptr);
  EXPECT_EQ(Engine->FontList->FindByName("IGFF7ZW"), nullptr);
  // The main menu works again and the page opens a second time.
  Click(YGMMenuHomeButton::kLeft + kOffsetLeft + 5, YGMMenuHomeButton::kTop + kOffsetTop + 5);
  ASSERT_NE(MenuLevel->CreditsPage, nullptr);
  Pulse();
  ClickMember(0);
  Pulse();
  EXPECT_EQ(LinePixel(95), Caption());
  Key(27);
  EXPECT_EQ(MenuLevel->CreditsPage, nullptr);
}

}  // namespace
}  // namespace menu_testing
