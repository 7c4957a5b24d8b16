#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoPage.h"

// The level timer of the extension panel: minutes and seconds of a count of
// game frames (12 a second) going down once a frame. At zero it shows
// "00:00" for a second, then an empty page with the clock picture.
class YGTimer : public LumoPage {
 public:
  static constexpr int32_t kFramesPerSecond = 12;
  // Counts from here on are shown as 0.
  static constexpr int32_t kLargestCount = 71281;

  const char* GetClassName() const override { return "YGTimer"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // Makes the clock picture beside the timer, in the timer's cell.
  void OnPopulate() override;

  void SetFrames(int32_t frames);
  // One frame down.
  void Tick();
  void ShowClock();

  int32_t FramesLeft = 0;
  int32_t SecondsShown = 0;
  bool ZeroShown = false;
  LumoPage* Clock = nullptr;  // referenced
  std::string ShownText;  // what the page shows; empty when cleared

 private:
  void WriteTime();
  void Show(const char* text);
  void HideClock();
};
