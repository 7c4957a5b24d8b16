#pragma once

#include <cstdint>

#include "game/menus/YGMenuIPEdit.h"

// A box for a name: any character the font has, a to z upper-cased,
// centred, within its maximum length and its width in pixels.
class YGMenuNameEdit : public YGMenuIPEdit {
 public:
  const char* GetClassName() const override;
  bool AcceptsCharacter(uint8_t code) const override;
  uint8_t TranslateCharacter(uint8_t code) const override;
};
