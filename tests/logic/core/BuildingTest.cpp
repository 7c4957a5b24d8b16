// Buildings over frames: damage, breaking, trashing and repair; who may
// enter and who owns a building; the bank's burglary; the move table.

#include <ostream>
#include <string>
#include <vector>

#include "BuildingFixture.h"
#include "logic/core/YLConfig.h"
#include "logic/world/YLUnitLeader.h"

namespace {

using building_testing::BuildingTest;

constexpr int32_t kRat = 1;
constexpr int32_t kPoliceType = 5;
constexpr int32_t kSuitType = 4;

// Armor halves the hit: 0.41 - 0.1 × (1 - 0.5) = 0.36. That is below the breaking point, yet the
// state stays normal until the next Propagate.
TEST_F(BuildingTest, AHitBringsItBelowTheBreakingPointAndTheNextTickBreaksItKillingAllButTheShopOwner) {
  // The owner passed as 1 is the side the keeper and both rats belong to, so the break, not
  // ownership, decides who survives.
  YLTBuilding* home = MakeBuilding("Home1", 1);
  YLUnit* keeper = ShopOwnerInside(home);
  YLUnit* first = Inside(home, kRat, 1);
  YLUnit* second = Inside(home, kRat, 1);
  home->Info->Hp = 0.41f;
  home->Info->Armor = 0.5f;

  EXPECT_TRUE(home->TakeDamage(0.1f));
  EXPECT_NEAR(home->Info->Hp, 0.36f, 1e-6f);
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateNormal);
  // Frighten records the attacker. The break consumes it, so TakeLastAttacker returns 0
  // afterwards.
  home->Frighten(0.5f, first->GetTid());
  EXPECT_EQ(home->LastAttacker, first->GetTid());

  // Cleared so that only what the break reports is compared.
  heard.actions.clear();
  EXPECT_TRUE(home->Propagate());
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateBroken);
  // The move number follows the state because each entry of the building move table has a code
  // equal to its state number.
  EXPECT_EQ(home->Info->MoveNumber, YLTBuilding::kStateBroken);
  EXPECT_EQ(heard.actions, (std::vector<std::vector<int32_t>>{{home->GetTid(), YLTBuilding::kStateBroken}}));
  EXPECT_EQ(heard.speech, (std::vector<std::vector<int32_t>>{{3, home->GetTid(), 8, 0}}));
  EXPECT_EQ(home->TakeLastAttacker(), 0);
  EXPECT_FALSE(Alive(*first));
  EXPECT_FALSE(Alive(*second));
  EXPECT_TRUE(Alive(*keeper));
  // The break leaves only the keeper in the contents, at index 0.
  ASSERT_EQ(home->GetContainedCount(), 1);
  EXPECT_EQ(home->GetContainedThing(0), keeper);

  // Broken: damage changes nothing; it mends until above 0.95.
  const float hp = home->Info->Hp;
  // A broken building ignores ordinary damage: TakeDamage returns false and Hp stays as it was.
  EXPECT_FALSE(home->TakeDamage(0.3f));
  EXPECT_EQ(home->Info->Hp, hp);
  // At exactly 0.95 one tick mends past the threshold, but the state only turns normal on the tick
  // after. The state change lags the mending by one tick.
  home->Info->Hp = 0.95f;
  home->Propagate();
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateBroken);
  EXPECT_GT(home->Info->Hp, 0.95f);
  home->Propagate();
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateNormal);
}

TEST_F(BuildingTest, ANormalBuildingMendsUpToFullHealthAndTheLogicsFramesDriveIt) {
  YLTBuilding* home = MakeBuilding("Home1", 0);
  // A mending step larger than the remaining gap must land on exactly 1.0.
  home->Info->Hp = 0.99995f;
  ASSERT_TRUE(logic.Compute());
  EXPECT_EQ(home->Info->Hp, 1.0f);
  home->Info->Hp = 0.3f;
  ASSERT_TRUE(logic.Compute());
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateBroken);
  // Compute breaks a building at Hp 0.3 without removing it from the things.
  EXPECT_NE(logic.GetThing(home->GetTid()), nullptr) << "a building at 0.3 stays in the game";
}

