/*
 * Makes, draws and takes away the pub markers. Each player's emblem is stretched and laid into two
 * diamond decals, which AddMarker blends into per-cell copies of the ground's tile pictures,
 * saving the pixels beneath in the marker. The list order is also the blend order, so erasing goes
 * last to first, and RemoveMarker and Redraw erase every marker before drawing the rest again.
 * copies_ counts, per map cell, how many markers cover its copy, and the cell gets its own tile
 * back when none does. The tile set drawn on is referenced; losing it, or finding another, makes
 * the markers forgotten.
 */
#include "game/interface/YGPubMarkers.h"

#include <algorithm>
#include <utility>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGCellPixels.h"
#include "game/YGLevel.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGTileSet.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGPubMarkerInfo.h"
#include "runtime/Graphics.h"

namespace {

// The instance PubMarkers returns; set by SetPubMarkers and cleared by DoFree of that same
// instance.
YGPubMarkers* publishedMarkers = nullptr;

// How far left of the pub's cell (logic cells) the decal starts, by kind.
constexpr int32_t kFirstKindShift = 4;
constexpr int32_t kSecondKindShift = 3;

// Rounds toward negative infinity, unlike C++ division, so pixels left of or above the map fall in
// negative tiles: -1/40 gives 0 with remainder -1, hence -1; -40/40 gives -1 exactly; 39/40 gives
// 0.
int32_t FloorDivide(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Weights one 0-255 channel: source by 110, ground by 145. The weights sum to 255 but the shift
// divides by 256, so full source over black gives 255*110>>8 = 109, and 200 over 200 comes out
// 199.
uint32_t Mix(uint32_t source, uint32_t destination) {
  return (source * YGPubMarkers::kBlendWeight +
          destination * (255u - YGPubMarkers::kBlendWeight)) >>
         8;
}

// The emblem laid on its corner: every source line becomes a diagonal of a
// square twice the emblem's side (down to the right for the first decal, up
// to the right for the second); the lattice leaves every other pixel of a
// row empty, and each gap inside the shape takes its neighbour's colour (the
// right one for the first decal, the left one for the second); then every
// second row is kept.
YGPubMarkers::Decal MakeDecal(const std::vector<uint32_t>& square, uint32_t key, bool second) {
  constexpr int32_t side = YGPubMarkers::kStretchedSide;
  constexpr int32_t diamond = 2 * side;
  // Starts as all key, so everything outside the diamond stays transparent.
  std::vector<uint32_t> laid(static_cast<size_t>(diamond) * diamond, key);
  for (int32_t v = 0; v < side; ++v) {
    for (int32_t u = 0; u < side; ++u) {
      // First decal: source (u, v) goes to x = u - v + 77, y = u + v, so (0,0) lands at (77,0),
      // (77,0) at (154,77), (0,77) at (0,77) and (77,77) at (77,154). x + y is 2u + 77 here and 2v
      // + 77 for the second decal, always odd, so each row holds every other pixel.
      const int32_t x = second ? u + v : u - v + side - 1;
      const int32_t y = second ? side - 1 - u + v : u + v;
      laid[static_cast<size_t>(y) * diamond + static_cast<size_t>(x)] =
          square[static_cast<size_t>(v) * side + static_cast<size_t>(u)];
    }
  }
  for (int32_t y = 0; y < diamond; ++y) {
    uint32_t* row = &laid[static_cast<size_t>(y) * diamond];
    // The row is filled from this unchanged copy, so each gap takes its neighbour's lattice colour
    // and fills never spread along the row.
    const std::vector<uint32_t> before(row, row + diamond);
    // These bound the shape on this row; an empty row leaves first at 156 and last at -1, so the
    // fill loop does nothing there. Key pixels outside the bounds stay transparent.
    int32_t firstColoured = diamond;
    int32_t lastColoured = -1;
    for (int32_t x = 0; x < diamond; ++x) {
      if (before[static_cast<size_t>(x)] != key) {
        firstColoured = std::min(firstColoured, x);
        lastColoured = x;
      }
    }
    for (int32_t x = firstColoured + 1; x < lastColoured; ++x) {
      if (before[static_cast<size_t>(x)] == key) {
        // A gap has x + y even, so x + 1 (x - 1 for the second decal) is on the lattice, and
        // inside the bounds.
        row[x] = before[static_cast<size_t>(second ? x - 1 : x + 1)];
      }
    }
  }
  YGPubMarkers::Decal decal;
  decal.Width = YGPubMarkers::kDecalWidth;
  decal.Height = YGPubMarkers::kDecalHeight;
  decal.Key = key;
  decal.Pixels.resize(static_cast<size_t>(decal.Width) * decal.Height);
  // Keeps rows 0, 2, ..., 154 of the 156, giving 78 rows of 156 pixels: the diamond squeezed to
  // half height. Row 155 holds nothing anyway.
  for (int32_t y = 0; y < decal.Height; ++y) {
    std::copy_n(&laid[static_cast<size_t>(2 * y) * diamond], decal.Width,
                &decal.Pixels[static_cast<size_t>(y) * decal.Width]);
  }
  return decal;
}

// The picture of a tile number, or null.
LumoGraphicNode* TilePicture(YGTileSet* tiles, int32_t number) {
  // Tile number 0, numbers not below the set's count, and pictures whose Data is 0 all count as
  // none.
  LumoGraphicNode* tile =
      tiles != nullptr && number > 0 && number < tiles->count ? tiles->GetTile(number) : nullptr;
  return tile != nullptr && tile->Data != 0 ? tile : nullptr;
}

// A tile picture's size, at most one tile.
void TileExtent(LumoGraphicNode* tile, int32_t& width, int32_t& height) {
  // Clamped to 0-40, so saves, copies and blends never go past one tile, whatever size the graphic
  // reports.
  GetGraphicSize(tile->Graphic(), width, height);
  width = std::clamp(width, 0, YGPubMarkers::kTileSize);
  height = std::clamp(height, 0, YGPubMarkers::kTileSize);
}

void CopyPixels(LumoGraphicNode* from, LumoGraphicNode* to) {
  int32_t width = 0;
  int32_t height = 0;
  TileExtent(from, width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Works within the source's clamped extent; UseCopy makes the destination that same size.
      SetGraphicPixel(to->Graphic(), x, y, GetGraphicPixel(from->Graphic(), x, y));
    }
  }
}

}  // namespace

