/*
 * Turns a picture of a panel's frame into a toggle. A mouse press, converted to cell coordinates,
 * opens a closed panel or closes an open one, unless the pixel there reads 0. Entering and leaving
 * the sprite take and release a pointer-lock hold.
 */
#include "game/interface/YGPanelBack.h"

#include "framework/LumoSequenceList.h"
#include "game/interface/YGPanel.h"

YGPanelBack::YGPanelBack(YGPanel* panel, const char* graphicName)
    : GraphicName(graphicName != nullptr ? graphicName : "") {
  if (panel != nullptr && AddReference(panel) != nullptr) {
    Panel = panel;
  }
}

void YGPanelBack::OnAbortReferenceTo(LumoObject* other) {
  if (other == Panel) {
    Panel = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGPanelBack::OnPopulate() {
  LumoSprite::OnPopulate();
  if (LumoSequenceList* sequence = AppendSequence(24, -1)) {
    sequence->AppendNamedFrame(GraphicName.c_str(), 1);
  }
  SetInput(true);
}

bool YGPanelBack::PressAt(int32_t cellX, int32_t cellY) {
  // Without a panel, or on a pixel reading 0, nothing toggles.
  if (Panel == nullptr || PixelAt(cellX, cellY) == 0) {
    return false;
  }
  if (Panel->Opened) {
    Panel->Close();
  } else {
    Panel->Open();
  }
  return true;
}

bool YGPanelBack::OnMouseDown(tInputEvent* event) {
  if (event == nullptr) {
    return false;
  }
  // The press counts as handled whether or not PressAt toggled.
  PressAt(ScreenToCellX(event->X), ScreenToCellY(event->Y));
  return true;
}

bool YGPanelBack::OnMouseEnter(tInputEvent*) {
  pointerLock.Take();
  return true;
}

bool YGPanelBack::OnMouseLeave(tInputEvent*) {
  pointerLock.Release();
  return true;
}
