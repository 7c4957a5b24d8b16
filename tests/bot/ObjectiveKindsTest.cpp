// The objective kinds on the small logic level: what each proposes, with
// which priorities, and how it scores hand-built situations.
//
//   A B C      sectors 0 1 2
//   D . E              3 - 4
//   F G H              5 6 7
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSector.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskDrive.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLSectors.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

using ObjectivePointer = std::unique_ptr<YBObjective, tObjectDestroyer>;

// Player numbers used as the owners of objectives, crews and buildings. Player 0 is left as the
// owner that counts as nobody.
constexpr int32_t kSupporters = 1;
constexpr int32_t kRivals = 2;
constexpr int32_t kCops = 3;

// `A` maps x to (2/π)·atan x, which lies in (−1, 1): A(0) = 0 and A(1) = 0.5. `B` is 0.5 +
// atan(x)/π, which lies in (0, 1): B(0) = 0.5 and B(1) = 0.75. The expected priorities and scores
// are written with these.
float A(float x) { return static_cast<float>(2.0 / std::numbers::pi * std::atan(x)); }
float B(float x) { return static_cast<float>(0.5 + std::atan(x) / std::numbers::pi); }

std::string N(int64_t value) { return std::to_string(value); }

// A proposition as the tests name it, with its priority.
struct Shown {
  // The name is built by `Name` below; the priority is copied from the proposition.
  std::string what;
  float priority = 0.0f;
};

// Lets gtest print a whole vector of proposals when the sizes differ.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.what << " p=" << shown.priority;
}

// An absent list reads "none", while an empty one reads as an empty string. The Backup test tells
// "Drive 5 none" from "Drive 5 " this way.
std::string ListText(const std::unique_ptr<YBIdentifierList>& list) {
  return list != nullptr ? list->ToText() : "none";
}

// Tries each proposition class in turn, and the first cast that succeeds sets the text. Numbers
// follow in a fixed order per kind; a beer limit is shown ×10 and rounded, so 0.8 reads "8". A
// class not listed reads "? " plus its class name.
std::string Name(const YBProposition* p) {
  if (const auto* move = dynamic_cast<const YBPropositionMove*>(p)) return "Move " + N(move->SectorNumber);
  if (const auto* guard = dynamic_cast<const YBPropositionGuard*>(p)) return "Guard " + N(guard->SectorNumber);
  if (const auto* loot = dynamic_cast<const YBPropositionLoot*>(p)) return "Loot " + N(loot->SectorNumber);
  if (dynamic_cast<const YBPropositionWait*>(p) != nullptr) return "Wait";
  if (const auto* beer = dynamic_cast<const YBPropositionBeer*>(p)) {
    return "Beer " + N(beer->SectorNumber) + " " + N(std::lround(beer->Limit * 10.0f));
  }
  if (const auto* destroy = dynamic_cast<const YBPropositionDestroy*>(p)) return "Destroy " + ListText(destroy->Targets);
  if (const auto* attack = dynamic_cast<const YBPropositionAttack*>(p)) return "Attack " + N(attack->CrewID);
  if (const auto* brick = dynamic_cast<const YBPropositionBrick*>(p)) {
    return "Brick " + N(brick->CrewID) + " " + N(brick->Pile);
  }
  if (dynamic_cast<const YBPropositionChant*>(p) != nullptr) return "Chant";
  if (const auto* enter = dynamic_cast<const YBPropositionEnter*>(p)) return "Enter " + ListText(enter->Targets);
  if (const auto* check = dynamic_cast<const YBPropositionCheck*>(p)) return "Check " + N(check->Thing);
  if (const auto* patrol = dynamic_cast<const YBPropositionPatrol*>(p)) return "Patrol " + N(patrol->SectorNumber);
  if (const auto* arrest = dynamic_cast<const YBPropositionArrest*>(p)) {
    return "Arrest " + N(arrest->CrewID) + " " + N(arrest->Prison);
  }
  if (const auto* rout = dynamic_cast<const YBPropositionRout*>(p)) {
    return "Rout " + N(rout->SectorNumber) + " " + N(rout->BorderNumber);
  }
  if (const auto* gas = dynamic_cast<const YBPropositionGas*>(p)) return "Gas " + N(gas->CrewID);
  if (const auto* cordon = dynamic_cast<const YBPropositionCordon*>(p)) {
    return "Cordon " + N(cordon->BorderNumber) + " " + N(cordon->SectorNumber);
  }
  if (const auto* border = dynamic_cast<const YBPropositionGuardBorder*>(p)) {
    return "GuardBorder " + N(border->BorderNumber) + " " + N(border->SectorNumber);
  }
  if (const auto* drive = dynamic_cast<const YBPropositionDrive*>(p)) {
    return "Drive " + N(drive->SectorNumber) + " " + ListText(drive->Vehicles);
  }
  return std::string("? ") + p->GetClassName();
}

class ObjectiveKindsTest : public PoliceTest {
 protected:
  template <typename Kind>
  ObjectivePointer Objective(int32_t player, const char* list = nullptr) {
    ObjectivePointer objective(new Kind);
    objective->SetID((7u << 16) | static_cast<uint32_t>(player));
    if (list != nullptr) {
      objective->SetProperty(4, list);
    }
    return objective;
  }
  // Builds the proposition list, records each node's name and priority in list order, then
  // destroys the list. A node that is no proposition shows as "?" with priority 0.
  static std::vector<Shown> Proposals(YBObjective& objective, YBSituation* situation) {
    std::vector<Shown> shown;
    LumoList* list = objective.CreatePropositions(situation);
    for (LumoNode* node = list->first; node != nullptr; node = node->next) {
      const auto* proposition = dynamic_cast<const YBProposition*>(node);
      shown.push_back({proposition != nullptr ? Name(proposition) : "?", proposition ? proposition->Priority : 0});
    }
    DestroyObject(list);
    return shown;
  }
  // Order counts: the sizes must match (the full listing is printed if not), then each name, then
  // each priority to within 1e-6.
  static void ExpectProposals(const std::vector<Shown>& seen, const std::vector<Shown>& expected) {
    ASSERT_EQ(seen.size(), expected.size()) << testing::PrintToString(seen);
    for (size_t index = 0; index < seen.size(); ++index) {
      EXPECT_EQ(seen[index].what, expected[index].what) << "at " << index;
      EXPECT_NEAR(seen[index].priority, expected[index].priority, 1e-6) << seen[index].what;
    }
  }
  // A situation with the crews, their threat recomputed.
  static SituationPointer With(const std::vector<YBCrew*>& crews) { return Root(crews); }
  // A thing of the logic at the centre of a sector, and that sector.
  ThingInfo* Building(int32_t x, int32_t y, int32_t owner = 0) {
    // `Make` is given the owner, and `Owner` is also set on the record afterwards.
    ThingInfo* info = Make("Pub01-Bulldog", x, y, owner);
    info->Owner = owner;
    return info;
  }
  int32_t SectorOf(const ThingInfo* info) const { return controller->GetSectorID(controller->GetThing(info->Tid)); }
  // A pub with money whose entrance lies in the sector; null elsewhere.
  ThingInfo* Shop(int32_t sector, int32_t money) {
    const auto [x, y] = CentreOf(sector);
    ThingInfo* info = Building(x, y);
    // The building is placed at the centre, but its sector is read back from the controller. A
    // building whose entrance lands elsewhere gives null, so callers assert on it.
    if (info == nullptr || SectorOf(info) != sector) {
      return nullptr;
    }
    static_cast<BuildingInfo*>(info)->Money = money;
    return info;
  }
  int32_t Border(int32_t a, int32_t b) const { return BorderBetween(a, b); }
  // A brick pile thing as the sector's special thing.
  int32_t Pile(int32_t sector) {
    const auto [x, y] = CentreOf(sector);
    ThingInfo* info = Make("Brick01", x, y);
    // The brick thing becomes the sector's `Special`. The returned thing id is the pile that Brick
    // proposals name.
    controller->GetSector(sector)->Special = controller->GetThing(info->Tid);
    return info->Tid;
  }
};

