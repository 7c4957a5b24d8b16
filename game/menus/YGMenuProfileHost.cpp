#include "game/menus/YGMenuProfileHost.h"

#include <cstdio>

#include "game/menus/YGMenuLevel.h"

std::vector<uint8_t> YGMenuProfileHost::GetTypedAddresses() { return Level.GetTypedAddresses(); }

void YGMenuProfileHost::SetTypedAddresses(const std::vector<uint8_t>& addressBytes) {
  Level.SetTypedAddresses(addressBytes);
}

void YGMenuProfileHost::SetPlayerNameText(const char* text) {
  std::snprintf(Level.PlayerName, sizeof Level.PlayerName, "%s", text != nullptr ? text : "");
}

void YGMenuProfileHost::SetMenuColours(int32_t mainColour, int32_t menuColour) {
  Level.SetColours(mainColour, menuColour);
}

void YGMenuProfileHost::SetIconPictures(int32_t playerIcon, int32_t teamIcon) {
  Level.ShirtIndex = playerIcon;
  Level.TeamIndex = teamIcon;
}

void YGMenuProfileHost::MarkProfileChanged() { Level.ProfileChanged = true; }
