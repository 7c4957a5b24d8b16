#pragma once

#include <cstdint>
#include <vector>

#include "framework/LumoSprite.h"

class LumoSequenceList;

// A caption of the info panel with several frames, each a named graphic;
// a frame's index is its place in the order the frames were added. An
// empty frame (no name) shows nothing.
class YGInfoLabel : public LumoSprite {
 public:
  YGInfoLabel() = default;

  const char* GetClassName() const override { return "YGInfoLabel"; }

  // Appends the label to the info panel at (left, top), hidden, with its
  // first frame. False when there is no panel: the label is destroyed then
  // and must not be touched again.
  bool Define(int32_t left, int32_t top, const char* first);
  // The next frame; answers its index.
  int32_t AddFrame(const char* name);
  // Shows the frame's picture; an index without a frame shows nothing.
  void SetFrame(int32_t index);
  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }

  int32_t Frame = 0;  // the frame shown
  std::vector<LumoSequenceList*> Frames;  // items of the label
};
