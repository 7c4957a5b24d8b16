#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class LumoCell;

// A switch of the options page: a small box whose mark ("mnx") shows while
// it is ticked. A click flips it and tells the menus; a direct set does not.
class YGOptionsCB : public LumoPage {
 public:
  static constexpr int32_t kSize = 6;  // pixels, square

  const char* GetClassName() const override;

  // Places the box (an item of its cell already) and its mark, one pixel
  // in, in the same cell above it; both start hidden.
  void Build(int32_t left, int32_t top, int32_t setting, bool ticked);
  // Stores the state and shows the mark to match, without reporting.
  void SetTicked(bool ticked);

  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  bool DoMouseDown(tInputEvent* event) override;
  void OnAbortReferenceTo(LumoObject* other) override;

  LumoPage* Mark = nullptr;  // an item of the box's cell; referenced
  int32_t Setting = 0;
  bool Ticked = false;

 private:
  void ShowMark();
};