YGPubMarkers::YGPubMarkers() = default;

const char* YGPubMarkers::GetClassName() const {
  return "YGPubMarkers";
}

// Forgets the markers, releases the tile set and the cell copies, and empties every emblem slot so
// each reference is let go before the list itself is freed.
void YGPubMarkers::DoFree() {
  Clear();
  SetDrawnOn(nullptr);
  for (int32_t player = 0; player < kPlayerSlots; ++player) {
    EnablePlayer(player, nullptr);
  }
  if (publishedMarkers == this) {
    publishedMarkers = nullptr;
  }
  LumoList::DoFree();
}

void YGPubMarkers::OnAbortReferenceTo(LumoObject* other) {
  LumoList::OnAbortReferenceTo(other);
  // Only the slot is emptied; decals made from the emblem stay until EnablePlayer or
  // PrepareColours replaces them.
  for (LumoGraphicNode*& emblem : emblems_) {
    if (emblem != nullptr && static_cast<LumoObject*>(emblem) == other) {
      emblem = nullptr;
    }
  }
  // The ground went with its level: the markers' saved pixels belong to
  // nothing now, and Redraw or the next marker forgets them.
  if (drawnOn_ != nullptr && static_cast<LumoObject*>(drawnOn_) == other) {
    drawnOn_ = nullptr;
    copies_.clear();
  }
}

void YGPubMarkers::EnablePlayer(int32_t player, LumoGraphicNode* emblem) {
  if (player < 0 || player >= kPlayerSlots) {
    DebugPrint("(INT) YGPubMarkers: player %d has no emblem slot\n", player);
    return;
  }
  LumoGraphicNode*& slot = emblems_[player];
  // Giving the same emblem again keeps its decals; any other change, null included, drops them
  // first.
  if (slot == emblem) {
    return;
  }
  decals_[player] = {};
  if (slot != nullptr) {
    RemoveReference(slot);
    slot = nullptr;
  }
  // If AddReference fails, the slot stays empty and the player gets no decals.
  if (emblem != nullptr && AddReference(emblem) != nullptr) {
    slot = emblem;
  }
}

