// The building and vehicle pages of the info panel, seen from outside: the
// page for each kind, what they show, and the buttons that buy for the
// selected units inside or select the units of a weapon level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InfoPanelFixture.h"
#include "TutorialFixture.h"
#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoDopeDetails.h"
#include "game/interface/YGInfoGrab.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelectWeaponLevel.h"
#include "game/interface/YGInfoSexDetails.h"
#include "game/interface/YGInfoShackDetails.h"
#include "game/interface/YGInfoUpgradeAll.h"
#include "game/interface/YGInfoWeaponDetails.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"
#include "platform/Message.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;
using input_testing::Placed;

std::string BuildingPageNamed(const char* format, int32_t value) {
  char name[32] = "";
  std::snprintf(name, sizeof name, format, static_cast<int>(value));
  return name;
}

// An order as the logic receives it, from the logic's own builder.
Delivered Built(COrderPackage* package) {
  std::unique_ptr<COrderPackage> owned(package);
  return {owned->Kind, std::string(reinterpret_cast<const char*>(owned->Data.get()),
                                   static_cast<size_t>(owned->Length))};
}

// A level with a pub, a weapon shop, a dope house, a whore house, a shack,
// a vehicle and a corner shop, units of the local player of several kinds
// and a unit of player 2. The shops belong to nobody.
class BuildingPageTest : public InfoPanelTest {
 protected:
  enum : int32_t {
    kPub,
    kWeapon,
    kDope,
    kGirls,
    kShack,
    kCar,
    kCorner,
    kRat,
    kSecondRat,
    kLeader,
    kSuit,
    kChick,
    kYobbozer,
    kOtherRat
  };

  void SetUp() override {
    const sRGB grey{120, 120, 120};
    for (const char* name :
         {"IFBIBUILDINGPUB", "IFBIBUILDINGDOPEHOUSE", "IFBIBUILDINGWEAPONSHOP",
          "IFBIBUILDINGWHOREHOUSE", "IFBIBUILDINGSHACK", "IFBIBUILDINGVEHICLE",
          "IFBIBUILDINGCOMMERCIAL", "IFBIGOODS", "IFBISTATE", "IFBISTATEINTACT", "IFBISTATEOPENED",
          "IFBISTATETRASHED", "IFBISTATEREPAIRING", "IFBIWEAPONSTORAGE"}) {
      AddPicture(name, 60, 10, grey);
    }
    AddPicture("linehor", 8, 2, grey);
    for (int32_t level = 0; level < 4; ++level) {
      for (const char* format : {"ifw%d", "ifw%ds", "ifw%dd"}) {
        AddPicture(BuildingPageNamed(format, level), 11, 12, sRGB{200, 200, 0});
      }
    }
    for (const char* name :
         {"ifwupgrall", "ifwupgralls", "ifwupgralld", "ifddopeall", "ifddopealls", "ifddopealld",
          "ifsSexall", "ifsSexalls", "ifsSexalld", "ifwsgraba", "ifwsgrabb", "ifwsgrabc"}) {
      AddPicture(name, 32, 24, sRGB{0, 200, 200});
    }
    for (int32_t grade = 1; grade <= 3; ++grade) {
      for (const char* format : {"ifwlvl%d", "ifw12%d", "ifw10%d"}) {
        AddPicture(BuildingPageNamed(format, grade), 26, 26, sRGB{static_cast<uint8_t>(60 * grade), 0, 0});
      }
    }
    AddPicture("ifwdope", 26, 26, sRGB{0, 0, 200});
    for (int32_t type = 0; type < YGBuildingIcon::kBuildingTypes; ++type) {
      AddPicture(BuildingPageNamed("IFBI%02d", type), 40, 40, sRGB{static_cast<uint8_t>(10 * type), 100, 100});
    }
    AddSound("bttsmall");
    AddSound("bttlarge");
    InfoPanelTest::SetUp();
    Play({{"PubRedLion", 20, 40},
          {"WeaponShop", 50, 40, 0},
          {"DopeHouse", 80, 40, 0},
          {"GirlsClub", 20, 80, 0},
          {"ShackYard", 50, 80, 0},
          {"VehicleCar", 80, 80},
          {"ShopCorner", 100, 40, 0},
          {"UnitRat", 30, 120},
          {"UnitRat", 34, 120},
          {"UnitLeader", 38, 120},
          {"UnitSuit", 42, 120},
          {"UnitChick", 46, 120},
          {"UnitYobbozer", 50, 120},
          {"UnitRat", 54, 120, 2}});
    for (int32_t id : ids) {
      ASSERT_NE(ViewOf(id), nullptr) << id;
    }
    ASSERT_NE(InfoPanel, nullptr);
    CheetPlayerParam(1, 1, 100000);
    Frames(1);
  }

