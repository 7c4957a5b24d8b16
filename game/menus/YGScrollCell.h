#pragma once

#include <cstdint>

#include "framework/LumoCell.h"

class YGScrollBar;

// A cell of rows stacked at a fixed row height, scrolled by a thin bar.
class YGScrollCell : public LumoCell {
 public:
  static constexpr int32_t kDefaultRowHeight = 12;
  static constexpr int32_t kPixelsPerStep = 3;

  const char* GetClassName() const override;
  // Showing or hiding the cell shows or hides its bar.
  void DoForceAnimation() override;
  void DoPreventAnimation() override;

  // Moves the view by steps of 3 pixels (down for positive steps).
  virtual void ScrollBy(int32_t steps);
  // Moves the view by half views.
  virtual void PageBy(int32_t pages);

  // Stores the bar (placed by the page builder, not owned).
  void SetScrollBar(YGScrollBar* bar);
  // The virtual area becomes width by rows × row height − less; the bar is
  // shown only when that is taller than the view.
  void SetRange(int32_t width, int32_t rows, int32_t rowHeight, int32_t less);
  YGScrollBar* GetScrollBar() const { return ScrollBar; }

  int32_t RowHeight = kDefaultRowHeight;

 protected:
  // Scrolls by pixels and places the thumb for the new offset.
  void ScrollByPixels(int32_t pixels);

  YGScrollBar* ScrollBar = nullptr;
};
