#include "SampleData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace yobdata_testing {

namespace {

// A set written by this process into a temporary folder of its own. A
// child forked later that ends through exit (a program quitting) leaves it
// to this process.
class OwnRun {
 public:
  explicit OwnRun(const char* label) : owner(getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("yobdata-" + std::string(label) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no temporary folder for the sample data";
      return;
    }
    folder = std::filesystem::path(pattern) / "data";
    const std::string command = std::string("\"") + YOBDATA_PROGRAM + "\" \"" + folder.string() + "\" > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  ~OwnRun() {
    if (getpid() != owner) {
      return;
    }
    std::error_code error;
    std::filesystem::remove_all(folder.parent_path(), error);
  }
  std::filesystem::path folder;
  pid_t owner;
};

// A prepared set counts only when it was written completely by the tool as
// it is now: a set left by an older build of the tool is written again here.
bool Complete(const std::filesystem::path& prepared) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(prepared.string() + ".complete", error);
  if (error) {
    return false;
  }
  const auto built = std::filesystem::last_write_time(YOBDATA_PROGRAM, error);
  return !error && written >= built;
}

}  // namespace

const std::filesystem::path& FirstRun() {
  static const std::filesystem::path prepared(YOBDATA_FIRST);
  if (Complete(prepared)) {
    return prepared;
  }
  static const OwnRun own("first");
  return own.folder;
}

const std::filesystem::path& SecondRun() {
  static const std::filesystem::path prepared(YOBDATA_SECOND);
  if (Complete(prepared)) {
    return prepared;
  }
  static const OwnRun own("second");
  return own.folder;
}

}  // namespace yobdata_testing
