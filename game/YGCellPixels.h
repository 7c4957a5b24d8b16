#pragma once

#include <cstdint>

// A cell of the logic's map as the screen shows it, in pixels.
constexpr int32_t kCellPixelWidth = 20;
constexpr int32_t kCellPixelHeight = 10;
