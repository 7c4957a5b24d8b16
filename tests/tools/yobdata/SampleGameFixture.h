#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FrameworkFixture.h"
#include "runtime/Compound.h"
#include "tools/yobdata/SampleLevels.h"

class YGGameLevel;

namespace yobdata_testing {

// The game program started on the sample data: the data folder is the
// shared folder the level archives and "resource.lmp" are read from, its
// global archive is current and its "cd" folder is the disc. The screen is
// 800 x 600, the pointer rests mid-screen.
class SampleGame : public framework_testing::FrameworkTest {
 protected:
  static constexpr int32_t kScreenWidth = 800;
  static constexpr int32_t kScreenHeight = 600;

  // The index of the level played among the sample levels.
  virtual size_t LevelIndex() const = 0;
  // The index of the sample level of that name (the last level when none
  // has it).
  static size_t IndexOf(const std::string& name);

  void SetUp() override;
  void TearDown() override;
  // Settings of a test's own, put into Profile() before the game starts.
  virtual void Configure() {}

  const levels::SampleLevel& Level() const { return levels::SampleLevels()[LevelIndex()]; }

  // Starts a single-player game of the level as the menus start one and
  // pulses until its game level runs.
  bool PlayLevel();

  static YGGameLevel* Running();

  void Frames(int32_t count) {
    for (int32_t frame = 0; frame < count; ++frame) {
      Pulse();
    }
  }

  std::filesystem::path data;
  CompoundHandle global = nullptr;
};

}  // namespace yobdata_testing
