/*
 * Keeps the level's thing views in a 2-D BSP tree whose root box is the whole level, and shows
 * only those that overlap the viewport, itself an object of the same tree. Every viewport move
 * goes through Cull: clear the Seen marks of the visible list, clamp and store the new box,
 * relocate the viewport, let the overlap query mark and show what it touches, then hide whatever
 * stayed unmarked. Relocate and Detach keep each object at a node whose box contains it and delete
 * nodes that empty on the way.
 */
#include "game/YGView.h"

#include <new>

#include "base/DebugFormat.h"
#include "game/YGViewPort.h"
#include "game/YGViewThing.h"

YGView* View = nullptr;

namespace {

using Bounds = LumoBSPBounds<2, int32_t>;
using Node = LumoBSPNode<2, int32_t>;

// The viewport's place on one axis: flush with the far edge when it would
// reach past it, and never before 0. A level narrower than the screen would
// otherwise put the viewport before its first pixel, and everything drawn
// from its position would read outside the level.
int32_t ClampToExtent(int32_t position, int32_t size, int32_t extent) {
  // Widened to 64 bits so position + size cannot overflow. With extent 1000 and size 640, position
  // 500 gives 1140 ≥ 1000, so 360; with extent 400 it gives -240, then 0.
  if (static_cast<int64_t>(position) + size >= extent) {
    position = extent - size;
  }
  return position < 0 ? 0 : position;
}

}  // namespace

Node* YGViewNode::CreateChildNode(const Point& childOrigin, const Point& childSize) {
  // A failed allocation yields null instead of throwing.
  auto* child = new (std::nothrow) YGViewNode;
  if (child != nullptr) {
    child->origin = childOrigin;
    child->size = childSize;
    // This reads the member View of the parent node, so every node copies the root's pointer.
    child->View = View;
  }
  return child;
}

YGView::YGView(int32_t width, int32_t height) {
  // The root's own View member points at itself, and children inherit it from here.
  View = this;
  origin = Point(0, 0);
  size = Point(width, height);
  // The viewport starts with size 0 at the origin until a SetView gives it a box.
  ViewPort = new YGViewPort;
  Insert(ViewPort);
}

void YGView::SetView(int32_t x, int32_t y, int32_t width, int32_t height) {
  try {
    Cull(x, y, width, height);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGView::SetView(%i,%i, %i,%i)\n", x, y, width, height);
  }
}

void YGView::Scroll(int32_t dx, int32_t dy) {
  try {
    // Relative to the stored, already clamped origin: at 360 with extent 1000 and size 640, a
    // scroll of +100 stays at 360.
    Cull(ViewPort->origin.x + dx, ViewPort->origin.y + dy, ViewPort->size.x, ViewPort->size.y);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGView::Scroll(%i,%i)\n", dx, dy);
    throw;
  }
}

void YGView::SetPosition(int32_t x, int32_t y) {
  try {
    Cull(x, y, ViewPort->size.x, ViewPort->size.y);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGView::SetPosition(%i,%i)\n", x, y);
    throw;
  }
}

void YGView::GetCentre(int32_t& x, int32_t& y) const {
  // Integer halves: a width of 641 adds 320.
  x = ViewPort->origin.x + ViewPort->size.x / 2;
  y = ViewPort->origin.y + ViewPort->size.y / 2;
}

void YGView::EvaluationReport() const {
  DebugPrint("BSP Evaluation report:\n");
  DebugPrint("   Nodes:   %i\n", GetStatistic(BSPStatisticNodes));
  DebugPrint("   Objects: %i\n", GetStatistic(BSPStatisticObjects));
  DebugPrint("   Size:    %i\n", GetStatistic(BSPStatisticTotalSize));
  DebugPrint("   NSize:   %i\n", GetStatistic(BSPStatisticNodeSize));
  DebugPrint("   OSize:   %i\n", GetStatistic(BSPStatisticObjectSize));
  DebugPrint("   Depth:   %i\n", GetStatistic(BSPStatisticDepth));
}

void YGView::InsertThing(YGViewThing* thing) {
  if (thing == nullptr) {
    return;
  }
  Relocate(thing);
  // Shown or hidden at once, without waiting for the next culling pass.
  thing->SetVisible(IsInViewport(*thing));
}

void YGView::Relocate(LumoBSPObject<2, int32_t>* object) {
  Node* node = object->node;
  if (node == nullptr) {
    Insert(object);
    return;
  }
  if (Bounds::IsInside(*object, *node)) {
    node->Insert(object);
    return;
  }
  node->RemoveObject(object);
  // The climb stops at the root even when the root does not contain the box; the parent is read
  // before its child is deleted.
  while (node->parent != nullptr && !Bounds::IsInside(*object, *node)) {
    Node* parent = node->parent;
    // Checked after the object left, so a node only it held is removed.
    if (node->IsEmpty()) {
      parent->DeleteChild(node);
    }
    node = parent;
  }
  node->Insert(object);
}

void YGView::Detach(LumoBSPObject<2, int32_t>* object) {
  Node* node = object != nullptr ? object->node : nullptr;
  if (node == nullptr) {
    return;
  }
  node->RemoveObject(object);
  Prune(node);
}

void YGView::Prune(Node* node) {
  // The root has no parent and is never deleted.
  while (node->parent != nullptr && node->IsEmpty()) {
    Node* parent = node->parent;
    parent->DeleteChild(node);
    node = parent;
  }
}

bool YGView::IsInViewport(const Bounds& box) const {
  // False before a viewport exists.
  return ViewPort != nullptr && Bounds::Overlaps(box, *ViewPort);
}

void YGView::Cull(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Only overlaps found by this pass may count, so the marks of every shown thing are cleared
  // first.
  for (tNode* entry = ViewPort->first; entry != nullptr; entry = entry->next) {
    YGViewPort::ThingOf(entry)->Seen = 0;
  }
  // Clamped against the root's box, the level's size.
  ViewPort->origin = Point(ClampToExtent(x, width, size.x), ClampToExtent(y, height, size.y));
  ViewPort->size = Point(width, height);
  Relocate(ViewPort);
  // Newly overlapping things are marked and appended to the list, so the hiding walk below leaves
  // them shown.
  QueryOverlapping(ViewPort);
  // Hiding takes the thing out of the list, so the walk keeps its successor.
  for (tNode* entry = ViewPort->first; entry != nullptr;) {
    tNode* following = entry->next;
    YGViewThing* thing = YGViewPort::ThingOf(entry);
    // Still unmarked: it was shown before but no longer overlaps.
    if (thing->Seen == 0) {
      thing->SetVisible(false);
    }
    entry = following;
  }
}
