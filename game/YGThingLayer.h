#pragma once

#include <cstdint>
#include <vector>

#include "game/YGLayer.h"
#include "game/YGThingSort.h"

class LumoSprite;
class YGAppearance;
class YGEffect;
class YGThing;

// The layer of the things' appearances, shadows, marks and effect
// particles. Every frame it sorts them so that things further back are
// drawn first; a large vehicle (one with a ground map) gets a sort
// composite that gathers the sprites standing behind it, so those are drawn
// just before it.
class YGThingLayer : public YGLayer {
 public:
  using YGLayer::YGLayer;

  const char* GetClassName() const override { return "YGThingLayer"; }
  // The inherited step, then the sort, the children taken out, the overlay
  // when it is on, and the children appended again in drawing order.
  void OnSelectFrame() override;
  // The overlay's sprites go before the layer's children.
  void OnFree() override;

  // The thing's appearance joins the layer and the sort (a vehicle with a
  // ground map as a composite) and starts; nothing when it is in a list.
  void AddVisible(YGThing* thing);
  // The appearance leaves the sort (a composite's own appearance takes its
  // composite along, the other members back into the sort list) and the
  // layer; nothing when it is not in this layer.
  void RemoveVisible(YGThing* thing);
  // The composite whose own appearance this is, or null.
  YGSortComposite* FindComposite(const YGAppearance* appearance) const;
  // Every particle of an effect joins (leaves) the sort.
  void AddEffect(YGEffect* effect);
  void RemoveEffect(YGEffect* effect);
  // A sprite of the layer (shadow, mark, projectile shadow) joins or leaves
  // the sort.
  void AddSorted(LumoSprite* sprite);
  void RemoveSorted(LumoSprite* sprite);

  // Logs the sort list, element by element.
  void DumpSort();
  // Switches the sort overlay: translucent boxes over the composites'
  // footprints and cells and over the sprites their zones claim.
  void ToggleSortOverlay();

  YGThingSort Sort;
  bool Overlay = false;
  std::vector<LumoSprite*> OverlaySprites;  // items of the layer while shown

 private:
  void ClearOverlay();
  void DrawOverlay();
  void AddOverlayBox(int32_t left, int32_t top, int32_t width, int32_t height, const sRGB& colour);
  void DumpElement(const YGThingSort::Entry& entry, int32_t index);
};
