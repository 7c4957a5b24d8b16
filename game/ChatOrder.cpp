/*
 * Takes a player number and a chat line out of a chat order's payload, reading nothing at or past
 * the given length; player and text are written only on success.
 */
#include "game/ChatOrder.h"

#include <cstring>

#include "base/DebugFormat.h"

namespace {

constexpr int32_t kPlayerAt = 2;
constexpr int32_t kTextAt = 4;

}  // namespace

bool ReadChatOrder(int32_t length, const void* payload, int32_t& player, std::string& text) {
  const auto* bytes = static_cast<const char*>(payload);
  // At least five bytes are needed: length 5 leaves one byte of text.
  if (bytes == nullptr || length <= kTextAt) {
    DebugPrint("(INT) A chat line of %i bytes holds no text\n", length);
    return false;
  }
  const char digit = bytes[kPlayerAt];
  if (digit < '1' || digit > '9') {
    DebugPrint("(INT) A chat line names no player (character %i)\n",
               static_cast<int32_t>(static_cast<unsigned char>(digit)));
    return false;
  }
  player = digit - '0';
  const char* start = bytes + kTextAt;
  const auto available = static_cast<size_t>(length - kTextAt);
  // The search is bounded by the length. So "SxDx" with D the digit 3, followed by "hi" (6 bytes),
  // yields player 3 and "hi"; with a NUL at the sixth byte, only the "h" is kept.
  const void* end = std::memchr(start, '\0', available);
  text.assign(start, end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - start)
                                    : available);
  return true;
}
