#pragma once

#include "game/YGLayer.h"

// The layer of thrown and fired objects. A projectile ends its animation
// when it lands, and the layer then deletes it.
class YGProjectileLayer : public YGLayer {
 public:
  using YGLayer::YGLayer;

  const char* GetClassName() const override { return "YGProjectileLayer"; }
  // The children's frame, then every child sprite that no longer animates
  // is handed to the engine for deletion after the frame.
  void OnSelectFrame() override;
};
