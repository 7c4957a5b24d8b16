/*
 * Tests starting the run-time system with a configuration file that names CD sources. A missing CD
 * makes the start fail with exit code 7, logs the reason, shows it in a message box and never
 * constructs the game. With the CD folder present, start-up sets the folders and custom file
 * types, and shutdown clears them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RTSFixture.h"
#include "platform/Testing.h"
#include "runtime/FileNames.h"
#include "runtime/FileTypes.h"
#include "runtime/Folders.h"
#include "runtime/RTS.h"
#include "support/DebugLogReader.h"

namespace rts_testing {
namespace {

// The folders and file types read the configuration file itself.
void WriteFoldersConfiguration(const std::string& text) {
  // The file has the name in RTSTest's start record. It is written in binary mode so the lines end
  // in a bare newline.
  std::ofstream("LumoYobbieDemo.ini", std::ios::binary) << text;
}

struct MissingCdCase {
  const char* source;
  const char* failure;
};

TEST_F(RTSTest, MissingCdFailsTheSystemStartWithCodeSeven) {
  const MissingCdCase cases[] = {
      {"Sound=CDROM\n", "Cannot detect the CD-ROM drive\n"},
      {"Audio=CD\n", "Cannot detect CD-audio\n"},
  };
  for (const MissingCdCase& testCase : cases) {
    SCOPED_TRACE(testCase.source);
    // Each case starts from a freshly reset headless platform, so no state is carried over from
    // the case before it.
    platform::testing::Reset();
    platform::testing::UseBackend("headless");
    WriteFoldersConfiguration(std::string("[Source]\n") + testCase.source);

    EXPECT_EQ(Start(), RTSWindowsFailure);
    const std::string log = testing_support::ReadDebugLogBytes();
    std::string logged = testCase.failure;
    // The debug log ends its lines with carriage return and line feed, so the expected line's
    // final newline is swapped for that pair before searching.
    logged.replace(logged.size() - 1, 1, "\r\n");
    EXPECT_NE(log.find(logged), std::string::npos);
    EXPECT_NE(log.find("RTS exit code 7: Windows initialization failure"), std::string::npos);
    ASSERT_FALSE(platform::testing::ShownMessageBoxes().empty());
    // rfind at position 0 checks that the box text starts with the failure message.
    EXPECT_EQ(platform::testing::ShownMessageBoxes().back().text.rfind(testCase.failure, 0), 0u);
    EXPECT_EQ(FakeGame::constructed, 0);
  }
}

TEST_F(RTSTest, StartUpSetsTheFoldersAndFileTypesAndShutdownForgetsThem) {
  // The folder is created so that the CD source named by CDFolder exists and start-up succeeds.
  std::filesystem::create_directories("cd/media");
  WriteFoldersConfiguration(
      "[Source]\nGraphic=CDROM\nAudio=CD\nCDFolder=cd\n"
      "[Extensions]\n255=map\n[Icons]\n255=_map\n[Descriptions]\n255=Maps\n");

  ASSERT_EQ(Start(), RTSSuccess);
  char folder[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderGraphic, folder));
  EXPECT_STREQ(folder, "D:\\Media\\");
  // Extension 255 is configured as "map", and the upper-case "MAP" still matches it.
  EXPECT_EQ(ExtractFileInfo("town.MAP"), 255);
  const std::string log = testing_support::ReadDebugLogBytes();
  EXPECT_NE(log.find("Graphic files are read from D:\\Media\\\r\n"), std::string::npos);

  ShutdownRTS("", RTSSuccess);
  // After shutdown, no custom file types remain and the graphic folder can no longer be read.
  EXPECT_EQ(GetCustomFileInfoCount(), 0);
  EXPECT_FALSE(GetFolderName(FolderGraphic, folder));
}

}  // namespace
}  // namespace rts_testing
