#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

// One row of a level list: what it carries (two texts, a number and a third
// text, each text kept within 259 characters) and what it shows, black,
// turning to the menu's accent colour while pointed at or selected.
class YGFileListPage : public LumoPage {
 public:
  static constexpr int32_t kTextSize = 260;
  static constexpr int32_t kClickSound = 13;

  YGFileListPage(const char* firstText, const char* secondText, int32_t number, const char* thirdText);

  const char* GetClassName() const override;

  // Places the row (already an item of its cell) and writes the text shown.
  void Build(int32_t left, int32_t top, int32_t width, int32_t height, const char* shown);
  // Unselected, drawn black.
  void Unselect();

  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  bool DoMouseDoubleClick(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;

  char FirstText[kTextSize] = "";
  char SecondText[kTextSize] = "";
  int32_t Number = 0;
  char ThirdText[kTextSize] = "";
  bool Selected = false;
  bool Hot = false;
  int32_t ClickSound = kClickSound;

 private:
  void SetAccent(bool accent);
  bool Accented = false;
};
