#include "game/interface/YGPubMarkers.h"

#include "framework/LumoGraphicNode.h"
#include "base/DebugFormat.h"

namespace {

YGPubMarkers* publishedMarkers = nullptr;

}  // namespace

YGPubMarkers::YGPubMarkers() = default;

const char* YGPubMarkers::GetClassName() const { return "YGPubMarkers"; }

void YGPubMarkers::DoFree() {
  for (int32_t player = 0; player < kPlayerSlots; ++player) {
    EnablePlayer(player, nullptr);
  }
  if (publishedMarkers == this) {
    publishedMarkers = nullptr;
  }
  LumoList::DoFree();
}

void YGPubMarkers::OnAbortReferenceTo(LumoObject* other) {
  LumoList::OnAbortReferenceTo(other);
  for (LumoGraphicNode*& emblem : emblems_) {
    if (emblem != nullptr && static_cast<LumoObject*>(emblem) == other) {
      emblem = nullptr;
    }
  }
}

void YGPubMarkers::EnablePlayer(int32_t player, LumoGraphicNode* emblem) {
  if (player < 0 || player >= kPlayerSlots) {
    DebugPrint("(INT) YGPubMarkers: player %d has no emblem slot\n", player);
    return;
  }
  LumoGraphicNode*& slot = emblems_[player];
  if (slot == emblem) {
    return;
  }
  if (slot != nullptr) {
    RemoveReference(slot);
    slot = nullptr;
  }
  if (emblem != nullptr && AddReference(emblem) != nullptr) {
    slot = emblem;
  }
}

LumoGraphicNode* YGPubMarkers::Emblem(int32_t player) const {
  return player >= 0 && player < kPlayerSlots ? emblems_[player] : nullptr;
}

YGPubMarkers* PubMarkers() { return publishedMarkers; }

void SetPubMarkers(YGPubMarkers* markers) { publishedMarkers = markers; }
