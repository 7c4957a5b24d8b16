#pragma once

#include <cstdint>

#include "game/interface/YGInfoOrderButton.h"

class YGThing;

// The button of the shack's outside page that hands the shack's stock to
// the selected units inside: its dope to the first selected leader inside
// (when there is dope), then weapons to every selected unit.
class YGInfoGrab : public YGInfoOrderButton {
 public:
  static constexpr int32_t kLeft = 14;
  static constexpr int32_t kTop = 79;

  YGInfoGrab() = default;

  const char* GetClassName() const override { return "YGInfoGrab"; }
  // At its place on the panel, disabled and hidden.
  void Create();
  void OnExecute() override;

  // Whether the stock has something for a selected unit inside: the shack
  // holds anything, and some selected unit inside has a weapon level below
  // the shack's grade while the shack holds its kind (guns for a leader,
  // ammunition for a yobbozer, weapons for the others).
  static bool HasGoodsFor(const YGThing& shack);
};
