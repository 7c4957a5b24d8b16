/*
 * This fixture starts the program on menu media and a profile list that it writes into the test
 * folder beforehand, then drives the program through injected platform messages. SetUp sets the
 * profile's sound and display keys to match the media: 8000 Hz mono 16-bit sound and 32-bit
 * pixels. MenuMedia builds each width's file set once per process and keeps it in a static map.
 * StartMenus writes those files again for every test before StartProgram. Send injects one message
 * and then dispatches everything in the game queue, so a key or click has taken effect when the
 * call returns.
 */
#include "MenuFixture.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "framework/LumoEngine.h"
#include "game/menus/YGProfileList.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "support/MediaWriters.h"

namespace menu_testing {

namespace media = testing_support;

// Builds the colour field by field, because sRGB is filled member by member rather than
// constructed.
sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

void MenuTest::SetUp() {
  GameTest::SetUp();
  // These settings must agree with the sound files written below, which use 8000 Hz, one channel
  // and 16 bits, i.e. 8 samples a millisecond.
  Profile()["DirectSound/SamplesPerSec"] = "8000";
  Profile()["DirectSound/Channels"] = "1";
  Profile()["DirectSound/BitsPerSample"] = "16";
  Profile()["DirectDraw/BitsPerPixel"] = "32";
}

void MenuTest::WritePicture(const char* name, const tPicture& picture) {
  const std::string bytes = BitmapBytes(picture);
  media::WriteBytes(std::string(name) + ".bmp", media::Bytes(bytes.begin(), bytes.end()));
}

void MenuTest::WriteSound(const char* name, uint32_t milliseconds, int16_t value) {
  // At 8000 Hz a millisecond is 8 samples, so 100 ms gives 800 samples, all of the same value.
  std::vector<int16_t> samples(8 * milliseconds, value);
  media::WriteBytes(std::string(name) + ".wav", media::PcmWave(1, 8000, 16, media::Samples16(samples)));
}

void MenuTest::WriteIntro(int32_t frames) {
  media::TestMovie movie;
  movie.width = 640;
  movie.height = 2;
  for (int32_t frame = 0; frame < frames; ++frame) {
    // Each frame is a solid 640 × 2 block in colour (200, 0, 0), one entry per requested frame.
    movie.frames.push_back(media::SolidFrame(640, 2, 200, 0, 0));
  }
  media::WriteBytes("intro.avi", media::AviFile(movie));
}

void MenuTest::WriteProfiles(int32_t count) {
  // The list is destroyed through tObjectDestroyer when the function returns. With count 3 it
  // holds PLAYER1..PLAYER3, each created and then renamed while current.
  std::unique_ptr<YGProfileList, tObjectDestroyer> list(new YGProfileList);
  char name[32];
  for (int32_t index = 1; index <= count; ++index) {
    list->CreateProfile();
    std::snprintf(name, sizeof name, "PLAYER%d", static_cast<int>(index));
    list->RenameCurrent(name, "");
  }
  LumoMemoryStream stream;
  // The stream starts at 1024 bytes and grows by 1024, so a longer list still fits. A failed
  // ASSERT returns before any "Profiles" file is written.
  ASSERT_TRUE(stream.OpenNew(1024, 1, 0));
  ASSERT_NE(stream.SetGrowth(1024), 0u);
  ASSERT_TRUE(list->SaveToStream(&stream));
  // Only the bytes up to position are written, which are the saved bytes and not the whole buffer.
  media::WriteBytes("Profiles", media::Bytes(stream.buffer, stream.buffer + stream.position));
}

namespace {

// A file of the menu media: its name and its bytes.
struct MediaFile {
  std::string name;
  media::Bytes bytes;
};

media::Bytes PictureFile(const tPicture& picture) {
  const std::string bytes = BitmapBytes(picture);
  return media::Bytes(bytes.begin(), bytes.end());
}

media::Bytes SoundFile(uint32_t milliseconds, int16_t value) {
  std::vector<int16_t> samples(8 * milliseconds, value);
  return media::PcmWave(1, 8000, 16, media::Samples16(samples));
}

// The menu media of a screen width. They are the same for every test of
// that width, so they are made once per process and written again for
// each test.
const std::vector<MediaFile>& MenuMedia(int32_t width) {
  // The map outlives every test in the process. made[width] inserts an empty vector on first use,
  // so an empty vector means that width has not been built yet. References into a std::map stay
  // valid as other widths are added.
  static std::map<int32_t, std::vector<MediaFile>> made;
  std::vector<MediaFile>& files = made[width];
  if (!files.empty()) {
    return files;
  }
  // The height is 3/4 of the width: 800 gives 600, 1024 gives 768.
  const int32_t height = width * 3 / 4;
  files.push_back({"mnpubsplash.bmp", PictureFile(tPicture::Filled(64, 32, Rgb(250, 250, 250)))});
  files.push_back({"mndevsplash.bmp", PictureFile(tPicture::Filled(64, 32, Rgb(250, 250, 0)))});
  files.push_back({"baseC.bmp", PictureFile(tPicture::Filled(640, 480, Rgb(0, 0, 0)))});
  // One background of the requested width is stored under all three names, so whichever name the
  // program loads has the screen's size.
  const media::Bytes back = PictureFile(tPicture::Filled(width, height, Rgb(0, 0, 120)));
  for (const char* name : {"mnback640", "mnback800", "mnback1024"}) {
    files.push_back({std::string(name) + ".bmp", back});
  }
  // A face: white with a black bar and a magenta top-left corner.
  tPicture face = tPicture::Filled(MenuTest::kFaceWidth, MenuTest::kFaceHeight, Rgb(255, 255, 255));
  for (int32_t y = 0; y < MenuTest::kFaceHeight; ++y) {
    for (int32_t x = 0; x < MenuTest::kFaceWidth; ++x) {
      // Pixels are row-major. With 40 × 20 and a corner of 4, the top-left 4 × 4 block is magenta,
      // rows 10..19 are black and the rest is white.
      sRGB& pixel = face.Pixels[static_cast<size_t>(y) * MenuTest::kFaceWidth + x];
      if (x < MenuTest::kMagentaSize && y < MenuTest::kMagentaSize) {
        pixel = Rgb(255, 0, 255);
      } else if (y >= MenuTest::kFaceHeight / 2) {
        pixel = Rgb(0, 0, 0);
      }
    }
  }
  const media::Bytes faceFile = PictureFile(face);
  for (const char* name : {"mnbtid", "mnbtseason", "mnbtriot", "mnbtload", "mnbtoption", "mnbtexit", "mibtresume",
                           "mibtrestart", "mibtsave", "mibtmain"}) {
    files.push_back({std::string(name) + ".bmp", faceFile});
  }
  files.push_back({"mnpubsplash.wav", SoundFile(100, 1000)});
  files.push_back({"mndevsplash.wav", SoundFile(100, 1000)});
  files.push_back({"AudioLoop.wav", SoundFile(200, 300)});
  char crowd[32];
  for (int32_t index = 1; index <= 10; ++index) {
    std::snprintf(crowd, sizeof crowd, "crowd%02d.wav", static_cast<int>(index));
    // The ten crowd sounds are crowd01..crowd10, with values 2001..2010, so no two are identical.
    files.push_back({crowd, SoundFile(50, static_cast<int16_t>(2000 + index))});
  }
  for (const char* name : {"mnbtclick", "mnbtid", "mnbtseason", "mnbtriot", "mnbtload", "mnbtoptions", "mnbtexit",
                           "mnbtresume", "mnbtrestart", "mnbtsave", "mnbtmain"}) {
    files.push_back({std::string(name) + ".wav", SoundFile(50, 500)});
  }
  return files;
}

}  // namespace

bool MenuTest::StartMenus(int32_t width, int32_t profiles) {
  // With profiles 0, no "Profiles" file is written here, which leaves whatever the test wrote
  // itself.
  if (profiles > 0) {
    WriteProfiles(profiles);
  }
  const int32_t height = width * 3 / 4;
  Profile()["DirectDraw/ScreenWidth"] = std::to_string(width);
  Profile()["DirectDraw/ScreenHeight"] = std::to_string(height);
  for (const MediaFile& file : MenuMedia(width)) {
    media::WriteBytes(file.name, file.bytes);
  }
  return StartProgram();
}

bool MenuTest::PulseUntilPage(int32_t page, int32_t pulses) {
  // Stops as soon as the page is current. With 0 pulses it only checks the page.
  for (int32_t pulse = 0; pulse < pulses && MenuLevel->CurrentPage != page; ++pulse) {
    Pulse();
  }
  return MenuLevel->CurrentPage == page;
}

bool MenuTest::SkipToMainMenu() {
  // Enter must bring page 2 within 5 pulses, then Escape must bring page 5 within 5 pulses. Any
  // other page fails early.
  Key(13);
  if (!PulseUntilPage(2, 5)) {
    return false;
  }
  Key(27);
  return PulseUntilPage(5, 5);
}

void MenuTest::Send(const platform::Message& message) {
  platform::testing::InjectMessage(message);
  platform::Message taken;
  // The queue is drained after the injection, so any message already waiting is dispatched along
  // with this one, in queue order.
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
}

void MenuTest::Key(int32_t code) {
  // A key is a down message followed by an up message, each dispatched in full before the next is
  // sent.
  Send({platform::MessageKind::KeyDown, static_cast<uint32_t>(code), 0, 0, 0});
  Send({platform::MessageKind::KeyUp, static_cast<uint32_t>(code), 0, 0, 0});
}

void MenuTest::MouseTo(int32_t x, int32_t y) { Send({platform::MessageKind::MouseMove, 0, x, y, 0}); }

void MenuTest::Click(int32_t x, int32_t y) {
  // The pointer is moved first, so the press lands on what lies under (x, y). The down message
  // carries the left-button flag and the up message carries none.
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
}

}  // namespace menu_testing
