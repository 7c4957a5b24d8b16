/*
 * Keeps the draw order of the thing layer through a sort of appearances, effect particles and
 * other sprites. Thing views come in and out through AddVisible and RemoveVisible, and ground
 * vehicles join as composites. Each frame the layer sorts, takes the sorted children out,
 * optionally adds debug boxes, and appends the children back in sorted order, so drawing follows
 * the sort. The overlay sprites belong to the layer and are destroyed at the start of each frame,
 * when the overlay is switched off, and on free.
 */
#include "game/YGThingLayer.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "base/tList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGAppearance.h"
#include "game/YGAppearancePart.h"
#include "game/YGEffect.h"
#include "game/YGEffectParticle.h"
#include "game/YGShadow.h"
#include "game/YGThing.h"
#include "game/YGThingResource.h"
#include "framework/LumoBody.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"

namespace {

// Half-transparent debug boxes.
constexpr uint8_t kOverlayAlpha = 128;
const sRGB kFootprintColour{255, 64, 0};  // blue, green, red
const sRGB kCellColour{0, 200, 255};
const sRGB kClaimedColour{255, 0, 255};

template <typename Visit>
void ForEachParticle(YGEffect* effect, Visit&& visit) {
  if (effect == nullptr) {
    return;
  }
  for (const tNode* entry = effect->first; entry != nullptr; entry = entry->next) {
    if (YGEffectParticle* particle = YGEffect::ParticleOf(entry)) {
      visit(particle);
    }
  }
}

}  // namespace

void YGThingLayer::AddVisible(YGThing* thing) {
  YGAppearance* appearance = thing != nullptr ? thing->Appearance : nullptr;
  // An appearance that already has a parent is left alone, so adding it twice does nothing.
  if (appearance == nullptr || appearance->parent != nullptr) {
    return;
  }
  const ThingInfo* info = thing->Info;
  // A vehicle with a ground map is sorted as a composite; every other appearance is sorted as a
  // single sprite.
  if (info != nullptr && info->IsVehicle() && info->Ground) {
    Sort.AddComposite(appearance);
  } else {
    Sort.Insert(appearance);
  }
  Append(appearance);
  // The body parts come back into the layer with the appearance, before
  // anything starts them.
  appearance->AttachSprites();
  appearance->StartAnimation();
}

void YGThingLayer::RemoveVisible(YGThing* thing) {
  YGAppearance* appearance = thing != nullptr ? thing->Appearance : nullptr;
  // Only an appearance that is a child of this layer is removed.
  if (appearance == nullptr || appearance->parent != this) {
    return;
  }
  // A composite is removed as a whole; otherwise the single sprite is removed.
  if (YGSortComposite* composite = Sort.FindComposite(appearance)) {
    Sort.RemoveComposite(composite);
  } else {
    Sort.Remove(appearance);
  }
  Remove(appearance);
  // Out of the layer, the appearance takes its body parts along.
  appearance->AttachSprites();
}

YGSortComposite* YGThingLayer::FindComposite(const YGAppearance* appearance) const {
  return Sort.FindComposite(appearance);
}

void YGThingLayer::AddEffect(YGEffect* effect) {
  // No duplicate check here, unlike AddSorted.
  ForEachParticle(effect, [&](YGEffectParticle* particle) { Sort.Insert(particle); });
}

void YGThingLayer::RemoveEffect(YGEffect* effect) {
  ForEachParticle(effect, [&](YGEffectParticle* particle) { Sort.Remove(particle); });
}

void YGThingLayer::AddSorted(LumoSprite* sprite) {
  // Checks membership first, so a sprite already in the sort is not inserted again.
  if (sprite != nullptr && !Sort.Contains(sprite)) {
    Sort.Insert(sprite);
  }
}

void YGThingLayer::RemoveSorted(LumoSprite* sprite) { Sort.Remove(sprite); }

void YGThingLayer::OnSelectFrame() {
  try {
    YGLayer::OnSelectFrame();
    Sort.Sort();
    // Last frame's overlay goes before the children are taken out, so no
    // child taken out is deleted before it is put back.
    ClearOverlay();
    Sort.DetachAll(*this);
    if (Overlay) {
      DrawOverlay();
    }
    Sort.AppendInOrder(*this);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGThingLayer::OnSelectFrame()\n");
    throw;
  }
}

void YGThingLayer::OnFree() {
  // The overlay sprites are children of this layer, so they are destroyed before the base class
  // frees the layer.
  ClearOverlay();
  YGLayer::OnFree();
}

void YGThingLayer::ToggleSortOverlay() {
  Overlay = !Overlay;
  // Switching off clears at once; switching on waits for the next frame to draw.
  if (!Overlay) {
    ClearOverlay();
  }
}

void YGThingLayer::ClearOverlay() {
  // Each box is stopped, taken out of its parent and destroyed.
  for (LumoSprite* sprite : OverlaySprites) {
    sprite->StopAnimation();
    if (sprite->parent != nullptr) {
      sprite->parent->Remove(sprite);
    }
    DestroyObject(sprite);
  }
  OverlaySprites.clear();
}

void YGThingLayer::AddOverlayBox(int32_t left, int32_t top, int32_t width, int32_t height, const sRGB& colour) {
  // Empty or negative boxes add nothing.
  if (width <= 0 || height <= 0) {
    return;
  }
  auto* box = new LumoSprite;
  // The box becomes a child of the layer, and it is recorded so that ClearOverlay can find it.
  Append(box);
  OverlaySprites.push_back(box);
  LumoSequenceList* sequence = box->AppendSequence(0, -1);
  LumoSequenceNode* frame = sequence != nullptr ? sequence->AppendFilledFrame(width, height, colour, 1) : nullptr;
  if (frame != nullptr && frame->Graphic() != nullptr) {
    frame->Graphic()->SetAlphaFactor(kOverlayAlpha);
  }
  box->SetPosition(left, top);
  box->ResetSequence(false);
  box->StartAnimation();
}