  void TearDown() override {
    CLogic::SetTechnologyLevel(CLogic::kDefaultTechLevel);
    InfoPanelTest::TearDown();
  }

  // The unit goes into the building, as the logic lets it in.
  void Enter(int32_t unit, int32_t building) {
    ASSERT_TRUE(EnterThing(&Unit(unit), dynamic_cast<ContainerInfo*>(Thing(building)->Info)))
        << unit;
    Frames(1);
  }
  // The player selects the unit (added to the selection).
  void Select(int32_t unit) {
    Level()->SendSelectionOrder(Thing(unit), 1);
    Frames(2);
    ASSERT_TRUE(Thing(unit)->IsSelected()) << unit;
  }
  // The panel shows the thing from outside, laid out.
  void Show(int32_t index) {
    InfoPanel->ShowThing(Thing(index), false);
    InfoPanel->ShowSelection();
    Frames(1);
  }
  void Relay() {
    InfoPanel->ShowSelection();
    Frames(1);
  }
  template <typename Page>
  Page& PageAs(YGInfoPanel::tPage page) const {
    return *dynamic_cast<Page*>(PageOf(page));
  }
  int32_t Id(int32_t index) const { return ids[static_cast<size_t>(index)]; }
  // Clicks a button where it lies on the panel.
  void Press(LumoSprite* button, uint32_t keys = 0) {
    ClickPanel(button->Left + 4, button->Top + 4, false, keys);
    Frames(2);
  }
};

// ---- The page switch ----

struct SwitchCase {
  int32_t thing;
  YGInfoPanel::tPage page;
};

class BuildingPageSwitch : public BuildingPageTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BuildingPageSwitch, EachKindFromOutsideHasItsPage) {
  Show(GetParam().thing);
  EXPECT_EQ(Current(), PageOf(GetParam().page));
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(GetParam().thing));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuildingPageSwitch,
                         ::testing::Values(SwitchCase{0, YGInfoPanel::kPubDetails},
                                           SwitchCase{1, YGInfoPanel::kWeaponDetails},
                                           SwitchCase{2, YGInfoPanel::kDopeDetails},
                                           SwitchCase{3, YGInfoPanel::kSexDetails},
                                           SwitchCase{4, YGInfoPanel::kShackDetails},
                                           SwitchCase{5, YGInfoPanel::kVehiclePage},
                                           SwitchCase{6, YGInfoPanel::kBuildingDetails}));

// The logic's shack is no building, yet a click on it shows its own page.
TEST_F(BuildingPageTest, AClickOnTheShackShowsTheShackPage) {
  ASSERT_EQ(Thing(kShack)->Info->BuildingType, 0);
  EXPECT_EQ(Thing(kShack)->GetBuildingType(), YGInfoBuildingDetails::kShack);
  ClickUnit(kShack);
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kShackDetails));
  EXPECT_EQ(InfoPanel->GetSubject(), Thing(kShack));
}

