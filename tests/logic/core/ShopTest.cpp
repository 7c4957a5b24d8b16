// The shops' sales and the shack: prices, the shop's quarter, the goods,
// every refusal, looting, and the stored forms of every building kind.

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BuildingFixture.h"
#include "OrderPackageBytes.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/triggers/LogicPlanTechLevel.h"
#include "logic/world/YLTLoods.h"
#include "logic/world/YLTPub.h"
#include "logic/world/YLTShop.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"

namespace {

using building_testing::BuildingTest;
using building_testing::Bytes;

constexpr int32_t kShopRat = 1;
constexpr int32_t kShopSuitType = 4;
constexpr int32_t kShopPoliceType = 5;
constexpr int32_t kLeader = 10;
constexpr int32_t kChick = 11;
constexpr int32_t kYobbozer = 12;

// Views a unit's info as UnitInfo so the checks can read Weapon, Ammo, Dope and Stamina. The
// unit's info must be a UnitInfo, because the cast result is dereferenced without a check.
UnitInfo& Unit(YLUnit& unit) { return *dynamic_cast<UnitInfo*>(unit.Info.get()); }

// Adds catalogue lookups so that expected payments follow the weapon catalogue instead of fixed
// numbers.
class ShopTest : public BuildingTest {
 public:
  // Price of a unit type's weapon at a level. The result of GetUnitWeapon is dereferenced, so the
  // pair must exist in the catalogue.
  int32_t PriceOf(int32_t type, int32_t level) const { return logic.Weapons->GetUnitWeapon(type, level)->GetPrice(); }
  // Price by catalogue slot. It pairs with WeaponSlot::OfLevel when rounds are priced by a
  // specific weapon rather than by the plain level.
  int32_t SlotPrice(int32_t slot) const { return logic.Weapons->GetSlot(slot)->GetPrice(); }
};

// Where the served unit stands.
enum class Where { kInside, kOtherShop, kOnMap };

// One row of the sale table. The body runs its hooks in this order: prepare, sale, goods.
struct SaleCase {
  const char* name;
  const char* keyword;
  int32_t type;  // the unit's type; 0 for a sale without a unit
  Where where;
  // Player 1's money just before the sale. Rows set it to the price or one below it to probe the
  // refusal edge.
  int32_t money;
  // Runs only when type is nonzero, since unit-less sales have no unit to prepare.
  std::function<void(YLTBuilding&, YLUnit&)> prepare;
  std::function<void(YLTBuilding&, YLUnit*, CPlayer&)> sale;
  int64_t paid;   // < 0: computed by price
  // Consulted only when paid is negative, which is why the catalogue-priced rows pass -1.
  std::function<int64_t(const ShopTest&)> price;
  std::function<void(YLTBuilding&, YLUnit*)> goods;  // what the customer has afterwards
};

// Prepare hook for rows that need no setup.
void NoPrep(YLTBuilding&, YLUnit&) {}

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const SaleCase& test, std::ostream* out) { *out << test.name; }

// Supplies the test-name suffix, so every row's name must be unique and a valid identifier.
std::string CaseName(const ::testing::TestParamInfo<SaleCase>& info) { return info.param.name; }

class SaleTest : public ShopTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(SaleTest, ASaleTakesThePriceGivesTheShopAQuarterAndHandsOverTheGoods) {
  const SaleCase& test = GetParam();
  // A second shop of the same keyword at 20,20 serves the rows where the unit waits in another
  // shop of the same kind.
  YLTBuilding* shop = MakeBuilding(test.keyword, 0);
  YLTBuilding* other = MakeBuilding(test.keyword, 0, 20, 20);
  YLUnit* unit = nullptr;
  if (test.type != 0) {
    // Police-typed units belong to the police player; all others belong to player 1, who is also
    // the buyer.
    const int32_t owner = test.type == kShopPoliceType ? CLogic::kPolicePlayer : 1;
    unit = test.where == Where::kInside      ? Inside(shop, test.type, owner)
           : test.where == Where::kOtherShop ? Inside(other, test.type, owner)
                                             : OnMap(test.type, owner, 3, 3);
    ASSERT_NE(unit, nullptr);
    test.prepare(*shop, *unit);
  }
  // A known starting grade makes the shop's quarter visible. For example, a paid 100 must leave
  // 1000 + 100/4 = 1025.
  shop->SetInfoGrade(1000);
  Player(1).SetParam(ParamMoney, test.money);
  test.sale(*shop, unit, Player(1));
  const int64_t paid = test.paid >= 0 ? test.paid : test.price(*this);
  EXPECT_EQ(Player(1).GetMoney(), test.money - paid);
  // Integer division: the 5000 suit gives 1250, and any refused sale (paid 0) must leave the grade
  // at 1000.
  EXPECT_EQ(shop->GetInfoGrade(), 1000 + paid / 4);
  test.goods(*shop, unit);
}