TEST_F(BuildingTest, HeavyDamageTrashesItAndItRepairsOnlyOnceEmptied) {
  YLTBuilding* home = MakeBuilding("Home1", 1);
  home->Info->Armor = 0.5f;
  // Grade 0 here makes the final check show that repair restores the grade to the configured money
  // for the building's graphics.
  home->SetInfoGrade(0);
  home->Info->Hp = 0.3f;
  home->Propagate();
  ASSERT_EQ(home->GetState(), YLTBuilding::kStateBroken);

  // With armor 0.5, heavy damage of 0.2 is not enough to wreck the building from 0.3. A full 1.0
  // is enough and sets StatusWrecked.
  EXPECT_FALSE(home->TakeHeavyDamage(0.2f));
  EXPECT_TRUE(home->TakeHeavyDamage(1.0f));
  EXPECT_NE(home->Info->Status & StatusWrecked, 0u);
  EXPECT_FALSE(home->TakeHeavyDamage(1.0f)) << "nothing left to take";
  // The wreck only becomes the trashed state on the next tick. Trashing also clears the owner and
  // zeroes Hp.
  home->Propagate();
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateTrashed);
  EXPECT_EQ(home->GetOwner(), 0);
  EXPECT_EQ(home->Info->Hp, 0.0f);

  // Units other than a shop owner inside keep a trashed building from starting repair; 500 ticks
  // change nothing.
  YLUnit* first = Inside(home, kRat, 2);
  YLUnit* second = Inside(home, kRat, 2);
  for (int32_t tick = 0; tick < 500; ++tick) {
    home->Propagate();
  }
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateTrashed);
  EXPECT_EQ(home->Info->Hp, 0.0f);

  // Both units are put back on the map at separate cells; only then can repair begin.
  ASSERT_TRUE(logic.LeaveThing(first->Info.get(), 3, 3, 0, 0));
  ASSERT_TRUE(logic.LeaveThing(second->Info.get(), 4, 4, 0, 0));
  int32_t ticks = 0;
  while (home->GetState() != YLTBuilding::kStateNormal && ticks < 5000) {
    home->Propagate();
    ++ticks;
  }
  EXPECT_EQ(home->GetState(), YLTBuilding::kStateNormal);
  EXPECT_EQ(home->Info->Hp, 1.0f);
  EXPECT_EQ(home->GetInfoGrade(), logic.Config->GetBuildingMoney(home->Info->Gfx));
  EXPECT_EQ(home->Info->Status & StatusWrecked, 0u);
  // 0.03 at 0.0005 a tick, then 0.97 at 0.0007 a tick.
  EXPECT_GT(ticks, 1400);
  // 0.03 / 0.0005 = 60 ticks and 0.97 / 0.0007 ≈ 1386 ticks make about 1446, which the bounds
  // bracket.
  EXPECT_LT(ticks, 1600);
}

// A shop owner inside does not block repair the way other occupants do.
TEST_F(BuildingTest, ATrashedBuildingWithOnlyItsShopOwnerInsideRepairs) {
  YLTBuilding* shop = MakeBuilding("Shop1", 0);
  ShopOwnerInside(shop);
  // SetState forces the state directly, bypassing damage.
  SetState(*shop, YLTBuilding::kStateTrashed);
  shop->Info->Hp = 0.0f;
  for (int32_t tick = 0; tick < 100; ++tick) {
    shop->Propagate();
  }
  // Within 100 ticks the shop has only reached the repair state, not normal.
  EXPECT_EQ(shop->GetState(), YLTBuilding::kStateRepair);
}

