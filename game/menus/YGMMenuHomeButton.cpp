#include "game/menus/YGMMenuHomeButton.h"

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/YGMenuLevel.h"

const char* YGMMenuHomeButton::GetClassName() const { return "YGMMenuHomeButton"; }

void YGMMenuHomeButton::DefineAt(int32_t layoutLeft, int32_t layoutTop) {
  // A blank page would be a black strip over the picture: the canvas is the
  // transparent colour and keyed with it instead.
  const sRGB transparent = Engine != nullptr ? Engine->TransparentKeyColour() : sRGB{255, 0, 255};
  Define(kLeft + layoutLeft, kTop + layoutTop, kWidth, kHeight, transparent, nullptr, true);
  if (Graphic != nullptr) {
    Graphic->SetTransparent();
  }
  SetTransparencyCheck(false);
}

bool YGMMenuHomeButton::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDown(event);
  if (MenuLevel != nullptr && MenuLevel->CurrentPage == 5) {
    MenuLevel->ShowCreditsPage();
    return true;
  }
  return handled;
}