// The reference dynamic_cast throws std::bad_cast if the row's keyword made another kind of
// building.
auto DopeSale = [](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
  dynamic_cast<YLTDopeHouse&>(shop).SellDopeToSelection(unit, &player);
};
// Builds a sale hook that captures the dose count. The unit is cast to a leader pointer, so these
// rows use kLeader.
auto LeaderDopeSale = [](int32_t amount) {
  return [amount](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
    dynamic_cast<YLTDopeHouse&>(shop).SellDopeToLeader(dynamic_cast<YLUnitLeader*>(unit), amount, &player);
  };
};
// Checks the leader's stock of doses rather than its Dope level.
auto Doses = [](int32_t doses) {
  return [doses](YLTBuilding&, YLUnit* unit) {
    EXPECT_EQ(dynamic_cast<YLUnitLeader*>(unit)->GetLeaderInfo()->DopeDoses, doses);
  };
};
auto PleasureSale = [](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
  dynamic_cast<YLTSexShop&>(shop).SellPleasure(unit, &player);
};
auto UpgradeSale = [](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
  dynamic_cast<YLTWeaponShop&>(shop).Upgrade(unit, &player);
};
auto AmmoSale = [](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
  dynamic_cast<YLTWeaponShop&>(shop).SellAmmo(unit, &player);
};
// Sells a girl of the given kind into the shop. The selected unit plays no part.
auto WhoreSale = [](int32_t kind) {
  return [kind](YLTBuilding& shop, YLUnit*, CPlayer& player) {
    dynamic_cast<YLTSexShop&>(shop).SellWhore(kind, &player);
  };
};
// The hangout sells a suit without any unit being selected.
auto SuitSale = [](YLTBuilding& shop, YLUnit*, CPlayer& player) {
  dynamic_cast<YLTSuitHangout&>(shop).SellSuit(&player);
};
// Placeholder for rows with a fixed paid, where it is never called.
auto NoPrice = [](const ShopTest&) -> int64_t { return 0; };
// Any positive Dope counts as a dose taken.
auto Doped = [](bool yes) {
  return [yes](YLTBuilding&, YLUnit* unit) { EXPECT_EQ(Unit(*unit).Dope > 0.0f, yes); };
};
// Exactly 0.2 stamina marks a served fan. The exact float comparison relies on the shop storing
// that very constant.
auto Served = [](bool yes) {
  return [yes](YLTBuilding&, YLUnit* unit) { EXPECT_EQ(Unit(*unit).Stamina == 0.2f, yes); };
};
auto Armed = [](int32_t level, int32_t ammo) {
  return [level, ammo](YLTBuilding&, YLUnit* unit) {
    EXPECT_EQ(Unit(*unit).Weapon, level);
    EXPECT_EQ(Unit(*unit).Ammo, ammo);
  };
};
// Prepare hook that sets the unit's weapon level and rounds before the sale.
auto SetArms = [](int32_t level, int32_t ammo) {
  return [level, ammo](YLTBuilding&, YLUnit& unit) {
    unit.SetWeaponGrade(level);
    unit.SetAmmo(ammo);
  };
};
// The units of a type inside the shop, and what its record still offers.
auto Holds = [](int32_t type, int32_t count, int32_t offered) {
  // Counts contained things by Gfx. SuitChick is the record's remaining offer: rows expect it to
  // start at 5 and drop by one per sale, for example 5 to 4.
  return [type, count, offered](YLTBuilding& shop, YLUnit*) {
    int32_t found = 0;
    for (int32_t index = 0; index < shop.GetContainedCount(); ++index) {
      found += shop.GetContainedThing(index)->Info->Gfx == type ? 1 : 0;
    }
    EXPECT_EQ(found, count);
    EXPECT_EQ(shop.GetBuildingInfo()->SuitChick, offered);
  };
};

