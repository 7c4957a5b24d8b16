#pragma once

#include <cstdint>

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoScrollSelection.h"
#include "game/interface/YGInfoUnitData.h"

class LumoSprite;

// A dose of the dope house (10, 20 or 30): pressed, it becomes the page's
// chosen dose and the page is laid out again.
class YGInfoDopeButton : public YGInfoOrderButton {
 public:
  explicit YGInfoDopeButton(int32_t amount) : Amount(amount) {}

  const char* GetClassName() const override { return "YGInfoDopeButton"; }
  bool OnMouseDown(tInputEvent* event) override;

  int32_t Amount = 0;
};

// Buys the chosen dose for the page's current unit.
class YGInfoBuyDope : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoBuyDope"; }
  bool OnMouseDown(tInputEvent* event) override;
};

// The dope house from inside: the player's units in it one at a time, the
// dope a leader holds, and the doses to buy.
class YGInfoDopeInternals : public YGInfoBuildingInternals, public YGInfoScrollSelection, public YGInfoUnitData {
 public:
  static constexpr int32_t kDoses = 3;
  // A leader holds at most this much dope.
  static constexpr int32_t kMostDope = 99;

  void Create() override;
  void Update() override;
  // Rebuilds when the current unit or a leader's dope changed.
  void Refresh() override;
  bool IsInsidePage() const override { return true; }

  // A leader's dope; 0 for other units and for none.
  static int32_t DopeOf(const YGThing* unit);

  YGInfoDopeButton* DoseButtons[kDoses] = {nullptr, nullptr, nullptr};  // items of the panel
  YGInfoDopeButton* ChosenDose = nullptr;
  YGInfoBuyDope* BuyButton = nullptr;
  LumoSprite* PossessionCaption = nullptr;
  LumoSprite* AmountCaption = nullptr;
  LumoSprite* MostCaption = nullptr;
  tInfoText DopeText;
  tInfoText DoseText;
  tInfoText PriceText;
  // What the page showed last, to notice changes.
  YGThing* UnitShown = nullptr;
  int32_t DopeShown = -1;
};
