/*
 * On a click, selects the units inside the shown building or vehicle. The select mode comes from
 * the click's key flags, and a tutorial may refuse.
 */
#include "game/interface/YGInfoSelectAll.h"

#include "base/DebugFormat.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"

void YGInfoSelectAll::Create() {
  DefineOrder(kLeft, kTop, false, "BTTSela", "BTTSelb", "BTTSelc", "bttlarge");
}

bool YGInfoSelectAll::OnMouseClick(tInputEvent* event) {
  if (event == nullptr || !Enabled) {
    return true;
  }
  // A null event or a disabled button selects nothing, and every path returns true.
  InterfaceGuarded(
      [&] { DebugPrint("(INT) Unhandled exception during YGInfoSelectAll::OnMouseClick(%u)\n", event->Flags); },
      [&] { SelectInside(event->Flags); });
  return true;
}

void YGInfoSelectAll::SelectInside(uint32_t keyFlags) {
  YGInfoPanel* panel = Panel();
  YGThing* subject = panel != nullptr ? panel->GetSubject() : nullptr;
  // Only a building or a vehicle holds units to select; a unit's own page
  // has none.
  if (subject == nullptr || subject->Info == nullptr ||
      (subject->GetBuildingType() == 0 && !subject->Info->IsVehicle())) {
    return;
  }
  // The subject test runs first, then the tutorial check, before any unit is selected.
  const tSelectMode mode = ModeOf(keyFlags);
  if (Tutorial != nullptr && !Tutorial->AllowSelectAll(mode, subject)) {
    return;
  }
  SelectUnits(YGInfoPanel::InsideList(subject), mode);
}
