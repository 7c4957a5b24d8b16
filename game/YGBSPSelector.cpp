#include "game/YGBSPSelector.h"

#include <vector>

#include "game/YGThing.h"
#include "game/YGView.h"
#include "logic/core/ThingInfo.h"

void YGBSPSelector::SetBox(int32_t left, int32_t top, int32_t width, int32_t height) {
  origin.x = left;
  origin.y = top;
  size.x = width;
  size.y = height;
  FirstUnit = 1;
}

bool YGBSPSelector::OnOverlap(LumoBSPObject* object) {
  // Every object of the view's tree is a view object (thing views, the
  // viewport, overlap boxes): only thing views of units count.
  auto* thing = dynamic_cast<YGThing*>(object);
  if (thing == nullptr || thing->Info == nullptr || !thing->Info->IsUnit() ||
      thing->Container != nullptr || (thing->Info->Status & StatusInContainer) != 0) {
    return false;
  }
  const int64_t centreX = static_cast<int64_t>(thing->Info->X) * 20 + 10;
  const int64_t centreY = static_cast<int64_t>(thing->Info->Y) * 10 + 5;
  if (centreX < origin.x || centreX > static_cast<int64_t>(origin.x) + size.x ||
      centreY < origin.y || centreY > static_cast<int64_t>(origin.y) + size.y) {
    return false;
  }
  int32_t mode = Mode;
  if (Mode == kReplace) {
    mode = FirstUnit != 0 ? kReplace : kAdd;
    FirstUnit = 0;
  }
  if (Send) {
    Send(thing, mode);
  }
  return true;
}

bool YGBSPSelector::SelectIn(YGView* view) {
  if (view == nullptr) {
    return false;
  }
  view->Relocate(this);
  Node* deepest = node;
  if (deepest == nullptr) {
    return false;
  }
  deepest->QueryOverlapping(this);
  // A unit box that straddles a split line lives in a node above the one
  // holding the selector, yet its cell centre may lie in the dragged box: a
  // walk of the deepest node alone would leave it unselected.
  std::vector<LumoBSPObject*> above;
  for (Node* ancestor = deepest->parent; ancestor != nullptr; ancestor = ancestor->parent) {
    for (LumoBSPObject* object = ancestor->objects; object != nullptr; object = object->next) {
      if (Overlaps(*object, *this)) {
        above.push_back(object);
      }
    }
  }
  for (LumoBSPObject* object : above) {
    OnOverlap(object);
  }
  view->Detach(this);
  return true;
}
