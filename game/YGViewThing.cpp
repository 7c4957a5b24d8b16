/*
 * Keeps a thing's box in its view's tree and its place in the viewport's visible list in step:
 * SetBox relocates the thing and tests it against the viewport again, SetVisible filters requests,
 * and SetInView joins or leaves the list. The view is found through the tree node that holds the
 * thing.
 */
#include "game/YGViewThing.h"

#include "game/YGView.h"
#include "game/YGViewPort.h"

// The kind is the tree object's: the view's overlap tests ask it of a tree
// object.
YGViewThing::YGViewThing() { TreeObject::AddKind(kViewThingKind); }

YGViewThing::~YGViewThing() {
  if (owner != nullptr) {
    owner->Remove(static_cast<tNode*>(this));
  }
  if (YGView* view = OwningView()) {
    view->Detach(this);
  }
  TreeObject::RemoveKind(kViewThingKind);
}

void YGViewThing::SetVisible(bool visible) {
  // A contained thing can still be hidden; only showing it is refused.
  if (visible == (InView != 0) || (visible && Container != nullptr)) {
    return;
  }
  SetInView(visible);
}

void YGViewThing::SetBox(int32_t left, int32_t top, int32_t width, int32_t height) {
  origin = Point(left, top);
  size = Point(width, height);
  YGView* view = OwningView();
  if (view == nullptr) {
    return;
  }
  view->Relocate(this);
  SetVisible(view->IsInViewport(*this));
}

void YGViewThing::SetInView(bool inView) {
  if (inView == (InView != 0)) {
    return;
  }
  if (!inView) {
    InView = 0;
    if (owner != nullptr) {
      owner->Remove(static_cast<tNode*>(this));
    }
    return;
  }
  YGView* view = OwningView();
  // Without a view or viewport the flag stays clear, so InView never claims a list it is not in.
  if (view == nullptr || view->ViewPort == nullptr) {
    return;
  }
  InView = 1;
  view->ViewPort->Append(static_cast<tNode*>(this));
}

YGView* YGViewThing::OwningView() const {
  const auto* viewNode = KindCast<YGViewNode>(node);
  return viewNode != nullptr ? viewNode->View : nullptr;
}
