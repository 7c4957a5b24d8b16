/*
 * Each repeat applies the typed names, then steps the colour, then shows page 11 again, which the
 * level's page table enters as the identity page.
 */
#include "game/menus/YGMenuIDColorButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuIDColorButton::GetClassName() const { return "YGMenuIDColorButton"; }

void YGMenuIDColorButton::RepeatAction() {
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ApplyNames();
  MenuLevel->StepColour(Setting, Step);
  MenuLevel->ShowPage(11);
}
