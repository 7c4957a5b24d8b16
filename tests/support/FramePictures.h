#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Testing.h"
#include "tools/ArchiveWriter.h"

namespace testing_support {

// The last frame the headless back end presented, as a picture: 16-bit
// frames are 5/6/5 (the layer's default), deeper ones red, green and blue
// bytes under 0xFF0000, 0xFF00 and 0xFF.
inline tPicture PresentedPicture() {
  const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
  tPicture picture;
  picture.Width = frame.width;
  picture.Height = frame.height;
  picture.Pixels.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (int32_t y = 0; y < frame.height; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const uint32_t value = platform::testing::PresentedPixel(frame, x, y);
      sRGB colour{};
      if (frame.bitsPerPixel == 16) {
        colour.Red = static_cast<uint8_t>(((value >> 11) & 0x1F) * 255 / 31);
        colour.Green = static_cast<uint8_t>(((value >> 5) & 0x3F) * 255 / 63);
        colour.Blue = static_cast<uint8_t>((value & 0x1F) * 255 / 31);
      } else {
        colour.Red = static_cast<uint8_t>(value >> 16);
        colour.Green = static_cast<uint8_t>(value >> 8);
        colour.Blue = static_cast<uint8_t>(value);
      }
      picture.Pixels.push_back(colour);
    }
  }
  return picture;
}

// The pixels of a picture that have the key colour (magenta, 255, 0, 255),
// which nothing drawn on the screen should show, and where the first of them
// lies (-1, -1 for none).
struct KeyColourPixels {
  int32_t count = 0;
  int32_t firstX = -1;
  int32_t firstY = -1;
};

inline KeyColourPixels FindKeyColour(const tPicture& picture) {
  KeyColourPixels found;
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      const sRGB colour = picture.Pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.Width) + x];
      if (colour.Red == 255 && colour.Green == 0 && colour.Blue == 255 && found.count++ == 0) {
        found.firstX = x;
        found.firstY = y;
      }
    }
  }
  return found;
}

// Writes the last presented frame as a BMP file "<step>.bmp" into the
// folder (made when missing); false when there is no frame or the file
// could not be written. A maintainer looks at these after a run.
inline bool SavePresentedFrame(const std::filesystem::path& folder, const std::string& step) {
  const tPicture picture = PresentedPicture();
  if (picture.Pixels.empty()) {
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string bytes = BitmapBytes(picture);
  std::ofstream file(folder / (step + ".bmp"), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && file.good();
}

}  // namespace testing_support
