/*
 * Draws the window of the level's tile map that the view can reach into one surface, with animated
 * water under the cells the level flags. OnPopulate sizes that surface from the layer plus one
 * spare tile each way, creates it and warms up the water field. Scroll, SetViewPosition and Pan
 * move the window (TileLeft, TileTop) over the map. Pan shifts what stays visible with one blit
 * and rebuilds only the newly exposed strips through clean patches, which the gore map sees before
 * they are copied back. WaterFlags caches which surface cells show water and is recomputed after
 * every move or map change. OnSelectFrame animates the water, and mouse and key events go to the
 * running level.
 */
#include "game/YGTileGraphic.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGCleanPatch.h"
#include "game/YGEngine.h"
#include "game/YGGoreMap.h"
#include "game/YGLayer.h"
#include "game/YGLevel.h"
#include "game/YGTileSet.h"
#include "game/YGWater.h"
#include "game/YGYobbozerzLevel.h"
#include "runtime/Blit.h"
#include "runtime/Config.h"
#include "runtime/Drawing.h"
#include "runtime/Keyboard.h"

namespace {

constexpr int32_t kTile = YGTileGraphic::kTileSize;

// Null when there is no engine or the level is not a YGYobbozerzLevel; the input handlers then
// report the event as unhandled.
YGYobbozerzLevel* TileGraphicRunningLevel() {
  return Engine != nullptr ? dynamic_cast<YGYobbozerzLevel*>(Engine->Level) : nullptr;
}

// The game's water colour: [Game] WaterColour of the game's configuration,
// "red green blue" with each 0 to 255, as the data set writes it. Without
// it (or with a colour out of range, which is logged) the water takes the
// level's background colour.
uint32_t GameWaterColour(uint32_t levelColour) {
  // Every failure path returns the level's colour. The configuration is closed right after the
  // read, before the text is parsed.
  ConfigurationHandle configuration = OpenConfiguration(kGameConfiguration, false);
  if (configuration == nullptr) {
    return levelColour;
  }
  char text[64] = "";
  const bool found = ReadConfigurationStr(configuration, "Game", "WaterColour", text, sizeof text);
  CloseConfiguration(configuration);
  if (!found) {
    return levelColour;
  }
  int32_t red = -1;
  int32_t green = -1;
  int32_t blue = -1;
  char rest = 0;
  // The trailing %c catches extra text. "10 20 30" scans 3 values and is accepted. "10 20 30 x"
  // scans 4 and "10 20" scans 2, so both are rejected, as is any value outside 0 to 255.
  if (std::sscanf(text, "%" SCNd32 " %" SCNd32 " %" SCNd32 " %c", &red, &green, &blue, &rest) != 3 ||
      std::min({red, green, blue}) < 0 || std::max({red, green, blue}) > 255) {
    DebugPrint("(INT) The water colour \"%s\" is not three values of 0 to 255: the level's colour is used\n", text);
    return levelColour;
  }
  return GetColor(static_cast<uint32_t>(red), static_cast<uint32_t>(green), static_cast<uint32_t>(blue));
}

}  // namespace

YGTileGraphic::YGTileGraphic() = default;

YGTileGraphic::~YGTileGraphic() = default;

// ---- Life ----

int32_t YGTileGraphic::HeldTiles(int32_t pixels) {
  // Rounds the pixels up to whole tiles and adds one spare tile for a view that starts part way
  // into a tile. With 32-pixel tiles, 640 gives 20 + 1 = 21 and 641 gives 22; a negative size
  // counts as 0 and gives 1. The 64-bit sum keeps pixels near INT32_MAX from overflowing.
  const int64_t tiles = (std::max<int64_t>(pixels, 0) + kTile - 1) / kTile + 1;
  return static_cast<int32_t>(tiles);
}

// Null until CreateSurface has set a sequence. Callers also test the graphic's Data before
// drawing.
LumoGraphicNode* YGTileGraphic::Surface() const {
  return SequenceNode != nullptr ? SequenceNode->Graphic() : nullptr;
}

