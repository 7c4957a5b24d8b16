#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MultiplayerPagesFixture.h"
#include "framework/LumoPage.h"
#include "game/YGGame.h"
#include "game/menus/ServerInfoText.h"
#include "game/menus/YGMenuIPEdit.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGScrollBar.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"
#include "game/menus/YGServerRecord.h"

namespace menu_testing {
namespace {

class ServerListTest : public MultiplayerPagesTest {
 protected:
  // The client page after a choice, with no client started and no search.
  void ShowFound(const std::vector<ycServerRecord>& found) {
    MenuLevel->ShowPage(20);
    for (ycServerRecord record : found) {
      MenuLevel->UpdateServerRecord(&record);
    }
    MenuLevel->RefreshServerList(true);
    Pulse();
  }
};

TEST_F(ServerListTest, RowsSkipStartedServersAndReadEachFieldWithinItsBounds) {
  struct tCase {
    const char* Info;
    bool Listed;
    const char* Contest;  // the picture's name, "" for none
  };
  const tCase cases[] = {
      {"1~HARBOUR~0~2", true, "mnmminilms"},
      {"0~HARBOUR~1~1", false, ""},
      {" ~HARBOUR~1~1", false, ""},
      {"", false, ""},
      {"2~DOCKS~7~3", true, ""},
      {"2~DOCKS~-1~3", true, ""},
      {"3~PARK", true, ""},
      {"4~~~~~", true, ""},
      {"5~TOWN~2~4", true, "mnmminicup"},
  };
  std::vector<ycServerRecord> found;
  for (const tCase& test : cases) {
    found.push_back(Found(test.Info, "HOST", "10.0.0.1", 40));
  }
  ShowFound(found);
  const std::vector<YGServerListPage*> rows = Rows();
  size_t row = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.Info);
    if (!test.Listed) {
      continue;
    }
    ASSERT_LT(row, rows.size());
    YGServerListPage* shown = rows[row];
    EXPECT_STREQ(shown->Record->Search.name, test.Info);
    EXPECT_EQ(shown->Top, static_cast<int32_t>(row) * 11 + 5);
    EXPECT_STREQ(shown->ContestPicture, test.Contest);
    EXPECT_EQ(shown->Parts[YGServerListPage::PartContest] != nullptr, test.Contest[0] != '\0');
    EXPECT_STREQ(shown->StatusIcon, "mnmbtLAN");
    ++row;
  }
  EXPECT_EQ(row, rows.size());
  // The cup's picture lies a pixel left of the others'.
  YGServerListPage* cup = rows.back();
  EXPECT_EQ(cup->Parts[YGServerListPage::PartContest]->Left, cup->Left + 216);
}

TEST_F(ServerListTest, AnswerTimesTakeThreeCharactersAndPlayersShowOutOfFour) {
  ShowFound({Found("1~HARBOUR~0~2", "ANN", "10.0.0.1", 7),
             Found("1~DOCKS~3~3", "BOB", "10.0.0.2", 5000)});
  const std::vector<YGServerListPage*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Shown[YGServerListPage::PartName], "ANN");
  EXPECT_EQ(rows[0]->Shown[YGServerListPage::PartLevel], "HARBOUR");
  EXPECT_EQ(rows[0]->Shown[YGServerListPage::PartTime], "  7");
  EXPECT_EQ(rows[0]->Shown[YGServerListPage::PartPlayers], "2/4");
  // A time over 999 would not fit its three characters.
  EXPECT_EQ(rows[1]->Shown[YGServerListPage::PartTime], "999");
  EXPECT_EQ(rows[1]->Shown[YGServerListPage::PartPlayers], "3/4");
}

