#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"

namespace game_testing {
namespace {

// Each connection setting gives its latency; settings outside 0 to 2 give 2, as setting 2 does.
TEST(MenuLevelTest, ConnectionSettingGivesTheLatency) {
  struct Case {
    int32_t connection;
    uint32_t latency;
  };
  for (const Case test : {Case{0, 12}, Case{1, 6}, Case{2, 2}, Case{-1, 2}, Case{7, 2}}) {
    EXPECT_EQ(YGMenuLevel::LatencyForConnection(test.connection), test.latency) << test.connection;
  }
  std::unique_ptr<YGMenuLevel, tObjectDestroyer> menu(new YGMenuLevel);
  // A new menu level reports 12, the latency of setting 0.
  EXPECT_EQ(menu->GetConnectionLatency(), 12u);
}

// Until a profile is applied, the game is told what a new profile holds.
TEST(MenuLevelTest, SettingsOfANewProfile) {
  std::unique_ptr<YGMenuLevel, tObjectDestroyer> menu(new YGMenuLevel);
  EXPECT_FALSE(menu->GetShadows());
  EXPECT_TRUE(menu->GetGore());
  EXPECT_NEAR(menu->GetEffectsScale(), 1.0, 1e-6);
  EXPECT_EQ(menu->GetScrollSpeed(), 31);
  EXPECT_EQ(menu->GetGameTypeSettingsSize(), 92u);
  // The scale falls with the profile's effects volume: 50 gives 0.9 and 0 gives 0.8.
  menu->ProfileEffectsVolume = 50;
  EXPECT_NEAR(menu->GetEffectsScale(), 0.9, 1e-6);
  menu->ProfileEffectsVolume = 0;
  EXPECT_NEAR(menu->GetEffectsScale(), 0.8, 1e-6);
}

TEST(MenuLevelTest, GameSpeedIsTheProfilesOnlyInSinglePlay) {
  std::unique_ptr<YGMenuLevel, tObjectDestroyer> menu(new YGMenuLevel);
  // 52 without a game or outside single play; in single play the profile's speed is used, 50 until
  // it is changed.
  EXPECT_EQ(menu->GetGameSpeed(), 52);  // no game at all
  {
    std::unique_ptr<YGGame> game(new YGGame);
    EXPECT_EQ(menu->GetGameSpeed(), 52);
    game->StartSinglePlayer();
    EXPECT_EQ(menu->GetGameSpeed(), 50);
    menu->ProfileGameSpeed = 70;
    EXPECT_EQ(menu->GetGameSpeed(), 70);
    game->EndSinglePlayer();
    EXPECT_EQ(menu->GetGameSpeed(), 52);
  }
  // Game is cleared once the YGGame is gone, so no later test reaches the destroyed object through
  // it.
  Game = nullptr;
}

TEST(MenuLevelTest, PagesSlotsAndReportsKeepWhatTheGameGives) {
  std::unique_ptr<YGMenuLevel, tObjectDestroyer> menu(new YGMenuLevel);
  EXPECT_EQ(menu->CurrentPage, 0);
  menu->ShowPage(13);
  EXPECT_EQ(menu->CurrentPage, 13);
  menu->SetPlayerSlotName(3, "Darren");
  // Slots 4 and -1 take a name without failing; only slot 3 is read back.
  menu->SetPlayerSlotName(4, "Nobody");
  menu->SetPlayerSlotName(-1, "Nobody");
  EXPECT_STREQ(menu->SlotNames[3], "Darren");
  menu->SetPlayerSlotName(1, std::string(400, 'x').c_str());
  // A 400-character name is kept as 259 characters.
  EXPECT_EQ(std::string(menu->SlotNames[1]).size(), 259u);
  menu->ResetPlayerSlots();
  EXPECT_STREQ(menu->SlotNames[3], "");
  menu->SetReportValue(9, 77);
  menu->SetReportValue(10, 5);
  EXPECT_EQ(menu->ReportValues[9], 77);
  // A report value never set reads -1.
  EXPECT_EQ(menu->ReportValues[0], -1);
}

TEST(SlotTableTest, SlotsGiveTheirLogicPlayers) {
  // Slots 0 to 7 give the logic players 1, 2 and 4 to 9; slots outside that range give 0.
  const int32_t players[] = {1, 2, 4, 5, 6, 7, 8, 9};
  for (int32_t slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(GetSlotPlayer(slot), players[slot]) << slot;
  }
  EXPECT_EQ(GetSlotPlayer(-1), 0);
  EXPECT_EQ(GetSlotPlayer(8), 0);
}

}  // namespace
}  // namespace game_testing
