#pragma once

#include <cstdint>

#include "framework/LumoCell.h"

class LumoFontNode;

// A sliding panel of the game screen: a cell that lies at its open or its
// closed placement. A negative left or top counts from the right or bottom
// screen edge, a negative width or height reaches to that edge less the
// value. A closed placement without a width or a height hides the panel.
// Panels chain: opening a panel opens its parent, closing one closes its
// child.
class YGPanel : public LumoCell {
 public:
  // A placement as given, before it is resolved against the screen.
  struct tPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
  };

  YGPanel();

  const char* GetClassName() const override { return "YGPanel"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // Opens or closes the panel as it stands, then loads the panel font.
  void OnPopulate() override;

  virtual void Close();
  virtual void Open();

  // The parent's child becomes this panel; null leaves the chain.
  void SetParentPanel(YGPanel* parent);
  void SetOpenPlacement(int32_t left, int32_t top, int32_t width, int32_t height);
  // Height before width, as the closed strips are given.
  void SetClosedPlacement(int32_t left, int32_t top, int32_t height, int32_t width);
  // The placement on a screen of that size.
  static tPlacement Resolve(const tPlacement& placement, int32_t screenWidth, int32_t screenHeight);

  bool Opened = false;
  tPlacement OpenPlacement;
  tPlacement ClosedPlacement;
  YGPanel* ParentPanel = nullptr;  // referenced
  YGPanel* ChildPanel = nullptr;   // referenced
  LumoFontNode* PanelFont = nullptr;

 private:
  void PlaceAt(const tPlacement& placement);
};