void YGTileGraphic::CreateSurface() {
  LumoSequenceList* sequence = AppendSequence(YGYobbozerzLevel::kFramesPerPulse, -1);
  if (sequence == nullptr) {
    return;
  }
  // Video memory is tried first. If the frame or its data is missing, that frame is destroyed and
  // one is made in the previous memory kind. Both paths restore the previous setting at the end.
  const tMemoryLocation previous = SetGraphicMemory(MemoryVideo);
  LumoSequenceNode* frame = sequence->AppendBlankFrame(Columns * kTile, Rows * kTile);
  if (frame == nullptr || frame->Graphic() == nullptr || frame->Graphic()->Data == 0) {
    DebugPrint("(INT) Could not create tile graphic of size (%i,%i) in optimal memory\n", Columns, Rows);
    if (frame != nullptr) {
      DestroyObject(frame);
    }
    SetGraphicMemory(previous);
    frame = sequence->AppendBlankFrame(Columns * kTile, Rows * kTile);
  }
  Redraw();
  SetSequence(sequence);
  SetTransparencyCheck(false);
  // Mouse and keyboard input are switched on so the handlers at the end of this file receive
  // events.
  SetInput(true);
  SetKeyboardInput(true);
  SetGraphicMemory(previous);
}

void YGTileGraphic::OnPopulate() {
  RunGuarded(
      [&] {
        LumoSprite::OnPopulate();
        // The screen size is the fallback when the sprite's cell is not a YGLayer.
        int32_t width = Engine != nullptr ? Engine->ScreenWidth : 0;
        int32_t height = Engine != nullptr ? Engine->ScreenHeight : 0;
        if (const auto* layer = dynamic_cast<const YGLayer*>(Cell())) {
          width = layer->LayerWidth;
          height = layer->LayerHeight;
        }
        Columns = HeldTiles(width);
        Rows = HeldTiles(height);
        CreateSurface();
        // One byte per surface cell, row-major with a stride of Columns. It has to be sized after
        // Columns and Rows and before ComputeWaterFlags, which stops at its first cell when the
        // vector is too small.
        WaterFlags.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0);
        WaterField.reset(new YGWater(kWaterSize, kWaterSize));
        WaterField->SetColour(
            GameWaterColour(LevelLoader != nullptr ? LevelLoader->BackgroundColour : GetColor(128, 128, 128)), 128);
        WaterField->Steps(kWarmUpSteps);
        // The first picture of the ground already shows the water.
        WaterFrame = WaterField->Render();
        ComputeWaterFlags();
      },
      [] { DebugPrint("(INT) Unhandled exception during YGTileGraphic:OnPopulate()\n"); });
}

void YGTileGraphic::OnFree() {
  // WaterFrame points at the water field's graphic, so it is cleared together with the field,
  // before the base sprite frees itself.
  WaterFlags.clear();
  WaterVisible = false;
  WaterFrame = nullptr;
  WaterField.reset();
  LumoSprite::OnFree();
}

void YGTileGraphic::SetTileMap(int32_t width, int32_t height, const uint16_t* cells) {
  // The old map is dropped first, so null cells or a non-positive size leave an empty map: TileAt
  // then returns 0 everywhere and Redraw draws nothing. ReportedBadTile is reset so each new map
  // can log one bad tile.
  MapWidth = 0;
  MapHeight = 0;
  Map.clear();
  ReportedBadTile = false;
  if (cells != nullptr && width > 0 && height > 0) {
    MapWidth = width;
    MapHeight = height;
    // cells must hold width × height entries, row-major.
    Map.assign(cells, cells + static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  ComputeWaterFlags();
  Redraw();
}

void YGTileGraphic::SetWaterColour(uint32_t colour) {
  if (WaterField) {
    WaterField->SetColour(colour, 0);
  }
}

// ---- Cells ----

YGTileSet* YGTileGraphic::TileList() { return LevelLoader != nullptr ? LevelLoader->TileSet.get() : nullptr; }

// Map coordinates, read from the level loader. HasWater reads the cached flags in surface
// coordinates instead.
bool YGTileGraphic::IsWater(int32_t column, int32_t row) {
  return LevelLoader != nullptr && LevelLoader->IsCellFlagged(column, row);
}

// Takes 64-bit values so TileLeft + column can be tested without int32 overflow.
bool YGTileGraphic::OnMap(int64_t column, int64_t row) const {
  return column >= 0 && row >= 0 && column < MapWidth && row < MapHeight;
}

// Off-map cells and tile 0 both mean no tile.
int32_t YGTileGraphic::TileAt(int32_t column, int32_t row) const {
  if (!OnMap(column, row)) {
    return 0;
  }
  return Map[static_cast<size_t>(row) * static_cast<size_t>(MapWidth) + static_cast<size_t>(column)];
}

void YGTileGraphic::SetTileAt(int32_t column, int32_t row, uint16_t number) {
  if (OnMap(column, row)) {
    Map[static_cast<size_t>(row) * static_cast<size_t>(MapWidth) + static_cast<size_t>(column)] = number;
  }
}

// False outside the surface and while WaterFlags is smaller than the surface.
bool YGTileGraphic::HasWater(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= Columns || row >= Rows) {
    return false;
  }
  const size_t index = static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column);
  return index < WaterFlags.size() && WaterFlags[index] != 0;
}

