/*
 * The level's effect manager also asks the thing layer to drop the particles of an effect that
 * ends from its draw order.
 */
#include "game/YGEffects.h"

#include "game/YGThingLayer.h"

YGEffects::YGEffects(YGThingLayer* layer, int32_t rate) : YGEffectManager(layer, rate), ThingSort(layer) {}

const char* YGEffects::GetClassName() const { return "YGEffects"; }

void YGEffects::OnEffectEnd(YGEffect* effect) {
  YGEffectManager::OnEffectEnd(effect);
  // Only while the global EffectManager is this one and the layer is known.
  if (ThingSort != nullptr && EffectManager == this) {
    ThingSort->RemoveEffect(effect);
  }
}
