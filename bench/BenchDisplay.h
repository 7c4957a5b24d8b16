#pragma once

#include <cstdint>

#include "runtime/Display.h"

// Starts the run-time's display at the size and depth; false when it did
// not start, or started at another depth.
inline bool StartBenchDisplay(int32_t width, int32_t height, int32_t depth) {
  tDisplaySettings settings;
  settings.ScreenWidth = width;
  settings.ScreenHeight = height;
  settings.BitsPerPixel = depth;
  return StartDisplay(settings) && BitsPerPixel() == depth;
}