// Surface cell (column, row) maps to map cell (TileLeft + column, TileTop + row), and off-map
// cells count as dry. WaterVisible ends true if any surface cell has water, and OnSelectFrame does
// nothing without it.
void YGTileGraphic::ComputeWaterFlags() {
  WaterVisible = false;
  for (int32_t row = 0; row < Rows; ++row) {
    for (int32_t column = 0; column < Columns; ++column) {
      const size_t index = static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column);
      if (index >= WaterFlags.size()) {
        return;
      }
      const int64_t mapColumn = static_cast<int64_t>(TileLeft) + column;
      const int64_t mapRow = static_cast<int64_t>(TileTop) + row;
      const bool water = OnMap(mapColumn, mapRow) &&
                         IsWater(static_cast<int32_t>(mapColumn), static_cast<int32_t>(mapRow));
      WaterFlags[index] = water ? 1 : 0;
      WaterVisible = WaterVisible || water;
    }
  }
}

void YGTileGraphic::DrawCell(LumoGraphicNode* target, int32_t x, int32_t y, int32_t column, int32_t row,
                             bool water) {
  if (target == nullptr || !OnMap(column, row)) {
    return;
  }
  // The water's pattern is fixed to the map, not to the surface.
  // The frame is the water's graphic; once the water lets it go (its graphic
  // list freed first) it is not read again.
  const bool waterFrame = WaterFrame != nullptr && WaterField && WaterField->Graphic() == WaterFrame;
  if (water && waterFrame && WaterFrame->Data != 0 && WaterFrame->Width > 0 && WaterFrame->Height > 0) {
    // The water offset follows the map pixel modulo the water frame, so neighbouring cells
    // continue one pattern. Example: column 5 with 32-pixel tiles and a frame 100 wide gives 160 %
    // 100 = 60.
    const int32_t pieceX = static_cast<int32_t>((static_cast<int64_t>(column) * kTile) % WaterFrame->Width);
    const int32_t pieceY = static_cast<int32_t>((static_cast<int64_t>(row) * kTile) % WaterFrame->Height);
    const tCopyData piece{pieceX, pieceY, x, y, kTile, kTile};
    PartialGraphicToGraphic(WaterFrame->Graphic(), target->Graphic(), &piece, nullptr, true);
  }
  const int32_t number = TileAt(column, row);
  if (number == 0) {
    return;
  }
  YGTileSet* tiles = TileList();
  // Tile 0 has already returned, and uint16 numbers cannot be negative, so only numbers at or past
  // the set's count are cut off here.
  LumoGraphicNode* tile = tiles != nullptr && number < tiles->count ? tiles->GetTile(number) : nullptr;
  if (tile == nullptr || tile->Data == 0) {
    // A damaged map names tiles the set does not have; the cell stays bare.
    if (!ReportedBadTile) {
      DebugPrint("(INT) YGTileGraphic: the map names tile %i, which the tile set does not hold\n", number);
      ReportedBadTile = true;
    }
    return;
  }
  tBlitData data = tile->BlitData(x, y);
  // Over water a tile without a key of its own lets the water through where
  // it shows the transparent colour.
  if (water && data.Key.Mode == KeyNone) {
    data.Key.Mode = KeyColor;
    // Magenta is the fallback key when there is no engine.
    data.Key.Low = Engine != nullptr ? Engine->TransparentKeyColour() : sRGB{255, 0, 255};
  }
  GraphicToGraphic(tile->Graphic(), target->Graphic(), &data);
}

