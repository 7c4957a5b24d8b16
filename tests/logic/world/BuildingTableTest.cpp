// The building table from the data set: read from "config.txt" where the
// logic builds its table, given to the buildings as they are made, and kept
// with the logic's state so a loaded game needs no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/YLConfig.h"
#include "logic/world/YLThing.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved() {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(64, 1, 0));
  EXPECT_EQ(stream.SetGrowth(4096), 4096u);
  EXPECT_TRUE(LogicSave(&stream));
  return Bytes(stream.buffer, stream.buffer + stream.position);
}

bool LoadBytes(Bytes bytes) {
  bytes.push_back(0);  // a stream needs a block; the spare byte stays unread
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  return LogicLoad(&stream);
}

int32_t MoneyOf(int32_t id) {
  const auto* building = dynamic_cast<const BuildingInfo*>(DebugGetThing(id) != nullptr
                                                                ? static_cast<const YLThing*>(DebugGetThing(id))->Info.get()
                                                                : nullptr);
  return building != nullptr ? building->Money : -1;
}

class BuildingTableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LogicStop();
    YLThing::SetLogicContext(nullptr, nullptr);
  }

  static void WriteTable(const char* text) {
    std::ofstream(testing_support::TestFolder() / "config.txt") << text;
  }

  // A fresh logic in the test's folder with a shop, a bank and a police
  // station: ids 1, 2 and 3.
  static void MakeTown() {
    ASSERT_TRUE(LogicStart());
    ASSERT_TRUE(LogicCreate(32, 32));
    ASSERT_NE(CreateThing("Shop01-Bakery", 4, 4, 0, 0, 0), nullptr);
    ASSERT_NE(CreateThing("Bank01-Central", 12, 4, 0, 0, 0), nullptr);
    ASSERT_NE(CreateThing("PDept", 20, 4, 0, 0, 0), nullptr);
  }
};

TEST_F(BuildingTableTest, BuildingsTakeTheMoneyOfTheirKeywordsRow) {
  WriteTable("# money of the sample town\nShop 400 50\nBank 2500 70\n");
  MakeTown();
  EXPECT_EQ(MoneyOf(1), 400);
  EXPECT_EQ(MoneyOf(2), 2500);
  EXPECT_EQ(MoneyOf(3), YLConfig::kDefaultBuildingMoney);
  EXPECT_FLOAT_EQ(static_cast<const YLThing*>(DebugGetThing(2))->Info->Armor, 0.7f);
}

TEST_F(BuildingTableTest, WithoutTheFileEveryBuildingHoldsOne) {
  MakeTown();
  EXPECT_EQ(MoneyOf(1), 1);
  EXPECT_EQ(MoneyOf(2), 1);
}

TEST_F(BuildingTableTest, AFileThatDoesNotParseLeavesTheTableEmpty) {
  WriteTable("Shop 400 50\nBank lots 70\n");
  MakeTown();
  EXPECT_EQ(MoneyOf(1), 1);
  EXPECT_TRUE(TheLogic()->Config->BuildingTable.empty());
}

// A saved game keeps its table: loaded where no file lies (or another one),
// a building mended after the load takes the saved row's money.
TEST_F(BuildingTableTest, TheTableIsSavedAndLoadedWithTheLogic) {
  WriteTable("Shop 400 50\n");
  MakeTown();
  const Bytes saved = Saved();
  LogicStop();
  WriteTable("Shop 7 50\n");
  ASSERT_TRUE(LogicStart());
  ASSERT_TRUE(LoadBytes(saved));
  ASSERT_EQ(TheLogic()->Config->BuildingTable.size(), 1u);
  EXPECT_EQ(TheLogic()->Config->GetBuildingMoney(-1, "Shop02-Grocer"), 400);
  EXPECT_EQ(MoneyOf(1), 400);
  EXPECT_EQ(Saved(), saved);
}

// A logic without rows stores nothing of a table, and one loaded without a
// table keeps none whatever file lies beside it: every machine of a game
// plays the level as it was made.
TEST_F(BuildingTableTest, AStateWithoutATableLoadsWithoutOne) {
  MakeTown();
  const Bytes saved = Saved();
  LogicStop();
  WriteTable("Shop 400 50\n");
  ASSERT_TRUE(LogicStart());
  ASSERT_TRUE(LoadBytes(saved));
  EXPECT_TRUE(TheLogic()->Config->BuildingTable.empty());
  EXPECT_EQ(Saved(), saved);
}

}  // namespace
