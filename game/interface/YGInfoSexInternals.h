#pragma once

#include <cstdint>

#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoBuildingInternals.h"
#include "game/interface/YGInfoOrderButton.h"
#include "game/interface/YGInfoScrollSelection.h"

class LumoSprite;
class YGChickScroll;
class YGInfoStatBar;

// The whore house's buttons: pleasure for the page's current unit, and an
// escort of the chosen quality.
class YGInfoFuckButton : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGInfoFuckButton"; }
  bool OnMouseDown(tInputEvent* event) override;
};

class YGHireEscortButton : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGHireEscortButton"; }
  bool OnMouseDown(tInputEvent* event) override;
};

// The whore house from inside: the player's units in it, pleasure for the
// one shown, and escorts of three qualities to hire. The page stays with
// no unit inside, so an escort can still be hired.
class YGInfoSexInternals : public YGInfoBuildingInternals, public YGInfoScrollSelection {
 public:
  static constexpr int32_t kQualities = 3;
  static constexpr int32_t kStatBars = 6;
  static constexpr int32_t kPleasurePrice = 25;
  // The houses' stock of escorts and suits.
  static constexpr int32_t kStock = 5;

  struct tQuality {
    int32_t flirts;
    int32_t price;
    int32_t endurance;
  };
  static constexpr tQuality kQualityTable[kQualities] = {{2, 200, 30}, {4, 500, 45}, {8, 1000, 60}};

  void Create() override;
  void Update() override;
  bool IsInsidePage() const override { return true; }

  // The quality one step on (+1 or -1), kept within 0..2; the page is laid
  // out again.
  void ChangeQuality(int32_t step);

  int32_t Quality = 0;
  YGInfoFuckButton* PleasureButton = nullptr;  // items of the panel
  YGHireEscortButton* EscortButton = nullptr;
  YGChickScroll* QualityBackwards = nullptr;
  YGChickScroll* QualityForwards = nullptr;
  LumoSprite* EscortPictures[kQualities] = {nullptr, nullptr, nullptr};
  LumoSprite* Captions[3] = {nullptr, nullptr, nullptr};
  YGInfoStatBar* StatBars[kStatBars] = {};
  tInfoText PleasurePriceText;
  tInfoText EscortPriceText;
  tInfoText AvailableText;
  tInfoText FlirtsText;
  tInfoText EnduranceText;

 protected:
  // The unit list's arrows flank the pleasure button, which stands where
  // the other inside pages put them.
  bool UsesSecondPlacement() const override { return true; }
};
