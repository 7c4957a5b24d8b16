#pragma once

#include <cstdint>

#include "game/menus/YGMenuIPEdit.h"

// A box for a name: any character the font has, a to z upper-cased,
// centred, within its maximum length and its width in pixels. Enter and
// Escape are a plain edit box's: the address box's page changes are not a
// name's.
class YGMenuNameEdit : public YGMenuIPEdit {
 public:
  const char* GetClassName() const override;
  bool AcceptsCharacter(uint8_t code) const override;
  uint8_t TranslateCharacter(uint8_t code) const override;
  void OnExecute() override;
  void OnReject() override;
};
