#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/LumoGraphicList.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "fuzz/FuzzDisplay.h"
#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"

namespace {

// A frame of a named graphic of the list (the fuzz target's level holds
// "walk1" and "walk2").
LumoSequenceNode* IconFrame(LumoGraphicList& graphics, const char* name, uint32_t duration) {
  auto* frame = new LumoSequenceNode;
  frame->SetGraphic(graphics.ProvideGraphicAt(name, 0, 0));
  frame->SetDuration(duration);
  return frame;
}

// The two bytes choosing the entries, then the record they hold.
std::string Seed(uint16_t mask, const std::string& record) {
  std::string bytes;
  bytes.push_back(static_cast<char>(mask & 0xFF));
  bytes.push_back(static_cast<char>(mask >> 8));
  return bytes + record;
}

}  // namespace

void WriteEmoticonIconsSeeds(const std::filesystem::path& folder) {
  StartFuzzDisplay();
  LumoGraphicList graphics;
  LumoSequenceList icon;
  icon.SetFramesPerPulse(24);
  icon.SetRepeats(1);
  icon.Append(IconFrame(graphics, "walk1", 3));
  icon.Append(IconFrame(graphics, "walk2", 2));
  const std::string record = SeedRecordOf(icon);
  WriteSeed(folder, "written-all-icons", Seed(0x1FFF, record));
  WriteSeed(folder, "written-emotions-without-3", Seed(0x00F7, record));
  WriteSeed(folder, "written-state-icons", Seed(0x1F00, record));
  WriteSeed(folder, "written-none", Seed(0x0000, record));

  LumoSequenceList empty;
  WriteSeed(folder, "written-empty-icons", Seed(0x0101, SeedRecordOf(empty)));

  // Not a sequence list: refused, the icons skipped.
  LumoList other;
  WriteSeed(folder, "damaged-not-a-sequence", Seed(0x0105, SeedRecordOf(other)));
  LumoSequenceList missing;
  missing.Append(IconFrame(graphics, "absent", 1));
  WriteSeed(folder, "damaged-missing-graphic", Seed(0x0003, SeedRecordOf(missing)));
  WriteSeed(folder, "damaged-cut-short", Seed(0x1FFF, record.substr(0, record.size() / 2)));
}
