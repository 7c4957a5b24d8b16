#pragma once

#include <cstdint>

// The unit types: a unit's type is the index of its name in the logic's
// string library, which starts with these names in this order.
namespace UnitType {
constexpr int32_t kDefault = 0;
constexpr int32_t kRat = 1;
constexpr int32_t kRaver = 2;
constexpr int32_t kSupporter = 3;
constexpr int32_t kSuit = 4;
constexpr int32_t kPolice = 5;
constexpr int32_t kRiot = 6;
constexpr int32_t kBiker = 7;
constexpr int32_t kSkin = 8;
constexpr int32_t kRozav = 9;
constexpr int32_t kLeader = 10;
constexpr int32_t kChick = 11;
constexpr int32_t kYobbozer = 12;
}  // namespace UnitType