TEST_F(BuildingTest, ABurgledBankIsTrashedItsBurglarCarriesTheLootAndNobodyGetsTheMoney) {
  auto* bank = MakeBuilding<YLTBank>("Bank1", 0);
  // The grade is the bank's money; burglary drops it to 0 and marks the burglar.
  bank->SetInfoGrade(5000);
  YLUnit* rat = OnMap(kRat, 1, 3, 3);
  const int32_t money = Player(1).GetMoney();
  heard.actions.clear();
  bank->Burgle(rat);
  EXPECT_EQ(bank->GetInfoGrade(), 0);
  EXPECT_NE(rat->Info->Status & StatusBurgled, 0u);
  EXPECT_EQ(bank->GetState(), YLTBuilding::kStateTrashed);
  EXPECT_EQ(heard.actions, (std::vector<std::vector<int32_t>>{{bank->GetTid(), YLTBuilding::kStateTrashed}}));
  // The loot goes with the burglar, not into its player's account.
  EXPECT_EQ(Player(1).GetMoney(), money);
  for (int32_t tick = 0; tick < 200; ++tick) {
    // Propagate keeps returning true, yet the bank stays trashed through 200 ticks.
    EXPECT_TRUE(bank->Propagate());
  }
  EXPECT_EQ(bank->GetState(), YLTBuilding::kStateTrashed) << "a bank never mends";
}

// ---- Admission ----

struct AdmissionCase {
  // Building keyword passed to MakeBuilding; it picks the kind of building.
  const char* keyword;
  // State forced with SetState before asking CanEnter.
  int32_t state;
  int32_t owner;     // the building's owner
  // Only the first unit inside matters, so at most one occupant is placed.
  int32_t occupant;  // -1: nobody inside; else the owner of the first unit inside
  int32_t type;      // the entering unit's type
  int32_t unitOwner;
  // Expected result of CanEnter.
  bool admitted;
};

// gtest prints each case with this when a parameterised test fails.
void PrintTo(const AdmissionCase& rule, std::ostream* out) {
  *out << rule.keyword << " state " << rule.state << " owner " << rule.owner << " occupant " << rule.occupant
       << ", unit type " << rule.type << " of " << rule.unitOwner;
}

class AdmissionTest : public BuildingTest, public ::testing::WithParamInterface<AdmissionCase> {};

TEST_P(AdmissionTest, CanEnterFollowsStateOwnersTheFirstUnitInsideAndPolice) {
  const AdmissionCase& rule = GetParam();
  YLTBuilding* building = MakeBuilding(rule.keyword, rule.owner);
  if (rule.occupant >= 0) {
    Inside(building, kRat, rule.occupant);
  }
  // The owner is set again after placing the occupant so that the case's owner holds whatever
  // Inside did.
  building->SetOwner(rule.owner);
  SetState(*building, rule.state);
  // Units of owner 0 stand for units without an owner.
  YLUnit* unit = OnMap(rule.type, rule.unitOwner, 3, 3);
  EXPECT_EQ(building->CanEnter(unit), rule.admitted);
}

// Row fields in order: keyword, state, building owner, occupant's owner, entering unit's type,
// entering unit's owner, expected admission.
INSTANTIATE_TEST_SUITE_P(
    Buildings, AdmissionTest,
    ::testing::Values(
        // The repair state admits nobody, the animations nobody.
        AdmissionCase{"Home1", YLTBuilding::kStateRepair, 0, -1, kRat, 0, false},
        AdmissionCase{"Home1", YLTBuilding::kAnimBroken, 0, -1, kRat, 1, false},
        // A public building and units without owner: anyone while not full.
        AdmissionCase{"Public1", YLTBuilding::kStateNormal, 1, 1, kRat, 2, true},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, 1, kRat, 0, true},
        // Broken or trashed: ownerless or the unit's own.
        AdmissionCase{"Home1", YLTBuilding::kStateBroken, 0, -1, kRat, 2, true},
        AdmissionCase{"Home1", YLTBuilding::kStateTrashed, 2, -1, kRat, 2, true},
        AdmissionCase{"Home1", YLTBuilding::kStateBroken, 1, -1, kRat, 2, false},
        // Normal: another owner needs a first occupant of its own.
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, -1, kRat, 2, false},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, 1, kRat, 2, false},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, 2, kRat, 2, true},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, 1, kPoliceType, 3, true},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 1, 1, kRat, 1, true},
        AdmissionCase{"Home1", YLTBuilding::kStateNormal, 0, -1, kRat, 1, false},
        // A bank: the police side and suits; others by the building rule.
        AdmissionCase{"Bank1", YLTBuilding::kStateNormal, 1, 1, kSuitType, 2, true},
        AdmissionCase{"Bank1", YLTBuilding::kStateRepair, 1, 1, kPoliceType, 3, true},
        AdmissionCase{"Bank1", YLTBuilding::kStateNormal, 1, 1, kRat, 2, false},
        // A suit hangout: everyone, always.
        AdmissionCase{"Hotel1", YLTBuilding::kStateRepair, 1, 1, kRat, 2, true},
        // Shops: an ownerless normal shop admits anyone.
        AdmissionCase{"Dope1", YLTBuilding::kStateNormal, 0, -1, kRat, 2, true},
        AdmissionCase{"Weapon1", YLTBuilding::kStateNormal, 1, -1, kRat, 2, false},
        AdmissionCase{"Girls1", YLTBuilding::kStateNormal, 0, -1, kRat, 1, true}));