// The rows pin the prices at their edges. A dose costs 100 (99 fails), five leader doses cost 500,
// and pleasure costs 25. Girls of kind 0 and 2 cost 200 and 1000, while kind 1 costs more than
// 499. A suit costs 5000, and a leader's four rounds (2 to 6) cost 60. Every refusal row expects
// no charge, no quarter and unchanged goods.
INSTANTIATE_TEST_SUITE_P(
    Shops, SaleTest,
    ::testing::Values(
        SaleCase{"DoseForAFan", "Dope1", kShopRat, Where::kInside, 100, NoPrep, DopeSale, 100, NoPrice, Doped(true)},
        SaleCase{"DoseTooPoor", "Dope1", kShopRat, Where::kInside, 99, NoPrep, DopeSale, 0, NoPrice, Doped(false)},
        SaleCase{"DoseInAnotherDopeHouse", "Dope1", kShopRat, Where::kOtherShop, 500, NoPrep, DopeSale, 0, NoPrice,
                 Doped(false)},
        SaleCase{"DoseNotInside", "Dope1", kShopRat, Where::kOnMap, 500, NoPrep, DopeSale, 0, NoPrice, Doped(false)},
        SaleCase{"DoseForPoliceIsNoHardCoreSale", "Dope1", kShopPoliceType, Where::kInside, 500, NoPrep, DopeSale, 0,
                 NoPrice, Doped(false)},
        SaleCase{"DopeForALeader", "Dope1", kLeader, Where::kInside, 500, NoPrep, LeaderDopeSale(5), 500, NoPrice,
                 Doses(5)},
        SaleCase{"DopeForALeaderTooPoor", "Dope1", kLeader, Where::kInside, 499, NoPrep, LeaderDopeSale(5), 0,
                 NoPrice, Doses(0)},
        SaleCase{"DopeForALeaderInAnotherDopeHouse", "Dope1", kLeader, Where::kOtherShop, 500, NoPrep,
                 LeaderDopeSale(5), 0, NoPrice, Doses(0)},
        // Beyond 99 doses the price would leave 32 bits; none is sold.
        SaleCase{"DopeForALeaderAbove99", "Dope1", kLeader, Where::kInside, 2000000000, NoPrep,
                 LeaderDopeSale(42949673), 0, NoPrice, Doses(0)},
        SaleCase{"NoDopeForALeader", "Dope1", kLeader, Where::kInside, 500, NoPrep, LeaderDopeSale(0), 0, NoPrice,
                 Doses(0)},
        SaleCase{"PleasureForAFan", "Girls1", kShopRat, Where::kInside, 25, NoPrep, PleasureSale, 25, NoPrice,
                 Served(true)},
        SaleCase{"PleasureTooPoor", "Girls1", kShopRat, Where::kInside, 24, NoPrep, PleasureSale, 0, NoPrice,
                 Served(false)},
        SaleCase{"PleasureForPoliceIsNoHardCoreSale", "Girls1", kShopPoliceType, Where::kInside, 500, NoPrep,
                 PleasureSale, 0, NoPrice, Served(false)},
        SaleCase{"GirlOfKind0", "Girls1", 0, Where::kInside, 200, NoPrep, WhoreSale(0), 200, NoPrice,
                 Holds(kChick, 1, 4)},
        SaleCase{"GirlOfKind1TooPoor", "Girls1", 0, Where::kInside, 499, NoPrep, WhoreSale(1), 0, NoPrice,
                 Holds(kChick, 0, 5)},
        SaleCase{"GirlOfKind2", "Girls1", 0, Where::kInside, 1000, NoPrep, WhoreSale(2), 1000, NoPrice,
                 Holds(kChick, 1, 4)},
        SaleCase{"SuitTooPoor", "Hotel1", 0, Where::kInside, 4999, NoPrep, SuitSale, 0, NoPrice,
                 Holds(kShopSuitType, 0, 5)},
        SaleCase{"NewSuit", "Hotel1", 0, Where::kInside, 5000, NoPrep, SuitSale, 5000, NoPrice,
                 [](YLTBuilding& shop, YLUnit* unit) {
                   // Reuses the Holds check, then expects the new suit, the only thing inside, to
                   // carry Last 1, as the hangout test below does after a sale to player 1.
                   Holds(kShopSuitType, 1, 4)(shop, unit);
                   EXPECT_EQ(dynamic_cast<YLUnitSuit*>(shop.GetContainedThing(0))->Last, 1);
                 }},
        SaleCase{"NoSuitLeft", "Hotel1", 0, Where::kInside, 5000,
                 NoPrep, [](YLTBuilding& shop, YLUnit* unit, CPlayer& player) {
                   // Empties the offer before selling, so the hangout has no suit to hand over and
                   // must not charge.
                   shop.GetBuildingInfo()->SuitChick = 0;
                   SuitSale(shop, unit, player);
                 },
                 0, NoPrice, Holds(kShopSuitType, 0, 0)},
        SaleCase{"UpgradeToLevel1", "Weapon1", kShopRat, Where::kInside, 100000, NoPrep, UpgradeSale, -1,
                 [](const ShopTest& test) -> int64_t { return test.PriceOf(kShopRat, 1); },
                 [](YLTBuilding&, YLUnit* unit) { EXPECT_EQ(Unit(*unit).Weapon, 1); }},
        SaleCase{"UpgradeNotInside", "Weapon1", kShopRat, Where::kOnMap, 100000, NoPrep, UpgradeSale, 0, NoPrice,
                 Armed(0, 0)},
        SaleCase{"UpgradeAboveTheShopsLevel", "Weapon1", kShopRat, Where::kInside, 100000,
                 [](YLTBuilding& shop, YLUnit& unit) {
                   // Caps the shop at level 1 while the unit already holds level 1, leaving
                   // nothing higher to buy.
                   dynamic_cast<YLTWeaponShop&>(shop).SetTechnologyLevel(1);
                   unit.SetWeaponGrade(1);
                 },
                 UpgradeSale, 0, NoPrice, Armed(1, 0)},
        SaleCase{"UpgradeOfAChick", "Weapon1", kChick, Where::kInside, 100000, NoPrep, UpgradeSale, 0, NoPrice,
                 Armed(0, 0)},
        SaleCase{"UpgradeOfAYobbozerComesWithRounds", "Weapon1", kYobbozer, Where::kInside, 100000, NoPrep,
                 UpgradeSale, -1, [](const ShopTest& test) -> int64_t { return test.PriceOf(kYobbozer, 1); },
                 Armed(1, 3)},
        SaleCase{"UnaffordableUpgradeKeepsTheRounds", "Weapon1", kYobbozer, Where::kInside, 0, NoPrep, UpgradeSale,
                 0, NoPrice, Armed(0, 0)},
        SaleCase{"RoundsForALeader", "Weapon1", kLeader, Where::kInside, 1000, SetArms(1, 2), AmmoSale, 60, NoPrice,
                 Armed(1, 6)},
        SaleCase{"RoundsForALeaderTooPoor", "Weapon1", kLeader, Where::kInside, 59, SetArms(1, 2), AmmoSale, 0,
                 NoPrice, Armed(1, 2)},
        // Six less a hugely negative count of rounds is priced in 64 bits.
        SaleCase{"RoundsForALeaderBeyondAnyPurse", "Weapon1", kLeader, Where::kInside, 1000000000,
                 SetArms(1, INT32_MIN + 10), AmmoSale, 0, NoPrice, Armed(1, INT32_MIN + 10)},
        SaleCase{"RoundsForAnUnarmedLeader", "Weapon1", kLeader, Where::kInside, 1000, SetArms(0, 2), AmmoSale, 0,
                 NoPrice, Armed(0, 2)},
        SaleCase{"RoundsForAYobbozerByItsLevelsWeapon", "Weapon1", kYobbozer, Where::kInside, 100000,
                 SetArms(2, 1), AmmoSale, -1,
                 [](const ShopTest& test) -> int64_t {
                   // Rounds are priced at a third of the yobbozer's level-2 weapon slot, truncated
                   // before the multiply. Two rounds are bought (1 to 3). For example, a slot
                   // price of 301 gives 100 per round, so 200.
                   return int64_t{test.SlotPrice(WeaponSlot::OfLevel(kYobbozer, 2)) / 3} * 2;
                 },
                 Armed(2, 3)}),
    CaseName);

