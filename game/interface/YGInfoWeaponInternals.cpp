/*
 * Runs the weapon shop's inside page for the unit picked in the scroll list. It shows the unit's
 * grade, the next weapon level's damage, price and icon, and its ammunition, with buy and
 * ammunition buttons that send orders for that unit in this shop. Update first hides every unit
 * part, and the Show steps bring back and enable only what applies; the unit figures are laid out
 * last. Update records the unit and weapon level it showed, so Refresh rebuilds only after either
 * changes.
 */
#include "game/interface/YGInfoWeaponInternals.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"

namespace {

// The next level's damage numbers: the row under their captions.
constexpr int32_t kNextNumbersHeight = 9;

// The row under a picture of the panel (its top when it has no picture).
int32_t BelowPicture(const LumoSprite* sprite) {
  if (sprite == nullptr) {
    return 0;
  }
  // The first entry may not be a sequence node, so it is checked with dynamic_cast. Without a
  // graphic, the height stays 0.
  const auto* frame =
      sprite->SequenceList != nullptr ? dynamic_cast<const LumoSequenceNode*>(sprite->SequenceList->first) : nullptr;
  int32_t width = 0;
  int32_t height = 0;
  if (frame != nullptr && frame->Graphic() != nullptr && frame->Graphic()->Graphic() != nullptr) {
    GetGraphicSize(frame->Graphic()->Graphic(), width, height);
  }
  // A picture at top 98 that is 7 pixels high gives row 106.
  return sprite->Top + height + 1;
}

// The page of the weapon shop, when the panel has one.
YGInfoWeaponInternals* WeaponPage() {
  return InfoPageAs<YGInfoWeaponInternals>(YGInfoPanel::kWeaponInternals);
}

}  // namespace

// ---- The buttons ----

bool YGInfoWeaponBuy::OnMouseDown(tInputEvent*) {
  YGInfoWeaponInternals* page = WeaponPage();
  // Returns true in every case. When the button is disabled or the weapon page can't be found,
  // nothing is sent.
  if (!Enabled || page == nullptr) {
    return true;
  }
  YGThing* unit = page->CurrentUnit();
  if (unit != nullptr && page->Subject != nullptr) {
    // The shop is the page's subject and the unit is its current one, both passed as InfoThingId.
    Hand(GenerateUpgradeUnitOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), InfoThingId(unit)));
  }
  return true;
}

bool YGInfoWeaponAmmo::OnMouseDown(tInputEvent*) {
  YGInfoWeaponInternals* page = WeaponPage();
  if (!Enabled || page == nullptr) {
    return true;
  }
  YGThing* unit = page->CurrentUnit();
  if (unit != nullptr && page->Subject != nullptr) {
    Hand(GenerateBuyAmmoUnitOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), InfoThingId(unit)));
  }
  return true;
}

// ---- The page ----

void YGInfoWeaponInternals::Create() {
  // The three bases are created in this order before the page's own items, which are made only
  // once.
  YGInfoBuildingInternals::Create();
  YGInfoScrollSelection::Create();
  YGInfoUnitData::Create();
  if (BuyButton != nullptr) {
    return;
  }
  BuyButton = new YGInfoWeaponBuy;
  BuyButton->DefineOrder(15, 27, true, "ifwbttbuya", "ifwbttbuyb", "ifwbttbuyc", "bttlarge");
  AmmoButton = new YGInfoWeaponAmmo;
  AmmoButton->DefineOrder(15, 53, true, "ifwbttamma", "ifwbttammb", "ifwbttammc", "ifwbttamm");
  PriceText.Create(50, 29, 26, 10, Font7W());
  NextIcon = AddInfoPicture(nullptr, 76, 27);
  AmmoPriceText.Create(50, 55, 26, 10, Font7W());
  AmmoText.Create(50, 66, 54, 10, Font7W());
  AmmoCaption = AddInfoPicture("IFBIWAMMOLABEL", 7, 78);
  NextCaptions[0] = AddInfoPicture("IFBIWATTACKDAMAGE", 7, 88);
  NextCaptions[1] = AddInfoPicture("IFBIWHEALTH", 7, 98);
  NextCaptions[2] = AddInfoPicture("IFBIWCONSC", 60, 98);
  // Each number under its caption: beside them the captions leave no room
  // in the column left of the rule.
  const int32_t numbersTop = std::max(BelowPicture(NextCaptions[1]), BelowPicture(NextCaptions[2]));
  HealthDamageText.Create(7, numbersTop, 40, kNextNumbersHeight, Font7W());
  ConsDamageText.Create(60, numbersTop, 40, kNextNumbersHeight, Font7W());
  CurrentLevelCaption = AddInfoPicture("IFBIWCURRENTLVL", 112, 28);
  Grade = AddInfoPicture(nullptr, 112, 76);
  // The unit page's grade pictures, by the same frame numbers.
  for (int32_t type = 0; type < YGInfoPanel::kUnitTypes; ++type) {
    for (int32_t level = 0; level < YGInfoPanel::kWeaponLevels; ++level) {
      const std::string grade = YGInfoPanel::GradeName(type, level);
      // Indexed like the unit page's grade frames. An empty name leaves a null look, which
      // ShowGrade skips.
      GradeLooks[static_cast<size_t>(YGInfoPanel::kWeaponLevels * type + level)] =
          grade.empty() ? nullptr : AppendInterfaceLook(*Grade, grade.c_str(), 0, 0, -1);
    }
  }
}

