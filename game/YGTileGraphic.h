#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/LumoSprite.h"
#include "game/YGCellPixels.h"

class LumoGraphicNode;
class YGCleanPatch;
class YGTileSet;
class YGWater;

// The ground of the running level: a surface a little larger than the
// screen with the 40 x 40 tiles of the map already drawn, shifted as the
// view scrolls so that only the strips coming into view are drawn, with
// water rippling under the tiles' transparent parts. Gore decals reach the
// ground through clean patches. It is also the sprite that turns the
// player's clicks and keys on the level into map cells for the game level.
//
// TileLeft and TileTop may lie outside the map (a map narrower than the screen, a
// view position past an edge): cells outside the map draw black, with no
// tile and no water.
class YGTileGraphic : public LumoSprite {
 public:
  static constexpr int32_t kTileSize = 40;          // pixels
  static constexpr int32_t kWaterSize = 160;        // pixels of the water field
  static constexpr int32_t kWarmUpSteps = 100;      // ripple steps before the first frame
  static constexpr int32_t kClickCellWidth = kCellPixelWidth;  // the logic's cells, pixels
  static constexpr int32_t kClickCellHeight = kCellPixelHeight;
  // Flags added to the button and modifiers of a click.
  static constexpr uint32_t kMouseDownFlag = 4;
  static constexpr uint32_t kDoubleClickFlag = 64;

  YGTileGraphic();
  ~YGTileGraphic() override;

  const char* GetClassName() const override { return "YGTileGraphic"; }
  // Builds the surface for the layer's size, draws it and starts the water.
  void OnPopulate() override;
  // Frees the water flags and the water.
  void OnFree() override;
  // The water, on alternate frames: one ripple step, then the water cells
  // redrawn with the new picture.
  void OnSelectFrame() override;

  // ---- The ground ----

  // Takes a copy of the map (width x height tile numbers, rows outer) and
  // draws the held area again.
  void SetTileMap(int32_t width, int32_t height, const uint16_t* cells);
  // The map cell shows another tile (outside the map: nothing). The
  // surface is not drawn again: RefreshTiles does that.
  void SetTileAt(int32_t column, int32_t row, uint16_t number);
  // Draws every held cell.
  void Redraw();
  // Follows the layer to its current offset; the arguments only name the
  // move in a failure message.
  void Scroll(int32_t x, int32_t y);
  // Shifts the held area by whole tiles and draws the strips that came in.
  void Pan(int32_t dx, int32_t dy);
  // Jumps to a pixel position of the level (left = x / 40, not clamped).
  void SetViewPosition(int32_t x, int32_t y);
  // A new clean patch with the ground of the tile rectangle (cut to the
  // map), added to the gore tree; null without a tile set or when nothing
  // of the rectangle lies on the map.
  YGCleanPatch* GetCleanPatch(int32_t column, int32_t row, int32_t columns, int32_t rows, int32_t sourceA,
                              int32_t sourceB);
  // Copies the patch's tiles onto the surface where they are held (cut at
  // all four edges), takes it out of the gore tree and deletes it.
  void RestoreCleanPatch(YGCleanPatch* patch);
  // GetCleanPatch, the gore decals lying inside its box drawn into it, then
  // RestoreCleanPatch: the tiles of the rectangle drawn again with their
  // gore.
  void RefreshTiles(int32_t column, int32_t row, int32_t columns, int32_t rows);
  // A new base colour for the water.
  void SetWaterColour(uint32_t colour);

  // ---- Input: map cells to the game level ----

  bool OnKeyDown(tInputEvent* event) override;
  bool OnKeyUp(tInputEvent* event) override;
  bool OnMouseClick(tInputEvent* event) override;
  bool OnMouseDoubleClick(tInputEvent* event) override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseEnter(tInputEvent* event) override;

  // ---- Queries ----

  // How many tiles hold a view extent: (pixels + 39) / 40 + 1.
  static int32_t HeldTiles(int32_t pixels);
  // The flags of a click: the button (1, or 2 with the right button's
  // flag), shift and control moved up a bit, alt as it is.
  static uint32_t ClickFlags(uint32_t eventFlags);
  // The tile number of a map cell; 0 outside the map.
  int32_t TileAt(int32_t column, int32_t row) const;
  // Whether a held cell (column, row of the surface) shows water.
  bool HasWater(int32_t column, int32_t row) const;
  // The surface: the graphic of the sprite's one frame.
  LumoGraphicNode* Surface() const;
  YGWater* Water() const { return WaterField.get(); }

  // ---- Fields ----

  int32_t MapWidth = 0;  // tiles
  int32_t MapHeight = 0;
  std::vector<uint16_t> Map;  // MapWidth x MapHeight tile numbers, rows outer
  int32_t TileLeft = 0;       // the map cell of the surface's top-left tile
  int32_t TileTop = 0;
  int32_t Columns = 0;  // tiles held
  int32_t Rows = 0;
  std::vector<uint8_t> WaterFlags;  // Columns x Rows, rows outer
  bool WaterVisible = false;
  LumoGraphicNode* WaterFrame = nullptr;  // the water's graphic once drawn
  bool WaterStepNext = true;              // the water work alternates

 private:
  // The level loader's tile set, or null.
  static YGTileSet* TileList();
  // Whether the map cell has water (the level's water test).
  static bool IsWater(int32_t column, int32_t row);
  bool OnMap(int64_t column, int64_t row) const;
  void ComputeWaterFlags();
  // Draws a map cell (water piece, then tile) at (x, y) of the target.
  void DrawCell(LumoGraphicNode* target, int32_t x, int32_t y, int32_t column, int32_t row, bool water);
  // Black over a block of tiles of the surface.
  void ClearTiles(int32_t column, int32_t row, int32_t columns, int32_t rows);
  // Passes a point on the level to the game level as a map cell.
  bool Clicked(tInputEvent* event, uint32_t flags);
  void CreateSurface();

  std::unique_ptr<YGWater, tObjectDestroyer> WaterField;
  bool ReportedBadTile = false;
};
