#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

// A slider of the options page: a track whose knob ("mnslide") is pressed,
// dragged or stepped by 20 pixels; every move made by the player reports
// the value, 0..100, to the menus. Placing the knob from a value does not.
class YGMenuSlider : public LumoPage {
 public:
  static constexpr int32_t kKnobStart = 9;  // pixels: the lowest knob offset
  static constexpr int32_t kKnobWidth = 9;
  static constexpr int32_t kStep = 20;      // pixels a press beside the knob moves it
  static constexpr int32_t kEndMargin = 17;  // the highest offset is width less this

  const char* GetClassName() const override;

  // Places the slider (an item of its cell already) and its knob in the
  // same cell above it; both start hidden.
  void Build(int32_t left, int32_t top, int32_t width, int32_t height, int32_t setting);
  // Places the knob for a value of 0..100, without reporting.
  void SetPercent(int32_t percent);
  // The value the knob's place stands for.
  int32_t Value() const;

  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  bool DoMouseDown(tInputEvent* event) override;
  bool DoMouseMove(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  void OnAbortReferenceTo(LumoObject* other) override;

  LumoPage* Knob = nullptr;  // an item of the slider's cell; referenced
  int32_t Setting = 0;
  int32_t TrackWidth = 0;  // pixels
  int32_t KnobOffset = kKnobStart;  // pixels from the slider's left
  int32_t GrabOffset = 0;
  bool Dragging = false;

 private:
  int32_t Range() const;
  // The knob to the offset (clamped), then the value reported.
  void MoveKnob(int32_t offset, bool report);
};
