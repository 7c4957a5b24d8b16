#pragma once

#include <string>

#include "framework/LumoSprite.h"
#include "game/interface/InterfaceLooks.h"

class YGPanel;

// One picture of a panel's frame. A press on one of its pixels that is not
// black slides the panel open or closed; while the pointer rests on it the
// level shows the plain pointer.
class YGPanelBack : public LumoSprite {
 public:
  YGPanelBack(YGPanel* panel, const char* graphicName);

  const char* GetClassName() const override { return "YGPanelBack"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // One frame of the graphic, repeating, and input on.
  void OnPopulate() override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;

  // The press at a point of the panel's cell: toggles the panel unless the
  // pixel there is black. Answers whether it toggled.
  bool PressAt(int32_t cellX, int32_t cellY);

  std::string GraphicName;
  YGPanel* Panel = nullptr;  // referenced

 private:
  tPointerLockHold pointerLock;
};
