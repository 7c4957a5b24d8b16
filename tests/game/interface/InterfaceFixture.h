#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "runtime/Graphics.h"

class YGChatbox;
class LumoPage;

namespace interface_testing {

// The game screen's pictures, fonts and a tip's sound in the played level:
// the panel frames, the minimap markers, the clock, the tips "trlvl1-1" and
// "trlvl1-3" (picture and sound), and the chat, panel and LCD fonts, whose
// glyphs are blocks 4 pixels wide and 6 high.
class InterfaceTest : public input_testing::InputTest {
 protected:
  static constexpr sRGB kFrameColour{200, 180, 40};
  static constexpr sRGB kTipColour{30, 60, 220};
  static constexpr sRGB kGroundColour{0, 0, 255};
  static constexpr int32_t kGlyphWidth = 4;

  void SetUp() override;

  void AddPicture(const std::string& name, int32_t width, int32_t height, const sRGB& colour);
  // Glyphs of a solid block, kGlyphWidth wide and this high.
  void AddFont(const std::string& name, uint32_t first, uint32_t last, const sRGB& colour, int32_t height = 6);
  void AddSound(const std::string& name);
  // Plays the level with the screen's data and these things; the minimap
  // shows the world at a scale of 0.5.
  void PlayScreen(const std::vector<input_testing::Placed>& things = {});

  // A pixel of the last presented frame.
  static uint32_t Presented(int32_t x, int32_t y);
  // A key pressed and released, and a typed character, on the game window.
  static void KeyDown(int32_t key, uint32_t modifiers = 0);
  static void Character(uint8_t code);
};

}  // namespace interface_testing
