/*
 * Checks the controller's knowledge of the fixture's eight-sector level. It covers the sectors
 * made from the navigation map, the triangular sector distance table, how a map with an empty slot
 * or with more than 255 sectors is read, and how buildings, vehicles, specials and police bases
 * join their sectors. It also covers look-ups at the edges of their ranges and route finding
 * between sectors. Every test works on the one `controller` the `BotLevelTest` fixture prepares.
 * Tests that install a map of their own end by calling `SetMap(nullptr)` while their drawn map is
 * still alive.
 */
#include <gtest/gtest.h>

#include "bot/YBCrew.h"
#include "bot/YBSector.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

using KnowledgeTest = BotLevelTest;

// The fixture level makes exactly eight sectors. Each one's id equals its index, and it stands at
// `CentreOf(id)`.
TEST_F(KnowledgeTest, MapEventMakesOneSectorPerNavigationSectorAtItsCentre) {
  ASSERT_EQ(controller->GetSectorCount(), 8);
  for (int32_t id = 0; id < 8; ++id) {
    const YBSector* sector = controller->GetSector(id);
    ASSERT_NE(sector, nullptr) << id;
    EXPECT_EQ(sector->GetID(), id);
    EXPECT_EQ(std::make_pair(sector->X, sector->Y), CentreOf(id)) << id;
  }
  EXPECT_NE(controller->GetPathFinder(), nullptr);
  EXPECT_NE(controller->GetCriminals(), nullptr);
  // The diagonal of a square map of side `kMapSize` is `kMapSize` times √2, which is what
  // `sqrt(2·s·s)` gives.
  EXPECT_FLOAT_EQ(controller->GetMapDiagonal(), std::sqrt(2.0f * kMapSize * kMapSize));
  // Each of the four bots, players 0 to 3, answers to this same controller.
  for (int32_t player = 0; player < 4; ++player) {
    EXPECT_EQ(Bot(player)->GetController(), controller);
  }
}

TEST_F(KnowledgeTest, DistanceTableIsTriangularWithZeroDiagonal) {
  const auto& table = controller->GetDistanceTable();
  // One entry for each unordered pair of sectors, the diagonal included: 8·9/2 = 36. So (a, b) and
  // (b, a) share one entry.
  EXPECT_EQ(table.size(), 8u * 9u / 2u);
  struct Case {
    int32_t a, b, distance;
  };
  // Sectors next to each other are 12 apart, two steps are 24, and corner to corner (0 to 7) is
  // 33. Any id outside 0..7, whether 8, 255 or negative, on either side reads 1000.
  const Case cases[] = {
      {0, 0, 0},    {0, 1, 12}, {1, 0, 12}, {0, 2, 24}, {0, 7, 33},   {7, 0, 33},  {3, 4, 24},
      {255, 0, 1000}, {0, 255, 1000}, {8, 0, 1000}, {0, 8, 1000}, {-1, 3, 1000}, {3, -1, 1000}, {-1, -1, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controller->GetSectorDistance(c.a, c.b), c.distance) << c.a << "," << c.b;
  }
  // Closeness is 1 minus distance over the map diagonal, so the neighbours 0 and 1 give 1 −
  // 12/diagonal.
  EXPECT_FLOAT_EQ(controller->GetSectorCloseness(0, 1), 1.0f - 12.0f / controller->GetMapDiagonal());
}