TEST_F(ServerListTest, ThreeServersInAFiveRowViewHaveNoBar) {
  YGServerListCell* list = MenuLevel->Multiplayer.ServerList;
  MenuLevel->ShowPage(20);
  list->SetViewport(list->Left, list->Top, list->Width, 5 * 11);
  ShowFound({Found("1~A~0~1", "A", "10.0.0.1", 1), Found("1~B~0~1", "B", "10.0.0.2", 1),
             Found("1~C~0~1", "C", "10.0.0.3", 1)});
  // The bar is shown by lifting its prevention (it draws through its parts).
  EXPECT_TRUE(MenuLevel->Multiplayer.ServerBar->AnimationPrevented);
  ShowFound({Found("1~D~0~1", "D", "10.0.0.4", 1), Found("1~E~0~1", "E", "10.0.0.5", 1),
             Found("1~F~0~1", "F", "10.0.0.6", 1)});
  EXPECT_EQ(Rows().size(), 6u);
  EXPECT_FALSE(MenuLevel->Multiplayer.ServerBar->AnimationPrevented);
  EXPECT_TRUE(MenuLevel->Multiplayer.ServerBar->Enabled);
}

TEST_F(ServerListTest, AClickSelectsTheServerAndEnablesConnect) {
  ShowFound({Found("1~A~0~1", "ANN", "10.0.0.1", 1), Found("1~B~0~1", "BOB", "10.0.0.2", 1)});
  EXPECT_FALSE(MenuLevel->Multiplayer.Connect->Enabled);
  EXPECT_FALSE(MenuLevel->Multiplayer.Delete->Enabled);
  ClickOn(Rows()[1]);
  EXPECT_EQ(MenuLevel->CurrentPage, 20);
  EXPECT_TRUE(Rows()[1]->Selected);
  EXPECT_FALSE(Rows()[0]->Selected);
  ASSERT_NE(MenuLevel->Multiplayer.ServerList->GetSelectedServer(), nullptr);
  EXPECT_STREQ(MenuLevel->Multiplayer.ServerList->GetSelectedServer()->Search.info, "BOB");
  EXPECT_TRUE(MenuLevel->Multiplayer.Connect->Enabled);
  // A found server is no typed-in one: it cannot be deleted.
  EXPECT_FALSE(MenuLevel->Multiplayer.Delete->Enabled);
  ClickOn(Rows()[0]);
  EXPECT_FALSE(Rows()[1]->Selected);
  EXPECT_TRUE(Rows()[0]->Selected);
}

TEST_F(ServerListTest, ATypedAddressIsListedAloneUntilItAnswersAndAFaultyOneIsRefused) {
  MenuLevel->ShowPage(20);
  struct tCase {
    const char* Typed;
    bool Taken;
  };
  const tCase cases[] = {
      {"256.1.1.1", false}, {"1.2.3", false}, {"127.000.0.1", true}, {"127.0.0.1", true}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.Typed);
    ClickOn(MenuLevel->Multiplayer.Add);
    ASSERT_EQ(MenuLevel->CurrentPage, 23);
    ASSERT_TRUE(MenuLevel->Multiplayer.AddressField->Focused);
    Type(test.Typed);
    Key(13);
    EXPECT_EQ(MenuLevel->CurrentPage, 20);
    EXPECT_EQ(MenuLevel->TypedAddressMode, test.Taken);
    MenuLevel->TypedAddressMode = false;
  }
  // "127.000.0.1" was written back as "127.0.0.1": one record.
  ASSERT_EQ(MenuLevel->ServerList.size(), 1u);
  EXPECT_STREQ(MenuLevel->ServerList[0]->Address, "127.0.0.1");
  const std::vector<YGServerListPage*> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_STREQ(rows[0]->StatusIcon, "mnmbtnotavial");
  EXPECT_FALSE(rows[0]->ShowsDetails());
  EXPECT_NE(rows[0]->Parts[YGServerListPage::PartName], nullptr);
  for (int32_t part : {YGServerListPage::PartLevel, YGServerListPage::PartContest,
                       YGServerListPage::PartTime, YGServerListPage::PartPlayers}) {
    EXPECT_EQ(rows[0]->Parts[part], nullptr) << part;
  }
  // A typed-in server that never answered cannot be joined, only deleted.
  ClickOn(rows[0]);
  EXPECT_FALSE(MenuLevel->Multiplayer.Connect->Enabled);
  EXPECT_TRUE(MenuLevel->Multiplayer.Delete->Enabled);

  // Its answer takes the record's place and the row shows the server.
  ycServerRecord answer = Found("1~HARBOUR~2~1", "ANN", "127.0.0.1", 12);
  MenuLevel->UpdateServerRecord(&answer);
  MenuLevel->RefreshServerList(true);
  ASSERT_EQ(MenuLevel->ServerList.size(), 1u);
  EXPECT_TRUE(MenuLevel->ServerList[0]->TypedIn);
  EXPECT_TRUE(MenuLevel->ServerList[0]->Seen);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_STREQ(Rows()[0]->StatusIcon, "mnmbtavail");
  EXPECT_TRUE(Rows()[0]->ShowsDetails());
}