void YGThingLayer::DrawOverlay() {
  for (const YGSortComposite* composite : Sort.Composites()) {
    if (!composite->HasFootprint()) {
      continue;
    }
    const int32_t x0 = composite->OriginX();
    const int32_t y0 = composite->OriginY();
    // The bounds are inclusive: MinX 0 and MaxX 19 give a width of 20.
    AddOverlayBox(x0 + composite->MinX, y0 + composite->MinY, composite->MaxX - composite->MinX + 1,
                  composite->MaxY - composite->MinY + 1, kFootprintColour);
    const ThingInfo* info = composite->Own->Info;
    int32_t cx = 0;
    int32_t cy = 0;
    // Walks the ground points for the current facing until GetPoint fails; a point at (2, 1) gives
    // a 20-by-10 box at the origin plus (31, 6).
    for (int32_t n = 0; info != nullptr && info->Ground && info->Ground->GetPoint(info->GetFacing(), n, cx, cy); ++n) {
      AddOverlayBox(x0 + cx * 20 - 9, y0 + cy * 10 - 4, 20, 10, kCellColour);
    }
  }
  for (const YGThingSort::Entry& entry : Sort.SortList()) {
    if (entry.sprite == nullptr) {
      continue;
    }
    const YGSortKeys keys = SortKeysOf(*entry.sprite);
    // A sprite gets a single claimed box, from the first composite whose zone holds its sort keys.
    for (const YGSortComposite* composite : Sort.Composites()) {
      if (composite->IsInZone(keys)) {
        AddOverlayBox(entry.sprite->ActualLeft, entry.sprite->ActualTop, entry.sprite->ActualWidth,
                      entry.sprite->ActualHeight, kClaimedColour);
        break;
      }
    }
  }
  // The boxes are drawn first, beneath the sorted sprites appended next.
}

void YGThingLayer::DumpElement(const YGThingSort::Entry& entry, int32_t index) {
  DebugPrint("Sort item %i ", index);
  // A composite entry prints each of its members with their sort keys and nothing else.
  if (YGSortComposite* composite = entry.composite) {
    DebugPrint("SortComposite item %p ", static_cast<const void*>(composite));
    for (LumoSprite* member : composite->Members) {
      const YGSortKeys keys = SortKeysOf(*member);
      DebugPrint("Composite Appearance  %p (%4i,%4i) Z=%4i ID=%4i\n", DebugAddress(member), keys.x, keys.y, keys.z,
                 static_cast<int32_t>(member->ID));
    }
    return;
  }
  LumoSprite* sprite = entry.sprite;
  // The remaining entries are told apart by their dynamic type; the first type that matches wins.
  if (auto* appearance = dynamic_cast<YGAppearance*>(sprite)) {
    const ThingInfo* info = appearance->Info;
    DebugPrint("Appearance of thing %p (%i,%i) Z=%i ID=%i ", static_cast<const void*>(appearance->Thing),
               info != nullptr ? info->X : 0, info != nullptr ? info->Y : 0, info != nullptr ? info->Z : 0,
               info != nullptr ? info->Tid : 0);
    if (appearance->Thing != nullptr) {
      DebugPrint("Name=%s ", appearance->Thing->GetName());
    }
    if (info != nullptr && info->Ground) {
      DebugPrint("GroundMap[%i] ", info->Ground->GetPointCount(info->GetFacing()));
    }
    if (appearance->Animating) {
      DebugPrint(" Resource=%s ", DebugText(appearance->Resource != nullptr ? appearance->Resource->Name : nullptr));
    } else {
      DebugPrint("Not animating!");
    }
    const YGSortKeys keys = SortKeysOf(*sprite);
    DebugPrint("Appearance  %p (%4i,%4i) Z=%4i ID=%4i\n", DebugAddress(sprite), keys.x, keys.y, keys.z,
               static_cast<int32_t>(sprite->ID));
  } else if (auto* part = dynamic_cast<YGAppearancePart*>(sprite)) {
    DebugPrint("Part %p of thing %p\n", DebugAddress(part),
               DebugAddress(part->OwnerBody != nullptr ? part->OwnerBody->Sprite : nullptr));
  } else if (auto* particle = dynamic_cast<YGEffectParticle*>(sprite)) {
    DebugPrint("Effect particle %p at %i,%i\n", DebugAddress(particle), particle->SortX, particle->SortY);
  } else if (dynamic_cast<YGShadow*>(sprite) != nullptr) {
    DebugPrint("Shadow particle %p\n", DebugAddress(sprite));
  } else {
    const YGSortKeys keys = SortKeysOf(*sprite);
    DebugPrint("Appearance  %p (%4i,%4i) Z=%4i ID=%4i\n", DebugAddress(sprite), keys.x, keys.y, keys.z,
               static_cast<int32_t>(sprite->ID));
  }
}

void YGThingLayer::DumpSort() {
  try {
    DebugPrint("DUMP SORT:\nVisible:\n");
    int32_t index = 0;
    for (const YGThingSort::Entry& entry : Sort.SortList()) {
      DumpElement(entry, index++);
    }
  } catch (...) {
    // A failure while dumping is logged and swallowed, so a debug dump never stops the caller.
    DebugPrint("Ignored exception during YGThingLayer::DumpSort()\n");
  }
}
