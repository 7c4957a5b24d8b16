// The game type settings block a server sends to its clients: any bytes of
// any size for any game type. A block is taken or refused whole, and
// afterwards every value lies within this program's own range and the
// labels, defaults and ranges are this program's.
//
// The input: the game type byte, then the block.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzCheck.h"
#include "game/menus/YGGameTypeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) {
    return 0;
  }
  const int32_t type = data[0] % YGGameTypeTable::kTypeCount;
  const YGGameTypeTable reference;
  YGGameTypeTable table;
  table.Restore();
  const YGGameTypeTable before = table;
  const bool taken = table.Decode(type, data + 1, static_cast<uint32_t>(size - 1));
  FuzzRequire(taken == (size - 1 == YGGameTypeTable::kBlockSize),
              "a block is taken exactly when it has 92 bytes");
  for (int32_t each = 0; each < YGGameTypeTable::kTypeCount; ++each) {
    for (int32_t index = 0; index < YGGameTypeTable::kSettingCount; ++index) {
      const tGameSetting& setting = table[each].Settings[static_cast<size_t>(index)];
      const tGameSetting& own = reference[each].Settings[static_cast<size_t>(index)];
      FuzzRequire(
          setting.Value >= own.Minimum && (own.Maximum == 0 || setting.Value <= own.Maximum),
          "every value within its range");
      FuzzRequire(setting.Minimum == own.Minimum && setting.Maximum == own.Maximum &&
                      setting.Default == own.Default && setting.HasSwitch == own.HasSwitch &&
                      std::strcmp(setting.Label, own.Label) == 0,
                  "the receiver's own labels, defaults and ranges");
      if (each != type || !taken) {
        const tGameSetting& old = before[each].Settings[static_cast<size_t>(index)];
        FuzzRequire(setting.Value == old.Value && setting.SwitchOn == old.SwitchOn,
                    "other types unchanged");
      }
    }
  }
  if (type == 0) {
    FuzzRequire(table.LogicSettings(0)[2] == -1 && table.LogicSettings(0)[3] == -1,
                "type 0 has no limits");
  }
  // What this program sends back reads as the same values.
  uint8_t block[YGGameTypeTable::kBlockSize];
  table.Encode(type, block);
  YGGameTypeTable again;
  again.Restore();
  FuzzRequire(again.Decode(type, block, sizeof block), "an own block is taken");
  FuzzRequire(again.LogicSettings(type) == table.LogicSettings(type), "an own block reads back");
  return 0;
}
