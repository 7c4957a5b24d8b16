#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoGraphicNode;

// The white frame on the minimap around the part of the level the main
// view shows. Its picture (96 x 96, keyed in magenta) is drawn again only
// when the frame's size changes; a move only moves the sprite.
class YGMinimapPointer : public LumoSprite {
 public:
  static constexpr int32_t kSide = 96;

  const char* GetClassName() const override { return "YGMinimapPointer"; }
  void OnPopulate() override;

  void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height);

  int32_t FrameWidth = -1;
  int32_t FrameHeight = -1;
  // How often the outline was drawn.
  uint32_t DrawCount = 0;

 private:
  LumoGraphicNode* Picture() const;
};