// Also over a running game: the box, not the backdrop (which resumes the
// game on Escape), takes the key.
TEST_F(ServerListTest, EscapeOnTheAddressPageGoesBackToTheList) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running);
    MenuLevel->ShowPage(20);
    MenuLevel->GameRunning = running;
    ClickOn(MenuLevel->Multiplayer.Add);
    ASSERT_EQ(MenuLevel->CurrentPage, 23);
    MenuLevel->TypedAddressMode = true;
    Type("10.0");
    Key(27);
    EXPECT_EQ(MenuLevel->CurrentPage, 19);
    EXPECT_FALSE(MenuLevel->Multiplayer.AddressField->Focused);
    // Out of the typed-address mode, the list page searches again.
    EXPECT_NE(Game->SearchCommand, nullptr);
  }
  MenuLevel->GameRunning = false;
}

TEST_F(ServerListTest, DeleteRemovesEveryRecordOfTheSelectedAddress) {
  MenuLevel->SetTypedAddresses({10, 0, 0, 1, 10, 0, 0, 2, 10, 0, 0, 1});
  ShowFound({Found("1~LAN~0~1", "LAN", "10.0.0.1", 3)});
  ASSERT_EQ(MenuLevel->ServerList.size(), 3u);
  ASSERT_EQ(Rows().size(), 3u);
  ClickOn(Rows()[0]);
  ASSERT_TRUE(MenuLevel->Multiplayer.Delete->Enabled);
  ClickOn(MenuLevel->Multiplayer.Delete);
  ASSERT_EQ(MenuLevel->ServerList.size(), 1u);
  EXPECT_STREQ(MenuLevel->ServerList[0]->Address, "10.0.0.2");
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_FALSE(MenuLevel->Multiplayer.Delete->Enabled);
  EXPECT_FALSE(MenuLevel->Multiplayer.Connect->Enabled);
}

// The game prunes the list alone when its server goes down: the rows that
// showed the pruned records must go with them, or the list would hand out a
// freed record.
TEST_F(ServerListTest, PruningRemovesTheRowsBeforeTheirRecords) {
  ShowFound({Found("1~A~0~1", "ANN", "10.0.0.1", 1)});
  ClickOn(Rows()[0]);
  ASSERT_NE(MenuLevel->Multiplayer.ServerList->GetSelectedServer(), nullptr);
  MenuLevel->PruneServerList();
  EXPECT_TRUE(MenuLevel->ServerList.empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(MenuLevel->Multiplayer.ServerList->GetSelectedServer(), nullptr);
  MenuLevel->ShowPage(20);
  Pulse();
  EXPECT_FALSE(MenuLevel->Multiplayer.Connect->Enabled);
}

// The title is the announcing server's own text: a "~" in it would shift
// every field after it, and the network library keeps 255 characters.
TEST(ServerInfoTextTest, TheTitleKeepsToItsFieldAndTheDescriptionToTheLibrarysLength) {
  EXPECT_EQ(FormatServerInfo('1', "DOCKS~AND~PIER", 2, "3"), "1~DOCKS AND PIER~2~3");
  const std::string longest = FormatServerInfo('4', std::string(400, 'T').c_str(), 3, "1");
  EXPECT_EQ(longest.size(), 255u);
  EXPECT_EQ(longest.substr(longest.size() - 4), "~3~1");
  const tServerInfo read = ParseServerInfo(longest.c_str(), longest.size() + 1);
  EXPECT_EQ(read.Contest, 3);
  EXPECT_EQ(read.Players, "1");
  EXPECT_EQ(read.LevelCharacter, "4");
}

}  // namespace
}  // namespace menu_testing