TEST_F(BuildingTest, AFullBuildingAdmitsNobodyAndOnlyHomesTakeGuestsForTheNight) {
  YLTBuilding* home = MakeBuilding("Home1", 1);
  // The shop is placed at cell (20, 20), apart from the home.
  YLTBuilding* shop = MakeBuilding("Shop1", 1, 20, 20);
  YLUnit* unit = OnMap(kRat, 1, 3, 3);
  // CanEnterHome admits to homes only, even for the owner's own unit.
  EXPECT_TRUE(home->CanEnterHome(unit));
  EXPECT_FALSE(shop->CanEnterHome(unit));
  // A limit of one item with one unit already inside makes the home full. A full home turns away
  // its own owner's unit both ways.
  home->SetMaxItems(1);
  Inside(home, kRat, 1);
  EXPECT_FALSE(home->CanEnter(unit));
  EXPECT_FALSE(home->CanEnterHome(unit));
}

TEST_F(BuildingTest, OwnershipFollowsTheUnitsThatEnterAndLeave) {
  YLTBuilding* home = MakeBuilding("Home1", 0);
  YLUnit* first = OnMap(kRat, 1, 3, 3);
  YLUnit* second = OnMap(kRat, 1, 4, 4);
  YLUnit* police = OnMap(kPoliceType, 3, 5, 5);
  // Entering an ownerless building gives it to the entrant's side.
  home->Enter(first);
  EXPECT_EQ(home->GetOwner(), 1);
  home->Enter(second);
  home->Enter(police);
  EXPECT_EQ(home->GetOwner(), 1) << "an owned building keeps its owner";

  home->Leave(first);
  EXPECT_EQ(home->GetOwner(), 1) << "another unit of the owner is still inside";
  // A police unit leaving has no effect on ownership.
  home->Leave(police);
  EXPECT_EQ(home->GetOwner(), 1);
  home->Leave(second);
  // Ownership is dropped only when no unit of the owner's side remains inside.
  EXPECT_EQ(home->GetOwner(), 0) << "the last unit of the owner left";

  // Now empty and ownerless, the home goes to the police side on entry.
  home->Enter(police);
  EXPECT_EQ(home->GetOwner(), 3);
}

// Looting a shop of nobody's: an intact one admits no unit of a side, so
// it is broken open first; the looter then enters it, takes it for its side
// and kicks it to a wreck from inside, and the wreck is reported while the
// looter's side still owns it (the shop turns ownerless just after).
class OwnerAtReport : public logic_things_testing::ThingListener {
 public:
  explicit OwnerAtReport(const YLTBuilding& watched) : building(watched) {}
  // Records each action reported for the watched building, with the owner the building has at that
  // moment.
  void EventAction(int32_t id, const MoveStep* action) override {
    if (id == building.GetTid() && action != nullptr && action->move != nullptr) {
      reports.push_back({action->move->code, building.GetOwner()});
    }
  }
  // Held by reference, so the building must outlive the listener's use.
  const YLTBuilding& building;
  std::vector<std::vector<int32_t>> reports;  // {state, owner}
};

