#pragma once

#include <cstdint>
#include <string>

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "game/interface/YGInfoOrderButton.h"

class LumoSprite;
class YGBeerSlider;
class YGPubIcon;
class YGPubRoundBell;

// The pub inside page's recruit button: buys one recruit of the chosen
// type. It tests every frame whether the player can.
class YGInfoBuyButton : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoBuyButton"; }
  // The test runs every game frame, not only those the look animates in.
  bool IsFrameDue() override { return true; }
  // Enables or disables itself when the state changes.
  void OnSelectFrame() override;
  bool OnMouseDown(tInputEvent* event) override;

  // A subject that is a shop, a chosen type, money for it and a recruit of
  // it left in the pub.
  static bool CanBuy();
  // With a pub and a chosen type, the warning that says why the recruit
  // cannot be bought; empty when it can, or when there is nothing to buy.
  static std::string Refusal();
};

// The pub from inside: the recruits it offers, the chosen type's figures
// and price, and the beer hand-out with its bell.
class YGInfoPubInternals : public YGInfoBuildingInternals {
 public:
  static constexpr int32_t kRecruitTypes = 5;
  // The unit types of the recruit icons, in their order on the page.
  static constexpr int32_t kRecruitTypeList[kRecruitTypes] = {1, 2, 12, 7, 9};

  void Create() override;
  void Update() override;

  // The chosen unit type (0 none); the page is laid out again.
  void SetUnitType(int32_t unitType);
  // The caption of a unit type's special skill; null for types without.
  static const char* SpecialCaption(int32_t unitType);

  int32_t UnitType = 0;  // the chosen type, 0 for none
  YGInfoBuyButton* BuyButton = nullptr;  // items of the panel
  YGBeerSlider* Slider = nullptr;
  YGPubRoundBell* Bell = nullptr;
  YGPubIcon* Icons[kRecruitTypes] = {};
  LumoSprite* Portrait = nullptr;
  LumoSprite* NoneChosenCaption = nullptr;
  LumoSprite* BeerCaptions[2] = {nullptr, nullptr};
  LumoSprite* FigureCaptions[3] = {nullptr, nullptr, nullptr};
  LumoSprite* SpecialLabel = nullptr;
  // The special labels by unit type (1-12): sequences of SpecialLabel.
  LumoSequenceList* SpecialLooks[13] = {};
  tInfoText BeerPriceText;
  tInfoText AttackText;
  tInfoText DefenceText;
  tInfoText PriceText;

 private:
  void ShowChosenType(int32_t unitType);
  void HideChosenType();
};
