/*
 * Tests the multiplayer game-type settings on the server's level page and in the block sent
 * between server and client. Most tests first call ShowServerPage, which puts the page on screen
 * through page 15. They then drive its arrows, edit fields and switches, and check the stored
 * settings through Setting, which reads the entry of the current game type. Other tests skip the
 * page and check what SetupMultiPlayerLogic logs, or feed SetGameTypeSettings raw 92-byte blocks,
 * four records of 23 bytes each. A few tests also read GetGameTypeSettings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "MultiplayerPagesFixture.h"
#include "framework/LumoCell.h"
#include "game/YGGame.h"
#include "game/menus/YGGameTypeTable.h"
#include "game/menus/YGMenuCBPage.h"
#include "game/menus/YGMenuCheckbox.h"
#include "game/menus/YGMenuEdit.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuMGameSettingButton.h"
#include "game/menus/YGMenuPButton.h"
#include "logic/core/LogicLifecycle.h"
#include "support/DebugLogReader.h"

namespace menu_testing {
namespace {

// Fixture for the level page's settings; it adds only a way to reach the page and a reader for the
// current game type's settings.
class GameTypeSettingsTest : public MultiplayerPagesTest {
 protected:
  // The server's level page, as the server button shows it from page 15.
  void ShowServerPage() {
    // Page 16 is reached only through the server button on page 15. The ASSERT below stops just
    // this helper on failure, and the calling test goes on to fail at its own checks.
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Server);
    ASSERT_EQ(MenuLevel->CurrentPage, 16);
  }

  static const tGameSetting& Setting(int32_t setting) {
    // GameType picks the table entry, so a result depends on which game type is current when it is
    // read.
    return MenuLevel->GameTypes[MenuLevel->GameType].Settings[static_cast<size_t>(setting)];
  }
};

TEST_F(GameTypeSettingsTest, TheGameTypeArrowsStopAtBothEnds) {
  ShowServerPage();
  // The left arrow at type 0 leaves it at 0, and five right clicks from 0 stop at 3 instead of
  // reaching 5.
  ClickOn(MenuLevel->Multiplayer.TypeLeft);
  EXPECT_EQ(MenuLevel->GameType, 0);
  for (int32_t click = 0; click < 5; ++click) {
    ClickOn(MenuLevel->Multiplayer.TypeRight);
  }
  EXPECT_EQ(MenuLevel->GameType, 3);
  ClickOn(MenuLevel->Multiplayer.TypeLeft);
  EXPECT_EQ(MenuLevel->GameType, 2);
}

TEST_F(GameTypeSettingsTest, ATypedValueIsClampedToItsRangeAndEscapeKeepsTheStoredOne) {
  ShowServerPage();
  struct tCase {
    int32_t Setting;
    const char* Typed;
    int32_t Stored;
  };
  // Each case runs through the clamp. 60000 is above money's maximum and becomes 50000, 0 becomes
  // units' minimum 1, 5 becomes score's minimum 10, and 45 minutes is in range and kept.
  const tCase cases[] = {
      {YGGameTypeTable::SettingMoney, "60000", 50000},
      {YGGameTypeTable::SettingUnits, "0", 1},
      {YGGameTypeTable::SettingScore, "5", 10},
      {YGGameTypeTable::SettingTime, "45", 45},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.Typed);
    YGMenuEdit* field = MenuLevel->Multiplayer.SettingFields[test.Setting];
    ClickOn(field);
    // Clearing the field first keeps the typed digits from being added to the value already shown.
    field->SetText("");
    Type(test.Typed);
    // Enter stores the clamped value in both the setting and the field, and the field loses focus.
    Key(13);
    EXPECT_EQ(Setting(test.Setting).Value, test.Stored);
    EXPECT_EQ(field->GetInteger(), test.Stored);
    EXPECT_FALSE(field->Focused);
  }
  YGMenuEdit* money = MenuLevel->Multiplayer.SettingFields[YGGameTypeTable::SettingMoney];
  ClickOn(money);
  money->SetText("");
  Type("7");
  // Escape drops the typed "7". The money kept is the 50000 stored by the first case, so this
  // check relies on the cases running first.
  Key(27);
  EXPECT_EQ(Setting(YGGameTypeTable::SettingMoney).Value, 50000);
  EXPECT_EQ(money->GetInteger(), 50000);
}

TEST_F(GameTypeSettingsTest, AHeldArrowStepsByOneTenTimesThenByTwentyOneThenByFortyOne) {
  // RepeatAmount scales the step by how many repeats have gone by: counts 0 to 9 step by 1, 10 to
  // 19 by 21, and 20 on by 41, signed by the direction.
  EXPECT_EQ(YGMenuMGameSettingButton::RepeatAmount(0, 1), 1);
  EXPECT_EQ(YGMenuMGameSettingButton::RepeatAmount(9, 1), 1);
  EXPECT_EQ(YGMenuMGameSettingButton::RepeatAmount(10, -1), -21);
  EXPECT_EQ(YGMenuMGameSettingButton::RepeatAmount(20, 1), 41);

  ShowServerPage();
  ASSERT_EQ(Setting(YGGameTypeTable::SettingMoney).Value, 1000);
  YGMenuMGameSettingButton* up = MenuLevel->Multiplayer.SettingUp[YGGameTypeTable::SettingMoney];
  // Held until 25 repeats: ten of 1, ten of 21, five of 41.
  std::array<int32_t, 26> seen{};
  // Indexed by RepeatCount from 0 to 25. A -1 left behind marks a count that no pulse saw.
  seen.fill(-1);
  Pulse();
  const int32_t x = up->Left + up->ActualWidth / 2;
  const int32_t y = up->Top + up->ActualHeight * 3 / 4;
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  // Read after the press but before any pulse, because the press acts only on the next frame.
  const int32_t start = Setting(YGGameTypeTable::SettingMoney).Value;
  // The cap of 200 pulses keeps the loop finite if the repeats ever stall.
  for (int32_t pulse = 0; pulse < 200 && up->RepeatCount < 25; ++pulse) {
    Pulse();
    seen[static_cast<size_t>(up->RepeatCount)] = Setting(YGGameTypeTable::SettingMoney).Value;
  }
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
  ASSERT_EQ(up->RepeatCount, 25);
  EXPECT_EQ(seen[10], start + 10);
  EXPECT_EQ(seen[20], start + 10 + 10 * 21);
  // 25 repeats give 10 × 1 + 10 × 21 + 5 × 41 = 425 above the start.
  EXPECT_EQ(seen[25], start + 10 + 10 * 21 + 5 * 41);
}

TEST_F(GameTypeSettingsTest, GameTypeZeroKeepsBothSwitchesOffAndTheLogicGetsNoLimits) {
  ShowServerPage();
  ASSERT_EQ(MenuLevel->GameType, 0);
  YGMenuCheckbox* time = MenuLevel->Multiplayer.SettingSwitches[YGGameTypeTable::SettingTime];
  EXPECT_FALSE(time->Enabled);
  // Asked all the same, the switch does not stay on.
  MenuLevel->ChangeSetting(YGGameTypeTable::SettingTime, 0);
  MenuLevel->ChangeSetting(YGGameTypeTable::SettingScore, 0);
  EXPECT_FALSE(Setting(YGGameTypeTable::SettingTime).SwitchOn);
  EXPECT_FALSE(Setting(YGGameTypeTable::SettingScore).SwitchOn);
  // An off switch reaches the logic as -1, which gives crews 3, money 1000 and no time or score
  // limit.
  EXPECT_EQ(MenuLevel->GameTypes.LogicSettings(0), (std::array<int32_t, 4>{3, 1000, -1, -1}));

  // Type 1 has its time limit on: a click turns it off, another on again.
  ClickOn(MenuLevel->Multiplayer.TypeRight);
  ASSERT_EQ(MenuLevel->GameType, 1);
  EXPECT_EQ(MenuLevel->GameTypes.LogicSettings(1), (std::array<int32_t, 4>{3, 1000, 20, -1}));
  ClickOn(time);
  // Turning the time switch off sends -1 in place of its 20 minutes, and turning it back on
  // restores 20.
  EXPECT_EQ(MenuLevel->GameTypes.LogicSettings(1)[2], -1);
  EXPECT_FALSE(time->Held);
  ClickOn(time);
  EXPECT_EQ(MenuLevel->GameTypes.LogicSettings(1)[2], 20);
  EXPECT_TRUE(time->Held);
}

TEST_F(GameTypeSettingsTest, ASettingPageTogglesItsSwitchOnlyWhileEnabled) {
  ShowServerPage();
  ClickOn(MenuLevel->Multiplayer.TypeRight);
  ASSERT_EQ(MenuLevel->GameType, 1);
  auto* page = new YGMenuCBPage;
  MenuLevel->RootCell->Append(page);
  page->Define(20, 500, 30, 10, Rgb(0, 0, 0), nullptr, false);
  page->SetTransparencyCheck(false);
  page->SetInput(true);
  page->SetMouseInput(true);
  page->Setting = YGGameTypeTable::SettingTime;
  page->Enable();
  page->ForceAnimation();
  // Type 1 starts with its time switch on, which is what lets the first click show a change.
  ASSERT_TRUE(Setting(YGGameTypeTable::SettingTime).SwitchOn);
  ClickOn(page);
  EXPECT_FALSE(Setting(YGGameTypeTable::SettingTime).SwitchOn);
  // While disabled, the page takes the click but leaves the switch as it is.
  page->Disable();
  ClickOn(page);
  EXPECT_FALSE(Setting(YGGameTypeTable::SettingTime).SwitchOn);
}

TEST_F(GameTypeSettingsTest, TheLogicGetsTheSettingsAndTheStartsOfTheOccupiedSlots) {
  struct tCase {
    int32_t Type;
    const char* Logged;
  };
  const tCase cases[] = {
      {0, "type 0, 2 players, 4 settings, 4 position values"},
      {0, "3 crews, money 1000, -1 minutes, score limit -1"},
      // The cup's game adds the cup's start, player 3's.
      {2, "type 1, 2 players, 4 settings, 6 position values"},
      {2, "3 crews, money 1000, 10 minutes, score limit -1"},
  };
  // Both slots are named so the logic sees 2 players, and SinglePlayer is cleared because a
  // single-player game sets nothing up.
  MenuLevel->RestoreGameTypes();
  MenuLevel->SetPlayerSlotName(1, "HOST");
  MenuLevel->SetPlayerSlotName(2, "ANN");
  Game->SinglePlayer = false;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.Logged);
    MenuLevel->GameType = test.Type;
    // Each case gets a freshly started logic and stops it again, so the setup of one case cannot
    // carry into the next.
    ASSERT_TRUE(LogicStart());
    // Only the log written after this point is searched, so text logged by earlier cases cannot
    // match.
    const size_t logBefore = testing_support::ReadDebugLog().size();
    MenuLevel->SetupMultiPlayerLogic();
    const std::string logged = testing_support::ReadDebugLog().substr(logBefore);
    EXPECT_NE(logged.find(test.Logged), std::string::npos) << logged;
    LogicStop();
  }
  // A single-player game sets nothing up.
  Game->SinglePlayer = true;
  const size_t logBefore = testing_support::ReadDebugLog().size();
  MenuLevel->SetupMultiPlayerLogic();
  EXPECT_EQ(testing_support::ReadDebugLog().substr(logBefore).find("SetupMultiPlayerGame"),
            std::string::npos);
  Game->SinglePlayer = false;
  // Slots and the single-player flag are reset so later tests start from the usual state.
  MenuLevel->ResetPlayerSlots();
}

// ---- The block a server sends ----

void PutValue(std::vector<uint8_t>& block, int32_t setting, uint32_t field, int32_t value) {
  // Writes the value little-endian at byte setting × kRecordSize + field. A negative value goes in
  // as two's complement, so -5 is written as FB FF FF FF.
  const auto bits = static_cast<uint32_t>(value);
  for (uint32_t index = 0; index < 4; ++index) {
    block[static_cast<size_t>(setting) * YGGameTypeTable::kRecordSize + field + index] =
        static_cast<uint8_t>(bits >> (8 * index));
  }
}

TEST_F(GameTypeSettingsTest, AReceivedBlockIsTakenWithinThisProgramsRangesOrNotAtAll) {
  MenuLevel->ShowPage(21);
  MenuLevel->GameType = 2;
  MenuLevel->RestoreGameTypes();
  struct tCase {
    const char* What;
    uint32_t Size;
    std::function<void(std::vector<uint8_t>&)> Write;
    std::array<int32_t, 4> Values;
    std::array<bool, 4> Switches;
    bool Taken;
  };
  // Type 2's own values after RestoreGameTypes, kept whenever a block is refused.
  const std::array<int32_t, 4> defaults{3, 1000, 10, 500};
  const std::array<bool, 4> defaultSwitches{false, false, true, false};
  // Out-of-range values are clamped to this program's limits: INT32_MAX becomes units' 8, -5
  // becomes money's 0, 0 becomes 1 minute, and 100000 becomes 9999. The sender's default and range
  // at offsets 8 and 16 are ignored, and a switch byte on units, which has no switch, stays off.
  const tCase cases[] = {
      {"out of range",
       92,
       [](std::vector<uint8_t>& block) {
         PutValue(block, 0, 4, INT32_MAX);
         PutValue(block, 1, 4, -5);
         PutValue(block, 2, 4, 0);
         PutValue(block, 3, 4, 100000);
         // A sender's own range and default mean nothing here.
         PutValue(block, 0, 16, 0);
         PutValue(block, 0, 8, 77);
         block[20] = 1;
       },
       {8, 0, 1, 9999},
       {false, false, false, false},
       true},
      {"switch byte 7",
       92,
       [](std::vector<uint8_t>& block) {
         PutValue(block, 2, 4, 30);
         PutValue(block, 3, 4, 700);
         // Any nonzero switch byte, here 7, turns the score switch on. Fields left at zero are
         // still clamped, so units arrive as 1.
         block[3 * 23 + 21] = 7;
       },
       {1, 0, 30, 700},
       {false, false, false, true},
       true},
      {"size 0", 0, [](std::vector<uint8_t>&) {}, defaults, defaultSwitches, false},
      {"size 91", 91, [](std::vector<uint8_t>&) {}, defaults, defaultSwitches, false},
      {"size 93", 93, [](std::vector<uint8_t>&) {}, defaults, defaultSwitches, false},
      {"size 92",
       92,
       [](std::vector<uint8_t>& block) {
         PutValue(block, 0, 4, 5);
         PutValue(block, 1, 4, 2500);
         PutValue(block, 2, 4, 60);
         PutValue(block, 3, 4, 1234);
         block[2 * 23 + 21] = 1;
       },
       {5, 2500, 60, 1234},
       {false, false, true, false},
       true},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.What);
    MenuLevel->RestoreGameTypes();
    // The vector holds at least one byte, so data() has storage behind it even when the size given
    // is 0.
    std::vector<uint8_t> block(std::max<uint32_t>(test.Size, 1), 0);
    test.Write(block);
    const size_t logBefore = testing_support::ReadDebugLog().size();
    MenuLevel->SetGameTypeSettings(block.data(), test.Size);
    const std::string logged = testing_support::ReadDebugLog().substr(logBefore);
    // A block is refused when its size is not 92, and a refused block is logged and leaves every
    // value and switch at its default.
    EXPECT_EQ(logged.find("is ignored") != std::string::npos, !test.Taken) << logged;
    for (int32_t setting = 0; setting < 4; ++setting) {
      const tGameSetting& entry = MenuLevel->GameTypes[2].Settings[static_cast<size_t>(setting)];
      EXPECT_EQ(entry.Value, test.Values[static_cast<size_t>(setting)]) << setting;
      EXPECT_EQ(entry.SwitchOn, test.Switches[static_cast<size_t>(setting)]) << setting;
    }
    // The receiver's own ranges and labels stay.
    EXPECT_EQ(MenuLevel->GameTypes[2].Settings[0].Maximum, 8);
    EXPECT_EQ(MenuLevel->GameTypes[2].Settings[0].Default, 3);
    EXPECT_FALSE(MenuLevel->GameTypes[2].Settings[0].HasSwitch);
    EXPECT_STREQ(MenuLevel->GameTypes[2].Settings[0].Label, "mnmgsunits");
  }
  // Shown read-only on the client.
  EXPECT_FALSE(MenuLevel->Multiplayer.SettingFields[0]->Enabled);
  EXPECT_FALSE(MenuLevel->Multiplayer.SettingUp[0]->Enabled);
}

TEST_F(GameTypeSettingsTest, TheBlockSentHoldsNoLabelAndLittleEndianValues) {
  MenuLevel->GameType = 3;
  MenuLevel->RestoreGameTypes();
  const uint8_t* block = MenuLevel->GetGameTypeSettings();
  // 92 bytes is four records of 23 bytes.
  ASSERT_EQ(MenuLevel->GetGameTypeSettingsSize(), 92u);
  for (int32_t setting = 0; setting < 4; ++setting) {
    const uint8_t* record = block + setting * 23;
    // The first four bytes of every record are zero, so no label is sent.
    EXPECT_EQ(record[0] | record[1] | record[2] | record[3], 0) << setting;
  }
  // Score: value 5000 = 0x1388, minimum 10, maximum 9999, a switch on by default.
  const uint8_t score[23] = {0,  0, 0, 0, 0x88, 0x13, 0, 0, 0x88, 0x13, 0, 0,
                             10, 0, 0, 0, 0x0f, 0x27, 0, 0, 1,    1,    1};
  // The score record's bytes 4 to 7 hold the value and 8 to 11 the default, both 5000. Bytes 12 to
  // 15 hold the minimum 10 and 16 to 19 the maximum 9999. Bytes 20 and 21 set HasSwitch and
  // SwitchOn, as the receiving test reads them.
  EXPECT_EQ(std::memcmp(block + 3 * 23, score, 23), 0);
}

}  // namespace
}  // namespace menu_testing
