#pragma once

#include <cstdint>

#include "game/menus/YGMenuNameEdit.h"
#include "game/menus/YGProfileData.h"

// The identity page's player-name and team-name boxes. Taking the focus
// remembers the current profile; Enter applies both boxes' names to it,
// only while it is still the current one. Enter and Escape then give the
// focus up, unless applying the names moved it on to the team box.
//
// Taking the focus while the box shows its default name (a new profile's
// name) selects that name: the first character typed replaces it,
// Backspace or Delete clears it, and a caret key or a press inside the
// focused box keeps it and places the caret. The selected name shows on
// the menu's accent colour.
class YGMenuIDEdit : public YGMenuNameEdit {
 public:
  // Names travel in chat lines and lobby messages: 31 characters at most.
  static constexpr int32_t kNameLength = YGProfileData::kMaxNameLength;
  static constexpr int32_t kBackspaceCode = 8;

  const char* GetClassName() const override;
  void DoEnter(LumoControl* previous) override;
  void DoLeave(LumoControl* next) override;
  bool DoKeyDown(tInputEvent* event) override;
  bool DoKeyPress(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;
  void Redraw() override;
  // A default name put into the focused box is selected too.
  void SetText(const char* text) override;
  void OnExecute() override;
  void OnReject() override;

  // Whether the whole name is selected.
  bool WholeSelected = false;
  // The name that is selected when the box takes the focus (none: none).
  const char* DefaultName = nullptr;

 private:
  bool ShowsDefaultName() const;
  void Select(bool whole);

  // The profile current when the box took the focus (-1 and null: none).
  int32_t RememberedIndex = -1;
  const YGProfileData* RememberedProfile = nullptr;  // compared only, never read
};
