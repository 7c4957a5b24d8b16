#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder of this run's own under the temporary folder
// ("<temp>/<prefix>-XXXXXX", made by mkdtemp), so two benchmarks, or two
// runs of one, never share files. The folders are removed when the program
// ends.
inline std::filesystem::path MakeBenchFolder(const std::string& prefix) {
  static std::mutex guard;
  static std::vector<std::filesystem::path> folders;
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder for " + prefix);
  }
  const std::lock_guard<std::mutex> lock(guard);
  if (folders.empty()) {
    std::atexit([] {
      std::error_code ignored;
      // Leave the folders first: removing the working folder is allowed, but
      // a later relative name would then fail.
      std::filesystem::current_path(std::filesystem::temp_directory_path(ignored), ignored);
      for (const std::filesystem::path& folder : folders) {
        std::filesystem::remove_all(folder, ignored);
      }
    });
  }
  folders.push_back(pattern);
  return pattern;
}
