/*
 * Orders drawing in the thing layer. Plain sprites compare by z, y, x and then address, with keys
 * taken by flag bits from particle fields, position or the appearance's thing Z. A composite
 * records, from its thing's ground map at the current facing, pixel bounds and the smallest row of
 * each column. BehindDepth and IsInZone test sprites against these values, and Compare orders two
 * composites by them. RebuildFootprint must run first, because an unset footprint makes every test
 * answer no.
 */
#include "game/YGSortComposite.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "game/YGAppearance.h"
#include "game/YGCellPixels.h"
#include "game/YGEffectParticle.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"

namespace {

template <typename T>
int32_t Order(T a, T b) {
  // Returns -1, 0 or 1 using only operator<, so one helper serves 32-bit and 64-bit keys and the
  // pointer identities.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

YGSortKeys SortKeysOf(const LumoSprite& sprite) {
  if ((sprite.Flags & kSortOwnKeysFlag) != 0) {
    // The own-keys flag applies only when the sprite really is a particle; otherwise the position
    // keys are used.
    if (const auto* particle = KindCast<YGEffectParticle>(&sprite)) {
      return {particle->SortX, particle->SortY, particle->SortZ};
    }
  }
  YGSortKeys keys{sprite.Left, sprite.Top, -1};
  if ((sprite.Flags & kSortAppearanceFlag) != 0) {
    if (const auto* appearance = KindCast<YGAppearance>(&sprite)) {
      keys.z = appearance->ThingZ();
    }
  }
  return keys;
}

int32_t CompareSprites(const LumoSprite& a, const LumoSprite& b) {
  const bool ownA = (a.Flags & kSortOwnAppearanceFlag) != 0;
  const bool ownB = (b.Flags & kSortOwnAppearanceFlag) != 0;
  if (ownA != ownB) {
    // Of two sprites, the one flagged as a composite's own appearance goes after the other; two
    // such sprites compare equal.
    return ownA ? 1 : -1;
  }
  if (ownA) {
    return 0;
  }
  const YGSortKeys ka = SortKeysOf(a);
  const YGSortKeys kb = SortKeysOf(b);
  // Ties fall through z, y and x to identity, so two distinct sprites without the own-appearance
  // flag never compare equal.
  if (int32_t order = Order(ka.z, kb.z)) {
    return order;
  }
  if (int32_t order = Order(ka.y, kb.y)) {
    return order;
  }
  if (int32_t order = Order(ka.x, kb.x)) {
    return order;
  }
  return Order(SortIdentity(&a), SortIdentity(&b));
}

YGSortComposite::YGSortComposite(YGAppearance* own) : Own(own) { std::fill(std::begin(FrontRow), std::end(FrontRow), kNoCell); }

int32_t YGSortComposite::ThingZ() const { return Own != nullptr ? Own->ThingZ() : -1; }
int32_t YGSortComposite::OriginX() const { return Own != nullptr ? Own->Left : 0; }
int32_t YGSortComposite::OriginY() const { return Own != nullptr ? Own->Top : 0; }

void YGSortComposite::RebuildFootprint() {
  // Minima start at the int32 maximum and maxima at the minimum, so the first cell sets both; with
  // no cells they stay unset and HasFootprint is false.
  MinX = MinY = MinColumn = kUnsetMinimum;
  MaxX = MaxY = kUnsetMaximum;
  std::fill(std::begin(FrontRow), std::end(FrontRow), kNoCell);
  Members.clear();
  if (Own == nullptr) {
    return;
  }
  Members.push_back(Own);
  const ThingInfo* info = Own->Info;
  const GroundMap* ground = info != nullptr ? info->Ground.get() : nullptr;
  if (ground == nullptr) {
    return;
  }
  const int32_t facing = info->GetFacing();
  int32_t cx = 0;
  int32_t cy = 0;
  // The loop ends when GetPoint returns false. Bounds are cell coordinates scaled to pixels; e.g.
  // with cell width w, columns 2..4 give MinX 2w and MaxX 4w.
  for (int32_t n = 0; ground->GetPoint(facing, n, cx, cy); ++n) {
    MinColumn = std::min(MinColumn, cx);
    MinX = std::min(MinX, cx * kCellPixelWidth);
    MinY = std::min(MinY, cy * kCellPixelHeight);
    MaxX = std::max(MaxX, cx * kCellPixelWidth);
    MaxY = std::max(MaxY, cy * kCellPixelHeight);
  }
  // This second pass needs MinColumn from the first, since columns are stored relative to it; each
  // keeps its smallest row.
  for (int32_t n = 0; ground->GetPoint(facing, n, cx, cy); ++n) {
    const int64_t column = int64_t{cx} - MinColumn;
    if (column >= kColumns) {
      // The table holds 256 columns; a wider footprint is cut there.
      if (!wideFootprintLogged) {
        // Logged once per composite, not on every rebuild.
        wideFootprintLogged = true;
        DebugPrint("(INT) Footprint of thing %i is wider than %i columns; the columns beyond are left out\n",
                   info->Tid, kColumns);
      }
      continue;
    }
    FrontRow[column] = std::min(FrontRow[column], cy);
  }
}

int32_t YGSortComposite::FrontRowAt(int64_t column) const {
  // Outside the footprint's columns there is no cell: the sprite ranges of
  // the behind and zone tests reach 9 pixels left of and 14 right of the
  // footprint, one column beyond it on either side.
  if (column < 0 || column >= kColumns) {
    return kNoCell;
  }
  return FrontRow[column];
}

bool YGSortComposite::SameZ(const YGSortKeys& sprite) const { return sprite.z == ThingZ(); }

int32_t YGSortComposite::BehindDepth(const YGSortKeys& sprite) const {
  if (!HasFootprint() || !SameZ(sprite)) {
    return 0;
  }
  const int64_t x0 = OriginX();
  const int64_t y0 = OriginY();
  const int64_t x1 = sprite.x;
  const int64_t y1 = sprite.y;
  if (x1 < x0 + MinX - 9 || x1 > x0 + MaxX + 14 || y1 < y0 + MinY || y1 > y0 + MaxY) {
    return 0;
  }
  // Both x positions are turned into cells before subtracting, which makes the column relative to
  // the origin's cell and then to the footprint's minimum column.
  const int64_t column = x1 / kCellPixelWidth - MinColumn - x0 / kCellPixelWidth;
  // Both rows are absolute: e.g. front row 3, origin row 10 and sprite row 12 give 3 - 12 + 10 + 1
  // = 2.
  const int64_t depth = FrontRowAt(column) - y1 / kCellPixelHeight + y0 / kCellPixelHeight + 1;
  return depth > 0 ? static_cast<int32_t>(std::min<int64_t>(depth, 0x7FFFFFFF)) : 0;
}

bool YGSortComposite::IsInZone(const YGSortKeys& sprite) const {
  if (!HasFootprint() || !SameZ(sprite)) {
    return false;
  }
  const int64_t x0 = OriginX();
  const int64_t y0 = OriginY();
  const int64_t leftLimit = x0 + MinX - 9;
  const int64_t rightLimit = x0 + MaxX + 14;
  // Inside the widened horizontal span and with y at most the bottom bound, the zone is the behind
  // area. Otherwise only a sprite at or left of the left limit whose y is at most the top bound
  // counts.
  if (sprite.x >= leftLimit && sprite.x <= rightLimit && sprite.y <= y0 + MaxY) {
    return BehindDepth(sprite) > 0;
  }
  if (sprite.x > leftLimit) {
    return false;
  }
  return sprite.y <= y0 + MinY;
}

int32_t YGSortComposite::Compare(const YGSortComposite& a, const YGSortComposite& b) {
  // Without a footprint on either side only identity decides, giving a fixed but arbitrary order.
  if (!a.HasFootprint() || !b.HasFootprint()) {
    return Order(SortIdentity(&a), SortIdentity(&b));
  }
  if (int32_t order = Order(a.ThingZ(), b.ThingZ())) {
    return order;
  }
  const int64_t ax = a.OriginX();
  const int64_t ay = a.OriginY();
  const int64_t bx = b.OriginX();
  const int64_t by = b.OriginY();
  // A column of a whose pixel x lies within b's pixel span, and a row of a
  // likewise: there the two front rows decide.
  int64_t sharedColumn = -1;
  for (int32_t index = 0; index < kColumns; ++index) {
    if (a.FrontRow[index] == kNoCell) {
      continue;
    }
    const int64_t pixelX = ax + (int64_t{a.MinColumn} + index) * kCellPixelWidth;
    if (pixelX >= bx + b.MinX && pixelX <= bx + b.MaxX) {
      sharedColumn = index;
      break;
    }
  }
  bool sharedRow = false;
  for (int64_t row = a.MinY / kCellPixelHeight; row <= a.MaxY / kCellPixelHeight && !sharedRow; ++row) {
    const int64_t pixelY = ay + row * kCellPixelHeight;
    sharedRow = pixelY >= by + b.MinY && pixelY <= by + b.MaxY;
  }
  if (sharedColumn >= 0 && sharedRow) {
    const int64_t absoluteColumn = ax / kCellPixelWidth + a.MinColumn + sharedColumn;
    // Each front row is made absolute by adding its origin's row. b's column is the same absolute
    // column expressed relative to b, and yields 256 where b has no cell.
    const int64_t frontA = a.FrontRow[sharedColumn] + ay / kCellPixelHeight;
    const int64_t frontB = b.FrontRowAt(absoluteColumn - bx / kCellPixelWidth - b.MinColumn) + by / kCellPixelHeight;
    if (int32_t order = Order(frontA, frontB)) {
      return order;
    }
  }
  // Without a deciding overlap, the smaller top edge goes first, then the smaller origin x, then
  // identity.
  if (int32_t order = Order(ay + a.MinY, by + b.MinY)) {
    return order;
  }
  if (int32_t order = Order(ax, bx)) {
    return order;
  }
  return Order(SortIdentity(&a), SortIdentity(&b));
}