// ---- Proposals ----

TEST_F(ObjectiveKindsTest, ControlDrinksInFreeBuildingsAndWrecksOthersButLeavesItsOwn) {
  ThingInfo* free = Building(16, 4);
  ThingInfo* theirs = Building(4, 28, kRivals);
  ThingInfo* ours = Building(28, 28, kSupporters);
  // Id 999 names no thing and adds nothing. The building of the objective's own player adds
  // nothing either. A free building gets a move and beer with limit 0.2; a rival's building gets a
  // move and destruction.
  const std::string list = N(free->Tid) + "," + N(theirs->Tid) + "," + N(ours->Tid) + ",999";
  ObjectivePointer control = Objective<YBObjectiveControl>(kSupporters, list.c_str());
  SituationPointer root = With({});
  const int32_t s1 = SectorOf(free);
  const int32_t s2 = SectorOf(theirs);
  ExpectProposals(Proposals(*control, root.get()), {{"Move " + N(s1), 0.3f},
                                                    {"Beer " + N(s1) + " 2", 0.8f},
                                                    {"Move " + N(s2), 0.3f},
                                                    {"Destroy " + N(theirs->Tid), 0.8f}});
}

TEST_F(ObjectiveKindsTest, TroubleMovesToQuietSectorsByTheirPlaceInTheList) {
  // In a quiet sector, Move priority rises with list place i by 0.4·i/n. With n = 3 that gives 0,
  // 0.1333 and 0.2667; with n = 2 in later tests, 0 and 0.2.
  ObjectivePointer trouble = Objective<YBObjectiveTrouble>(kSupporters, "1,2,3");
  SituationPointer quiet = With({Crew(1, kSupporters, 5, 5)});
  ExpectProposals(Proposals(*trouble, quiet.get()), {{"Move 1", 0.0f}, {"Move 2", 0.1333333f}, {"Move 3", 0.2666667f}});

  // A hostile crew in sector 2 is attacked there; a rival crew of player 0
  // counts as no one. The own crew standing in quiet sector 1 holds it.
  SituationPointer busy = With({Crew(4, kRivals, 2, 2), Crew(5, 0, 3, 3), Crew(6, kSupporters, 1, 1)});
  // Sector 2, holding a hostile crew, moves at 0.4 and attacks at 0.8. Sector 3 keeps its quiet
  // 0.2667, since player 0's crew counts for nothing. Quiet sector 1, holding crew 6 of the
  // objective's own player, adds a guard at 0.2.
  ExpectProposals(Proposals(*trouble, busy.get()), {{"Move 1", 0.0f},
                                                    {"Guard 1", 0.2f},
                                                    {"Move 2", 0.4f},
                                                    {"Attack 4", 0.8f},
                                                    {"Move 3", 0.2666667f}});
}

// A crew of its own that stands in one of its sectors with nobody to fight
// there holds the sector with its guard; where a hostile crew stands, the
// crew attacks it instead.
TEST_F(ObjectiveKindsTest, TroubleHoldsTheQuietSectorsItsCrewsStandIn) {
  ObjectivePointer trouble = Objective<YBObjectiveTrouble>(kSupporters, "1,2");
  // The police crew 3 in sector 2 is hostile too, so sector 2 again moves at 0.4 and attacks at
  // 0.8.
  SituationPointer root = With({Crew(1, kSupporters, 1, 1), Crew(2, kSupporters, 2, 2), Crew(3, kCops, 2, 2)});
  ExpectProposals(Proposals(*trouble, root.get()),
                  {{"Move 1", 0.0f}, {"Guard 1", 0.2f}, {"Move 2", 0.4f}, {"Attack 3", 0.8f}});
  // On its way there, the crew holds nothing yet.
  SituationPointer going = With({Crew(1, kSupporters, 0, 1)});
  // A crew standing in 0 and heading for 1 gives sector 1 no guard, and sector 2 stays a quiet
  // 0.2.
  ExpectProposals(Proposals(*trouble, going.get()), {{"Move 1", 0.0f}, {"Move 2", 0.2f}});
}

TEST_F(ObjectiveKindsTest, TroubleThrowsBricksFromAPileAtCrewsNextDoor) {
  const int32_t pile = Pile(6);
  ObjectivePointer trouble = Objective<YBObjectiveTrouble>(kSupporters, "6");
  // Crews in both neighbours of sector 6 and one far away.
  SituationPointer root = With({Crew(4, kRivals, 5, 5), Crew(8, kCops, 2, 2), Crew(9, kRivals, 7, 7)});
  ExpectProposals(Proposals(*trouble, root.get()), {{"Brick 4 " + N(pile), 0.4f},
                                                    {"Brick 9 " + N(pile), 0.4f},
                                                    {"Move 6", 0.0f}});
  // A border the limited search may not cross gives no bricks over it.
  controller->SectorMap->GetSector(6)->FindBorderToID(5)->SetLimitedPassable(false, false);
  ExpectProposals(Proposals(*trouble, root.get()), {{"Brick 9 " + N(pile), 0.4f}, {"Move 6", 0.0f}});
}

TEST_F(ObjectiveKindsTest, PartyGivesTheLastPropositionOfEachBuilding04) {
  ThingInfo* free = Building(25, 25);
  ThingInfo* theirs = Building(32, 25, kRivals);
  ThingInfo* shop = Make("Pub01-Bulldog", 28, 33);
  // All three buildings stand in sector 7, the first sector listed.
  ASSERT_EQ(SectorOf(free), 7);
  ASSERT_EQ(SectorOf(theirs), 7);
  ASSERT_EQ(SectorOf(shop), 7);
  for (ThingInfo* pub : {free, theirs}) {
    pub->BuildingType = YBObjectiveParty::kPubType;
  }
  shop->BuildingType = 1;
  ObjectivePointer party = Objective<YBObjectiveParty>(kSupporters, "7,1");
  SituationPointer root = With({});
  // Sector 7 moves at 0.4 and sector 1 at 0.2. The free pub gives beer with limit 0.8 and the
  // rival's pub is destroyed at 0.4. The type-1 building adds nothing, and one chant closes the
  // list.
  ExpectProposals(Proposals(*party, root.get()), {{"Move 7", 0.4f},
                                                  {"Beer 7 8", 0.4f},
                                                  {"Destroy " + N(theirs->Tid), 0.4f},
                                                  {"Move 1", 0.2f},
                                                  {"Chant", 0.3f}});
  // One pub of its own: its beer keeps its priority, being the last.
  theirs->Owner = kSupporters;
  // The type-3 building, now the rival's, is destroyed at 0.7. Both pubs, now free or the player's
  // own, give beer.
  shop->BuildingType = 3;
  shop->Owner = kRivals;
  ObjectivePointer single = Objective<YBObjectiveParty>(kSupporters, "7");
  ExpectProposals(Proposals(*single, root.get()), {{"Move 7", 0.4f},
                                                   {"Beer 7 8", 0.4f},
                                                   {"Beer 7 8", 0.4f},
                                                   {"Destroy " + N(shop->Tid), 0.7f},
                                                   {"Chant", 0.3f}});
}

