/*
 * Keeps four settings per game type, built from one constant row per type, and turns one type's
 * settings into a fixed 92-byte block and back. The host edits through SetValue and ToggleSwitch
 * and sends Encode's block. A client applies a received block with Decode, which clamps each value
 * and reapplies ForceTypeRules. LogicSettings gives the logic -1 for each setting whose switch is
 * off. Values below a setting's minimum remain until Restore copies the defaults in.
 */
#include "game/menus/YGGameTypeTable.h"

#include <algorithm>
#include <cstring>

#include "base/DebugFormat.h"

namespace {

struct tTypeRow {
  int32_t Contest;
  const char* Title;
  const char* Icon;
  const char* SmallIcon;
  int32_t TimeDefault;
  int32_t ScoreDefault;
  bool TimeOn;
  bool ScoreOn;
};

// The row index is the type index and Contest is the logic's own code, so type 1 gives the logic
// contest 6.
constexpr tTypeRow kTypeRows[YGGameTypeTable::kTypeCount] = {
    {0, "mnmLastMan", "mnmiclm", "mnmminilms", 20, 1000, false, false},
    {6, "mnmStrategic", "mnmicstrat", "mnmministrat", 20, 1000, true, false},
    {1, "mnmTheCup", "mnmiccup", "mnmminicup", 10, 500, true, false},
    {2, "mnmDrinkIt", "mnmicass", "mnmtminiass", 20, 5000, false, true},
};

// Written byte by byte, least significant first, so the block does not depend on the host's byte
// order; a negative value travels as its two's-complement bits.
void PutInt32(uint8_t* at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int32_t index = 0; index < 4; ++index) {
    at[index] = static_cast<uint8_t>(bits >> (8 * index));
  }
}

// The inverse of PutInt32: four bytes, least significant first, reassembled as a signed value.
int32_t GetInt32(const uint8_t* at) {
  uint32_t bits = 0;
  for (int32_t index = 0; index < 4; ++index) {
    bits |= static_cast<uint32_t>(at[index]) << (8 * index);
  }
  return static_cast<int32_t>(bits);
}

// Where each field of a record lies.
constexpr uint32_t kValueAt = 4;
// The label fills bytes 0..3, each i32 takes four bytes and the three flags take 20, 21 and 22,
// which gives kRecordSize 23.
constexpr uint32_t kDefaultAt = 8;
constexpr uint32_t kMinimumAt = 12;
constexpr uint32_t kMaximumAt = 16;
constexpr uint32_t kHasSwitchAt = 20;
constexpr uint32_t kSwitchOnAt = 21;
constexpr uint32_t kSwitchDefaultAt = 22;

}  // namespace

YGGameTypeTable::YGGameTypeTable() {
  for (int32_t type = 0; type < kTypeCount; ++type) {
    const tTypeRow& row = kTypeRows[type];
    tGameType& entry = Types[static_cast<size_t>(type)];
    entry.Contest = row.Contest;
    entry.Title = row.Title;
    entry.Icon = row.Icon;
    entry.SmallIcon = row.SmallIcon;
    // Field order: label, value, default, minimum, maximum, has-switch, switch on, switch default.
    // Units default to 3 within 1..8, and money to 1000 within 0..50000; neither has a switch.
    entry.Settings[SettingUnits] = {"mnmgsunits", 0, 3, 1, 8, false, false, false};
    entry.Settings[SettingMoney] = {"mnmgsmoney", 0, 1000, 0, 50000, false, false, false};
    // Time ranges over 1..360 and score over 10..9999. Both have a switch whose default comes from
    // the type's row.
    entry.Settings[SettingTime] = {"mnmgstime", 0,    row.TimeDefault, 1,
                                   360,         true, false,           row.TimeOn};
    entry.Settings[SettingScore] = {"mnmgsscore", 0,     row.ScoreDefault, 10, 9999,
                                    true,         false, row.ScoreOn};
  }
}

void YGGameTypeTable::Restore() {
  for (tGameType& type : Types) {
    for (tGameSetting& setting : type.Settings) {
      setting.Value = setting.Default;
      setting.SwitchOn = setting.SwitchDefault;
    }
  }
}

void YGGameTypeTable::ForceTypeRules(int32_t type) {
  // Types other than 0 have no forced rules.
  if (type != 0) {
    return;
  }
  for (tGameSetting& setting : Types[0].Settings) {
    setting.SwitchOn = false;
  }
}

