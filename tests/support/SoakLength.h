#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace testing_support {

// The length of a long run, in frames, rounds or seconds: `full` under `make
// soak` (YOB_SOAK=1 in the environment), `quick` in `make test`. A long run
// keeps its assertions at both lengths; only how long it looks changes.
inline uint32_t SoakLength(uint32_t quick, uint32_t full) {
  const char* soak = std::getenv("YOB_SOAK");
  return soak != nullptr && std::strcmp(soak, "1") == 0 ? full : quick;
}

}  // namespace testing_support
