#pragma once

#include <cstdint>

#include "framework/LumoCell.h"

class YGFileListPage;

// The cell of the menus' level list: its rows are YGFileListPage items.
class YGFileListCell : public LumoCell {
 public:
  static constexpr int32_t kLeft = 285;
  static constexpr int32_t kTop = 161;
  static constexpr int32_t kWidth = 280;
  static constexpr int32_t kHeight = 104;

  const char* GetClassName() const override;

  YGFileListPage* GetSelectedRow() const;
  // The selected row's values: null (0) when no row is selected.
  const char* GetSelectedFirstText() const;
  const char* GetSelectedSecondText() const;
  int32_t GetSelectedNumber() const;
  const char* GetSelectedThirdText() const;
  int32_t CountRows() const;
  // Every row unselected and drawn black.
  void DeselectAll();
  // Every row handed to the engine's disposal list.
  void DisposeRows();
};
