#pragma once

#include <cstdint>
#include <memory>

#include "framework/LumoCommandList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"

class YGMenuLevel;

// The front-end menu level, made when the engine is populated; it lives as
// long as the engine. Null before that.
extern YGMenuLevel* MenuLevel;

// The front end of the game: the numbered menu pages, the current profile's
// settings and the lobby of a multiplayer game. The game object switches
// back to it with a page number when a game ends or pauses.
//
// What the game reads of it is here: the page state, the game type and
// mode, the lobby slots and the profile's settings. The pages themselves
// are built by the menus' own code; until a page exists its operations
// keep their state and draw nothing.
class YGMenuLevel : public LumoLevel {
 public:
  static constexpr int32_t kSlotCount = 4;
  static constexpr int32_t kNameSize = 260;
  static constexpr int32_t kReportCount = 10;
  static constexpr uint32_t kGameTypeSettingsSize = 92;
  // The game speed of every game with other players (12 frames a second).
  static constexpr int32_t kMultiPlayerGameSpeed = 52;

  // The connection state the game leaves for the menus.
  enum tConnectionState : int32_t { ConnectionNone = 0, ConnectionLeft = 1, ConnectionServerLost = 2 };

  YGMenuLevel();
  ~YGMenuLevel() override;

  const char* GetClassName() const override;

  // ---- Pages ----

  // Switches to a page: the current page number becomes page.
  void ShowPage(int32_t page);
  // The menu background of a level number, in the in-game style or the
  // front end's.
  void ShowBackground(int32_t number, bool inGame);
  // Runs before every page switch the game asks for.
  void BeforePageChange();
  // The level flow's actions (0..8).
  virtual void RunLevelAction(int32_t action);
  // Leaves the running game for the in-game menu.
  void ExitGame(int32_t mode);
  // Runs the commands of the menus' list that are due by the level's frame
  // counter (the end of a server search among them).
  void OnSelectFrame() override;

  // ---- Multiplayer lobby ----

  void UpdatePlayerColours();
  // Outside single-player games, hands the game's players and game type to
  // the logic.
  void SetupMultiPlayerLogic();
  void ResetPlayerSlots();
  // A copy of the name is kept (cut to 259 characters); null clears it.
  virtual void SetPlayerSlotName(int32_t player, const char* name);
  virtual void PublishServerInfo();
  virtual void RefreshServerList(bool refresh);
  virtual void PruneServerList();
  virtual void UpdateServerRecord(void* record);
  const char* GetSelectedFileName() const;
  virtual void ShowGameTypeSettings(int32_t mode);
  // The selected game type's settings block (GetGameTypeSettingsSize bytes).
  const uint8_t* GetGameTypeSettings() const;
  uint32_t GetGameTypeSettingsSize() const;
  virtual void SetGameTypeSettings(const uint8_t* block);
  // A value the logic reports for the objectives page; indexes outside
  // 0..9 are ignored.
  void SetReportValue(int32_t index, int32_t value);

  // ---- The current profile's settings, as the game asks for them ----

  bool GetShadows() const;
  bool GetGore() const;
  // EffectsVol x 0.002 + 0.8: from 0.8 at volume 0 to 1.0 at 100.
  double GetEffectsScale() const;
  int32_t GetScrollSpeed() const;
  // The profile's speed in a single-player game, 52 in any other.
  int32_t GetGameSpeed() const;
  // Frames of latency for the profile's connection setting: 0 -> 12,
  // 1 -> 6, any other -> 2.
  uint32_t GetConnectionLatency() const;
  static uint32_t LatencyForConnection(int32_t connection);

  // ---- Fields ----

  int32_t CurrentPage = 0;  // 0 before the first switch
  int32_t GameType = 0;
  // 0 the campaign with its tutorial; 3, 5 and 9 show the score board.
  int32_t GameMode = 0;
  int32_t ConnectionState = ConnectionNone;
  bool Kicked = false;
  bool InGame = false;
  char PlayerName[kNameSize] = "";  // the local profile's player name
  LumoGraphicNode* OwnPicture = nullptr;  // the player's own picture, not owned
  // Commands due at frames of the menus.
  std::unique_ptr<LumoCommandList, tObjectDestroyer> CommandList{new LumoCommandList};
  char SlotNames[kSlotCount][kNameSize] = {};
  char SelectedFileName[kNameSize] = "";
  uint8_t GameTypeSettings[kGameTypeSettingsSize] = {};
  int32_t ReportValues[kReportCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The background the game asked for last (ShowBackground).
  int32_t BackgroundNumber = -1;
  bool BackgroundInGame = false;
  // The paused game as it looked when the game switched to the menus:
  // the in-game menus' background (none outside a game).
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> GameSnapshot;

  // The profile mirror: what a newly made profile holds until the profile
  // list applies one.
  bool ProfileShadows = false;
  bool ProfileGore = true;
  int32_t ProfileEffectsVolume = 100;
  int32_t ProfileGameSpeed = 50;
  int32_t ProfileScrollSpeed = 31;
  int32_t ProfileConnection = 0;
};