// Takes surface tile coordinates. It locks only when no lock is already held and releases only the
// lock it created, so a caller's lock survives.
void YGTileGraphic::ClearTiles(int32_t column, int32_t row, int32_t columns, int32_t rows) {
  LumoGraphicNode* surface = Surface();
  if (surface == nullptr || surface->Data == 0 || columns < 1 || rows < 1) {
    return;
  }
  const bool locked = surface->Lock == nullptr;
  LockedGraphic* lock = locked ? surface->CreateLock() : surface->Lock;
  if (lock != nullptr) {
    FillRectangle(lock, column * kTile, row * kTile, columns * kTile, rows * kTile, 0);
  }
  if (locked && lock != nullptr) {
    surface->ReleaseLock();
  }
}

// ---- Drawing ----

void YGTileGraphic::Redraw() {
  RunGuarded(
      [&] {
        LumoGraphicNode* surface = Surface();
        // Without a surface, a map or a tile set the surface is left as it was.
        if (surface == nullptr || Map.empty() || TileList() == nullptr) {
          return;
        }
        // Full repaint: the whole surface is cleared, then each cell whose map cell exists is
        // drawn, so off-map cells stay cleared.
        ClearTiles(0, 0, Columns, Rows);
        for (int32_t row = 0; row < Rows; ++row) {
          for (int32_t column = 0; column < Columns; ++column) {
            const int64_t mapColumn = static_cast<int64_t>(TileLeft) + column;
            const int64_t mapRow = static_cast<int64_t>(TileTop) + row;
            if (OnMap(mapColumn, mapRow)) {
              DrawCell(surface, column * kTile, row * kTile, static_cast<int32_t>(mapColumn),
                       static_cast<int32_t>(mapRow), HasWater(column, row));
            }
          }
        }
      },
      [] { DebugPrint("(INT) Unhandled exception during YGTileGraphic::Redraw()\n"); });
}

void YGTileGraphic::Pan(int32_t dx, int32_t dy) {
  RunGuarded(
      [&] {
        LumoGraphicNode* surface = Surface();
        // The move is clamped to the surface size, so a jump larger than the window keeps nothing
        // and every cell is refreshed. Example: Columns 21, dx 3 gives 3 moved and 18 kept
        // columns.
        const int32_t movedColumns = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(dx)), Columns));
        const int32_t movedRows = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(dy)), Rows));
        const int32_t keptColumns = Columns - movedColumns;
        const int32_t keptRows = Rows - movedRows;
        // What stays in view moves by one blit within the surface.
        if (surface != nullptr && surface->Data != 0 && keptColumns > 0 && keptRows > 0) {
          // For dx > 0 the window moves right over the map and the old picture moves left: the
          // source starts at movedColumns tiles and the destination at 0. For dx < 0 it is the
          // other way round, and likewise for rows.
          const tCopyData kept{dx > 0 ? movedColumns * kTile : 0, dy > 0 ? movedRows * kTile : 0,
                               dx > 0 ? 0 : movedColumns * kTile, dy > 0 ? 0 : movedRows * kTile,
                               keptColumns * kTile, keptRows * kTile};
          PartialGraphicToGraphic(surface->Graphic(), surface->Graphic(), &kept, nullptr, false);
        }
        // Clamped to half the int32 range so the later sums with column and row counts stay in
        // range.
        TileLeft = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(TileLeft) + dx, INT32_MIN / 2, INT32_MAX / 2));
        TileTop = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(TileTop) + dy, INT32_MIN / 2, INT32_MAX / 2));
        // The flags are recomputed before the strips are refreshed, so the new cells are drawn
        // with their own water.
        ComputeWaterFlags();
        // The strips that came into view, on the surface: the new columns
        // beside the kept rows, the new rows under the kept columns, then the
        // corner.
        const int32_t newColumn = dx > 0 ? keptColumns : 0;
        const int32_t keptColumn = dx > 0 ? 0 : movedColumns;
        const int32_t newRow = dy > 0 ? keptRows : 0;
        const int32_t keptRow = dy > 0 ? 0 : movedRows;
        auto refresh = [&](int32_t column, int32_t row, int32_t columns, int32_t rows) {
          if (columns < 1 || rows < 1) {
            return;
          }
          ClearTiles(column, row, columns, rows);
          RefreshTiles(TileLeft + column, TileTop + row, columns, rows);
        };
        // Example: Columns 21, Rows 16, dx 3, dy -2. The first strip is columns 18-20, rows 2-15;
        // the second is columns 0-17, rows 0-1; the corner is columns 18-20, rows 0-1. A
        // zero-sized strip is skipped.
        refresh(newColumn, keptRow, movedColumns, keptRows);
        refresh(keptColumn, newRow, keptColumns, movedRows);
        refresh(newColumn, newRow, movedColumns, movedRows);
      },
      [&] { DebugPrint("(INT) Unhandled exception during YGTileGraphic::Pan(%i,%i)\n", dx, dy); });
}