TEST_F(BuildingPageTest, SelectedUnitsAllInsideOnePubShowItsOutsidePage) {
  Select(kRat);
  Select(kSecondRat);
  Enter(kRat, kPub);
  Enter(kSecondRat, kPub);
  InfoPanel->ShowThing(nullptr, false);
  Relay();
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kPubDetails));
  EXPECT_EQ(Current()->Subject, Thing(kPub));
  // One of them outside: the selection page.
  ASSERT_TRUE(LeaveThing(&Unit(kSecondRat), 30, 130, 0, 0));
  Frames(1);
  Relay();
  EXPECT_EQ(Current(), PageOf(YGInfoPanel::kSelectionPage));
}

// ---- What the outside pages show ----

TEST_F(BuildingPageTest, TheCommonWidgetsShowTheKindMoneyAndStateAndThePubsName) {
  Show(kPub);
  // The page laid out again at once, before the logic's next frame changes
  // the building's money or state.
  dynamic_cast<BuildingInfo*>(Thing(kPub)->Info)->Money = 1234;
  const char* const states[] = {"IFBISTATEINTACT", "IFBISTATEOPENED", "IFBISTATETRASHED",
                                "IFBISTATEREPAIRING"};
  for (int32_t state = 0; state < 4; ++state) {
    Thing(kPub)->Info->MoveNumber = state;
    InfoPanel->HideItems();
    Current()->Update();
    EXPECT_TRUE(Shown(YGInfoBuildingDetails::Rule));
    EXPECT_TRUE(Shown(YGInfoBuildingDetails::TypeLabel));
    EXPECT_EQ(YGInfoBuildingDetails::TypeLabel->Frame, 3);
    EXPECT_EQ(ShownGraphic(YGInfoBuildingDetails::TypeLabel), "IFBIBUILDINGPUB");
    EXPECT_TRUE(Shown(YGInfoBuildingDetails::GoodsLabel));
    EXPECT_TRUE(Shown(YGInfoBuildingDetails::MoneyText));
    EXPECT_EQ(YGInfoBuildingDetails::MoneyShown, "$ 1234");
    EXPECT_TRUE(Shown(YGInfoBuildingDetails::StateLabel));
    EXPECT_EQ(YGInfoBuildingDetails::StateValue->Frame, state);
    EXPECT_EQ(ShownGraphic(YGInfoBuildingDetails::StateValue), states[state]);
  }
  EXPECT_TRUE(Shown(YGInfoBuildingDetails::NameText));
  EXPECT_EQ(YGInfoBuildingDetails::NameShown, "\"" + std::string(Thing(kPub)->GetName()) + "\"");
  // The corner shop shows its kind and no name.
  Show(kCorner);
  EXPECT_EQ(YGInfoBuildingDetails::TypeLabel->Frame, Thing(kCorner)->GetBuildingType());
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::NameText));
}

TEST_F(BuildingPageTest, ANeutralBuildingOpensOnlyWithOneOfThePlayersUnitsInside) {
  Show(kWeapon);
  EXPECT_TRUE(Shown(YGInfoBuildingDetails::Icon));
  EXPECT_FALSE(YGInfoBuildingDetails::Icon->Enabled);
  Enter(kRat, kWeapon);
  Relay();
  EXPECT_TRUE(YGInfoBuildingDetails::Icon->Enabled);
  // The player's own pub opens empty.
  ASSERT_EQ(Thing(kPub)->Info->Owner, 1);
  Show(kPub);
  EXPECT_TRUE(YGInfoBuildingDetails::Icon->Enabled);
}

