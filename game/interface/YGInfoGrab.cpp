/*
 * Runs the shack's grab button. HasGoodsFor answers whether the shack's stock holds something that
 * a selected unit inside can still use. OnExecute works on the panel's subject, and only when it
 * is a shack. If the shack holds dope, it first hands one buy order for all of that dope to the
 * first selected leader inside. It then always hands an upgrade-selection order for the shack. The
 * body runs under InterfaceGuarded, which logs an exception.
 */
#include "game/interface/YGInfoGrab.h"

#include "base/DebugFormat.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitTypes.h"


void YGInfoGrab::Create() {
  DefineOrder(kLeft, kTop, false, "ifwsgraba", "ifwsgrabb", "ifwsgrabc", nullptr);
}

bool YGInfoGrab::HasGoodsFor(const YGThing& shack) {
  const auto* stock = shack.Info != nullptr ? shack.Info->AsShackInfo() : nullptr;
  if (stock == nullptr) {
    return false;
  }
  // The sum is taken in 64 bits, so five large counts can't overflow before the test.
  const int64_t total = static_cast<int64_t>(stock->WeaponCount) + stock->Guns + stock->Ammo +
                        stock->Molotovs + stock->Dope;
  if (total <= 0) {
    return false;
  }
  for (YGThing* unit : YGInfoBuildingDetails::SelectedInside(shack)) {
    // A unit whose weapon level already reaches the shack's grade is skipped. With grade 3, a
    // level-2 leader counts only if Guns > 0, and a level-2 yobbozer only if Ammo > 0.
    if (YGInfoPanel::WeaponLevelOf(unit) >= stock->WeaponGrade) {
      continue;
    }
    const int32_t type = YGInfoPanel::UnitTypeOf(unit);
    const int32_t held = type == UnitType::kLeader     ? stock->Guns
                         : type == UnitType::kYobbozer ? stock->Ammo
                                                 : stock->WeaponCount;
    if (held > 0) {
      return true;
    }
  }
  return false;
}

void YGInfoGrab::OnExecute() {
  // The base button's OnExecute runs first, outside the guard.
  YGInfoOrderButton::OnExecute();
  InterfaceGuarded(
      [&] { DebugPrint("(INT) Unhandled exception during YGInfoGrab::OnExecute()\n"); },
      [&] {
        YGInfoPanel* panel = Panel();
        YGThing* shack = panel != nullptr ? panel->GetSubject() : nullptr;
        // Any subject other than a shack with info leaves both orders unsent.
        if (shack == nullptr || shack->Info == nullptr ||
            shack->GetBuildingType() != YGInfoBuildingDetails::kShack) {
          return;
        }
        const auto* stock = shack->Info->AsShackInfo();
        const int32_t dope = stock != nullptr ? stock->Dope : 0;
        // Only one leader gets the dope, the first in selection order that is inside this shack,
        // and it gets the whole amount.
        if (dope > 0) {
          // The first leader in the order of selection.
          for (YGThing* unit : YGInfoPanel::SelectionList()) {
            if (YGInfoPanel::UnitTypeOf(unit) == UnitType::kLeader && unit->Container == shack) {
              Hand(GenerateBuyDopeLeaderOrder(LoadedLocalPlayer(), shack->Info->Tid, unit->Info->Tid,
                                              dope));
              break;
            }
          }
        }
        // The upgrade order is sent whether or not there was dope.
        Hand(GenerateUpgradeSelectionOrder(LoadedLocalPlayer(), shack->Info->Tid));
      });
}
