#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "NetworkProcessFixture.h"
#include "framework/LumoCell.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/menus/YGMenuIPEdit.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"

namespace menu_testing {
namespace {

using namespace std::chrono_literals;

// A served game and a client of it, each a whole program in a process of its
// own.
class MultiplayerFlowTest : public NetworkProcessTest {
 protected:
  const char* PortBase() const override { return "26913"; }
};

TEST_F(MultiplayerFlowTest, AClientJoinsAndLeavesAndTheHostStartsTheGame) {
  Spawn("client", [this] {
    if (!PumpUntil([&] { return FlagSet("server-ready"); }, 30s)) {
      return false;
    }
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Client);
    EXPECT_EQ(MenuLevel->CurrentPage, 19);
    if (!ScanUntilListed()) {
      Log("no server listed");
      return false;
    }
    YGServerListPage* row = Rows().front();
    Log("row " + std::string(row->StatusIcon) + " [" + row->Shown[YGServerListPage::PartName] +
        "] [" + row->Shown[YGServerListPage::PartLevel] + "] [" +
        row->Shown[YGServerListPage::PartTime] + "] [" + row->Shown[YGServerListPage::PartPlayers] +
        "]");
    ClickOn(row);
    EXPECT_EQ(MenuLevel->CurrentPage, 20);
    EXPECT_TRUE(MenuLevel->Multiplayer.Connect->Enabled);
    ClickOn(MenuLevel->Multiplayer.Connect);
    EXPECT_EQ(MenuLevel->CurrentPage, 21);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no host name");
      return false;
    }
    Log("lobby " + MenuLevel->Multiplayer.Slots[0]->Text + " " +
        std::to_string(MenuLevel->GameType));
    if (!PumpUntil([&] { return FlagSet("leave"); }, 30s)) {
      return false;
    }
    ClickOn(MenuLevel->Multiplayer.Cancel);
    Log("left " + std::to_string(MenuLevel->CurrentPage));
    return PumpUntil([&] { return FlagSet("stop"); }, 30s);
  });

  StartPlayer("HOST");
  WriteNetworkLevel(DefaultLevel());
  ServeFirstLevel();
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~1");
  SetFlag("server-ready");

  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << LogOf("client");
  EXPECT_EQ(MenuLevel->Multiplayer.Slots[1]->Text, "CLIENT");
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~2");
  ASSERT_TRUE(Logs("client", "lobby HOST 0")) << LogOf("client");
  const std::string log = LogOf("client");
  const size_t row = log.find("row ");
  ASSERT_NE(row, std::string::npos) << log;
  const std::string shown = log.substr(row, log.find('\n', row) - row);
  // The answer time in three characters, the players out of four.
  EXPECT_NE(shown.find("row mnmbtLAN [HOST] [NETWORK TOWN] ["), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 5), "[1/4]") << shown;
  const size_t time = shown.find("] [", shown.find("NETWORK TOWN")) + 3;
  EXPECT_EQ(shown.find(']', time) - time, 3u) << shown;

  SetFlag("leave");
  ASSERT_TRUE(PumpUntil([] { return MenuLevel->SlotNames[1][0] == '\0'; })) << LogOf("client");
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~1");
  EXPECT_TRUE(Logs("client", "left 19")) << LogOf("client");

  ASSERT_TRUE(MenuLevel->Multiplayer.Go->Enabled);
  ClickOn(MenuLevel->Multiplayer.Go);
  EXPECT_EQ(std::string(GameServerName()), " ~NETWORK TOWN~0~0");
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  EXPECT_NE(std::string(Game->LevelFile).find("mplevel0.lmp"), std::string::npos);

  StopChildren(20s);
}

// Shown: the label's animation is not prevented (the test's labels have no
// picture to animate).
bool Shown(LumoAnimator* widget) {
  return widget != nullptr && !widget->AnimationPrevented;
}

class MultiplayerEndingsTest : public MultiplayerFlowTest {
 protected:
  const char* PortBase() const override { return "26953"; }
};

