/*
 * Splits the fuzz input into order packages and checks that players' selections stay valid.
 * ReadOrderPackages walks the bytes frame by frame, and CheckSelections is called by the order
 * targets after each step.
 */
#include "fuzz/OrderPackages.h"

#include <algorithm>

#include "fuzz/FuzzCheck.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLUnit.h"

namespace {

// Two bytes of kind, then four bytes of declared length.
constexpr size_t kFrameHeader = 6;
constexpr int32_t kMaxPackages = 256;

uint32_t ReadLittleEndian(const uint8_t* bytes, size_t count) {
  uint32_t value = 0;
  for (size_t index = 0; index < count; ++index) {
    // Byte i lands at bit 8*i, so bytes 0x34, 0x12 read as 0x1234.
    value |= uint32_t{bytes[index]} << (8 * index);
  }
  return value;
}

}  // namespace

std::vector<std::unique_ptr<COrderPackage>> ReadOrderPackages(const uint8_t* data, size_t size) {
  std::vector<std::unique_ptr<COrderPackage>> packages;
  size_t at = 0;
  // Bytes left over that are fewer than a header are dropped; `at` never passes `size`, so the
  // subtraction cannot wrap.
  for (int32_t count = 0; count < kMaxPackages && size - at >= kFrameHeader; ++count) {
    const auto kind = static_cast<int16_t>(ReadLittleEndian(data + at, 2));
    const uint32_t declared = ReadLittleEndian(data + at + 2, 4);
    at += kFrameHeader;
    // A declared 100 with 10 bytes left gives a 10-byte payload that ends the input.
    const size_t length = std::min<size_t>(declared, size - at);
    auto package = std::make_unique<COrderPackage>();
    package->Create(kind, data + at, static_cast<int32_t>(length));
    at += length;
    packages.push_back(std::move(package));
  }
  return packages;
}

void CheckSelections(const CLogic& logic, std::initializer_list<int32_t> players) {
  for (const int32_t id : players) {
    const CPlayer* player = logic.GetPlayer(id);
    // A player the logic lacks is skipped rather than failed.
    if (player == nullptr) {
      continue;
    }
    for (int32_t index = 0; index < player->Selection.count; ++index) {
      const auto* unit = dynamic_cast<const YLUnit*>(logic.GetThing(player->Selection[index]));
      FuzzRequire(unit != nullptr, "a selection holds only units");
      FuzzRequire(unit->GetOwner() == id, "a selection holds only its player's units");
      FuzzRequire(unit->Info != nullptr && (unit->Info->Status & StatusAlive) != 0,
                  "a selection holds only living units");
    }
  }
}
