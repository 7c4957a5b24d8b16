#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "SampleData.h"

namespace {

using yobdata_testing::FirstRun;
using yobdata_testing::SecondRun;

// Every file below the folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    files.push_back(std::filesystem::relative(item.path(), folder).string() + (item.is_directory() ? "/" : ""));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The whole file in one read: the data set is a hundred megabytes, which a
// character at a time takes half a minute to read in the checked build.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!file || error) {
    return {};
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

TEST(SampleDataRunsTest, TwoRunsWriteIdenticalFiles) {
  const std::vector<std::string> first = FilesBelow(FirstRun());
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first, FilesBelow(SecondRun()));
  for (const std::string& file : first) {
    if (file.back() == '/') {
      continue;
    }
    const std::string bytes = Contents(FirstRun() / file);
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_TRUE(bytes == Contents(SecondRun() / file)) << file << " differs between the runs";
  }
}

TEST(SampleDataRunsTest, TheToolLeavesNothingOfItsOwnBehind) {
  for (const std::string& file : FilesBelow(FirstRun())) {
    EXPECT_EQ(file.find("yobdata"), std::string::npos) << file;
    EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    EXPECT_EQ(file.find(".new"), std::string::npos) << file;
  }
}

}  // namespace
