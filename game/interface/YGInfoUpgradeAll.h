#pragma once

#include <cstdint>

#include "game/interface/YGInfoOrderButton.h"

// The buttons of the shops' outside pages that buy for every selected unit
// inside the shop at once: a weapon upgrade in the weapon shop, dope in the
// dope house, pleasure in the whore house. Each sends its selection order
// only while the panel shows a shop of its kind.
class YGInfoBuyAllButton : public YGInfoOrderButton {
 public:
  static constexpr int32_t kLeft = 26;
  static constexpr int32_t kTop = 83;

  const char* GetClassName() const override { return "YGInfoBuyAllButton"; }
  // Sends the order for the panel's subject when it is a shop of the kind.
  void OnExecute() override;

 protected:
  explicit YGInfoBuyAllButton(int32_t buildingType) : BuildingType(buildingType) {}
  // The order of the button for the player and the shop.
  virtual COrderPackage* MakeOrder(int32_t player, int32_t shop) const = 0;

  int32_t BuildingType;
};

class YGInfoUpgradeAll : public YGInfoBuyAllButton {
 public:
  YGInfoUpgradeAll() : YGInfoBuyAllButton(5) {}
  const char* GetClassName() const override { return "YGInfoUpgradeAll"; }
  // At its place on the panel, disabled and hidden.
  void Create();

 protected:
  COrderPackage* MakeOrder(int32_t player, int32_t shop) const override;
};

class YGInfoDopeAll : public YGInfoBuyAllButton {
 public:
  YGInfoDopeAll() : YGInfoBuyAllButton(4) {}
  const char* GetClassName() const override { return "YGInfoDopeAll"; }
  void Create();

 protected:
  COrderPackage* MakeOrder(int32_t player, int32_t shop) const override;
};

class YGInfoSexAll : public YGInfoBuyAllButton {
 public:
  YGInfoSexAll() : YGInfoBuyAllButton(6) {}
  const char* GetClassName() const override { return "YGInfoSexAll"; }
  void Create();

 protected:
  COrderPackage* MakeOrder(int32_t player, int32_t shop) const override;
};
