#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class LumoGraphicNode;
class YGMenuClickPage;
class YGMenuScrollButton;
class YGScrollCell;

// The thin bar beside a scrolling list: two repeat arrows at its ends, a
// click track between them and a thumb that shows where the view is.
class YGScrollBar : public LumoPage {
 public:
  static constexpr int32_t kArrowHeight = 9;    // pixels above and below the track
  static constexpr int32_t kThumbWidth = 9;
  static constexpr int32_t kThumbHeight = 10;
  static constexpr int32_t kThumbTravelLess = 28;  // bar height less this is the thumb's travel

  YGScrollBar();
  ~YGScrollBar() override;
  YGScrollBar(const YGScrollBar&) = delete;
  YGScrollBar& operator=(const YGScrollBar&) = delete;

  const char* GetClassName() const override;
  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // Builds the parts for a bar at left, top, height pixels high, each
  // hidden and attached to the bar: in a cell the two arrows (faces cut
  // from the backdrop graphic), the track and the thumb, drawn in the
  // bar's cell; outside one the track and thumb only. The bar itself moves
  // to left, top + 9.
  void Place(int32_t left, int32_t top, int32_t height);
  // Places the thumb for a view scrolled by fraction (0..1) of its range.
  void SetThumb(double fraction);
  // The arrows' action: the cell scrolls by direction steps.
  void Scroll(int32_t direction);
  // The track's action: a click above the thumb pages up, below it down.
  void TrackClick(int32_t y);

  LumoGraphicNode* BackdropGraphic = nullptr;  // the arrows' faces are cut from it
  // The parts, attached to the bar (which destroys them) and referenced.
  YGMenuScrollButton* UpArrow = nullptr;
  YGMenuScrollButton* DownArrow = nullptr;
  YGMenuClickPage* Track = nullptr;
  LumoPage* Thumb = nullptr;
  YGScrollCell* Cell = nullptr;
  int32_t BarHeight = 0;
  int32_t RepeatThreshold = 3;  // frames between the arrows' repeats

 private:
  // Attaches a new part to the bar, in the bar's cell when it has one.
  template <typename T>
  T* AddPart(T* part);
  YGMenuScrollButton* MakeArrow(const char* face, const char* mask, int32_t direction, int32_t left, int32_t top);
};
