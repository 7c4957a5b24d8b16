#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoPage.h"

class YGProfileData;
class YGProfileList;

// One row of the profile list: the player's name and a picture of the
// furthest season level, black, lit in the menu's accent colour while the
// pointer is on it or while it is selected. A click selects its profile.
class YGProfileListPage : public LumoPage {
 public:
  static constexpr int32_t kLeft = 2;     // pixels inside the list
  static constexpr int32_t kTop = 2;
  static constexpr int32_t kWidth = 293;
  static constexpr int32_t kHeight = 11;
  static constexpr int32_t kNameDrop = 2;  // the name lies this far below the row's top
  static constexpr int32_t kNameWidth = 150;
  static constexpr int32_t kSeasonLeft = 140;  // the season picture, from the row's left
  // The click sound's entry in the menu sound table ("mnbtclick2").
  static constexpr int32_t kClickSound = 13;

  const char* GetClassName() const override;
  // Shown, the row builds its name and season pages; hidden, it lets them go.
  void OnForceAnimation() override;
  void OnPreventAnimation() override;
  void DoFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  // A double click sends the player to the player-name box.
  bool DoMouseDoubleClick(tInputEvent* event) override;

  // Places the row for its index in the list (counted from 0).
  void DefineRow(YGProfileList* list, YGProfileData* profile, int32_t index);
  // Draws every row of the list unselected, this one lit and selected, and
  // makes its profile current.
  void Select();
  // Unlit and unselected.
  void Unselect();
  // Recolours both pages between black and the accent colour.
  void DrawLit(bool lit);
  // The row names its profile so for now (the name being typed for it),
  // lit as it was; the next build of the row shows the profile's own name.
  void ShowName(const char* name);

  YGProfileData* Profile = nullptr;  // not owned
  YGProfileList* List = nullptr;     // the list the row lies in
  bool Selected = false;
  bool Hot = false;
  LumoPage* NamePage = nullptr;  // in the list's cell, referenced
  LumoPage* SeasonPage = nullptr;
  std::string ShownName;  // what the name page shows
  const char* ClickSoundName = "mnbtclick2";

 private:
  void BuildPages();
  void ReleasePages();
  // The colour the pages were lit with, so going back finds it even when
  // the menu's colours changed meanwhile.
  sRGB LitColour{};
  bool Lit = false;
};