TEST_F(ObjectiveKindsTest, EnterProtectDonutAndDestroyGoWhereTheirTargetsAre) {
  ThingInfo* pub = Building(16, 4);
  ThingInfo* wreck = Building(28, 28);
  const int32_t s1 = SectorOf(pub);
  const int32_t s2 = SectorOf(wreck);
  // The second building is marked wrecked, and id 999 names no thing.
  wreck->MoveNumber = kMoveTrashed;
  const std::string targets = N(pub->Tid) + "," + N(wreck->Tid) + ",999";
  SituationPointer root = With({});
  struct Case {
    const char* kind;
    ObjectivePointer objective;
    std::vector<Shown> expected;
  };
  // Enter and Protect treat both real targets alike, moving at 0.5 and acting at 0.7. Destroy
  // drops the wreck and the unknown id, and scores its one target at 1.0. Donut moves to each
  // listed sector at 0.2, in list order.
  Case cases[] = {
      {"Enter",
       Objective<YBObjectiveEnter>(kSupporters, targets.c_str()),
       {{"Move " + N(s1), 0.5f}, {"Enter " + N(pub->Tid), 0.7f}, {"Move " + N(s2), 0.5f},
        {"Enter " + N(wreck->Tid), 0.7f}}},
      {"Protect",
       Objective<YBObjectiveProtect>(kCops, targets.c_str()),
       {{"Move " + N(s1), 0.5f}, {"Guard " + N(s1), 0.7f}, {"Move " + N(s2), 0.5f}, {"Guard " + N(s2), 0.7f}}},
      // A wrecked target is out of action.
      {"Destroy",
       Objective<YBObjectiveDestroy>(kSupporters, targets.c_str()),
       {{"Move " + N(s1), 0.5f}, {"Destroy " + N(pub->Tid), 1.0f}}},
      {"Donut", Objective<YBObjectiveDonut>(kCops, "3,0"), {{"Move 3", 0.2f}, {"Move 0", 0.2f}}},
  };
  for (Case& test : cases) {
    SCOPED_TRACE(test.kind);
    ExpectProposals(Proposals(*test.objective, root.get()), test.expected);
  }
}

TEST_F(ObjectiveKindsTest, PatrolMovesOnlyForTheFirstSectorAndArrestsWhereItPatrols) {
  ObjectivePointer patrol = Objective<YBObjectivePatrol>(kCops, "4,6");
  YBCrew* thief = Crew(5, kSupporters, 4, 4);
  // Crew 5 has crime and crew 6 none, both in sector 4. Crew 8 has more crime but stands in sector
  // 1, off the beat.
  thief->Crime = 0.5f;
  YBCrew* honest = Crew(6, kSupporters, 4, 4);
  YBCrew* far = Crew(8, kSupporters, 1, 1);
  far->Crime = 2.0f;
  SituationPointer root = With({thief, honest, far});
  const float o4 = root->GetOthersThreat(4, kCops);
  ASSERT_GT(o4, 0.0f);
  // Only sector 4, the first, gets a move (0.1), and its patrol scales A(o4) by 0.5. Only the
  // criminal crew 5 in it is arrested, at A of its crime, with prison 0. Guards follow at
  // A(o4)·0.3 and, for empty sector 6, A(0)·0.3 = 0.
  ExpectProposals(Proposals(*patrol, root.get()), {{"Move 4", 0.1f},
                                                   {"Patrol 4", A(o4) * 0.5f},
                                                   {"Arrest 5 0", A(0.5f)},
                                                   {"Guard 4", A(o4) * 0.3f},
                                                   {"Guard 6", 0.0f}});
  // The check list comes first.
  static_cast<YBObjectivePatrol*>(patrol.get())->CheckList = {42};
  const std::vector<Shown> checked = Proposals(*patrol, root.get());
  ASSERT_FALSE(checked.empty());
  EXPECT_EQ(checked.front().what, "Check 42");
  EXPECT_FLOAT_EQ(checked.front().priority, 0.8f);
}

// A quiet sector gets no patrol: one would be over as soon as it began.
TEST_F(ObjectiveKindsTest, ACalmBeatIsGuardedAtItsFirstSector) {
  ObjectivePointer patrol = Objective<YBObjectivePatrol>(kCops, "4,6");
  SituationPointer root = With({});
  // With nobody about there is no patrol or arrest. Sector 4 is guarded at 0.1 instead, and sector
  // 6 at 0.
  ExpectProposals(Proposals(*patrol, root.get()), {{"Move 4", 0.1f}, {"Guard 4", 0.1f}, {"Guard 6", 0.0f}});
}

TEST_F(ObjectiveKindsTest, ClearRoutsItsSectorsTowardTheDestinationAndGasesTheRioters) {
  ObjectivePointer clear = Objective<YBObjectiveClear>(kCops);
  // Property 4 is the destination and property 5 the sectors to clear.
  clear->SetProperty(4, "7");
  clear->SetProperty(5, "1,2");
  YBCrew* inside = Crew(5, kSupporters, 1, 1);
  // Crew 5 stands in listed sector 1 with `Consciousness` 0.5. Crew 6 is heading from 0 into
  // listed sector 2. Crew 8 stands in sector 5, which is not listed, and is not gassed.
  inside->Consciousness = 0.5f;
  YBCrew* coming = Crew(6, kRivals, 0, 2);
  YBCrew* away = Crew(8, kSupporters, 5, 5);
  SituationPointer root = With({inside, coming, away});
  const float o1 = A(root->GetOthersThreat(1, kCops));
  const float o2 = A(root->GetOthersThreat(2, kCops));
  // From 1 the way to 7 leads through 2, from 2 through 4.
  ExpectProposals(Proposals(*clear, root.get()), {{"Move 1", o1},
                                                  {"Rout 1 " + N(Border(1, 2)), o1},
                                                  {"Move 2", o2},
                                                  {"Rout 2 " + N(Border(2, 4)), o2},
                                                  {"Gas 5", B(0.5f)},
                                                  {"Gas 6", B(1.0f)}});
}

TEST_F(ObjectiveKindsTest, AvoidProposesNothingAtAll) {
  ObjectivePointer avoid = Objective<YBObjectiveAvoid>(kSupporters, "3");
  SituationPointer root = With({Crew(1, kSupporters, 3, 3)});
  // Even with the player's own crew inside an avoided sector, the list is empty.
  EXPECT_TRUE(Proposals(*avoid, root.get()).empty());
}