TEST_F(BuildingPageTest, AShackShowsItsStockAtItsGradeInsteadOfKindMoneyAndState) {
  auto& stock = dynamic_cast<ShackInfo&>(*Thing(kShack)->Info);
  stock.WeaponGrade = 2;
  stock.WeaponCount = 7;
  stock.Ammo = 11;
  stock.Guns = 3;
  stock.Dope = 40;
  Show(kShack);
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::TypeLabel));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::NameText));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::GoodsLabel));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::MoneyText));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::StateLabel));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::StateValue));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::Icon));
  auto& page = PageAs<YGInfoShackDetails>(YGInfoPanel::kShackDetails);
  EXPECT_TRUE(Shown(page.StorageLabel));
  EXPECT_TRUE(Shown(page.ConditionMeter));
  const char* const pictures[] = {"ifwlvl2", "ifw122", "ifw102", "ifwdope"};
  const char* const counts[] = {"7", "11", "3", "40"};
  for (int32_t column = 0; column < YGInfoShackDetails::kColumns; ++column) {
    for (int32_t grade = 0; grade < YGInfoShackDetails::kGrades; ++grade) {
      EXPECT_EQ(Shown(page.GradePictures[column][grade]), grade == 1) << column << " " << grade;
    }
    EXPECT_STRCASEEQ(ShownGraphic(page.GradePictures[column][1]).c_str(), pictures[column]);
    EXPECT_TRUE(Shown(page.CountTexts[column]));
    EXPECT_EQ(page.CountsShown[column], counts[column]);
  }
  // The stock and the condition follow every frame.
  stock.Guns = 0;
  Thing(kShack)->Info->Hp = 0.5f;
  Frames(1);
  EXPECT_EQ(page.CountsShown[2], "0");
  EXPECT_EQ(ShownGraphic(page.ConditionMeter), "MTRHOR05");
}

TEST_F(BuildingPageTest, AVehicleShowsItsPassengersKindAndAClosedIcon) {
  Show(kCar);
  EXPECT_EQ(YGInfoBuildingDetails::TypeLabel->Frame, YGInfoBuildingDetails::kVehicle);
  EXPECT_EQ(ShownGraphic(YGInfoBuildingDetails::TypeLabel), "IFBIBUILDINGVEHICLE");
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::MoneyText));
  EXPECT_FALSE(Shown(YGInfoBuildingDetails::StateValue));
  EXPECT_TRUE(Shown(YGInfoBuildingDetails::Icon));
  EXPECT_FALSE(YGInfoBuildingDetails::Icon->Enabled);
  EXPECT_EQ(GraphicName(YGInfoBuildingDetails::Icon->NormalLook), "IFBI00");
}

// ---- The weapon shop ----

TEST_F(BuildingPageTest, WeaponLevelButtonsFollowTheTechLevel) {
  Enter(kRat, kWeapon);
  auto& page = PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails);
  for (int32_t tech = 0; tech <= 3; ++tech) {
    CLogic::SetTechnologyLevel(tech);
    Show(kWeapon);
    for (int32_t level = 0; level < 4; ++level) {
      EXPECT_TRUE(Shown(page.LevelButtons[level]));
      EXPECT_EQ(page.LevelButtons[level]->Enabled, level <= tech) << tech << " " << level;
    }
  }
}

TEST_F(BuildingPageTest, TheUpgradePriceSumsTheSelectedUnitsInsideBelowTheTopLevel) {
  CLogic::SetTechnologyLevel(3);
  Unit(kRat).Weapon = 1;
  Unit(kSecondRat).Weapon = 3;
  Unit(kLeader).Weapon = 0;
  for (int32_t unit : {kRat, kSecondRat, kLeader, kSuit}) {
    Select(unit);
    Enter(unit, kWeapon);
  }
  Enter(kYobbozer, kWeapon);  // not selected
  Show(kWeapon);
  auto& page = PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails);
  const int32_t price = GetWeaponCost(1, 1, 2) + GetWeaponCost(10, 0, 1) + GetWeaponCost(4, 0, 1);
  EXPECT_TRUE(Shown(page.PriceText));
  EXPECT_EQ(page.PriceShown, BuildingPageNamed("$%d", price));
  EXPECT_TRUE(page.UpgradeAll->Enabled);
  // Not enough money.
  CheetPlayerParam(1, 1, price - 1);
  Relay();
  EXPECT_FALSE(page.UpgradeAll->Enabled);
  // Every selected unit at the tech level already.
  CheetPlayerParam(1, 1, 100000);
  CLogic::SetTechnologyLevel(0);
  Relay();
  EXPECT_FALSE(page.UpgradeAll->Enabled) << "the suit counts as level 0";
}

