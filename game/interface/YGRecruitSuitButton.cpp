/*
 * An info-page button whose enabled press hands a buy-suit order for the info subject from the
 * local player. With no subject nothing is sent, and every press still counts as handled.
 */
#include "game/interface/YGRecruitSuitButton.h"

#include "base/DebugFormat.h"
#include "game/YGLevel.h"
#include "game/interface/InfoPageParts.h"
#include "logic/core/OrderBuilders.h"

bool YGRecruitSuitButton::OnMouseDown(tInputEvent*) {
  if (!Enabled) {
    return true;
  }
  try {
    if (YGThing* subject = InfoSubject()) {
      Hand(GenerateBuySuitOrder(LoadedLocalPlayer(), InfoThingId(subject)));
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGRecruitSuitButton::OnMouseDown()\n");
    throw;
  }
  return true;
}