LumoGraphicNode* YGPubMarkers::Emblem(int32_t player) const {
  return player >= 0 && player < kPlayerSlots ? emblems_[player] : nullptr;
}

const YGPubMarkers::Decal& YGPubMarkers::GetDecal(int32_t player, int32_t kind) const {
  // One shared empty decal for players outside the slots and for other kinds, so callers can
  // always hold a reference.
  static const Decal none;
  if (player < 0 || player >= kPlayerSlots || (kind != kKindFirst && kind != kKindSecond)) {
    return none;
  }
  return decals_[player][kind == kKindFirst ? 0 : 1];
}

bool YGPubMarkers::HasDecals(int32_t player) const {
  // Both decals must exist; MakeDecals makes both or neither.
  return !GetDecal(player, kKindFirst).Empty() && !GetDecal(player, kKindSecond).Empty();
}

YGPubMarkerInfo* YGPubMarkers::FindMarker(int32_t x, int32_t y, int32_t player) const {
  // Walks the list in order; nodes that are not markers are skipped by the cast. AddMarker refuses
  // duplicates, so at most one marker matches.
  for (LumoNode* node = first; node != nullptr; node = node->next) {
    auto* marker = dynamic_cast<YGPubMarkerInfo*>(node);
    if (marker != nullptr && marker->X == x && marker->Y == y && marker->Player == player) {
      return marker;
    }
  }
  return nullptr;
}

// ---- The ground ----

YGPubMarkers::Ground YGPubMarkers::CurrentGround() {
  Ground ground;
  // Needs the loader, the tile layer and the layer's graphic; without any of them both stay null
  // and Present is false.
  if (LevelLoader != nullptr && TileLayer != nullptr && TileLayer->TileGraphic != nullptr) {
    ground.Tiles = LevelLoader->TileSet.get();
    ground.Graphic = TileLayer->TileGraphic;
  }
  return ground;
}

void YGPubMarkers::SetDrawnOn(YGTileSet* tiles) {
  // The same tile set keeps its copies. Any change, to null included, clears copies_, since their
  // tile numbers belong to the old set.
  if (drawnOn_ == tiles) {
    return;
  }
  if (drawnOn_ != nullptr) {
    RemoveReference(drawnOn_);
    drawnOn_ = nullptr;
  }
  // A failed AddReference leaves drawnOn_ null, so the next AddMarker sees another ground and
  // tries again.
  if (tiles != nullptr && AddReference(tiles) != nullptr) {
    drawnOn_ = tiles;
  }
  copies_.clear();
}

void YGPubMarkers::DecalOrigin(const YGPubMarkerInfo& marker, int32_t& left, int32_t& top) {
  // Both kinds start one logic cell below the pub's cell; the cell pixel sizes turn cells into
  // ground pixels.
  const int32_t shift = marker.Kind == kKindFirst ? kFirstKindShift : kSecondKindShift;
  left = (marker.X - shift) * kCellPixelWidth;
  top = (marker.Y + 1) * kCellPixelHeight;
}

