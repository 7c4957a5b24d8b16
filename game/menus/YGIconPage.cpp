#include "game/menus/YGIconPage.h"

#include "framework/LumoGraphicNode.h"

const char* YGIconPage::GetClassName() const { return "YGIconPage"; }

void YGIconPage::DefineIcon(int32_t left, int32_t top, const char* name) {
  DefineWithGraphic(left, top, name, nullptr, false);
  // The shirt and the badge stand on the key colour.
  if (Graphic != nullptr) {
    Graphic->SetTransparent();
  }
  SetInput(false);
}

bool YGIconPage::HasIconSize() const {
  return Background != nullptr && Background->Width == kIconSide && Background->Height == kIconSide;
}
