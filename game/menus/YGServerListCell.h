#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/menus/YGScrollCell.h"

struct YGServerRecord;
class YGServerListPage;

// The client page's list of servers: one row per record the menu level
// keeps (the list does not own them), 11 pixels a row.
class YGServerListCell : public YGScrollCell {
 public:
  static constexpr int32_t kRowPitch = 11;  // pixels
  static constexpr int32_t kRangeLess = -2;

  const char* GetClassName() const override;
  // Shown, the bar shows only when the rows pass the view.
  void DoForceAnimation() override;

  // A row for each record that is listed, in the list's order; the view
  // back at the top.
  void Fill(const std::vector<std::unique_ptr<YGServerRecord>>& records);
  // The record of the selected row, null when none is selected.
  YGServerRecord* GetSelectedServer() const;
  // Every row drawn unselected.
  void DeselectAll();
  // Every row leaves the list (before the records it shows may go).
  void RemoveRows();
  std::vector<YGServerListPage*> Rows() const;

  int32_t RowCounter = 0;
  int32_t RecordCount = 0;  // of the last fill: the range's rows

 private:
  void AddRow(YGServerRecord* record);
};
