#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoGraphicNode;

// An invisible hot area at a screen edge: while the pointer rests on it the
// running level scrolls that way. Its only frame is a blank canvas, 1 x 1
// until SetSize gives it the strip's size.
class YGScroll : public LumoSprite {
 public:
  // Takes input; the canvas frame is made in the current level's graphic
  // list.
  YGScroll();

  const char* GetClassName() const override { return "YGScroll"; }
  // Set and clear the level flag of the scroll code; the input stays
  // available to the sprites below (false).
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;

  // The canvas takes the size only while its graphic has not been made.
  void SetSize(int32_t width, int32_t height);

  int32_t ScrollCode = -1;  // the level flag bit; -1 scrolls nowhere
  LumoGraphicNode* Canvas = nullptr;  // the frame's graphic, held by the frame
};
