#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "support/TempFolder.h"

namespace rungame_testing {
namespace {

using namespace std::chrono_literals;

// The script's runs here take stand-ins for the data tool and the game.
constexpr auto kScriptBound = 30s;
constexpr int kGameStatus = 7;

// Stand-ins, as shell scripts in the test's folder: the data tool counts its
// runs and writes one file (or fails), the game says where it runs and under
// which process id, and ends with a status of its own.
class RunGameScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::TestFolder();
    WriteTool(true);
    WriteProgram(Game(), "echo \"game $$ in $(pwd)\"\nexit " + std::to_string(kGameStatus) + "\n");
  }

  void WriteTool(bool succeeds) {
    WriteProgram(Tool(), "echo run >> \"" + ToolRuns().string() + "\"\nmkdir -p \"$1\"\n" +
                             (succeeds ? "echo data > \"$1/resource.lmp\"\n" : "exit 1\n"));
  }

  static void WriteProgram(const std::filesystem::path& path, const std::string& body) {
    std::ofstream(path, std::ios::trunc) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  std::filesystem::path Tool() const { return folder_ / "tool.sh"; }
  std::filesystem::path Game() const { return folder_ / "game.sh"; }
  std::filesystem::path Data() const { return folder_ / "data"; }
  std::filesystem::path Stamp() const { return folder_ / "data.stamp"; }
  std::filesystem::path ToolRuns() const { return folder_ / "tool-runs"; }

  int ToolRunCount() const {
    std::ifstream runs(ToolRuns());
    int count = 0;
    for (std::string line; std::getline(runs, line);) {
      ++count;
    }
    return count;
  }

  // Runs the script with a display (unless the changes say otherwise);
  // answers its status, its output in output_.
  int RunScript(const EnvironmentChanges& changes = {}) {
    EnvironmentChanges environment{{"DISPLAY", ":77"},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", std::nullopt},
                                   {"YOB_HEADLESS", std::nullopt}};
    for (const auto& [name, value] : changes) {
      environment[name] = value;
    }
    const std::filesystem::path log = folder_ / "script.log";
    std::optional<int> status;
    {
      ChildProgram script({RUNGAME_SCRIPT, Game().string(), Tool().string(), Data().string()},
                          ChangedEnvironment(environment), log);
      status = script.WaitFor(kScriptBound);
    }
    output_ = FileText(log);
    return status.value_or(-1);
  }

  std::filesystem::path folder_;
  std::string output_;
};

TEST_F(RunGameScriptTest, TheGameRunsInTheDataFolderAndItsStatusIsTheScripts) {
  EXPECT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_NE(output_.find(" in " + std::filesystem::canonical(Data()).string() + "\n"),
            std::string::npos)
      << output_;
}

TEST_F(RunGameScriptTest, TheDataIsWrittenWhenMissingOrOlderThanTheTool) {
  ASSERT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_EQ(ToolRunCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(Data() / "resource.lmp"));
  EXPECT_TRUE(std::filesystem::exists(Stamp()));

  ASSERT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_EQ(ToolRunCount(), 1) << "written again though the stamp is newer than the tool";

  // A tool built after the data was written.
  std::filesystem::last_write_time(Tool(), std::filesystem::last_write_time(Stamp()) + 10s);
  ASSERT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_EQ(ToolRunCount(), 2);

  std::filesystem::remove_all(Data());
  ASSERT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_EQ(ToolRunCount(), 3);
  EXPECT_TRUE(std::filesystem::exists(Data() / "resource.lmp"));
}

TEST_F(RunGameScriptTest, AFailedWriteStartsNoGameAndIsWrittenAgainNextTime) {
  WriteTool(false);
  EXPECT_NE(RunScript(), 0);
  EXPECT_EQ(output_.find("game "), std::string::npos) << output_;
  EXPECT_FALSE(std::filesystem::exists(Stamp()));

  WriteTool(true);
  EXPECT_EQ(RunScript(), kGameStatus) << output_;
  EXPECT_EQ(ToolRunCount(), 2) << "a folder left by a failed write counts as missing";
}

TEST_F(RunGameScriptTest, AProgramNotBuiltIsNamedWithHowToBuildIt) {
  std::filesystem::remove(Game());
  EXPECT_EQ(RunScript(), 1);
  EXPECT_NE(output_.find(Game().string() + " is not built: `make release` builds it."),
            std::string::npos)
      << output_;
  EXPECT_EQ(ToolRunCount(), 0);
}

// Without a display the game runs headless, the platform's own choice; the
// script says so in one line before the game's, with how to stop the game.
TEST_F(RunGameScriptTest, SaysInOneLineWhenTheGameRunsHeadlessAndHowToStopIt) {
  struct Case {
    const char* what;
    EnvironmentChanges changes;
    const char* reason;  // nullptr: a window opens, nothing is said
  };
  const std::vector<Case> cases = {
      {"an X display", {}, nullptr},
      {"a Wayland display", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
      {"an SDL video driver named",
       {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}},
       nullptr},
      {"no display", {{"DISPLAY", std::nullopt}}, "no display"},
      {"an empty display", {{"DISPLAY", ""}}, "no display"},
      {"headless asked for", {{"YOB_HEADLESS", "1"}}, "YOB_HEADLESS=1"},
      {"headless not asked for", {{"DISPLAY", std::nullopt}, {"YOB_HEADLESS", "0"}}, "no display"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_EQ(RunScript(test.changes), kGameStatus) << output_;
    std::istringstream lines(output_);
    std::vector<std::string> said;
    std::string gameLine;
    for (std::string line; std::getline(lines, line);) {
      (line.rfind("game ", 0) == 0 ? gameLine : said.emplace_back()) = line;
    }
    ASSERT_FALSE(gameLine.empty()) << output_;
    if (test.reason == nullptr) {
      EXPECT_TRUE(said.empty()) << output_;
      continue;
    }
    // The game keeps the script's process id, so the line can name it.
    const std::string gameId = gameLine.substr(5, gameLine.find(' ', 5) - 5);
    ASSERT_EQ(said.size(), 1u) << output_;
    EXPECT_EQ(said[0], std::string("Yobbozers runs headless (") + test.reason +
                           "), with no window and no sound: stop it with Ctrl+C or `kill " +
                           gameId + "`.");
  }
}

}  // namespace
}  // namespace rungame_testing
