#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGChatboxEdit.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/COrderPackage.h"

namespace interface_testing {
namespace {

constexpr int32_t kEnter = 13;
constexpr int32_t kEscape = 27;

// The test level seen as a game of two players: the local player 1,
// "ROZAV", and player 2. Orders still go round the order exchange that
// runs the game, and come back to every player's listener.
class ChatTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    PlayScreen();
    ASSERT_NE(ExtensionPanel, nullptr);
    chat = ExtensionPanel->Chatbox;
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->Edit, nullptr);
    Game->SinglePlayer = false;
    std::snprintf(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, "%s", "ROZAV");
    TakeAllOrders();
  }
  void TearDown() override {
    if (Game != nullptr) {
      Game->SinglePlayer = true;
    }
    InterfaceTest::TearDown();
  }
  std::string Typed() const {
    char text[LumoEditBox::kTextSize] = "";
    chat->Edit->GetText(text);
    return text;
  }
  static void Type(const std::string& text) {
    for (const char c : text) {
      Character(static_cast<uint8_t>(c));
    }
  }
  // Opens the chat line with "T" as the player does: the key, then its
  // character.
  static void OpenLine() {
    KeyDown('T');
    Character('T');
  }
  // The chat payloads that reached the logic.
  std::vector<std::string> ChatOrders() {
    Frames(3);
    std::vector<std::string> payloads;
    for (const input_testing::Delivered& order : TakeAllOrders()) {
      if (order.kind == 0) {
        payloads.push_back(order.payload);
      }
    }
    return payloads;
  }
  // A chat line of a player as it arrives through the order stream.
  static void Receive(const std::string& payload) {
    Game->EventListener->EventUnknownOrder(static_cast<int32_t>(payload.size()), payload.data());
  }
  YGChatbox* chat = nullptr;
};

TEST_F(ChatTest, TheOpeningKeyDoesNotTypeItsCharacter) {
  OpenLine();
  EXPECT_TRUE(chat->Edit->Focused);
  EXPECT_TRUE(chat->Edit->Input);
  EXPECT_EQ(Typed(), "");
  Type("HELLO");
  EXPECT_EQ(Typed(), "HELLO");
}

TEST_F(ChatTest, TOpensNoLineInASinglePlayerGameOrWithModifiers) {
  EXPECT_FALSE(Level()->OnGameKey('T', 4, true));
  EXPECT_FALSE(chat->Edit->Focused);
  Game->SinglePlayer = true;
  EXPECT_FALSE(Level()->OnGameKey('T', 0, true));
  EXPECT_FALSE(chat->Edit->Focused);
}

TEST_F(ChatTest, EnterSendsTheLineToEveryPlayersBox) {
  OpenLine();
  Type("HELLO");
  KeyDown(kEnter);
  EXPECT_EQ(Typed(), "");
  EXPECT_FALSE(chat->Edit->Focused);
  EXPECT_FALSE(chat->Edit->Input);
  const std::vector<std::string> sent = ChatOrders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::string("S 1 [ROZAV] HELLO", 18));
  // The order came back to the sender's listener: its own font.
  EXPECT_TRUE(ExtensionPanel->Opened);
  EXPECT_EQ(chat->LastLines, std::vector<std::string>{"[ROZAV] HELLO"});
  EXPECT_TRUE(chat->LastLineOwn);
  ASSERT_FALSE(chat->LinePages.empty());
  EXPECT_EQ(chat->LinePages.back()->Font, chat->OwnFont);
  // The same order on player 2's machine: the others' font.
  LevelLoader->LocalPlayer = 2;
  Receive(sent[0]);
  LevelLoader->LocalPlayer = 1;
  EXPECT_EQ(chat->LastLines, std::vector<std::string>{"[ROZAV] HELLO"});
  EXPECT_FALSE(chat->LastLineOwn);
  EXPECT_EQ(chat->LinePages.back()->Font, chat->OthersFont);
}

TEST_F(ChatTest, AnEmptyEnterSendsAnEmptyText) {
  OpenLine();
  KeyDown(kEnter);
  const std::vector<std::string> sent = ChatOrders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::string("S 1 [ROZAV] ", 13));
}

TEST_F(ChatTest, EscapeDropsTheLine) {
  OpenLine();
  Type("AB");
  KeyDown(kEscape);
  EXPECT_EQ(Typed(), "");
  EXPECT_FALSE(chat->Edit->Focused);
  EXPECT_TRUE(ChatOrders().empty());
}

TEST_F(ChatTest, GameKeysTypeIntoTheOpenLine) {
  OpenLine();
  KeyDown(' ');
  Character(' ');
  KeyDown('1');
  Character('1');
  EXPECT_EQ(Typed(), " 1");
  // Space left the panels as they were.
  EXPECT_TRUE(ExtensionPanel->Opened);
  KeyDown(kEscape);
  EXPECT_EQ(Level(), GameLevel);
  EXPECT_EQ(Engine->Level, GameLevel);
}

TEST_F(ChatTest, TheLineTakes128Characters) {
  OpenLine();
  Type(std::string(130, 'A'));
  EXPECT_EQ(Typed(), std::string(128, 'A'));
}

TEST_F(ChatTest, ALongReceivedTextIsCutToItsBuffer) {
  Receive("S 2 " + std::string(1000, 'A'));
  ASSERT_EQ(chat->LastLines.size(), 1u);
  EXPECT_EQ(chat->LastLines[0], std::string(259, 'A'));
  EXPECT_FALSE(chat->LastLineOwn);
}

TEST_F(ChatTest, LinesWrapAtWordsAndStopAfterThree) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string wide(40, 'W');      // 200 pixels
  const std::string twenty(20, 'B');    // 100 pixels
  const Case cases[] = {
      {"words share a line", "AB CD_EF", {"AB CD EF"}},
      {"a word wider than the box keeps a line alone", "AB " + wide + " CD", {"AB", wide, "CD"}},
      {"a fourth line is dropped", twenty + " " + twenty + " " + twenty + " " + twenty, {twenty, twenty, twenty}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(YGChatbox::WrapLines(test.text.c_str(), chat->OwnFont), test.lines);
  }
}

TEST_F(ChatTest, PagesMovedAboveTheBoxAreDisposed) {
  for (int32_t line = 0; line < 12; ++line) {
    chat->AddLine("HI", false, false);
    for (const LumoPage* page : chat->LinePages) {
      EXPECT_GE(page->Top, YGChatbox::kDisposeTop);
    }
  }
  // One line pages move 11 pixels a line from 77: ten fit.
  EXPECT_EQ(chat->LinePages.size(), 10u);
  EXPECT_EQ(chat->LinePages.back()->Top, 85 - 8);
  chat->AddLine("HI", false, true);
  ASSERT_EQ(chat->LinePages.size(), 1u);
  EXPECT_EQ(chat->LinePages.back()->Top, 93 - 8);
}

}  // namespace
}  // namespace interface_testing
