#pragma once

#include <filesystem>

namespace yobdata_testing {

// The folders of two runs of the data tool: the ones CTest's set-up wrote
// when they are complete, else folders this process writes once (and
// removes at its end).
const std::filesystem::path& FirstRun();
const std::filesystem::path& SecondRun();

}  // namespace yobdata_testing
