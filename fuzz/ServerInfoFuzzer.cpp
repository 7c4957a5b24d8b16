// The server records a network search delivers, through the server list's
// rows: any announced text (no terminating NUL needed), any server name and
// answer time, found or typed in. Each field is read within its record, and
// a row shows a contest picture only for a game type of the table.
//
// The input: a flags byte (bit 0 typed in, bit 1 seen), four bytes of
// answer time, then the announced text and the server name, split at the
// first 0xff byte; each fills its record field from the start, cut at the
// field's size, with no NUL of its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDisplay.h"
#include "game/menus/ServerInfoText.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"
#include "game/menus/YGServerRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) {
    return 0;
  }
  StartFuzzDisplay();
  auto record = std::make_unique<YGServerRecord>();
  record->TypedIn = (data[0] & 1) != 0;
  record->Seen = (data[0] & 2) != 0;
  std::memcpy(&record->Search.ping, data + 1, 4);
  const uint8_t* text = data + 5;
  const size_t textSize = size - 5;
  const uint8_t* split = std::find(text, text + textSize, 0xff);
  const size_t infoSize = static_cast<size_t>(split - text);
  std::memset(record->Search.name, 'x', sizeof record->Search.name);
  std::memcpy(record->Search.name, text, std::min(infoSize, sizeof record->Search.name));
  if (split != text + textSize) {
    const size_t nameSize = textSize - infoSize - 1;
    std::memset(record->Search.info, 'y', sizeof record->Search.info);
    std::memcpy(record->Search.info, split + 1, std::min(nameSize, sizeof record->Search.info));
  }
  std::memset(record->Address, 'z', sizeof record->Address);

  const tServerInfo info = ParseServerInfo(record->Search.name, sizeof record->Search.name);
  FuzzRequire(info.Contest >= -1 && info.Contest < 4, "a contest of the table or none");
  FuzzRequire(info.LevelName.size() <= sizeof record->Search.name, "fields within the record");

  std::vector<std::unique_ptr<YGServerRecord>> records;
  records.push_back(std::move(record));
  std::unique_ptr<YGServerListCell, tObjectDestroyer> list(new YGServerListCell);
  list->SetViewport(0, 0, 288, 55);
  list->Fill(records);
  for (YGServerListPage* row : list->Rows()) {
    FuzzRequire(row->Record == records[0].get(), "the row shows its record");
    FuzzRequire((row->ContestPicture[0] != '\0') == (row->ShowsDetails() && info.Contest >= 0),
                "a picture only for a contest of the table");
    FuzzRequire(row->Shown[YGServerListPage::PartTime].size() <= 3,
                "an answer time of three characters");
  }
  list->RemoveRows();
  return 0;
}
