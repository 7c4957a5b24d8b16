#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AllocationWatch.h"
#include "LevelFixture.h"

namespace level_testing {
namespace {

std::string BigEndianWords(const std::vector<uint16_t>& words) {
  std::string bytes;
  for (const uint16_t word : words) {
    bytes += static_cast<char>(word >> 8);
    bytes += static_cast<char>(word & 0xFF);
  }
  return bytes;
}

// A damaged or incomplete archive: what is changed in the small level, and
// the reports the load gives ("%s" stands for the archive's path).
struct FailureCase {
  const char* name;
  std::function<void(tLevelArchive&)> damage;
  bool withArchive;
  bool withResourceSet;
  std::vector<std::string> reports;
  bool mapRead;
  bool cogitoRead;
};

const FailureCase kCases[] = {
    {"MissingArchive", [](tLevelArchive&) {}, false, true,
     {"Couldn't open level compound %s.lmp\n", "Level file %s is corrupt. It contains no map file\n",
      "Level file %s is corrupt. It contains no resource file\n", "(INT) Couldn't find cogito in level %s\n"},
     false, false},
    {"MissingMap", [](tLevelArchive& level) { level.WriteMap = false; }, true, true,
     {"Level file %s is corrupt. It contains no map file\n"}, false, true},
    {"MissingResourceSet", [](tLevelArchive&) {}, true, false,
     {"Level file %s is corrupt. It contains no resource file\n"}, true, true},
    {"DamagedResourceSet", [](tLevelArchive& level) { level.Members = {{"ResourceSet", "Lumo and nothing more"}}; },
     true, false, {"Resource in level %s is corrupt.\n"}, true, true},
    {"MissingCogito", [](tLevelArchive& level) { level.Cogito.clear(); }, true, true,
     {"(INT) Couldn't find cogito in level %s\n"}, true, false},
    {"ShortMapHeader", [](tLevelArchive& level) { level.MapBytes = BigEndianWords({1, 1}); }, true, true,
     {"Header of map in level %s is corrupt.\n"}, false, true},
    // A header of 65535 x 65535 cells in a member of a few bytes: nothing of
    // that size is allocated.
    {"MapLongerThanItsMember",
     [](tLevelArchive& level) { level.MapBytes = BigEndianWords({0xFFFF, 0xFFFF, 2, 0, 1, 0, 1}); }, true, true,
     {"Header of map in level %s is corrupt.\n"}, false, true},
    {"MapOneCellShort", [](tLevelArchive& level) { level.MapBytes = BigEndianWords({2, 2, 0, 0, 0, 0}); }, true,
     true, {"Header of map in level %s is corrupt.\n"}, false, true},
    // The type word fills its whole line: its state's name cannot be made.
    {"LongTypeWord",
     [](tLevelArchive& level) {
       level.LevelText = "t\r\nd\r\n0 0 0\r\n-\r\nBot" + std::string(256, 'x') + "\r\n1 1 1\r\n";
     },
     true, true, {"(INT) The state name of player 0 is too long\n"}, true, true},
};

class LevelArchiveFailureTest : public LevelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LevelArchiveFailureTest, IsReportedAndTheLoadGoesOn) {
  const FailureCase& failure = GetParam();
  level = SmallLevel();
  failure.damage(level);
  const std::string path = failure.withArchive ? WriteLevel(failure.withResourceSet) : ProgramFile("absent.lmp");
  StartWatchingArrays();
  YGLevel* loader = Load(path);
  // Nothing read from the archive is allocated beyond what it holds.
  EXPECT_LT(LargestArraySinceWatching(), 1u << 20);

  for (std::string report : failure.reports) {
    if (const size_t at = report.find("%s"); at != std::string::npos) {
      report.replace(at, 2, path);
    }
    EXPECT_EQ(LogCount(report), 1u) << report;
  }
  if (failure.mapRead) {
    EXPECT_EQ(loader->GetMapWidth(), 1);
  } else {
    EXPECT_EQ(loader->GetMapWidth(), 0);
    EXPECT_EQ(loader->GetMapHeight(), 0);
    EXPECT_EQ(loader->Map, nullptr);
  }
  EXPECT_EQ(loader->LogicBlock != nullptr, failure.cogitoRead);
  EXPECT_EQ(loader->LogicBlockSize, failure.cogitoRead ? Cogito().size() : 0u);
  EXPECT_EQ(LevelResourceSet != nullptr, failure.withArchive && failure.withResourceSet);
  // The load ran to its end, and the global archive is current again.
  EXPECT_EQ(LogCount("*** Loader spend "), 1u);
  EXPECT_EQ(GetCompound(), global);
  EXPECT_EQ(loader->BotBlocks[0], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Archives, LevelArchiveFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace level_testing
