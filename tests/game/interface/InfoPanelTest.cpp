/*
 * Tests YGInfoPanel in a level whose eight things are placed on one row by InfoPanel_. It checks
 * which page shows as the player selects and clicks, and that every page exists. It also checks
 * which listener events raise RefreshFlag, and the weapon-name, portrait and pose lookups by
 * leader number, Gfx and weapon. Finally, it checks the panel's positions when opened and closed,
 * and its link to the minimap panel. Tests that overwrite a thing's fields restore them after each
 * case, so later cases start from the placed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "InfoPanelFixture.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPose.h"
#include "game/interface/YGMiniMapPanel.h"
#include "logic/core/CPlayer.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/MoveInfo.h"

namespace interface_testing {
namespace {

// Two rats and a leader of the player, another player's raver, a chick, a
// supporter, a police unit and a car.
class InfoPanel_ : public InfoPanelTest {
 protected:
  // These values index ids and Thing() in the same order as the list passed to PlayScreen.
  enum : int32_t { kRat, kSecondRat, kLeader, kEnemyRaver, kChick, kSupporter, kPolice, kCar };
  void SetUp() override {
    InfoPanelTest::SetUp();
    // A trailing 2 places the raver and the police unit under player 2, as the class comment
    // states.
    PlayScreen({{"UnitRat", 52, 102},
                {"UnitRat", 54, 102},
                {"UnitLeader", 56, 102},
                {"UnitRaver", 58, 102, 2},
                {"UnitChick", 60, 102},
                {"UnitSupporter", 62, 102},
                {"UnitPolice", 64, 102, 2},
                {"VehicleCar", 68, 102}});
    ASSERT_NE(InfoPanel, nullptr);
  }
};

// A single own unit shows the unit page with Subject left null; GetSubject then resolves to the
// selection. Clicking another player's unit sets Subject itself. A drag over empty ground clears
// both and falls back to the selection page.
TEST_F(InfoPanel_, ThePageFollowsWhatThePlayerSelectsAndClicks) {
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kSelectionPage)) << "nothing selected";
  ClickUnit(kRat);
  ASSERT_EQ(Selected(), std::vector<int32_t>{kRat});
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kUnitPage));
  EXPECT_EQ(InfoPanel->Subject, nullptr);
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(kRat));
  Drag(52, 102, 54, 102);
  ASSERT_EQ(Selected(), (std::vector<int32_t>{kRat, kSecondRat}));
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kSelectionPage));
  ClickUnit(kEnemyRaver);
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kUnitPage));
  EXPECT_EQ(InfoPanel->Subject, Thing(kEnemyRaver));
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(kEnemyRaver));
  // Empty ground: nothing is selected and the subject goes.
  Drag(52, 106, 56, 108);
  EXPECT_EQ(InfoPanel->Subject, nullptr);
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kSelectionPage));
}

TEST_F(InfoPanel_, EveryPageIsMadeAndAVehicleShowsItsOwnPage) {
  // Every page from kEmptyPage up to, but not including, kPageCount must exist.
  for (int32_t page = YGInfoPanel::kEmptyPage; page < YGInfoPanel::kPageCount; ++page) {
    EXPECT_NE(PageOf(static_cast<YGInfoPanel::tPage>(page)), nullptr) << "page " << page;
  }
  EXPECT_EQ(YGInfoFiller::Panel, InfoPanel);
  ASSERT_NE(YGInfoFiller::Font9W(), nullptr);
  // Font9W maps lower case onto the capital glyphs.
  EXPECT_EQ(YGInfoFiller::Font9W()->Glyph('a'), YGInfoFiller::Font9W()->Glyph('A')) << "capitals only";
  // The vehicle page must survive the ShowSelection that follows ShowThing.
  InfoPanel->ShowThing(Thing(kCar), false);
  InfoPanel->ShowSelection();
  Frames(1);
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kVehiclePage));
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(kCar));
}

TEST_F(InfoPanel_, TheLogicsEventsRefreshThePanelForWhatItShows) {
  YGEventListener& events = *Game->EventListener;
  Frames(1);
  // Nothing shown: a unit entering anything refreshes.
  InfoPanel->RefreshFlag = 0;
  events.EventEnter(ids[kRat], ids[kCar]);
  EXPECT_EQ(InfoPanel->RefreshFlag, 1);
  ClickUnit(kEnemyRaver);
  ASSERT_EQ(InfoPanel->Subject, Thing(kEnemyRaver));
  // Another container, and the player's money, leave a unit shown alone.
  InfoPanel->RefreshFlag = 0;
  events.EventExit(ids[kRat], ids[kCar]);
  events.EventParameter(1, ParamMoney, 500);
  EXPECT_EQ(InfoPanel->RefreshFlag, 0);
  // Its own action refreshes.
  MoveInfo move;
  // The step is made at the raver's own cell (58, 102).
  const MoveStep step = move.MakeStep(58, 102, 0);
  events.EventAction(ids[kEnemyRaver], &step);
  EXPECT_EQ(InfoPanel->RefreshFlag, 1);
  // A selection change refreshes, and the unit joins the selection list.
  InfoPanel->RefreshFlag = 0;
  events.EventSelection(1, ids[kRat], 1);
  EXPECT_EQ(InfoPanel->RefreshFlag, 1);
  // A selection event with 1 adds the unit to the level's list, and with 0 removes it.
  EXPECT_EQ(Level()->GetSelectionList(), std::vector<YGThing*>{Thing(kRat)});
  events.EventSelection(1, ids[kRat], 0);
  EXPECT_TRUE(Level()->GetSelectionList().empty());
}

TEST(InfoPanelNames, WeaponNamesByTypeAndLevel) {
  struct Case {
    int32_t type;
    int32_t level;
    const char* name;
  };
  // Types 0 and 2 both give "Fist(0)", yet type 0 at level 1 gives none. Type 13, type -1, level
  // 4, and type 4 at level 2 give null.
  const Case cases[] = {
      {2, 0, "Fist(0)"},      {4, 2, nullptr},        {1, 3, "Army Knife(3)"}, {10, 1, ".22 Pistol(1)"},
      {12, 2, "Molotov(2)"},  {7, 3, "Morning star(3)"}, {9, 1, "2by4(1)"},   {13, 0, nullptr},
      {2, 4, nullptr},        {-1, 1, nullptr},       {0, 0, "Fist(0)"},       {0, 1, nullptr},
  };
  for (const Case& test : cases) {
    const char* name = YGInfoPanel::GetWeaponName(test.type, test.level);
    if (test.name == nullptr) {
      EXPECT_EQ(name, nullptr) << test.type << " " << test.level;
    } else {
      ASSERT_NE(name, nullptr) << test.type << " " << test.level;
      EXPECT_STREQ(name, test.name);
    }
  }
}

TEST_F(InfoPanel_, PortraitsByLeaderNumberChickLevelAndUnitType) {
  struct Case {
    int32_t thing;
    int32_t leaderNumber;  // -1 keeps it
    int32_t gfx;           // -1 keeps it
    int32_t weapon;
    int32_t variant;
    const char* graphic;  // "" for none
  };
  // Variant 1 appends a lower-case "s" to leader and chick names and "S" to the HI names. A
  // chick's picture follows its weapon: 3 gives a, 2 gives c, 1 gives b. Leader number 10, or a
  // Gfx of 13, finds no picture.
  const Case cases[] = {
      {kLeader, 3, -1, 0, 0, "leader3"}, {kLeader, 3, -1, 0, 1, "leader3s"}, {kLeader, 10, -1, 0, 0, ""},
      {kLeader, -1, -1, 0, 0, ""},       {kRat, -1, 13, 0, 0, ""},           {kRat, -1, -1, 0, 1, "HI01S"},
      {kChick, -1, -1, 3, 0, "hi11a"},   {kChick, -1, -1, 2, 0, "hi11c"},    {kChick, -1, -1, 1, 1, "hi11bs"},
      {kPolice, -1, -1, 0, 0, "HI05"},
  };
  for (const Case& test : cases) {
    YGThing* thing = Thing(test.thing);
    const int32_t keptNumber = thing->LeaderNumber;
    const int32_t keptGfx = thing->Info->Gfx;
    const int32_t keptWeapon = Unit(test.thing).Weapon;
    // The leader always gets the case's number, even -1, so the -1 row checks a leader without a
    // number.
    if (test.leaderNumber != -1 || test.thing == kLeader) {
      thing->LeaderNumber = test.leaderNumber;
    }
    if (test.gfx != -1) {
      thing->Info->Gfx = test.gfx;
    }
    Unit(test.thing).Weapon = test.weapon;
    EXPECT_EQ(GraphicName(InfoPanel->GetPortrait(thing, test.variant)), test.graphic)
        << test.thing << " " << test.leaderNumber << " " << test.gfx << " " << test.weapon;
    thing->LeaderNumber = keptNumber;
    thing->Info->Gfx = keptGfx;
    Unit(test.thing).Weapon = keptWeapon;
  }
}

TEST_F(InfoPanel_, PosesKeepToTheirEntries) {
  struct Case {
    int32_t thing;
    int32_t leaderNumber;
    int32_t gfx;  // -1 keeps it
    int32_t weapon;
    int32_t entry;
  };
  // For leader numbers 0 through 7 the entry is 10 plus the number. A chick with weapon 1 maps to
  // 19, and any other weapon to 18. A rat with Gfx 12 maps to 21, and one with Gfx 13 to none.
  const Case cases[] = {
      {kLeader, 2, -1, 0, 12},
      {kLeader, 0, -1, 0, 10},  // another player's leader
      {kLeader, 7, -1, 0, 17},
      // Past the eighth leader no pose is his: the chick's and the
      // yobbozer's entries follow, and the table ends at 21.
      {kLeader, 8, -1, 0, -1},
      {kLeader, 9, -1, 0, -1},
      {kLeader, 12, -1, 0, -1},
      {kChick, 0, -1, 1, 19},
      {kChick, 0, -1, 7, 18},
      {kChick, 0, -1, -1, 18},
      {kRat, 0, 12, 0, 21},
      {kRat, 0, -1, 3, 1},
      {kRat, 0, 13, 0, -1},
  };
  for (const Case& test : cases) {
    YGThing* thing = Thing(test.thing);
    const int32_t keptNumber = thing->LeaderNumber;
    const int32_t keptGfx = thing->Info->Gfx;
    const int32_t keptWeapon = Unit(test.thing).Weapon;
    thing->LeaderNumber = test.leaderNumber;
    if (test.gfx != -1) {
      thing->Info->Gfx = test.gfx;
    }
    Unit(test.thing).Weapon = test.weapon;
    EXPECT_EQ(YGInfoPose::PoseOf(thing), test.entry)
        << test.thing << " " << test.leaderNumber << " " << test.gfx << " " << test.weapon;
    thing->LeaderNumber = keptNumber;
    thing->Info->Gfx = keptGfx;
    Unit(test.thing).Weapon = keptWeapon;
  }
  char name[16] = "";
  // Entries 0-9 are "ifup" plus two digits, 10-17 are "ifup10" plus a letter from a to h, 18-20
  // are "ifup11" plus a to c, and 21 is "ifup12".
  const std::pair<int32_t, const char*> names[] = {{0, "ifup00"},  {9, "ifup09"},  {10, "ifup10a"}, {17, "ifup10h"},
                                                   {18, "ifup11a"}, {20, "ifup11c"}, {21, "ifup12"}};
  for (const auto& [entry, expected] : names) {
    YGInfoPose::PoseName(entry, name);
    EXPECT_STREQ(name, expected) << entry;
  }
}

TEST_F(InfoPanel_, OpenAndCloseMoveTheTitleCellWithThePanel) {
  ASSERT_NE(InfoPanel->TitleCell, nullptr);
  // The open panel is 116 rows high and touches the screen's last row. Closing leaves 15 rows: Top
  // becomes height - 14. Opening sets Top to height - 115. The title cell stays 4 rows below Top
  // either way.
  const int32_t height = InfoPanel->Top + 116 - 1;  // the screen's height
  EXPECT_EQ(InfoPanel->Left, 110);
  EXPECT_EQ(InfoPanel->Width, 330);
  EXPECT_EQ(InfoPanel->TitleCell->Left, 120);
  EXPECT_EQ(InfoPanel->TitleCell->Top, InfoPanel->Top + 4);
  EXPECT_EQ(InfoPanel->TitleCell->Width, 310);
  EXPECT_EQ(InfoPanel->TitleCell->Height, 9);
  InfoPanel->Close();
  EXPECT_EQ(InfoPanel->Top, height - 15 + 1);
  EXPECT_EQ(InfoPanel->TitleCell->Top, InfoPanel->Top + 4);
  InfoPanel->Open();
  EXPECT_EQ(InfoPanel->Top, height - 116 + 1);
  EXPECT_EQ(InfoPanel->TitleCell->Top, InfoPanel->Top + 4);
}

TEST_F(InfoPanel_, ClosingTheMiniMapPanelClosesTheInfoPanel) {
  ASSERT_NE(MiniMapPanel, nullptr);
  // The link runs both ways: closing the minimap closes the info panel, and opening the info panel
  // reopens the minimap.
  ASSERT_TRUE(InfoPanel->Opened);
  MiniMapPanel->Close();
  EXPECT_FALSE(InfoPanel->Opened);
  // Opening the info panel opens its partner.
  InfoPanel->Open();
  EXPECT_TRUE(MiniMapPanel->Opened);
}

TEST_F(InfoPanel_, SpaceClosesAndReopensItWithTheOtherPanels) {
  const int32_t openTop = InfoPanel->Top;
  // Key 32 is the space bar, which toggles both panels together.
  KeyDown(32);
  Frames(1);
  EXPECT_FALSE(InfoPanel->Opened);
  EXPECT_FALSE(MiniMapPanel->Opened);
  EXPECT_GT(InfoPanel->Top, openTop);
  // The closed strip shows the panel's frame; above it the world shows.
  EXPECT_EQ(Presented(200, InfoPanel->Top + 2), ConvertRGB(kFrameColour));
  EXPECT_NE(Presented(200, openTop + 2), ConvertRGB(kFrameColour));
  KeyDown(32);
  Frames(1);
  EXPECT_TRUE(InfoPanel->Opened);
  EXPECT_TRUE(MiniMapPanel->Opened);
  EXPECT_EQ(InfoPanel->Top, openTop);
  EXPECT_EQ(Presented(200, openTop + 2), ConvertRGB(kFrameColour));
}

}  // namespace
}  // namespace interface_testing
