/*
 * Fills a scrolling cell with one YGServerListPage row per listed record. Each row adds its part
 * pages to this same cell, so Rows() picks out the rows by type. Fill removes the old rows and
 * sets the scroll range from the record count. It then builds rows in record order and returns the
 * view to the top. Selection lives in each row's Selected flag.
 */
#include "game/menus/YGServerListCell.h"

#include "game/menus/ServerInfoText.h"
#include "game/menus/YGServerListPage.h"
#include "game/menus/YGServerRecord.h"

const char* YGServerListCell::GetClassName() const {
  return "YGServerListCell";
}

void YGServerListCell::DoForceAnimation() {
  YGScrollCell::DoForceAnimation();
  // On show, the range is computed again from the count of the last fill.
  SetRange(Width, RecordCount, kRowPitch, kRangeLess);
}

std::vector<YGServerListPage*> YGServerListCell::Rows() const {
  std::vector<YGServerListPage*> rows;
  // The part pages of the rows are also items here, and dynamic_cast skips them.
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGServerListPage*>(item)) {
      rows.push_back(row);
    }
  }
  return rows;
}

void YGServerListCell::Fill(const std::vector<std::unique_ptr<YGServerRecord>>& records) {
  RemoveRows();
  // The range counts every record, including any that get no row.
  RecordCount = static_cast<int32_t>(records.size());
  SetRange(Width, RecordCount, kRowPitch, kRangeLess);
  RowCounter = 0;
  for (const std::unique_ptr<YGServerRecord>& record : records) {
    AddRow(record.get());
  }
  SetOffsetXY(OffsetX, 0);
  ScrollBy(-1);
}

// A server whose text begins with "0" or a blank has started its game (or
// names no level): it is no server to join.
void YGServerListCell::AddRow(YGServerRecord* record) {
  if (record == nullptr) {
    return;
  }
  // A typed-in server that never answered is always listed, even though it has no search name to
  // test.
  const bool listed = (record->TypedIn && !record->Seen) || IsListedServerInfo(record->Search.name);
  if (!listed) {
    return;
  }
  auto* row = new YGServerListPage;
  Append(row);
  // RowCounter counts only rows that were added, so rows pack without gaps. For example, if
  // records 0 and 2 are listed, they become rows 0 and 1.
  row->Build(record, RowCounter++);
  // A row added while the list is shown missed the list's own show, so it is shown here.
  if (Animating) {
    row->ForceAnimation();
  }
}

YGServerRecord* YGServerListCell::GetSelectedServer() const {
  for (YGServerListPage* row : Rows()) {
    if (row->Selected) {
      return row->Record;
    }
  }
  return nullptr;
}

void YGServerListCell::DeselectAll() {
  for (YGServerListPage* row : Rows()) {
    row->Unselect();
  }
}

void YGServerListCell::RemoveRows() {
  // Rows() is a snapshot, so detaching rows does not disturb the walk.
  for (YGServerListPage* row : Rows()) {
    row->Detach();
  }
  RowCounter = 0;
}
