/*
 * These tests drive the menus' server lobby, with its server bound to loopback ports chosen by
 * this test. SetUp exports the port base and broadcast address and starts the socket library
 * before the fixture starts the program. TearDown stops the network game while the program still
 * exists, then undoes the same steps in reverse order. The cases map player numbers 1, 2, 4 and 5
 * to slots 0..3. They check slot naming, marking one remote slot and kicking it, and when the Go
 * button is enabled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MultiplayerPagesFixture.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "network/NetworkLibrary.h"

namespace menu_testing {
namespace {

// The server lobby of the menus, its server on loopback ports of this
// test's own.
class LobbySlotsTest : public MultiplayerPagesTest {
 protected:
  // The environment is set before the fixture's SetUp, so it is in place when the fixture starts
  // the program and its networking.
  void SetUp() override {
    setenv("YOB_NET_PORT_BASE", "26813", 1);
    setenv("YOB_NET_BROADCAST", "127.255.255.255", 1);
    WSA_Startup();
    MultiplayerPagesTest::SetUp();
  }

  void TearDown() override {
    if (Game != nullptr) {
      // The network game is stopped before the fixture's TearDown, while Game and its server still
      // exist.
      Game->StopNetworkGame();
    }
    MultiplayerPagesTest::TearDown();
    WSA_Cleanup();
    unsetenv("YOB_NET_PORT_BASE");
    unsetenv("YOB_NET_BROADCAST");
  }

  void ShowLobby() {
    // The host name is set before the page is shown, so slot 0 already reads "HOST" when the first
    // test checks it.
    CopyField(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, "HOST");
    MenuLevel->ShowPage(18);
    ASSERT_EQ(MenuLevel->CurrentPage, 18);
    ASSERT_TRUE(Game->Server);
  }

  static YGMenuPlayerName* Slot(int32_t slot) { return MenuLevel->Multiplayer.Slots[slot]; }
};

TEST_F(LobbySlotsTest, PlayerNumbersNameTheirSlots) {
  ShowLobby();
  EXPECT_EQ(Slot(0)->Text, "HOST");
  const char* names[] = {"ONE", "TWO", "FOUR", "FIVE"};
  // Player numbers map to slots in order: 1→0, 2→1, 4→2, 5→3.
  const int32_t players[] = {1, 2, 4, 5};
  for (int32_t slot = 0; slot < 4; ++slot) {
    MenuLevel->SetPlayerSlotName(players[slot], names[slot]);
  }
  for (int32_t slot = 0; slot < 4; ++slot) {
    // Each slot is checked three ways: the SlotNames array, the slot widget's text and the lookup
    // by player number.
    EXPECT_STREQ(MenuLevel->SlotNames[slot], names[slot]) << slot;
    EXPECT_EQ(Slot(slot)->Text, names[slot]) << slot;
    EXPECT_STREQ(MenuLevel->GetPlayerSlotName(players[slot]), names[slot]) << slot;
  }
  // Any other number names slot 0; an empty name clears.
  MenuLevel->SetPlayerSlotName(3, "POLICE");
  // Player number 3 is not in the mapping, so it lands on slot 0 and replaces "HOST".
  EXPECT_STREQ(MenuLevel->SlotNames[0], "POLICE");
  MenuLevel->SetPlayerSlotName(4, "");
  // Player 4 is slot 2, so the empty name blanks that widget.
  EXPECT_EQ(Slot(2)->Text, "");
  MenuLevel->ResetPlayerSlots();
  // Slot 0 is left as set, so "POLICE" is the only occupied slot and the count is 1.
  EXPECT_STREQ(MenuLevel->SlotNames[0], "POLICE");
  EXPECT_EQ(MenuLevel->CountOccupiedSlots(), 1);
}

TEST_F(LobbySlotsTest, AClickMarksOneRemoteSlotAtATime) {
  ShowLobby();
  MenuLevel->SetPlayerSlotName(2, "ANN");
  MenuLevel->SetPlayerSlotName(4, "BOB");
  EXPECT_FALSE(MenuLevel->Multiplayer.Kick->Enabled);
  ClickOn(Slot(0));
  // Slot 0 is the host's own, so clicking it does not enable Kick.
  EXPECT_FALSE(MenuLevel->Multiplayer.Kick->Enabled);
  ClickOn(Slot(1));
  EXPECT_TRUE(MenuLevel->Multiplayer.Marked[1]);
  EXPECT_TRUE(Slot(1)->Lit);
  EXPECT_TRUE(MenuLevel->Multiplayer.Kick->Enabled);
  ClickOn(Slot(2));
  EXPECT_FALSE(MenuLevel->Multiplayer.Marked[1]);
  EXPECT_FALSE(Slot(1)->Lit);
  EXPECT_TRUE(MenuLevel->Multiplayer.Marked[2]);
  EXPECT_TRUE(Slot(2)->Lit);

  // Kick acts on the one marked slot, 2 ("BOB"). Slot 1 ("ANN") stays, the mark is cleared and
  // Kick is disabled again.
  ClickOn(MenuLevel->Multiplayer.Kick);
  EXPECT_STREQ(MenuLevel->SlotNames[1], "ANN");
  EXPECT_STREQ(MenuLevel->SlotNames[2], "");
  EXPECT_FALSE(MenuLevel->Multiplayer.Marked[2]);
  EXPECT_FALSE(MenuLevel->Multiplayer.Kick->Enabled);
  EXPECT_EQ(std::string(GameServerName()).back(), '2');
}

// The logic seats the players of slots 0 .. n-1: a lobby with a gap must
// not start, or the player of the last slot would play nobody.
TEST_F(LobbySlotsTest, GoIsEnabledOnlyWhileTheOccupiedSlotsHaveNoGap) {
  ShowLobby();
  struct tCase {
    const char* What;
    const char* Names[4];
    bool Go;
  };
  const tCase cases[] = {
      {"slot 0 alone", {"HOST", "", "", ""}, true},
      {"slots 0 and 1", {"HOST", "ANN", "", ""}, true},
      {"slots 0 and 2", {"HOST", "", "BOB", ""}, false},
      {"slots 0, 1 and 3", {"HOST", "ANN", "", "CID"}, false},
      {"all four", {"HOST", "ANN", "BOB", "CID"}, true},
  };
  const int32_t players[] = {1, 2, 4, 5};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.What);
    for (int32_t slot = 0; slot < 4; ++slot) {
      // Every case rewrites all four slots, so no name carries over from the previous case.
      MenuLevel->SetPlayerSlotName(players[slot], test.Names[slot]);
    }
    EXPECT_EQ(MenuLevel->Multiplayer.Go->Enabled, test.Go);
    EXPECT_EQ(MenuLevel->SlotsContiguous(), test.Go);
  }
  // Asked all the same with a gap, the game does not start.
  MenuLevel->SetPlayerSlotName(2, "");
  // Clearing player 2 and naming player 4 leaves slots 0 and 2 occupied, with a gap at slot 1.
  MenuLevel->SetPlayerSlotName(4, "BOB");
  // The start action runs directly, bypassing the disabled Go button, and the lobby page stays
  // current.
  MenuLevel->RunLevelAction(4);
  EXPECT_EQ(MenuLevel->CurrentPage, 18);
  EXPECT_EQ(std::string(GameServerName()).front(), '1');
}

}  // namespace
}  // namespace menu_testing
