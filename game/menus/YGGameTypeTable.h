#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The four multiplayer game types with their settings. Each type has a
// contest code for the logic, three pictures and four settings (units,
// money, time, score); the host edits the selected type's settings and
// sends them to the clients as one block of four 23-byte records.
//
// A record on the wire: the label (4 bytes, always zero: a label is the
// receiver's own picture name), value, default, minimum and maximum (each
// i32 little-endian, maximum 0 = none), has-switch, switch on, switch
// default (each u8).

struct tGameSetting {
  const char* Label = "";
  int32_t Value = 0;
  int32_t Default = 0;
  int32_t Minimum = 0;
  int32_t Maximum = 0;  // 0: no maximum
  bool HasSwitch = false;
  bool SwitchOn = false;
  bool SwitchDefault = false;
};

struct tGameType {
  int32_t Contest = 0;  // the logic's contest code
  const char* Title = "";
  const char* Icon = "";
  const char* SmallIcon = "";
  std::array<tGameSetting, 4> Settings;
};

class YGGameTypeTable {
 public:
  static constexpr int32_t kTypeCount = 4;
  static constexpr int32_t kSettingCount = 4;
  static constexpr uint32_t kRecordSize = 23;
  static constexpr uint32_t kBlockSize = kSettingCount * kRecordSize;  // 92
  enum tSetting : int32_t { SettingUnits = 0, SettingMoney, SettingTime, SettingScore };

  // Every value and switch starts at 0, as before the first restore.
  YGGameTypeTable();

  static bool IsType(int32_t type) { return type >= 0 && type < kTypeCount; }
  static bool IsSetting(int32_t setting) { return setting >= 0 && setting < kSettingCount; }

  // Every value to its default and every switch to its default.
  void Restore();
  // Type 0 has no time or score limit: its switches are forced off.
  void ForceTypeRules(int32_t type);
  // The value raised to the setting's minimum and lowered to its maximum
  // (when it has one).
  static int32_t Clamp(const tGameSetting& setting, int64_t value);
  // Stores a clamped value; answers it (0 for a type or setting outside
  // the table).
  int32_t SetValue(int32_t type, int32_t setting, int64_t value);
  // Flips a switch; false for a setting without one.
  bool ToggleSwitch(int32_t type, int32_t setting);

  // The block of a type (kBlockSize bytes).
  void Encode(int32_t type, uint8_t* block) const;
  // Takes a block a server sent for the type: each received value clamped
  // to this table's own range, a switch byte other than 0 on; labels,
  // defaults, ranges and has-switch stay this table's. A block of another
  // size, or for a type outside the table, changes nothing and is logged.
  bool Decode(int32_t type, const uint8_t* block, uint32_t size);

  // What the logic gets for each setting: its value when it has no switch
  // or its switch is on, else -1.
  std::array<int32_t, kSettingCount> LogicSettings(int32_t type) const;

  const tGameType& operator[](int32_t type) const { return Types[static_cast<size_t>(type)]; }
  tGameType& operator[](int32_t type) { return Types[static_cast<size_t>(type)]; }

 private:
  std::array<tGameType, kTypeCount> Types;
};
