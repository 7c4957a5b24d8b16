#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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

// Whether two files hold the same bytes, read side by side a block at a time:
// the set is a hundred megabytes, and in the checked build a buffer of a
// whole file's size is fresh memory that the allocator maps and the system
// fills anew for every file. An empty or unreadable file is a fault.
::testing::AssertionResult SameBytes(const std::filesystem::path& first, const std::filesystem::path& second) {
  std::ifstream one(first, std::ios::binary);
  std::ifstream other(second, std::ios::binary);
  if (!one || !other) {
    return ::testing::AssertionFailure() << "cannot read both copies";
  }
  std::vector<char> oneBlock(size_t{1} << 16);
  std::vector<char> otherBlock(size_t{1} << 16);
  std::uintmax_t total = 0;
  while (true) {
    one.read(oneBlock.data(), static_cast<std::streamsize>(oneBlock.size()));
    other.read(otherBlock.data(), static_cast<std::streamsize>(otherBlock.size()));
    const std::streamsize read = one.gcount();
    if (read != other.gcount()) {
      return ::testing::AssertionFailure() << "the copies' lengths differ past byte " << total;
    }
    if (std::memcmp(oneBlock.data(), otherBlock.data(), static_cast<size_t>(read)) != 0) {
      return ::testing::AssertionFailure() << "the copies differ within the block at " << total;
    }
    total += static_cast<std::uintmax_t>(read);
    if (read < static_cast<std::streamsize>(oneBlock.size())) {
      break;
    }
  }
  if (total == 0) {
    return ::testing::AssertionFailure() << "the file is empty";
  }
  return ::testing::AssertionSuccess();
}

TEST(SampleDataRunsTest, TwoRunsWriteIdenticalFiles) {
  const std::vector<std::string> first = FilesBelow(FirstRun());
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first, FilesBelow(SecondRun()));
  for (const std::string& file : first) {
    if (file.back() == '/') {
      continue;
    }
    EXPECT_TRUE(SameBytes(FirstRun() / file, SecondRun() / file)) << file << " differs between the runs";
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
