/*
 * Draws the data tool's pictures into a buffer of 0xRRGGBB pixels. Every shape writes through Set,
 * which drops pixels outside the picture, so each shape clips itself. Rectangle does most of the
 * work: Frame, Line, Raised and Gradient are built from it. Outline, Paste and Bounds treat the
 * magenta key as empty. Shade and Mix do the colour arithmetic, clamped through Compose, and
 * ToGraphic and FromGraphic convert to and from run-time graphics.
 */
#include "tools/yobdata/Picture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The uint8_t casts keep the low eight bits, so no mask is needed: 0x2850B4 splits into 0x28, 0x50
// and 0xB4.
sRGB ToRgb(uint32_t colour) {
  sRGB rgb{};
  rgb.Red = static_cast<uint8_t>(colour >> 16);
  rgb.Green = static_cast<uint8_t>(colour >> 8);
  rgb.Blue = static_cast<uint8_t>(colour);
  return rgb;
}

int32_t Channel(uint32_t colour, int shift) { return static_cast<int32_t>((colour >> shift) & 0xFF); }

// Clamping keeps an overbright channel from spilling into its neighbour: 0xC0 at 150 percent is
// 288 and is stored as 255.
uint32_t Compose(int32_t red, int32_t green, int32_t blue) {
  const auto clamp = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
  return clamp(red) << 16 | clamp(green) << 8 | clamp(blue);
}

}  // namespace

// Integer division truncates: 128 at 55 percent gives 70.
uint32_t Shade(uint32_t colour, int32_t percent) {
  return Compose(Channel(colour, 16) * percent / 100, Channel(colour, 8) * percent / 100,
                 Channel(colour, 0) * percent / 100);
}

// Weight 0 gives the first colour and 256 the second; 128 averages, rounding down, so channels 0
// and 255 mix to 127.
uint32_t Mix(uint32_t first, uint32_t second, int32_t weight) {
  const auto mixed = [&](int shift) {
    return (Channel(first, shift) * (256 - weight) + Channel(second, shift) * weight) / 256;
  };
  return Compose(mixed(16), mixed(8), mixed(0));
}

// Sizes below 1 become 1, so the buffer is never empty. The default colour is the key, so a new
// picture starts as all key.
Picture::Picture(int32_t width, int32_t height, uint32_t colour)
    : width(std::max(width, 1)),
      height(std::max(height, 1)),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), colour) {}

void Picture::Fill(uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }

void Picture::Rectangle(int32_t left, int32_t top, int32_t rectangleWidth, int32_t rectangleHeight,
                        uint32_t colour) {
  // The loop bounds are clipped before the loops, so only the pixels inside are visited, and a
  // zero or negative size draws nothing.
  for (int32_t y = std::max(top, 0); y < std::min(top + rectangleHeight, height); ++y) {
    for (int32_t x = std::max(left, 0); x < std::min(left + rectangleWidth, width); ++x) {
      Set(x, y, colour);
    }
  }
}

// Four one-pixel rectangles; each corner is drawn twice, to the same colour.
void Picture::Frame(int32_t left, int32_t top, int32_t frameWidth, int32_t frameHeight, uint32_t colour) {
  Rectangle(left, top, frameWidth, 1, colour);
  Rectangle(left, top + frameHeight - 1, frameWidth, 1, colour);
  Rectangle(left, top, 1, frameHeight, colour);
  Rectangle(left + frameWidth - 1, top, 1, frameHeight, colour);
}

void Picture::Ellipse(int32_t centreX, int32_t centreY, int32_t radiusX, int32_t radiusY, uint32_t colour) {
  radiusX = std::max(radiusX, 1);
  radiusY = std::max(radiusY, 1);
  // A point is inside when dx²/rx² + dy²/ry² <= 1, multiplied through by rx²·ry² to stay in
  // integers. The values are 64-bit because that product overflows 32 bits for radii past about
  // 215. With radii 3 and 2, the limit is 36 and (3, 0) gives exactly 36, so it is drawn.
  const int64_t limit = static_cast<int64_t>(radiusX) * radiusX * radiusY * radiusY;
  for (int32_t dy = -radiusY; dy <= radiusY; ++dy) {
    for (int32_t dx = -radiusX; dx <= radiusX; ++dx) {
      const int64_t distance = static_cast<int64_t>(dx) * dx * radiusY * radiusY +
                               static_cast<int64_t>(dy) * dy * radiusX * radiusX;
      if (distance <= limit) {
        Set(centreX + dx, centreY + dy, colour);
      }
    }
  }
}

void Picture::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thickness) {
  // Stepping along the longer axis leaves no gaps. From (0,0) to (4,1), steps is 4, and at step 2
  // y is (4+4)/8 = 1, so the half pixel rounds up.
  const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Each step stamps a square centred on the point. An even thickness reaches one pixel further
  // right and down: thickness 4 gives half 1, covering x-1 to x+2.
  const int32_t half = (thickness - 1) / 2;
  for (int32_t step = 0; step <= steps; ++step) {
    const int32_t x = steps == 0 ? x0 : x0 + ((x1 - x0) * step * 2 + steps) / (2 * steps);
    const int32_t y = steps == 0 ? y0 : y0 + ((y1 - y0) * step * 2 + steps) / (2 * steps);
    Rectangle(x - half, y - half, thickness, thickness, colour);
  }
}

