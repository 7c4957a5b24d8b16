#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Unit prices and the building table of the game's balance. The unit table
// is built from constants; the building table's rows come from the data set:
// Init reads them from the file it is given (the data tool writes it), and
// the logic stores them with its state, so a level or a saved game keeps the
// rows it was made with whatever file lies beside the game.
class YLConfig {
 public:
  // One row per unit type (0-12); of its values only the price is read.
  struct UnitRow {
    int32_t type = 0;
    float factor = 0.0f;
    int32_t value = 0;
    int32_t price = 0;
  };
  // Money and armour of buildings of one graphic. A row with a keyword
  // holds every building whose keyword begins with it ("Shop" holds
  // "Shop01-Bakery"): a building's graphic number is its keyword's place in
  // the logic's string library, which differs from level to level, so the
  // data names buildings by keyword. A row without a keyword matches the
  // graphic number.
  struct BuildingRow {
    int32_t gfx = 0;
    int32_t money = 0;
    float armor = 0.0f;
    std::string keyword{};
  };

  static constexpr int32_t kUnitTypes = 13;
  static constexpr int32_t kDefaultUnitCost = 100;
  static constexpr int32_t kDefaultBuildingMoney = 1;
  static constexpr float kDefaultBuildingArmor = 0.5f;
  static constexpr int32_t kDefaultBeerSlider = 500;
  // Bounds of the building table's file and rows: more is refused.
  static constexpr int32_t kMaxBuildingRows = 256;
  static constexpr size_t kMaxBuildingKeyword = 63;
  static constexpr int32_t kMaxBuildingMoney = 1000000;
  static constexpr size_t kMaxBuildingFileSize = 65536;

  // Empty tables, beer slider 500.
  YLConfig() = default;
  virtual ~YLConfig() = default;

  // Builds the unit table and reads the building table from the named
  // file: a missing file (or no name) leaves it empty, so every building
  // holds 1; a file that does not parse is logged and leaves it empty too.
  void Init(const char* name);

  // The price of a unit type; 100 for a type outside the table.
  int32_t GetUnitCost(int32_t type) const;
  // The money (armour) of the first building row of that graphic; 1 (0.5)
  // when there is none.
  int32_t GetBuildingMoney(int32_t gfx) const;
  float GetBuildingArmor(int32_t gfx) const;
  // The same for a building known by its graphic and its keyword.
  int32_t GetBuildingMoney(int32_t gfx, const char* keyword) const;
  float GetBuildingArmor(int32_t gfx, const char* keyword) const;
  int32_t GetBeerSlider() const { return BeerSlider; }
  int32_t GetUnitRowCount() const { return static_cast<int32_t>(UnitTable.size()); }

  // The building table's file: one row a line, "keyword money armour", the
  // armour in hundredths (0-100); blank lines and lines starting with '#'
  // are skipped. A keyword is letters, digits, '-' and '_'. Any other line
  // fails the whole text, with the reason and its line number in failure.
  static bool ParseBuildingTable(const std::string& text, std::vector<BuildingRow>& rows, std::string& failure);
  // The text ParseBuildingTable reads back as the same keyword rows.
  static std::string FormatBuildingTable(const std::vector<BuildingRow>& rows);

  std::vector<UnitRow> UnitTable;
  std::vector<BuildingRow> BuildingTable;
  int32_t BeerSlider = kDefaultBeerSlider;

 private:
  const BuildingRow* FindBuilding(int32_t gfx, const char* keyword) const;
};
