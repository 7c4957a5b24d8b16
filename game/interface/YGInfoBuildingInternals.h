#pragma once

#include <cstdint>

#include "game/interface/YGInfoFiller.h"

class LumoSprite;
class YGInfoBackButton;

// The base of the inside pages of a building: the back button to the
// outside page and the two rules that part the page's columns.
class YGInfoBuildingInternals : public virtual YGInfoFiller {
 public:
  static constexpr int32_t kBackLeft = 244;
  static constexpr int32_t kBackTop = 94;

  // The back button with the shop's looks, and the rules.
  void Create() override;
  // Shows the back button and the rules.
  void Update() override;
  bool IsInsidePage() const override { return true; }

  YGInfoBackButton* BackButton = nullptr;  // an item of the panel
  LumoSprite* Rules[2] = {nullptr, nullptr};

 protected:
  // The back button with these looks (the whore house and the hotel have
  // their own), and the rules.
  void CreateFrame(const char* normal, const char* hot, const char* pressed);
  void ShowFrame();
};
