/*
 * These tests pin down the behaviour of YLConfig. Unit costs are looked up by type, and any type
 * without an entry gets 100. A new config has empty tables, and building lookups on it fall back
 * to money 1 and armor 0.5. Building rows are matched by graphic, or by a keyword that the asked
 * name begins with, and the first matching row wins. The building table's text is written by
 * FormatBuildingTable and read back by ParseBuildingTable, which takes the whole text or refuses
 * it with a message beginning with the faulty line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/YLConfig.h"

namespace {

// Types outside the table, including both ends of int32, fall back to 100.
TEST(YLConfig, GetUnitCostAnswersThePriceOfTheTypeOr100) {
  YLConfig config;
  config.Init("config.txt");
  const struct {
    int32_t type;
    int32_t cost;
  } cases[] = {
      {0, 100},  {1, 200}, {2, 250},   {3, 100},  {4, 5000},  {5, 100},          {6, 100},
      {7, 350},  {8, 100}, {9, 500},   {10, 100}, {11, 500},  {12, 300},         {13, 100},
      {100, 100}, {-1, 100}, {-2147483647 - 1, 100}, {2147483647, 100},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(config.GetUnitCost(entry.type), entry.cost) << entry.type;
  }
}

TEST(YLConfig, ANewConfigurationHasEmptyTablesAndTheBeerSliderAt500) {
  YLConfig config;
  EXPECT_EQ(config.GetBeerSlider(), 500);
  EXPECT_EQ(config.GetUnitRowCount(), 0);
  EXPECT_EQ(config.GetUnitCost(4), 100);
  EXPECT_EQ(config.GetBuildingMoney(3), 1);
  EXPECT_FLOAT_EQ(config.GetBuildingArmor(3), 0.5f);
}

TEST(YLConfig, InitBuildsThirteenRowsWithTheirFactors) {
  YLConfig config;
  // A second Init still leaves 13 rows, so Init does not append to the rows of an earlier one.
  config.Init(nullptr);
  config.Init(nullptr);
  ASSERT_EQ(config.GetUnitRowCount(), 13);
  EXPECT_EQ(config.UnitTable[9].type, 9);
  EXPECT_FLOAT_EQ(config.UnitTable[9].factor, 0.3f);
  EXPECT_FLOAT_EQ(config.UnitTable[6].factor, 0.4f);
  EXPECT_EQ(config.UnitTable[6].value, 0);
}

TEST(YLConfig, BuildingLookupsTakeTheFirstRowOfTheGraphic) {
  YLConfig config;
  // Graphic 4 has two rows, and its 999 and 0.1 are never answered. Graphic 6 has no row, so it
  // gets the defaults 1 and 0.5.
  config.BuildingTable = {{4, 300, 0.7f}, {4, 999, 0.1f}, {5, 20, 0.2f}};
  EXPECT_EQ(config.GetBuildingMoney(4), 300);
  EXPECT_FLOAT_EQ(config.GetBuildingArmor(4), 0.7f);
  EXPECT_EQ(config.GetBuildingMoney(5), 20);
  EXPECT_EQ(config.GetBuildingMoney(6), 1);
  EXPECT_FLOAT_EQ(config.GetBuildingArmor(6), 0.5f);
}

}  // namespace

namespace {

TEST(YLConfig, KeywordRowsHoldEveryBuildingWhoseKeywordBeginsWithThem) {
  YLConfig config;
  config.BuildingTable = {{0, 400, 0.5f, "Shop"}, {7, 90, 0.2f, ""}, {0, 999, 0.5f, "Shop01"}};
  // "Shop" begins "Shop01-Bakery", and its row comes before the "Shop01" one, so the answer is
  // 400, not 999.
  EXPECT_EQ(config.GetBuildingMoney(3, "Shop01-Bakery"), 400);
  EXPECT_EQ(config.GetBuildingMoney(3, "Shack01-Kiosk"), 1);
  // The row with an empty keyword is matched by its graphic 7 instead.
  EXPECT_EQ(config.GetBuildingMoney(7, "Shack01-Kiosk"), 90);
  // A keyword row's graphic 0 is not matched by a lookup without a name.
  EXPECT_EQ(config.GetBuildingMoney(0), 1);
  EXPECT_EQ(config.GetBuildingMoney(3, nullptr), 1);
}

TEST(YLConfig, TheBuildingTableTextReadsBackAsItsRows) {
  const std::vector<YLConfig::BuildingRow> rows = {{0, 2500, 0.7f, "Bank"}, {0, 0, 0.0f, "Home_01-x"}};
  std::vector<YLConfig::BuildingRow> read;
  std::string failure;
  ASSERT_TRUE(YLConfig::ParseBuildingTable(YLConfig::FormatBuildingTable(rows), read, failure)) << failure;
  ASSERT_EQ(read.size(), rows.size());
  for (size_t index = 0; index < rows.size(); ++index) {
    EXPECT_EQ(read[index].keyword, rows[index].keyword);
    EXPECT_EQ(read[index].money, rows[index].money);
    EXPECT_FLOAT_EQ(read[index].armor, rows[index].armor);
  }
}

TEST(YLConfig, ABuildingTableTextIsReadWholeOrRefusedWithItsLine) {
  const struct {
    const char* text;
    size_t rows;  // read, when it parses
    const char* failure;  // the line named, when it does not
  } cases[] = {
      {"", 0, nullptr},
      {"\n# only a note\r\n\n", 0, nullptr},
      {"Shop 400 50\r\nBank 1000000 100\n", 2, nullptr},
      {"Shop 400\n", 0, "line 1"},
      {"Shop 400 50 9\n", 0, "line 1"},
      {"Shop 400 50\nBank -5 50\n", 0, "line 2"},
      {"Shop 1000001 50\n", 0, "line 1"},
      {"Shop 400 101\n", 0, "line 1"},
      {"Shop 4x0 50\n", 0, "line 1"},
      {"Sh\xC3\xB6p 400 50\n", 0, "line 1"},
      {"Shop 9999999999 50\n", 0, "line 1"},
  };
  for (const auto& entry : cases) {
    std::vector<YLConfig::BuildingRow> rows;
    std::string failure;
    const bool parsed = YLConfig::ParseBuildingTable(entry.text, rows, failure);
    EXPECT_EQ(parsed, entry.failure == nullptr) << entry.text;
    if (entry.failure == nullptr) {
      EXPECT_EQ(rows.size(), entry.rows) << entry.text;
    } else {
      // rfind at position 0 checks that the failure message starts with the named line.
      EXPECT_EQ(failure.rfind(entry.failure, 0), 0u) << entry.text << ": " << failure;
    }
  }
  // One row past kMaxBuildingRows is refused, as is text one byte past kMaxBuildingFileSize, even
  // when all of that text is comment.
  std::string many;
  for (int32_t row = 0; row <= YLConfig::kMaxBuildingRows; ++row) {
    many += "Shop 1 1\n";
  }
  std::vector<YLConfig::BuildingRow> rows;
  std::string failure;
  EXPECT_FALSE(YLConfig::ParseBuildingTable(many, rows, failure));
  EXPECT_FALSE(YLConfig::ParseBuildingTable(std::string(YLConfig::kMaxBuildingFileSize + 1, '#'), rows, failure));
}

}  // namespace
