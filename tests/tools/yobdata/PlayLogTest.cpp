// The debug log of steady play under the sample configuration: the data
// tool's configuration logs at level 1, which keeps the warnings and also a
// line for every sound copied and every graphic made. A game that copies an
// engine's sound or makes a graphic every frame so writes megabytes an hour;
// 5,000 frames (three and a half minutes at 24 a second) of a season level
// played by its computer players, with its cars on the move, must stay
// within kLogBound bytes: about 3 MB an hour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SampleData.h"
#include "SampleGameFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/world/YLThing.h"
#include "runtime/Config.h"
#include "support/DebugLogReader.h"
#include "tools/yobdata/Manifest.h"

namespace {

constexpr int32_t kLogFramesPlayed = 5000;
constexpr uintmax_t kLogBound = 200u * 1024u;
// A logic frame comes within this many pulses of the engine.
constexpr int32_t kLogPulsesPerFrame = 100;

// The kind of a log line: its text up to the first opening bracket, where
// the addresses and numbers of the line start.
std::string LogLineKind(const std::string& line) { return line.substr(0, std::min<size_t>(line.find('('), 48)); }

// The kinds that fill the log most, with their counts, for a failure's
// message.
std::string BusiestLogLines(const std::string& log) {
  std::map<std::string, int32_t> counts;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    ++counts[LogLineKind(line)];
  }
  std::vector<std::pair<int32_t, std::string>> sorted;
  for (const auto& [kind, count] : counts) {
    sorted.emplace_back(count, kind);
  }
  std::sort(sorted.rbegin(), sorted.rend());
  std::string text;
  for (size_t index = 0; index < std::min<size_t>(sorted.size(), 6); ++index) {
    text += "\n  " + std::to_string(sorted[index].first) + " x " + sorted[index].second;
  }
  return text;
}

// The training level as a new player meets it, its lesson running and the
// traffic passing; a season level played by its computer players, its tram
// on the move.
class PlayLogTest : public yobdata_testing::SampleGame, public ::testing::WithParamInterface<const char*> {
 protected:
  size_t LevelIndex() const override { return IndexOf(GetParam()); }

  // The game logs as the sample configuration says.
  void Configure() override {
    const std::filesystem::path sample = yobdata_testing::FirstRun() / manifest::kConfiguration;
    ConfigurationHandle configuration = OpenConfiguration(sample.c_str(), false);
    ASSERT_NE(configuration, nullptr) << sample;
    char mode[64] = "";
    int32_t level = 0;
    ReadConfigurationStr(configuration, "Debug", "Mode", mode, sizeof mode);
    const bool levelRead = ReadConfigurationInt(configuration, "Debug", "Level", level);
    CloseConfiguration(configuration);
    ASSERT_TRUE(levelRead);
    Profile()["Debug/Mode"] = mode;
    Profile()["Debug/Level"] = std::to_string(level);
  }
};

TEST_P(PlayLogTest, FiveThousandFramesLogLittle) {
  ASSERT_TRUE(PlayLevel());
  const uintmax_t atStart = std::filesystem::file_size("Debug.txt");
  int32_t played = 0;
  for (; played < kLogFramesPlayed && Engine->Level == GameLevel; ++played) {
    const uint32_t before = YLThing::GetLogic()->Time;
    for (int32_t pulse = 0; pulse < kLogPulsesPerFrame && YLThing::GetLogic()->Time == before; ++pulse) {
      Pulse();
    }
    ASSERT_NE(YLThing::GetLogic()->Time, before) << "the logic stopped at frame " << played;
  }
  EXPECT_EQ(played, kLogFramesPlayed) << "the level ended early";
  const std::string log = testing_support::ReadDebugLogBytes();
  ASSERT_GE(log.size(), atStart);
  const uintmax_t written = log.size() - atStart;
  RecordProperty("log_bytes", std::to_string(written));
  EXPECT_LE(written, kLogBound) << "the lines written most in play:" << BusiestLogLines(log.substr(atStart));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayLogTest, ::testing::Values("Level1", "Level6"));

}  // namespace
