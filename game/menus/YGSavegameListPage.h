#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class YGSavegameData;
class YGSavegameList;

// One row of the saved-game list: a save's description, black, turning to
// the menu's accent colour while pointed at or selected.
class YGSavegameListPage : public LumoPage {
 public:
  static constexpr int32_t kLeft = 1;
  static constexpr int32_t kWidth = 210;
  static constexpr int32_t kHeight = 13;

  const char* GetClassName() const override;

  // Places the row (already an item of the list) in the list's virtual area
  // and shows the entry's description.
  void Build(YGSavegameData* data, int32_t top);
  // Clears the row and writes the text (the entry's description for null).
  void ShowText(const char* text);
  // Unselected, not hot, the stored description, drawn black.
  void Unselect();
  // Selected and drawn in the accent colour; the list tells the menus.
  void Select();

  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  bool DoMouseDoubleClick(tInputEvent* event) override;

  YGSavegameData* Data = nullptr;  // the list's entry, not owned
  bool Selected = false;
  bool Hot = false;

 private:
  YGSavegameList* List() const;
  void SetAccent(bool accent);
  bool Accented = false;
};
