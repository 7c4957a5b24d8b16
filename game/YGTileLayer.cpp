/*
 * Gives the ground layer its one tile graphic, made and populated with the layer, and forwards
 * scrolls and map changes to it. The graphic is held through a reference, so losing it clears
 * TileGraphic and each forward then does nothing.
 */
#include "game/YGTileLayer.h"

#include "game/YGTileGraphic.h"

void YGTileLayer::OnPopulate() {
  YGLayer::OnPopulate();
  auto* graphic = new YGTileGraphic;
  Append(graphic);
  // The pointer is kept only when the reference is taken; without it nothing is forwarded.
  if (AddReference(graphic) != nullptr) {
    TileGraphic = graphic;
  }
  graphic->Populate();
}

void YGTileLayer::OnAbortReferenceTo(LumoObject* other) {
  YGLayer::OnAbortReferenceTo(other);
  if (other != nullptr && other == TileGraphic) {
    TileGraphic = nullptr;
  }
}

bool YGTileLayer::OnVirtualScroll(int32_t, int32_t) {
  return false;
}

bool YGTileLayer::ScrollBy(int32_t dx, int32_t dy) {
  // The ground follows only a move the base layer accepted, so the surface never scrolls alone.
  if (!YGLayer::ScrollBy(dx, dy)) {
    return false;
  }
  if (TileGraphic != nullptr) {
    TileGraphic->Scroll(dx, dy);
  }
  return true;
}

bool YGTileLayer::ScrollTo(int32_t x, int32_t y) {
  if (!YGLayer::ScrollTo(x, y)) {
    return false;
  }
  if (TileGraphic != nullptr) {
    TileGraphic->SetViewPosition(x, y);
  }
  return true;
}

void YGTileLayer::SetTileMap(int32_t width, int32_t height, const uint16_t* cells) {
  if (TileGraphic != nullptr) {
    TileGraphic->SetTileMap(width, height, cells);
  }
}
