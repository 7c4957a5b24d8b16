#pragma once

#include <cstdint>
#include <vector>

#include "game/menus/YGProfileList.h"

class YGMenuLevel;

// The menu level as the profile list sees it: the typed-in servers of its
// server list, its player-name text, its colours and its badge pictures.
class YGMenuProfileHost : public YGProfileHost {
 public:
  explicit YGMenuProfileHost(YGMenuLevel& level) : Level(level) {}

  std::vector<uint8_t> GetTypedAddresses() override;
  void SetTypedAddresses(const std::vector<uint8_t>& addressBytes) override;
  void SetPlayerNameText(const char* text) override;
  void SetMenuColours(int32_t mainColour, int32_t menuColour) override;
  void SetIconPictures(int32_t playerIcon, int32_t teamIcon) override;
  void MarkProfileChanged() override;
  void ClearNameFields() override;
  void ShowProfileNames(const YGProfileData* profile) override;
  // Only while the identity page is shown; a name box with the focus keeps
  // it.
  void ShowIdentityAgain() override;
  void EnableConfirm() override;
  void FocusPlayerName() override;
  void FocusTeamName() override;

 private:
  YGMenuLevel& Level;
};