int32_t YGGameTypeTable::Clamp(const tGameSetting& setting, int64_t value) {
  // The int64 argument lets any i32, or a caller's larger sum, be clamped without overflow. Score
  // 50000 becomes 9999 and units 0 becomes 1; with no maximum, 5,000,000,000 ends at INT32_MAX.
  value = std::max<int64_t>(value, setting.Minimum);
  if (setting.Maximum != 0) {
    value = std::min<int64_t>(value, setting.Maximum);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t YGGameTypeTable::SetValue(int32_t type, int32_t setting, int64_t value) {
  if (!IsType(type) || !IsSetting(setting)) {
    return 0;
  }
  tGameSetting& entry = Types[static_cast<size_t>(type)].Settings[static_cast<size_t>(setting)];
  entry.Value = Clamp(entry, value);
  return entry.Value;
}

bool YGGameTypeTable::ToggleSwitch(int32_t type, int32_t setting) {
  if (!IsType(type) || !IsSetting(setting)) {
    return false;
  }
  tGameSetting& entry = Types[static_cast<size_t>(type)].Settings[static_cast<size_t>(setting)];
  // Units and money have no switch, so ToggleSwitch answers false for them.
  if (!entry.HasSwitch) {
    return false;
  }
  entry.SwitchOn = !entry.SwitchOn;
  return true;
}

void YGGameTypeTable::Encode(int32_t type, uint8_t* block) const {
  // The whole block is zeroed first, so the label bytes stay zero and a type outside the table
  // yields an all-zero block. The caller provides kBlockSize bytes.
  std::memset(block, 0, kBlockSize);
  if (!IsType(type)) {
    return;
  }
  for (int32_t index = 0; index < kSettingCount; ++index) {
    const tGameSetting& setting =
        Types[static_cast<size_t>(type)].Settings[static_cast<size_t>(index)];
    // Record i starts at i * 23: units at 0, money at 23, time at 46, score at 69.
    uint8_t* record = block + index * kRecordSize;
    // The label stays zero: it is a picture name only this program knows.
    PutInt32(record + kValueAt, setting.Value);
    PutInt32(record + kDefaultAt, setting.Default);
    PutInt32(record + kMinimumAt, setting.Minimum);
    PutInt32(record + kMaximumAt, setting.Maximum);
    record[kHasSwitchAt] = setting.HasSwitch ? 1 : 0;
    record[kSwitchOnAt] = setting.SwitchOn ? 1 : 0;
    record[kSwitchDefaultAt] = setting.SwitchDefault ? 1 : 0;
  }
}

// A server's block is taken as values only: its ranges and switches are no
// concern of this table, and a value outside this table's range (a hostile
// server's two thousand million crews) never reaches the logic.
bool YGGameTypeTable::Decode(int32_t type, const uint8_t* block, uint32_t size) {
  // Only the exact size is accepted; a block of 91 or 93 bytes is refused before anything is read.
  if (block == nullptr || size != kBlockSize) {
    DebugPrint("(INT) A game type settings block of %u bytes is ignored (%u expected)\n",
               block != nullptr ? size : 0u, kBlockSize);
    return false;
  }
  if (!IsType(type)) {
    DebugPrint("(INT) Settings of game type %d are ignored\n", type);
    return false;
  }
  for (int32_t index = 0; index < kSettingCount; ++index) {
    tGameSetting& setting = Types[static_cast<size_t>(type)].Settings[static_cast<size_t>(index)];
    const uint8_t* record = block + index * kRecordSize;
    // A received time of -5 becomes 1, and a units value of 9 becomes 8.
    setting.Value = Clamp(setting, GetInt32(record + kValueAt));
    // Any nonzero byte counts as on, 0xFF included.
    setting.SwitchOn = record[kSwitchOnAt] != 0;
  }
  // Applied after the block's switches, so type 0's limits end up off whatever the server sent.
  ForceTypeRules(type);
  return true;
}

std::array<int32_t, YGGameTypeTable::kSettingCount> YGGameTypeTable::LogicSettings(
    int32_t type) const {
  std::array<int32_t, kSettingCount> values{};
  // A type outside the table gives -1 for all four settings.
  values.fill(-1);
  if (!IsType(type)) {
    return values;
  }
  for (int32_t index = 0; index < kSettingCount; ++index) {
    const tGameSetting& setting =
        Types[static_cast<size_t>(type)].Settings[static_cast<size_t>(index)];
    // Type 2 after Restore gives units 3, money 1000, time 10 (its switch is on) and score -1 (its
    // switch is off).
    values[static_cast<size_t>(index)] =
        !setting.HasSwitch || setting.SwitchOn ? setting.Value : -1;
  }
  return values;
}
