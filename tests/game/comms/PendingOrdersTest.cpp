// The orders a save keeps for the loaded game's first frame: they read back
// as written, and a damaged member is refused whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/YGPendingOrders.h"
#include "logic/core/COrderPackage.h"

namespace {

// Encodes two orders: kind 3 with a ten-byte payload whose fifth byte is 25, then kind -2 with
// none. The damage cases read a count word at byte 0, the first kind at byte 4 and its payload
// length at byte 8.
std::vector<uint8_t> TwoOrders() {
  COrderPackage select;
  const uint8_t selectBytes[10] = {2, 0, 0, 0, 25, 0, 0, 0, 0, 1};
  select.Create(3, selectBytes, sizeof selectBytes);
  COrderPackage cancel;
  cancel.Create(-2, nullptr, 0);
  return pending_orders::Encode({&select, &cancel});
}

// Decode rebuilds the orders in the order Encode received them, keeping each kind, length and
// payload byte.
TEST(PendingOrdersTest, OrdersReadBackInTheirOrder) {
  std::vector<ycPackagePointer> orders;
  const std::vector<uint8_t> bytes = TwoOrders();
  ASSERT_TRUE(pending_orders::Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), "test", orders));
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]->Kind, 3);
  ASSERT_EQ(orders[0]->Length, 10);
  EXPECT_EQ(orders[0]->Data[4], 25);
  EXPECT_EQ(orders[1]->Kind, -2);
  EXPECT_EQ(orders[1]->Length, 0);
}

// One way to corrupt a good member; the name labels any expectation that fails.
struct Damage {
  const char* name;
  // Changes the member of two orders.
  void (*apply)(std::vector<uint8_t>& bytes);
};

// Writes the value lowest byte first into the four bytes starting at offset at; for example 3
// becomes 03 00 00 00.
void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t index = 0; index < 4; ++index) {
    bytes[at + index] = static_cast<uint8_t>(value >> (8 * index));
  }
}

// Each entry breaks one rule, either the length matching the count and the payloads, or a field
// staying within its bound.
const Damage kDamages[] = {
    {"empty", [](std::vector<uint8_t>& bytes) { bytes.clear(); }},
    {"cut in a payload", [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() - 12); }},
    {"cut in the first order", [](std::vector<uint8_t>& bytes) { bytes.resize(6); }},
    {"one order more than it holds", [](std::vector<uint8_t>& bytes) { SetWord(bytes, 0, 3); }},
    {"a count past the bound", [](std::vector<uint8_t>& bytes) { SetWord(bytes, 0, pending_orders::kMaxOrders + 1); }},
    {"a payload longer than the member", [](std::vector<uint8_t>& bytes) { SetWord(bytes, 8, 0x7FFFFFFF); }},
    {"a kind past 16 bits", [](std::vector<uint8_t>& bytes) { SetWord(bytes, 4, 0x10003); }},
    {"bytes left over", [](std::vector<uint8_t>& bytes) { bytes.push_back(0); }},
};

// Every case starts from fresh bytes. Decode must return false and leave the vector empty, so no
// order read before the damage is kept.
TEST(PendingOrdersTest, ADamagedMemberIsRefusedWhole) {
  for (const Damage& damage : kDamages) {
    std::vector<uint8_t> bytes = TwoOrders();
    damage.apply(bytes);
    std::vector<ycPackagePointer> orders;
    EXPECT_FALSE(pending_orders::Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), "test", orders))
        << damage.name;
    EXPECT_TRUE(orders.empty()) << damage.name;
  }
}

}  // namespace
