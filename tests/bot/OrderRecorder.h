#pragma once

// Records what a bot broadcasts: each package's kind and payload bytes, in
// the order they were sent. The copies the bot hands over are freed at once.

#include <cstdint>
#include <ostream>
#include <vector>

#include "bot/YBBot.h"
#include "logic/core/COrderPackage.h"

namespace bot_testing {

struct SentOrder {
  int16_t kind = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const SentOrder&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentOrder& order) {
  out << "kind " << order.kind << " [";
  for (uint8_t byte : order.bytes) {
    out << ' ' << static_cast<int>(byte);
  }
  return out << " ]";
}

// The record of a package; the package is freed (null gives kind 0).
inline SentOrder Take(COrderPackage* package) {
  SentOrder order;
  if (package != nullptr) {
    order.kind = package->Kind;
    order.bytes.assign(package->Data.get(), package->Data.get() + package->Length);
    DeleteOrderPackage(package);
  }
  return order;
}

// The record of a package the caller keeps.
inline SentOrder Peek(const COrderPackage* package) {
  SentOrder order;
  if (package != nullptr) {
    order.kind = package->Kind;
    order.bytes.assign(package->Data.get(), package->Data.get() + package->Length);
  }
  return order;
}

class OrderRecorder {
 public:
  void Attach(YBBot* bot) {
    bot->SetBroadcast([this](COrderPackage* package) { sent.push_back(Take(package)); });
  }
  std::vector<SentOrder> sent;
};

}  // namespace bot_testing
