// A toy program for the library check: it calls the toy subsystem, and the
// library's own function unless TOY_SUBSYSTEM_ONLY is defined.
#include <cstdio>

#include "ToyCode.h"

int main() {
  int32_t result = ToySubsystemWork(2);
#ifndef TOY_SUBSYSTEM_ONLY
  result += ToyLibraryOnly(2);
#endif
  std::printf("%d\n", static_cast<int>(result));
  return 0;
}
