// The logic map's neighbour search answers what a walk of its whole sorted
// list answers, the same ids in the same order: on the scripted scenario's
// frames, on the benchmark's generated level as its units move, and with
// things placed off the grid or at the far ends of the coordinates. The
// column and band indexes the search goes through follow every insertion,
// removal and move of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LogicBenchLevel.h"
#include "NeighbourReference.h"
#include "base/LumoObjects.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/CMapSector.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"
#include "tests/logic/scenario/Scenario.h"

namespace {

using neighbour_testing::ExpectSearchesAsReference;
using neighbour_testing::IdsOf;
using neighbour_testing::IndexesMatchList;
using neighbour_testing::ReferenceBox;

// ---- The column and band indexes ----

bool Before(const CMapSector::Entry& first, const CMapSector::Entry& second) {
  if (first.x != second.x) {
    return first.x < second.x;
  }
  return first.y != second.y ? first.y < second.y : first.tid < second.tid;
}

int32_t CountBelow(const std::vector<CMapSector::Entry>& things, int64_t x) {
  return static_cast<int32_t>(
      std::count_if(things.begin(), things.end(), [x](const CMapSector::Entry& entry) { return entry.x < x; }));
}

// The columns and rows a case places things in: a random one of its list,
// or one step from the thing's own.
struct ColumnCase {
  const char* name;
  std::vector<int32_t> columns;
  std::vector<int32_t> rows;
};

// A case prints as its name.
void PrintTo(const ColumnCase& given, std::ostream* out) { *out << given.name; }

constexpr int32_t kBound = CMapSector::kIndexedColumns;

// Rows from here on share the last band.
constexpr int32_t kLastBandRow = CMapSector::kBandRows * (CMapSector::kIndexedBands - 1);

const ColumnCase kColumnCases[] = {
    {"a small map", {0, 1, 2, 3, 5, 8, 13, 21, 34, 39}, {-4, 0, 1, 15, 16, 17, 31, 32, 70, 79}},
    {"off the grid on both sides",
     {-7, -2, -1, 0, 1, 2, 6, kBound - 2, kBound - 1, kBound, kBound + 1},
     {-17, -16, -1, 0, 15, 16, 40}},
    {"the ends of the coordinates",
     {INT32_MIN, INT32_MIN + 1, -1, 0, 1, kBound - 1, kBound, INT32_MAX - 1, INT32_MAX},
     {INT32_MIN, INT32_MIN + 1, -1, 0, 16, kLastBandRow - 1, kLastBandRow, kLastBandRow + 16, INT32_MAX - 1,
      INT32_MAX}},
};

class ColumnIndexTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnIndexTest, FollowsEveryInsertionRemovalAndMove) {
  const ColumnCase& given = GetParam();
  std::mt19937 random(20261215);
  CMapSector sector;
  int32_t nextId = 1;
  const auto pick = [&](const std::vector<int32_t>& listed, int32_t near) {
    if (random() % 2 == 0) {
      return listed[random() % listed.size()];
    }
    const int64_t stepped = int64_t{near} + static_cast<int64_t>(random() % 3) - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(stepped, INT32_MIN, INT32_MAX));
  };
  const auto column = [&](int32_t near) { return pick(given.columns, near); };
  const auto row = [&](int32_t near) { return pick(given.rows, near); };
  for (int32_t step = 0; step < 600; ++step) {
    const auto& things = sector.GetThings();
    const uint32_t kind = random() % 10;
    if (things.empty() || kind < 4) {
      const int32_t x = column(given.columns[random() % given.columns.size()]);
      const int32_t y = row(given.rows[random() % given.rows.size()]);
      const int32_t index = sector.Insert(CMapSector::Entry{x, y, nextId++, nullptr});
      ASSERT_EQ(things[static_cast<size_t>(index)].tid, nextId - 1);
    } else if (kind < 6) {
      sector.EraseAt(static_cast<int32_t>(random() % things.size()));
    } else {
      const auto index = static_cast<int32_t>(random() % things.size());
      const CMapSector::Entry before = things[static_cast<size_t>(index)];
      const int32_t x = column(before.x);
      const int32_t y = row(before.y);
      const int32_t moved = sector.MoveEntry(index, x, y);
      ASSERT_EQ(things[static_cast<size_t>(moved)].tid, before.tid);
    }
    ASSERT_TRUE(std::is_sorted(things.begin(), things.end(), Before)) << given.name << ", step " << step;
    ASSERT_TRUE(IndexesMatchList(sector)) << given.name << ", step " << step;
    for (const int32_t x : given.columns) {
      for (const int64_t asked : {int64_t{x} - 1, int64_t{x}, int64_t{x} + 1}) {
        if (asked < INT32_MIN || asked > INT32_MAX) {
          continue;
        }
        const auto at = static_cast<int32_t>(asked);
        ASSERT_EQ(sector.LowerBound(at), CountBelow(things, asked)) << given.name << ", step " << step << ", x " << at;
        ASSERT_EQ(sector.UpperBound(at), CountBelow(things, asked + 1))
            << given.name << ", step " << step << ", x " << at;
      }
    }
    for (size_t index = 0; index < things.size(); ++index) {
      ASSERT_EQ(sector.Find(things[index].x, things[index].y, things[index].tid), static_cast<int32_t>(index))
          << given.name << ", step " << step;
    }
  }
  sector.Clear();
  EXPECT_TRUE(IndexesMatchList(sector));
  EXPECT_EQ(sector.GetColumnStarts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnIndexTest, ::testing::ValuesIn(kColumnCases),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// ---- Things off the grid ----

class SearchUnit : public YLUnit {
 public:
  int32_t Move() override { return 0; }
  int32_t OnBrainMove(int32_t) override { return 0; }
};

// A logic of its own with a 40 x 40 map, its things placed and moved through
// the map as the logic does.
class OffGridSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logic.Things.reset(new LumoObjects(true));
    logic.Map.reset(new CMap);
    ASSERT_TRUE(logic.Map->Init(40, 40));
    YLThing::SetLogicContext(logic.Map.get(), &logic);
  }
  void TearDown() override {
    logic.Things.reset();
    logic.Map.reset();
    YLThing::SetLogicContext(nullptr, nullptr);
  }

  YLThing* Put(int32_t x, int32_t y, bool unit) {
    const int32_t id = logic.Things->count == 0 ? 1 : logic.Things->count;
    YLThing* thing = unit ? static_cast<YLThing*>(new SearchUnit) : new YLThing;
    thing->CreateInfo(0);
    thing->Info->Tid = id;
    thing->Info->X = x;
    thing->Info->Y = y;
    logic.Things->SetCount(id + 1);
    (*logic.Things)[id] = thing;
    logic.Map->PlaceThing(thing);
    return thing;
  }

  CLogic logic;
};

