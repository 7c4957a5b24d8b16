/*
 * Supplies the game-screen data the InterfaceTest fixture needs by appending generated bitmaps and
 * wave sounds to globalMembers. SetUp adds the panel frames, minimap markers, tips and fonts, then
 * calls InputTest::SetUp last, so derived fixtures add their own members before calling it.
 * PlayScreen sets a minimap edit before playing. The input helpers turn keys and characters into
 * platform messages.
 */
#include "InterfaceFixture.h"

#include <cstdio>

#include "platform/Testing.h"
#include "tools/ArchiveWriter.h"

namespace interface_testing {

void InterfaceTest::AddPicture(const std::string& name, int32_t width, int32_t height, const sRGB& colour) {
  globalMembers.emplace_back(name + ".bmp", BitmapBytes(tPicture::Filled(width, height, colour)));
}

void InterfaceTest::AddFont(const std::string& name, uint32_t first, uint32_t last, const sRGB& colour,
                            int32_t height) {
  // Each code from first to last inclusive becomes a glyph member named with two upper-case hex
  // digits; for example "IFF7W" with code 33 gives "IFF7W21.bmp".
  for (uint32_t code = first; code <= last; ++code) {
    char glyph[64] = "";
    std::snprintf(glyph, sizeof glyph, "%s%02X.bmp", name.c_str(), code);
    globalMembers.emplace_back(glyph, BitmapBytes(tPicture::Filled(kGlyphWidth, height, colour)));
  }
}

void InterfaceTest::AddSound(const std::string& name) {
  // The sample data is 2205 * 2 = 4410 copies of one byte.
  globalMembers.emplace_back(name + ".wav", WaveBytes(1, 22050, 16, std::string(2205 * 2, '\x20')));
}

void InterfaceTest::SetUp() {
  for (const char* frame : {"IFBL", "IFBR", "IBXM"}) {
    AddPicture(frame, 55, 116, kFrameColour);
  }
  // The right part of the extension panel's frame is all black.
  AddPicture("IBXR", 55, 116, sRGB{0, 0, 0});
  for (const char* marker : {"mmtr0", "mmtr1", "mmtr2", "mmtr3"}) {
    AddPicture(marker, 5, 5, sRGB{250, 250, 0});
  }
  AddPicture("IBXKlep", 10, 10, sRGB{0, 250, 250});
  for (const char* tip : {"trlvl1-1", "trlvl1-3"}) {
    AddPicture(tip, 120, 60, kTipColour);
    AddSound(tip);
  }
  AddFont("IFF7W", 33, 96, sRGB{255, 255, 255});
  AddFont("IFF7O", 33, 96, sRGB{0, 255, 0});
  AddFont("IFF9B", 33, 96, sRGB{250, 250, 250});
  // The LCD font only has digits, the colon, K and M, each added as its own inclusive range.
  AddFont("IFFLCD", '0', '9', sRGB{255, 0, 0});
  AddFont("IFFLCD", ':', ':', sRGB{255, 0, 0});
  AddFont("IFFLCD", 'K', 'K', sRGB{255, 0, 0});
  AddFont("IFFLCD", 'M', 'M', sRGB{255, 0, 0});
  InputTest::SetUp();
}

void InterfaceTest::PlayScreen(const std::vector<input_testing::Placed>& things) {
  // A minimap picture half the world's size: 0.5 pixels a logic cell.
  editLevel = [](tLevelArchive& level) { level.Minimap = tPicture::Filled(kColumns, kRows * 2, kGroundColour); };
  Play(things);
}

uint32_t InterfaceTest::Presented(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

void InterfaceTest::KeyDown(int32_t key, uint32_t) {
  // A KeyUp follows the KeyDown, so one call is a full press; the modifiers argument is ignored.
  Send({platform::MessageKind::KeyDown, static_cast<uint32_t>(key), 0, 0, 0});
  Send({platform::MessageKind::KeyUp, static_cast<uint32_t>(key), 0, 0, 0});
}

void InterfaceTest::Character(uint8_t code) { Send({platform::MessageKind::Character, code, 0, 0, 0}); }

}  // namespace interface_testing
