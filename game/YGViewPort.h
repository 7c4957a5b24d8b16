#pragma once

#include <cstdint>

#include "base/LumoBSPNode.h"
#include "base/tList.h"

class YGViewThing;

// The screen's window onto the level, an object of the view's own tree.
// Its list part is the visible list: the thing views now shown.
class YGViewPort : public LumoBSPObject<2, int32_t>, public tList {
 public:
  YGViewPort() = default;

  const char* GetClassName() const override { return "YGViewPort"; }

  // For a thing view that no container holds: marks it seen by this pass
  // and shows it when it is not shown yet; true. False for anything else.
  bool OnOverlap(LumoBSPObject<2, int32_t>* other) override;

  // The thing of a node of the visible list.
  static YGViewThing* ThingOf(tNode* node);
};
