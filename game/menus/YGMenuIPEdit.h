#pragma once

#include "game/menus/YGMenuEdit.h"

// The network address box: digits and dots, centred.
class YGMenuIPEdit : public YGMenuEdit {
 public:
  static constexpr int32_t kAddressLength = 15;

  const char* GetClassName() const override;
  bool AcceptsCharacter(uint8_t code) const override;
  int32_t TextOrigin(int32_t textWidth) const override;
  int32_t TextOriginTop() const override { return 1; }
};
