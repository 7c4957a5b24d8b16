#pragma once

#include "game/menus/YGMenuIPEdit.h"

// The description of a saved game: any character the font has, a to z
// upper-cased, centred; every change the player makes goes to the menu
// level. Escape cancels the naming and Enter saves, only while enabled.
class YGMenuSaveEdit : public YGMenuIPEdit {
 public:
  static constexpr int32_t kDescriptionLength = 31;

  const char* GetClassName() const override;
  bool AcceptsCharacter(uint8_t code) const override;
  uint8_t TranslateCharacter(uint8_t code) const override;
  bool DoKeyDown(tInputEvent* event) override;
  bool DoKeyPress(tInputEvent* event) override;
  void OnExecute() override;
  void OnReject() override;

 private:
  // Reports the text when the key changed it.
  void ReportIfChanged(const char* before);
};
