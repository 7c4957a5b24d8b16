/*
 * Table-driven tests of four rule functions over a thing's record: ThingPointerShape,
 * ThingCanPerformCommand, ThingCanBeTargetOf and ThingLootAccess. Each row builds a CommandScene
 * from a kind keyword (nullptr for a plain record) and an owner, runs a setUp functor that edits
 * the record, the resource or the facts, and compares the function's answer with the expected
 * value. The factories below return such functors, and Both chains two of them so that a row can
 * combine conditions. Every row gets a fresh scene, so nothing carries over from one row to the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ThingRecordFixture.h"

using namespace thing_testing;

namespace {

// One row: the thing's kind keyword and owner, what sets it up, and the answer.
struct TableRow {
  const char* what;
  const char* kind;
  int32_t owner;
  std::function<void(CommandScene&)> setUp;
  int32_t code;  // the command code; unused for pointer shapes
  int32_t expected;
};

// The setUp for rows that keep the scene just as CommandScene built it.
void Nothing(CommandScene&) {}

void VehicleOfKind(CommandScene& scene, int32_t kind) {
  // ORs the kind into the vehicle-type bits of Status without clearing them, so a row applies it
  // once to a fresh scene; two kinds in a row would merge their bits.
  scene.info->Status |= static_cast<uint32_t>(kind) << kStatusVehicleTypeShift;
}

std::function<void(CommandScene&)> BuildingType(int32_t type, int32_t money = 0) {
  return [type, money](CommandScene& scene) {
    scene.info->BuildingType = type;
    // The record is cast to BuildingInfo only when IsBuilding() says it is one. On a plain record
    // (kind nullptr) the type is set but the money is not.
    if (scene.info->IsBuilding()) {
      static_cast<BuildingInfo&>(*scene.info).Money = money;
    }
  };
}

std::function<void(CommandScene&)> Vehicle(int32_t kind, float hp = 1.0f) {
  return [kind, hp](CommandScene& scene) {
    VehicleOfKind(scene, kind);
    // Hp defaults to 1.0, and a row passes 0.0 for a wreck. That changes the answer: a neutral
    // kind-4 vehicle gives shape 13 at full Hp and 0 at Hp 0.
    scene.info->Hp = hp;
  };
}

std::function<void(CommandScene&)> Moves(std::initializer_list<int32_t> ids) {
  // An initializer_list's elements live only until the end of the full-expression that made it, so
  // the ids are copied into a vector the lambda owns.
  std::vector<int32_t> kept(ids);
  return [kept](CommandScene& scene) {
    // Each call replaces the resource with a fresh one, so when one Both holds two Moves functors
    // only the second one's moves remain. The code 24 row therefore lists all of its ids in a
    // single call.
    scene.resource = MakeResource({});
    for (int32_t id : kept) {
      scene.resource->AddMove(new YGResourceMove(static_cast<uint16_t>(id), 1, 1, 0, false));
    }
  };
}

std::function<void(CommandScene&)> Both(std::function<void(CommandScene&)> first,
                                        std::function<void(CommandScene&)> second) {
  return [first, second](CommandScene& scene) {
    // first runs before second, so when both write the same field, the later step wins.
    first(scene);
    second(scene);
  };
}

std::function<void(CommandScene&)> Gfx(int32_t gfx) {
  return [gfx](CommandScene& scene) { scene.info->Gfx = gfx; };
}

std::function<void(CommandScene&)> Armed(int32_t weapon, int32_t ammo) {
  return [weapon, ammo](CommandScene& scene) {
    scene.Unit().Weapon = weapon;
    scene.Unit().Ammo = ammo;
  };
}

std::function<void(CommandScene&)> Last(int32_t moveId) {
  // Goes into the facts handed to the rule functions, not into the record.
  return [moveId](CommandScene& scene) { scene.facts.lastMoveId = moveId; };
}

// The state the logic's record is in now (a building's move number).
std::function<void(CommandScene&)> State(int32_t moveNumber) {
  return [moveNumber](CommandScene& scene) { scene.info->MoveNumber = moveNumber; };
}

std::function<void(CommandScene&)> Inside(const char* kind) {
  return [kind](CommandScene& scene) { scene.Inside(kind); };
}

std::function<void(CommandScene&)> Occupants(std::initializer_list<int32_t> owners) {
  std::vector<int32_t> kept(owners);
  return [kept](CommandScene& scene) {
    // Occupants are added in list order. The loot table relies on this: with kLocalPlayer listed
    // first, the lads hold the first place.
    for (int32_t owner : kept) {
      scene.Occupant(owner);
    }
  };
}

std::string Describe(const TableRow& row) {
  // Adds the code to the description, because the boolean tables repeat descriptions across codes.
  return std::string(row.what) + " (code " + std::to_string(row.code) + ")";
}

}  // namespace

TEST(ThingCommandTables, PointerShapeTakesTheFirstMatchingRow) {
  // A local UnitLeader gives 21 while a local Unit gives 1, and another player's unit gives 3.
  // Building type 1 gives 16, type 12 gives 6, type 2 gives 5 only with money (3 without), and
  // type 5 or a shack gives 19. Local vehicles of kinds 1 and 7 give 19 but kind 2 gives 0.
  // Special type 10 and a plain thing give 0.
  const TableRow rows[] = {
      {"unit of another player", "Unit", 3, Nothing, 0, 3},
      {"local leader", "UnitLeader", kLocalPlayer, Nothing, 0, 21},
      {"local unit", "Unit", kLocalPlayer, Nothing, 0, 1},
      {"building type 1", "Shop", 0, BuildingType(1), 0, 16},
      {"building type 12", "Shop", 0, BuildingType(12), 0, 6},
      {"building type 2 on a plain record", nullptr, 0, BuildingType(2), 0, 3},
      {"building type 2 without money", "Shop", 0, BuildingType(2, 0), 0, 3},
      {"building type 2 with money", "Shop", 0, BuildingType(2, 1), 0, 5},
      {"another building type", "Shop", 0, BuildingType(5), 0, 19},
      // Its record keeps building type 0.
      {"a shack", "Shack", 0, Nothing, 0, 19},
      {"local vehicle of kind 1", "Vehicle", kLocalPlayer, Vehicle(1), 0, 19},
      {"local vehicle of kind 7", "Vehicle", kLocalPlayer, Vehicle(7), 0, 19},
      {"vehicle of kind 6 of another player", "Vehicle", 3, Vehicle(6), 0, 3},
      {"empty neutral vehicle of kind 4", "Vehicle", 0, Vehicle(4), 0, 13},
      {"neutral vehicle of kind 4 with Hp 0", "Vehicle", 0, Vehicle(4, 0.0f), 0, 0},
      {"vehicle of kind 2", "Vehicle", kLocalPlayer, Vehicle(2), 0, 0},
      {"special building type 10", "Shop", 0, BuildingType(10), 0, 0},
      {"plain thing", nullptr, 0, Nothing, 0, 0},
  };
  for (const TableRow& row : rows) {
    CommandScene scene(row.kind, row.owner);
    row.setUp(scene);
    // Facts() is read after setUp, so whatever setUp wrote into scene.facts reaches the function.
    EXPECT_EQ(ThingPointerShape(*scene.info, scene.Facts()), row.expected) << row.what;
  }
}

TEST(ThingCommandTables, CommandsAThingCanPerform) {
  // Ownership decides code 1: true for a local thing, false for another player's, and false for a
  // local unit that lost StatusUpright. Codes 0 and 24 give false even for a thing holding every
  // listed move. Code 4 with move 14 also needs knowledgeAtCell, and code 23 needs a free unit.
  // Code 8 with move 16 needs a Unit. Code 11 needs move 25 plus ammunition, and code 22 needs the
  // driver, not a passenger.
  const TableRow rows[] = {
      {"local thing", nullptr, kLocalPlayer, Nothing, 1, 1},
      {"thing of another player", nullptr, 3, Nothing, 1, 0},
      {"free unit", "Unit", 3, Nothing, 2, 1},
      {"free unit", "Unit", 3, Nothing, 21, 1},
      {"unit in a vehicle", "Unit", 3, Inside("Vehicle"), 3, 0},
      {"unit in a building is free", "Unit", 3, Inside("Pub"), 5, 1},
      {"plain thing", nullptr, 3, Nothing, 19, 0},
      {"unit with move 14 on known ground",
       "Unit", 3, Both(Moves({14}), [](CommandScene& s) { s.facts.knowledgeAtCell = true; }), 4, 1},
      {"unit with move 14 on unknown ground", "Unit", 3, Moves({14}), 4, 0},
      {"Gfx 4", nullptr, 3, Gfx(4), 6, 1},
      {"armed leader", "UnitLeader", 3, Armed(1, 1), 7, 1},
      {"leader without ammunition", "UnitLeader", 3, Armed(1, 0), 7, 0},
      {"armed leader of Gfx 11", "UnitLeader", 3, Both(Armed(1, 1), Gfx(11)), 7, 0},
      {"armed unit that leads nobody", "Unit", 3, Armed(1, 1), 7, 0},
      {"Gfx 5", nullptr, 3, Gfx(5), 7, 1},
      {"unit with move 16", "Unit", 3, Moves({16}), 8, 1},
      {"plain thing with move 16", nullptr, 3, Moves({16}), 8, 0},
      {"unit with move 17", "Unit", 3, Moves({17}), 9, 1},
      {"thing with move 21", nullptr, 3, Moves({21}), 10, 1},
      {"unit with move 25 and ammunition", "Unit", 3, Both(Moves({25}), Armed(0, 1)), 11, 1},
      {"unit with move 25, no ammunition", "Unit", 3, Moves({25}), 11, 0},
      {"Gfx 6", nullptr, 3, Gfx(6), 12, 1},
      {"armed unit of Gfx 12", "Unit", 3, Both(Gfx(12), Armed(1, 1)), 12, 1},
      {"unit of Gfx 12 without weapon", "Unit", 3, Both(Gfx(12), Armed(0, 1)), 12, 0},
      {"Gfx 7", nullptr, 3, Gfx(7), 13, 1},
      {"free thing with move 23", nullptr, 3, Moves({23}), 14, 1},
      {"thing with move 23 in a vehicle", nullptr, 3, Both(Moves({23}), Inside("Vehicle")), 15, 0},
      {"thing with move 22", nullptr, 3, Moves({22}), 16, 1},
      {"thing with move 24", nullptr, 3, Moves({24}), 17, 1},
      {"thing with move 26", nullptr, 3, Moves({26}), 18, 1},
      {"unit in a building", "Unit", 3, Inside("Pub"), 20, 1},
      {"unit outside", "Unit", 3, Nothing, 20, 0},
      {"driver of its vehicle",
       "Unit", 3, Both(Inside("Vehicle"), [](CommandScene& s) { s.facts.drivesContainer = true; }), 22, 1},
      {"passenger of a vehicle", "Unit", 3, Inside("Vehicle"), 22, 0},
      {"free unit with move 14", "Unit", 3, Moves({14}), 23, 1},
      {"unit with move 14 in a vehicle", "Unit", 3, Both(Moves({14}), Inside("Vehicle")), 23, 0},
      {"unit lying down", "Unit", kLocalPlayer, [](CommandScene& s) { s.info->Status &= ~StatusUpright; }, 1, 0},
      {"code 0", nullptr, kLocalPlayer, Gfx(4), 0, 0},
      {"code 24", nullptr, kLocalPlayer, Moves({14, 16, 21, 22, 23, 24, 25, 26}), 24, 0},
  };
  for (const TableRow& row : rows) {
    CommandScene scene(row.kind, row.owner);
    row.setUp(scene);
    // The bool answer is compared with expected != 0, so any nonzero expected means true.
    EXPECT_EQ(ThingCanPerformCommand(*scene.info, row.code, scene.Facts()), row.expected != 0) << Describe(row);
  }
}

TEST(ThingCommandTables, CommandsThatCanBeAimedAtAThing) {
  auto z = [](int32_t value) { return [value](CommandScene& s) { s.info->Z = value; }; };
  auto dope = [](int32_t doses) {
    // Casts the record to LeaderInfo, which is why the dope rows use the UnitLeader kind.
    return [doses](CommandScene& s) { static_cast<LeaderInfo&>(*s.info).DopeDoses = static_cast<uint8_t>(doses); };
  };
  // Codes 1, 2 and 18 are never true here. Last(1) turns off a move-1 target for codes 3, 4 and 7.
  // A building broken open (State 1) rejects code 3 but accepts code 4. Under repair (State 3),
  // code 19 is rejected for types 1, 3 and 6 but not for 15. Code 5 takes a foreign type-2
  // building only with money and type 6 in any case, but rejects type 7, a local building, and
  // type 1 with Last(3).
  const TableRow rows[] = {
      {"never", "Unit", 3, Nothing, 1, 0},
      {"never", "Unit", 3, Nothing, 2, 0},
      {"never", "Unit", 3, Nothing, 18, 0},
      {"a unit", "Unit", 3, z(4), 3, 1},
      {"a raised non-unit", nullptr, 3, Both(z(1), Moves({1})), 4, 0},
      {"a vehicle with move 1", "Vehicle", 3, Moves({1}), 7, 1},
      {"a vehicle with move 1 that showed move 1", "Vehicle", 3, Both(Moves({1}), Last(1)), 7, 0},
      {"a thing with move 1", nullptr, 3, Moves({1}), 11, 1},
      {"a thing with move 1 that showed move 1", nullptr, 3, Both(Moves({1}), Last(1)), 4, 0},
      {"a thing with move 1 that showed move 1", nullptr, 3, Both(Moves({1}), Last(1)), 3, 0},
      {"a special building with move 1", "Shop", 3, Both(Moves({1}), BuildingType(10)), 11, 0},
      {"a building with move 2", "Shop", 3, Both(Moves({2}), BuildingType(3)), 12, 1},
      {"an intact building with move 1", "Shop", 3, Both(Moves({1}), BuildingType(1)), 3, 1},
      {"a building broken open", "Shop", 3, Both(Both(Moves({1}), BuildingType(1)), State(1)), 3, 0},
      {"a building under repair", "Shop", 3, Both(Both(Moves({1}), BuildingType(1)), State(3)), 3, 0},
      {"bricks at a building broken open", "Shop", 3, Both(Both(Moves({1}), BuildingType(1)), State(1)), 4, 1},
      {"building type 12 with move 1", "Shop", 3, Both(Moves({1}), BuildingType(12)), 12, 0},
      {"a rich foreign building of type 2", "Shop", 3, BuildingType(2, 5), 5, 1},
      {"a rich foreign building of type 1 just robbed", "Shop", 3, Both(BuildingType(1, 5), Last(3)), 5, 0},
      {"a poor foreign building of type 2", "Shop", 3, BuildingType(2, 0), 5, 0},
      {"a rich local building of type 2", "Shop", kLocalPlayer, BuildingType(2, 5), 5, 0},
      {"a foreign building of type 6", "Shop", 3, BuildingType(6), 5, 1},
      {"a foreign building of type 7", "Shop", 3, BuildingType(7), 5, 0},
      {"anything", nullptr, 3, Nothing, 6, 1},
      {"a unit", "Unit", 3, Nothing, 8, 1},
      {"a plain thing", nullptr, 3, Nothing, 17, 0},
      {"a local leader with dope", "UnitLeader", kLocalPlayer, dope(2), 9, 1},
      {"a local leader without dope", "UnitLeader", kLocalPlayer, dope(0), 9, 0},
      {"a foreign gang member", "Unit", 3, Gfx(9), 10, 1},
      {"a local gang member", "Unit", kLocalPlayer, Gfx(9), 10, 0},
      {"a foreign police unit", "Unit", 3, Gfx(5), 10, 0},
      {"a neutral vehicle of kind 6", "Vehicle", 0, Vehicle(6), 13, 1},
      {"a neutral vehicle of kind 7", "Vehicle", 0, Vehicle(7), 13, 0},
      {"a wrecked neutral vehicle", "Vehicle", 0, Vehicle(1, 0.0f), 13, 0},
      {"special building with move 2", "Shop", 3, Both(BuildingType(11), Moves({2})), 14, 1},
      {"special building without move 2", "Shop", 3, BuildingType(11), 15, 1},
      {"special building without move 2 that showed move 1", "Shop", 3, Both(BuildingType(10), Last(1)), 15, 0},
      {"building type 1, empty", "Shop", 0, BuildingType(1), 16, 1},
      {"building type 1, neutral occupants", "Shop", 0, Both(BuildingType(1), Occupants({0, 0})), 16, 1},
      {"building type 1, a player's occupant", "Shop", 0, Both(BuildingType(1), Occupants({0, 3})), 16, 0},
      {"a local vehicle of kind 7", "Vehicle", kLocalPlayer, Vehicle(7), 19, 1},
      {"a foreign vehicle of kind 7", "Vehicle", 3, Vehicle(7), 19, 0},
      {"building type 1 with an occupant", "Shop", 0, Both(BuildingType(1), Occupants({3})), 19, 1},
      {"empty building type 1", "Shop", 0, BuildingType(1), 19, 0},
      {"foreign building type 3", "Shop", 3, BuildingType(3), 19, 0},
      {"neutral building type 3", "Shop", 0, BuildingType(3), 19, 1},
      {"foreign building type 3 that showed move 2", "Shop", 3, Both(BuildingType(3), Last(2)), 19, 1},
      {"building type 2 that showed move 1", "Shop", 3, Both(BuildingType(2), Last(1)), 19, 1},
      {"building type 2 that showed move 3", "Shop", 3, Both(BuildingType(2), Last(3)), 19, 0},
      {"building type 15", "Shop", 3, BuildingType(15), 19, 1},
      {"neutral building type 6 under repair", "Shop", 0, Both(BuildingType(6), State(3)), 19, 0},
      {"neutral building type 3 under repair", "Shop", 0, Both(BuildingType(3), State(3)), 19, 0},
      {"building type 1 with an occupant under repair", "Shop", 0,
       Both(Both(BuildingType(1), Occupants({3})), State(3)), 19, 0},
      {"building type 15 under repair", "Shop", 3, Both(BuildingType(15), State(3)), 19, 1},
      {"building type 8", "Shop", 3, BuildingType(8), 19, 0},
      {"a vehicle with an occupant", "Vehicle", 0, Occupants({0}), 20, 1},
      {"an empty vehicle", "Vehicle", 0, Nothing, 20, 0},
      {"a local leader", "UnitLeader", kLocalPlayer, Nothing, 21, 1},
      {"a foreign leader", "UnitLeader", 3, Nothing, 21, 0},
      {"building type 2", "Shop", 3, BuildingType(2), 22, 1},
      {"building type 2 that showed move 3", "Shop", 3, Both(BuildingType(2), Last(3)), 22, 0},
      {"building type 4", "Shop", 3, BuildingType(4), 22, 0},
      {"a foreign unit", "Unit", 3, Nothing, 22, 1},
      {"a local unit", "Unit", kLocalPlayer, Nothing, 22, 0},
      {"building type 14", "Shop", 3, BuildingType(14), 23, 1},
      {"building type 4", "Shop", 3, BuildingType(4), 23, 0},
      {"code 24", nullptr, 3, Nothing, 24, 0},
  };
  for (const TableRow& row : rows) {
    CommandScene scene(row.kind, row.owner);
    row.setUp(scene);
    EXPECT_EQ(ThingCanBeTargetOf(*scene.info, row.code, scene.Facts()), row.expected != 0) << Describe(row);
  }
}

// What a loot of the local player's lads finds at a building: an intact
// building that is not their side's is broken open first, whatever lets
// customers in (its breaking takes out the lads kicking it from inside).
TEST(ThingCommandTables, LootAccessOfABuilding) {
  // Every row uses the Shop kind and varies only the owner and the setUp. Intact neutral buildings
  // of types 2, 3, 4 and 9 give kShut. State 1 opens a neutral pub (kOpen) but gives kClosed for a
  // rival's. The lads' own pub gives kOwnPub and their food shop kOpen; repair gives kClosed and
  // type 12 gives kBank.
  const struct {
    const char* what;
    int32_t owner;
    std::function<void(CommandScene&)> setUp;
    tLootAccess expected;
  } rows[] = {
      {"an intact pub of nobody's", 0, BuildingType(3), tLootAccess::kShut},
      {"an intact weapon shop of nobody's", 0, BuildingType(4), tLootAccess::kShut},
      {"an intact public toilet", 0, BuildingType(9), tLootAccess::kShut},
      {"an intact food shop of nobody's", 0, BuildingType(2), tLootAccess::kShut},
      {"a broken-open pub of nobody's", 0, Both(BuildingType(3), State(1)), tLootAccess::kOpen},
      {"a rival's intact pub whose first place the lads hold", 3, Both(BuildingType(3), Occupants({kLocalPlayer, 3})),
       tLootAccess::kOpen},
      {"a rival's broken-open pub", 3, Both(BuildingType(3), State(1)), tLootAccess::kClosed},
      {"the lads' own pub", kLocalPlayer, BuildingType(3), tLootAccess::kOwnPub},
      {"a food shop the lads hold", kLocalPlayer, BuildingType(2), tLootAccess::kOpen},
      {"a pub under repair", 0, Both(BuildingType(3), State(3)), tLootAccess::kClosed},
      {"a bank", 0, BuildingType(12), tLootAccess::kBank},
  };
  for (const auto& row : rows) {
    CommandScene scene("Shop", row.owner);
    row.setUp(scene);
    // No command code is involved; owner, state and occupants decide. For example, a rival (3) pub
    // with Occupants({kLocalPlayer, 3}) gives kOpen, with the lads' occupant added first.
    EXPECT_EQ(ThingLootAccess(*scene.info, scene.Facts()), row.expected) << row.what;
  }
}