TEST_F(OffGridSearchTest, ThingsLeftOfTheGridPastTheIndexAndAtTheEndsAreFoundInListOrder) {
  const int32_t spots[][2] = {{-3, 5},           {-1, 5},           {0, 5},
                              {0, 6},            {1, 4},            {39, 39},
                              {40, 39},          {kBound - 1, 2},   {kBound, 2},
                              {kBound + 15, 2},  {INT32_MIN, 0},    {INT32_MIN + 5, 3},
                              {INT32_MAX, 0},    {INT32_MAX - 3, -2}, {5, INT32_MIN},
                              {5, INT32_MAX},    {7, 15},           {7, kLastBandRow - 1},
                              {7, kLastBandRow + 40}};
  std::vector<YLThing*> placed;
  for (const auto& spot : spots) {
    placed.push_back(Put(spot[0], spot[1], true));
    placed.push_back(Put(spot[0], spot[1] < INT32_MAX ? spot[1] + 1 : spot[1] - 1, false));
  }
  ExpectSearchesAsReference(*logic.Map, "as placed");
  // Boxes centred on the edges, the far ends among them, at radii up to
  // the whole of the coordinates.
  const int32_t centres[][2] = {{0, 5}, {-1, 5}, {kBound - 1, 2}, {kBound, 2}, {INT32_MIN, 0}, {INT32_MAX, 0}, {5, INT32_MAX}};
  tCollection<int32_t> list;
  for (const auto& centre : centres) {
    for (const int32_t r : {0, 1, 2, 20, 40000, INT32_MAX}) {
      logic.Map->ThingsInBox(centre[0], centre[1], r, 0, list);
      ASSERT_EQ(IdsOf(list), ReferenceBox(*logic.Map, centre[0], centre[1], r, nullptr))
          << centre[0] << "," << centre[1] << " r " << r;
    }
  }
  // Moved across column 0, across the index's bound, and taken off.
  std::mt19937 random(1215);
  for (int32_t round = 0; round < 40; ++round) {
    YLThing* thing = placed[random() % placed.size()];
    const int32_t x = thing->Info->X;
    const int32_t y = thing->Info->Y;
    const int32_t toX = x > INT32_MIN + 2 && x < INT32_MAX - 2 ? x + static_cast<int32_t>(random() % 5) - 2 : x;
    if (logic.Map->IsListed(thing) && logic.Map->MoveThing(thing, toX, y, 0)) {
      thing->Info->X = toX;
    }
    if (round % 10 == 9) {
      logic.Map->RemoveThing(thing);
    }
    ExpectSearchesAsReference(*logic.Map, "round " + std::to_string(round), {0, 1, 20});
  }
}

// ---- Frames of the logic ----

TEST(NeighbourSearchFrames, TheScenarioFindsTheNeighboursOfTheListWalkEveryFrame) {
  scenario::StartScenario();
  for (int32_t frame = 0; frame < 300; ++frame) {
    scenario::ApplyScriptedOrders(frame);
    ASSERT_TRUE(LogicCompute()) << frame;
    const CLogic* logic = TheLogic();
    ASSERT_NE(logic, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectSearchesAsReference(*logic->Map, "scenario frame " + std::to_string(frame)));
  }
  LogicStop();
}

// The benchmark's level with its thousand units kept busy: the crowd in the
// streets moves from column to column every frame.
TEST(NeighbourSearchFrames, TheBenchmarkLevelFindsTheNeighboursOfTheListWalkAsItsUnitsMove) {
  logic_bench::BenchLevel level(1000);
  for (int32_t frame = 1; frame <= 120; ++frame) {
    level.Frame();
    if (frame % 20 == 0) {
      const CLogic* logic = TheLogic();
      ASSERT_NE(logic, nullptr);
      ASSERT_NO_FATAL_FAILURE(
          ExpectSearchesAsReference(*logic->Map, "bench level frame " + std::to_string(frame), {20}));
    }
  }
}

}  // namespace
