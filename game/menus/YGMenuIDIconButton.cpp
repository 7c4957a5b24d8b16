/*
 * Each repeat applies the typed names before stepping the badge. Unlike the colour arrow, it shows
 * no page afterwards.
 */
#include "game/menus/YGMenuIDIconButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuIDIconButton::GetClassName() const { return "YGMenuIDIconButton"; }

void YGMenuIDIconButton::RepeatAction() {
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ApplyNames();
  MenuLevel->StepBadge(Setting, Step);
}
