/*
 * Shows the hotel's inside page with one suit for hire: its pictures, its price, how many suits
 * the hotel still holds out of five, and a recruit button. Create lays out the items once. Update,
 * run after it, shows them and enables recruiting only when the player can pay and a suit is left.
 */
#include "game/interface/YGInfoSuitInternals.h"

#include "base/DebugFormat.h"
#include "framework/LumoSprite.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGRecruitSuitButton.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/LogicQueries.h"

void YGInfoSuitInternals::Create() {
  CreateFrame("ifbtthotela", "ifbtthotelb", nullptr);
  // The frame above is set up on every call, but the items are made only on the first.
  if (RecruitButton != nullptr) {
    return;
  }
  Portrait = AddInfoPicture("HI04", 45, 35);
  Pose = AddInfoPicture("ifup04", 166, 18);
  Case = AddInfoPicture("bombcase", 242, 29);
  PriceText.Create(44, 91, 50, 10, Font7W());
  AvailableCaption = AddInfoPicture("IFBISCURAVAILABLE", 110, 44);
  AvailableText.Create(139, 75, 25, 10, Font7W());
  RecruitButton = new YGRecruitSuitButton;
  RecruitButton->DefineOrder(35, 73, true, "BTTReca", "BTTRecb", "BTTRecc", "bttlarge");
}

void YGInfoSuitInternals::Update() {
  try {
    ShowFrame();
    SetTitleLeft("IFBISTITLEFT");
    ShowItem(Portrait, true);
    ShowItem(Pose, true);
    ShowItem(Case, true);
    const int32_t price = GetUnitCost(kSuitType);
    PriceText.Show(InfoFormat("$%d", static_cast<int>(price)));
    ShowItem(AvailableCaption, true);
    const auto* hotel = Subject != nullptr && Subject->Info != nullptr ? Subject->Info->AsBuildingInfo() : nullptr;
    const int32_t available = hotel != nullptr ? hotel->SuitChick : 0;
    // Both conditions must hold. With $250 against a price of 300, or with no suit left, the
    // button is disabled.
    if (YGInfoOrderButton::Money() >= price && available != 0) {
      RecruitButton->Enable();
    } else {
      RecruitButton->Disable();
    }
    AvailableText.Show(InfoFormat("%d/%d", static_cast<int>(available), static_cast<int>(kStock)));
    ShowItem(RecruitButton, true);
  } catch (...) {
    // Logs which page failed, then rethrows so the caller still gets the exception.
    DebugPrint("(INT) Unhandled exception during YGInfoSuitInternals::Update()\n");
    throw;
  }
}