TEST_F(ObjectiveKindsTest, MoneyMovesAwayFromTroubleAndLootsAwayFromThePolice) {
  ASSERT_NE(Shop(2, 400), nullptr);
  ASSERT_NE(Shop(4, 400), nullptr);
  ObjectivePointer money = Objective<YBObjectiveMoney>(kSupporters, "2,4");
  // A rival crew stands in sector 2 and a police crew in sector 4.
  SituationPointer root = With({Crew(1, kRivals, 2, 2), Crew(2, kCops, 4, 4)});
  const float o2 = root->GetOthersThreat(2, kSupporters);
  const float o4 = root->GetOthersThreat(4, kSupporters);
  const float police4 = root->GetThreat(4, kCops);
  ASSERT_GT(police4, 0.0f);
  // Moves start at 0.6 and lose half of A(others' threat). Loot starts at 1.0 and loses half of
  // A(police threat), so only sector 4, where the police stand, is cut.
  ExpectProposals(Proposals(*money, root.get()), {{"Move 2", 0.6f - 0.5f * A(o2)},
                                                  {"Loot 2", 1.0f},
                                                  {"Move 4", 0.6f - 0.5f * A(o4)},
                                                  {"Loot 4", 1.0f - 0.5f * A(police4)}});
}

// Every yard scores a crew standing in it alike and the nearest heading
// scores best, so moves to emptied yards would send a crew from one to the
// next and back: only a yard whose lootable buildings hold money is worth
// a move or a loot, and a crew with none to go to is proposed nothing.
TEST_F(ObjectiveKindsTest, MoneyProposesOnlyTheYardsWithSomethingToLoot) {
  ThingInfo* two = Shop(2, 0);
  ThingInfo* four = Shop(4, 0);
  ASSERT_NE(two, nullptr);
  ASSERT_NE(four, nullptr);
  ObjectivePointer money = Objective<YBObjectiveMoney>(kSupporters, "2,4");
  // The player's own crew stands in sector 2, so its others' threat is 0 and Move 2 reads 0.6 −
  // 0.5·A(0) = 0.6.
  SituationPointer root = With({Crew(1, kSupporters, 2, 2)});
  const float move4 = 0.6f - 0.5f * A(root->GetOthersThreat(4, kSupporters));
  const struct {
    int32_t money2, money4, type4;
    std::vector<Shown> expected;
  } cases[] = {
      {0, 0, 0, {}},
      {0, 1, 0, {{"Move 4", move4}, {"Loot 4", 1.0f}}},
      {300, 0, 0, {{"Move 2", 0.6f}, {"Loot 2", 1.0f}}},
      // A bank's money is no loot.
      {0, 2500, kBankBuildingType, {}},
  };
  // The shop's own type is kept so each case can restore it after the bank case.
  const int32_t type = four->BuildingType;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.money2) + " in 2, " + std::to_string(c.money4) + " in 4");
    static_cast<BuildingInfo*>(two)->Money = c.money2;
    static_cast<BuildingInfo*>(four)->Money = c.money4;
    four->BuildingType = c.type4 != 0 ? c.type4 : type;
    ExpectProposals(Proposals(*money, root.get()), c.expected);
  }
}

TEST_F(ObjectiveKindsTest, ContainCordonsTheSectorAndHuntsTheCrewsThatCameIn) {
  // The cordoned sector is 7, and the Units list starts as crew 6.
  ObjectivePointer contain = Objective<YBObjectiveContain>(kCops);
  contain->SetProperty(4, "7");
  contain->SetProperty(5, "6");
  // Crews of others standing in 7 and heading out, one already listed; the
  // scan stops at it.
  SituationPointer root = With({Crew(5, kSupporters, 7, 4), Crew(6, kRivals, 7, 6), Crew(9, kRivals, 7, 4),
                                Crew(10, kSupporters, 7, 7), Crew(11, kCops, 7, 4)});
  const float w = A(root->GetOthersThreat(7, kCops));
  // Move 7 at 0.2 comes first, then a cordon on each of sector 7's borders at w. Each listed crew,
  // in list order, then gets a move into 7 at 0.8 and an attack at 1.0.
  ExpectProposals(Proposals(*contain, root.get()), {{"Move 7", 0.2f},
                                                    {"Cordon " + N(Border(7, 4)) + " 7", w},
                                                    {"Cordon " + N(Border(7, 6)) + " 7", w},
                                                    {"Move 7", 0.8f},
                                                    {"Attack 6", 1.0f},
                                                    {"Move 7", 0.8f},
                                                    {"Attack 5", 1.0f}});
  // Crew 5 was found ahead of listed crew 6 and appended, so the list reads 6 then 5. Crew 9,
  // after crew 6, was never reached.
  EXPECT_EQ(static_cast<YBObjectiveContain*>(contain.get())->List->Values, (std::vector<int32_t>{6, 5}));
}

TEST_F(ObjectiveKindsTest, ContainsUnitsAreMadeOnFirstUseAndListOnlyCrewsInTheSector) {
  auto* contain = new YBObjectiveContain;
  ObjectivePointer owner(contain);
  // The ID here holds only the player, so the objective belongs to the police.
  contain->SetID(kCops);
  contain->Sector = 7;
  SituationPointer quiet = With({Crew(5, kSupporters, 6, 4)});
  // No crew stands in sector 7, so no list is made.
  contain->UpdateUnits(quiet.get());
  EXPECT_EQ(contain->List, nullptr);
  SituationPointer root = With({Crew(5, kSupporters, 7, 4), Crew(6, kRivals, 7, 7), Crew(7, kRivals, 7, 4)});
  contain->UpdateUnits(root.get());
  ASSERT_NE(contain->List, nullptr);
  // Crews 5 and 7 stand in 7 heading for 4 and are listed. Crew 6, standing in 7 and heading for
  // 7, is not.
  EXPECT_EQ(contain->List->Values, (std::vector<int32_t>{5, 7}));
}

TEST_F(ObjectiveKindsTest, AContainListNamingItsOwnCrewNeverMakesTheCrewFightItself) {
  // A loaded Units list may name any crew, the objective's own too.
  ObjectivePointer contain = Objective<YBObjectiveContain>(kCops);
  contain->SetProperty(4, "7");
  contain->SetProperty(5, "3");
  SituationPointer root = With({Crew(3, kCops, 7, 7), Crew(4, kSupporters, 7, 7)});
  LumoList* list = contain->CreatePropositions(root.get());
  YBPropositionAttack* attack = nullptr;
  for (LumoNode* node = list->first; node != nullptr && attack == nullptr; node = node->next) {
    attack = dynamic_cast<YBPropositionAttack*>(node);
  }
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->CrewID, 3u);
  // The attack on the objective's own crew 3 is proposed. It can never be applied, however:
  // `Apply` returns null and no child situation is made.
  EXPECT_FALSE(attack->CanApply(root.get(), root->FindCrew(3)));
  EXPECT_EQ(attack->Apply(root.get(), root->FindCrew(3)), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0);
  DestroyObject(list);
  // The search over it runs through.
  controller->GetObjectives()->Append(contain.release());
  YBSituation* best = root->Expand(controller->GetObjectives());
  EXPECT_NE(best, nullptr);
}

