/*
 * Checks how the bot controller groups units into crew assignments and how a crew sums those
 * assignments up. Units made through the fixture are placed by the controller either in the
 * assignment of the first objective whose list names them or in one shared by owner and sector.
 * AddAssigment moves listed units between assignments. Update drops lost units and strays and
 * works out sectors and destinations again. YBCrew::UpdateFrom turns an assignment into totals and
 * averages. The fixture's helpers add objectives to the controller, give a logic unit a current
 * plan step and read back a unit's assignment.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBObjective.h"
#include "bot/YBSector.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/PsychicPlanItem.h"
#include "logic/world/YLUnit.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

// Fixture on top of the bot level test: the controller and MakeUnit, Make and Unit come from the
// base, and the helpers here prepare objectives and plan steps.
class CrewTest : public BotLevelTest {
 protected:
  // Appends an objective to the controller's list, where later AddThing and AddAssigment calls
  // look for it. The objective is handed over by raw pointer and is never freed here.
  YBObjective* AddObjective(int32_t player, float priority, std::vector<int32_t> units) {
    auto* objective = new YBObjective;
    // The player number is reused as the objective's identifier, so objectives for one player all
    // share one ID.
    objective->SetID(static_cast<uint32_t>(player));
    objective->Priority = priority;
    objective->Assignment = std::make_unique<YBIdentifierList>(std::move(units));
    controller->GetObjectives()->Append(objective);
    return objective;
  }
  // Gives the logic's unit a current move, as a plan step in progress.
  static void SetMove(const ThingInfo* info, int32_t kind, int32_t param1, int32_t param2) {
    // Reaches the logic's own object behind the thing record. The dynamic_cast gives null for a
    // thing that is not a YLUnit, and the ASSERT then returns from this helper with a failure.
    auto* unit = dynamic_cast<YLUnit*>(static_cast<YLThing*>(DebugGetThing(info->Tid)));
    ASSERT_NE(unit, nullptr);
    // The plan item is built from the two parameters, a weight of 1 and false, and then takes the
    // requested action kind, which Update reads as the unit's current move.
    unit->CurrentMove.reset(new PsychicPlanItem(param1, param2, 1.0f, false));
    unit->CurrentMove->Action = kind;
  }
  YBCrewAssignment* AssignmentOf(const ThingInfo* info) const { return Unit(info)->Assignment; }
};

// MakeUnit takes type, owner, x and y. The first two units differ in type but share owner 1 and
// sector 0, so they share one assignment of count 2. Owner 2, or a place at (30,30) in sector 7,
// gets an assignment of its own.
TEST_F(CrewTest, UnitsOfOneOwnerAndSectorShareAnAssignment) {
  UnitInfo* first = MakeUnit(1, 1, 4, 4);
  UnitInfo* second = MakeUnit(2, 1, 8, 8);
  UnitInfo* other = MakeUnit(1, 2, 5, 5);
  UnitInfo* away = MakeUnit(1, 1, 30, 30);
  EXPECT_EQ(AssignmentOf(first), AssignmentOf(second));
  EXPECT_NE(AssignmentOf(first), AssignmentOf(other));
  EXPECT_NE(AssignmentOf(first), AssignmentOf(away));
  EXPECT_EQ(AssignmentOf(first)->GetPlayer(), 1);
  EXPECT_EQ(AssignmentOf(first)->Sector, 0);
  EXPECT_EQ(AssignmentOf(away)->Sector, 7);
  EXPECT_EQ(AssignmentOf(first)->count, 2);
}

TEST_F(CrewTest, TheFirstObjectiveThatWantsTheUnitDecides) {
  // All three objectives list the unit before the controller sees it. The one with priority -1 is
  // passed over, and of the two at 0.5 the one appended first is taken, with the crew flagged as
  // bound to an objective.
  YBObjective* off = AddObjective(1, -1.0f, {});
  YBObjective* first = AddObjective(1, 0.5f, {});
  YBObjective* second = AddObjective(1, 0.5f, {});
  // Make only creates the thing; the controller learns of it through AddThing below, which is why
  // the lists are filled first.
  ThingInfo* made = Make("UnitSupporter", 4, 4, 1);
  for (YBObjective* objective : {off, first, second}) {
    objective->Assignment->Append(made->Tid);
  }
  controller->AddThing(made);
  YBCrewAssignment* assignment = AssignmentOf(made);
  ASSERT_NE(assignment, nullptr);
  EXPECT_EQ(assignment->Objective, first);
  EXPECT_EQ(assignment->Crew->SystemFlags & YBCrew::kObjectiveFlag, YBCrew::kObjectiveFlag);
  // A unit no objective wants joins an assignment without one.
  UnitInfo* free = MakeUnit(1, 1, 5, 5);
  EXPECT_EQ(AssignmentOf(free)->Objective, nullptr);
  EXPECT_NE(AssignmentOf(free), assignment);
}

TEST_F(CrewTest, TypesFromFifteenAndOwnersOutsideTheFourPlayersStayOut) {
  // Type 15, owner 5 and owner -1 are each kept out of the crews when made. Handing two of them to
  // AddAssigment yields an assignment with no units and player -1.
  UnitInfo* innocent = MakeUnit(15, 1, 4, 4);
  UnitInfo* stranger = MakeUnit(1, 5, 4, 4);
  UnitInfo* negative = MakeUnit(1, -1, 4, 4);
  EXPECT_EQ(AssignmentOf(innocent), nullptr);
  EXPECT_EQ(AssignmentOf(stranger), nullptr);
  EXPECT_EQ(AssignmentOf(negative), nullptr);
  YBIdentifierList list({innocent->Tid, stranger->Tid});
  YBCrewAssignment* assignment = controller->AddAssigment(&list, nullptr);
  EXPECT_EQ(assignment->count, 0);
  EXPECT_EQ(assignment->GetPlayer(), -1);
  // The line must appear once and only once: a search resumed one character past the first match
  // has to find nothing.
  const std::string log = Log();
  const std::string line = "stays out of the crews";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos);
}

TEST_F(CrewTest, AddAssigmentTakesUnitsFromTheirAssignmentsAndLogsStrangers) {
  // The first unit is pulled out of its old assignment. The pub is no unit and is skipped with a
  // log line. The owner-2 unit still joins, the assignment keeps the first unit's player 1, and
  // the mixed owners are logged.
  UnitInfo* first = MakeUnit(1, 1, 4, 4);
  UnitInfo* second = MakeUnit(2, 2, 5, 5);
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4);
  YBCrewAssignment* before = AssignmentOf(first);
  YBIdentifierList list({first->Tid, pub->Tid, second->Tid});
  YBObjective* objective = AddObjective(1, 0.2f, {});
  YBCrewAssignment* assignment = controller->AddAssigment(&list, objective);
  EXPECT_EQ(AssignmentOf(first), assignment);
  EXPECT_EQ(AssignmentOf(second), assignment);
  EXPECT_FALSE(before->HasUnit(Unit(first)));
  EXPECT_EQ(assignment->GetPlayer(), 1);
  EXPECT_EQ(assignment->Objective, objective);
  EXPECT_NE(assignment->Crew->SystemFlags & YBCrew::kObjectiveFlag, 0u);
  const std::string log = Log();
  EXPECT_NE(log.find("(BOT) YBMasterMind::AddAssigment(...) with thing " + std::to_string(pub->Tid) +
                     " that is NOT a unit.\n"),
            std::string::npos);
  EXPECT_NE(log.find("(BOT) YBMasterMind::AddAssigment(...) with units owner by different players (1 and 2)\n"),
            std::string::npos);
}

TEST_F(CrewTest, NewCrewsTakeUniqueIdentifiers) {
  // Three units make three assignments (owner 1 in sector 0, owner 1 in sector 7, owner 2 in
  // sector 0), and the two calls with an empty or null list add two more. That gives five, each
  // with its own non-negative crew ID that FindAssignment maps back to the same assignment.
  MakeUnit(1, 1, 4, 4);
  MakeUnit(1, 1, 30, 30);
  MakeUnit(1, 2, 4, 4);
  YBIdentifierList none;
  controller->AddAssigment(&none, nullptr);
  controller->AddAssigment(nullptr, nullptr);
  std::set<int32_t> ids;
  for (int32_t index = 0; index < controller->GetAssignmentCount(); ++index) {
    const int32_t id = controller->GetAssignment(index)->GetCrewID();
    EXPECT_GE(id, 0);
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_EQ(controller->FindAssignment(id), controller->GetAssignment(index));
  }
  EXPECT_EQ(ids.size(), 5u);
}

TEST_F(CrewTest, UpdateDropsGoneAndArrestedUnits) {
  UnitInfo* alive = MakeUnit(1, 1, 4, 4);
  UnitInfo* dead = MakeUnit(1, 1, 5, 4);
  UnitInfo* arrested = MakeUnit(1, 1, 6, 4);
  UnitInfo* vanished = MakeUnit(1, 1, 7, 4);
  YBCrewAssignment* assignment = AssignmentOf(alive);
  ASSERT_EQ(assignment->count, 4);
  // Hp of zero, the arrested status and the no-longer-counts status each make Update drop the
  // unit. Update returns true and clears each dropped unit's back pointer.
  dead->Hp = 0.0f;
  arrested->Status |= kStatusArrested;
  vanished->Status |= kStatusNoLongerCounts;
  EXPECT_TRUE(assignment->Update());
  EXPECT_EQ(assignment->count, 1);
  EXPECT_EQ(assignment->GetUnit(0), Unit(alive));
  for (UnitInfo* gone : {dead, arrested, vanished}) {
    EXPECT_EQ(Unit(gone)->Assignment, nullptr);
  }
}

TEST_F(CrewTest, DestinationFollowsTheUnitsMoves) {
  UnitInfo* unit = MakeUnit(1, 1, 4, 4);
  ThingInfo* target = Make("Pub01-Bulldog", 28, 28);
  YBCrewAssignment* assignment = AssignmentOf(unit);
  struct Case {
    int32_t kind, param1, param2, destination;
  };
  const Case cases[] = {
      {5, 30, 6, 2},              // a point to go to
      {7, target->Tid, 0, 0},     // a thing alone counts no destination
      {18, 0, 0, 0},              // standing: where the unit is
      {3, 30, 30, 0},             // a move without an aim
  };
  // Only the move changes between cases, never the unit's place, so the crew's own sector stays 0.
  // The point (30,6) lands in sector 2, and the other three kinds leave the destination at the
  // unit's sector 0.
  for (const Case& c : cases) {
    SetMove(unit, c.kind, c.param1, c.param2);
    assignment->Update();
    EXPECT_EQ(assignment->Sector, 0) << c.kind;
    EXPECT_EQ(assignment->DestinationSector, c.destination) << c.kind;
  }
  // A thing's place adds to the destinations that points counted: (2, 2)
  // and the pub's entrance near (28, 28) average into sector 7.
  UnitInfo* partner = MakeUnit(1, 1, 5, 5);
  assignment->AddUnit(Unit(partner));
  SetMove(unit, 5, 2, 2);
  SetMove(partner, 7, target->Tid, 0);
  assignment->Update();
  EXPECT_EQ(assignment->DestinationSector, 7);
  SetMove(partner, 18, 0, 0);
  // Kind 8 with a parameter naming no thing adds no destination and is logged. With the partner
  // standing, the destination falls back to sector 0.
  SetMove(unit, 8, 999, 0);
  assignment->Update();
  EXPECT_EQ(assignment->DestinationSector, 0);
  EXPECT_NE(Log().find("YBCrewAssignment::Update found a plan of type 8 with no Thing in Param1=999\n"),
            std::string::npos);
}

TEST_F(CrewTest, UnitsStrayingFartherThanTheCountAllowsLeave) {
  // Three units in sector 0 and one in sector 1: the limit is 50 - 35 / 4 =
  // 42, sector 1 lies 12 away and stays; in sector 7 (33 away) also stays;
  // with two units the limit is 33 and 33 stays, so a lone unit in sector 2
  // (24) and one in the sector-less block both decide by sector only.
  UnitInfo* a = MakeUnit(1, 1, 4, 4);
  UnitInfo* b = MakeUnit(1, 1, 5, 4);
  UnitInfo* c = MakeUnit(1, 1, 6, 4);
  YBCrewAssignment* assignment = AssignmentOf(a);
  UnitInfo* near = MakeUnit(1, 1, 16, 4);
  assignment->AddUnit(Unit(near));
  UnitInfo* nowhere = MakeUnit(1, 1, 18, 18);
  assignment->AddUnit(Unit(nowhere));
  // With four units at distance 12 and 33 from sector 0 both within the limit of 42, the unit at
  // (18,18) still leaves, so that leaving is decided by sector alone.
  assignment->Update();
  EXPECT_TRUE(assignment->HasUnit(Unit(near)));
  EXPECT_FALSE(assignment->HasUnit(Unit(nowhere)));
  // A lone partner far away: with two units the limit is 50 - 17 = 33; the
  // opposite corner lies 33 away and stays, a unit at 34+ would leave.
  Unit(b)->Assignment->RemoveUnit(Unit(b));
  Unit(c)->Assignment->RemoveUnit(Unit(c));
  Unit(near)->Assignment->RemoveUnit(Unit(near));
  UnitInfo* corner = MakeUnit(1, 1, 30, 30);
  assignment->AddUnit(Unit(corner));
  assignment->Update();
  EXPECT_TRUE(assignment->HasUnit(Unit(corner)));
  // Bound to an objective, no unit strays.
  assignment->Objective = AddObjective(1, 0.5f, {});
  assignment->AddUnit(Unit(nowhere));
  assignment->Update();
  EXPECT_TRUE(assignment->HasUnit(Unit(nowhere)));
}

// The type-15 unit is added by hand but counts for nothing. The centre is (4+8+6)/3 = 6 by
// (4+6+8)/3 = 6, and every average divides by the three other units.
TEST_F(CrewTest, UpdateFromSumsAndAveragesTheUnits) {
  UnitInfo* rat = MakeUnit(1, 1, 4, 4);
  UnitInfo* police = MakeUnit(5, 1, 8, 6);
  UnitInfo* supporter = MakeUnit(0, 1, 6, 8);
  UnitInfo* outsider = MakeUnit(15, 1, 6, 6);
  rat->Weapon = 2;
  police->Weapon = 3;
  supporter->Loyalty = 0.5f;
  YBCrewAssignment* assignment = AssignmentOf(rat);
  assignment->AddUnit(Unit(outsider));
  controller->AddCriminal(Unit(rat), 2.0f);
  YBCrew crew;
  crew.UpdateFrom(assignment);
  EXPECT_EQ(crew.Player, 1);
  EXPECT_EQ(crew.X, 6);
  EXPECT_EQ(crew.Y, 6);
  EXPECT_FLOAT_EQ(crew.Health, rat->Hp + police->Hp + supporter->Hp);
  EXPECT_FLOAT_EQ(crew.Crime, 4.0f);  // the record's crime, twice
  EXPECT_FLOAT_EQ(crew.Support, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(crew.Loyalty, 0.5f);
  // Each counted unit sets the bit of its type: 1, 5 and 0.
  EXPECT_EQ(crew.Specials, (1u << 1) | (1u << 5) | (1u << 0));
  // The police unit, type 5, is counted at weapon level 0 despite its weapon 3, as the
  // weapon-level test below also expects. The total is divided by the three counted units.
  const float damage = GetWeaponHealthDamage(1, 2) + GetWeaponConsDamage(1, 2) + GetWeaponHealthDamage(5, 0) +
                       GetWeaponConsDamage(5, 0) + GetWeaponHealthDamage(0, supporter->Weapon) +
                       GetWeaponConsDamage(0, supporter->Weapon);
  EXPECT_FLOAT_EQ(crew.Damage, damage / 3.0f);
  EXPECT_FLOAT_EQ(crew.Speed, (1 / 8.5f + 1 / 10.5f + 1 / 8.0f + 0.1f) / 3.0f);
  EXPECT_EQ(crew.Sector, assignment->Sector);
  // Without supporters loyalty is whole; mixed owners are logged.
  supporter->Gfx = 2;
  police->Owner = 2;
  crew.UpdateFrom(assignment);
  EXPECT_FLOAT_EQ(crew.Loyalty, 1.0f);
  EXPECT_NE(Log().find("(BOT)Warning: group of mixed owner is not supported\n"), std::string::npos);
}

// The logic keeps a unit inside a building off the map, in the corner of
// sector 0: a crew looting from inside stands where the building's
// entrance is, not in the far corner, where it would find itself another
// yard's loot in reach.
TEST_F(CrewTest, AUnitInsideABuildingStandsAtItsEntrance) {
  ThingInfo* pub = Make("Pub01-Bulldog", 28, 28);
  UnitInfo* outside = MakeUnit(1, 1, 30, 30);
  UnitInfo* inside = MakeUnit(1, 1, 29, 30);
  ASSERT_NE(pub, nullptr);
  YBCrewAssignment* assignment = AssignmentOf(outside);
  ASSERT_EQ(assignment, AssignmentOf(inside));
  YBBuilding* building = controller->GetBuilding(pub->Tid);
  // As the logic would do, the unit is put at (-6,-6) with the contained status and listed in the
  // pub's container. The assignment's sector stays 7 through the building.
  inside->X = inside->Y = -6;
  inside->Status |= kStatusContained;
  building->GetContainerInfo()->AddContainedID(inside->Tid);
  // The first pass has one unit inside, so the centre lies midway between the entrance and
  // (30,30), with integer division. The loop's last lines then put the outside unit in too, and
  // the second pass expects the entrance itself.
  for (UnitInfo* unit : {outside, inside}) {
    SCOPED_TRACE(unit == outside ? "one inside" : "both inside");
    assignment->Update();
    EXPECT_EQ(assignment->count, 2);
    EXPECT_EQ(assignment->Sector, 7);
    YBCrew crew;
    crew.UpdateFrom(assignment);
    const int32_t x = unit == outside ? (building->GetX() + 30) / 2 : building->GetX();
    const int32_t y = unit == outside ? (building->GetY() + 30) / 2 : building->GetY();
    EXPECT_EQ(crew.X, x);
    EXPECT_EQ(crew.Y, y);
    outside->X = outside->Y = -6;
    outside->Status |= kStatusContained;
    building->GetContainerInfo()->AddContainedID(outside->Tid);
  }
}

TEST_F(CrewTest, WeaponLevelZeroForTypesFiveSixTenAndTwelve) {
  // Types 5, 6, 10 and 12 fight at weapon level 0 whatever their weapon, while type 9 keeps its
  // level 3. Each unit gets an assignment of its own through AddAssigment.
  for (int32_t type : {5, 6, 10, 12, 9}) {
    UnitInfo* unit = MakeUnit(type, 1, 4, 4);
    unit->Weapon = 3;
    YBIdentifierList list({unit->Tid});
    YBCrewAssignment* assignment = controller->AddAssigment(&list, nullptr);
    YBCrew crew;
    crew.UpdateFrom(assignment);
    const int32_t level = type == 9 ? 3 : 0;
    EXPECT_FLOAT_EQ(crew.Damage, GetWeaponHealthDamage(type, level) + GetWeaponConsDamage(type, level)) << type;
  }
}

// A route keeps its steps whether they fit in the route or not, through
// copies, moves and assignments.
TEST_F(CrewTest, ARouteKeepsEveryStepShortOrLong) {
  // The lengths are empty, one, exactly the inline capacity, one past it and three times it, so
  // routes both within and beyond kInlineSteps are covered.
  for (const size_t length : {size_t{0}, size_t{1}, YBCrewRoute::kInlineSteps, YBCrewRoute::kInlineSteps + 1,
                              size_t{3} * YBCrewRoute::kInlineSteps}) {
    SCOPED_TRACE(length);
    std::vector<YBSector*> sectors;
    std::vector<int32_t> expected;
    for (int32_t index = 0; sectors.size() < length; ++index) {
      // Sector indices step by 5 from 3, modulo the sector count, and skip any slot without a
      // sector. Repeats are allowed, so any length can be reached.
      if (YBSector* sector = controller->GetSector((index * 5 + 3) % controller->GetSectorCount()); sector != nullptr) {
        sectors.push_back(sector);
        expected.push_back(sector->GetID());
      }
    }
    const auto steps = [](const YBCrewRoute& route) {
      std::vector<int32_t> read;
      for (size_t step = 0; step < route.size(); ++step) {
        read.push_back(route[step]);
      }
      return read;
    };
    YBCrew crew;
    crew.SetRoute(sectors);
    EXPECT_EQ(steps(crew.Route), expected);
    YBCrewRoute copied = crew.CopyRoute();
    YBCrewRoute moved = std::move(copied);
    // The assigned route starts with one step (none for length 0), so the copy assignment below
    // has to overwrite existing contents.
    YBCrewRoute assigned = YBCrewRoute::Of(sectors.begin(), sectors.begin() + (length > 0 ? 1 : 0));
    assigned = moved;
    crew.ClearRoute();
    EXPECT_TRUE(crew.Route.empty());
    EXPECT_EQ(steps(moved), expected);
    EXPECT_EQ(steps(assigned), expected);
    // Resetting the moved-to route must leave the assigned copy whole, which shows the two do not
    // share their steps.
    moved = YBCrewRoute();
    EXPECT_EQ(steps(assigned), expected);
  }
}

TEST_F(CrewTest, AnEmptyAssignmentLeavesTheCrewWithoutSectors) {
  // A crew made from an assignment without units keeps player, sector and destination at -1 and
  // loyalty at 0.
  YBCrewAssignment* assignment = controller->AddAssigment(nullptr, nullptr);
  YBCrew crew;
  crew.UpdateFrom(assignment);
  EXPECT_EQ(crew.Player, -1);
  EXPECT_EQ(crew.Sector, -1);
  EXPECT_EQ(crew.Destination, -1);
  EXPECT_FLOAT_EQ(crew.Loyalty, 0.0f);
}

}  // namespace
}  // namespace bot_testing
