/*
 * Writes the media the statistics-page tests need and the input steps that lead a test through a
 * campaign level. SetUp writes solid-colour pictures for the fonts, spots, button faces, arrows,
 * result bases and objectives, plus the result sounds, so that a presented pixel can be traced to
 * its source picture. Level archives go under the program folder's "level" directory, and
 * ReadProfilesFile reads the profiles back from the test folder. The input helpers build on each
 * other: ClickApart spaces clicks in time, Press adds waiting, and StartCampaignLevel chains
 * presses from the menu bar to a running level.
 */
#include "StatisticsFixture.h"

#include <cstdio>
#include <filesystem>

#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/menus/YGCampaignTables.h"
#include "platform/FileSystem.h"
#include "platform/Testing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/Input.h"
#include "support/MediaWriters.h"
#include "support/TempFolder.h"

namespace menu_testing {

namespace media = testing_support;

// base must be 0, 1 or 2 (victory, defeat, police), which pick green, red and blue in that order.
sRGB StatisticsTest::BaseColour(int32_t base) {
  const sRGB colours[3] = {Rgb(0, 160, 0), Rgb(160, 0, 0), Rgb(0, 0, 160)};
  return colours[base];
}

void StatisticsTest::SetUp() {
  MenuTest::SetUp();
  platform::testing::SetAudioFader(platform::FaderKind::Master, {true, 0, 100, 1, 100});
  platform::testing::SetAudioFader(platform::FaderKind::CdAudio, {true, 0, 100, 1, 100});
  // The list font's glyphs: black blocks 4 pixels wide.
  for (uint32_t code = 37; code <= 96; ++code) {
    char glyph[32];
    // The name is the prefix plus the code in two upper-case hex digits: code 65 gives "MFF7Z41".
    std::snprintf(glyph, sizeof glyph, "MFF7Z%02X", code);
    WritePicture(glyph, tPicture::Filled(4, 6, Rgb(0, 0, 0)));
  }
  // The statistics values' font: black blocks of its own size.
  for (uint32_t code = 33; code <= 95; ++code) {
    char glyph[32];
    // Same naming for the value font: code 48 gives "IGFF10ZW30".
    std::snprintf(glyph, sizeof glyph, "IGFF10ZW%02X", code);
    WritePicture(glyph, tPicture::Filled(kValueGlyphWidth, kValueGlyphHeight, Rgb(0, 0, 0)));
  }
  WritePicture("mnsspot", tPicture::Filled(kSpotSize, kSpotSize, SpotColour()));
  tPicture marker = tPicture::Filled(12, 12, Rgb(255, 255, 255));
  marker.Pixels[0] = Rgb(255, 0, 255);
  WritePicture("mnsspotselec", marker);
  const tPicture face = tPicture::Filled(kFaceWidth, kFaceHeight, Rgb(255, 255, 255));
  for (const char* button : {"mnsbrumble", "mnidbtconf", "mnidcre", "mnidrem", "mnstatsContinue", "mnstatsRestart"}) {
    WritePicture(button, face);
  }
  WritePicture("mnx", tPicture::Filled(4, 4, MarkColour()));
  WritePicture("mnslide", tPicture::Filled(9, 9, KnobColour()));
  const char* bases[3] = {"mnstatsvicbase", "mnstatsdefbase", "mnstatspolbase"};
  for (int32_t base = 0; base < 3; ++base) {
    WritePicture(bases[base], tPicture::Filled(640, 480, BaseColour(base)));
  }
  // The arrows: opaque faces with a magenta right half on the hot face.
  tPicture hot = tPicture::Filled(40, 24, Rgb(250, 250, 0));
  // Rows are 40 pixels wide and stored row by row, so (y 1, x 20) is index 60; columns 20 to 39
  // turn magenta, leaving the left half opaque where kPriorX and kNextX aim.
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 20; x < 40; ++x) {
      hot.Pixels[static_cast<size_t>(y) * 40 + x] = Rgb(255, 0, 255);
    }
  }
  for (const char* arrow : {"mnstprior", "mnstnext"}) {
    WritePicture(arrow, tPicture::Filled(40, 24, Rgb(100, 100, 100)));
    WritePicture((std::string(arrow) + "H").c_str(), hot);
    WritePicture((std::string(arrow) + "S").c_str(), tPicture::Filled(40, 24, Rgb(0, 250, 250)));
  }
  WritePicture("mnoobject", tPicture::Filled(333, 31, Rgb(0, 90, 90)));
  WritePicture("mnocheck", tPicture::Filled(7, 7, Rgb(240, 240, 240)));
  for (int32_t objective = 0; objective < 10; ++objective) {
    char name[32];
    // Names run "mno0100" to "mno0109"; the green channel is 100 plus the objective, so objective
    // 5 shows as (0, 105, 0) and each label can be told apart.
    std::snprintf(name, sizeof name, "mno01%02d", static_cast<int>(objective));
    WritePicture(name, tPicture::Filled(333, 30, Rgb(0, static_cast<uint8_t>(100 + objective), 0)));
  }
  WritePicture("dteam", tPicture::Filled(98, 98, Rgb(0, 0, 250)));
  WritePicture("botlogo1", tPicture::Filled(98, 98, Rgb(250, 0, 250)));
  WriteSound("mnvictory", 300, 4000);
  WriteSound("mnvictoryloop", 200, 3000);
  WriteSound("mndefeat", 300, -4000);
  WriteSound("mndefeatloop", 200, -3000);
}

