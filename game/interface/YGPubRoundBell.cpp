/*
 * An info-page bell button that hands a give-beer order for the info subject at the subject's
 * ShopCounter price. OnPopulate takes the click sound over as BellSound, holding a reference that
 * OnAbortReferenceTo drops. It also clears the base's click sound and disabled look. Each frame
 * OnSelectFrame matches Enabled to Affordable. An enabled press orders only for a subject of the
 * pub building type, and only when the tutorial allows it; the bell sounds on every enabled press,
 * whether or not an order went out.
 */
#include "game/interface/YGPubRoundBell.h"

#include "base/DebugFormat.h"
#include "framework/LumoSoundNode.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/OrderBuilders.h"

namespace {

constexpr int32_t kPubRoundBellPubType = 3;

}  // namespace

void YGPubRoundBell::OnAbortReferenceTo(LumoObject* other) {
  if (other == BellSound) {
    BellSound = nullptr;
  }
  YGInfoOrderButton::OnAbortReferenceTo(other);
}

void YGPubRoundBell::OnPopulate() {
  YGInfoOrderButton::OnPopulate();
  // Taken only while unset, so populating again adds no second reference.
  if (BellSound == nullptr && ClickSound != nullptr) {
    BellSound = ClickSound;
    AddReference(BellSound);
  }
  SetClickSound(nullptr);
  SetDisabledLook(nullptr);
}

bool YGPubRoundBell::Affordable() {
  YGThing* subject = InfoSubject();
  // Money equal to the price is enough: with a price of 50, money 50 enables the bell and 49
  // disables it.
  return subject != nullptr && InfoPanel->Page(YGInfoPanel::kPubInternals) != nullptr &&
         Money() >= subject->ShopCounter;
}

void YGPubRoundBell::OnSelectFrame() {
  YGInfoOrderButton::OnSelectFrame();
  const bool affordable = Affordable();
  // Enable and Disable run only when the state changes, not every frame.
  if (affordable && !Enabled) {
    Enable();
  } else if (!affordable && Enabled) {
    Disable();
  }
}

bool YGPubRoundBell::OnMouseDown(tInputEvent*) {
  // A disabled press is still reported as handled.
  if (!Enabled) {
    return true;
  }
  try {
    YGThing* subject = InfoSubject();
    if (subject != nullptr && subject->GetBuildingType() == kPubRoundBellPubType) {
      const int32_t price = subject->ShopCounter;
      if (Tutorial == nullptr || Tutorial->AllowRoundBell(InfoThingId(subject), price)) {
        Hand(GenerateGiveBeerOrder(LoadedLocalPlayer(), InfoThingId(subject), price));
      }
    }
    if (BellSound != nullptr) {
      BellSound->Play(this);
    }
  } catch (...) {
    // The exception is logged and rethrown, so the caller still sees it.
    DebugPrint("(INT) Unhandled exception during YGPubRoundBell::OnMouseDown()\n");
    throw;
  }
  return true;
}