YGPubMarkers::CellCopy* YGPubMarkers::UseCopy(int32_t column, int32_t row, const Ground& ground) {
  auto found = std::find_if(copies_.begin(), copies_.end(), [&](const CellCopy& copy) {
    return copy.Column == column && copy.Row == row;
  });
  // What the cell shows now: its own tile, or its copy while markers cover it.
  const int32_t shown = ground.Graphic->TileAt(column, row);
  if (found == copies_.end()) {
    LumoGraphicNode* tile = TilePicture(ground.Tiles, shown);
    if (tile == nullptr) {
      return nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    TileExtent(tile, width, height);
    // The tiles' own list, which lives as long as the tile set.
    LumoGraphicList* graphics = LevelLoader != nullptr ? LevelLoader->GraphicList.get() : nullptr;
    // On a first cover, a blank picture of the tile's clamped size is taken from the loader's
    // graphic list and added to the tile set; AddTile's number becomes the copy, and 0 means it
    // failed.
    LumoGraphicNode* picture =
        graphics != nullptr && width > 0 && height > 0 ? graphics->GetBlankGraphic(width, height) : nullptr;
    const int32_t number =
        picture != nullptr && picture->Data != 0 ? ground.Tiles->AddTile(picture) : 0;
    if (number == 0) {
      DebugPrint("(INT) YGPubMarkers: no copy of tile %d for cell (%d,%d)\n", shown, column, row);
      if (picture != nullptr) {
        DestroyObject(picture);
      }
      return nullptr;
    }
    // Drawn as the tile it stands for: placed and keyed the same.
    picture->Left = tile->Left;
    picture->Top = tile->Top;
    picture->SourceKey = tile->SourceKey;
    picture->DestKey = tile->DestKey;
    // Users starts at 0, so the branch below fills the new copy from the cell's tile.
    copies_.push_back(CellCopy{column, row, shown, number, 0});
    found = copies_.end() - 1;
  }
  CellCopy& copy = *found;
  LumoGraphicNode* picture = TilePicture(ground.Tiles, copy.Copy);
  if (copy.Users == 0) {
    // Uncovered, the cell shows its own tile, which may have changed since
    // (the ground laid again).
    if (shown != copy.Copy) {
      copy.Original = shown;
    }
    LumoGraphicNode* original = TilePicture(ground.Tiles, copy.Original);
    if (original == nullptr || picture == nullptr) {
      return nullptr;
    }
    // Refilled at each first cover, so the copy starts as the bare ground, not as whatever an
    // earlier cover left in it.
    CopyPixels(original, picture);
  }
  if (picture == nullptr) {
    return nullptr;
  }
  // Each Draw that uses the cell counts once; Erase counts down and gives the cell its Original
  // tile back at zero.
  ++copy.Users;
  ground.Graphic->SetTileAt(column, row, static_cast<uint16_t>(copy.Copy));
  return &copy;
}

// A pub near an edge of the map has part of its decal off the ground: only
// the tiles that lie on the map are saved and blended, each clipped to its
// own picture, so nothing is read or written outside a tile.
void YGPubMarkers::Draw(YGPubMarkerInfo& marker, const Ground& ground) {
  const Decal& decal = GetDecal(marker.Player, marker.Kind);
  if (decal.Empty() || !ground.Present()) {
    return;
  }
  int32_t left = 0;
  int32_t top = 0;
  DecalOrigin(marker, left, top);
  // With left 45 and top 0, the 156 x 78 decal covers columns 1 to 5 (45/40 to 200/40) and rows 0
  // to 1. Any offset within a tile spans at most 5 columns and 3 rows, the refresh block.
  const int32_t firstColumn = FloorDivide(left, kTileSize);
  const int32_t lastColumn = FloorDivide(left + decal.Width - 1, kTileSize);
  const int32_t firstRow = FloorDivide(top, kTileSize);
  const int32_t lastRow = FloorDivide(top + decal.Height - 1, kTileSize);
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
      if (column < 0 || row < 0 || column >= ground.Graphic->MapWidth ||
          row >= ground.Graphic->MapHeight) {
        continue;
      }
      const CellCopy* copy = UseCopy(column, row, ground);
      LumoGraphicNode* tile = copy != nullptr ? TilePicture(ground.Tiles, copy->Copy) : nullptr;
      if (tile == nullptr) {
        continue;
      }
      // Saved after UseCopy, so the save holds the bare ground or any earlier marker's blend on
      // this copy.
      YGPubMarkerInfo::SavedTile saved;
      saved.Column = column;
      saved.Row = row;
      saved.Tile = copy->Copy;
      TileExtent(tile, saved.Width, saved.Height);
      saved.Pixels.resize(static_cast<size_t>(saved.Width) * static_cast<size_t>(saved.Height));
      for (int32_t y = 0; y < saved.Height; ++y) {
        for (int32_t x = 0; x < saved.Width; ++x) {
          saved.Pixels[static_cast<size_t>(y) * saved.Width + x] =
              GetGraphicPixel(tile->Graphic(), x, y);
        }
      }
      for (int32_t y = 0; y < saved.Height; ++y) {
        // Maps the tile pixel back into the decal; pixels outside it, or equal to the key, keep
        // the ground as saved.
        const int32_t decalY = row * kTileSize + y - top;
        if (decalY < 0 || decalY >= decal.Height) {
          continue;
        }
        for (int32_t x = 0; x < saved.Width; ++x) {
          const int32_t decalX = column * kTileSize + x - left;
          if (decalX < 0 || decalX >= decal.Width) {
            continue;
          }
          const uint32_t source = decal.Pixels[static_cast<size_t>(decalY) * decal.Width + decalX];
          if (source == decal.Key) {
            continue;
          }
          uint32_t sourceRed = 0, sourceGreen = 0, sourceBlue = 0;
          uint32_t groundRed = 0, groundGreen = 0, groundBlue = 0;
          GetRGB(source, sourceRed, sourceGreen, sourceBlue);
          // Blends against the saved pixel. Within one marker each tile pixel is written once, so
          // it equals the live one.
          GetRGB(saved.Pixels[static_cast<size_t>(y) * saved.Width + x], groundRed, groundGreen,
                 groundBlue);
          SetGraphicPixel(tile->Graphic(), x, y,
                          GetColor(Mix(sourceRed, groundRed), Mix(sourceGreen, groundGreen),
                                   Mix(sourceBlue, groundBlue)));
        }
      }
      // Saved follows the cell loop, row by row and left to right; Erase walks it backwards.
      marker.Saved.push_back(std::move(saved));
    }
  }
}

