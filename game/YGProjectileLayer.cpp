/*
 * Runs the base layer's frame step, then disposes of each child sprite whose animation has
 * stopped.
 */
#include "game/YGProjectileLayer.h"

#include "framework/LumoEngine.h"
#include "framework/LumoSprite.h"

void YGProjectileLayer::OnSelectFrame() {
  YGLayer::OnSelectFrame();
  for (LumoNode* item = first; item != nullptr;) {
    // Taken first: once the sprite is disposed of, its next link may no longer be readable.
    LumoNode* following = item->next;
    auto* sprite = dynamic_cast<LumoSprite*>(item);
    if (sprite != nullptr && !sprite->Animating) {
      if (Engine != nullptr) {
        Engine->DisposeObject(sprite);
      } else {
        DestroyObject(sprite);
      }
    }
    item = following;
  }
}