TEST_F(ShopTest, TheYobbozersRoundsCostWhatTheirWeaponOfThatLevelPricesAndNotThePlainLevel) {
  // Slot 61 is the yobbozer's weapon of level 0; its rounds' weapon at
  // level w stands in slot 61 + w.
  EXPECT_EQ(WeaponSlot::OfLevel(kYobbozer, 0), 61);
  // Each level gets a fresh shop and yobbozer at x = 15, 20, 25, so earlier purchases do not carry
  // over.
  for (int32_t level = 1; level <= 3; ++level) {
    auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0, 10 + 5 * level, 10);
    YLUnit* yob = Inside(shop, kYobbozer, 1);
    yob->SetWeaponGrade(level);
    // Money is reset each pass, so the deduction is measured against 1000000 for that level alone.
    Player(1).SetParam(ParamMoney, 1000000);
    shop->SellAmmo(yob, &Player(1));
    // Three rounds at a third of slot 61 + level each, truncated per round before the multiply.
    const int64_t price = int64_t{SlotPrice(61 + level) / 3} * 3;
    // Guards against a zero price, which would let the money check pass trivially.
    EXPECT_GT(price, 0) << level;
    EXPECT_EQ(Player(1).GetMoney(), 1000000 - price) << level;
  }
}

// A civilian's type is a string-library index, past the catalogue's types.
TEST_F(ShopTest, ACivilianGetsNoWeaponFromTheShop) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  // AddString's returned index serves as the unit's type, which lies past the catalogue's types.
  YLUnit* civilian = Inside(shop, logic.AddString("Innocent07"), 1);
  Player(1).SetParam(ParamMoney, 100000);
  // The upgrade must neither arm the civilian nor charge for it.
  shop->Upgrade(civilian, &Player(1));
  EXPECT_EQ(Unit(*civilian).Weapon, 0);
  EXPECT_EQ(Player(1).GetMoney(), 100000);
}

