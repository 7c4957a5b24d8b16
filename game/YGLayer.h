#pragma once

#include <cstdint>

#include "framework/LumoCell.h"

class LumoGraphicNode;

// One layer of the level's world: a cell over a screen rectangle whose
// virtual area is the world, scrolled with the view.
class YGLayer : public LumoCell {
 public:
  YGLayer(int32_t left, int32_t top, int32_t width, int32_t height);

  const char* GetClassName() const override { return "YGLayer"; }
  // Gives the cell its rectangle.
  void OnPopulate() override;

  // Moves the offset by (dx, dy), each axis kept between 0 and virtual
  // size - viewport size; false when nothing moved.
  virtual bool ScrollBy(int32_t dx, int32_t dy);
  // Sets the offset; true.
  virtual bool ScrollTo(int32_t x, int32_t y);

  // Copies every animating child sprite's current frame into the graphic,
  // where the layer shows it on the screen. A frame is copied only when its
  // graphic exists and does not blend: a plain copy of a blending graphic
  // would paint its see-through parts solid, so translucent things (shadows,
  // smoke) are left out of the picture.
  void DrawInto(LumoGraphicNode* target);

  int32_t LayerLeft;  // the rectangle given at construction
  int32_t LayerTop;
  int32_t LayerWidth;
  int32_t LayerHeight;
};