void YGTileGraphic::Scroll(int32_t x, int32_t y) {
  // The x and y arguments are only logged; the window follows the cell's OffsetX and OffsetY.
  RunGuarded(
      [&] {
        const LumoCell* cell = Cell();
        const int32_t viewX = cell != nullptr ? cell->OffsetX : 0;
        const int32_t viewY = cell != nullptr ? cell->OffsetY : 0;
        // The view offset in whole tiles, moved back so the window ends at the map's edge.
        // Example: 32-pixel tiles, view 2600, held 21, extent 100: 81 + 21 ≥ 100 gives 79. A map
        // narrower than the window gives a negative start, because the lower clamp is never
        // reached then.
        auto target = [](int32_t view, int32_t held, int32_t extent) {
          int64_t first = view / kTile;
          if (first + held >= extent) {
            first = static_cast<int64_t>(extent) - held;
          } else if (first < 0) {
            first = 0;
          }
          return first;
        };
        const int64_t left = target(viewX, Columns, MapWidth);
        const int64_t top = target(viewY, Rows, MapHeight);
        if (left != TileLeft || top != TileTop) {
          Pan(static_cast<int32_t>(left - TileLeft), static_cast<int32_t>(top - TileTop));
        }
        // The sprite sits at the window's pixel origin, so the surface lines up with the map in
        // the layer.
        SetPosition(TileLeft * kTile, TileTop * kTile);
      },
      [&] { DebugPrint("(INT) Unhandled exception during YGTileGraphic::Scroll(%i,%i)\n", x, y); });
}

void YGTileGraphic::SetViewPosition(int32_t x, int32_t y) {
  RunGuarded(
      [&] {
        // No clamping here; the division truncates, so any offset from -31 to 31 gives tile 0 with
        // 32-pixel tiles. Unlike Pan, the whole surface is rebuilt.
        TileLeft = x / kTile;
        TileTop = y / kTile;
        ComputeWaterFlags();
        ClearTiles(0, 0, Columns, Rows);
        RefreshTiles(TileLeft, TileTop, Columns, Rows);
        SetPosition(TileLeft * kTile, TileTop * kTile);
      },
      [&] { DebugPrint("(INT) Unhandled exception during YGTileGraphic::SetViewPosition(%i,%i)\n", x, y); });
}

// ---- Clean patches ----

YGCleanPatch* YGTileGraphic::GetCleanPatch(int32_t column, int32_t row, int32_t columns, int32_t rows,
                                           int32_t sourceA, int32_t sourceB) {
  YGCleanPatch* patch = nullptr;
  RunGuarded(
      [&] {
        if (TileList() == nullptr) {
          return;
        }
        // The rectangle is clipped to the map, and an empty result returns null. Example: column
        // -2, columns 5, MapWidth 10 gives first 0, last 3, so 3 columns.
        const int64_t first = std::max<int64_t>(column, 0);
        const int64_t top = std::max<int64_t>(row, 0);
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(column) + columns, MapWidth);
        const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(row) + rows, MapHeight);
        if (last - first < 1 || bottom - top < 1) {
          return;
        }
        // The patch is registered with the gore map and filled with clean tiles. Its water comes
        // from the level's flags, not the surface cache, because a patch may lie outside the
        // window. The caller holds it until RestoreCleanPatch.
        patch = new YGCleanPatch(static_cast<int32_t>(first), static_cast<int32_t>(top),
                                 static_cast<int32_t>(last - first), static_cast<int32_t>(bottom - top), sourceA,
                                 sourceB);
        if (GoreMap != nullptr) {
          GoreMap->AddPatch(patch);
        }
        for (int32_t cellRow = patch->Row; cellRow < patch->Row + patch->Rows; ++cellRow) {
          for (int32_t cellColumn = patch->Column; cellColumn < patch->Column + patch->Columns; ++cellColumn) {
            DrawCell(patch->Graphic(), (cellColumn - patch->Column) * kTile, (cellRow - patch->Row) * kTile,
                     cellColumn, cellRow, IsWater(cellColumn, cellRow));
          }
        }
      },
      [&] {
        DebugPrint("(INT) Unhandled exception during YGTileGraphic:GetCleanPatch(%i,%i,%i,%i)\n", column, row,
                   columns, rows);
      });
  return patch;
}

