/*
 * These tests check the menus' edit boxes: the digit box, the address box built on it, and the
 * save box. MakeBox appends a box to the root cell, builds it at a given width and length,
 * animates it and focuses it, so that Type reaches it. TextOf reads the text back as a string. A
 * case that makes several boxes calls Leave on each one before making the next, so that only the
 * newest box has focus.
 */
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.h"
#include "framework/LumoCell.h"
#include "game/menus/YGMenuEdit.h"
#include "game/menus/YGMenuIPEdit.h"
#include "game/menus/YGMenuSaveEdit.h"

namespace menu_testing {
namespace {

class MenuEditTest : public SaveTest {
 protected:
  // A box of the menus on the root cell, shown and focused.
  template <typename Box>
  Box* MakeBox(int32_t width, int32_t maxLength) {
    // The box is appended before Build, then animated and focused, so it is visible and takes the
    // typed characters.
    auto* box = new Box;
    MenuLevel->RootCell->Append(box);
    box->Build(100, 100, width, 13, 7, maxLength);
    box->ForceAnimation();
    box->Focus();
    return box;
  }

  static std::string TextOf(LumoEditBox* box) {
    // The buffer is zero-filled at the box's own text size, and the returned pointer is copied
    // into a std::string.
    char text[LumoEditBox::kTextSize] = "";
    return box->GetText(text);
  }
};

TEST_F(MenuEditTest, TheNumberBoxTakesDigitsUpToItsLength) {
  YGMenuEdit* box = MakeBox<YGMenuEdit>(200, 5);
  // Letters, the dash, the space and the dot are dropped. The digits 1..5 fill the length of 5, so
  // 6 and 7 are refused.
  Type("1a2-3 45.67");
  EXPECT_EQ(TextOf(box), "12345");
  // The box lays its text out on its own frames (6 a pulse of 24).
  for (int32_t pulse = 0; pulse < 8; ++pulse) {
    Pulse();
  }
  // Right-aligned at the anchor.
  EXPECT_NEAR(box->TextEndX, box->Anchor, 1);
}

TEST_F(MenuEditTest, ACharacterThatWouldPassTheWidthIsRefused) {
  struct tCase {
    const char* What;
    int32_t Width;
    bool Centred;
  };
  // Both widths are too narrow for five "1"s. The address box's length of 15 cannot be the limit,
  // and a text shorter than 5 shows the number box was stopped by its width.
  const tCase cases[] = {{"right-aligned", 14, false}, {"centred", 16, true}};
  for (const tCase& c : cases) {
    YGMenuEdit* box = c.Centred ? MakeBox<YGMenuIPEdit>(c.Width, 15) : MakeBox<YGMenuEdit>(c.Width, 5);
    Type("11111");
    const std::string text = TextOf(box);
    ASSERT_FALSE(text.empty()) << c.What;
    EXPECT_LT(text.size(), 5u) << c.What;
    // The accepted text lies within 0..Width at its origin, and one more "1" would cross an edge.
    const int32_t width = box->MeasureText(text.c_str());
    EXPECT_GE(box->TextOrigin(width), 0) << c.What;
    EXPECT_LE(box->TextOrigin(width) + width, c.Width) << c.What;
    const int32_t wider = box->MeasureText((text + "1").c_str());
    EXPECT_TRUE(box->TextOrigin(wider) < 0 || box->TextOrigin(wider) + wider > c.Width) << c.What;
    box->Leave(nullptr);
  }
}

TEST_F(MenuEditTest, TheAddressBoxTakesDigitsAndDotsAndTheSaveBoxUpperCases) {
  YGMenuIPEdit* address = MakeBox<YGMenuIPEdit>(200, 15);
  Type("192.168.x1.10.255.7");
  // "x" is dropped, and the length of 15 ends the text at "192.168.1.10.25". The rest, "5.7", is
  // refused.
  EXPECT_EQ(TextOf(address), "192.168.1.10.25");
  address->Leave(nullptr);

  YGMenuSaveEdit* save = MakeBox<YGMenuSaveEdit>(200, YGMenuSaveEdit::kDescriptionLength);
  Type("a day out?");
  EXPECT_EQ(TextOf(save), "A DAY OUT?");
  Type(std::string(40, 'z'));
  // Forty more letters on top of the 10 already typed stop at 31 characters.
  EXPECT_EQ(TextOf(save).size(), 31u);
}

TEST_F(MenuEditTest, TheAccentPageShowsWithTheFocus) {
  YGMenuEdit* box = MakeBox<YGMenuEdit>(60, 5);
  ASSERT_NE(box->AccentPage, nullptr);
  EXPECT_TRUE(box->AccentPage->Animating);
  // With focus, the accent page animates 2 pixels above the box and stops when the box is left.
  EXPECT_EQ(box->AccentPage->Top, box->Top - 2);
  box->Leave(nullptr);
  EXPECT_FALSE(box->AccentPage->Animating);
}

}  // namespace
}  // namespace menu_testing
