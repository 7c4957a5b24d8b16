#include "game/menus/YGMenuLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/LobbyMessages.h"
#include "game/YGGame.h"

YGMenuLevel* MenuLevel = nullptr;

// The menus stay while a game runs: a switch to the game pauses them.
YGMenuLevel::YGMenuLevel() { CloseMode = 3; }

YGMenuLevel::~YGMenuLevel() {
  if (MenuLevel == this) {
    MenuLevel = nullptr;
  }
}

const char* YGMenuLevel::GetClassName() const { return "YGMenuLevel"; }

// ---- Pages ----

void YGMenuLevel::ShowPage(int32_t page) { CurrentPage = page; }

void YGMenuLevel::ShowBackground(int32_t number, bool inGame) {
  BackgroundNumber = number;
  BackgroundInGame = inGame;
}

void YGMenuLevel::BeforePageChange() {}
void YGMenuLevel::RunLevelAction(int32_t) {}
void YGMenuLevel::ExitGame(int32_t) {}

void YGMenuLevel::OnSelectFrame() {
  LumoLevel::OnSelectFrame();
  if (CommandList) {
    CommandList->Check(FrameCounter);
  }
}

// ---- Multiplayer lobby ----

void YGMenuLevel::UpdatePlayerColours() {}
void YGMenuLevel::SetupMultiPlayerLogic() {}

void YGMenuLevel::ResetPlayerSlots() {
  for (char* name : SlotNames) {
    name[0] = '\0';
  }
}

void YGMenuLevel::SetPlayerSlotName(int32_t player, const char* name) {
  // Players 1, 2, 4, 5 name slots 0..3; any other number slot 0.
  const int32_t slot = std::max(PlayerSlotIndex(player), 0);
  std::snprintf(SlotNames[slot], sizeof SlotNames[slot], "%s", name != nullptr ? name : "");
}

void YGMenuLevel::PublishServerInfo() {}
void YGMenuLevel::RefreshServerList(bool) {}
void YGMenuLevel::PruneServerList() {}
void YGMenuLevel::UpdateServerRecord(void*) {}

const char* YGMenuLevel::GetSelectedFileName() const { return SelectedFileName; }

void YGMenuLevel::ShowGameTypeSettings(int32_t) {}

const uint8_t* YGMenuLevel::GetGameTypeSettings() const { return GameTypeSettings; }

uint32_t YGMenuLevel::GetGameTypeSettingsSize() const { return kGameTypeSettingsSize; }

void YGMenuLevel::SetGameTypeSettings(const uint8_t* block) {
  if (block != nullptr) {
    std::memcpy(GameTypeSettings, block, kGameTypeSettingsSize);
  }
}

void YGMenuLevel::SetReportValue(int32_t index, int32_t value) {
  if (index >= 0 && index < kReportCount) {
    ReportValues[index] = value;
  }
}

// ---- Profile settings ----

bool YGMenuLevel::GetShadows() const { return ProfileShadows; }
bool YGMenuLevel::GetGore() const { return ProfileGore; }

double YGMenuLevel::GetEffectsScale() const {
  return static_cast<float>(ProfileEffectsVolume) * 0.002f + 0.8f;
}

int32_t YGMenuLevel::GetScrollSpeed() const { return ProfileScrollSpeed; }

int32_t YGMenuLevel::GetGameSpeed() const {
  return Game != nullptr && Game->SinglePlayer ? ProfileGameSpeed : kMultiPlayerGameSpeed;
}

uint32_t YGMenuLevel::GetConnectionLatency() const { return LatencyForConnection(ProfileConnection); }

uint32_t YGMenuLevel::LatencyForConnection(int32_t connection) {
  switch (connection) {
    case 0:
      return 12;
    case 1:
      return 6;
    default:
      return 2;
  }
}
