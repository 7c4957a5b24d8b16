#pragma once

#include "game/YGLayer.h"

// The layer of the things' appearances, shadows, marks and effect
// particles, drawn in the order the children stand in.
class YGThingLayer : public YGLayer {
 public:
  using YGLayer::YGLayer;

  const char* GetClassName() const override { return "YGThingLayer"; }
};
