#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameFixture.h"
#include "game/menus/YGMenuLevel.h"
#include "platform/Message.h"
#include "tools/ArchiveWriter.h"

namespace menu_testing {

sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue);

// The program started on menu media of its own, written as loose files in
// the test's folder before the start: the splash pictures and sounds, the
// menu pictures, the button faces (an opaque block with a magenta corner)
// and the menu sounds. The display is 32 bits a pixel, so pixels read back
// exactly.
class MenuTest : public game_testing::GameTest {
 public:
  static constexpr int32_t kFaceWidth = 40;
  static constexpr int32_t kFaceHeight = 20;
  static constexpr int32_t kMagentaSize = 4;  // the face's see-through corner

 protected:
  void SetUp() override;

  // Writes the media and a "Profiles" file with one profile (none with
  // profiles 0), then starts the program at the width (height 3/4 of it);
  // false when it does not start.
  bool StartMenus(int32_t width = 800, int32_t profiles = 1);
  // "Profiles" in the start-up folder: that many profiles named "PLAYER1"
  // and on, the last one current.
  static void WriteProfiles(int32_t count);
  // An intro movie of the frames (640 x 2 pixels each, 10 a second).
  static void WriteIntro(int32_t frames);
  static void WritePicture(const char* name, const tPicture& picture);
  static void WriteSound(const char* name, uint32_t milliseconds, int16_t value);

  // Pulses until the page is current; false when it does not come.
  bool PulseUntilPage(int32_t page, int32_t pulses = 400);
  // From page 1 to page 5 through the splashes and the intro.
  bool SkipToMainMenu();

  static void Send(const platform::Message& message);
  static void Key(int32_t code);
  static void Click(int32_t x, int32_t y);
  static void MouseTo(int32_t x, int32_t y);
};

}  // namespace menu_testing
