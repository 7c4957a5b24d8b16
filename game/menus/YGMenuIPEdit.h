#pragma once

#include "game/menus/YGMenuEdit.h"

// The network address box: digits and dots, centred. The boxes derived
// from it answer Enter and Escape themselves.
class YGMenuIPEdit : public YGMenuEdit {
 public:
  static constexpr int32_t kAddressLength = 15;

  const char* GetClassName() const override;
  bool AcceptsCharacter(uint8_t code) const override;
  int32_t TextOrigin(int32_t textWidth) const override;
  int32_t TextOriginTop() const override { return 1; }
  // Enter offers the address to the menu level (taken when it is one) and
  // shows the server list after a choice; Escape ends the typed-address
  // mode and shows the server list. Either takes the focus away.
  void OnExecute() override;
  void OnReject() override;
};
