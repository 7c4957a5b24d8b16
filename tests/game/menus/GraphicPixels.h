/*
 * Lets tests own runtime graphics and read them back. Graphic is a unique_ptr whose deleter passes
 * the handle to DestroyGraphic. Pixels copies a graphic's pixels into one vector.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "runtime/Graphics.h"

namespace menu_testing {

struct GraphicDeleter {
  void operator()(GraphicHandle graphic) const { DestroyGraphic(graphic); }
};
// A graphic the test owns.
using Graphic = std::unique_ptr<std::remove_pointer_t<GraphicHandle>, GraphicDeleter>;

// The graphic's pixels, row by row.
inline std::vector<uint32_t> Pixels(GraphicHandle graphic) {
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(graphic, width, height);
  std::vector<uint32_t> pixels;
  // Rows run top to bottom, so pixel (x, y) lands at index y * width + x; with no rows or columns
  // the vector comes back empty.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels.push_back(GetGraphicPixel(graphic, x, y));
    }
  }
  return pixels;
}

}  // namespace menu_testing
