/*
 * An options-page switch drawn on the page's picture: Build makes this page a six-pixel click area
 * and inserts a separate mark page after it in the same cell. The mark shows only while the switch
 * is ticked and the box is animating, and forcing or preventing the box's animation shows or hides
 * it. A mouse-down flips the state and reports it with the setting number, while SetTicked only
 * stores and redraws.
 */
#include "game/menus/YGOptionsCB.h"

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"

const char* YGOptionsCB::GetClassName() const { return "YGOptionsCB"; }

void YGOptionsCB::Build(int32_t left, int32_t top, int32_t setting, bool ticked) {
  Setting = setting;
  Ticked = ticked;
  // The box is drawn on the page's picture: the page itself only takes the
  // clicks, on every one of its pixels.
  const sRGB transparent = Engine != nullptr ? Engine->TransparentKeyColour() : kMenuMagenta;
  DefineMenuInputArea(this, left, top, kSize, kSize, transparent);
  if (LumoCell* cell = Cell()) {
    auto* mark = new LumoPage;
    cell->InsertAfter(this, mark);
    mark->DefineWithGraphic(left + 1, top + 1, "mnx", nullptr, false);
    SeeThroughMenuPage(mark);
    mark->PreventAnimation();
    Keep(Mark, static_cast<LumoPage*>(mark));
  }
  PreventAnimation();
}

void YGOptionsCB::ShowMark() { ShowMenuWidget(Mark, Ticked && Animating); }

void YGOptionsCB::SetTicked(bool ticked) {
  Ticked = ticked;
  ShowMark();
}

void YGOptionsCB::DoForceAnimation() {
  LumoPage::DoForceAnimation();
  ShowMenuWidget(Mark, Ticked);
}

void YGOptionsCB::DoPreventAnimation() {
  ShowMenuWidget(Mark, false);
  LumoPage::DoPreventAnimation();
}

bool YGOptionsCB::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDown(event);
  // The flip happens whether or not the base page handled the click, so every mouse-down toggles.
  Ticked = !Ticked;
  ShowMark();
  if (MenuLevel != nullptr) {
    MenuLevel->OptionToggled(Setting, Ticked);
  }
  return handled;
}

void YGOptionsCB::OnAbortReferenceTo(LumoObject* other) {
  if (other == Mark) {
    Mark = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}
