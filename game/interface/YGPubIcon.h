#pragma once

#include <cstdint>
#include <string>

#include "game/interface/YGInfoOrderButton.h"

class LumoPage;

// A recruit icon of the pub inside page: the portrait of a unit type the
// pub recruits, with the count of recruits available under it ("00" to
// "99", "99+" above). Choosing it makes the type the page's recruit.
class YGPubIcon : public YGInfoOrderButton {
 public:
  static constexpr int32_t kCountWidth = 29;
  static constexpr int32_t kCountHeight = 9;
  static constexpr int32_t kCountDrop = 31;  // pixels below the icon's top

  explicit YGPubIcon(int32_t unitType);

  const char* GetClassName() const override { return "YGPubIcon"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The count page under the icon, and the type's plain and emphasised
  // portraits as the normal and the hot and disabled looks (the chosen
  // type's icon is disabled).
  void OnPopulate() override;
  // The count of a pub subject, written when it changed.
  void OnSelectFrame() override;
  // The count page shows and hides with the icon.
  void OnForceAnimation() override;
  void OnPreventAnimation() override;
  void OnExecute() override;

  // The count as the icon writes it.
  static std::string CountText(int32_t count);

  int32_t UnitType = 0;
  LumoPage* CountPage = nullptr;  // referenced; an item of the panel
  int32_t CountShown = -1;
  std::string CountTextShown;
};