TEST_F(KnowledgeTest, MissingSectorReadsMinusOneExceptOnItsDiagonal) {
  // A level whose sector slot 1 is empty, as a damaged map can give.
  path_testing::DrawnMap drawn = path_testing::DrawMap({"ABC"}, kCell);
  // The drawn map's sector list is edited in place. The `unique_ptr` takes over slot 1's object
  // and destroys it with the map's destroyer at scope end, while the slot itself is left null.
  auto* slots = const_cast<LumoObjects*>(drawn.Sectors().Sectors.Get());
  std::unique_ptr<LumoObject, tObjectDestroyer> taken((*slots)[1]);
  (*slots)[1] = nullptr;
  controller->SetMap(drawn.knowledge.get());
  // The empty slot still counts: three slots give a count of 3 and a table of 3·4/2 = 6 entries.
  ASSERT_EQ(controller->GetSectorCount(), 3);
  EXPECT_EQ(controller->GetSector(1), nullptr);
  const auto& table = controller->GetDistanceTable();
  ASSERT_EQ(table.size(), 6u);
  // Entry (row, column) with row ≥ column sits at row·(row+1)/2 + column. So (1,0) is at 1 and
  // (2,1) is at 4. Both hold 65535, which `GetSectorDistance` reports as −1. Only (1,1) on the
  // diagonal still reads 0.
  EXPECT_EQ(table[1 * 2 / 2 + 0], 65535);
  EXPECT_EQ(table[2 * 3 / 2 + 1], 65535);
  EXPECT_EQ(controller->GetSectorDistance(1, 0), -1);
  EXPECT_EQ(controller->GetSectorDistance(2, 1), -1);
  EXPECT_EQ(controller->GetSectorDistance(1, 1), 0);
  // The pair of sectors that are both present keeps its distance of 24.
  EXPECT_EQ(controller->GetSectorDistance(0, 2), 24);
  controller->SetMap(nullptr);
}

// A 20-row by 15-column grid in which every cell is its own sector, numbered row·15 + column,
// makes 300 sectors.
TEST_F(KnowledgeTest, MapOfThreeHundredSectorsKeepsTheFirst255AndLogs) {
  const std::vector<std::string> rows = [] {
    std::vector<std::string> grid(20, std::string(15, 'A'));
    return grid;
  }();
  path_testing::SectorGrid grid(20, std::vector<int32_t>(15));
  for (int32_t row = 0; row < 20; ++row) {
    for (int32_t column = 0; column < 15; ++column) {
      grid[row][column] = row * 15 + column;
    }
  }
  path_testing::DrawnMap drawn = path_testing::BuildMap(grid, 2);
  ASSERT_EQ(drawn.Sectors().GetSectorCount(), 300);
  controller->SetMap(drawn.knowledge.get());
  // The controller keeps ids 0 to 254. Its table holds 255·256/2 = 32640 entries, id 255 reads as
  // out of range (1000), and the cut is written to the log.
  EXPECT_EQ(controller->GetSectorCount(), 255);
  EXPECT_EQ(controller->GetDistanceTable().size(), 255u * 256u / 2u);
  EXPECT_EQ(controller->GetSectorDistance(254, 254), 0);
  EXPECT_EQ(controller->GetSectorDistance(255, 0), 1000);
  EXPECT_NE(Log().find("(BOT) YBMasterMind::SetMap() keeps 255 of the map's 300 sectors"), std::string::npos);
  controller->SetMap(nullptr);
}

TEST_F(KnowledgeTest, SetSectorToAMissingIdChangesNothing) {
  YBCrew crew;
  // `SetSector` on a present id moves the crew to that sector's centre, (30, 18) for sector 4.
  ASSERT_TRUE(crew.SetSector(4));
  EXPECT_EQ(crew.Sector, 4);
  EXPECT_EQ(crew.X, 30);
  EXPECT_EQ(crew.Y, 18);
  // Ids 8, 255, −1 and 1000 are all refused. The crew keeps both its sector and its position.
  for (int32_t missing : {8, 255, -1, 1000}) {
    EXPECT_FALSE(crew.SetSector(missing)) << missing;
    EXPECT_EQ(crew.Sector, 4);
    EXPECT_EQ(crew.X, 30);
  }
}