void YGPubMarkers::Erase(YGPubMarkerInfo& marker, const Ground& ground) {
  if (ground.Present()) {
    // This marker's saves go back last to first. Callers also go backwards through the list, so
    // the earliest save, the bare ground, is written last.
    for (auto saved = marker.Saved.rbegin(); saved != marker.Saved.rend(); ++saved) {
      if (LumoGraphicNode* tile = TilePicture(ground.Tiles, saved->Tile)) {
        for (int32_t y = 0; y < saved->Height; ++y) {
          for (int32_t x = 0; x < saved->Width; ++x) {
            SetGraphicPixel(tile->Graphic(), x, y,
                            saved->Pixels[static_cast<size_t>(y) * saved->Width + x]);
          }
        }
      }
      auto copy = std::find_if(copies_.begin(), copies_.end(), [&](const CellCopy& cell) {
        return cell.Column == saved->Column && cell.Row == saved->Row && cell.Copy == saved->Tile;
      });
      // A count below 1 is left alone; otherwise it drops, and only when it reaches 0 does the
      // cell go back.
      if (copy == copies_.end() || copy->Users < 1 || --copy->Users > 0) {
        continue;
      }
      // The cell returns to Original only while it still shows the copy; a tile laid there since
      // stays.
      if (ground.Graphic->TileAt(copy->Column, copy->Row) == copy->Copy) {
        ground.Graphic->SetTileAt(copy->Column, copy->Row, static_cast<uint16_t>(copy->Original));
      }
    }
  }
  // Cleared even without ground, so the next Draw starts a fresh list.
  marker.Saved.clear();
}

void YGPubMarkers::RefreshBlock(const YGPubMarkerInfo& marker, const Ground& ground) {
  if (ground.Graphic == nullptr) {
    return;
  }
  int32_t left = 0;
  int32_t top = 0;
  DecalOrigin(marker, left, top);
  // Starts at the tile holding the decal's top-left; 5 x 3 tiles cover every tile a decal can
  // touch.
  ground.Graphic->RefreshTiles(FloorDivide(left, kTileSize), FloorDivide(top, kTileSize),
                               kBlockColumns, kBlockRows);
}

// ---- Markers ----

// Markers come only for players that have decals: an emblem of another size
// has none, and a player past the eight slots has no emblem at all.
void YGPubMarkers::AddMarker(int32_t x, int32_t y, int32_t player, int32_t kind) {
  if (!HasDecals(player) || (kind != kKindFirst && kind != kKindSecond)) {
    return;
  }
  const Ground ground = CurrentGround();
  if (!ground.Present()) {
    return;
  }
  if (drawnOn_ != ground.Tiles) {
    // Markers of an ended level: their ground is gone.
    Clear();
    SetDrawnOn(ground.Tiles);
  }
  // Checked after the ground switch, so an ended level's marker at the same cell does not block
  // the new one.
  if (FindMarker(x, y, player) != nullptr) {
    return;
  }
  auto* marker = new YGPubMarkerInfo(x, y, player, kind);
  // Drawn and then appended last, so list order matches the order of the blends.
  Draw(*marker, ground);
  RefreshBlock(*marker, ground);
  Append(marker);
}

