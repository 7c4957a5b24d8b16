#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Testing.h"

namespace testing_support {

// The smallest rectangle, in screen pixels, that holds every pixel of one
// value within a region of a presented frame; all 0 when there is none.
struct tInkBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

inline tInkBox PresentedInk(const platform::testing::PresentedFrame& frame, int32_t left, int32_t top, int32_t width,
                            int32_t height, uint32_t ink) {
  int32_t right = -1;
  int32_t bottom = -1;
  tInkBox box{left + width, top + height, 0, 0};
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      if (platform::testing::PresentedPixel(frame, x, y) == ink) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  if (right < 0) {
    return tInkBox{};
  }
  box.width = right - box.left;
  box.height = bottom - box.top;
  return box;
}

}  // namespace testing_support