void Picture::Triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  const int32_t top = std::max(std::min({y0, y1, y2}), 0);
  const int32_t bottom = std::min(std::max({y0, y1, y2}), height - 1);
  const int32_t left = std::max(std::min({x0, x1, x2}), 0);
  const int32_t right = std::min(std::max({x0, x1, x2}), width - 1);
  // The sign of this cross product tells which side of the edge from a to b the point lies on.
  const auto side = [](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py) {
    return static_cast<int64_t>(bx - ax) * (py - ay) - static_cast<int64_t>(by - ay) * (px - ax);
  };
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      const int64_t a = side(x0, y0, x1, y1, x, y);
      const int64_t b = side(x1, y1, x2, y2, x, y);
      const int64_t c = side(x2, y2, x0, y0, x, y);
      // Requiring all three signs to be equal, in either direction, accepts both windings. Zero
      // counts as inside, so pixels on an edge are filled.
      if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) {
        Set(x, y, colour);
      }
    }
  }
}

void Picture::Raised(int32_t left, int32_t top, int32_t rectangleWidth, int32_t rectangleHeight, uint32_t colour,
                     bool pressed) {
  Rectangle(left, top, rectangleWidth, rectangleHeight, colour);
  // Pressed swaps the lighting, with light edges at 60 percent and dark at 150, so the face looks
  // sunk. Dark edges are drawn after light ones, so the shared corners end dark.
  const uint32_t light = Shade(colour, pressed ? 60 : 150);
  const uint32_t dark = Shade(colour, pressed ? 150 : 55);
  for (int32_t edge = 0; edge < 2; ++edge) {
    Rectangle(left + edge, top + edge, rectangleWidth - 2 * edge, 1, light);
    Rectangle(left + edge, top + edge, 1, rectangleHeight - 2 * edge, light);
    Rectangle(left + edge, top + rectangleHeight - 1 - edge, rectangleWidth - 2 * edge, 1, dark);
    Rectangle(left + rectangleWidth - 1 - edge, top + edge, 1, rectangleHeight - 2 * edge, dark);
  }
  // The outline is drawn last, over the bevel's outer ring, so one pixel of bevel shows inside it.
  Frame(left, top, rectangleWidth, rectangleHeight, kOutline);
}

void Picture::Gradient(int32_t left, int32_t top, int32_t rectangleWidth, int32_t rectangleHeight,
                       uint32_t topColour, uint32_t bottomColour) {
  for (int32_t row = 0; row < rectangleHeight; ++row) {
    // The weight runs from 0 on the top row to 256 on the last, so the last row is exactly
    // bottomColour. With height 10, row 5 gets 1280/9 = 142. Height 1 gives topColour.
    const int32_t weight = rectangleHeight > 1 ? row * 256 / (rectangleHeight - 1) : 0;
    Rectangle(left, top + row, rectangleWidth, 1, Mix(topColour, bottomColour, weight));
  }
}

void Picture::Outline(uint32_t colour) {
  // The copy keeps outline pixels set in this pass from counting as drawn for their neighbours,
  // which would thicken the outline row by row.
  const Picture before = *this;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (before.At(x, y) != kKey) {
        continue;
      }
      const bool touches = (x > 0 && before.At(x - 1, y) != kKey) || (x + 1 < width && before.At(x + 1, y) != kKey) ||
                           (y > 0 && before.At(x, y - 1) != kKey) || (y + 1 < height && before.At(x, y + 1) != kKey);
      if (touches) {
        Set(x, y, colour);
      }
    }
  }
}

void Picture::Replace(uint32_t from, uint32_t to) { std::replace(pixels.begin(), pixels.end(), from, to); }

void Picture::Paste(const Picture& source, int32_t left, int32_t top) {
  for (int32_t y = 0; y < source.height; ++y) {
    for (int32_t x = 0; x < source.width; ++x) {
      const uint32_t colour = source.At(x, y);
      if (colour != kKey) {
        Set(left + x, top + y, colour);
      }
    }
  }
}

void Picture::Bounds(int32_t& left, int32_t& top, int32_t& boundsWidth, int32_t& boundsHeight) const {
  // If no pixel is drawn, maxX stays -1 and every result is 0.
  int32_t minX = width, minY = height, maxX = -1, maxY = -1;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (At(x, y) != kKey) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  left = maxX < 0 ? 0 : minX;
  top = maxY < 0 ? 0 : minY;
  boundsWidth = maxX < 0 ? 0 : maxX - minX + 1;
  boundsHeight = maxY < 0 ? 0 : maxY - minY + 1;
}

GraphicHandle Picture::ToGraphic() const {
  // A null result from CreateGraphic is passed on to the caller.
  GraphicHandle graphic = CreateGraphic(width, height, ToRgb(kKey));
  if (graphic == nullptr) {
    return nullptr;
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      SetGraphicPixel(graphic, x, y, ConvertRGB(ToRgb(At(x, y))));
    }
  }
  return graphic;
}

Picture Picture::FromGraphic(GraphicHandle graphic) {
  int32_t graphicWidth = 0;
  int32_t graphicHeight = 0;
  GetGraphicSize(graphic, graphicWidth, graphicHeight);
  // A graphic reporting size 0 gives a 1 x 1 picture of the key, since the constructor raises
  // sizes to 1 and the loops copy nothing.
  Picture picture(graphicWidth, graphicHeight);
  for (int32_t y = 0; y < graphicHeight; ++y) {
    for (int32_t x = 0; x < graphicWidth; ++x) {
      sRGB colour{};
      ConvertColor(GetGraphicPixel(graphic, x, y), colour);
      picture.Set(x, y, Compose(colour.Red, colour.Green, colour.Blue));
    }
  }
  return picture;
}
