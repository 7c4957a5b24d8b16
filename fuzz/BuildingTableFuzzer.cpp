// The building table's file ("config.txt" beside the game's data): the input
// is the file's text. A text that parses gives at most the bounded number of
// rows, each within its bounds, and its rows written again parse back to the
// same rows; one that does not parse names the line that failed. Then the
// logic's configuration reads the text from a file as the game does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "logic/core/YLConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<YLConfig::BuildingRow> rows;
  std::string failure;
  if (YLConfig::ParseBuildingTable(text, rows, failure)) {
    FuzzRequire(static_cast<int32_t>(rows.size()) <= YLConfig::kMaxBuildingRows, "the rows stay bounded");
    for (const YLConfig::BuildingRow& row : rows) {
      FuzzRequire(!row.keyword.empty() && row.keyword.size() <= YLConfig::kMaxBuildingKeyword, "a keyword's length");
      FuzzRequire(row.money >= 0 && row.money <= YLConfig::kMaxBuildingMoney, "a row's money");
      FuzzRequire(row.armor >= 0.0f && row.armor <= 1.0f, "a row's armour");
    }
    std::vector<YLConfig::BuildingRow> again;
    FuzzRequire(YLConfig::ParseBuildingTable(YLConfig::FormatBuildingTable(rows), again, failure) &&
                    again.size() == rows.size(),
                "written rows read back");
    for (size_t index = 0; index < rows.size(); ++index) {
      FuzzRequire(again[index].keyword == rows[index].keyword && again[index].money == rows[index].money &&
                      again[index].armor == rows[index].armor,
                  "a written row reads back as itself");
    }
  } else {
    FuzzRequire(rows.empty(), "a refused text gives no rows");
    FuzzRequire(failure.rfind("line ", 0) == 0 || failure == "the text is too long", "the failure names its line");
  }
  const std::string file = WriteFuzzFile("config.txt", data, size);
  YLConfig config;
  config.Init(file.c_str());
  FuzzRequire(static_cast<int32_t>(config.BuildingTable.size()) <= YLConfig::kMaxBuildingRows,
              "the read table stays bounded");
  return 0;
}