TEST_F(ObjectiveKindsTest, DefendGuardsTheBordersToUnlistedSectorsAndBricksFromItsPile) {
  const int32_t pile = Pile(7);
  ObjectivePointer defend = Objective<YBObjectiveDefend>(kSupporters, "7");
  YBCrew* next = Crew(4, kRivals, 4, 4);
  // Crew 5 carries `kSpareBit` and stands inside sector 7, yet it is never attacked. Police crew
  // 6, with `Damage` 2, is heading from 6 into 7.
  YBCrew* spared = Crew(5, kRivals, 7, 7, YBObjectiveDefend::kSpareBit);
  YBCrew* coming = Crew(6, kCops, 6, 7);
  coming->Damage = 2.0f;
  SituationPointer root = With({next, spared, coming});
  const float o7 = A(root->GetOthersThreat(7, kSupporters));
  const float o4 = A(root->GetOthersThreat(4, kSupporters));
  const float o6 = A(root->GetOthersThreat(6, kSupporters));
  const int32_t toEast = Border(7, 4);
  const int32_t toSouth = Border(7, 6);
  // The borders in the order the sector lists them.
  const YLSector* seven = controller->SectorMap->GetSector(7);
  // The proposals follow the order in which sector 7 lists its borders, so the expected order is
  // read from the sector, not assumed.
  const bool eastFirst = seven->IndexOfBorder(seven->FindBorderToID(4)) < seven->IndexOfBorder(seven->FindBorderToID(6));
  // Each border guard scores 0.1 + 0.6·A(others' threat of the sector beyond). The brick at the
  // crew beyond it is scored B(2.0) for rival crew 4 and B(4.0) for police crew 6.
  std::vector<Shown> east{{"GuardBorder " + N(toEast) + " 7", 0.1f + 0.6f * o4}, {"Brick 4 " + N(pile), B(2.0f)}};
  std::vector<Shown> south{{"GuardBorder " + N(toSouth) + " 7", 0.1f + 0.6f * o6}, {"Brick 6 " + N(pile), B(4.0f)}};
  std::vector<Shown> expected{{"Move 7", 0.1f + 0.2f * o7}};
  for (const std::vector<Shown>* side : eastFirst ? std::vector{&east, &south} : std::vector{&south, &east}) {
    expected.insert(expected.end(), side->begin(), side->end());
  }
  // After the borders comes the attack on crew 6, the crew heading into the sector, at B(4.0).
  expected.push_back({"Attack 6", B(4.0f)});
  ExpectProposals(Proposals(*defend, root.get()), expected);

  // A listed neighbour's border is not guarded; no pile, no bricks.
  controller->GetSector(7)->Special = nullptr;
  ObjectivePointer both = Objective<YBObjectiveDefend>(kSupporters, "7,4");
  const std::vector<Shown> seen = Proposals(*both, root.get());
  for (const Shown& shown : seen) {
    EXPECT_NE(shown.what, "GuardBorder " + N(toEast) + " 7");
    EXPECT_NE(shown.what, "GuardBorder " + N(toEast) + " 4");
    EXPECT_EQ(shown.what.rfind("Brick", 0), std::string::npos);
  }
  EXPECT_EQ(seen.back().what, "Attack 6");
  EXPECT_EQ(seen[seen.size() - 2].what, "Attack 4");
}

TEST_F(ObjectiveKindsTest, BackupArrestsIntoEachVehicleAndDrivesWhereCrimeIs) {
  YBCrew* thief = Crew(5, kSupporters, 1, 1);
  thief->Crime = 0.7f;
  YBCrew* honest = Crew(6, kSupporters, 1, 1);
  SituationPointer root = With({thief, honest});
  // The sector's crime only reaches the situation through `CopyCrime`.
  controller->GetSector(5)->Crime = 0.5f;
  root->CopyCrime();
  ObjectivePointer with = Objective<YBObjectiveBackup>(kCops, "20,21");
  // The criminal crew 5 is arrested into each listed vehicle, 20 and 21, at A(0.7). Honest crew 6
  // is not. The drive to sector 5 with both vehicles follows at A(0.4), then the move at A(0.3).
  ExpectProposals(Proposals(*with, root.get()), {{"Arrest 5 20", A(0.7f)},
                                                 {"Arrest 5 21", A(0.7f)},
                                                 {"Drive 5 20-21", A(0.4f)},
                                                 {"Move 5", A(0.3f)}});
  ObjectivePointer without = Objective<YBObjectiveBackup>(kCops);
  // With no list, the arrest names prison 0 and the drive names no vehicles.
  ExpectProposals(Proposals(*without, root.get()),
                  {{"Arrest 5 0", A(0.7f)}, {"Drive 5 none", A(0.4f)}, {"Move 5", A(0.3f)}});
  // An edit always leaves a list behind.
  without->SetProperty(4, "");
  ASSERT_NE(static_cast<YBObjectiveBackup*>(without.get())->List, nullptr);
  ExpectProposals(Proposals(*without, root.get()),
                  {{"Arrest 5 0", A(0.7f)}, {"Drive 5 ", A(0.4f)}, {"Move 5", A(0.3f)}});
}

TEST_F(ObjectiveKindsTest, ABackupLoadedWithoutVehiclesDrivesTheVehiclesStandingInTheSector) {
  // One car stands in sector 5, where the crime is, and one far from it.
  ThingInfo* parked = Make("Vehicle022-Manta", 6, 30);
  ThingInfo* elsewhere = Make("Vehicle022-Manta", 30, 6);
  ASSERT_NE(elsewhere, nullptr);
  ASSERT_EQ(SectorOf(parked), 5);
  ObjectivePointer backup = Objective<YBObjectiveBackup>(kCops);
  // Saving and loading keeps the vehicle list absent.
  auto loaded = LoadBytes<YBObjectiveBackup>(SaveBytes(*backup, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->List, nullptr);
  SituationPointer root = With({});
  controller->GetSector(5)->Crime = 0.5f;
  root->CopyCrime();
  LumoList* list = loaded->CreatePropositions(root.get());
  YBPropositionDrive* drive = nullptr;
  for (LumoNode* node = list->first; node != nullptr && drive == nullptr; node = node->next) {
    drive = dynamic_cast<YBPropositionDrive*>(node);
  }
  ASSERT_NE(drive, nullptr);
  auto* task = dynamic_cast<YBTaskDrive*>(drive->GetTask());
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->Vehicles, nullptr);
  // Only the car standing in sector 5 is taken by the drive task.
  EXPECT_EQ(task->Vehicles->Values, (std::vector<int32_t>{parked->Tid}));
  DestroyObject(list);
}

TEST_F(ObjectiveKindsTest, HassleWaitsAsTheBaseDoesAndHasNoClassRecord) {
  ObjectivePointer hassle(new YBObjectiveHassle);
  SituationPointer root = With({});
  // A single wait at 0.01 is proposed. The kind is 0, the score 0, no class is registered under
  // the name, and the class name reads as the base objective.
  ExpectProposals(Proposals(*hassle, root.get()), {{"Wait", 0.01f}});
  EXPECT_EQ(hassle->GetKind(), 0);
  EXPECT_EQ(hassle->Evaluate(root.get()), 0.0f);
  EXPECT_EQ(FindClass("YBObjectiveHassle"), nullptr);
  EXPECT_STREQ(hassle->GetClassName(), "YBObjective");
}

// ---- Scores ----

