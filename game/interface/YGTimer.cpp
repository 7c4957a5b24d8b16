/*
 * Shows a countdown of frames as minutes and seconds, redrawing only when the whole-second value
 * changes, and lets the clock picture page animate only once zero is reached.
 */
#include "game/interface/YGTimer.h"

#include <cstdio>
#include <limits>

#include "framework/LumoCell.h"

void YGTimer::OnAbortReferenceTo(LumoObject* other) {
  if (other == Clock) {
    Clock = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}

void YGTimer::OnPopulate() {
  LumoPage::OnPopulate();
  LumoCell* cell = Cell();
  if (cell == nullptr || Clock != nullptr) {
    return;
  }
  auto* clock = new LumoPage;
  cell->Append(clock);
  // The clock sits one unit right of and one unit below the timer's corner, and it is kept from
  // animating until ShowClock forces it.
  clock->DefineWithGraphic(Left + 1, Top + 1, "IBXKlep", nullptr, true);
  clock->PreventAnimation();
  if (AddReference(clock) != nullptr) {
    Clock = clock;
  }
}

void YGTimer::Show(const char* text) {
  ClearPage();
  ShownText = text;
  if (text[0] == '\0') {
    return;
  }
  SetCaretY(2);
  WriteFormatted("%s", text);
}

void YGTimer::WriteTime() {
  char text[32] = "";
  std::snprintf(text, sizeof text, "%02d:%02d", SecondsShown / 60, SecondsShown % 60);
  Show(text);
}

void YGTimer::HideClock() {
  if (Clock != nullptr) {
    Clock->PreventAnimation();
  }
}

void YGTimer::ShowClock() {
  if (Clock != nullptr) {
    Clock->ForceAnimation();
  }
}

void YGTimer::SetFrames(int32_t frames) {
  HideClock();
  // A negative count would print negative minutes and seconds.
  FramesLeft = frames > 0 && frames < kLargestCount ? frames : 0;
  SecondsShown = FramesLeft / kFramesPerSecond;
  ZeroShown = false;
  WriteTime();
}

void YGTimer::Tick() {
  // Example: after SetFrames(130), "00:10" shows until FramesLeft reaches 119; at 11 the page
  // becomes "00:00". Because division truncates towards zero, that text stays through -11, and the
  // page clears at -12.
  if (FramesLeft > std::numeric_limits<int32_t>::min()) {
    --FramesLeft;
  }
  const int32_t seconds = FramesLeft / kFramesPerSecond;
  if (seconds == SecondsShown) {
    return;
  }
  SecondsShown = seconds;
  if (seconds > 0) {
    HideClock();
    WriteTime();
    ZeroShown = false;
    return;
  }
  ShowClock();
  if (!ZeroShown) {
    Show("00:00");
    ZeroShown = true;
  } else {
    Show("");
  }
}