TEST_F(BuildingPageTest, AWeaponShopWithoutItsKeeperTradesNothing) {
  Show(kWeapon);
  auto& page = PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails);
  ASSERT_FALSE(Thing(kWeapon)->HasQarvPart());
  for (YGInfoSelectWeaponLevel* button : page.LevelButtons) {
    EXPECT_FALSE(button->Enabled);
  }
  EXPECT_FALSE(page.UpgradeAll->Enabled);
  EXPECT_FALSE(Shown(page.PriceText));
}

TEST_F(BuildingPageTest, UpgradeAllUpgradesTheSelectedUnitsInside) {
  CLogic::SetTechnologyLevel(3);
  Unit(kRat).Weapon = 1;
  Select(kRat);
  Enter(kRat, kWeapon);
  Enter(kSecondRat, kWeapon);
  Show(kWeapon);
  auto& page = PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails);
  ASSERT_TRUE(page.UpgradeAll->Enabled);
  TakeOrders();
  Press(page.UpgradeAll);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{Built(GenerateUpgradeSelectionOrder(1, Id(kWeapon)))}));
  Frames(2);
  EXPECT_EQ(Unit(kRat).Weapon, 2);
  EXPECT_EQ(Unit(kSecondRat).Weapon, 0);
}

// ---- The dope house and the whore house ----

TEST_F(BuildingPageTest, TheDopePriceCountsTheSelectedNonLeadersInside) {
  auto& page = PageAs<YGInfoDopeDetails>(YGInfoPanel::kDopeDetails);
  Select(kRat);
  Select(kSecondRat);
  Select(kLeader);
  Enter(kRat, kDope);
  Show(kDope);
  // One of the player's units inside, but no leader: the icon stays shut.
  EXPECT_FALSE(YGInfoBuildingDetails::Icon->Enabled);
  EXPECT_EQ(page.PriceShown, BuildingPageNamed("$%d", GetDopeCost(1)));
  EXPECT_EQ(page.DopeAll->Enabled, GetDopeCost(1) >= 1);
  Enter(kSecondRat, kDope);
  Enter(kLeader, kDope);
  Relay();
  EXPECT_EQ(page.PriceShown, BuildingPageNamed("$%d", GetDopeCost(2)));
  EXPECT_TRUE(YGInfoBuildingDetails::Icon->Enabled);
  CheetPlayerParam(1, 1, GetDopeCost(2) - 1);
  Relay();
  EXPECT_FALSE(page.DopeAll->Enabled);
  TakeOrders();
  Press(page.DopeAll);
  EXPECT_TRUE(TakeOrders().empty()) << "a disabled button sends nothing";
  CheetPlayerParam(1, 1, 100000);
  Relay();
  ASSERT_TRUE(page.DopeAll->Enabled);
  // Long enough after the last press not to make a double click.
  Frames(24);
  TakeOrders();
  Press(page.DopeAll);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{Built(GenerateBuyDopeSelectionOrder(1, Id(kDope)))}));
}

TEST_F(BuildingPageTest, ThePleasurePriceIsTwentyFivePerUnitButSuitsAndChicks) {
  auto& page = PageAs<YGInfoSexDetails>(YGInfoPanel::kSexDetails);
  // Without a keeper the button keeps the state it had.
  Show(kGirls);
  EXPECT_FALSE(Shown(page.PriceText));
  EXPECT_TRUE(Shown(page.SexAll));
  page.SexAll->Enable();
  Relay();
  EXPECT_TRUE(page.SexAll->Enabled);
  page.SexAll->Disable();
  for (int32_t unit : {kRat, kSecondRat, kSuit, kChick, kLeader}) {
    Select(unit);
    Enter(unit, kGirls);
  }
  Relay();
  EXPECT_EQ(page.PriceShown, "$75");
  EXPECT_TRUE(page.SexAll->Enabled);
  TakeOrders();
  Press(page.SexAll);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{Built(GenerateBuyPleasureSelectionOrder(1, Id(kGirls)))}));
}