void YGInfoWeaponInternals::Update() {
  try {
    // When FillUnitList returns false, nothing here is shown or recorded.
    if (!FillUnitList(true)) {
      return;
    }
    ShowFrame();
    YGInfoScrollSelection::Update();
    YGThing* unit = CurrentUnit();
    // Stored for Refresh, which compares them with the current unit and level.
    UnitShown = unit;
    LevelShown = YGInfoPanel::WeaponLevelOf(unit);
    // Everything unit-specific is hidden and both buttons disabled. The Show calls below bring
    // back only what applies.
    HideUnitParts();
    if (unit != nullptr) {
      const int32_t type = YGInfoPanel::UnitTypeOf(unit);
      const int32_t level = LevelShown;
      SetTitleMid("IFBIWTITMID");
      ShowItem(CurrentLevelCaption, true);
      ShowGrade(type, level);
      ShowNextLevel(type, level);
      ShowAmmunition(*unit, type, level);
    }
    // Set after the shop parts, so a null unit also hides the figures.
    Unit = unit;
    YGInfoUnitData::Update();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoWeaponInternals::Update()\n");
    throw;
  }
}

void YGInfoWeaponInternals::ShowGrade(int32_t type, int32_t level) {
  const int32_t frame = YGInfoPanel::kWeaponLevels * type + level;
  // The frame is used only after the checks that keep it inside GradeLooks.
  if (type < 0 || type >= YGInfoPanel::kUnitTypes || level < 0 || level >= YGInfoPanel::kWeaponLevels ||
      GradeLooks[static_cast<size_t>(frame)] == nullptr) {
    return;
  }
  Grade->SetSequence(GradeLooks[static_cast<size_t>(frame)]);
  ShowItem(Grade, true);
}

void YGInfoWeaponInternals::HideUnitParts() {
  for (LumoSprite* caption : NextCaptions) {
    ShowItem(caption, false);
  }
  ShowItem(CurrentLevelCaption, false);
  ShowItem(Grade, false);
  ShowItem(NextIcon, false);
  ShowItem(AmmoCaption, false);
  HealthDamageText.Hide();
  ConsDamageText.Hide();
  PriceText.Hide();
  AmmoPriceText.Hide();
  AmmoText.Hide();
  SetTitleLeft(nullptr);
  SetTitleMid(nullptr);
  // The buttons stay visible but disabled until ShowNextLevel or ShowAmmunition enables them.
  ShowItem(BuyButton, true);
  ShowItem(AmmoButton, true);
  BuyButton->Disable();
  AmmoButton->Disable();
}

void YGInfoWeaponInternals::ShowNextLevel(int32_t type, int32_t level) {
  const int32_t next = level + 1;
  // A unit at level 2 under tech level 2 shows no next level, and its buy button stays disabled.
  if (next > GetTechLevel()) {
    return;
  }
  for (LumoSprite* caption : NextCaptions) {
    ShowItem(caption, true);
  }
  HealthDamageText.Show(InfoFormat("%d", static_cast<int>(GetWeaponHealthDamage(type, next) * 100.0f)));
  ConsDamageText.Show(InfoFormat("%d", static_cast<int>(GetWeaponConsDamage(type, next) * 100.0f)));
  const int32_t price = GetWeaponCost(type, level, next);
  PriceText.Show(InfoFormat("$%d", static_cast<int>(price)));
  if (NextIcon != nullptr && InfoPanel != nullptr) {
    if (LumoSequenceList* icon = InfoPanel->GetWeaponIcon(type, next)) {
      NextIcon->SetSequence(icon);
      ShowItem(NextIcon, true);
    }
  }
  char title[40] = "";
  // Type 5 at next level 2 gives the name IFBIWTITLEFT052.
  std::snprintf(title, sizeof title, "IFBIWTITLEFT%02d%1d", static_cast<int>(type % 100), static_cast<int>(next % 10));
  SetTitleLeft(title);
  if (price <= YGInfoOrderButton::Money()) {
    BuyButton->Enable();
  }
}

void YGInfoWeaponInternals::ShowAmmunition(YGThing& unit, int32_t type, int32_t level) {
  const bool leader = unit.Info->IsLeader();
  // Only leaders and yobbozers buy ammunition here.
  if (!leader && type != UnitType::kYobbozer) {
    return;
  }
  const int32_t price = AmmoCost(InfoThingId(&unit));
  // Any of these leaves the ammunition button disabled and its texts hidden: a price of 0 or one
  // the player can't pay, a suit or chick type, or a weapon level below 1.
  if (price > YGInfoOrderButton::Money() || type == YGInfoPanel::kSuit || type == YGInfoPanel::kChick ||
      level < 1 || price == 0) {
    return;
  }
  const auto* record = unit.Info != nullptr ? unit.Info->AsUnitInfo() : nullptr;
  const int32_t ammunition = record != nullptr ? record->Ammo : 0;
  AmmoButton->Enable();
  AmmoPriceText.Show(InfoFormat("$%d", static_cast<int>(price)));
  ShowItem(AmmoCaption, true);
  // The cap is kLeaderAmmo for leaders, else kYobbozerAmmo. For example, 3 rounds under a cap of 8
  // would read 3(8 max).
  AmmoText.Show(InfoFormat("%d(%d max)", static_cast<int>(ammunition),
                           static_cast<int>(leader ? kLeaderAmmo : kYobbozerAmmo)));
}

void YGInfoWeaponInternals::Refresh() {
  YGThing* unit = CurrentUnit();
  // Rebuilds only when the current unit or its weapon level differs from the last Update, for
  // example after an upgrade lifts level 1 to 2.
  if (unit != UnitShown || YGInfoPanel::WeaponLevelOf(unit) != LevelShown) {
    Update();
  }
}
