#pragma once

#include <cstdint>
#include <vector>

class LumoSprite;
class YGAppearance;

// The sort keys of a sprite in the thing layer: its own keys when it carries
// them (flag bit 31), else its position with z = its thing's Z for a thing
// appearance (bit 30) and -1 for anything else.
struct YGSortKeys {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = -1;
};
YGSortKeys SortKeysOf(const LumoSprite& sprite);

// Sprite flag bits of the thing layer's draw order (the rest of the flag word
// belongs to the sprite).
constexpr uint32_t kSortOwnKeysFlag = 0x80000000u;       // bit 31
constexpr uint32_t kSortAppearanceFlag = 0x40000000u;    // bit 30
constexpr uint32_t kSortOwnAppearanceFlag = 0x10000000u; // bit 28: a composite's own appearance
constexpr uint32_t kSortHeldFlag = 0x08000000u;          // bit 27: held by a composite

// The identity of an object as the last tie-breaker of the orders: fixed for
// the object's life, so equal keys keep one order from frame to frame.
inline uintptr_t SortIdentity(const void* object) { return reinterpret_cast<uintptr_t>(object); }

// The order of a composite's members: a composite's own appearance after
// every other sprite, then z, y, x and identity. Negative, 0 or positive.
int32_t CompareSprites(const LumoSprite& a, const LumoSprite& b);

// A large moving thing with a footprint of several cells (a vehicle with a
// ground map) and the sprites that stand behind it, so that those are drawn
// just before the thing. The footprint is rebuilt from the thing's ground
// map every frame.
class YGSortComposite {
 public:
  static constexpr int32_t kColumns = 256;
  static constexpr int32_t kNoCell = 256;  // front row of a column without cells
  static constexpr int32_t kUnsetMinimum = 0x7FFFFFFF;
  static constexpr int32_t kUnsetMaximum = static_cast<int32_t>(0x80000000u);

  explicit YGSortComposite(YGAppearance* own);

  // Bounds unset, every front row 256, the own appearance the only member;
  // then the cells of the ground map for the thing's facing: the bounds (in
  // pixels relative to the thing's position), the minimum column and the
  // front row of each column. Columns from the 257th on are left out.
  void RebuildFootprint();
  bool HasFootprint() const { return MinX != kUnsetMinimum; }
  // The front row of a column counted from the minimum column; 256 (no
  // cell) outside the footprint's columns.
  int32_t FrontRowAt(int64_t column) const;
  // How far behind the footprint's front row the sprite stands (positive),
  // or 0 when it does not stand behind it.
  int32_t BehindDepth(const YGSortKeys& sprite) const;
  bool IsBehind(const YGSortKeys& sprite) const { return BehindDepth(sprite) > 0; }
  // Whether the sprite lies in the area the composite answers for, which
  // ends the search for a composite to hold it.
  bool IsInZone(const YGSortKeys& sprite) const;
  // The composite order: negative when a goes first.
  static int32_t Compare(const YGSortComposite& a, const YGSortComposite& b);

  // The thing's Z and the own appearance's position.
  int32_t ThingZ() const;
  int32_t OriginX() const;
  int32_t OriginY() const;

  YGAppearance* Own = nullptr;  // the large thing's appearance; not owned
  // The own appearance and the sprites behind it, in sprite order.
  std::vector<LumoSprite*> Members;
  int32_t MinX = kUnsetMinimum;
  int32_t MinY = kUnsetMinimum;
  int32_t MaxX = kUnsetMaximum;
  int32_t MaxY = kUnsetMaximum;
  int32_t MinColumn = kUnsetMinimum;
  int32_t FrontRow[kColumns];

 private:
  bool SameZ(const YGSortKeys& sprite) const;
  bool wideFootprintLogged = false;
};
