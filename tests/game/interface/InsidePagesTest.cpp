/*
 * Checks the info panel's inside pages against the logic. It covers entering through the building
 * icon and leaving by the back button, when a page falls back to the outside page, the unit list's
 * arrows and faces, and each page's figures, enabled buttons and orders. Tests set state on the
 * logic's records or through the fixture's helpers, open a page with ShowInside or
 * EnterThroughIcon, then read the page's fields or presented pixels. Orders are checked by
 * draining TakeOrders before a click, then comparing what follows with packages made by the order
 * builders and passed through Built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InsidePageFixture.h"
#include "framework/LumoPage.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGThing.h"
#include "game/interface/YGChickScroll.h"
#include "game/interface/YGInfoBackButton.h"
#include "game/interface/YGInfoDopeInternals.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoScrollSelection.h"
#include "game/interface/YGInfoSexInternals.h"
#include "game/interface/YGInfoStatBar.h"
#include "game/interface/YGInfoSuitInternals.h"
#include "game/interface/YGInfoWeaponInternals.h"
#include "game/interface/YGRecruitSuitButton.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"
#include "platform/Message.h"
#include "runtime/Graphics.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;

// The name of the graphic of a sequence's first frame; "" for none.
std::string GraphicName(const LumoSequenceList* sequence) {
  // A null list, an empty list or a frame without a graphic all give "".
  const auto* frame = sequence != nullptr ? static_cast<const LumoSequenceNode*>(sequence->first) : nullptr;
  return frame != nullptr && frame->Graphic() != nullptr ? frame->Graphic()->Name : "";
}

class InsidePages : public InsidePageTest {
 protected:
  template <typename Page>
  static Page* PageOf(YGInfoPanel::tPage page) {
    // Null when the panel's page in that slot is not of the requested type, so callers' ASSERT_EQ
    // against the current page fails instead of crashing.
    return dynamic_cast<Page*>(InfoPanel->Page(page));
  }
  static YGInfoWeaponInternals* Weapons() { return PageOf<YGInfoWeaponInternals>(YGInfoPanel::kWeaponInternals); }
  static YGInfoDopeInternals* Dope() { return PageOf<YGInfoDopeInternals>(YGInfoPanel::kDopeInternals); }
  static YGInfoSexInternals* Sex() { return PageOf<YGInfoSexInternals>(YGInfoPanel::kSexInternals); }
  static YGInfoSuitInternals* Hotel() { return PageOf<YGInfoSuitInternals>(YGInfoPanel::kSuitInternals); }
  // No current page counts as outside.
  static bool Inside() { return InfoPanel->GetCurrentPage() != nullptr && InfoPanel->GetCurrentPage()->IsInsidePage(); }
  // Null when the thing's record is not a unit.
  UnitInfo* Record(int32_t index) const { return dynamic_cast<UnitInfo*>(Thing(index)->Info); }
  int32_t Id(int32_t index) const { return ids[static_cast<size_t>(index)]; }
};

// ---- Entering and leaving ----

struct EntryCase {
  const char* name;
  int32_t building;
  YGInfoPanel::tPage page;
  // The pub case is the only one that enters with no unit inside.
  int32_t unit;    // put inside first; -1 for none
  // The title is sampled two pixels into this x, at y 16.
  int32_t titleX;  // the title sprite that shows the page's title
};

class InsidePageEntry : public InsidePages, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(InsidePageEntry, TheBuildingIconShowsItsPageAndTheBackButtonReturnsOutside) {
  const EntryCase& row = GetParam();
  if (row.unit >= 0) {
    ASSERT_TRUE(Enter(row.unit, row.building));
  }
  EnterThroughIcon(row.building);
  YGInfoFiller* page = InfoPanel->Page(row.page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), page);
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(row.building));
  Frames(1);
  // The hotel's left title sits at x 7; every other page's middle title sits at x 108.
  EXPECT_EQ(PanelPixel(row.titleX + 2, 14 + 2), ConvertRGB(kTitleColour));
  auto* inside = dynamic_cast<YGInfoBuildingInternals*>(page);
  ASSERT_NE(inside, nullptr);
  ASSERT_TRUE(ItemShown(inside->BackButton));
  Click(inside->BackButton);
  Frames(1);
  EXPECT_FALSE(Inside());
  // Leaving by the back button keeps the building as the subject, so the outside page is of the
  // same building.
  EXPECT_EQ(InfoPanel->Subject, Thing(row.building));
}

INSTANTIATE_TEST_SUITE_P(
    EveryBuilding, InsidePageEntry,
    ::testing::Values(EntryCase{"Pub", InsidePageTest::kPub, YGInfoPanel::kPubInternals, -1, 108},
                      EntryCase{"WeaponShop", InsidePageTest::kWeaponShop, YGInfoPanel::kWeaponInternals,
                                InsidePageTest::kLeader, 108},
                      EntryCase{"DopeHouse", InsidePageTest::kDopeHouse, YGInfoPanel::kDopeInternals,
                                InsidePageTest::kLeader, 108},
                      EntryCase{"WhoreHouse", InsidePageTest::kWhoreHouse, YGInfoPanel::kSexInternals,
                                InsidePageTest::kRat, 108},
                      EntryCase{"Hotel", InsidePageTest::kHotel, YGInfoPanel::kSuitInternals,
                                InsidePageTest::kRat, 7}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A unit that cannot be served does not keep the page: knocked out (status
// bit 21), arrested (bit 10) or without health.
struct OutCase {
  const char* name;
  uint32_t status;
  float health;
};

class WeaponShopWithoutServableUnit : public InsidePages, public ::testing::WithParamInterface<OutCase> {};

// The unit is changed after it has entered, so it is the page, not the entry, that refuses it; OR
// keeps the unit's other status bits.
TEST_P(WeaponShopWithoutServableUnit, ReturnsToTheOutsidePageAtOnce) {
  ASSERT_TRUE(Enter(kLeader, kWeaponShop));
  UnitInfo* leader = Record(kLeader);
  leader->Status |= GetParam().status;
  leader->Hp = GetParam().health;
  ShowInside(kWeaponShop);
  EXPECT_FALSE(Inside());
  EXPECT_EQ(InfoPanel->Subject, Thing(kWeaponShop));
}

INSTANTIATE_TEST_SUITE_P(Units, WeaponShopWithoutServableUnit,
                         ::testing::Values(OutCase{"KnockedOut", 1u << 21, 1.0f}, OutCase{"Arrested", 1u << 10, 1.0f},
                                           OutCase{"Dead", 0, 0.0f}),
                         [](const ::testing::TestParamInfo<OutCase>& info) { return std::string(info.param.name); });

TEST_F(InsidePages, SuitsAndChicksAreNoGangMembersTheShopServes) {
  // The logic lets both units in, yet neither keeps the page open.
  ASSERT_TRUE(Enter(kSuit, kWeaponShop));
  ASSERT_TRUE(Enter(kChick, kWeaponShop));
  ShowInside(kWeaponShop);
  EXPECT_FALSE(Inside());
}

TEST_F(InsidePages, AnotherPlayersUnitInsideDoesNotKeepThePage) {
  // A shop of nobody lets in any player's unit while it has room.
  ASSERT_TRUE(Enter(kEnemyRat, kWeaponShop));
  // The building's inside list holds exactly the enemy rat, so the page falls back only because of
  // whose unit it is.
  ASSERT_EQ(YGInfoPanel::InsideList(Thing(kWeaponShop)), std::vector<YGThing*>{Thing(kEnemyRat)});
  ShowInside(kWeaponShop);
  EXPECT_FALSE(Inside());
  EXPECT_EQ(InfoPanel->Subject, Thing(kWeaponShop));
}

TEST_F(InsidePages, AnAppearanceChangeWhileInsideReturnsOutsideNextFrame) {
  ASSERT_TRUE(Enter(kLeader, kWeaponShop));
  ShowInside(kWeaponShop);
  ASSERT_EQ(InfoPanel->GetCurrentPage(), Weapons());
  // The building's look changes while its page is shown.
  Thing(kWeaponShop)->Info->MoveNumber = 2;  // trashed
  Frames(1);
  EXPECT_FALSE(Inside());
  EXPECT_EQ(InfoPanel->Subject, Thing(kWeaponShop));
}

// ---- The unit list ----

class UnitList : public InsidePages {
 protected:
  // Entering in this order gives the list leader, rat, yobbozer, with the leader shown first.
  void SetUp() override {
    InsidePages::SetUp();
    for (int32_t unit : {kLeader, kRat, kYobbozer}) {
      ASSERT_TRUE(Enter(unit, kWeaponShop));
    }
    ShowInside(kWeaponShop);
    ASSERT_EQ(InfoPanel->GetCurrentPage(), Weapons());
  }
  // Null for a hidden face, so an empty neighbour slot compares as nullptr.
  YGThing* FaceThing(int32_t face) const {
    YGInfoScrollFace* sprite = Weapons()->Faces[face];
    return ItemShown(sprite) ? sprite->Thing : nullptr;
  }
};

TEST_F(UnitList, FacesShowThePreviousCurrentAndNextUnit) {
  // Face 0 is the previous unit, which does not exist on the first one.
  EXPECT_EQ(FaceThing(0), nullptr);
  EXPECT_EQ(FaceThing(1), Thing(kLeader));
  EXPECT_EQ(FaceThing(2), Thing(kRat));
  EXPECT_FALSE(Weapons()->Backwards->Enabled);
  EXPECT_TRUE(Weapons()->Forwards->Enabled);
  Click(Weapons()->Forwards);
  EXPECT_EQ(FaceThing(0), Thing(kLeader));
  EXPECT_EQ(FaceThing(1), Thing(kRat));
  EXPECT_EQ(FaceThing(2), Thing(kYobbozer));
  EXPECT_TRUE(Weapons()->Backwards->Enabled);
  Frames(1);
  // The faces draw their portraits: the leader's own before the rat's.
  int32_t x = 0;
  int32_t y = 0;
  PointOf(Weapons()->Faces[0], x, y);
  // Sampling 8 further in, 10 pixels into the face, lands on the portrait; the leader shows
  // leader1's colour, and the rat shows type 1's colour.
  EXPECT_EQ(Presented(x + 8, y + 8), ConvertRGB(kLeaderColour));
  PointOf(Weapons()->Faces[1], x, y);
  EXPECT_EQ(Presented(x + 8, y + 8), ConvertRGB(PortraitColour(1)));
}

TEST_F(UnitList, TheForwardsArrowIsDisabledOnTheLastUnit) {
  Click(Weapons()->Forwards);
  Click(Weapons()->Forwards);
  EXPECT_EQ(Weapons()->CurrentUnit(), Thing(kYobbozer));
  EXPECT_FALSE(Weapons()->Forwards->Enabled);
  EXPECT_EQ(FaceThing(2), nullptr);
  // A click on the disabled arrow leaves the yobbozer shown.
  Click(Weapons()->Forwards);
  EXPECT_EQ(Weapons()->CurrentUnit(), Thing(kYobbozer));
}

TEST_F(UnitList, AHeldArrowStepsOnceAFrameAndItsReleaseStepsNoMore) {
  // With three units the index can only reach 2, so a held arrow steps 0 to 1 to 2 and then stays.
  PressDown(Weapons()->Forwards);
  Frames(1);
  EXPECT_EQ(Weapons()->Index, 1);
  Frames(1);
  EXPECT_EQ(Weapons()->Index, 2);
  Frames(1);
  EXPECT_EQ(Weapons()->Index, 2);
  Release(Weapons()->Forwards);
  // The release and its feedback frames add no further step.
  Frames(kClickFrames);
  EXPECT_EQ(Weapons()->Index, 2);
  EXPECT_EQ(Weapons()->CurrentUnit(), Thing(kYobbozer));
}

TEST_F(UnitList, AnArrowHeldWhenThePageGoesStepsNoMoreWhenItComesBack) {
  PressDown(Weapons()->Forwards);
  Frames(1);
  ASSERT_EQ(Weapons()->Index, 1);
  // Another building's page while the arrow is held; the release lands on
  // the street.
  ShowInside(kWhoreHouse);
  ASSERT_EQ(InfoPanel->GetCurrentPage(), Sex());
  int32_t x = 0;
  int32_t y = 0;
  // The release is sent on the street at world point 50,110, away from any panel item, while
  // another page is shown.
  ScreenPointOf(50, 110, x, y);
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
  Frames(2);
  ShowInside(kWeaponShop);
  Frames(2);
  // The step taken while the arrow was held is kept, and returning to the page steps no further.
  EXPECT_EQ(Weapons()->Index, 1);
  EXPECT_EQ(Weapons()->CurrentUnit(), Thing(kRat));
}

TEST_F(UnitList, TheBuildingRemembersTheUnitShownWhenThePageWasLeft) {
  Click(Weapons()->Forwards);
  ASSERT_EQ(Weapons()->CurrentUnit(), Thing(kRat));
  Click(Weapons()->BackButton);
  ASSERT_FALSE(Inside());
  // Another building's page in between.
  ShowInside(kWhoreHouse);
  ASSERT_EQ(InfoPanel->GetCurrentPage(), Sex());
  ShowInside(kWeaponShop);
  EXPECT_EQ(Weapons()->CurrentUnit(), Thing(kRat));
  // The building's ScrollIndex keeps the position, 1 for the rat, across other pages.
  EXPECT_EQ(Thing(kWeaponShop)->ScrollIndex, 1);
}

// ---- The weapon shop ----

struct WeaponCase {
  const char* name;
  int32_t unit;
  int32_t level;
  int32_t ammunition;
  int32_t techLevel;
  int32_t money;
  // The figures and price of the next level show.
  bool priced;       // the next level's figures and price show
  bool buyEnabled;
  const char* ammunitionText;  // "" when hidden
  const char* grade;           // the current weapon grade's picture
};

class WeaponShopFigures : public InsidePages, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponShopFigures, FollowTheUnitTheTechLevelAndTheMoney) {
  const WeaponCase& row = GetParam();
  CLogic::SetTechnologyLevel(row.techLevel);
  SetMoney(row.money);
  ASSERT_TRUE(Enter(row.unit, kWeaponShop));
  Record(row.unit)->Weapon = row.level;
  Record(row.unit)->Ammo = row.ammunition;
  ShowInside(kWeaponShop);
  YGInfoWeaponInternals* page = Weapons();
  ASSERT_EQ(InfoPanel->GetCurrentPage(), page);
  // The unit's Gfx serves as the type for cost and damage lookups, and WeaponLevelOf gives the
  // level the page shows.
  const int32_t type = Thing(row.unit)->Info->Gfx;
  const int32_t shown = YGInfoPanel::WeaponLevelOf(Thing(row.unit));
  if (row.priced) {
    EXPECT_EQ(page->PriceText.Text(), "$" + std::to_string(GetWeaponCost(type, shown, shown + 1)));
    // The damage fraction is scaled by 100 and truncated by the int cast, so a damage of 0.255
    // shows as "25".
    EXPECT_EQ(page->HealthDamageText.Text(),
              std::to_string(static_cast<int>(GetWeaponHealthDamage(type, shown + 1) * 100.0f)));
    EXPECT_TRUE(ItemShown(page->NextIcon));
  } else {
    EXPECT_EQ(page->PriceText.Text(), "");
    EXPECT_EQ(page->HealthDamageText.Text(), "");
    EXPECT_FALSE(ItemShown(page->NextIcon));
  }
  if (row.priced) {
    // Each number lies clear of every caption, in the column left of the
    // rule.
    for (const tInfoText* number : {&page->HealthDamageText, &page->ConsDamageText}) {
      const LumoPage* text = number->Page;
      ASSERT_TRUE(number->Shown());
      EXPECT_LE(text->Left + text->ActualWidth, 105);
      for (const LumoSprite* caption : page->NextCaptions) {
        ASSERT_GT(caption->ActualWidth, 0);
        EXPECT_FALSE(text->Left < caption->Left + caption->ActualWidth &&
                     caption->Left < text->Left + text->ActualWidth &&
                     text->Top < caption->Top + caption->ActualHeight && caption->Top < text->Top + text->ActualHeight)
            << number->Text() << " at " << text->Left << "," << text->Top;
      }
    }
  }
  EXPECT_EQ(page->BuyButton->Enabled, row.buyEnabled);
  EXPECT_EQ(page->AmmoText.Text(), row.ammunitionText);
  // The ammunition button is enabled exactly when the ammunition text is not empty.
  EXPECT_EQ(page->AmmoButton->Enabled, std::string(row.ammunitionText).size() > 0);
  EXPECT_TRUE(ItemShown(page->Grade));
  EXPECT_EQ(GraphicName(page->Grade->SequenceList), row.grade);
}

// TooPoor uses 2 rather than 0 or 1, which SetMoney forbids; at technology level 1 the next level
// is neither priced nor buyable; level 3 is the rat's top level.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponShopFigures,
    ::testing::Values(
        WeaponCase{"LeaderFirstWeapon", InsidePageTest::kLeader, 0, 0, 3, 50000, true, true, "", "IFBIUGRADE000"},
        WeaponCase{"LeaderShortOfRounds", InsidePageTest::kLeader, 1, 2, 3, 50000, true, true,
                   "2(6 max)", "IFBIUGRADE101"},
        WeaponCase{"YobbozerShortOfRounds", InsidePageTest::kYobbozer, 1, 1, 3, 50000, true, true,
                   "1(3 max)", "IFBIUGRADE121"},
        WeaponCase{"NextLevelAboveTechLevel", InsidePageTest::kLeader, 1, 2, 1, 50000, false, false,
                   "2(6 max)", "IFBIUGRADE101"},
        WeaponCase{"TooPoor", InsidePageTest::kLeader, 0, 0, 3, 2, true, false, "", "IFBIUGRADE000"},
        WeaponCase{"RatHasNoRounds", InsidePageTest::kRat, 1, 0, 3, 50000, true, true, "", "IFBIUGRADE011"},
        WeaponCase{"RatAtTheTopLevel", InsidePageTest::kRat, 3, 0, 3, 50000, false, false, "", "IFBIUGRADE013"}),
    [](const ::testing::TestParamInfo<WeaponCase>& info) { return std::string(info.param.name); });

TEST_F(InsidePages, BuyingTheNextLevelUpgradesTheUnitsWeapon) {
  SetMoney(50000);
  ASSERT_TRUE(Enter(kLeader, kWeaponShop));
  ShowInside(kWeaponShop);
  // Drains orders sent earlier, so only the click's order is compared.
  TakeOrders();
  Click(Weapons()->BuyButton);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateUpgradeUnitOrder(1, Id(kWeaponShop), Id(kLeader)))});
  // Two frames let the logic apply the upgrade and the page show the new level.
  Frames(2);
  EXPECT_EQ(Record(kLeader)->Weapon, 1);
  EXPECT_EQ(Weapons()->LevelShown, 1);
}

TEST_F(InsidePages, TheAmmunitionButtonSendsTheRefillOrder) {
  SetMoney(50000);
  ASSERT_TRUE(Enter(kLeader, kWeaponShop));
  Record(kLeader)->Weapon = 1;
  Record(kLeader)->Ammo = 0;
  ShowInside(kWeaponShop);
  ASSERT_TRUE(Weapons()->AmmoButton->Enabled);
  TakeOrders();
  Click(Weapons()->AmmoButton);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateBuyAmmoUnitOrder(1, Id(kWeaponShop), Id(kLeader)))});
}

// ---- The dope house ----

TEST_F(InsidePages, EachDoseButtonSetsThePrice) {
  SetMoney(50000);
  ASSERT_TRUE(Enter(kLeader, kDopeHouse));
  ShowInside(kDopeHouse);
  YGInfoDopeInternals* page = Dope();
  ASSERT_EQ(InfoPanel->GetCurrentPage(), page);
  EXPECT_FALSE(page->BuyButton->Enabled);
  EXPECT_EQ(page->PriceText.Text(), "");
  // Each click changes the chosen dose, and the last button stays chosen, so its dose (10 times
  // kDoses) is the one the buy order carries.
  for (int32_t index = 0; index < YGInfoDopeInternals::kDoses; ++index) {
    Click(page->DoseButtons[index]);
    // Index 0 gives a dose of 10 and index 2 gives 30.
    const int32_t dose = 10 * (index + 1);
    EXPECT_EQ(page->ChosenDose, page->DoseButtons[index]);
    EXPECT_EQ(page->DoseText.Text(), std::to_string(dose));
    EXPECT_EQ(page->PriceText.Text(), "$" + std::to_string(GetDopeCost(dose)));
    EXPECT_TRUE(page->BuyButton->Enabled);
  }
  TakeOrders();
  Click(page->BuyButton);
  EXPECT_EQ(TakeOrders(),
            std::vector<Delivered>{Built(GenerateBuyDopeLeaderOrder(1, Id(kDopeHouse), Id(kLeader), 30))});
}

struct DopeCase {
  const char* name;
  int32_t unit;
  int32_t dope;
  bool enabled;
};

class DopeLimit : public InsidePages, public ::testing::WithParamInterface<DopeCase> {};

TEST_P(DopeLimit, OnlyALeaderHoldingTheMostCannotBuy) {
  const DopeCase& row = GetParam();
  SetMoney(50000);
  ASSERT_TRUE(Enter(row.unit, kDopeHouse));
  // Only a leader's record has DopeDoses; for the rat the cast fails and nothing is set.
  if (auto* leader = dynamic_cast<LeaderInfo*>(Thing(row.unit)->Info)) {
    leader->DopeDoses = static_cast<uint8_t>(row.dope);
  }
  ShowInside(kDopeHouse);
  ASSERT_EQ(InfoPanel->GetCurrentPage(), Dope());
  Click(Dope()->DoseButtons[0]);
  // The held amount shows the leader's doses and 0 for any other unit.
  EXPECT_EQ(Dope()->DopeText.Text(), std::to_string(row.unit == kLeader ? row.dope : 0));
  EXPECT_EQ(Dope()->BuyButton->Enabled, row.enabled);
}

// Both leader cases are set against one limit: 98 doses can still buy and 99 cannot.
INSTANTIATE_TEST_SUITE_P(Units, DopeLimit,
                         ::testing::Values(DopeCase{"LeaderBelowTheMost", InsidePageTest::kLeader, 98, true},
                                           DopeCase{"LeaderAtTheMost", InsidePageTest::kLeader, 99, false},
                                           DopeCase{"NonLeader", InsidePageTest::kRat, 0, true}),
                         [](const ::testing::TestParamInfo<DopeCase>& info) { return std::string(info.param.name); });

// ---- The whore house ----

TEST_F(InsidePages, TheQualityArrowsStopAtTheLowestAndTheHighestQuality) {
  ShowInside(kWhoreHouse);
  YGInfoSexInternals* page = Sex();
  ASSERT_EQ(InfoPanel->GetCurrentPage(), page);
  // Qualities run from 0 to 2, starting at the lowest.
  EXPECT_EQ(page->Quality, 0);
  EXPECT_FALSE(page->QualityBackwards->Enabled);
  EXPECT_TRUE(page->QualityForwards->Enabled);
  Click(page->QualityForwards);
  EXPECT_EQ(page->Quality, 1);
  EXPECT_TRUE(page->QualityBackwards->Enabled);
  EXPECT_EQ(page->EscortPriceText.Text(), "$500");
  EXPECT_EQ(page->FlirtsText.Text(), "4");
  EXPECT_EQ(page->EnduranceText.Text(), "45");
  Click(page->QualityForwards);
  EXPECT_EQ(page->Quality, 2);
  EXPECT_FALSE(page->QualityForwards->Enabled);
  EXPECT_TRUE(ItemShown(page->EscortPictures[2]));
  EXPECT_FALSE(ItemShown(page->EscortPictures[0]));
  // A step of 1 from the highest quality is expected to leave it at 2.
  page->ChangeQuality(1);
  EXPECT_EQ(page->Quality, 2);
}

// The unit list's arrows flank the pleasure button instead of lying under
// it; the weapon shop keeps them where they were.
TEST_F(InsidePages, TheWhoreHousesUnitArrowsFlankThePleasureButton) {
  const auto overlaps = [](const LumoSprite* a, const LumoSprite* b) {
    return a->Left < b->Left + b->ActualWidth && b->Left < a->Left + a->ActualWidth &&
           a->Top < b->Top + b->ActualHeight && b->Top < a->Top + a->ActualHeight;
  };
  ShowInside(kWhoreHouse);
  YGInfoSexInternals* page = Sex();
  ASSERT_EQ(InfoPanel->GetCurrentPage(), page);
  ASSERT_TRUE(ItemShown(page->PleasureButton));
  for (const LumoSprite* arrow : {static_cast<LumoSprite*>(page->Backwards), static_cast<LumoSprite*>(page->Forwards)}) {
    ASSERT_TRUE(ItemShown(arrow));
    // Both arrows stay on the scroll row, at the second pair of left positions, clear of the
    // pleasure button.
    EXPECT_EQ(arrow->Top, YGInfoScrollSelection::kScrollTop);
    EXPECT_FALSE(overlaps(arrow, page->PleasureButton)) << arrow->Left;
  }
  EXPECT_EQ(page->Backwards->Left, YGInfoScrollSelection::kSecondBackwardsLeft);
  EXPECT_EQ(page->Forwards->Left, YGInfoScrollSelection::kSecondForwardsLeft);
}

struct PriceCase {
  int32_t quality;
  int32_t money;
  bool escort;
  bool pleasure;
};

class WhoreHousePrices : public InsidePages, public ::testing::WithParamInterface<PriceCase> {};

// Pleasure always costs $25, so it is enabled from 25 money up. The escort needs 200, 500 or 1000
// at quality 0, 1 or 2, so 499 at quality 1 leaves it disabled.
TEST_P(WhoreHousePrices, TheButtonsTestThePricesTheyShow) {
  const PriceCase& row = GetParam();
  SetMoney(row.money);
  ASSERT_TRUE(Enter(kRat, kWhoreHouse));
  ShowInside(kWhoreHouse);
  // From quality 0 this reaches the row's quality.
  Sex()->ChangeQuality(row.quality);
  EXPECT_EQ(Sex()->EscortButton->Enabled, row.escort);
  EXPECT_EQ(Sex()->PleasureButton->Enabled, row.pleasure);
  EXPECT_EQ(Sex()->PleasurePriceText.Text(), "$25");
}

INSTANTIATE_TEST_SUITE_P(Money, WhoreHousePrices,
                         ::testing::Values(PriceCase{0, 24, false, false}, PriceCase{0, 25, false, true},
                                           PriceCase{0, 199, false, true}, PriceCase{0, 200, true, true},
                                           PriceCase{1, 499, false, true}, PriceCase{1, 500, true, true},
                                           PriceCase{2, 999, false, true}, PriceCase{2, 1000, true, true}));

TEST_F(InsidePages, TheWhoreHouseShowsSixStatsOfTheUnit) {
  ASSERT_TRUE(Enter(kRat, kWhoreHouse));
  ShowInside(kWhoreHouse);
  std::vector<int32_t> stats;
  for (YGInfoStatBar* bar : Sex()->StatBars) {
    EXPECT_TRUE(ItemShown(bar));
    stats.push_back(bar->Index);
  }
  // Stat indices 4 and 5 are the ones left out.
  EXPECT_EQ(stats, (std::vector<int32_t>{0, 1, 2, 3, 6, 7}));
  TakeOrders();
  SetMoney(500);
  Click(Sex()->PleasureButton);
  EXPECT_EQ(TakeOrders(),
            std::vector<Delivered>{Built(GenerateBuyPleasureUnitOrder(1, Id(kWhoreHouse), Id(kRat)))});
}

// Unlike the weapon shop, the whore house keeps its page with nobody inside; the unit parts hide
// or disable, and an escort can still be hired.
TEST_F(InsidePages, AWhoreHouseWithNoUnitInsideKeepsItsPageAndHiresAnEscort) {
  SetMoney(5000);
  ShowInside(kWhoreHouse);
  YGInfoSexInternals* page = Sex();
  ASSERT_EQ(InfoPanel->GetCurrentPage(), page);
  EXPECT_EQ(page->CurrentUnit(), nullptr);
  EXPECT_FALSE(page->PleasureButton->Enabled);
  for (YGInfoStatBar* bar : page->StatBars) {
    EXPECT_FALSE(ItemShown(bar));
  }
  EXPECT_EQ(page->AvailableText.Text(), "5/5");
  page->ChangeQuality(1);
  TakeOrders();
  Click(page->EscortButton);
  // The escort order carries the quality chosen just before, 1.
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateBuyWhoreOrder(1, Id(kWhoreHouse), 1))});
  Frames(1);
  EXPECT_EQ(InfoPanel->GetCurrentPage(), page);
}

// ---- The hotel ----

TEST_F(InsidePages, AHotelWithoutSuitsShowsNoneOfFiveAndCannotRecruit) {
  SetMoney(50000);
  // Setting the hotel record's SuitChick to 0 leaves none of the five available.
  dynamic_cast<BuildingInfo*>(Thing(kHotel)->Info)->SuitChick = 0;
  ShowInside(kHotel);
  ASSERT_EQ(InfoPanel->GetCurrentPage(), Hotel());
  EXPECT_EQ(Hotel()->AvailableText.Text(), "0/5");
  EXPECT_FALSE(Hotel()->RecruitButton->Enabled);
  TakeOrders();
  Click(Hotel()->RecruitButton);
  // A click on the disabled button sends no order.
  EXPECT_TRUE(TakeOrders().empty());
}

TEST_F(InsidePages, TheHotelsRecruitButtonBuysASuit) {
  SetMoney(50000);
  ShowInside(kHotel);
  EXPECT_EQ(Hotel()->AvailableText.Text(), "5/5");
  EXPECT_EQ(Hotel()->PriceText.Text(), "$" + std::to_string(GetUnitCost(4)));
  ASSERT_TRUE(Hotel()->RecruitButton->Enabled);
  TakeOrders();
  Click(Hotel()->RecruitButton);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{Built(GenerateBuySuitOrder(1, Id(kHotel)))});
  Frames(2);
  // Two frames after the order, one of the five has been taken, and the page's count follows.
  EXPECT_EQ(dynamic_cast<BuildingInfo*>(Thing(kHotel)->Info)->SuitChick, 4);
  EXPECT_EQ(Hotel()->AvailableText.Text(), "4/5");
}

}  // namespace
}  // namespace interface_testing