TEST_F(MultiplayerEndingsTest, AKickedClientAndOneWhoseServerWentDownEndOnTheirOwnMessage) {
  Spawn("client", [this] {
    if (!PumpUntil([&] { return FlagSet("server-ready"); }, 30s)) {
      return false;
    }
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Client);
    // The host by its address: until it answers, only the address shows.
    ClickOn(MenuLevel->Multiplayer.Add);
    EXPECT_EQ(MenuLevel->CurrentPage, 23);
    Type("127.0.0.1");
    Key(13);
    EXPECT_EQ(MenuLevel->CurrentPage, 20);
    if (Rows().size() != 1) {
      Log("typed rows " + std::to_string(Rows().size()));
      return false;
    }
    Log(std::string("typed ") + Rows()[0]->StatusIcon + " " +
        Rows()[0]->Shown[YGServerListPage::PartName] + " " +
        std::to_string(Rows()[0]->ShowsDetails()));
    if (!PumpUntil([&] {
          return !Rows().empty() && std::string(Rows()[0]->StatusIcon) == "mnmbtavail";
        })) {
      Log("no answer");
      return false;
    }
    Log("answered " + Rows()[0]->Shown[YGServerListPage::PartName] + " " +
        std::to_string(Rows().size()));
    ClickOn(Rows()[0]);
    ClickOn(MenuLevel->Multiplayer.Connect);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no lobby");
      return false;
    }
    Log("lobby " + std::to_string(MenuLevel->CurrentPage));
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 22; }, 30s)) {
      Log("not kicked");
      return false;
    }
    Log("ended kick " + std::to_string(Shown(MenuLevel->Multiplayer.Kicked)) + " gone " +
        std::to_string(Shown(MenuLevel->Multiplayer.ServerGone)));

    // Back to the list; the scan finds the server again.
    ClickOn(MenuLevel->Multiplayer.OK);
    EXPECT_EQ(MenuLevel->CurrentPage, 19);
    if (!ScanUntilListed()) {
      Log("not listed again");
      return false;
    }
    ClickOn(Rows()[0]);
    ClickOn(MenuLevel->Multiplayer.Connect);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no lobby again");
      return false;
    }
    Log("lobby again " + std::to_string(MenuLevel->CurrentPage));
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 22; }, 30s)) {
      Log("server not gone");
      return false;
    }
    Log("ended kick " + std::to_string(Shown(MenuLevel->Multiplayer.Kicked)) + " gone " +
        std::to_string(Shown(MenuLevel->Multiplayer.ServerGone)));
    // The server's rows went with their records: the list page shows again
    // over the kept typed-in address alone.
    ClickOn(MenuLevel->Multiplayer.OK);
    for (int32_t frame = 0; frame < 60; ++frame) {
      PumpUntil([] { return true; });
      Pulse();
    }
    Log("back " + std::to_string(MenuLevel->CurrentPage) + " " +
        std::to_string(MenuLevel->ServerList.size()));
    return PumpUntil([&] { return FlagSet("stop"); }, 30s);
  });

  StartPlayer("HOST");
  WriteNetworkLevel(DefaultLevel());
  ServeFirstLevel();
  SetFlag("server-ready");
  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << LogOf("client");
  EXPECT_TRUE(Logs("client", "typed mnmbtnotavial 127.0.0.1 0")) << LogOf("client");
  EXPECT_TRUE(Logs("client", "answered HOST 1")) << LogOf("client");
  EXPECT_TRUE(Logs("client", "lobby 21")) << LogOf("client");

  ClickOn(MenuLevel->Multiplayer.Slots[1]);
  ASSERT_TRUE(MenuLevel->Multiplayer.Kick->Enabled);
  ClickOn(MenuLevel->Multiplayer.Kick);
  EXPECT_EQ(MenuLevel->SlotNames[1][0], '\0');
  ASSERT_TRUE(Logs("client", "ended kick 1 gone 0")) << LogOf("client");

  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << LogOf("client");
  ASSERT_TRUE(Logs("client", "lobby again 21")) << LogOf("client");
  ClickOn(MenuLevel->Multiplayer.Cancel);
  EXPECT_EQ(MenuLevel->CurrentPage, 16);
  EXPECT_FALSE(Game->Server);
  ASSERT_TRUE(Logs("client", "ended kick 0 gone 1")) << LogOf("client");
  EXPECT_TRUE(Logs("client", "back 19 1")) << LogOf("client");

  StopChildren(20s);
}

}  // namespace
}  // namespace menu_testing
