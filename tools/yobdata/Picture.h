#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Graphics.h"

// A picture drawn by the data tool: 24-bit colours (0xRRGGBB) in rows from
// the top, with the few shapes the sample data is drawn from. Everything
// outside the picture is clipped. The transparent key is magenta.
class Picture {
 public:
  static constexpr uint32_t kKey = 0xFF00FF;
  static constexpr uint32_t kOutline = 0x202020;

  Picture(int32_t width, int32_t height, uint32_t colour = kKey);

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  // Outside the picture a pixel is the key, and a set changes nothing.
  // Defined here: drawing calls them for every pixel.
  uint32_t At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      return kKey;
    }
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  void Set(int32_t x, int32_t y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
    }
  }

  void Fill(uint32_t colour);
  void Rectangle(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour);
  void Frame(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour);
  void Ellipse(int32_t centreX, int32_t centreY, int32_t radiusX, int32_t radiusY, uint32_t colour);
  // A line of the thickness in pixels.
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thickness = 1);
  // A filled triangle.
  void Triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
  // A rectangle shaded as lit from the top left: a lighter top and left
  // edge, a darker bottom and right edge.
  void Raised(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour, bool pressed = false);
  // A vertical gradient from one colour at the top to the other at the bottom.
  void Gradient(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t topColour, uint32_t bottomColour);
  // Every key pixel next to (not diagonally) a drawn pixel becomes the outline
  // colour, so figures stand out from any ground.
  void Outline(uint32_t colour = kOutline);
  // Pixels of the colour `from` become `to`.
  void Replace(uint32_t from, uint32_t to);
  // The picture copied in at (left, top); key pixels of the source are skipped.
  void Paste(const Picture& source, int32_t left, int32_t top);
  // The smallest rectangle holding every pixel that is not the key; width and
  // height 0 for an empty picture.
  void Bounds(int32_t& left, int32_t& top, int32_t& boundsWidth, int32_t& boundsHeight) const;

  // A new run-time graphic of the picture in the display's format.
  GraphicHandle ToGraphic() const;
  // The picture of a run-time graphic.
  static Picture FromGraphic(GraphicHandle graphic);

  bool operator==(const Picture& other) const = default;

 private:
  int32_t width;
  int32_t height;
  std::vector<uint32_t> pixels;
};

// Colour arithmetic of the drawing: each channel scaled by percent (clamped),
// and two colours mixed with a weight of 0 to 256 for the second.
uint32_t Shade(uint32_t colour, int32_t percent);
uint32_t Mix(uint32_t first, uint32_t second, int32_t weight);
