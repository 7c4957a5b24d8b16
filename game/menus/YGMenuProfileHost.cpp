/*
 * Lets the profile list drive the menu level: each override forwards to a member or method of the
 * YGMenuLevel held by reference, so the level must outlive the host. Beyond plain forwarding, it
 * copies the player name into the level's fixed buffer. It stores the badge indices but redraws
 * the badges only while the identity page is up. It shows the identity page again while a focused
 * name box keeps its focus.
 */
#include "game/menus/YGMenuProfileHost.h"

#include <cstdio>

#include "game/menus/YGMenuIDEdit.h"
#include "game/menus/YGMenuLevel.h"

std::vector<uint8_t> YGMenuProfileHost::GetTypedAddresses() { return Level.GetTypedAddresses(); }

void YGMenuProfileHost::SetTypedAddresses(const std::vector<uint8_t>& addressBytes) {
  Level.SetTypedAddresses(addressBytes);
}

void YGMenuProfileHost::SetPlayerNameText(const char* text) {
  // A null text becomes empty; a longer name is cut to the buffer's size.
  std::snprintf(Level.PlayerName, sizeof Level.PlayerName, "%s", text != nullptr ? text : "");
}

void YGMenuProfileHost::SetMenuColours(int32_t mainColour, int32_t menuColour) {
  Level.SetColours(mainColour, menuColour);
}

// Shown on the identity page, the pictures change at once; a profile
// shown keeps its own team name.
void YGMenuProfileHost::SetIconPictures(int32_t playerIcon, int32_t teamIcon) {
  Level.ShirtIndex = playerIcon;
  Level.TeamIndex = teamIcon;
  if (Level.IdentityShown()) {
    Level.ShowBadges(playerIcon, teamIcon, false);
  }
}

void YGMenuProfileHost::ClearNameFields() { Level.ShowProfileNames(nullptr); }

void YGMenuProfileHost::ShowProfileNames(const YGProfileData* profile) { Level.ShowProfileNames(profile); }

void YGMenuProfileHost::ShowIdentityAgain() {
  if (!Level.IdentityShown()) {
    return;
  }
  // The focus flags are read before page 11 is shown again, so they can be given back after it.
  const bool playerFocused = Level.Identity.PlayerField != nullptr && Level.Identity.PlayerField->Focused;
  const bool teamFocused = Level.Identity.TeamField != nullptr && Level.Identity.TeamField->Focused;
  Level.ShowPage(11);
  if (playerFocused || teamFocused) {
    // When the team box had the focus it gets it back; otherwise the player box does.
    Level.FocusNameField(teamFocused);
  }
}

void YGMenuProfileHost::EnableConfirm() { Level.EnableIdentityButtons(); }

void YGMenuProfileHost::FocusPlayerName() { Level.FocusNameField(false); }

void YGMenuProfileHost::FocusTeamName() {
  // TeamFocusCount counts only the team-focus requests that come through this host.
  ++Level.TeamFocusCount;
  Level.FocusNameField(true);
}

void YGMenuProfileHost::MarkProfileChanged() { Level.ProfileChanged = true; }