TEST_F(KnowledgeTest, BuildingsVehiclesAndSpecialsJoinTheirSectors) {
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4);
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28);
  ThingInfo* lamp = Make("Scene01-Lamp", 4, 28);
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(lamp, nullptr);
  // A pub thing is looked up as a building, and its sector lists it as building 0. Indexes 1 and
  // −1 give null.
  YBBuilding* building = controller->GetBuilding(pub->Tid);
  ASSERT_NE(building, nullptr);
  YBSector* pubSector = controller->GetSector(building);
  ASSERT_NE(pubSector, nullptr);
  EXPECT_EQ(pubSector->GetBuilding(0), building);
  EXPECT_EQ(pubSector->GetBuilding(1), nullptr);
  EXPECT_EQ(pubSector->GetBuilding(-1), nullptr);
  YBVehicle* vehicle = controller->GetVehicle(car->Tid);
  ASSERT_NE(vehicle, nullptr);
  // The car at (28, 28) lands in sector 7 and is that sector's only vehicle.
  EXPECT_EQ(vehicle->Sector, controller->GetSector(7));
  EXPECT_EQ(controller->GetSector(7)->GetVehicle(0), vehicle);
  EXPECT_EQ(controller->GetSector(7)->GetVehicle(1), nullptr);
  // A thing of the special building type becomes its sector's special.
  lamp->BuildingType = 14;
  // `AddThing` on the retyped lamp makes a new record that becomes sector 5's `Special`. A special
  // is not also looked up as a building.
  YBThing* special = controller->AddThing(lamp);
  EXPECT_EQ(controller->GetSector(5)->Special, special);
  EXPECT_EQ(controller->GetBuilding(lamp->Tid), nullptr);
}

TEST_F(KnowledgeTest, PoliceBaseIsTheFirstDepartmentElseTheFirstBaseVehicle) {
  ThingInfo* bus = Make("Vehicle020-mebus", 28, 4, 3);
  // The vehicle-type bits are cleared and set to 2, which makes the bus a base vehicle. With no
  // department yet, the bus is the police base.
  bus->Status = (bus->Status & ~StatusVehicleTypeMask) | (2u << kStatusVehicleTypeShift);
  controller->AddThing(bus);
  EXPECT_EQ(controller->GetPoliceBase(), controller->GetThing(bus->Tid));
  ThingInfo* department = Make("PDept", 4, 28);
  department->BuildingType = 13;
  controller->AddThing(department);
  // The first department then takes over from the vehicle. A second department does not replace
  // the first.
  EXPECT_EQ(controller->GetPoliceBase(), controller->GetThing(department->Tid));
  ThingInfo* second = Make("PDept", 28, 28);
  second->BuildingType = 13;
  controller->AddThing(second);
  EXPECT_EQ(controller->GetPoliceBase(), controller->GetThing(department->Tid));
  // A base told again is released and its new record takes its place: in
  // the look-up, as the base and as its sector's only building.
  YBThing* first = controller->GetThing(department->Tid);
  YBSector* sector = controller->GetSector(first);
  ASSERT_NE(sector, nullptr);
  ASSERT_EQ(sector->GetBuildingCount(), 1);
  ASSERT_EQ(sector->GetBuilding(0), first);
  // Adding the same record again yields a new object whose `Info` is that record. The look-up, the
  // police base and the sector's single building slot all point to the new object, and the
  // building count stays at 1.
  YBThing* renewed = controller->AddThing(department);
  ASSERT_NE(renewed, nullptr);
  EXPECT_EQ(renewed->Info, department);
  EXPECT_EQ(controller->GetThing(department->Tid), renewed);
  EXPECT_EQ(controller->GetPoliceBase(), renewed);
  EXPECT_EQ(sector->GetBuildingCount(), 1);
  EXPECT_EQ(sector->GetBuilding(0), renewed);
}

