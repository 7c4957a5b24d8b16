/*
 * Turns the pending order packages into one byte member and back again. Encode writes a word
 * count, then each order's kind, length and payload through PutWord. Decode walks the same layout
 * with TakeWord, which moves one cursor that the payload copies also advance, and hands its orders
 * to the caller only after every byte has been read.
 */
#include "game/YGPendingOrders.h"

#include <utility>

#include "base/DebugFormat.h"
#include "logic/core/COrderPackage.h"

namespace pending_orders {
namespace {

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutWord(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int32_t shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
  }
}

// The next word of the member; false when fewer than four bytes are left.
bool TakeWord(const uint8_t* bytes, uint32_t size, uint32_t& at, uint32_t& value) {
  // Written as a subtraction so that at + 4 cannot wrap; callers keep at <= size.
  if (size - at < 4) {
    return false;
  }
  value = uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
          (uint32_t{bytes[at + 3]} << 24);
  at += 4;
  return true;
}

}  // namespace

std::vector<uint8_t> Encode(const std::vector<const COrderPackage*>& orders) {
  std::vector<uint8_t> bytes;
  PutWord(bytes, static_cast<uint32_t>(orders.size()));
  for (const COrderPackage* order : orders) {
    // A null payload or a non-positive Length is written as length 0 with no bytes.
    const auto length = static_cast<uint32_t>(order->Length > 0 && order->Data ? order->Length : 0);
    PutWord(bytes, static_cast<uint32_t>(static_cast<int32_t>(order->Kind)));
    PutWord(bytes, length);
    bytes.insert(bytes.end(), order->Data.get(), order->Data.get() + length);
  }
  return bytes;
}

bool Decode(const uint8_t* bytes, uint32_t size, const char* saveName, std::vector<ycPackagePointer>& orders) {
  orders.clear();
  uint32_t at = 0;
  uint32_t count = 0;
  // The count is checked against the bound before any order is read.
  if (bytes == nullptr || !TakeWord(bytes, size, at, count) || count > kMaxOrders) {
    DebugPrint("(INT) The orders of game %s are unreadable\n", saveName);
    return false;
  }
  std::vector<ycPackagePointer> read;
  for (uint32_t index = 0; index < count; ++index) {
    uint32_t kind = 0;
    uint32_t length = 0;
    // TakeWord has left at <= size, so size - at cannot wrap. The kind must survive as an int16:
    // 0xFFFFFFFF is -1 both ways and passes, while 0x00010000 becomes 0 and is refused.
    if (!TakeWord(bytes, size, at, kind) || !TakeWord(bytes, size, at, length) || length > kMaxPayload ||
        length > size - at || static_cast<int32_t>(kind) != static_cast<int16_t>(kind)) {
      DebugPrint("(INT) Order %u of game %s is unreadable\n", index, saveName);
      return false;
    }
    COrderPackage order;
    order.Create(static_cast<int16_t>(kind), bytes + at, static_cast<int32_t>(length));
    at += length;
    // The local package ends with this iteration; what is kept is the package that
    // CopyOrderPackage returns.
    read.emplace_back(CopyOrderPackage(&order), ycPackageRelease{1});
  }
  if (at != size) {
    DebugPrint("(INT) The orders of game %s end in %u bytes that are no order\n", saveName, size - at);
    return false;
  }
  // orders was cleared at the start and stays empty on every refusal; read reaches it only here.
  orders = std::move(read);
  return true;
}

}  // namespace pending_orders