TEST_F(ObjectiveKindsTest, ControlScoresByWhoOwnsItsTargets) {
  // Each target counts +1 when the objective's player owns it, −1 when another player does and 0
  // when free, and the sum is divided by the target count. For one own and one free target, (1 +
  // 0)/2 = 0.5; for one own and one rival, (1 − 1)/2 = 0.
  ThingInfo* first = Building(16, 4);
  ThingInfo* second = Building(28, 28);
  const std::string list = N(first->Tid) + "," + N(second->Tid);
  SituationPointer root = With({});
  struct Case {
    int32_t firstOwner;
    int32_t secondOwner;
    float score;
  };
  const Case cases[] = {{kSupporters, kSupporters, 1.0f},
                        {kRivals, kCops, -1.0f},
                        {0, 0, 0.0f},
                        {kSupporters, kRivals, 0.0f},
                        {kSupporters, 0, 0.5f}};
  for (const Case& test : cases) {
    first->Owner = test.firstOwner;
    second->Owner = test.secondOwner;
    ObjectivePointer control = Objective<YBObjectiveControl>(kSupporters, list.c_str());
    EXPECT_FLOAT_EQ(control->Evaluate(root.get()), test.score) << test.firstOwner << " " << test.secondOwner;
  }
  // A target that is not known counts in n but adds nothing.
  first->Owner = kSupporters;
  // The unknown id 999 still counts in the divisor, so one own target gives 1/2.
  ObjectivePointer unknown = Objective<YBObjectiveControl>(kSupporters, (N(first->Tid) + ",999").c_str());
  EXPECT_FLOAT_EQ(unknown->Evaluate(root.get()), 0.5f);
}

TEST_F(ObjectiveKindsTest, SectorScoresAgainstHandComputedValues) {
  // Sector 1: ours 0.6 (heading there), theirs 1.4. Sector 2: ours 1.4.
  // Sector 3: nobody.
  SituationPointer root = With({Crew(1, kSupporters, 2, 1), Crew(2, kRivals, 1, 3)});
  const float own1 = root->GetThreat(1, kSupporters);
  const float other1 = root->GetOthersThreat(1, kSupporters);
  const float own2 = root->GetThreat(2, kSupporters);
  const float other3 = root->GetOthersThreat(3, kSupporters);
  ASSERT_FLOAT_EQ(own1, 0.6f);
  ASSERT_FLOAT_EQ(other1, 1.4f);
  ASSERT_FLOAT_EQ(own2, 1.4f);
  ASSERT_FLOAT_EQ(other3, 0.6f);
  struct Case {
    const char* kind;
    ObjectivePointer objective;
    float score;
  };
  // Trouble divides by its three listed sectors, and sector 5, where nobody is, adds 0. Defend
  // subtracts A of the others' threat and adds 0.4·A of its own, over each of its three sectors.
  // Patrol scores 0.5 here, and the remaining kinds 0.
  Case cases[] = {
      {"Trouble", Objective<YBObjectiveTrouble>(kSupporters, "1,2,5"), (A(own1 - other1) + 0.4f * A(own2)) / 3.0f},
      {"Defend", Objective<YBObjectiveDefend>(kSupporters, "1,2,3"),
       (-A(other1) + 0.4f * A(own1) + 0.4f * A(own2) - A(other3)) / 3.0f},
      {"Clear", Objective<YBObjectiveClear>(kSupporters), 1.0f},
      {"Patrol", Objective<YBObjectivePatrol>(kCops, "1"), 0.5f},
      {"Backup", Objective<YBObjectiveBackup>(kCops, "1"), 0.0f},
      {"Donut", Objective<YBObjectiveDonut>(kCops, "1"), 0.0f},
      {"Destroy", Objective<YBObjectiveDestroy>(kCops, "1"), 0.0f},
      {"Enter", Objective<YBObjectiveEnter>(kCops, "1"), 0.0f},
  };
  // `cases[2]` is Clear. With sectors 1 and 3 listed, its score becomes 1 − A of the mean of
  // A(0.1·others' threat) over the two sectors.
  cases[2].objective->SetProperty(5, "1,3");
  cases[2].score = 1.0f - A((A(0.1f * other1) + A(0.1f * other3)) / 2.0f);
  for (Case& test : cases) {
    EXPECT_NEAR(test.objective->Evaluate(root.get()), test.score, 1e-6) << test.kind;
  }
}

TEST_F(ObjectiveKindsTest, ProtectScoresTheSectorsOfItsTargets) {
  ThingInfo* pub = Building(16, 4);  // sector 1
  ASSERT_EQ(SectorOf(pub), 1);
  SituationPointer root = With({Crew(1, kCops, 2, 1), Crew(2, kRivals, 1, 3)});
  ObjectivePointer protect = Objective<YBObjectiveProtect>(kCops, (N(pub->Tid) + ",999").c_str());
  // The pub's sector 1 has own threat 0.6 and others' threat 1.4. The unknown id 999 counts in the
  // divisor, giving A(0.6 − 1.4)/2.
  EXPECT_NEAR(protect->Evaluate(root.get()), A(0.6f - 1.4f) / 2.0f, 1e-6);
}

TEST_F(ObjectiveKindsTest, PartyScoresTheCrewsSupportLoyaltyAndDrink) {
  YBCrew* first = Crew(1, kSupporters, 1, 1);
  first->Support = 2.0f;
  first->Loyalty = 0.5f;
  first->Intoxication = 0.25f;
  YBCrew* second = Crew(2, kRivals, 2, 2);
  second->Support = 1.0f;
  second->Loyalty = 1.0f;
  SituationPointer root = With({first, second});
  ObjectivePointer party = Objective<YBObjectiveParty>(kSupporters, "1");
  // The expected sum uses the first crew's `Loyalty` 0.5 and `Intoxication` 0.25. None of the
  // rival crew's values appear in it.
  const float sum = A(0.6f) * 0.5f + 0.7f * 0.25f + A(0.3f);
  EXPECT_NEAR(party->Evaluate(root.get()), A(sum), 1e-6);
}

TEST_F(ObjectiveKindsTest, AvoidScoresEveryAvoidedPlaceOfItsPlayersCrews) {
  YBCrew* standing = Crew(1, kSupporters, 3, 3);
  standing->SetRoute({controller->GetSector(1), controller->GetSector(3), controller->GetSector(5)});
  YBCrew* passing = Crew(2, kSupporters, 1, 1);
  passing->SetRoute({controller->GetSector(5)});
  YBCrew* theirs = Crew(3, kRivals, 3, 3);
  SituationPointer root = With({standing, passing, theirs});
  ObjectivePointer avoid = Objective<YBObjectiveAvoid>(kSupporters, "3,5");
  // Crew 1 standing in avoided sector 3 costs 1. Each avoided sector on a route costs 0.5 over its
  // one-based place: 3 at place 2, 5 at place 3, and for crew 2, 5 at place 1. The rival crew
  // costs nothing.
  EXPECT_NEAR(avoid->Evaluate(root.get()), -1.0f - 0.5f / 2 - 0.5f / 3 - 0.5f / 1, 1e-6);
  SituationPointer alone = With({Crew(1, kSupporters, 3, 3)});
  EXPECT_FLOAT_EQ(avoid->Evaluate(alone.get()), -1.0f);
  SituationPointer heading = With({Crew(1, kSupporters, 1, 5)});
  // A crew standing in 1 but heading for avoided sector 5 also costs exactly 1.
  EXPECT_FLOAT_EQ(avoid->Evaluate(heading.get()), -1.0f);
}

TEST_F(ObjectiveKindsTest, MoneyWithNoGainAndNoThreatScoresJustAboveAFifth) {
  ObjectivePointer money = Objective<YBObjectiveMoney>(kSupporters, "2");
  SituationPointer root = With({});
  const float score = money->Evaluate(root.get());
  // The exact float result is checked, so even a change in rounding shows.
  EXPECT_EQ(score, 0.20000002f);
  EXPECT_NE(score, 0.2f);
}

