/*
 * Sets up the shared frame of building inside pages: CreateFrame makes the back button and two
 * vertical rules, doing nothing once BackButton exists, and Update shows all three.
 */
#include "game/interface/YGInfoBuildingInternals.h"

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBackButton.h"

void YGInfoBuildingInternals::Create() { CreateFrame("ifbttshopa", "ifbttshopb", "ifbttshopc"); }

void YGInfoBuildingInternals::CreateFrame(const char* normal, const char* hot, const char* pressed) {
  if (BackButton != nullptr) {
    return;
  }
  BackButton = new YGInfoBackButton;
  BackButton->DefineOrder(kBackLeft, kBackTop, true, normal, hot, pressed, "bttlarge");
  Rules[0] = AddInfoPicture("linevert", 105, 19);
  Rules[1] = AddInfoPicture("linevert", 218, 19);
}

void YGInfoBuildingInternals::Update() { ShowFrame(); }

void YGInfoBuildingInternals::ShowFrame() {
  ShowItem(BackButton, true);
  ShowItem(Rules[0], true);
  ShowItem(Rules[1], true);
}
