/*
 * Scrolls a world layer within its virtual area and copies its animating sprites' frames into a
 * graphic. OnPopulate gives the cell its screen rectangle. ScrollBy clamps the offset and ScrollTo
 * does not. DrawInto maps each sprite from world to layer coordinates with the current offset.
 */
#include "game/YGLayer.h"

#include <algorithm>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"

YGLayer::YGLayer(int32_t left, int32_t top, int32_t width, int32_t height)
    : LayerLeft(left), LayerTop(top), LayerWidth(width), LayerHeight(height) {}

void YGLayer::OnPopulate() {
  LumoCell::OnPopulate();
  SetViewport(LayerLeft, LayerTop, LayerWidth, LayerHeight);
}

bool YGLayer::ScrollBy(int32_t dx, int32_t dy) {
  // A world smaller than the layer on an axis leaves that axis at 0.
  const int64_t limitX = std::max<int64_t>(static_cast<int64_t>(VirtualWidth) - Width, 0);
  const int64_t limitY = std::max<int64_t>(static_cast<int64_t>(VirtualHeight) - Height, 0);
  const auto x = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(OffsetX) + dx, 0, limitX));
  const auto y = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(OffsetY) + dy, 0, limitY));
  if (x == OffsetX && y == OffsetY) {
    return false;
  }
  SetOffsetXY(x, y);
  return true;
}

bool YGLayer::ScrollTo(int32_t x, int32_t y) {
  // Unlike ScrollBy, the offset is set as given, without clamping.
  SetOffsetXY(x, y);
  return true;
}

void YGLayer::DrawInto(LumoGraphicNode* target) {
  // A target with no pixel data is skipped whole.
  if (target == nullptr || target->Data == 0) {
    return;
  }
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* sprite = dynamic_cast<LumoSprite*>(item);
    if (sprite == nullptr || !sprite->Animating || sprite->SequenceNode == nullptr) {
      continue;
    }
    LumoGraphicNode* graphic = sprite->SequenceNode->Graphic();
    if (graphic == nullptr || graphic->Data == 0 || graphic->AlphaBlending) {
      continue;
    }
    // The sprite's world position minus the scroll offset, plus the frame's own offset within its
    // sequence.
    target->Copy(graphic, sprite->Left - OffsetX + sprite->SequenceNode->Left,
                 sprite->Top - OffsetY + sprite->SequenceNode->Top);
  }
}
