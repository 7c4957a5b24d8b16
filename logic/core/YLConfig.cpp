/*
 * Builds the unit price table from constants and reads the building table from a text file, then
 * answers price, money and armour lookups with fixed defaults when no row applies. Init clears
 * both tables first. The file is read whole under a size bound and checked by ParseBuildingTable,
 * and BuildingTable is replaced only when every line parses, so a bad file leaves it empty.
 * FindBuilding scans the rows in file order for the first one that matches by keyword prefix, or
 * by graphic number when a row has no keyword.
 */
#include "logic/core/YLConfig.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

#include "base/DebugFormat.h"
#include "runtime/Files.h"

namespace {

// Price and factor per unit type, in the order of the unit-type table.
struct UnitCost {
  int32_t price;
  float factor;
};
// Indexed by unit type; Init copies price and factor into each UnitRow and sets value to 0.
constexpr UnitCost kUnitCosts[YLConfig::kUnitTypes] = {
    {100, 0.0f},    // 0 not_used
    {200, 0.0f},    // 1 rat
    {250, 0.0f},    // 2 raver
    {100, 0.0f},    // 3 supporter
    {5000, 0.0f},   // 4 suit
    {100, 0.25f},   // 5 police
    {100, 0.4f},    // 6 riot squad
    {350, 0.15f},   // 7 biker
    {100, 0.0f},    // 8 skin
    {500, 0.3f},    // 9 rozav
    {100, 0.15f},   // 10 leader
    {500, 0.0f},    // 11 chick
    {300, 0.0f},    // 12 yobbozer
};

// The whole file, when it exists and is no larger than the bound; false
// (logged) for a file that cannot be read or is too large.
bool ReadWholeFile(const char* name, std::string& text) {
  // Closes the file on every return, including the too-large refusal.
  struct Closer {
    void operator()(tFileRecord* file) const { CloseFile(file); }
  };
  std::unique_ptr<tFileRecord, Closer> file(OpenFile(name, FileModeRead, OpenModeExisting, ShareModeDenyWrite));
  if (!file) {
    DebugPrint("YLConfig: the building table %s could not be opened\n", name);
    return false;
  }
  text.clear();
  char block[4096];
  for (;;) {
    uint32_t read = 0;
    if (!ReadFile(file.get(), block, sizeof block, read) || read == 0) {
      break;
    }
    text.append(block, read);
    // The size is checked after each block, so a 65537-byte file passes 16 full blocks (65536
    // bytes, not above the bound) and fails on the 17th read of 1 byte.
    if (text.size() > YLConfig::kMaxBuildingFileSize) {
      DebugPrint("YLConfig: the building table %s is larger than %u bytes\n", name,
                 static_cast<unsigned>(YLConfig::kMaxBuildingFileSize));
      return false;
    }
  }
  return true;
}

bool IsKeywordCharacter(char letter) {
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9') ||
         letter == '-' || letter == '_';
}

// A whole number of at most nine digits, within [0, highest].
bool ParseCount(const std::string& word, int32_t highest, int32_t& value) {
  // Nine digits keep parsed at most 999,999,999, so parsed * 10 never overflows int32.
  if (word.empty() || word.size() > 9) {
    return false;
  }
  int32_t parsed = 0;
  for (const char digit : word) {
    if (digit < '0' || digit > '9') {
      return false;
    }
    // For "250": 2, then 25, then 250.
    parsed = parsed * 10 + (digit - '0');
  }
  if (parsed > highest) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace

void YLConfig::Init(const char* name) {
  UnitTable.clear();
  for (int32_t type = 0; type < kUnitTypes; ++type) {
    UnitTable.push_back(UnitRow{type, kUnitCosts[type].factor, 0, kUnitCosts[type].price});
  }
  BuildingTable.clear();
  // No file is the normal case of a logic made outside the game's folder:
  // every building then holds 1, and nothing is logged.
  if (name == nullptr || *name == '\0' || !CheckFile(name)) {
    return;
  }
  std::string text;
  std::string failure;
  std::vector<BuildingRow> rows;
  if (!ReadWholeFile(name, text)) {
    return;
  }
  // BuildingTable was cleared above and is assigned only on success, so a refused file leaves no
  // rows.
  if (!ParseBuildingTable(text, rows, failure)) {
    DebugPrint("YLConfig: the building table %s is refused: %s\n", name, failure.c_str());
    return;
  }
  BuildingTable = std::move(rows);
}

bool YLConfig::ParseBuildingTable(const std::string& text, std::vector<BuildingRow>& rows, std::string& failure) {
  rows.clear();
  std::vector<BuildingRow> parsed;
  // Checked again here because the parser is public and may be given any text, not only what
  // ReadWholeFile bounded.
  if (text.size() > kMaxBuildingFileSize) {
    failure = "the text is too long";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string at = "line " + std::to_string(number) + ": ";
    // Drops the carriage return of CRLF files, so "Shop 100 50\r" yields armour "50", not "50\r".
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::istringstream words(line);
    std::string keyword;
    std::string money;
    std::string armour;
    std::string extra;
    // A successful extraction gives a non-empty word, so front() is valid; '#' comments a line
    // only as the first word's first character.
    if (!(words >> keyword) || keyword.front() == '#') {
      continue;
    }
    // Exactly three words: a missing armour or a fourth word fails the whole text.
    if (!(words >> money >> armour) || (words >> extra)) {
      failure = at + "a row is a keyword, its money and its armour";
      return false;
    }
    if (keyword.size() > kMaxBuildingKeyword) {
      failure = at + "the keyword is too long";
      return false;
    }
    for (const char letter : keyword) {
      if (!IsKeywordCharacter(letter)) {
        failure = at + "the keyword holds a character it may not";
        return false;
      }
    }
    BuildingRow row;
    row.keyword = keyword;
    int32_t hundredths = 0;
    if (!ParseCount(money, kMaxBuildingMoney, row.money)) {
      failure = at + "the money is not a whole number from 0 to " + std::to_string(kMaxBuildingMoney);
      return false;
    }
    if (!ParseCount(armour, 100, hundredths)) {
      failure = at + "the armour is not a whole number of hundredths from 0 to 100";
      return false;
    }
    // Hundredths become a fraction: 50 gives 0.5f.
    row.armor = static_cast<float>(hundredths) / 100.0f;
    // Checked before the push, so the 257th row fails.
    if (static_cast<int32_t>(parsed.size()) >= kMaxBuildingRows) {
      failure = at + "more than " + std::to_string(kMaxBuildingRows) + " rows";
      return false;
    }
    parsed.push_back(row);
  }
  rows = std::move(parsed);
  return true;
}

std::string YLConfig::FormatBuildingTable(const std::vector<BuildingRow>& rows) {
  std::string text = "# building keyword, money, armour in hundredths\n";
  for (const BuildingRow& row : rows) {
    // Rounds to the nearest hundredth: 0.29f * 100 is about 28.999998, plus 0.5 truncates to 29,
    // where plain truncation would give 28.
    const auto hundredths = static_cast<int32_t>(row.armor * 100.0f + 0.5f);
    text += row.keyword + " " + std::to_string(row.money) + " " + std::to_string(hundredths) + "\n";
  }
  return text;
}

// A negative type is outside the table just as one past its end.
int32_t YLConfig::GetUnitCost(int32_t type) const {
  if (type < 0 || type >= GetUnitRowCount()) {
    return kDefaultUnitCost;
  }
  return UnitTable[static_cast<std::size_t>(type)].price;
}

const YLConfig::BuildingRow* YLConfig::FindBuilding(int32_t gfx, const char* keyword) const {
  for (const BuildingRow& row : BuildingTable) {
    // First match in file order wins. A keyword row matches any keyword starting with it, so
    // "Shop" matches "Shop01-Bakery"; with a null keyword only rows without a keyword can match,
    // and those compare gfx.
    const bool matches = row.keyword.empty()
                             ? row.gfx == gfx
                             : keyword != nullptr && std::strncmp(keyword, row.keyword.c_str(), row.keyword.size()) == 0;
    if (matches) {
      return &row;
    }
  }
  return nullptr;
}

// A null keyword limits the lookup to rows without a keyword.
int32_t YLConfig::GetBuildingMoney(int32_t gfx) const { return GetBuildingMoney(gfx, nullptr); }

float YLConfig::GetBuildingArmor(int32_t gfx) const { return GetBuildingArmor(gfx, nullptr); }

int32_t YLConfig::GetBuildingMoney(int32_t gfx, const char* keyword) const {
  const BuildingRow* row = FindBuilding(gfx, keyword);
  return row != nullptr ? row->money : kDefaultBuildingMoney;
}

float YLConfig::GetBuildingArmor(int32_t gfx, const char* keyword) const {
  const BuildingRow* row = FindBuilding(gfx, keyword);
  return row != nullptr ? row->armor : kDefaultBuildingArmor;
}
