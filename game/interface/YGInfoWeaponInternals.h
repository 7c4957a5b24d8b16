#pragma once

#include <array>
#include <cstdint>

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoScrollSelection.h"
#include "game/interface/YGInfoUnitData.h"

class LumoSequenceList;
class LumoSprite;
class YGInfoWeaponInternals;

// The weapon shop's buttons for the page's current unit: the next weapon
// level, and a refill of the ammunition.
class YGInfoWeaponBuy : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoWeaponBuy"; }
  bool OnMouseDown(tInputEvent* event) override;
};

class YGInfoWeaponAmmo : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoWeaponAmmo"; }
  bool OnMouseDown(tInputEvent* event) override;
};

// The weapon shop from inside: the player's units in it one at a time,
// with the current weapon level, the next level's figures and price, and
// the ammunition of leaders and yobbozers.
class YGInfoWeaponInternals : public YGInfoBuildingInternals, public YGInfoScrollSelection, public YGInfoUnitData {
 public:
  // Ammunition a full leader and a full yobbozer carry.
  static constexpr int32_t kLeaderAmmo = 6;
  static constexpr int32_t kYobbozerAmmo = 3;

  void Create() override;
  void Update() override;
  // Rebuilds when the current unit or its weapon level changed.
  void Refresh() override;
  bool IsInsidePage() const override { return true; }

  YGInfoWeaponBuy* BuyButton = nullptr;  // items of the panel
  YGInfoWeaponAmmo* AmmoButton = nullptr;
  LumoSprite* CurrentLevelCaption = nullptr;
  LumoSprite* Grade = nullptr;  // the current weapon grade
  // The grade looks by 4 x unit type + weapon level: sequences of Grade.
  std::array<LumoSequenceList*, YGInfoPanel::kWeaponIcons> GradeLooks{};
  LumoSprite* NextCaptions[3] = {nullptr, nullptr, nullptr};
  LumoSprite* NextIcon = nullptr;
  LumoSprite* AmmoCaption = nullptr;
  tInfoText HealthDamageText;
  tInfoText ConsDamageText;
  tInfoText PriceText;
  tInfoText AmmoPriceText;
  tInfoText AmmoText;
  // What the page showed last, to notice changes.
  YGThing* UnitShown = nullptr;
  int32_t LevelShown = -1;

 private:
  void ShowGrade(int32_t type, int32_t level);
  void ShowNextLevel(int32_t type, int32_t level);
  void ShowAmmunition(YGThing& unit, int32_t type, int32_t level);
  void HideUnitParts();
};
