#pragma once

#include <cstdint>

#include "game/YGEffectManager.h"

class YGThingLayer;

// The running level's effect manager: its particles are sprites of the
// thing layer, so an effect that ends takes them out of the layer's draw
// order before they are disposed of.
class YGEffects : public YGEffectManager {
 public:
  YGEffects(YGThingLayer* layer, int32_t rate);

  const char* GetClassName() const override;
  // Every particle of the effect leaves the thing layer's sort.
  void OnEffectEnd(YGEffect* effect) override;

  YGThingLayer* ThingSort = nullptr;  // the layer the particles are sorted in
};
