#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class LumoGraphicNode;

// A page of the menus that shows the piece of the backdrop under it: the
// graphic it lies on (a page header, whose corner is at the header's place),
// or the menus' screen backdrop. With an alpha mask the menu colour is
// blended in through it. A mouse down clicks like a press button: the click
// sound, one engine pass so the page's look shows, then its own handling.
class YGMenuPage : public LumoPage {
 public:
  const char* GetClassName() const override;

  // The graphic the page lies on (none: the screen backdrop) and an alpha
  // mask's name (none: no mask).
  void SetBackdrop(LumoGraphicNode* backdrop, const char* maskName);
  // Fills the page's graphic from the backdrop under it, then blends the
  // mask in; nothing without a graphic or a backdrop.
  void UpdateBackdrop();

  // Shown: the backdrop is copied in again.
  void OnStartAnimation() override;
  bool DoMouseDown(tInputEvent* event) override;

  LumoGraphicNode* BackdropGraphic = nullptr;  // not owned
  char MaskName[64] = "";
  int32_t ClickSound = 0;  // a menu sound entry, 0 none
};
