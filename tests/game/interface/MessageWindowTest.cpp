#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoPage.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGMiniMapPanel.h"

namespace interface_testing {
namespace {

constexpr sRGB kMessageInk{10, 200, 90};
// The minimap panel's top while it is open and closed, on the 800 x 600
// screen.
constexpr int32_t kPanelOpenTop = 485;
constexpr int32_t kPanelClosedTop = 586;

// "MLFnt" glyphs are 4 pixels wide with 1 pixel of spacing, a blank 3 plus
// 1: a word of n letters is 5n pixels wide, a blank between two words 4.
// They are as high as the font's line, as the game's own glyphs are; a line
// of a message takes 12 pixels.
class MessageWindowTest : public InterfaceTest {
 protected:
  void SetUp() override {
    AddFont("MLFnt", 33, 96, kMessageInk, YGMessageWindow::kLineHeight);
    InterfaceTest::SetUp();
    PlayScreen();
    ASSERT_NE(MessageWindow, nullptr);
    ASSERT_NE(MiniMapPanel, nullptr);
    ASSERT_TRUE(MiniMapPanel->Opened);
  }

  static int32_t Bottom() { return MessageWindow->Top + MessageWindow->Height; }
  static std::vector<LumoPage*> Pages() { return MessageWindow->Pages(); }
};

TEST_F(MessageWindowTest, AnEmptyWindowIsOnePixelHighOnTopOfTheMinimapPanel) {
  EXPECT_EQ(MessageWindow->Left, 0);
  EXPECT_EQ(MessageWindow->Width, kScreenWidth);
  EXPECT_EQ(MessageWindow->Height, 1);
  EXPECT_EQ(Bottom(), kPanelOpenTop);
}

TEST_F(MessageWindowTest, MessagesStackDownwardWhileTheWindowGrowsUpward) {
  LumoPage* first = MessageWindow->AddMessage("FIRST", YGMessageWindow::kForever);
  LumoPage* second = MessageWindow->AddMessage("second", YGMessageWindow::kForever);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Top, 1);
  EXPECT_EQ(second->Top, 13);
  EXPECT_EQ(MessageWindow->Height, 25);
  EXPECT_EQ(Bottom(), kPanelOpenTop);
  Frames(1);
  // The first glyph of each line shows at the page's corner; lower-case
  // letters show with the capitals' glyphs; the rest of the page is keyed.
  const int32_t top = MessageWindow->Top;
  EXPECT_EQ(Presented(1, top + 1 + 1), ConvertRGB(kMessageInk));
  EXPECT_EQ(Presented(1, top + 13 + 1), ConvertRGB(kMessageInk));
  EXPECT_NE(Presented(700, top + 2), ConvertRGB(sRGB{255, 0, 255}));
}

TEST_F(MessageWindowTest, MessagesExpireByLifetimeAndTheWindowShrinks) {
  LumoPage* first = MessageWindow->AddMessage("FIRST", 48);
  LumoPage* second = MessageWindow->AddMessage("SECOND", YGMessageWindow::kForever);
  LumoPage* third = MessageWindow->AddMessage("THIRD", 24);
  EXPECT_EQ(MessageWindow->Height, 37);
  Frames(20);
  EXPECT_EQ(Pages(), (std::vector<LumoPage*>{first, second, third}));
  Frames(10);
  EXPECT_EQ(Pages(), (std::vector<LumoPage*>{first, second}));
  EXPECT_EQ(MessageWindow->Height, 25);
  EXPECT_EQ(Bottom(), kPanelOpenTop);
  Frames(30);
  EXPECT_EQ(Pages(), (std::vector<LumoPage*>{second}));
  EXPECT_EQ(MessageWindow->Height, 13);
  EXPECT_EQ(second->Top, 1);
  EXPECT_EQ(Bottom(), kPanelOpenTop);
  Frames(100);
  EXPECT_EQ(Pages(), (std::vector<LumoPage*>{second}));
  MessageWindow->RemoveMessage(second);
  EXPECT_TRUE(Pages().empty());
  EXPECT_EQ(MessageWindow->Height, 1);
  EXPECT_EQ(Bottom(), kPanelOpenTop);
}

TEST_F(MessageWindowTest, RemovingAMiddleMessageLiftsTheLaterOnes) {
  LumoPage* first = MessageWindow->AddMessage("ONE", YGMessageWindow::kForever);
  LumoPage* second = MessageWindow->AddMessage("TWO", YGMessageWindow::kForever);
  LumoPage* third = MessageWindow->AddMessage("THREE", YGMessageWindow::kForever);
  const int32_t screenTopOfThird = MessageWindow->Top + third->Top;
  MessageWindow->RemoveMessage(second);
  EXPECT_EQ(Pages(), (std::vector<LumoPage*>{first, third}));
  EXPECT_EQ(first->Top, 1);
  EXPECT_EQ(third->Top, 13);
  EXPECT_EQ(MessageWindow->Height, 25);
  EXPECT_EQ(MessageWindow->Top + third->Top, screenTopOfThird);
  // A page that is no longer (or never was) a message changes nothing.
  MessageWindow->RemoveMessage(second);
  MessageWindow->RemoveMessage(nullptr);
  EXPECT_EQ(MessageWindow->Height, 25);
  Frames(2);
  EXPECT_EQ(Pages().size(), 2u);
}

TEST_F(MessageWindowTest, TheWindowFollowsTheMinimapPanelAsItClosesAndOpens) {
  MessageWindow->AddMessage("STAYS", YGMessageWindow::kForever);
  MiniMapPanel->Close();
  EXPECT_EQ(MiniMapPanel->Top, kPanelClosedTop);
  EXPECT_EQ(Bottom(), kPanelClosedTop);
  EXPECT_EQ(MessageWindow->Height, 13);
  MiniMapPanel->Open();
  EXPECT_EQ(Bottom(), kPanelOpenTop);
  EXPECT_EQ(MessageWindow->Width, kScreenWidth);
}

struct WrapCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

std::string Repeated(const std::string& word, int32_t count) {
  std::string text;
  for (int32_t index = 0; index < count; ++index) {
    text += (index > 0 ? " " : "") + word;
  }
  return text;
}

TEST_F(MessageWindowTest, LongTextsBreakAtTheLastBlankThatFits) {
  const std::string wide(170, 'W');  // 850 pixels
  // 57 words of two letters fill 57 * 10 + 56 * 4 = 794 pixels.
  const std::vector<WrapCase> cases = {
      {"short", "HELLO THERE", {"HELLO THERE"}},
      {"first word wider than the window", wide + " AND MORE", {wide + " AND MORE"}},
      {"two lines", Repeated("AB", 60), {Repeated("AB", 57), Repeated("AB", 3)}},
      {"a wide word later goes on its own line", "GO " + wide, {"GO", wide}},
      {"empty", "", {""}},
  };
  for (const WrapCase& test : cases) {
    EXPECT_EQ(YGMessageWindow::WrapText(test.text.c_str(), MessageWindow->MessageFont, kScreenWidth), test.lines)
        << test.what;
  }
  MessageWindow->AddMessage(wide.c_str(), YGMessageWindow::kForever);
  EXPECT_EQ(MessageWindow->Height, 1 + 12);
  LumoPage* twoLines = MessageWindow->AddMessage(Repeated("AB", 60).c_str(), YGMessageWindow::kForever);
  EXPECT_EQ(MessageWindow->Height, 1 + 12 + 24);
  EXPECT_EQ(twoLines->Top, 13);
}

TEST_F(MessageWindowTest, LinesOfAMessageStandApartAndClearOfThePanel) {
  // One, two and three lines: between two lines, and between the last one
  // and the panel, a row of the screen shows no ink.
  for (const int32_t count : {1, 2, 3}) {
    LumoPage* page = MessageWindow->AddMessage(Repeated("AB", 57 * count).c_str(), YGMessageWindow::kForever);
    ASSERT_NE(page, nullptr);
    Frames(1);
    const int32_t top = MessageWindow->Top + page->Top;
    for (int32_t line = 0; line < count; ++line) {
      const int32_t lineTop = top + line * YGMessageWindow::kLinePitch;
      EXPECT_EQ(Presented(1, lineTop), ConvertRGB(kMessageInk)) << count << " lines, line " << line;
      EXPECT_EQ(Presented(1, lineTop + YGMessageWindow::kLineHeight - 1), ConvertRGB(kMessageInk))
          << count << " lines, line " << line;
      EXPECT_NE(Presented(1, lineTop + YGMessageWindow::kLineHeight), ConvertRGB(kMessageInk))
          << count << " lines, below line " << line;
    }
    EXPECT_EQ(Bottom(), kPanelOpenTop);
    EXPECT_NE(Presented(1, kPanelOpenTop - 1), ConvertRGB(kMessageInk)) << count << " lines";
    MessageWindow->RemoveMessage(page);
  }
}

TEST_F(MessageWindowTest, ATextIsCutToTheMessageBuffer) {
  const std::string endless(5000, 'X');
  const std::vector<std::string> lines =
      YGMessageWindow::WrapText(endless.c_str(), MessageWindow->MessageFont, kScreenWidth);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), static_cast<size_t>(YGMessageWindow::kTextBufferSize - 1));
}

}  // namespace
}  // namespace interface_testing
