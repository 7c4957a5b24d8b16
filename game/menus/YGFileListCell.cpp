/*
 * Treats the cell's child list as the rows of a level list. Every query walks first through next
 * and skips children that are not YGFileListPage, so other nodes in the cell are never counted,
 * selected or disposed. Each selected-row getter rescans the list through GetSelectedRow.
 */
#include "game/menus/YGFileListCell.h"

#include "framework/LumoEngine.h"
#include "game/menus/YGFileListPage.h"

const char* YGFileListCell::GetClassName() const { return "YGFileListCell"; }

// The first match wins: if several rows have Selected set, the earliest one in list order answers.
YGFileListPage* YGFileListCell::GetSelectedRow() const {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* row = dynamic_cast<YGFileListPage*>(item);
    if (row != nullptr && row->Selected) {
      return row;
    }
  }
  return nullptr;
}

const char* YGFileListCell::GetSelectedFirstText() const {
  YGFileListPage* row = GetSelectedRow();
  return row != nullptr ? row->FirstText : nullptr;
}

const char* YGFileListCell::GetSelectedSecondText() const {
  YGFileListPage* row = GetSelectedRow();
  return row != nullptr ? row->SecondText : nullptr;
}

int32_t YGFileListCell::GetSelectedNumber() const {
  YGFileListPage* row = GetSelectedRow();
  return row != nullptr ? row->Number : 0;
}

const char* YGFileListCell::GetSelectedThirdText() const {
  YGFileListPage* row = GetSelectedRow();
  return row != nullptr ? row->ThirdText : nullptr;
}

int32_t YGFileListCell::CountRows() const {
  int32_t rows = 0;
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    rows += dynamic_cast<YGFileListPage*>(item) != nullptr ? 1 : 0;
  }
  return rows;
}

void YGFileListCell::DeselectAll() {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGFileListPage*>(item)) {
      row->Unselect();
    }
  }
}

void YGFileListCell::DisposeRows() {
  // The next link is saved first, because Remove unlinks the row and DestroyObject frees it.
  for (LumoNode* item = first; item != nullptr;) {
    LumoNode* following = item->next;
    if (auto* row = dynamic_cast<YGFileListPage*>(item)) {
      // Without an engine, the row is taken out of the cell and destroyed at once instead of being
      // queued.
      if (Engine != nullptr) {
        Engine->DisposeObject(row);
      } else {
        Remove(row);
        DestroyObject(row);
      }
    }
    item = following;
  }
}