TEST_F(ShopTest, AGirlOfAKindOutsideZeroToTwoIsRefusedAndAnEmptyShopSellsNone) {
  auto* shop = MakeBuilding<YLTSexShop>("Girls1", 0);
  Player(1).SetParam(ParamMoney, 100000);
  // Logged returns whatever the lambda writes to the log, so both refusals can be searched in it.
  const std::string log = Logged([&] {
    shop->SellWhore(3, &Player(1));
    shop->SellWhore(-1, &Player(1));
  });
  // The message names the shop by its Tid, so the expected text is built from it.
  EXPECT_NE(log.find("YLTSexShop::SellWhore: sex shop " + std::to_string(shop->GetTid()) + " has no girl of kind 3\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("has no girl of kind -1\n"), std::string::npos) << log;
  // With the offer at zero, a valid kind is still refused without a charge or a new girl.
  shop->GetBuildingInfo()->SuitChick = 0;
  shop->SellWhore(1, &Player(1));
  EXPECT_EQ(shop->GetContainedCount(), 0);
  EXPECT_EQ(Player(1).GetMoney(), 100000);

  // Restores one girl to the offer, so this kind-1 sale goes through.
  shop->GetBuildingInfo()->SuitChick = 1;
  shop->SellWhore(1, &Player(1));
  ASSERT_EQ(shop->GetContainedCount(), 1);
  auto* chick = dynamic_cast<YLUnitChick*>(shop->GetContainedThing(0));
  ASSERT_NE(chick, nullptr);
  // The girl's Grade equals the kind that was sold.
  EXPECT_EQ(chick->Grade, 1);
  EXPECT_EQ(chick->FlirtsAllowed, 4);
  // Kind 1 costs 500, which is why the 499 row in the sale table is refused.
  EXPECT_EQ(Player(1).GetMoney(), 100000 - 500);
  tString text;
  // The debug line reports 0 although one girl stands inside, following the emptied offer rather
  // than the contained count.
  shop->GetDebugText(text);
  EXPECT_EQ(std::string(text.text), "sexshop: 0 whores\n");
}

TEST_F(ShopTest, ADopeAmountOutsideOneTo99IsRefusedAndLogged) {
  auto* house = MakeBuilding<YLTDopeHouse>("Dope1", 0);
  auto* leader = Inside<YLUnitLeader>(house, kLeader, 1);
  Player(1).SetParam(ParamMoney, 100000);
  // Both 100 and -3 lie outside 1 to 99 and must be refused and logged without a charge.
  const std::string log = Logged([&] {
    house->SellDopeToLeader(leader, 100, &Player(1));
    house->SellDopeToLeader(leader, -3, &Player(1));
  });
  const std::string prefix = "YLTDopeHouse::SellDopeToLeader: dope house " + std::to_string(house->GetTid());
  EXPECT_NE(log.find(prefix + " refuses 100 doses\n"), std::string::npos) << log;
  EXPECT_NE(log.find(prefix + " refuses -3 doses\n"), std::string::npos) << log;
  EXPECT_EQ(Player(1).GetMoney(), 100000);
  // 99, the upper edge, is accepted at 100 per dose: 9900.
  house->SellDopeToLeader(leader, 99, &Player(1));
  EXPECT_EQ(leader->GetLeaderInfo()->DopeDoses, 99);
  EXPECT_EQ(Player(1).GetMoney(), 100000 - 9900);
}

TEST_F(ShopTest, LootingTheDopeHouseDopesTheFansAndStocksTheLeader) {
  auto* house = MakeBuilding<YLTDopeHouse>("Dope1", 0);
  YLUnit* rat = Inside(house, kShopRat, 1);
  auto* leader = Inside<YLUnitLeader>(house, kLeader, 1);
  // Looting gives the leader 20 doses to keep and doses the rat, but leaves the leader's own Dope
  // at zero. ParamDopeUsed is expected to be 2 with these two units inside.
  house->TakeMoney();
  EXPECT_EQ(leader->GetLeaderInfo()->DopeDoses, 20);
  EXPECT_EQ(Unit(*leader).Dope, 0.0f);
  EXPECT_GT(Unit(*rat).Dope, 0.0f);
  EXPECT_EQ(Player(1).GetParam(ParamDopeUsed), 2);
}

TEST_F(ShopTest, ASuitWaitingInTheHangoutChangesSidesIsRearmedAndLeaves) {
  auto* hangout = MakeBuilding<YLTSuitHangout>("Hotel1", 0);
  // The suit starts owned by player 0, run down: bomb used, no rounds and half its hp.
  auto* suit = Inside<YLUnitSuit>(hangout, kShopSuitType, 0);
  suit->BombFlag = YLUnitSuit::kBombUsed;
  suit->SetAmmo(0);
  suit->Info->Hp = 0.5f;
  Player(1).SetParam(ParamMoney, 6000);
  // The sale takes the waiting suit instead of making a new one, hands it to player 1, rearms it,
  // heals it and charges 5000.
  hangout->SellSuit(&Player(1));
  EXPECT_EQ(suit->GetOwner(), 1);
  EXPECT_EQ(suit->Last, 1);
  EXPECT_EQ(suit->BombFlag, YLUnitSuit::kArmed);
  EXPECT_EQ(Unit(*suit).Ammo, 1);
  EXPECT_EQ(suit->Info->Hp, 1.0f);
  EXPECT_EQ(Player(1).GetMoney(), 1000);
  EXPECT_EQ(hangout->GetBuildingInfo()->SuitChick, 5) << "no new suit was made";
  // The suit's plan must gain a first step whose Param1 is the hangout's Tid. Action and
  // motivation are pinned at the values shown.
  const PsychicPlanItem* step = suit->Plan.child;
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Action, 17);
  EXPECT_EQ(step->Param1, hangout->GetTid());
  EXPECT_FLOAT_EQ(step->Motivation, 0.8f);
}

TEST_F(ShopTest, TheWeaponShopsLevelStaysWithinZeroToThree) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  // A new weapon shop starts at level 3.
  EXPECT_EQ(shop->tech, 3);
  // Clamping to 0..3: 7 is kept as 3, -2 as 0, and 2 stays 2.
  for (const auto& [level, kept] : std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {-2, 0}, {2, 2}}) {
    shop->SetTechnologyLevel(level);
    EXPECT_EQ(shop->tech, kept) << level;
  }
}

TEST_F(ShopTest, TheTechLevelItemSetsTheLibrarysLevelAndEveryWeaponShops) {
  auto* first = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  auto* second = MakeBuilding<YLTWeaponShop>("Weapon2", 0, 20, 20);
  LogicPlanTechLevel(1).Execute(&logic);
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 1);
  EXPECT_EQ(first->tech, 1);
  EXPECT_EQ(second->tech, 1);
  LogicPlanTechLevel(7).Execute(&logic);
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 7);
  EXPECT_EQ(first->tech, 3);
  // The level is static state shared across tests, so it is restored to the default.
  CLogic::SetTechnologyLevel(CLogic::kDefaultTechLevel);
}

TEST_F(ShopTest, LootingAWeaponShopArmsTheFansInsideButChicksAndSuits) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  // Looting arms up to the shop's level, here 2.
  shop->SetTechnologyLevel(2);
  YLUnit* rat = Inside(shop, kShopRat, 1);
  YLUnit* leader = Inside(shop, kLeader, 1);
  YLUnit* chick = Inside(shop, kChick, 1);
  YLUnit* suit = Inside(shop, kShopSuitType, 1);
  // The leader's rounds go from 1 to 4 in the loot, while the rat gets the level but no rounds.
  leader->SetAmmo(1);
  const int32_t suitAmmo = Unit(*suit).Ammo;
  // TakeMoney returns the shop's grade, here 300.
  shop->SetInfoGrade(300);
  EXPECT_EQ(shop->TakeMoney(), 300);
  EXPECT_EQ(Unit(*rat).Weapon, 2);
  EXPECT_EQ(Unit(*rat).Ammo, 0);
  EXPECT_EQ(Unit(*leader).Weapon, 2);
  EXPECT_EQ(Unit(*leader).Ammo, 4);
  // Chicks and suits are left as they were, including the suit's rounds.
  EXPECT_EQ(Unit(*chick).Weapon, 0);
  EXPECT_EQ(Unit(*suit).Weapon, 0);
  EXPECT_EQ(Unit(*suit).Ammo, suitAmmo);
}

