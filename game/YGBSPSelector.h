#pragma once

#include <cstdint>
#include <functional>

#include "base/LumoBSPObject.h"

class YGThing;
class YGView;

// The area-selection box: an object of the view's BSP tree that the game
// level places over a dragged rectangle (world pixels). The tree then hands
// it every object whose box overlaps; for each of the units among them whose
// cell centre lies inside the rectangle it sends one selection order.
class YGBSPSelector : public LumoBSPObject<2, int32_t> {
 public:
  // Selection modes: replace the selection, add to it, or take out of it.
  static constexpr int32_t kReplace = 0;
  static constexpr int32_t kAdd = 1;
  static constexpr int32_t kTakeOut = 2;

  // How one unit's selection order leaves: the game level's
  // SendSelectionOrder.
  using Sender = std::function<void(YGThing* unit, int32_t mode)>;

  const char* GetClassName() const override { return "YGBSPSelector"; }

  // Stores the box (it moves in no tree here) and makes the next unit found
  // the first.
  void SetBox(int32_t left, int32_t top, int32_t width, int32_t height);
  // False unless the object is the view of a unit that is in no container
  // and whose cell centre lies inside the box (edges included). Modes 1 and
  // 2 send that mode; mode 0 sends the first unit as a replace and every
  // later one as an add. True for a unit sent.
  bool OnOverlap(LumoBSPObject* object) override;

  // Puts the selector into the view's tree where its box belongs and hands
  // it every object of that node, and of the node's subtree, that overlaps
  // the box; then the objects of the nodes above that overlap it, which
  // straddle a split line the box lies beside. The selector leaves the tree
  // again, so the tree never owns it. False without a view.
  bool SelectIn(YGView* view);

  // ---- Fields ----

  int32_t Mode = kReplace;
  uint8_t FirstUnit = 0;
  Sender Send;
};