void YGTileGraphic::RestoreCleanPatch(YGCleanPatch* patch) {
  RunGuarded(
      [&] {
        if (patch == nullptr) {
          return;
        }
        LumoGraphicNode* graphic = patch->Graphic();
        LumoGraphicNode* surface = Surface();
        // Any lock still held on the patch's graphic is released before it is used as a blit
        // source.
        if (graphic != nullptr && graphic->Lock != nullptr) {
          graphic->ReleaseLock();
        }
        if (graphic != nullptr && graphic->Data != 0 && surface != nullptr && surface->Data != 0) {
          int32_t surfaceWidth = 0;
          int32_t surfaceHeight = 0;
          GetGraphicSize(surface->Graphic(), surfaceWidth, surfaceHeight);
          int32_t patchWidth = 0;
          int32_t patchHeight = 0;
          GetGraphicSize(graphic->Graphic(), patchWidth, patchHeight);
          // Only the tiles go back, cut at every edge of the surface: a
          // part past the right or bottom edge would make the whole copy
          // fail and leave the strip stale.
          const int64_t destLeft = (static_cast<int64_t>(patch->Column) - TileLeft) * kTile;
          const int64_t destTop = (static_cast<int64_t>(patch->Row) - TileTop) * kTile;
          const int64_t width = std::min<int64_t>(static_cast<int64_t>(patch->Columns) * kTile, patchWidth);
          const int64_t height = std::min<int64_t>(static_cast<int64_t>(patch->Rows) * kTile, patchHeight);
          const int64_t x0 = std::max<int64_t>(destLeft, 0);
          const int64_t y0 = std::max<int64_t>(destTop, 0);
          const int64_t x1 = std::min<int64_t>(destLeft + width, surfaceWidth);
          const int64_t y1 = std::min<int64_t>(destTop + height, surfaceHeight);
          if (x1 - x0 >= 1 && y1 - y0 >= 1) {
            const tCopyData part{static_cast<int32_t>(x0 - destLeft), static_cast<int32_t>(y0 - destTop),
                                 static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                                 static_cast<int32_t>(y1 - y0)};
            PartialGraphicToGraphic(graphic->Graphic(), surface->Graphic(), &part, nullptr, false);
          }
        }
        // Unregistered from the gore map and from its node, then destroyed, so the pointer is dead
        // after this call.
        if (GoreMap != nullptr) {
          GoreMap->RemovePatch(patch);
        }
        if (patch->node != nullptr) {
          patch->node->RemoveObject(patch);
        }
        DestroyObject(patch);
      },
      [&] {
        DebugPrint("(INT) Unhandled exception during YGTileGraphic:RestoreCleanPatch(%p)\n",
                   static_cast<const void*>(patch));
      });
}

void YGTileGraphic::RefreshTiles(int32_t column, int32_t row, int32_t columns, int32_t rows) {
  // A null patch means the area lies off the map; the caller has already cleared those surface
  // tiles.
  YGCleanPatch* patch = GetCleanPatch(column, row, columns, rows, 0, 0);
  if (patch == nullptr) {
    return;
  }
  // The gore map's QueryContained and DropPatch run on the patch between its creation and its
  // copy. If either throws, the patch is still restored and destroyed, and the exception goes on
  // to the caller's RunGuarded.
  try {
    if (GoreMap != nullptr) {
      GoreMap->QueryContained(patch);
      GoreMap->DropPatch(patch);
    }
  } catch (...) {
    RestoreCleanPatch(patch);
    throw;
  }
  RestoreCleanPatch(patch);
}