// A house with someone inside but none of the player's selected units: its
// "all" button has nothing to pay for, and no price shows beside it.
TEST_F(BuildingPageTest, NoPriceShowsWithNoSelectedUnitOfThePlayerInside) {
  // A page's price text and the words it holds.
  const auto price = [](auto& page) {
    return std::pair<const LumoPage*, std::string>(page.PriceText, page.PriceShown);
  };
  Enter(kOtherRat, kDope);
  Enter(kYobbozer, kGirls);
  Enter(kSecondRat, kWeapon);
  for (const int32_t building : {kDope, kGirls, kWeapon}) {
    SCOPED_TRACE(building);
    Show(building);
    ASSERT_TRUE(Thing(building)->HasQarvPart());
    const auto [text, shown] =
        building == kDope    ? price(PageAs<YGInfoDopeDetails>(YGInfoPanel::kDopeDetails))
        : building == kGirls ? price(PageAs<YGInfoSexDetails>(YGInfoPanel::kSexDetails))
                             : price(PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails));
    EXPECT_FALSE(Shown(text)) << shown;
    EXPECT_EQ(shown, "");
  }
}

// ---- The shack's grab ----

struct GrabCase {
  const char* name;
  int32_t weapons, guns, ammo, molotovs, dope;
  int32_t grade;
  int32_t unit;  // selected inside
  int32_t level;
  bool enabled;
};

class BuildingPageGrab : public BuildingPageTest, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(BuildingPageGrab, TheGrabOpensWhenTheStockHasSomethingForASelectedUnitInside) {
  const GrabCase test = GetParam();
  auto& stock = dynamic_cast<ShackInfo&>(*Thing(kShack)->Info);
  stock.WeaponCount = test.weapons;
  stock.Guns = test.guns;
  stock.Ammo = test.ammo;
  stock.Molotovs = test.molotovs;
  stock.Dope = test.dope;
  stock.WeaponGrade = test.grade;
  Unit(test.unit).Weapon = test.level;
  Select(test.unit);
  Enter(test.unit, kShack);
  Show(kShack);
  auto& page = PageAs<YGInfoShackDetails>(YGInfoPanel::kShackDetails);
  EXPECT_EQ(page.Grab->Enabled, test.enabled) << test.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stock, BuildingPageGrab,
    ::testing::Values(GrabCase{"WeaponsForARat", 1, 0, 0, 0, 0, 2, 7, 1, true},
                      GrabCase{"RatAtTheGrade", 1, 0, 0, 0, 0, 2, 7, 2, false},
                      GrabCase{"NoWeaponsForARat", 0, 5, 5, 0, 0, 3, 7, 0, false},
                      GrabCase{"GunsForALeader", 0, 1, 0, 0, 0, 3, 9, 2, true},
                      GrabCase{"NoGunsForALeader", 5, 0, 0, 0, 0, 3, 9, 0, false},
                      GrabCase{"AmmunitionForAYobbozer", 0, 0, 1, 0, 0, 1, 12, 0, true},
                      GrabCase{"NoAmmunitionForAYobbozer", 5, 5, 0, 5, 0, 3, 12, 0, false},
                      GrabCase{"NothingAtAll", 0, 0, 0, 0, 0, 3, 7, 0, false},
                      GrabCase{"ASuitCountsAsLevelNothing", 1, 0, 0, 0, 0, 1, 10, 3, true}),
    [](const ::testing::TestParamInfo<GrabCase>& info) { return info.param.name; });