TEST_F(ObjectiveKindsTest, MoneyScoresThreatsAndTheGainOfTheRound) {
  SituationPointer root = With({Crew(1, kSupporters, 2, 2), Crew(2, kSupporters, 4, 4), Crew(3, kRivals, 4, 4)});
  ObjectivePointer money = Objective<YBObjectiveMoney>(kSupporters, "2,4");
  auto atanOverPi = [](float x) { return static_cast<float>(std::atan(static_cast<double>(x)) / std::numbers::pi); };
  ASSERT_FLOAT_EQ(root->GetThreat(2, kSupporters), 2.0f);
  ASSERT_FLOAT_EQ(root->GetThreat(4, kSupporters), 2.0f);
  ASSERT_FLOAT_EQ(root->GetOthersThreat(4, kSupporters), 2.0f);
  // Sector 2 holds only the player's own crew, and sector 4 holds own and rival threat of 2 each.
  // That gives 0.6·atan(0.2)/π + 0.20000002 and 0.7·(atan(0)/π + 0.25) = 0.175, and the score is
  // their mean.
  const float quiet = 0.6f * atanOverPi(0.1f * 2.0f) + 0.20000002f;
  const float contested = 0.7f * (atanOverPi(0.1f * (2.0f - 2.0f)) + 0.25f);
  const float mean = (quiet + contested) / 2.0f;
  EXPECT_NEAR(money->Evaluate(root.get()), mean, 1e-6);

  // Plies 0 to 4: the money of player 1 is 100, 150, 120, 200, 300. The
  // rises within the first round add up to 50 + 80; the fifth situation
  // starts a new round.
  root->SetPlayerMoney(kSupporters, 100);
  std::vector<YBSituation*> line{root.get()};
  for (int32_t ply = 1; ply <= 4; ++ply) {
    // Each child takes the next ply and the money listed for that ply, forming one line of
    // situations from the root.
    YBSituation* child = line.back()->MakeChild();
    child->Ply = ply;
    child->SetPlayerMoney(kSupporters, std::vector<int32_t>{100, 150, 120, 200, 300}[static_cast<size_t>(ply)]);
    line.push_back(child);
  }
  const auto* kind = static_cast<YBObjectiveMoney*>(money.get());
  EXPECT_EQ(kind->GetRoundGain(line[0]), 0);
  EXPECT_EQ(kind->GetRoundGain(line[1]), 50);
  EXPECT_EQ(kind->GetRoundGain(line[2]), 50);
  EXPECT_EQ(kind->GetRoundGain(line[3]), 130);
  EXPECT_EQ(kind->GetRoundGain(line[4]), 0);
  // A gain of 130 adds A(1.3) to the mean, so A is applied to the gain over 100.
  EXPECT_NEAR(money->Evaluate(line[3]), mean + A(1.3f), 1e-6);
}

TEST_F(ObjectiveKindsTest, ContainScoresTheCordonsOnItsBorders) {
  ObjectivePointer contain = Objective<YBObjectiveContain>(kCops);
  contain->SetProperty(4, "7");
  const YLSector* seven = controller->SectorMap->GetSector(7);
  YLSectorBorder* east = seven->FindBorderToID(4);
  const double dx = east->GetVertexA()->X - east->GetVertexB()->X;
  const double dy = east->GetVertexA()->Y - east->GetVertexB()->Y;
  // The east border of sector 7 is 12 long.
  const float length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  ASSERT_FLOAT_EQ(length, 12.0f);
  // The crew stands in 7 with `Damage` set to half the wanted might, and holds a cordon on the
  // given border of sector 7.
  auto cordoning = [&](uint32_t id, int32_t border, float might) {
    YBCrew* crew = Crew(id, kCops, 7, 7);
    crew->Damage = might / 2.0f;
    crew->SetProposition(new YBPropositionCordon(border, 7));
    return crew;
  };
  // No one else in the sector: 0.
  {
    SituationPointer root = With({cordoning(1, Border(7, 4), 4.0f)});
    EXPECT_EQ(contain->Evaluate(root.get()), 0.0f);
  }
  // Both borders: east held by the second crew, south by nobody: C counts
  // the rioter before the match and all three crews for the south, U = 2.
  {
    SituationPointer root = With({Crew(2, kSupporters, 7, 7), cordoning(1, Border(7, 4), 4.0f),
                                  cordoning(3, Border(7, 2), 4.0f)});
    // The length 12 over might 4 gives A(3), which is then divided by 4 and by 2.
    EXPECT_NEAR(contain->Evaluate(root.get()), A(12.0f / 4.0f) / 4.0f / 2.0f, 1e-6);
  }
  // One open border held by the first crew: every crew examined matched, C
  // is 0 and counts as 1.
  seven->FindBorderToID(6)->SetPassable(false);
  {
    SituationPointer root = With({cordoning(1, Border(7, 4), 4.0f)});
    root->AddThreat(7, kSupporters, 1.0f);
    const float score = contain->Evaluate(root.get());
    EXPECT_FALSE(std::isnan(score));
    // With C counted as 1, the result is A(12/4) = A(3) rather than NaN.
    EXPECT_NEAR(score, A(3.0f), 1e-6);
  }
  // A crew of no might on a border of length 12: A counts as 1.
  {
    SituationPointer root = With({cordoning(1, Border(7, 4), 0.0f)});
    root->AddThreat(7, kSupporters, 1.0f);
    EXPECT_FLOAT_EQ(contain->Evaluate(root.get()), 1.0f);
  }
  // ... and on a border of length 0.
  {
    // A new vertex used as both ends of the east border makes its length 0. The border's old ends
    // are restored afterwards for the rest of the test.
    ASSERT_TRUE(controller->SectorMap->AppendVertex(new YLVertex(30, 24)));
    const int32_t vertex = controller->SectorMap->GetVertexCount() - 1;
    const int32_t oldA = east->A;
    const int32_t oldB = east->B;
    east->SetA(vertex);
    east->SetB(vertex);
    SituationPointer root = With({cordoning(1, Border(7, 4), 0.0f)});
    root->AddThreat(7, kSupporters, 1.0f);
    const float score = contain->Evaluate(root.get());
    EXPECT_FALSE(std::isnan(score));
    EXPECT_FLOAT_EQ(score, 1.0f);
    east->SetA(oldA);
    east->SetB(oldB);
  }
  // The south border is reopened, undoing the change made above.
  seven->FindBorderToID(6)->SetPassable(true);
}

TEST_F(ObjectiveKindsTest, AnEmptyOrMissingListScoresANumber) {
  SituationPointer root = With({Crew(1, kSupporters, 2, 1), Crew(2, kRivals, 1, 3)});
  struct Case {
    const char* kind;
    std::function<ObjectivePointer()> make;
    float score;
  };
  // Without a list, or with an empty one, each kind still yields a number and no NaN. Clear scores
  // 1, and every other kind 0.
  const Case cases[] = {
      {"Control", [&] { return Objective<YBObjectiveControl>(kSupporters); }, 0.0f},
      {"Control empty", [&] { return Objective<YBObjectiveControl>(kSupporters, ""); }, 0.0f},
      {"Trouble", [&] { return Objective<YBObjectiveTrouble>(kSupporters); }, 0.0f},
      {"Protect", [&] { return Objective<YBObjectiveProtect>(kSupporters, ""); }, 0.0f},
      {"Defend", [&] { return Objective<YBObjectiveDefend>(kSupporters); }, 0.0f},
      {"Clear", [&] { return Objective<YBObjectiveClear>(kSupporters); }, 1.0f},
      {"Money", [&] { return Objective<YBObjectiveMoney>(kSupporters); }, 0.0f},
      {"Avoid", [&] { return Objective<YBObjectiveAvoid>(kSupporters); }, 0.0f},
  };
  for (const Case& test : cases) {
    ObjectivePointer objective = test.make();
    const float score = objective->Evaluate(root.get());
    EXPECT_FALSE(std::isnan(score)) << test.kind;
    EXPECT_FLOAT_EQ(score, test.score) << test.kind;
  }
}

