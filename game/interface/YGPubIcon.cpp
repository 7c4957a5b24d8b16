/*
 * Shows one recruit unit type in the pub's info page: the type's portraits become the button
 * looks, and a small count page, added to the info panel and referenced by the icon, sits under
 * it. Each frame the count is read from the subject pub's info and rewritten only when it changed.
 * Choosing the icon hands the type to the pub internals page unless the tutorial refuses.
 */
#include "game/interface/YGPubIcon.h"

#include <cstdio>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoPubInternals.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/BuildingInfo.h"

namespace {

// Only a subject of this building type gets its count read; any other leaves the page as it was.
constexpr int32_t kPubIconPubType = 3;
constexpr int32_t kMostShown = 99;
constexpr sRGB kCountBackground{0, 0, 0};

}  // namespace

YGPubIcon::YGPubIcon(int32_t unitType) : UnitType(unitType) {}

// Forgets the count page when it is freed, so later frames and animation calls skip it.
void YGPubIcon::OnAbortReferenceTo(LumoObject* other) {
  if (other == CountPage) {
    CountPage = nullptr;
  }
  YGInfoOrderButton::OnAbortReferenceTo(other);
}

void YGPubIcon::OnPopulate() {
  YGInfoOrderButton::OnPopulate();
  char plain[8] = "";
  char emphasised[8] = "";
  // Names come from the type's last two digits: type 5 gives HI05 and HI05S, type 112 gives HI12.
  std::snprintf(plain, sizeof plain, "HI%02d", static_cast<int>(UnitType % 100));
  std::snprintf(emphasised, sizeof emphasised, "HI%02dS", static_cast<int>(UnitType % 100));
  SetNormalLook(AppendInterfaceLook(*this, plain, 0, 0, -1));
  LumoSequenceList* chosen = AppendInterfaceLook(*this, emphasised, 0, 0, -1);
  SetHotLook(chosen);
  SetDisabledLook(chosen);
  UpdateLookAtCursor();
  // Made only once; a later OnPopulate keeps the page and only resets what it shows.
  if (CountPage == nullptr) {
    CountPage = new LumoPage;
    YGInfoFiller::AddItem(CountPage);
    LumoFontNode* font = YGInfoFiller::Panel != nullptr ? YGInfoFiller::Panel->PanelFont : nullptr;
    CountPage->Define(Left, Top + kCountDrop, kCountWidth, kCountHeight, kCountBackground, font, true);
    // Starts without animation; OnForceAnimation turns it on together with the icon.
    CountPage->PreventAnimation();
    AddReference(CountPage);
  }
  // -1 and an empty text, so the next frame writes any count of 0 or more.
  CountShown = -1;
  CountTextShown.clear();
}

// Examples: 7 gives 07, 99 gives 99, 100 gives 99+, and -3 is written as 00.
std::string YGPubIcon::CountText(int32_t count) {
  if (count > kMostShown) {
    return "99+";
  }
  char text[8] = "";
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(count < 0 ? 0 : count));
  return text;
}

void YGPubIcon::OnSelectFrame() {
  YGInfoOrderButton::OnSelectFrame();
  YGThing* subject = InfoSubject();
  if (subject == nullptr || subject->GetBuildingType() != kPubIconPubType) {
    return;
  }
  auto* pub = subject->Info != nullptr ? subject->Info->AsPubInfo() : nullptr;
  // A pub without pub info counts as 0.
  const int32_t count = pub != nullptr ? pub->CountAvailableHC(UnitType) : 0;
  // An unchanged count is not written again.
  if (count == CountShown) {
    return;
  }
  CountShown = count;
  CountTextShown = CountText(count);
  if (CountPage != nullptr) {
    CountPage->ClearPage();
    CountPage->WriteFormatted("%s", CountTextShown.c_str());
  }
}

void YGPubIcon::OnForceAnimation() {
  YGInfoOrderButton::OnForceAnimation();
  if (CountPage != nullptr) {
    CountPage->ForceAnimation();
  }
}

void YGPubIcon::OnPreventAnimation() {
  YGInfoOrderButton::OnPreventAnimation();
  if (CountPage != nullptr) {
    CountPage->PreventAnimation();
  }
}

void YGPubIcon::OnExecute() {
  // Anything thrown is logged with the unit type and thrown on.
  try {
    YGThing* subject = InfoSubject();
    if (Tutorial != nullptr && !Tutorial->AllowPubIcon(InfoThingId(subject), UnitType)) {
      return;
    }
    if (auto* page = InfoPageAs<YGInfoPubInternals>(YGInfoPanel::kPubInternals)) {
      page->SetUnitType(UnitType);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGPubIcon::OnExecute() (UnitType=%d)\n", static_cast<int>(UnitType));
    throw;
  }
}
