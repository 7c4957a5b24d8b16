#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/LumoList.h"

class LumoGraphicNode;
class YGPubMarkerInfo;
class YGTileGraphic;
class YGTileSet;

// The pub markers of the in-game interface: per player an emblem picture,
// from which the markers on the ground under that player's pubs are made.
// The lobby shows the players' pictures through the same emblems, so the
// picture exchange and the bot logo hand their graphics here.
//
// A marker is the player's emblem laid flat on the ground in front of the
// pub's door: one of two decals (one per door facing) blended into the
// ground's tile pictures, whose pixels the marker keeps so that taking it
// away puts the ground back exactly. Many map cells show the same tile
// picture, so a cell gets a copy of its tile of its own when a marker first
// covers it, and its own tile back when the last marker leaves it. Markers
// belong to the ground they were drawn on; when that ground is gone (the
// level ended), they are forgotten and the next level's pubs bring their
// own.
class YGPubMarkers : public LumoList {
 public:
  // Emblem slots, by player number.
  static constexpr int32_t kPlayerSlots = 8;
  // Only emblems of exactly this size (pixels, square) get decals.
  static constexpr int32_t kEmblemSide = 98;
  // The emblem is stretched to this square, laid on its corner into a
  // diamond twice as wide, then squeezed to half its height.
  static constexpr int32_t kStretchedSide = 78;
  static constexpr int32_t kDecalWidth = 2 * kStretchedSide;
  static constexpr int32_t kDecalHeight = kStretchedSide;
  // The weight (0-255) of the decal's pixels over the ground's.
  static constexpr uint32_t kBlendWeight = 110;
  // The ground's tiles, pixels; a decal spans at most this block of them.
  static constexpr int32_t kTileSize = 40;
  static constexpr int32_t kBlockColumns = 5;
  static constexpr int32_t kBlockRows = 3;
  // The two marker kinds: the pub's facing, one per door side.
  static constexpr int32_t kKindFirst = 1;
  static constexpr int32_t kKindSecond = 7;

  // A ground decal: display-format pixels, rows outer; pixels equal to Key
  // (the transparent colour) are left out of the blend.
  struct Decal {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Key = 0;
    std::vector<uint32_t> Pixels;
    bool Empty() const { return Pixels.empty(); }
  };

  YGPubMarkers();

  const char* GetClassName() const override;
  // Lets go of every emblem and forgets the markers.
  void DoFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // The player's emblem becomes the graphic (none: no markers for that
  // player). The graphic stays its list's; the markers refer to it and
  // forget it when it is freed. A player outside the slots is ignored,
  // logged. A new emblem drops the player's decals until PrepareColours
  // makes them again.
  virtual void EnablePlayer(int32_t player, LumoGraphicNode* emblem);
  // The player's emblem, or null.
  LumoGraphicNode* Emblem(int32_t player) const;

  // A marker for the pub at the logic cell (x, y) of the player, facing
  // kind 1 or 7, blended onto the running level's ground. Nothing for a
  // player without decals, another kind, or a marker of that cell and
  // player that exists already.
  void AddMarker(int32_t x, int32_t y, int32_t player, int32_t kind);
  // Takes the marker of that cell and player away, the ground as it was.
  void RemoveMarker(int32_t x, int32_t y, int32_t player);
  // Makes the two decals of every player whose emblem is exactly 98 x 98;
  // the others have none.
  void PrepareColours();
  // Draws every marker again on the ground it belongs to; markers whose
  // ground is gone or replaced are forgotten.
  void Redraw();

  // The player's decal of a kind (first for kind 1, second for kind 7), or
  // an empty one.
  const Decal& GetDecal(int32_t player, int32_t kind) const;
  bool HasDecals(int32_t player) const;
  // The marker of that cell and player, or null.
  YGPubMarkerInfo* FindMarker(int32_t x, int32_t y, int32_t player) const;

 private:
  // The running level's ground: its tile pictures and the graphic that
  // draws them; both null when no level runs.
  struct Ground {
    YGTileSet* Tiles = nullptr;
    YGTileGraphic* Graphic = nullptr;
    bool Present() const { return Tiles != nullptr && Graphic != nullptr; }
  };
  static Ground CurrentGround();

  // The decal's top-left on the ground, pixels.
  static void DecalOrigin(const YGPubMarkerInfo& marker, int32_t& left, int32_t& top);
  // A map cell under markers: the tile it showed and the copy it shows
  // while Users markers cover it.
  struct CellCopy {
    int32_t Column = 0;
    int32_t Row = 0;
    int32_t Original = 0;
    int32_t Copy = 0;
    int32_t Users = 0;
  };

  // Saves the tiles under the marker and blends its decal onto them.
  void Draw(YGPubMarkerInfo& marker, const Ground& ground);
  // Puts the saved tiles back, last to first; cells that no marker covers
  // any longer show their own tiles again.
  void Erase(YGPubMarkerInfo& marker, const Ground& ground);
  // The cell's copy, made (or filled again from the cell's own tile) when
  // no marker covers it yet, counted as used and shown by the cell; null
  // when the cell has no tile or no copy can be made.
  CellCopy* UseCopy(int32_t column, int32_t row, const Ground& ground);
  // Lets the ground graphic draw the marker's block of tiles again.
  static void RefreshBlock(const YGPubMarkerInfo& marker, const Ground& ground);
  // Markers now belong to this tile set (null: to none).
  void SetDrawnOn(YGTileSet* tiles);
  void MakeDecals(int32_t player);

  std::array<LumoGraphicNode*, kPlayerSlots> emblems_{};
  std::array<std::array<Decal, 2>, kPlayerSlots> decals_{};
  YGTileSet* drawnOn_ = nullptr;  // referenced
  // The cells that have copies on drawnOn_; a copy stays in the tile set
  // for the level's life and is used again.
  std::vector<CellCopy> copies_;
};

// The program's pub markers, published by the menu level that makes them;
// null while there are none.
YGPubMarkers* PubMarkers();
void SetPubMarkers(YGPubMarkers* markers);
