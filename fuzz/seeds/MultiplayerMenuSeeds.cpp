// Seeds of the multiplayer menus' readers: settings blocks as a server
// writes them, and server records as a search delivers them.

#include <string>

#include "fuzz/seeds/Seeds.h"
#include "game/menus/ServerInfoText.h"
#include "game/menus/YGGameTypeTable.h"

// For each game type the table restores its defaults and encodes that type's block. The seed is
// the type number as one byte followed by kBlockSize block bytes; the short seed drops the last
// block byte.
void WriteGameTypeSettingsSeeds(const std::filesystem::path& folder) {
  YGGameTypeTable table;
  table.Restore();
  for (int32_t type = 0; type < YGGameTypeTable::kTypeCount; ++type) {
    uint8_t block[YGGameTypeTable::kBlockSize];
    table.Encode(type, block);
    const std::string bytes =
        std::string(1, static_cast<char>(type)) + std::string(block, block + sizeof block);
    WriteSeed(folder, "type" + std::to_string(type), bytes);
    WriteSeed(folder, "short" + std::to_string(type), bytes.substr(0, bytes.size() - 1));
  }
}

void WriteServerInfoSeeds(const std::filesystem::path& folder) {
  // Every record is a leading byte, four time bytes, the server text, a 0xFF byte and a name.
  const std::string found(1, '\0');
  const std::string time("\x28\0\0\0", 4);
  WriteSeed(folder, "waiting",
            found + time + FormatServerInfo('1', "HARBOUR", 2, "1") + "\xff" + "ANN");
  WriteSeed(folder, "started",
            found + time + FormatServerInfo(' ', "HARBOUR", 0, "0") + "\xff" + "ANN");
  WriteSeed(folder, "long",
            found + time + FormatServerInfo('3', std::string(40, 'T').c_str(), 1, "4") + "\xff" +
                std::string(20, 'N'));
  // Written by hand with '~' separators rather than through FormatServerInfo, and with a different
  // leading byte.
  WriteSeed(folder, "typed-seen", std::string(1, '\3') + time + "2~DOCKS~3~2\xff" + "BOB");
  // A record that ends right after its time bytes.
  WriteSeed(folder, "typed-unseen", std::string(1, '\1') + time);
}
