#include "SaveFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/LumoFileStream.h"
#include "framework/LumoCell.h"
#include "framework/LumoSprite.h"
#include "game/menus/YGProfileData.h"
#include "runtime/FileNames.h"
#include "platform/Testing.h"
#include "runtime/Folders.h"
#include "runtime/Input.h"
#include "support/TempFolder.h"

namespace menu_testing {

namespace {

std::string ProgramFolder() {
  char path[kMaxPathSize] = "";
  // If the folder cannot be found the test fails, and the path stays empty.
  EXPECT_TRUE(GetFolderName(FolderProgram, path));
  return path;
}

// A face for the pages' buttons: opaque, with a magenta corner.
tPicture ButtonFace() {
  tPicture face = tPicture::Filled(40, 20, Rgb(255, 255, 255));
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      // The pixels are row-major, 40 to a row, so only the top-left 4 x 4 block is magenta.
      face.Pixels[static_cast<size_t>(y) * 40 + x] = Rgb(255, 0, 255);
    }
  }
  return face;
}

}  // namespace

// Fixes the date and takes only the time of day from the arguments. Each value is cast to a byte,
// so anything above 255 wraps.
tClock ClockAt(int32_t hour, int32_t minute, int32_t second) {
  tClock clock{};
  clock.Year = 2026;
  clock.Month = 12;
  clock.Day = 12;
  clock.DayOfWeek = 6;
  clock.Hour = static_cast<uint8_t>(hour);
  clock.Minute = static_cast<uint8_t>(minute);
  clock.Second = static_cast<uint8_t>(second);
  return clock;
}

std::string SaveHeadBytes(const std::string& level, uint32_t number, const std::string& description,
                          const tClock& clock, size_t clockBytes) {
  // The head is laid out as follows: the level name line; the number as four big-endian bytes (7
  // gives 00 00 00 07); the description line; a "10 20" line; then the clock.
  std::string bytes = level + "\r\n";
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<char>((number >> shift) & 0xFF));
  }
  bytes += description + "\r\n10 20\r\n";
  // The year and the milliseconds are stored low byte first: 2026 (0x07EA) becomes EA 07.
  const uint8_t clockData[10] = {static_cast<uint8_t>(clock.Year & 0xFF),
                                 static_cast<uint8_t>(clock.Year >> 8),
                                 clock.Month,
                                 clock.Day,
                                 clock.DayOfWeek,
                                 clock.Hour,
                                 clock.Minute,
                                 clock.Second,
                                 static_cast<uint8_t>(clock.Milliseconds & 0xFF),
                                 static_cast<uint8_t>(clock.Milliseconds >> 8)};
  // At most 10 clock bytes are appended. A smaller clockBytes gives a cut-short head.
  bytes.append(reinterpret_cast<const char*>(clockData), std::min<size_t>(clockBytes, 10));
  return bytes;
}

std::string SaveFilePath(const std::string& fileName) { return ProgramFolder() + "save\\" + fileName; }

void WriteSaveFile(const std::string& fileName, const std::string& head) {
  // The save folder is created on each call, so a test can write its first save without preparing
  // the folder.
  CreateFolder((ProgramFolder() + "save").c_str());
  ArchiveWriter writer(SaveFilePath(fileName).c_str());
  ASSERT_TRUE(writer.IsOpen()) << fileName;
  // An empty head leaves out the "save" entry entirely. SavedDescription then returns an empty
  // string.
  if (!head.empty()) {
    ASSERT_TRUE(writer.AddBytes("save", head));
  }
  ASSERT_TRUE(writer.AddBytes("cogito", std::string("state")));
  ASSERT_TRUE(writer.Close());
}

std::vector<std::string> SaveFolderNames() {
  std::vector<std::string> names;
  const std::filesystem::path folder = testing_support::TestFolder() / "save";
  if (std::filesystem::exists(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
  }
  // Sorting makes the list independent of the order in which the directory is read, so whole lists
  // can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::string SavedDescription(const std::string& fileName) {
  CompoundHandle archive = OpenCompound(SaveFilePath(fileName).c_str(), false);
  if (archive == nullptr) {
    return "";
  }
  std::string description;
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive, "save", offset, size) != nullptr) {
    std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
    if (stream->OpenCompoundEntry(archive) == archive) {
      char line[1024] = "";
      uint32_t number = 0;
      // The fields are read in the order SaveHeadBytes writes them: the level line is skipped,
      // then the number, then the description line is kept.
      stream->ReadLine(line, sizeof line);
      stream->ReadCardinal(number);
      stream->ReadLine(line, sizeof line);
      description = line;
    }
  }
  // The archive is closed whichever lookup failed after it opened.
  CloseCompound(archive);
  return description;
}

void SaveTest::SetUp() {
  MenuTest::SetUp();
  char name[32];
  // Glyphs are written for character codes 33 through 96 as 3 x 5 black blocks.
  for (uint32_t code = 33; code <= 96; ++code) {
    std::snprintf(name, sizeof name, "MFF7Z%02X", code);
    WritePicture(name, tPicture::Filled(3, 5, Rgb(0, 0, 0)));
  }
  for (const char* face : {"mnsbtrem", "mnsbtsave", "mnlbtload"}) {
    WritePicture(face, ButtonFace());
  }
  // The scroll bars' arrows.
  for (const char* face : {"mnmbtscrupC", "mnmbtscrdoC"}) {
    WritePicture(face, tPicture::Filled(9, 7, Rgb(255, 255, 255)));
  }
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
}

void SaveTest::TearDown() {
  if (MenuLevel != nullptr) {
    // The menu level holds a plain pointer to the fixture's list. It is cleared before the list is
    // freed.
    MenuLevel->ProfileList = nullptr;
  }
  profiles.reset();
  MenuTest::TearDown();
}

void SaveTest::MakeProfiles(int32_t count, int32_t current) {
  profiles.reset(new YGProfileList);
  for (int32_t index = 0; index < count; ++index) {
    profiles->CreateProfile();
  }
  // The current profile is cleared after creation, so only SelectProfile decides it. A negative
  // current leaves no profile current.
  profiles->Current = nullptr;
  if (current >= 0) {
    SelectProfile(current);
  }
  MenuLevel->ProfileList = profiles.get();
}

void SaveTest::SelectProfile(int32_t index) {
  profiles->SelectProfile(dynamic_cast<YGProfileData*>(profiles->Profiles->At(index)));
}

void SaveTest::Type(const std::string& text) {
  for (char character : text) {
    Send({platform::MessageKind::Character, static_cast<uint8_t>(character), 0, 0, 0});
  }
}

void SaveTest::ClickOn(LumoSprite* sprite) {
  ASSERT_NE(sprite, nullptr);
  Pulse();
  // Apart from any earlier click: two presses close in time are a double click.
  platform::testing::StepClock(DoubleClickMilliseconds + 100);
  MouseTo(0, 0);
  LumoCell* cell = sprite->Cell();
  const int32_t cellLeft = cell != nullptr ? cell->Left - cell->OffsetX : 0;
  const int32_t cellTop = cell != nullptr ? cell->Top - cell->OffsetY : 0;
  const int32_t width = std::max(sprite->ActualWidth, 1);
  const int32_t height = std::max(sprite->ActualHeight, 1);
  // The sprite's centre in screen terms is the cell's origin less its offset, plus the sprite's
  // position and half its size. Sizes are raised to at least 1. Example: cell Left 100, OffsetX
  // 20, sprite Left 10, width 40 gives x = 110.
  Click(cellLeft + sprite->Left + width / 2, cellTop + sprite->Top + height / 2);
}

}  // namespace menu_testing
