/*
 * Three panel buttons that each send one order for every selected unit in a shop: a weapon
 * upgrade, dope or pleasure. The shared OnExecute checks that the panel's subject is a building of
 * the button's type. It then hands over the order that the subclass's MakeOrder builds for the
 * local player and that shop's Tid.
 */
#include "game/interface/YGInfoUpgradeAll.h"

#include "base/DebugFormat.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"

void YGInfoBuyAllButton::OnExecute() {
  // The base handling runs before any check, whether or not an order follows.
  YGInfoOrderButton::OnExecute();
  InterfaceGuarded(
      [&] { DebugPrint("(INT) Unhandled exception during %s::OnExecute()\n", GetClassName()); },
      [&] {
        YGInfoPanel* panel = Panel();
        YGThing* shop = panel != nullptr ? panel->GetSubject() : nullptr;
        // With no subject, no info, or a building of another type, nothing is sent.
        if (shop == nullptr || shop->Info == nullptr || shop->GetBuildingType() != BuildingType) {
          return;
        }
        Hand(MakeOrder(LoadedLocalPlayer(), shop->Info->Tid));
      });
}

void YGInfoUpgradeAll::Create() {
  DefineOrder(kLeft, kTop, false, "ifwupgrall", "ifwupgralls", "ifwupgralld", "bttlarge");
}

COrderPackage* YGInfoUpgradeAll::MakeOrder(int32_t player, int32_t shop) const {
  return GenerateUpgradeSelectionOrder(player, shop);
}

void YGInfoDopeAll::Create() {
  DefineOrder(kLeft, kTop, false, "ifddopeall", "ifddopealls", "ifddopealld", nullptr);
}

COrderPackage* YGInfoDopeAll::MakeOrder(int32_t player, int32_t shop) const {
  return GenerateBuyDopeSelectionOrder(player, shop);
}

void YGInfoSexAll::Create() {
  DefineOrder(kLeft, kTop, false, "ifsSexall", "ifsSexalls", "ifsSexalld", nullptr);
}

COrderPackage* YGInfoSexAll::MakeOrder(int32_t player, int32_t shop) const {
  return GenerateBuyPleasureSelectionOrder(player, shop);
}