void StatisticsTest::WriteCampaignLevels() {
  WriteCampaignLevel("Level1");
  WriteCampaignLevel("Level11");
}

// The menus must start first, because the level folder lies under the program's start-up folder.
bool StatisticsTest::StartWithLevels(int32_t profiles) {
  if (!StartMenus(800, profiles)) {
    return false;
  }
  WriteCampaignLevels();
  // An ASSERT inside WriteCampaignLevel only returns from that helper, so a failure is checked
  // here.
  return !HasFatalFailure();
}

void StatisticsTest::WriteMovie(const char* name, int32_t seconds, int32_t width, int32_t height) {
  media::TestMovie movie;
  movie.width = width;
  movie.height = height;
  // One frame a second, so seconds frames last that many seconds.
  movie.rate = 1;
  for (int32_t frame = 0; frame < seconds; ++frame) {
    movie.frames.push_back(media::SolidFrame(width, height, 0, 0, 200));
  }
  media::WriteBytes(std::string(name) + ".avi", media::AviFile(movie));
}

std::string StatisticsTest::ProgramFile(const std::string& name) {
  char folder[kMaxPathSize] = "";
  // EXPECT rather than ASSERT because the function returns a value; on failure folder stays empty
  // and only name is returned.
  EXPECT_TRUE(GetFolderName(FolderProgram, folder));
  return std::string(folder) + name;
}

void StatisticsTest::WriteCampaignLevel(const char* folder) {
  const std::string levels = ProgramFile("level");
  // The program-style path is mapped to a host path so the directory can be created before the
  // archive is written.
  const auto onDisk = platform::MapFileName(levels.c_str());
  ASSERT_TRUE(onDisk.has_value());
  std::filesystem::create_directories(*onDisk);
  ASSERT_TRUE(WriteLevelArchive((levels + "\\" + folder + ".lmp").c_str(), DefaultLevel()));
}

std::unique_ptr<YGProfileList, tObjectDestroyer> StatisticsTest::ReadProfilesFile() {
  std::unique_ptr<YGProfileList, tObjectDestroyer> read(new YGProfileList);
  // The "C:" prefix and backslashes turn the host test folder into the program's path form.
  std::string name = "C:" + (testing_support::TestFolder() / "Profiles").string();
  for (char& character : name) {
    character = character == '/' ? '\\' : character;
  }
  read->SetFileName(name);
  read->Load();
  return read;
}

uint32_t StatisticsTest::PresentedAt(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

void StatisticsTest::ClickApart(int32_t x, int32_t y) {
  Pulse();
  // Moving the clock 100 ms past the double-click time keeps two helper clicks from being taken as
  // one double click.
  platform::testing::StepClock(DoubleClickMilliseconds + 100);
  MouseTo(x, y);
  Click(x, y);
}

bool StatisticsTest::Press(int32_t x, int32_t y, const std::function<bool()>& done, int32_t pulses) {
  ClickApart(x, y);
  return PulseUntil(done, pulses);
}

void StatisticsTest::TypeWithControl(const char* letters) {
  constexpr uint32_t kControlKey = 17;
  Send({platform::MessageKind::KeyDown, kControlKey, 0, 0, 0});
  for (const char* letter = letters; *letter != '\0'; ++letter) {
    // Lower-case letters become their upper-case key codes: 'k' sends 75; other characters pass
    // unchanged.
    const auto code = static_cast<uint32_t>(*letter >= 'a' && *letter <= 'z' ? *letter - 'a' + 'A' : *letter);
    Send({platform::MessageKind::KeyDown, code, 0, 0, 0});
    Send({platform::MessageKind::KeyUp, code, 0, 0, 0});
  }
  Send({platform::MessageKind::KeyUp, kControlKey, 0, 0, 0});
}

bool StatisticsTest::StartCampaignLevel(int32_t index) {
  int32_t x = 0;
  int32_t y = 0;
  MenuBarButton(45, 127, x, y);
  if (!Press(x, y, [] { return MenuLevel->CurrentPage == 12; })) {
    return false;
  }
  const tCampaignLevel& level = kCampaignLevels[index];
  // Clicks the centre of the level's spot: the page origin (253, 41) plus the spot's offset, the
  // layout offset and half the spot size; a miss leaves GameMode unchanged and returns false.
  ClickApart(253 + level.SpotX + kLeft + kSpotSize / 2, 41 + level.SpotY + kTop + kSpotSize / 2);
  if (MenuLevel->GameMode != index) {
    return false;
  }
  // Clicks the centre of the face at (328, 364), then waits up to 100 pulses for the level to run.
  ClickApart(328 + kLeft + kFaceWidth / 2, 364 + kTop + kFaceHeight / 2);
  return PulseUntilRunning(100);
}

bool StatisticsTest::EndLevel(bool won) {
  TypeWithControl(won ? "kweldorn" : "morzelbantifrigolu");
  // Page 13 follows a win and page 14 a loss.
  const int32_t page = won ? 13 : 14;
  return PulseUntil([&] { return MenuLevel->CurrentPage == page; }, 200);
}

}  // namespace menu_testing