TEST_F(ShopTest, AKickThatWrecksAWeaponShopFromInsideLootsItForTheKickersSide) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  YLUnit* rat = Inside(shop, kShopRat, 1);
  shop->SetInfoGrade(700);
  // No armor and 0.05 hp let a single kick wreck the shop.
  shop->Info->Armor = 0.0f;
  shop->Info->Hp = 0.05f;
  Player(1).SetParam(ParamMoney, 0);
  // The kicker's side (player 1) takes the 700 grade, the grade drops to 0, and the rat is armed
  // at kMaxTech. The wreck is counted in ParamWeaponShopsWrecked.
  logic.ApplyKick(rat, shop);
  EXPECT_NE(shop->Info->Status & StatusWrecked, 0u);
  EXPECT_EQ(Player(1).GetMoney(), 700);
  EXPECT_EQ(shop->GetInfoGrade(), 0);
  EXPECT_EQ(Unit(*rat).Weapon, YLTWeaponShop::kMaxTech);
  EXPECT_EQ(Player(1).GetParam(ParamWeaponShopsWrecked), 1);
}

TEST_F(ShopTest, LootingTheSexShopServesTheFansInside) {
  auto* shop = MakeBuilding<YLTSexShop>("Girls1", 0);
  YLUnit* rat = Inside(shop, kShopRat, 1);
  // Looting serves the fan inside (stamina 0.2) and counts one in ParamWhoresFucked.
  shop->TakeMoney();
  EXPECT_EQ(Unit(*rat).Stamina, 0.2f);
  EXPECT_EQ(Player(1).GetParam(ParamWhoresFucked), 1);
}

TEST_F(ShopTest, OrdersReachTheShopsTrade) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  auto* pub = MakeBuilding<YLTPub>("Pub1", 1, 20, 20);
  YLUnit* rat = Inside(shop, kShopRat, 1);
  Player(1).SetParam(ParamMoney, 100000);
  // The upgrade order acts on player 1's selection, so the rat is selected first.
  ASSERT_TRUE(Player(1).SelectThing(rat->GetTid()));
  // Package wraps the generated order bytes, and AcceptOrder must take them.
  order_testing::Package upgrade(GenerateUpgradeSelectionOrder(1, shop->GetTid()));
  ASSERT_TRUE(AcceptOrder(upgrade.get()));
  EXPECT_EQ(Unit(*rat).Weapon, 1);
  // The beer order puts one thing in the pub and charges the 100 it names, on top of the level-1
  // upgrade.
  order_testing::Package beer(GenerateGiveBeerOrder(1, pub->GetTid(), 100));
  ASSERT_TRUE(AcceptOrder(beer.get()));
  EXPECT_EQ(pub->GetContainedCount(), 1);
  EXPECT_EQ(Player(1).GetMoney(), 100000 - PriceOf(kShopRat, 1) - 100);
}

// ---- The shack ----

class ShackTest : public ShopTest {
 protected:
  // Every shack test starts with a fresh shack at the default spot. The ASSERT stops the test if
  // the shack could not be made.
  void SetUp() override {
    ShopTest::SetUp();
    shack = MakeBuilding<YLTLoods>("Shack1", 0);
    ASSERT_NE(shack, nullptr);
  }
  ShackInfo& Stock() { return *shack->GetShackInfo(); }
  // Whether player 1 heard its money again, unchanged.
  bool MoneyReported() {
    // Looks for the exact triple {1, ParamMoney, current money} among the parameters heard.
    // Callers clear heard first, so only reports from the call under test count.
    for (const auto& heardParameter : heard.parameters) {
      if (heardParameter == std::vector<int32_t>{1, ParamMoney, Player(1).GetMoney()}) {
        return true;
      }
    }
    return false;
  }
  YLTLoods* shack = nullptr;
};

struct ShackUpgradeCase {
  int32_t type;
  int32_t weapon;  // the unit's level before
  int32_t molotovs;
  // The stock of weapons that arms a rat.
  int32_t weaponCount;
  // The stock of guns that arms a leader.
  int32_t guns;
  int32_t level;  // afterwards
  int32_t ammo;   // afterwards
  int32_t molotovsLeft;
  int32_t weaponCountLeft;
  int32_t gunsLeft;
};

class ShackUpgradeTest : public ShackTest, public ::testing::WithParamInterface<ShackUpgradeCase> {};

// The shack's Upgrade takes no player and no money, and arms only from its stock.
TEST_P(ShackUpgradeTest, TheShackArmsFromItsStockByUnitType) {
  const ShackUpgradeCase& test = GetParam();
  Stock().Molotovs = test.molotovs;
  Stock().WeaponCount = test.weaponCount;
  Stock().Guns = test.guns;
  YLUnit* unit = Inside(shack, test.type, 1);
  unit->SetWeaponGrade(test.weapon);
  // Rounds start at zero, so the expected ammo is exactly what the shack hands over.
  unit->SetAmmo(0);
  heard.parameters.clear();
  shack->Upgrade(unit);
  EXPECT_EQ(Unit(*unit).Weapon, test.level);
  EXPECT_EQ(Unit(*unit).Ammo, test.ammo);
  EXPECT_EQ(Stock().Molotovs, test.molotovsLeft);
  EXPECT_EQ(Stock().WeaponCount, test.weaponCountLeft);
  EXPECT_EQ(Stock().Guns, test.gunsLeft);
}

