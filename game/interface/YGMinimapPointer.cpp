/*
 * Builds the minimap's view-frame sprite as one 96 x 96 frame filled with the minimap's key
 * colour, so only drawn pixels show. SetFrame redraws a one-pixel white outline on that picture
 * only when it is given a new size. A call with the size it already holds only moves the sprite.
 */
#include "game/interface/YGMinimapPointer.h"

#include <algorithm>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/interface/YGMiniMap.h"

void YGMinimapPointer::OnPopulate() {
  LumoSprite::OnPopulate();
  // -1 matches no real size, so the first SetFrame with a real size always draws the outline.
  FrameWidth = -1;
  FrameHeight = -1;
  LumoSequenceList* sequence = AppendSequence(24, -1);
  if (sequence == nullptr) {
    return;
  }
  if (LumoSequenceNode* frame = sequence->AppendFilledFrame(kSide, kSide, YGMiniMap::kKeyColour, 1)) {
    if (LumoGraphicNode* graphic = frame->Graphic()) {
      graphic->SetSourceKey(YGMiniMap::kKeyColour);
    }
  }
  SetSequence(sequence);
}

LumoGraphicNode* YGMinimapPointer::Picture() const {
  return SequenceNode != nullptr ? SequenceNode->Graphic() : nullptr;
}

void YGMinimapPointer::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width == FrameWidth && height == FrameHeight) {
    SetPosition(x, y);
    return;
  }
  if (LumoGraphicNode* picture = Picture()) {
    picture->Fill(YGMiniMap::kKeyColour);
    const uint32_t white = ConvertRGB(sRGB{255, 255, 255});
    // The outline is clipped to the picture. Width 120 gives right = min(120, 96) - 1 = 95, the
    // last column, so that frame has no right edge. Width 0 gives -1, which leaves only the key
    // colour.
    const int32_t right = std::min(width, kSide) - 1;
    const int32_t bottom = std::min(height, kSide) - 1;
    if (right >= 0 && bottom >= 0) {
      for (int32_t column = 0; column <= right; ++column) {
        picture->SetPixel(column, 0, white);
        picture->SetPixel(column, bottom, white);
      }
      for (int32_t row = 0; row <= bottom; ++row) {
        picture->SetPixel(0, row, white);
        picture->SetPixel(right, row, white);
      }
    }
    ++DrawCount;
    Changed = true;
  }
  // Stored even when there is no picture, so a later call of the same size only moves the sprite.
  FrameWidth = width;
  FrameHeight = height;
  SetPosition(x, y);
}
