// Seeds of the building table's file: the table the data tool writes, as
// the logic's writer formats it, and a few damaged ones.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"
#include "logic/core/YLConfig.h"

void WriteBuildingTableSeeds(const std::filesystem::path& folder) {
  const std::vector<YLConfig::BuildingRow> rows = {
      {0, 2500, 0.5f, "Bank"}, {0, 600, 0.5f, "Hotel"}, {0, 400, 0.7f, "Shop"}, {0, 0, 0.0f, "Public"}};
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"written-table.txt", YLConfig::FormatBuildingTable(rows)},
      {"written-empty.txt", YLConfig::FormatBuildingTable({})},
      {"written-crlf.txt", "Shop 400 50\r\nBank 2500 70\r\n"},
      {"damaged-money.txt", "Shop 400 50\nBank -2500 70\n"},
      {"damaged-columns.txt", "Shop 400\n"},
      {"damaged-keyword.txt", "Sh*p 400 50\n"},
      {"damaged-huge.txt", "Shop 99999999999999999999 50\n"},
  };
  for (const auto& [name, bytes] : seeds) {
    WriteSeed(folder, name, bytes);
  }
}
