/*
 * Marks and shows the thing views the viewport overlaps during culling, and casts visible-list
 * nodes back to their things.
 */
#include "game/YGViewPort.h"

#include "game/YGViewThing.h"

bool YGViewPort::OnOverlap(LumoBSPObject<2, int32_t>* other) {
  auto* thing = KindCast<YGViewThing>(other);
  // Contained things stay unmarked, so the culling pass hides them.
  if (thing == nullptr || thing->Container != nullptr) {
    return false;
  }
  thing->Seen = 1;
  if (thing->InView == 0) {
    thing->SetVisible(true);
  }
  return true;
}

YGViewThing* YGViewPort::ThingOf(tNode* node) {
  return static_cast<YGViewThing*>(node);
}