// Yobbozers take up to three molotovs as rounds and rise to level 2: with 2 molotovs, ammo 2 and
// none left; from level 1 with 5, ammo 3 and 2 left. A rat uses one weapon to reach level 2, and a
// rat already at 3 takes nothing. A leader uses one gun for level 2 and 3 rounds. Chicks and suits
// take nothing, and an empty stock changes nothing.
INSTANTIATE_TEST_SUITE_P(Shack, ShackUpgradeTest,
                         ::testing::Values(
                             // type, level, molotovs, weapons, guns -> level, ammo, molotovs, weapons, guns
                             ShackUpgradeCase{kYobbozer, 0, 2, 6, 1, 2, 2, 0, 6, 1},
                             ShackUpgradeCase{kYobbozer, 1, 5, 6, 1, 2, 3, 2, 6, 1},
                             ShackUpgradeCase{kYobbozer, 0, 0, 6, 1, 0, 0, 0, 6, 1},
                             ShackUpgradeCase{kShopRat, 0, 5, 1, 1, 2, 0, 5, 0, 1},
                             ShackUpgradeCase{kShopRat, 0, 5, 0, 1, 0, 0, 5, 0, 1},
                             ShackUpgradeCase{kShopRat, 3, 5, 6, 1, 3, 0, 5, 6, 1},
                             ShackUpgradeCase{kLeader, 0, 5, 6, 1, 2, 3, 5, 6, 0},
                             ShackUpgradeCase{kLeader, 0, 5, 6, 0, 0, 0, 5, 6, 0},
                             ShackUpgradeCase{kChick, 0, 5, 6, 1, 0, 0, 5, 6, 1},
                             ShackUpgradeCase{kShopSuitType, 0, 5, 6, 1, 0, 0, 5, 6, 1}));

TEST_F(ShackTest, EachSaleIsFreeAndTheOwnerHearsItsMoneyAgain) {
  YLUnit* rat = Inside(shack, kShopRat, 1);
  Player(1).SetParam(ParamMoney, 777);
  heard.parameters.clear();
  // A dose comes from the stock (35 to 34) at no charge, yet the owner still hears its money
  // again.
  shack->SellDopeToSelection(rat);
  EXPECT_EQ(Stock().Dope, 34);
  EXPECT_GT(Unit(*rat).Dope, 0.0f);
  EXPECT_EQ(Player(1).GetMoney(), 777);
  EXPECT_TRUE(MoneyReported());

  YLUnit* police = Inside(shack, kShopPoliceType, CLogic::kPolicePlayer);
  // A police unit is not hard-core, so the stock stays at 34.
  shack->SellDopeToSelection(police);
  EXPECT_EQ(Stock().Dope, 34) << "no hard-core unit";

  YLUnit* leader = Inside(shack, kLeader, 1);
  leader->SetAmmo(2);
  Stock().Ammo = 3;
  heard.parameters.clear();
  // The leader takes the whole stock of 3 rounds, going from 2 to 5.
  shack->SellAmmo(leader);
  EXPECT_EQ(Unit(*leader).Ammo, 5);
  EXPECT_EQ(Stock().Ammo, 0);
  EXPECT_TRUE(MoneyReported());
  leader->SetAmmo(9);
  Stock().Ammo = 4;
  shack->SellAmmo(leader);
  EXPECT_EQ(Unit(*leader).Ammo, 9);
  EXPECT_EQ(Stock().Ammo, 4) << "a leader with more than six gives nothing back";

  // With one molotov, a level-2 yobbozer's rounds go from 1 to 3 and its level stays 2.
  YLUnit* yob = Inside(shack, kYobbozer, 1);
  yob->SetWeaponGrade(2);
  yob->SetAmmo(1);
  Stock().Molotovs = 1;
  shack->SellAmmo(yob);
  EXPECT_EQ(Stock().Molotovs, 0);
  EXPECT_EQ(Unit(*yob).Ammo, 3);
  EXPECT_EQ(Unit(*yob).Weapon, 2);
}

