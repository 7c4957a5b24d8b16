#pragma once

#include <cstdint>

#include "base/LumoBSPNode.h"
#include "base/tList.h"

class YGView;
class YGViewPort;

// What the level's view knows of a thing view: its box in the view's BSP
// tree and whether it is shown. The tNode part is the thing's place in the
// viewport's visible list, which holds it exactly while InView is set.
class YGViewThing : public LumoBSPObject<2, int32_t>, public tNode {
 public:
  // The part the view's tree holds, which carries the object's kinds.
  using TreeObject = LumoBSPObject<2, int32_t>;

  YGViewThing();
  // Leaves the visible list and the tree; emptied nodes of the view go too.
  ~YGViewThing() override;
  YGViewThing(const YGViewThing&) = delete;
  YGViewThing& operator=(const YGViewThing&) = delete;

  const char* GetClassName() const override { return "YGViewThing"; }

  // Shows or hides the thing. Here: nothing when unchanged or when asked to
  // show a contained thing, else the in-view flag. The thing view proper
  // also shows and hides its appearance.
  virtual void SetVisible(bool visible);

  // Stores the box (level pixels), moves the thing within its view's tree
  // and shows it when the box overlaps the viewport, else hides it. A thing
  // outside any view only stores the box.
  void SetBox(int32_t left, int32_t top, int32_t width, int32_t height);
  // Stores the flag and joins or leaves the viewport's visible list when it
  // changes. A thing outside any view cannot be shown.
  void SetInView(bool inView);
  // The view whose tree holds the thing; null outside a tree.
  YGView* OwningView() const;

  // The thing view holding this one (a unit inside a building or vehicle);
  // a contained thing is never shown. Set by the thing view.
  YGViewThing* Container = nullptr;
  uint8_t InView = 0;  // the thing is shown: it is in the visible list
  uint8_t Seen = 0;    // set by the culling pass that found it overlapping
};

LUMO_OBJECT_KIND_IN(YGViewThing, YGViewThing::TreeObject, kViewThingKind);
