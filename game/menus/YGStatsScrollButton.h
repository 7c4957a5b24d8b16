#pragma once

#include <cstdint>

#include "framework/LumoButton.h"

class LumoPage;

// The statistics page's prior and next arrows: a hot face and a pressed
// face lie on the button and show only while the pointer is on an opaque
// pixel of the hot face; a press there turns the page by the amount.
class YGStatsScrollButton : public LumoButton {
 public:
  static constexpr int32_t kHotWidth = 89;  // pixels from the button's corner
  static constexpr int32_t kHotHeight = 40;

  const char* GetClassName() const override;

  // Places the button (an item of its cell already) on its face and the
  // two face pages above it; the faces start hidden.
  void Build(int32_t left, int32_t top, const char* face, const char* hotFace, const char* pressedFace,
             int32_t amount);

  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  bool DoMouseMove(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;
  bool DoMouseUp(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // Whether the screen point lies on an opaque pixel of the hot face,
  // inside the hot area.
  bool HotAt(int32_t x, int32_t y) const;

  LumoPage* HotFace = nullptr;      // items of the button's cell; referenced
  LumoPage* PressedFace = nullptr;
  int32_t Amount = 0;

 private:
  void ShowFaces(bool hot, bool pressed);
};