// ---- Clear's routes and the script ----

TEST_F(ObjectiveKindsTest, ClearsRoutesAreFoundOnceAndAgainForANewList) {
  auto* clear = new YBObjectiveClear;
  ObjectivePointer owner(clear);
  clear->SetID((7u << 16) | kCops);
  // The controller's objective list owns the objective from here on, so the script events below
  // can reach it through the 7 in its ID.
  controller->GetObjectives()->Append(owner.release());
  clear->SetProperty(4, "7");
  clear->SetProperty(5, "1,2");
  SituationPointer root = With({});
  DestroyObject(clear->CreatePropositions(root.get()));
  // From 1 the route toward 7 crosses into 2, and from 2 into 4.
  EXPECT_EQ(clear->Routes, (std::vector<int32_t>{Border(1, 2), Border(2, 4)}));
  // A new destination keeps the routes found for the first.
  knowledge->EventSetObjectiveValue(7, 4, "0");
  // A new destination alone leaves the routes already found as they were.
  EXPECT_EQ(clear->Destination, 0);
  DestroyObject(clear->CreatePropositions(root.get()));
  EXPECT_EQ(clear->Routes, (std::vector<int32_t>{Border(1, 2), Border(2, 4)}));
  // A longer list through the script: a route for each of its sectors,
  // toward the destination of the moment.
  knowledge->EventSetObjectiveValue(7, 5, "1,2,6");
  const std::vector<Shown> seen = Proposals(*clear, root.get());
  // A new sector list recomputes one route per sector toward destination 0: from 1 into 0, from 2
  // into 1, from 6 into 5. Each sector gets a move then a rout, so sector 6's pair sits at 4 and
  // 5.
  EXPECT_EQ(clear->Routes, (std::vector<int32_t>{Border(1, 0), Border(2, 1), Border(6, 5)}));
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[4].what, "Move 6");
  EXPECT_EQ(seen[5].what, "Rout 6 " + N(Border(6, 5)));
}

// ---- Properties, masks and streams ----

struct ObjectiveKindCase {
  // The registered class name the kind is created by.
  const char* className;
  // The number `GetKind` reports.
  int32_t kind;
  // The `DependencyMask` the kind starts with and keeps through a save and load.
  uint8_t mask;
  // Clear and Contain have two own properties, a number at 4 and a list at 5. Every other kind has
  // one list at 4.
  std::vector<std::string> names;  // the kind's own
};

// Hassle is absent, having no class record to create it from.
const ObjectiveKindCase kKinds[] = {
    {"YBObjectiveControl", 5, 0, {"Targets"}},       {"YBObjectiveTrouble", 7, 3, {"Sectors"}},
    {"YBObjectiveParty", 8, 4, {"Sectors"}},         {"YBObjectiveEnter", 3, 2, {"Targets"}},
    {"YBObjectivePatrol", 11, 0x41, {"Sectors"}},    {"YBObjectiveClear", 13, 2, {"Destination", "Sectors"}},
    {"YBObjectiveAvoid", 16, 4, {"Sectors"}},        {"YBObjectiveMoney", 9, 0x10, {"Sectors"}},
    {"YBObjectiveContain", 10, 2, {"Sector", "Units"}}, {"YBObjectiveDefend", 2, 3, {"Sectors"}},
    {"YBObjectiveProtect", 12, 2, {"Targets"}},      {"YBObjectiveBackup", 14, 0, {"Vehicles"}},
    {"YBObjectiveDonut", 15, 0, {"Sectors"}},        {"YBObjectiveDestroy", 4, 0, {"Targets"}},
};

TEST_F(ObjectiveKindsTest, EveryKindRoundTripsThroughItsStreamAndItsEditorProperties) {
  for (const ObjectiveKindCase& test : kKinds) {
    SCOPED_TRACE(test.className);
    const LumoClass* record = FindClass(test.className);
    ASSERT_NE(record, nullptr);
    ObjectivePointer objective(dynamic_cast<YBObjective*>(CreateObject(test.className, nullptr)));
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->GetKind(), test.kind);
    EXPECT_EQ(objective->DependencyMask, test.mask);
    // Properties 0 to 3 are the base ones, ID, Player, Priority and Assignment, each set from
    // text.
    objective->SetProperty(0, "9");
    objective->SetProperty(1, "2");
    objective->SetProperty(2, "50");
    objective->SetProperty(3, "11-13");
    YBTextList names;
    YBTextList values;
    objective->GetProperties(names, values);
    YBTextList expectedNames{"ID", "Player", "Priority", "Assignment"};
    expectedNames.insert(expectedNames.end(), test.names.begin(), test.names.end());
    EXPECT_EQ(names, expectedNames);
    // Missing lists show a blank; numbers their value.
    EXPECT_EQ(values.back(), " ");
    const bool twoOwn = test.names.size() == 2;
    if (twoOwn) {
      EXPECT_EQ(objective->SetProperty(4, "6"), -1);
    }
    // The set returns −1 here while the value still takes effect, as the read-back shows. The list
    // 3,4,5,9 reads back as "3-5,9", with the run of consecutive numbers folded.
    EXPECT_EQ(objective->SetProperty(twoOwn ? 5 : 4, "3,4,5,9"), -1);
    values.clear();
    names.clear();
    objective->GetProperties(names, values);
    YBTextList expectedValues{"9", "2", "50", "11-13"};
    if (twoOwn) {
      expectedValues.push_back("6");
    }
    expectedValues.push_back("3-5,9");
    EXPECT_EQ(values, expectedValues);

    // The objective is saved to bytes and loaded again. Class, mask and every property value must
    // survive.
    auto loaded = LoadBytes<YBObjective>(SaveBytes(*objective, 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetClassName(), test.className);
    EXPECT_EQ(loaded->DependencyMask, test.mask);
    YBTextList loadedNames;
    YBTextList loadedValues;
    loaded->GetProperties(loadedNames, loadedValues);
    EXPECT_EQ(loadedValues, expectedValues);
    // `Describe` gives the kind's name, then each value separated by spaces.
    EXPECT_EQ(loaded->Describe(), std::string(YBObjective::GetKindNameOf(test.kind)) + " 9 2 50 11-13" +
                                      (twoOwn ? " 6" : "") + " 3-5,9");
  }
}

TEST_F(ObjectiveKindsTest, AListSavedAsNoneLoadsAsNone) {
  for (const ObjectiveKindCase& test : kKinds) {
    SCOPED_TRACE(test.className);
    ObjectivePointer objective(dynamic_cast<YBObjective*>(CreateObject(test.className, nullptr)));
    ASSERT_NE(objective, nullptr);
    // Each kind is loaded as a list objective. A list that was never set saves as none and loads
    // as null.
    auto loaded = LoadBytes<YBListObjective>(SaveBytes(*objective, 0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->List, nullptr);
  }
}

}  // namespace
}  // namespace bot_testing