TEST_F(BuildingTest, AShopBrokenOpenIsLootedFromInsideAndReportedWreckedWhileTheLootersSideOwnsIt) {
  constexpr int32_t kSkin = 8;
  YLTBuilding* shop = MakeBuilding("Shop1", 0);
  // The test relies on Shop1 having this building type.
  ASSERT_EQ(shop->Info->BuildingType, 2);
  YLUnit* looter = OnMap(kSkin, 1, 3, 3);
  OwnerAtReport watch(*shop);
  ASSERT_TRUE(logic.AddListener(&watch));
  EXPECT_FALSE(shop->CanEnter(looter)) << "intact, empty and nobody's";

  shop->Info->Hp = 0.41f;
  EXPECT_TRUE(shop->TakeDamage(0.5f));
  shop->Propagate();
  ASSERT_EQ(shop->GetState(), YLTBuilding::kStateBroken);
  EXPECT_TRUE(shop->CanEnter(looter)) << "broken open";
  shop->Enter(looter);
  EXPECT_EQ(shop->GetOwner(), 1);

  // Read before looting: the side must gain exactly this amount.
  const int32_t money = dynamic_cast<BuildingInfo&>(*shop->Info).Money;
  const int32_t before = Player(1).GetMoney();
  int32_t kicks = 0;
  // Kicks are capped at 1000 so that a shop that never wrecks fails the test instead of hanging
  // it.
  while ((shop->Info->Status & StatusWrecked) == 0 && kicks < 1000) {
    logic.ApplyKick(looter, shop);
    kicks += 1;
    shop->Propagate();
  }
  EXPECT_EQ(Player(1).GetMoney(), before + money);
  EXPECT_TRUE(Alive(*looter));
  EXPECT_EQ(shop->GetState(), YLTBuilding::kStateTrashed);
  // The break is reported while nobody owns the shop; the wreck is reported while side 1 still
  // does.
  EXPECT_EQ(watch.reports, (std::vector<std::vector<int32_t>>{{YLTBuilding::kStateBroken, 0},
                                                              {YLTBuilding::kStateTrashed, 1}}));
  // After the report, trashing clears the owner.
  EXPECT_EQ(shop->GetOwner(), 0);
}

TEST_F(BuildingTest, TheMoveTableIsBuiltByInitAndRefilledInPlace) {
  LumoObjects* table = YLTBuilding::GetBuildingMoveTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, YLTBuilding::kMoveCount);
  const std::vector<std::string> names = {"BuildingStateNormal", "BuildingStateBroken",    "BuildingStateTrashed",
                                          "BuildingStateRepair", "BuildingAnimBroken",     "BuildingAnimTrashed",
                                          "BuildingAnimBeginRepair", "BuildingAnimEndRepair"};
  // Each move's code equals its index in the table.
  for (int32_t number = 0; number < YLTBuilding::kMoveCount; ++number) {
    auto* move = dynamic_cast<MoveInfo*>(table->At(number));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(std::string(move->name.text), names[static_cast<size_t>(number)]);
    EXPECT_EQ(move->code, number);
  }
  YLTBuilding* home = MakeBuilding("Home1", 0);
  SetState(*home, YLTBuilding::kStateTrashed);
  // The trashed building points into the table entry at index 2.
  const MoveInfo* held = home->Info->Move;
  // Changing the name tests that Init refills the existing entries instead of allocating new ones.
  // The held pointer stays valid and gets its name back.
  dynamic_cast<MoveInfo*>(table->At(2))->name = "changed";
  ASSERT_TRUE(logic.Init());
  EXPECT_EQ(YLTBuilding::GetBuildingMoveTable()->At(2), held);
  EXPECT_EQ(std::string(held->name.text), "BuildingStateTrashed");
}

}  // namespace
