#pragma once

#include "framework/LumoPage.h"

// A training tip's picture in the chat box. A click scrolls the view to the
// tip's place on the map: to its second point when the tip has one and the
// click lies right of the picture's middle, else to its first.
class YGMTPage : public LumoPage {
 public:
  explicit YGMTPage(bool hasSecondPoint) : HasSecondPoint(hasSecondPoint) {}

  const char* GetClassName() const override { return "YGMTPage"; }
  bool OnMouseDown(tInputEvent* event) override;
  // The click at a point of the chat box.
  void ClickAt(int32_t cellX);

  bool HasSecondPoint = false;
};