TEST_F(KnowledgeTest, LookupsAnswerNoneAtTheirEdges) {
  UnitInfo* unit = MakeUnit(1, 1, 18, 4);
  ASSERT_NE(unit, nullptr);
  // Thing ids run from 0 to `GetThingRecordCount()` − 1, so −1 and the count itself give null.
  EXPECT_EQ(controller->GetThing(-1), nullptr);
  EXPECT_EQ(controller->GetThing(controller->GetThingRecordCount()), nullptr);
  EXPECT_EQ(controller->GetUnit(0), nullptr);
  // A unit is found as a unit but not as a building, and id 0 is no unit.
  EXPECT_EQ(controller->GetBuilding(unit->Tid), nullptr);
  EXPECT_NE(controller->GetUnit(unit->Tid), nullptr);
  EXPECT_EQ(controller->GetSector(-1), nullptr);
  EXPECT_EQ(controller->GetSector(8), nullptr);
  EXPECT_EQ(controller->GetSectorAt(18, 18), nullptr);  // the block without a sector
  EXPECT_EQ(controller->GetSectorAt(-5, 3), nullptr);
  EXPECT_EQ(controller->GetSectorAt(40, 3), nullptr);
  // (18, 18) is as near to sector 1 as to others, and the first sector in order wins.
  EXPECT_EQ(controller->GetNearestSector(17, 17), controller->GetSector(1));
  EXPECT_EQ(controller->GetNearestSector(18, 18), controller->GetSector(1));  // equal: the first
  EXPECT_EQ(controller->GetNearestSector(31, 31), controller->GetSector(7));
  EXPECT_EQ(controller->GetUnitAt(0, 0), nullptr);
  EXPECT_EQ(controller->GetUnitAt(-1, -1), nullptr);
  EXPECT_EQ(controller->GetSectorID(Unit(unit)), 1);
  // Null gives sector id 0, which is also a valid sector's id.
  EXPECT_EQ(controller->GetSectorID(nullptr), 0);
  // Bots exist only for players 0 to 3.
  EXPECT_EQ(controller->GetBot(4), nullptr);
  EXPECT_EQ(controller->GetBot(2), Bot(2));
  // Assignments share the thing range rule: −1 and the count are both out of range.
  EXPECT_EQ(controller->GetAssignment(-1), nullptr);
  EXPECT_EQ(controller->GetAssignment(controller->GetAssignmentCount()), nullptr);
  EXPECT_EQ(controller->FindAssignment(-1), nullptr);
  EXPECT_EQ(controller->GetContainerOf(Unit(unit)), nullptr);
}

TEST_F(KnowledgeTest, FindRouteListsTheSectorsOnTheWayAndNoneInsideTheTarget) {
  const YBSector* target = controller->GetSector(7);
  auto [x, y] = CentreOf(7);
  // A start inside the target sector, or no target at all, gives no route.
  EXPECT_EQ(controller->FindRoute(x, y, target, false), nullptr);
  EXPECT_EQ(controller->FindRoute(6, 6, nullptr, false), nullptr);
  auto route = controller->FindRoute(6, 6, target, false);
  ASSERT_NE(route, nullptr);
  // The route runs from the start's sector 0 to the target. Each step goes to a neighbour or
  // repeats the same sector.
  ASSERT_GE(route->count, 2);
  EXPECT_EQ((*route)[0], controller->GetSector(0));
  EXPECT_EQ((*route)[route->count - 1], target);
  for (int32_t index = 1; index < route->count; ++index) {
    EXPECT_TRUE(static_cast<YBSector*>((*route)[index - 1])->IsNeighbour(static_cast<YBSector*>((*route)[index])) ||
                (*route)[index - 1] == (*route)[index])
        << index;
  }
  // The route only points at sectors the controller owns, so destroying it leaves them alone.
  EXPECT_FALSE(route->OwnsElements());
  EXPECT_FALSE(controller->GetSector(0)->IsNeighbour(controller->GetSector(7)));
  // Sectors that do not touch have border id −1, and touching ones a border id of 0 or more.
  EXPECT_EQ(controller->GetSector(0)->GetBorderID(controller->GetSector(7)), -1);
  EXPECT_GE(controller->GetSector(0)->GetBorderID(controller->GetSector(1)), 0);
}

}  // namespace
}  // namespace bot_testing