// ---- Water ----

void YGTileGraphic::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  if (!WaterVisible || !WaterField) {
    return;
  }
  // Stepping the water and repainting it fall on alternate frames.
  const bool step = WaterStepNext;
  WaterStepNext = !WaterStepNext;
  if (step) {
    WaterField->Step();
    return;
  }
  WaterFrame = WaterField->Render();
  LumoGraphicNode* surface = Surface();
  // Only water cells are repainted: DrawCell lays the water down, then the tile over it with its
  // transparent colour keyed out.
  for (int32_t row = 0; row < Rows; ++row) {
    for (int32_t column = 0; column < Columns; ++column) {
      if (HasWater(column, row)) {
        DrawCell(surface, column * kTile, row * kTile, TileLeft + column, TileTop + row, true);
      }
    }
  }
}

// ---- Input ----

uint32_t YGTileGraphic::ClickFlags(uint32_t eventFlags) {
  // Bit 1 means left and 2 means right. Shift and Control move up one bit, and Alt keeps its
  // place.
  const uint32_t button = (eventFlags & InputRightFlag) != 0 ? 2u : 1u;
  return button | ((eventFlags & (InputShift | InputControl)) << 1) | (eventFlags & InputAlt);
}

bool YGTileGraphic::Clicked(tInputEvent* event, uint32_t flags) {
  if (event == nullptr) {
    return false;
  }
  // The point on the level, in the layer's virtual pixels.
  const int64_t x = ScreenToCellX(event->X);
  const int64_t y = ScreenToCellY(event->Y);
  const int64_t relativeX = x - TileLeft * static_cast<int64_t>(kTile);
  const int64_t relativeY = y - TileTop * static_cast<int64_t>(kTile);
  if (relativeX < 0 || relativeY < 0 || relativeX >= static_cast<int64_t>(Columns) * kTile ||
      relativeY >= static_cast<int64_t>(Rows) * kTile || x < 0 || y < 0) {
    return false;
  }
  YGYobbozerzLevel* level = TileGraphicRunningLevel();
  if (level == nullptr) {
    return false;
  }
  // Rounds to the nearest cell of the level's click grid. With a width of 16, x 7 gives 0 and x 8
  // gives 1.
  return level->ClickedPosition(static_cast<int32_t>((x + kClickCellWidth / 2) / kClickCellWidth),
                                static_cast<int32_t>((y + kClickCellHeight / 2) / kClickCellHeight), flags);
}

bool YGTileGraphic::OnMouseClick(tInputEvent* event) {
  return Clicked(event, event != nullptr ? ClickFlags(event->Flags) : 0);
}

bool YGTileGraphic::OnMouseDoubleClick(tInputEvent* event) {
  return Clicked(event, event != nullptr ? ClickFlags(event->Flags) | kDoubleClickFlag : 0);
}

bool YGTileGraphic::OnMouseDown(tInputEvent* event) {
  if (event == nullptr) {
    return false;
  }
  const uint32_t button = (event->Flags & InputRightFlag) != 0 ? 2u : 1u;
  // A press passes Shift but not Control or Alt, and adds kMouseDownFlag.
  return Clicked(event, button | kMouseDownFlag | ((event->Flags & InputShift) << 1));
}

// Entering is never handled.
bool YGTileGraphic::OnMouseEnter(tInputEvent*) { return false; }

// The last argument is true for a key going down and false for one going up. Without an event or a
// running level the key is not handled.
bool YGTileGraphic::OnKeyDown(tInputEvent* event) {
  YGYobbozerzLevel* level = TileGraphicRunningLevel();
  return event != nullptr && level != nullptr && level->OnGameKey(event->Code, event->Flags, true);
}

bool YGTileGraphic::OnKeyUp(tInputEvent* event) {
  YGYobbozerzLevel* level = TileGraphicRunningLevel();
  return event != nullptr && level != nullptr && level->OnGameKey(event->Code, event->Flags, false);
}