TEST_F(BuildingPageTest, GrabSendsTheLeadersDopeOnlyWithDopeAndASelectedLeaderInside) {
  auto& stock = dynamic_cast<ShackInfo&>(*Thing(kShack)->Info);
  stock.WeaponCount = 5;
  stock.WeaponGrade = 3;
  stock.Dope = 0;
  Select(kRat);
  Enter(kRat, kShack);
  Enter(kLeader, kShack);  // not selected
  Show(kShack);
  auto& page = PageAs<YGInfoShackDetails>(YGInfoPanel::kShackDetails);
  ASSERT_TRUE(page.Grab->Enabled);
  const Delivered upgrade = Built(GenerateUpgradeSelectionOrder(1, Id(kShack)));
  // The grab upgrades the rat: it is given back its stock and level before
  // each press.
  auto restock = [&](int32_t dope) {
    Unit(kRat).Weapon = 0;
    stock.WeaponCount = 5;
    stock.Dope = dope;
    // Long enough after the last press not to make a double click.
    Frames(24);
    ASSERT_TRUE(page.Grab->Enabled);
    TakeOrders();
  };
  // No dope.
  restock(0);
  Press(page.Grab);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{upgrade});
  // Dope, but the leader inside is not selected.
  restock(30);
  Press(page.Grab);
  EXPECT_EQ(TakeOrders(), std::vector<Delivered>{upgrade});
  // Dope and a selected leader inside: the dope first.
  Select(kLeader);
  restock(30);
  Press(page.Grab);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{
                Built(GenerateBuyDopeLeaderOrder(1, Id(kShack), Id(kLeader), 30)), upgrade}));
}

// ---- Selecting by weapon level ----

struct LevelCase {
  uint32_t keys;
  bool clears;
  bool add;
};

class BuildingPageLevels : public BuildingPageTest,
                           public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BuildingPageLevels, ALevelButtonSelectsTheUnitsOfItsLevelInside) {
  const LevelCase test = GetParam();
  Unit(kRat).Weapon = 1;
  Unit(kSecondRat).Weapon = 2;
  Unit(kLeader).Weapon = 1;
  Unit(kSuit).Weapon = 1;  // counts as level 0
  for (int32_t unit : {kRat, kSecondRat, kLeader, kSuit}) {
    Enter(unit, kWeapon);
  }
  Show(kWeapon);
  auto& page = PageAs<YGInfoWeaponDetails>(YGInfoPanel::kWeaponDetails);
  ASSERT_TRUE(page.LevelButtons[1]->Enabled);
  TakeOrders();
  ClickPanel(YGInfoSelectWeaponLevel::kLefts[1] + 3, YGInfoSelectWeaponLevel::kTop + 3, false,
             test.keys);
  std::vector<Delivered> expected;
  if (test.clears) {
    expected.push_back({3, input_testing::OnThing(1, 0, false, true)});
  }
  for (int32_t unit : {kRat, kLeader}) {
    expected.push_back({3, input_testing::OnThing(1, Id(unit), true, test.add)});
  }
  EXPECT_EQ(TakeOrders(), expected) << test.keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, BuildingPageLevels,
                         ::testing::Values(LevelCase{0, true, true},
                                           LevelCase{platform::kButtonShift, false, true},
                                           LevelCase{platform::kButtonControl, false, false}));

// The training script refuses the weapon-level buttons while it runs.
class BuildingPageTraining : public TutorialTest {};

TEST_F(BuildingPageTraining, TheScriptRefusesTheWeaponLevelButtons) {
  ASSERT_FALSE(YGTutorial::Gates[YGTutorial::kGateWeaponLevel]);
  ASSERT_NE(InfoPanel, nullptr);
  InfoPanel->ShowThing(Thing(kShop), false);
  InfoPanel->ShowSelection();
  Frames(1);
  auto* page = dynamic_cast<YGInfoWeaponDetails*>(InfoPanel->Page(YGInfoPanel::kWeaponDetails));
  ASSERT_NE(page, nullptr);
  TakeOrders();
  for (uint32_t keys : {0u, static_cast<uint32_t>(platform::kButtonShift),
                        static_cast<uint32_t>(platform::kButtonControl)}) {
    page->LevelButtons[0]->SelectLevel(keys);
  }
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
}

}  // namespace
}  // namespace interface_testing
