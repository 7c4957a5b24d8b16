#pragma once

#include <cstdint>
#include <vector>

#include "game/ycOrderListQueue.h"

struct COrderPackage;

// The orders a single-player game has sent and not yet applied, as a save
// keeps them in its "orders" member. An order sent in a frame is applied at
// the next one: a save made between two frames holds the last frame's
// orders (the computer players' selections and commands among them), and a
// load that dropped them would play on without them.
//
// The member: a count, then for each order its kind, its payload's length
// and the payload bytes; counts, kinds and lengths are 32-bit
// little-endian.
namespace pending_orders {

// No save holds more orders, nor an order a longer payload.
constexpr uint32_t kMaxOrders = 4096;
constexpr uint32_t kMaxPayload = 65536;

std::vector<uint8_t> Encode(const std::vector<const COrderPackage*>& orders);
// The orders of a member, in the order they were sent. A member cut short,
// counting more orders or a longer payload than the bounds, or with bytes
// left over is refused whole, logged with the save's name: nothing of it
// is sent.
bool Decode(const uint8_t* bytes, uint32_t size, const char* saveName, std::vector<ycPackagePointer>& orders);

}  // namespace pending_orders
