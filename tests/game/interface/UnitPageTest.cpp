/*
 * Checks the info panel's unit details page on a screen of six units set up by the fixture.
 * Clicking a unit must make this page current and show that unit, and which widgets appear must
 * follow from the unit's kind, name, weapon, ammo and dope doses. Further tests check three
 * things: the pose's shirt pixel matches the colour the map would paint for the owner, and the
 * page refreshes each frame without any event. Others cover how a stat value maps to a meter step,
 * which unit field each stat index reads, and that a page made without a panel creates no widgets.
 */
#include <gtest/gtest.h>

#include <string>

#include "InfoPanelFixture.h"
#include "framework/LumoPage.h"
#include "game/PlayerColourTable.h"
#include "game/YGColorMask.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPose.h"
#include "game/interface/YGInfoStatBar.h"
#include "game/interface/YGInfoUnitDetails.h"
#include "logic/core/UnitInfo.h"
#include "runtime/Graphics.h"

namespace interface_testing {
namespace {

// The player's leader "Bob", another player's leader "Eve", another
// player's supporter, a police unit, the player's raver and the player's
// second leader.
class UnitPage : public InfoPanelTest {
 protected:
  // Indices of the things placed by PlayScreen, in the same order as its list; Thing() and Unit()
  // take these indices.
  enum : int32_t { kLeader, kEnemyLeader, kEnemySupporter, kPolice, kRaver, kSecondLeader };
  void SetUp() override {
    InfoPanelTest::SetUp();
    // The three entries with a fourth value of 2 are the ones the class comment calls another
    // player's: the enemy leader, the enemy supporter and the police unit.
    PlayScreen({{"UnitLeader", 52, 102},
                {"UnitLeader", 54, 102, 2},
                {"UnitSupporter", 56, 102, 2},
                {"UnitPolice", 58, 102, 2},
                {"UnitRaver", 60, 102},
                {"UnitLeader", 62, 102}});
    ASSERT_NE(InfoPanel, nullptr);
    // Only the leaders get names; the name cases below expect them shown in quotes, so "Bob"
    // appears as \"Bob\".
    static_cast<LeaderInfo*>(Thing(kLeader)->Info)->SetName("Bob");
    static_cast<LeaderInfo*>(Thing(kEnemyLeader)->Info)->SetName("Eve");
    static_cast<LeaderInfo*>(Thing(kSecondLeader)->Info)->SetName("Al");
  }
  // dynamic_cast yields null if the page at kUnitPage is not a YGInfoUnitDetails.
  YGInfoUnitDetails* Page() const { return dynamic_cast<YGInfoUnitDetails*>(PageOf(YGInfoPanel::kUnitPage)); }
};

TEST_F(UnitPage, ShowsWhatApplies) {
  // One expected layout per click: classFrame is the class label's frame and grade the grade
  // label's frame, while the other fields say which optional widgets appear.
  struct Case {
    int32_t thing;
    int32_t weapon;
    int32_t ammo;
    int32_t dope;
    int32_t classFrame;
    std::string name;  // "" hides the name and shows the type
    bool weaponCaption;
    int32_t grade;
    bool dopeMark;
    std::string ammoShown;  // "" when hidden
  };
  // The rows run in order on one screen and change the unit fields as they go. In the sixth row,
  // weapon 1 with 3 ammo shows "x3" and moves the grade frame from 40 to 41. The last row resets
  // the weapon and ammo, so only the dope mark differs from the plain leader rows.
  const Case cases[] = {
      {kLeader, 0, 0, 0, 5, "\"Bob\"", true, 40, false, ""},
      {kEnemyLeader, 0, 0, 0, 6, "\"Eve\"", true, 40, false, ""},
      {kEnemySupporter, 0, 0, 0, 2, "", false, 12, false, ""},
      {kPolice, 0, 0, 0, 3, "", false, 20, false, ""},
      {kRaver, 2, 0, 0, 4, "", true, 10, false, ""},
      {kSecondLeader, 1, 3, 0, 5, "\"Al\"", true, 41, false, "x3"},
      {kSecondLeader, 0, 0, 12, 5, "\"Al\"", true, 40, true, ""},
  };
  for (const Case& test : cases) {
    // The fields are set before the click so the page lays itself out from them; dope doses are
    // written only for leaders, whose info is a LeaderInfo.
    Unit(test.thing).Weapon = test.weapon;
    Unit(test.thing).Ammo = test.ammo;
    if (Thing(test.thing)->Info->IsLeader()) {
      static_cast<LeaderInfo*>(Thing(test.thing)->Info)->DopeDoses = static_cast<uint8_t>(test.dope);
    }
    ClickUnit(test.thing);
    ASSERT_EQ(Current(), Page()) << test.thing;
    ASSERT_EQ(Page()->ShownThing(), Thing(test.thing));
    EXPECT_EQ(Page()->ClassLabel->Frame, test.classFrame) << test.thing;
    // Samples the panel 5 pixels inside the class label at (72, 19) and expects the colour
    // belonging to the class frame, passed through ConvertRGB.
    EXPECT_EQ(PanelPixel(72 + 5, 19 + 5), ConvertRGB(ClassColour(test.classFrame))) << test.thing;
    EXPECT_EQ(Shown(Page()->NameText), !test.name.empty()) << test.thing;
    EXPECT_EQ(Shown(Page()->TypeLabel), test.name.empty()) << test.thing;
    if (!test.name.empty()) {
      EXPECT_EQ(Page()->NameShown, test.name);
    } else {
      EXPECT_EQ(Page()->TypeLabel->Frame, Thing(test.thing)->Info->Gfx);
    }
    EXPECT_EQ(Shown(Page()->WeaponCaption), test.weaponCaption) << test.thing;
    // The grade label is expected to be shown exactly when the weapon caption is.
    EXPECT_EQ(Shown(Page()->GradeLabel), test.weaponCaption) << test.thing;
    EXPECT_EQ(Page()->GradeLabel->Frame, test.grade) << test.thing;
    EXPECT_EQ(Shown(Page()->DopeMark), test.dopeMark) << test.thing;
    EXPECT_EQ(Shown(Page()->AmmoText), !test.ammoShown.empty()) << test.thing;
    if (!test.ammoShown.empty()) {
      EXPECT_EQ(Page()->AmmoShown, test.ammoShown);
    }
    EXPECT_TRUE(Shown(Page()->Pose));
    // Every stat bar is shown and bound to the clicked thing.
    for (YGInfoStatBar* bar : Page()->StatBars) {
      EXPECT_TRUE(Shown(bar));
      EXPECT_EQ(bar->Thing, Thing(test.thing));
    }
  }
}

// The pose wears the unit's colour as the map paints it: its shirt in the
// owner's entry of the player colour table, through the map's colour mask.
TEST_F(UnitPage, ThePoseWearsItsOwnersColourAsTheMapPaintsIt) {
  // Colours a shirt the way the map does: a 1x1 graphic in the pose's light shirt colour is tinted
  // by the owner's mask colour through an all-white mask, then read back as one pixel. The result
  // is 0 if the graphic cannot be locked.
  const auto mapShirt = [](int32_t owner) {
    sRGB colour{};
    EXPECT_TRUE(GetPlayerMaskColour(owner, colour));
    GraphicHandle shirt = CreateGraphic(1, 1, YGInfoPose::kShirtLight);
    GraphicHandle mask = CreateGraphic(1, 1, sRGB{255, 255, 255});
    YGColorMask(mask).Apply(colour, shirt);
    LockedGraphic* locked = LockGraphic(shirt);
    const uint32_t pixel = locked != nullptr ? GetPixelColorAt(locked, 0, 0) : 0;
    if (locked != nullptr) {
      UnlockGraphic(locked);
    }
    DestroyGraphic(mask);
    DestroyGraphic(shirt);
    return pixel;
  };
  // The two owners must give different shirts, or the per-owner comparison below could pass for
  // the wrong owner.
  ASSERT_NE(mapShirt(1), mapShirt(2));
  // kLeader comes again at the end, so the shirt must switch back after other owners' units were
  // shown.
  for (const int32_t thing : {kLeader, kEnemyLeader, kEnemySupporter, kRaver, kLeader}) {
    ClickUnit(thing);
    ASSERT_EQ(Current(), Page()) << thing;
    ASSERT_TRUE(Shown(Page()->Pose)) << thing;
    EXPECT_EQ(PanelPixel(11 + 18, 17 + 26), mapShirt(Thing(thing)->Info->Owner)) << thing;
  }
}

TEST_F(UnitPage, IsLaidOutAgainEveryFrameWhileCurrent) {
  ClickUnit(kLeader);
  ASSERT_EQ(Current(), Page());
  EXPECT_FALSE(Shown(Page()->DopeMark));
  // No event tells the panel: the page follows by itself.
  static_cast<LeaderInfo*>(Thing(kLeader)->Info)->DopeDoses = 7;
  // Fear 0.5 is expected on the third stat bar as step 5, whose graphic name ends in that step
  // number.
  Unit(kLeader).Fear = 0.5f;
  // One frame is enough for the page to pick up both the dope doses and the fear change.
  Frames(1);
  EXPECT_TRUE(Shown(Page()->DopeMark));
  EXPECT_EQ(Page()->DopeShown, "7");
  EXPECT_EQ(Page()->StatBars[2]->Step, 5);
  EXPECT_EQ(ShownGraphic(Page()->StatBars[2]), "MTRHOR05");
}

// A stat fills the meter in tenths, truncated and kept within its steps.
TEST(UnitPageStats, AMeterStepIsTheValueInTenthsWithinTheSteps) {
  // With 11 steps the result runs from 0 to 10: 0.99 truncates to 9, values of 1.0 or more stay at
  // 10, and negative values clamp to 0.
  EXPECT_EQ(YGInfoStatBar::MeterStep(0.0f, 11), 0);
  EXPECT_EQ(YGInfoStatBar::MeterStep(0.99f, 11), 9);
  EXPECT_EQ(YGInfoStatBar::MeterStep(1.0f, 11), 10);
  EXPECT_EQ(YGInfoStatBar::MeterStep(3.0f, 11), 10);
  EXPECT_EQ(YGInfoStatBar::MeterStep(-1.0f, 11), 0);
}

TEST_F(UnitPage, StatBarsReadTheUnitRecord) {
  UnitInfo& unit = Unit(kRaver);
  unit.Hp = 0.1f;
  unit.Cons = 0.2f;
  unit.Fear = 0.3f;
  unit.Anger = 0.4f;
  unit.Carefulness = 0.5f;
  unit.Boredom = 0.6f;
  unit.Loyalty = 0.7f;
  unit.Stamina = 0.8f;
  // Each field gets a distinct value, so index i must read the field set to 0.1 * (i + 1): index 0
  // reads Hp, index 2 reads Fear and index 7 reads Stamina.
  for (int32_t index = 0; index < 8; ++index) {
    EXPECT_FLOAT_EQ(YGInfoStatBar::StatValue(Thing(kRaver), index), 0.1f * static_cast<float>(index + 1)) << index;
  }
}

// Every widget of the unit page is an item of the panel: a page made
// without a panel makes none, and a label without one is gone at once.
TEST(UnitPageWithoutPanel, MakesNoWidgets) {
  // Both the program-wide panel and the filler's panel must be null for this test to mean
  // anything.
  ASSERT_EQ(InfoPanel, nullptr);
  ASSERT_EQ(YGInfoFiller::Panel, nullptr);
  YGInfoUnitDetails page;
  page.Create();
  EXPECT_EQ(page.Pose, nullptr);
  EXPECT_EQ(page.ClassLabel, nullptr);
  EXPECT_EQ(page.StatBars[0], nullptr);
  // The label is not deleted afterwards, since a Define that fails without a panel is expected to
  // leave it already gone.
  auto* label = new YGInfoLabel;
  EXPECT_FALSE(label->Define(72, 19, "IFUICLASSLEADER"));
}

}  // namespace
}  // namespace interface_testing
