// Chat lines as another player's machine sends them: the input is the whole
// payload of a text order, held in a block of exactly its size (no
// terminator), so a read past its end is a finding. A line read names a
// player 1-9 and never holds more than the payload after its fifth byte.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/ChatOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) {
    return 0;
  }
  std::unique_ptr<uint8_t[]> payload(size > 0 ? new uint8_t[size] : nullptr);
  for (size_t index = 0; index < size; ++index) {
    payload[index] = data[index];
  }
  int32_t player = 0;
  std::string text;
  if (ReadChatOrder(static_cast<int32_t>(size), payload.get(), player, text)) {
    FuzzRequire(player >= 1 && player <= 9, "a chat line names a player 1-9");
    FuzzRequire(size >= 5 && text.size() <= size - 4, "a chat line holds only the payload's text");
    FuzzRequire(text.find('\0') == std::string::npos, "a chat line ends at a NUL");
  }
  return 0;
}
