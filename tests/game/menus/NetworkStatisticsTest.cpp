// The end of a network game between two programs on loopback: the host
// (the test's own process) and a client forked before it, each in a
// folder of its own, play the two-player level until its time limit ends
// it on both sides at the same frame of the logic; each shows its statistics
// with a page for every seat and the police's, the client ends its part of
// the game, and the host's continue stops its server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "NetworkProcessFixture.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGGameTypeTable.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGStatsScrollButton.h"
#include "logic/core/LogicQueries.h"

namespace menu_testing {
namespace {

using namespace std::chrono_literals;

class NetworkStatisticsTest : public NetworkProcessTest {
 protected:
  const char* PortBase() const override { return "28313"; }

  // The statistics page's buttons, opaque, so clicks find them.
  void WriteOwnMedia() override {
    for (const char* face : {"mnstatsContinue", "mnstatsRestart", "mnstprior", "mnstpriorH",
                             "mnstpriorS", "mnstnext", "mnstnextH", "mnstnextS"}) {
      WritePicture(face, tPicture::Filled(40, 24, Rgb(250, 250, 0)));
    }
  }

  static YGGameLevel* RunningLevel() { return dynamic_cast<YGGameLevel*>(GameLevel); }

  // Passes until the game's time is up; false (logged) when the game
  // does not end.
  bool PlayToTheEnd() {
    if (!PumpUntil(
            [] { return RunningLevel() == nullptr || RunningLevel()->GameOverCountdown != 0; },
            60s) ||
        RunningLevel() == nullptr) {
      Log("no end at frame " + std::to_string(GetFrame()) + " on page " +
          std::to_string(MenuLevel->CurrentPage));
      return false;
    }
    Log("ending at frame " + std::to_string(GetFrame()));
    return true;
  }

  // The statistics as shown: the page count, the local player's page, then
  // the police page with its values counted.
  std::string Statistics() {
    std::string shown = "page " + std::to_string(MenuLevel->CurrentPage) + " count " +
                        std::to_string(MenuLevel->StatisticsPageCount) + " first " +
                        std::to_string(MenuLevel->StatisticsPageIndex);
    // The police page is next to the local player's (player 1 behind it,
    // player 2 ahead of it).
    ClickOn(Game->LocalPlayer == 1 ? MenuLevel->Statistics.Prior : MenuLevel->Statistics.Next);
    int32_t values = 0;
    for (const std::string& text : MenuLevel->StatisticsTexts) {
      values += text.empty() ? 0 : 1;
    }
    return shown + " then " + std::to_string(MenuLevel->StatisticsPageIndex) + " values " +
           std::to_string(values);
  }

  // The client's state of the ended game.
  static std::string ClientState() {
    return "ended " + std::to_string(Game->GameEnded) + " " + std::to_string(Game->ClientEnded) +
           " client " + std::to_string(Game->Client);
  }
};

TEST_F(NetworkStatisticsTest, BothSidesShowEverySeatAndTheClientEndsItsGame) {
  Spawn("client", [this] {
    WriteNetworkLevel(DefaultLevel());
    if (!PumpUntil([&] { return FlagSet("server-ready"); }, 60s) || !JoinThroughTheList()) {
      return false;
    }
    if (!UntilRunning()) {
      Log("no game");
      return false;
    }
    Log("playing as " + std::to_string(Game->LocalPlayer));
    // The statistics wait until the host shows its own, so that the host
    // counts this seat still taken.
    if (!PlayToTheEnd()) {
      return false;
    }
    if (!AwaitFlag("host-statistics")) {
      return false;
    }
    if (!PumpUntil([] { return MenuLevel->CurrentPage == 14 && Engine->Level == MenuLevel; },
                   30s)) {
      Log("no statistics, page " + std::to_string(MenuLevel->CurrentPage));
      return false;
    }
    Log(ClientState());
    Log(Statistics());
    // The server stays until the host goes on, then stops: the client that
    // left shows no lost server, neither on the statistics nor after them.
    if (!PumpUntil([&] { return FlagSet("host-continued"); }, 30s)) {
      return false;
    }
    PumpUntil([] { return false; }, 1s);
    Log("after the server stopped page " + std::to_string(MenuLevel->CurrentPage));
    ClickOn(MenuLevel->Statistics.Continue);
    PumpUntil([] { return false; }, 1s);
    Log("continued page " + std::to_string(MenuLevel->CurrentPage) + " leaving " +
        std::to_string(Game->Leaving));
    return PumpUntil([&] { return FlagSet("stop"); }, 30s);
  });

  StartPlayer("HOST");
  WriteNetworkLevel(DefaultLevel());
  ServeFirstLevel();
  // A strategic game (its time limit on) of a minute: when the time is up
  // the logic ends the game on both sides at the same frame.
  MenuLevel->StepGameType(1);
  MenuLevel->SetSettingValue(YGGameTypeTable::SettingTime, 1);
  SetFlag("server-ready");
  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 60s))
      << AllLogs();
  ASSERT_EQ(MenuLevel->GameTypes.LogicSettings(MenuLevel->GameType)[YGGameTypeTable::SettingTime],
            1);
  ASSERT_TRUE(MenuLevel->Multiplayer.Go->Enabled);
  ClickOn(MenuLevel->Multiplayer.Go);
  ASSERT_TRUE(UntilRunning()) << AllLogs();
  ASSERT_TRUE(Logs("client", "playing as 2")) << AllLogs();
  EXPECT_EQ(Game->LocalPlayer, 1);
  ASSERT_TRUE(PlayToTheEnd()) << AllLogs();

  // Player 1 won: no score, the lowest player number.
  ASSERT_TRUE(
      PumpUntil([] { return MenuLevel->CurrentPage == 13 && Engine->Level == MenuLevel; }, 30s))
      << AllLogs() << "page " << MenuLevel->CurrentPage;
  EXPECT_TRUE(Game->Server);
  EXPECT_FALSE(Game->GameEnded);
  SetFlag("host-statistics");
  EXPECT_EQ(Statistics(), "page 13 count 3 first 1 then 0 values 4");

  // The client lost, counts both seats and the police as well, and is out
  // of the game.
  ASSERT_TRUE(Logs("client", "ended 1 1 client 0", 30s)) << AllLogs();
  EXPECT_TRUE(Logs("client", "page 14 count 3 first 2 then 0 values 4", 1s)) << AllLogs();

  // Continue: the server stops; the multiplayer start page.
  ClickOn(MenuLevel->Statistics.Continue);
  ASSERT_TRUE(PumpUntil([] { return MenuLevel->CurrentPage == 15; }, 10s))
      << MenuLevel->CurrentPage;
  EXPECT_FALSE(Game->Server);
  EXPECT_EQ(CommsServer(), nullptr);
  EXPECT_EQ(GameLevel, nullptr);
  SetFlag("host-continued");

  EXPECT_TRUE(Logs("client", "after the server stopped page 14", 30s)) << AllLogs();
  // The client's leave was seen through: nothing waits to show a lost
  // server later.
  EXPECT_TRUE(Logs("client", "continued page 15 leaving 0", 30s)) << AllLogs();
  StopChildren();
}

}  // namespace
}  // namespace menu_testing