// Markers may overlap and share their cells' copies: the ground is put
// back under every marker, last to first, and the others are drawn again,
// so taking one away never leaves or takes another's pixels.
void YGPubMarkers::RemoveMarker(int32_t x, int32_t y, int32_t player) {
  YGPubMarkerInfo* marker = FindMarker(x, y, player);
  if (marker == nullptr) {
    return;
  }
  const Ground ground = CurrentGround();
  // Without its own ground, nothing is erased or drawn, and the marker is only dropped.
  const bool ownGround = ground.Present() && drawnOn_ == ground.Tiles;
  if (ownGround) {
    // Every marker is erased last to first, so shared copies hold bare ground before the rest are
    // blended again in list order.
    VisitItemsBackwards([&](LumoNode* node) {
      Erase(static_cast<YGPubMarkerInfo&>(*node), ground);
      return false;
    });
  }
  Remove(marker);
  if (ownGround) {
    // Only the removed marker's block is refreshed.
    RefreshBlock(*marker, ground);
    VisitItems([&](LumoNode* node) {
      Draw(static_cast<YGPubMarkerInfo&>(*node), ground);
      return false;
    });
  }
  // Erase already emptied its saves; the marker is destroyed only after Remove has taken it out of
  // the list.
  DestroyObject(marker);
}

void YGPubMarkers::Redraw() {
  const Ground ground = CurrentGround();
  // Markers of no ground, of a gone ground or of another level's tile set are forgotten, and the
  // tile set is released.
  if (drawnOn_ == nullptr || !ground.Present() || drawnOn_ != ground.Tiles) {
    Clear();
    SetDrawnOn(nullptr);
    return;
  }
  // The same erase-then-draw as RemoveMarker, with every marker's block refreshed.
  VisitItemsBackwards([&](LumoNode* node) {
    Erase(static_cast<YGPubMarkerInfo&>(*node), ground);
    return false;
  });
  VisitItems([&](LumoNode* node) {
    auto& marker = static_cast<YGPubMarkerInfo&>(*node);
    Draw(marker, ground);
    RefreshBlock(marker, ground);
    return false;
  });
}

// ---- Decals ----

void YGPubMarkers::PrepareColours() {
  // Runs for every slot, filled or empty; MakeDecals first empties the player's decals, so an
  // emptied slot loses them too.
  for (int32_t player = 0; player < kPlayerSlots; ++player) {
    MakeDecals(player);
  }
}

void YGPubMarkers::MakeDecals(int32_t player) {
  decals_[player] = {};
  LumoGraphicNode* emblem = emblems_[player];
  if (emblem == nullptr || emblem->Data == 0) {
    return;
  }
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(emblem->Graphic(), width, height);
  // Any other size gives no decals, and so no markers for that player.
  if (width != kEmblemSide || height != kEmblemSide) {
    return;
  }
  // The transparent key of both decals; the area around the diamond keeps this colour.
  const uint32_t key = GetColor(255, 0, 255);
  std::vector<uint32_t> square(static_cast<size_t>(kStretchedSide) * kStretchedSide);
  for (int32_t y = 0; y < kStretchedSide; ++y) {
    for (int32_t x = 0; x < kStretchedSide; ++x) {
      // Nearest-lower sampling from 98 to 78 pixels: x = 77 reads 77*98/78 = 96, so emblem column
      // and row 97 are never read, and about one source pixel in five is skipped.
      square[static_cast<size_t>(y) * kStretchedSide + x] = GetGraphicPixel(
          emblem->Graphic(), x * kEmblemSide / kStretchedSide, y * kEmblemSide / kStretchedSide);
    }
  }
  decals_[player][0] = MakeDecal(square, key, false);
  decals_[player][1] = MakeDecal(square, key, true);
}

YGPubMarkers* PubMarkers() {
  return publishedMarkers;
}

void SetPubMarkers(YGPubMarkers* markers) {
  // Only stores the pointer; no reference is taken.
  publishedMarkers = markers;
}
