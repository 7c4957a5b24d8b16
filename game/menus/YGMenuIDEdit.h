#pragma once

#include <cstdint>

#include "game/menus/YGMenuNameEdit.h"
#include "game/menus/YGProfileData.h"

// The identity page's player-name and team-name boxes. Taking the focus
// remembers the current profile; Enter applies both boxes' names to it,
// only while it is still the current one. Enter and Escape then give the
// focus up, unless applying the names moved it on to the team box.
class YGMenuIDEdit : public YGMenuNameEdit {
 public:
  // Names travel in chat lines and lobby messages: 31 characters at most.
  static constexpr int32_t kNameLength = YGProfileData::kMaxNameLength;

  const char* GetClassName() const override;
  void DoEnter(LumoControl* previous) override;
  void OnExecute() override;
  void OnReject() override;

  // The profile current when the box took the focus (-1 and null: none).
  int32_t RememberedIndex = -1;
  const YGProfileData* RememberedProfile = nullptr;  // compared only, never read
};
