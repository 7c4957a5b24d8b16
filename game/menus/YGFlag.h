#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "runtime/Graphics.h"

class LumoGraphicNode;

// The statistics page's waving flag: 24 frames computed from one flat
// 98 x 98 picture (a player's emblem) as a cloth rippling in the wind, one
// full wave a pulse.
class YGFlag : public LumoSprite {
 public:
  static constexpr int32_t kFrameCount = 24;
  static constexpr int32_t kFrameWidth = 65;
  static constexpr int32_t kFrameHeight = 170;
  static constexpr int32_t kSourceSize = 98;

  const char* GetClassName() const override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // The picture the frames are made from when the flag is populated
  // (referenced; none: a flag without frames).
  void SetSource(LumoGraphicNode* source);
  // The sequence of 24 frames a pulse, repeating; with a source the 24
  // frames, each a 65 x 170 graphic in magenta with the cloth drawn on it.
  void OnPopulate() override;

  // Draws frame n of the cloth from the source into the destination, whose
  // pixels outside it stay as they are. A source that is not 98 x 98 draws
  // nothing (logged) and answers false: the cloth reads every one of its
  // 98 columns and rows.
  static bool RenderFrame(int32_t frame, GraphicHandle destination, GraphicHandle source);

  LumoGraphicNode* Source = nullptr;  // referenced
};
