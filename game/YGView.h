#pragma once

#include <cstdint>

#include "base/LumoBSPNode.h"

class YGView;
class YGViewPort;
class YGViewThing;

// A node of the view's tree. Nodes stop splitting at 64 pixels: a thing box
// is about a cell or a sprite in size, and halves smaller than that would
// add depth to every query without leaving fewer boxes to test. Each node
// knows the view at its root.
class YGViewNode : public LumoBSPNode<2, int32_t> {
 public:
  static constexpr int32_t kMinimumSize = 64;  // pixels

  YGViewNode() { AddKind(kViewNodeKind); }
  ~YGViewNode() override { RemoveKind(kViewNodeKind); }

  const char* GetClassName() const override { return "YGViewNode"; }
  int32_t MinimumSize() const override { return kMinimumSize; }
  LumoBSPNode* CreateChildNode(const Point& childOrigin, const Point& childSize) override;

  YGView* View = nullptr;
};

LUMO_OBJECT_KIND(YGViewNode, kViewNodeKind);

// The root of the level's BSP tree of thing views: its box is the whole
// level in pixels. The viewport is an object of the tree, which owns it;
// only the thing views overlapping it are shown.
class YGView : public YGViewNode {
 public:
  // A view over (0, 0, width, height) with a viewport of size 0 at (0, 0).
  YGView(int32_t width, int32_t height);

  const char* GetClassName() const override { return "YGView"; }

  // Place the viewport and run the culling pass. SetView logs a failure and
  // goes on; Scroll and SetPosition log it and pass it on.
  void SetView(int32_t x, int32_t y, int32_t width, int32_t height);
  void Scroll(int32_t dx, int32_t dy);
  void SetPosition(int32_t x, int32_t y);
  // The viewport's centre (x + width / 2, y + height / 2).
  void GetCentre(int32_t& x, int32_t& y) const;
  // Logs the tree's statistics, six lines under a title.
  void EvaluationReport() const;

  // Puts the thing into the tree and shows it when it overlaps the
  // viewport, else hides it (the level's registration of a new view).
  void InsertThing(YGViewThing* thing);
  // Moves an object of this tree to where its box now belongs: down from
  // its node while the node still contains it, else up until a node does
  // (emptied nodes on the way are deleted) and down again. An object
  // outside the tree goes in from the root.
  void Relocate(LumoBSPObject<2, int32_t>* object);
  // Takes an object out of the tree; nodes it leaves empty are deleted.
  void Detach(LumoBSPObject<2, int32_t>* object);
  // Whether the box overlaps the viewport's on both axes.
  bool IsInViewport(const LumoBSPBounds<2, int32_t>& box) const;

  YGViewPort* ViewPort = nullptr;  // an object of the tree, which owns it

 private:
  // The culling pass over a viewport now at (x, y) of that size.
  void Cull(int32_t x, int32_t y, int32_t width, int32_t height);
  // From the node upward: every node left with no object and no child is
  // deleted by its parent, until one is not empty or the root is reached.
  static void Prune(LumoBSPNode<2, int32_t>* node);
};

// The running level's view (made by the game level, which owns it).
extern YGView* View;
