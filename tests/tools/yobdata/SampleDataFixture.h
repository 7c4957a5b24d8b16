#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrameworkFixture.h"
#include "SampleData.h"
#include "framework/LumoEngine.h"
#include "platform/FileSystem.h"
#include "runtime/Compound.h"
#include "tools/yobdata/Manifest.h"

namespace yobdata_testing {

// The game's run-time system started headless (32 bits per pixel, so drawn
// colours read back exactly) with a level, the first run's "cd" folder as
// the CD and its global archive as the current compound, as the game has it
// once started on the sample data.
class SampleDataTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    data = FirstRun();
    ASSERT_TRUE(std::filesystem::is_directory(data)) << data;
    Profile()["DirectDraw/BitsPerPixel"] = "32";
    Profile()["Source/CDFolder"] = (data / manifest::kCdFolder).string();
    Profile()["Source/Audio"] = "CD";
    populate = [](framework_testing::TestEngine& engine) {
      engine.RequestLevel(framework_testing::AppendLevel(engine, "level"));
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    archive = OpenCompound(GameName(manifest::kGlobalArchive).c_str(), false);
    ASSERT_NE(archive, nullptr);
    SetCompound(archive);
  }

  void TearDown() override {
    if (archive != nullptr) {
      SetCompound(nullptr);
      CloseCompound(archive);
      archive = nullptr;
    }
    FrameworkTest::TearDown();
  }

  // The game's name of a file of the data folder.
  std::string GameName(const std::string& fileName) const { return platform::GameFileName((data / fileName).string()); }

  std::filesystem::path data;
  CompoundHandle archive = nullptr;
};

}  // namespace yobdata_testing
