/*
 * Builds and runs one weapon-level select button. Create names its three looks from the level and
 * places it at that level's left edge. A click, if enabled, runs SelectLevel under the interface
 * guard. SelectLevel collects the units inside the panel's subject building whose weapon level
 * equals this button's, and hands them to SelectUnits with the mode taken from the key flags,
 * unless the tutorial refuses.
 */
#include "game/interface/YGInfoSelectWeaponLevel.h"

#include <cstdio>
#include <vector>

#include "base/DebugFormat.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "runtime/Input.h"

void YGInfoSelectWeaponLevel::Create() {
  // An out-of-range level falls back to 0, so kLefts is never indexed past its four entries; Level
  // itself is left unchanged.
  const int32_t level = Level >= 0 && Level < kLevels ? Level : 0;
  char normal[8] = "";
  char hot[8] = "";
  char pressed[8] = "";
  // Level 2 gives "ifw2", "ifw2s" and "ifw2d"; eight bytes hold each name.
  std::snprintf(normal, sizeof normal, "ifw%d", static_cast<int>(level));
  std::snprintf(hot, sizeof hot, "ifw%ds", static_cast<int>(level));
  std::snprintf(pressed, sizeof pressed, "ifw%dd", static_cast<int>(level));
  DefineOrder(kLefts[level], kTop, false, normal, hot, pressed, "bttsmall");
}

bool YGInfoSelectWeaponLevel::OnMouseClick(tInputEvent* event) {
  if (event == nullptr || !Enabled) {
    return true;
  }
  InterfaceGuarded(
      [&] {
        DebugPrint("(INT) Unhandled exception during YGInfoSelectWeaponLevel::OnMouseClick(%u)\n",
                   event->Flags);
      },
      [&] { SelectLevel(event->Flags); });
  return true;
}

void YGInfoSelectWeaponLevel::SelectLevel(uint32_t keyFlags) {
  YGInfoPanel* panel = Panel();
  YGThing* building = panel != nullptr ? panel->GetSubject() : nullptr;
  if (building == nullptr) {
    return;
  }
  const tSelectMode mode = ModeOf(keyFlags);
  if (Tutorial != nullptr && !Tutorial->AllowWeaponLevel(Level, mode, building)) {
    return;
  }
  std::vector<YGThing*> units;
  for (YGThing* unit : YGInfoPanel::InsideList(building)) {
    if (YGInfoPanel::WeaponLevelOf(unit) == Level) {
      units.push_back(unit);
    }
  }
  SelectUnits(units, mode);
}
