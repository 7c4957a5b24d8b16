#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "runtime/Graphics.h"

class GroundMap;
class LumoGraphicNode;

// The small image of the whole level: the level's ground picture with every
// thing plotted on it as pixels of its player's colour. Things are plotted
// into a layer of their own, keyed in magenta, which stays locked from the
// first plot of a frame until the next frame composes the ground and the
// layer into the picture the sprite shows. Coordinates are world units
// (logic cells); the scale turns them into minimap pixels.
class YGMiniMap : public LumoSprite {
 public:
  static constexpr sRGB kKeyColour{255, 0, 255};

  YGMiniMap(int32_t width, int32_t height);
  ~YGMiniMap() override;

  const char* GetClassName() const override { return "YGMiniMap"; }
  void OnPopulate() override;
  // Composes the picture once when something was plotted.
  void OnSelectFrame() override;
  void OnFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  bool OnMouseDown(tInputEvent* event) override;

  // A copy of the ground picture becomes the minimap's ground, the minimap
  // takes its size and both layers start again. A world without a width or
  // a height is refused, logged, and nothing changes.
  void SetBackground(LumoGraphicNode* ground, int32_t worldWidth, int32_t worldHeight);
  // Plots a thing at (x, y) with its footprint (none: its own point) in
  // player colour `colour` (1-7; 0 draws nothing).
  void DrawThing(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground, int32_t colour);
  // Makes the thing's pixels transparent again.
  void EraseThing(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground);
  // The click at a screen point with the button state (2: the order
  // button): an order at the cell, or the view scrolled there. Nothing with
  // a scale of 0.
  void ClickAt(int32_t screenX, int32_t screenY, uint32_t buttons);
  // The view point of a screen point; false with a scale of 0.
  bool ViewPointAt(int32_t screenX, int32_t screenY, int32_t& viewX, int32_t& viewY) const;

  int32_t MapWidth = 0;  // pixels
  int32_t MapHeight = 0;
  int32_t WorldWidth = 0;  // world units
  int32_t WorldHeight = 0;
  double Scale = 1.0;  // minimap pixels per world unit
  bool Dirty = false;
  // Observable bookkeeping: the locks taken and the pictures composed.
  uint32_t LockCount = 0;
  uint32_t ComposeCount = 0;

  LumoGraphicNode* Ground() const { return GroundGraphic; }
  LumoGraphicNode* ThingLayer() const { return ThingGraphic; }
  LumoGraphicNode* Composed() const { return ComposedGraphic; }

 private:
  // A graphic of the minimap's own, referenced; null when none could be made.
  LumoGraphicNode* MakeGraphic(int32_t width, int32_t height, const sRGB& colour);
  void DropGraphic(LumoGraphicNode*& graphic);
  void MakeLayers();
  void ReleaseThingLock();
  void Plot(int32_t x, int32_t y, int32_t orientation, const GroundMap* ground, uint32_t pixel);
  void Compose();

  LumoGraphicNode* GroundGraphic = nullptr;
  LumoGraphicNode* ThingGraphic = nullptr;
  LumoGraphicNode* ComposedGraphic = nullptr;
  LockedGraphic* ThingLock = nullptr;
  uint32_t LockedBytesPerPixel = 0;
};

// The running level's minimap, while one lives.
extern YGMiniMap* MiniMap;