TEST_F(ShackTest, ALeaderTakesDopeUpToTheStockAndAnAmountOutsideOneTo99IsRefused) {
  auto* leader = Inside<YLUnitLeader>(shack, kLeader, 1);
  // 0, -5 and 100 are all refused. Only the -5 message is checked, but the stock and the doses
  // must stay untouched after all three.
  const std::string log = Logged([&] {
    shack->SellDopeToLeader(leader, 0);
    shack->SellDopeToLeader(leader, -5);
    shack->SellDopeToLeader(leader, 100);
  });
  EXPECT_NE(log.find("YLTLoods::SellDopeToLeader: shack " + std::to_string(shack->GetTid()) + " refuses -5 doses\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(Stock().Dope, 35);
  EXPECT_EQ(leader->GetLeaderInfo()->DopeDoses, 0);
  heard.parameters.clear();
  // Asking for 40 with 35 in stock gives 35 and empties the stock.
  shack->SellDopeToLeader(leader, 40);
  EXPECT_EQ(Stock().Dope, 0);
  EXPECT_EQ(leader->GetLeaderInfo()->DopeDoses, 35);
  EXPECT_TRUE(MoneyReported());
}

TEST_F(ShackTest, AServedUnitMustStandInsideAndADestroyedShackLosesItsStock) {
  // The rat stands on the map, not inside, so neither the dose nor the upgrade may touch the stock
  // of 35 dope and 6 weapons.
  YLUnit* rat = OnMap(kShopRat, 1, 3, 3);
  shack->SellDopeToSelection(rat);
  shack->Upgrade(rat);
  EXPECT_EQ(Stock().Dope, 35);
  EXPECT_EQ(Stock().WeaponCount, 6);
  EXPECT_TRUE(shack->CanEnter(rat));
  EXPECT_FALSE(shack->PlaceKindA());
  EXPECT_TRUE(shack->PlaceKindB());
  tString text;
  shack->GetDebugText(text);
  EXPECT_EQ(std::string(text.text), "shack");
  // Destroying the shack must zero every stock field; their sum is checked to be 0.
  shack->Destroy();
  EXPECT_EQ(Stock().Ammo + Stock().Dope + Stock().Guns + Stock().Molotovs + Stock().WeaponCount +
                Stock().WeaponGrade,
            0);
}

// ---- Stored forms ----

TEST_F(ShopTest, EveryBuildingKindSurvivesAStreamRoundTrip) {
  // Each kind gets non-default values in its own fields, then is saved, loaded and saved again.
  // Both byte streams must match, and the kind-specific fields must come back.
  for (const char* keyword : {"Home1", "Bank1", "PDept", "Public1", "Pub1", "Dope1", "Girls1", "Hotel1", "Weapon1",
                              "Shack1"}) {
    // Thing turns the created info into its YLThing; the same 10,10 spot is used for every kind.
    YLThing* building = Thing(logic.CreateThing(keyword, 10, 10, 0, 0, 1));
    ASSERT_NE(building, nullptr) << keyword;
    if (auto* hangout = dynamic_cast<YLTSuitHangout*>(building)) {
      hangout->Suit = 42;
    }
    if (auto* shop = dynamic_cast<YLTWeaponShop*>(building)) {
      shop->SetTechnologyLevel(2);
    }
    if (auto* shack = dynamic_cast<YLTLoods*>(building)) {
      shack->GetShackInfo()->Guns = 9;
    }
    building->SetInfoGrade(321);
    const Bytes saved = SaveOne(*building);
    Loaded copy = LoadOne(saved);
    auto* loaded = dynamic_cast<YLThing*>(copy.get());
    ASSERT_NE(loaded, nullptr) << keyword;
    EXPECT_STREQ(loaded->GetClassName(), building->GetClassName());
    EXPECT_EQ(SaveOne(*loaded), saved) << keyword;
    EXPECT_EQ(loaded->GetInfoGrade(), building->GetInfoGrade()) << keyword;
    if (auto* hangout = dynamic_cast<YLTSuitHangout*>(loaded)) {
      EXPECT_EQ(hangout->Suit, 42);
    }
    if (auto* shop = dynamic_cast<YLTWeaponShop*>(loaded)) {
      EXPECT_EQ(shop->tech, 2);
    }
    if (auto* shack = dynamic_cast<YLTLoods*>(loaded)) {
      EXPECT_EQ(shack->GetShackInfo()->Guns, 9);
    }
    // Each building is destroyed before the next kind is made at the same spot.
    logic.DestroyThing(building->Info.get());
  }
  // The factory makes public buildings as plain ones; the class stands on
  // its own.
  YLTPublicBuilding plain;
  // The standalone public building needs an info before its grade can be set.
  plain.CreateInfo(0);
  plain.SetInfoGrade(7);
  const Bytes saved = SaveOne(plain);
  Loaded copy = LoadOne(saved);
  ASSERT_NE(dynamic_cast<YLTPublicBuilding*>(copy.get()), nullptr);
  EXPECT_EQ(dynamic_cast<YLTPublicBuilding*>(copy.get())->GetInfoGrade(), 7);
  // Resaving the loaded copy must give back the same bytes.
  EXPECT_EQ(SaveOne(*copy), saved);
}

TEST_F(ShopTest, LoadingAWeaponShopSetsTheTechnologyLevelAndAStreamWithoutTheLevelKeepsThree) {
  auto* shop = MakeBuilding<YLTWeaponShop>("Weapon1", 0);
  // The shop is saved at level 1, then the global level is set to 3 before loading.
  shop->SetTechnologyLevel(1);
  Bytes saved = SaveOne(*shop);
  CLogic::SetTechnologyLevel(3);
  // Loading a weapon shop pushes its level into the process-wide level, which becomes 1.
  Loaded copy = LoadOne(saved);
  ASSERT_NE(dynamic_cast<YLTWeaponShop*>(copy.get()), nullptr);
  EXPECT_EQ(dynamic_cast<YLTWeaponShop*>(copy.get())->tech, 1);
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 1);

  // With the tech field cut from the stream, the loaded shop falls back to 3 and the global level
  // stays at 2.
  ASSERT_TRUE(Cut(saved, "tech:", 4));
  CLogic::SetTechnologyLevel(2);
  Loaded older = LoadOne(saved);
  ASSERT_NE(dynamic_cast<YLTWeaponShop*>(older.get()), nullptr);
  EXPECT_EQ(dynamic_cast<YLTWeaponShop*>(older.get())->tech, 3);
  EXPECT_EQ(CLogic::GetTechnologyLevel(), 2);
  // Restores the shared static level for later tests.
  CLogic::SetTechnologyLevel(CLogic::kDefaultTechLevel);
}

}  // namespace
