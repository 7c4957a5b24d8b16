#include <map>
#include <string>

#include "ToyCode.h"

// The map's search is the standard library's template code, which a
// library exports beside its own functions (weak, in every user alike).
int32_t ToyLibraryOnly(int32_t value) {
  std::map<std::string, int32_t> values{{"one", 1}, {"value", value}};
  const auto found = values.find("value");
  return ToySubsystemWork(found != values.end() ? found->second : 0);
}
