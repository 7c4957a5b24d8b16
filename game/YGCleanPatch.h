#pragma once

#include <cstdint>

#include "base/LumoBSPNode.h"

class LumoGraphicNode;
class YGGore;

// A clean copy of the ground over a rectangle of tiles, into which the gore
// decals that lie inside its box are drawn before it goes back onto the
// tile surface. Its box reaches 40 pixels past the tiles on every side, so
// decals that spill over the tiles' edges are drawn too.
//
// The graphic's pixel (0, 0) is the top-left corner of the first tile: the
// tiles are drawn from there, decals are placed relative to it, and only
// the tiles (columns x 40 by rows x 40) go back onto the ground. The box
// only chooses the decals.
class YGCleanPatch : public LumoBSPObject<2, int32_t> {
 public:
  static constexpr int32_t kTileWidth = 40;  // pixels
  static constexpr int32_t kTileHeight = 40;

  // The box and a blank graphic of its size from the running level's
  // graphic list. Throws (logged) when the graphic cannot be made.
  YGCleanPatch(int32_t column, int32_t row, int32_t columns, int32_t rows, int32_t sourceA, int32_t sourceB);
  ~YGCleanPatch() override;
  YGCleanPatch(const YGCleanPatch&) = delete;
  YGCleanPatch& operator=(const YGCleanPatch&) = delete;

  const char* GetClassName() const override { return "YGCleanPatch"; }
  // Releases the graphic (unlocked first).
  void OnFree() override;
  // The graphic list freed the graphic first.
  void OnAbortReferenceTo(LumoObject* other) override;
  // A decal inside the box is drawn into the patch: true; anything else
  // false.
  bool OnContain(LumoBSPObject* other) override;

  // Draws the decal into the patch: alpha-blended when its graphic has an
  // alpha map, else copied with its transparent colour.
  void RenderGore(YGGore* decal);

  LumoGraphicNode* Graphic() const { return Picture; }

  int32_t Column = 0;  // the tile rectangle
  int32_t Row = 0;
  int32_t Columns = 0;
  int32_t Rows = 0;
  int32_t SourceA = 0;  // kept for the creator
  int32_t SourceB = 0;

 private:
  void ReleaseGraphic();
  // A scratch graphic goes back to its list for the next patch.
  static void GiveBack(LumoGraphicNode* graphic);

  LumoGraphicNode* Picture = nullptr;  // a scratch graphic, referenced; given back with the patch
};
