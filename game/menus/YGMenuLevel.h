#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/LumoCommandList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "game/menus/YGCampaignTables.h"
#include "game/menus/YGGameTypeTable.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGServerRecord.h"
#include "runtime/Sounds.h"

class LumoCell;
class LumoPage;
class LumoSprite;
class YGFadeIn;
class YGMenuBackground;
class YGMenuLevel;
class YGMenuProfileHost;
class YGScrollBar;
class YGScrolltje;
struct tInputEvent;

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

  // ---- Level hooks ----

  // Builds every widget and shows page 1; a fault aborts the program.
  void OnPopulate() override;
  void OnFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  // The level's timer pass inside the exception guard.
  void DoTimer() override;
  // The backdrop lets its picture go and the cursor hides. (No temporary
  // object of the level exists to delete: nothing makes one.)
  void OnPause() override;
  void OnContinue() override;

  // ---- Pages ----

  // Switches to a page through the page table: the same page again does
  // nothing, a page outside 1..25 hides every page. The current page number
  // becomes page (page 4 passes on to page 5).
  void ShowPage(int32_t page);
  // The menu background of a level number, in the in-game style or the
  // front end's.
  void ShowBackground(int32_t number, bool inGame);
  // Runs before every page switch the game asks for (HideAllPages).
  void BeforePageChange();
  // Hides every page widget and shows the menu bar enabled. (No temporary
  // movie widget exists: no page makes one.)
  void HideAllPages();
  // 0 hides and releases all twelve buttons; 1 the main set and the home
  // picture; 2 the in-game set.
  void SetMenuBar(int32_t mode);
  // 0 hides all twelve; 1 (2) enables or disables the main (in-game) set.
  // The riot button is disabled in every mode.
  void EnableMenuBar(int32_t mode, bool enable);
  // Composes a page header from the backdrop and the menu colour through
  // the alpha file (none: unblended); the header shows when forced.
  void ShowHeader(LumoSprite* header, const char* alphaName);
  // The graphic a header is composed into (null before it has one): the
  // backdrop of the buttons that lie on that page.
  LumoGraphicNode* HeaderGraphic(int32_t header) const;
  // The shown press buttons remake their faces when the backdrop they are
  // cut from was drawn again (the background or a header).
  void RefreshButtonFaces();
  // Stores both indexes (each 0..8; any other refuses with a log line and
  // keeps the colours) and recolours the base graphic (old ink and paper to
  // the new main and menu colours) and the season page's selection marker,
  // the one graphic of that page in the main colour (old ink to the new
  // main colour).
  void SetColours(int32_t mainIndex, int32_t menuIndex);
  // which 0 or 1 steps the main index, 2 or more the menu index, by step,
  // wrapping inside 0..8 and skipping the other index.
  void StepColour(int32_t which, int32_t step);
  // flags bit 0 or 1: the menu sound sprite starts.
  void ResumeMenuSound(int32_t flags);
  // flags bit 0 stops the menu sound sprite, bit 1 turns the ambience off.
  void PauseMenuSound(int32_t flags);
  void QuitGame();
  void ShowCreditsPage();
  void CloseCreditsPage();
  void ResumeGame();
  void RestartLevel();
  // Stops the game (its level and loader go) and resets the session. (The
  // game keeps no auxiliary object to delete: nothing makes one.)
  void LeaveGame();
  // The restart of the running level: save path emptied, the game's
  // restart flag set, the level remade and switched to, the report table
  // reset.
  void RestartRunningLevel();
  void ResetReportTable();
  // The level's intro and subtitle movies on the two movie sprites, the
  // subtitles following the intro's position.
  void PlayLevelIntro(const char* movieName, const char* subtitleName);
  // The level flow's actions (0..8); any other value does nothing.
  //   0 start button: the selected level becomes the game's, its briefing
  //     plays, the button's next action is 2;
  //   1 briefing ended: the button back to 0 and disabled, the level's
  //     intro and subtitle movies play;
  //   2 start button again: the briefing is stopped (which runs 1);
  //   3 intro ended: the movies go, the opponent's logo, then 8;
  //   4 go button of the server lobby: the served level launched;
  //   5, 7: 8;  6: the black page and two passes;
  //   8: page 6, the black page, two passes, the game started, the report
  //     table reset.
  virtual void RunLevelAction(int32_t action);

  // ---- Season and level flow ----

  // Selects a campaign level (0..10): the marker moves to its spot, the
  // labels show its name and information pictures, and the game reads it
  // as the game mode. Any other index is refused with a log line and the
  // selection stays.
  void SelectLevel(int32_t index);
  // The current profile's MaximumSeason becomes the season maximum and is
  // selected (0 without a profile).
  void SelectSeasonLevel();
  // Plays the briefing movie on movie sprite 1 and cues its subtitles in
  // the menus' command list, from the level's current frame.
  void ShowBriefing(const char* name);
  // A subtitle of the briefing named: shown only while that briefing is
  // the one remembered; no picture hides the information label.
  void ShowSubtitle(const char* picture, const char* briefing);
  // The closing movie with its subtitles; then the credits; then back to
  // the main menu.
  void PlayClosing();
  void PlayCredits();
  void EndMovie();
  // Leaves the running game for the in-game menu.
  void ExitGame(int32_t mode);
  // Runs the commands of the menus' list that are due by the level's frame
  // counter (the end of a server search among them).
  void OnSelectFrame() override;

  // ---- Identity page (YGMenuLevelIdentity.cpp) ----

  // Page 11: its header, the identify button held, and its widgets.
  void ShowIdentity();
  // Both name boxes show the profile's names, or nothing without one.
  void ShowProfileNames(const class YGProfileData* profile);
  // The two boxes' texts go to the current profile (RenameCurrent).
  void ApplyNames();
  // selector 2 or more steps the team badge, else the shirt; the badges
  // are shown and stored into the current profile.
  void StepBadge(int32_t selector, int32_t step);
  // Shows a shirt (kept in 0..23) and a team badge (0 up to the highest
  // team bitmap of the logos folder; -1 when it cannot be shown, or when
  // there are none). When rename is set, a new badge names the profile's
  // team after it.
  void ShowBadges(int32_t shirt, int32_t team, bool rename = true);
  // Removes the current profile and its saved games; nothing without one.
  void RemoveProfile();
  // The highest n of the logos folder's "Team%02d.bmp" (-1: none); looked
  // for once.
  int32_t ProbeTeamMaximum();
  // The keyboard focus on the player-name (team-name) box, when shown.
  void FocusNameField(bool team);
  // A character typed while neither name box has the keyboard: the player's
  // name box takes the focus (the offered name shows selected again) and
  // the character; false, and nothing done, when the box is not shown or
  // would not take it.
  bool TypeIntoNameField(tInputEvent* event);
  // The remove and confirm buttons usable only with a current profile,
  // the badge arrows only where they lead to another badge.
  void EnableIdentityButtons();
  // Whether the identity page is shown (or being shown).
  bool IdentityShown() const { return IdentityOnScreen; }

  // ---- Multiplayer lobby (YGMenuLevelMultiplayer.cpp) ----

  // The side colours of a single-player game from the shirt and the
  // selected campaign level; all eight base colours in any other game.
  void UpdatePlayerColours();
  // Outside single-player games, hands the game type, its settings and the
  // start positions of the occupied slots' players to the logic.
  void SetupMultiPlayerLogic();
  // Clears the three remote slots.
  void ResetPlayerSlots();
  // Players 1, 2, 4, 5 name slots 0..3, any other number slot 0. A copy
  // of the name is kept (cut to 259 characters); null or "" clears it.
  virtual void SetPlayerSlotName(int32_t player, const char* name);
  const char* GetPlayerSlotName(int32_t player) const;
  // Sends every slot's name to the clients and announces the server with
  // the count of occupied slots.
  virtual void PublishServerInfo();
  // Hides the server list; with refresh, fills it again from the records
  // and shows it, the scan button released, the typed-address mode ended.
  virtual void RefreshServerList(bool refresh);
  // The list's rows go first, then every record that was not typed in.
  virtual void PruneServerList();
  // A found server (a ycServerRecord): it replaces a typed-in record of its
  // address, else a copy is appended.
  virtual void UpdateServerRecord(void* record);
  const char* GetSelectedFileName() const;
  // The selected type's picture and settings; mode 0 shows them read-only.
  virtual void ShowGameTypeSettings(int32_t mode);
  void ShowSettingControls(bool editable);
  // The selected game type's settings block (GetGameTypeSettingsSize bytes).
  const uint8_t* GetGameTypeSettings() const;
  uint32_t GetGameTypeSettingsSize() const;
  // A server's block for the selected type: values clamped to this
  // program's ranges (see YGGameTypeTable::Decode); shown read-only.
  virtual void SetGameTypeSettings(const uint8_t* block, uint32_t size);
  // Every game type's values and switches to their defaults.
  void RestoreGameTypes();
  // Delta 0 flips the setting's switch; any other adds to the number its
  // field shows, clamped to the setting's range.
  void ChangeSetting(int32_t setting, int32_t delta);
  // A number typed into a setting's field, clamped; -1 (Escape) shows the
  // stored value again.
  void SetSettingValue(int32_t setting, int32_t value);
  // The game type stepped, 0..3 without wrapping; its settings shown.
  void StepGameType(int32_t step);
  // The cancel button on pages 18, 21 and 23.
  void CancelMultiplayerPage();
  // The scan button: a new search of the network and of every typed-in
  // address.
  void SearchServers();
  void DeleteSelectedServer();
  void ConnectSelectedServer();
  // The address page's text: taken when it is an address, then page 20.
  void AcceptTypedAddress();
  // Takes a typed address of four numbers 0..255 (re-written as
  // "%d.%d.%d.%d") and looks the server up; false, logged, for any other
  // text.
  bool TakeTypedAddress(const char* text);
  void AddComputerPlayer();
  void KickMarkedPlayers();
  // A click on a remote slot marks it alone for kicking.
  void UpdateKickMarks();
  // The start button: with a level selected, page 18.
  void StartServing();
  // Slots whose text is not empty.
  int32_t CountOccupiedSlots() const;
  // The occupied slots are exactly slots 0 .. n-1: the logic seats the
  // players of the first n slots, so a gap would leave a player out.
  bool SlotsContiguous() const;
  // The description a server announces, with that last field.
  std::string ServerDescription(char levelCharacter, const char* last) const;
  // The level character of the selected level of the list.
  char SelectedLevelCharacter() const;
  // A value the logic reports for the objectives page; indexes outside
  // 0..9 are ignored.
  void SetReportValue(int32_t index, int32_t value);

  // ---- Options page (YGMenuLevelOptions.cpp) ----

  // Page 25: its header, the options button held, the five sliders and
  // nine switches of the current profile; the master and music sliders
  // show the mixer's faders (each stored into the profile as 0..100).
  void ShowOptions();
  // A slider moved by the player (index 0..4, value 0..100): the master
  // and music sliders set their faders (value - 100); each is stored
  // into the current profile.
  void SliderChanged(int32_t index, int32_t value);
  // A switch clicked (index 0..8): shadows and gore are stored; the fixed
  // switches 1, 3, 4 and 5 go back to their states; 6, 7 and 8 choose
  // the connection, one of them always on.
  void OptionToggled(int32_t index, bool state);

  // ---- Statistics and objectives (YGMenuLevelStatistics.cpp) ----

  // Pages 13 and 14: a page per player of the ended game, the result
  // sounds armed to start three frames later.
  void ShowStatistics();
  // The menus' backdrop picture for a screen of that width.
  static const char* BackdropName(int32_t width);
  // Turns the player page by -1, 0 or +1 within the page count (a
  // single-player game never shows the police) and shows it.
  void ShowStatisticsPage(int32_t step);
  // The continue (false) and restart (true) buttons: the page goes; a
  // won single-player level opens the next one of the season.
  void LeaveStatistics(bool restart);
  // Page 8: the level's reported objectives, with a tick each reached.
  void ShowObjectives();
  void ClearObjectives();
  // The player the statistics page index shows (police first).
  static int32_t StatisticsPlayer(int32_t pageIndex);

  // ---- Saved games and level lists (YGMenuLevelSaves.cpp) ----

  // The contents of pages 10 and 9.
  void ShowSavePage();
  void ShowLoadPage();
  // Saves the running game into the selected slot, or the first free one
  // of the current profile; refused without a current profile.
  void SaveSelected();
  // Loads the selected save: into the running game, or as a new game.
  void LoadSelected();
  // Deletes the selected save of the page shown and redraws its list.
  void RemoveSelected();
  // The list's selection changed, the description field's text changed.
  void OnSaveSelection(bool hasSelection);
  void OnDescriptionTyped(const char* text);
  // Escape and Enter in the save page's description field.
  void CancelSaveName();
  // Whether a shown menu edit box (the save page's description, a name
  // box, ...) has the focus: over a running game its Escape is its own,
  // not the backdrop's.
  bool TypingFocused() const;
  void ConfirmSaveName(const char* text);
  // Deletes every save of a profile; moves the saves of profiles from
  // fromIndex on down by one index. Both refuse an index that cannot be a
  // profile's (logged): the profiles count before a removal, so the last
  // one's index is still taken.
  bool DeleteProfileSaves(int32_t profileIndex);
  bool RenumberSaves(int32_t fromIndex);
  // RenumberSaves in its two steps: each save of profile fromIndex or later
  // to a "Move" name one profile lower, then every "Move" name back to a
  // save's name. Each step may be run again after a kill.
  bool MoveSavesDown(int32_t fromIndex);
  bool FinishMovedSaves();
  // At start, after "Profiles" was read: finishes the saves of a profile
  // removal that a kill cut short.
  void FinishProfileRemoval();
  // The selected entry's path: of the level list on pages 17 and 18, else
  // of the save page's list; "" when none.
  const char* GetSelectedPath() const;
  // Fills the file list cell with the level archives prefix0 .. prefix14
  // of the folder under the start-up folder, at most seven.
  void FillLevelList(const char* folder, const char* prefix);

  // The widgets of the save (load) page, items of the level and its root
  // cell.
  struct tSavePageWidgets {
    class YGSavegameList* List = nullptr;
    class YGScrollBar* Bar = nullptr;
    class YGMenuPButton* Remove = nullptr;
    class YGMenuSaveEdit* Field = nullptr;
    class YGMenuPButton* Action = nullptr;  // save or load
  };
  tSavePageWidgets SavePage;
  tSavePageWidgets LoadPage;
  tSavePageWidgets* ActiveSavePage = nullptr;  // the one shown, or null
  class YGFileListCell* FileListCell = nullptr;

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

  // ---- Remembered servers ----

  // The typed-in records' addresses, 4 bytes each (a, b, c, d of a.b.c.d),
  // in the server list's order.
  std::vector<uint8_t> GetTypedAddresses() const;
  // Empties the server list and appends one typed-in, unseen record per
  // address (4 bytes each; a last partial address is ignored).
  void SetTypedAddresses(const std::vector<uint8_t>& addressBytes);

  // ---- Fields ----

  int32_t CurrentPage = 0;  // 0 before the first switch
  // Screen offsets added to every fixed menu position.
  tMenuLayout Layout;
  bool GameRunning = true;
  bool PendingReturn = false;
  int32_t MainColourIndex = 0;
  // Before any profile applies its own, the menu colour is white.
  int32_t MenuColourIndex = kMenuColourBeforeProfile;
  sRGB OldInk{0, 0, 0};
  sRGB OldPaper{255, 255, 255};
  int32_t LastTeamIndex = -2;
  uint32_t PlayerColours[kPlayerColourCount] = {};

  // Widgets: items of the level and its cells, owned through them.
  LumoCell* RootCell = nullptr;
  YGMenuBackground* Background = nullptr;
  LumoGraphicNode* BaseGraphic = nullptr;  // owned
  LumoSprite* Headers[kHeaderCount] = {};
  // Counts the headers' compositions: a button cut from a header knows by
  // it that its backdrop was drawn again.
  uint32_t HeaderBuilds = 0;
  LumoPage* HomePicture = nullptr;
  class YGMenuPButton* MenuBar[kMenuBarCount] = {};
  LumoPage* BlackPage = nullptr;
  LumoCell* MovieCell = nullptr;
  class YGMovieSprite* MovieSprites[2] = {};
  YGFadeIn* Splashes[2] = {};
  class YGMenuSound* MenuSound = nullptr;
  class YGKrinkleCreditsPage* CreditsPage = nullptr;
  int32_t GameType = 0;
  // The selected campaign level (0..10), which the game reads as its game
  // mode: 0 the training level with its tutorial; 3, 5 and 9 show the
  // score board.
  int32_t GameMode = 0;
  // The highest campaign level the season page offers (the profile's
  // MaximumSeason).
  int32_t SeasonMaximum = 0;
  // The briefing playing; a subtitle of another briefing shows nothing.
  char BriefingName[kNameSize] = "";
  // The season page: a spot and a number label per level, the selection
  // marker (the page's one graphic in the main colour), the name and
  // information labels and the start button.
  class YGMenuSeasonPage* SeasonSpots[kCampaignLevelCount] = {};
  LumoPage* SeasonNumbers[kCampaignLevelCount] = {};
  LumoPage* SeasonMarker = nullptr;
  LumoPage* LevelNameLabel = nullptr;
  LumoPage* LevelInfoLabel = nullptr;
  class YGMenuSRumbleButton* SeasonStartButton = nullptr;
  int32_t ConnectionState = ConnectionNone;
  bool Kicked = false;
  bool InGame = false;
  char PlayerName[kNameSize] = "";  // the local profile's player name
  // The player's own picture: the identity page's team badge (referenced).
  LumoGraphicNode* OwnPicture = nullptr;
  // Commands due at frames of the menus.
  std::unique_ptr<LumoCommandList, tObjectDestroyer> CommandList{new LumoCommandList};
  char SlotNames[kSlotCount][kNameSize] = {};
  char SelectedFileName[kNameSize] = "";
  // The block GetGameTypeSettings answers, written from GameTypes.
  mutable uint8_t GameTypeSettings[kGameTypeSettingsSize] = {};
  YGGameTypeTable GameTypes;
  // The player typed a server's address: the list shows until a search
  // answers; and a found server then counts as typed in.
  bool TypedAddressMode = false;
  bool PendingTypedServer = false;
  // The widgets of pages 15 to 24, items of the root cell.
  struct tMultiplayerWidgets {
    class YGMenuPButton* Client = nullptr;
    class YGMenuPButton* Server = nullptr;
    class YGMenuPButton* Skirmish = nullptr;
    class YGMenuPButton* Cancel = nullptr;
    class YGMenuPButton* TypeLeft = nullptr;
    class YGMenuPButton* TypeRight = nullptr;
    class YGMenuPButton* Scan = nullptr;
    class YGMenuPButton* Add = nullptr;
    class YGMenuPButton* Delete = nullptr;
    class YGMenuPButton* Connect = nullptr;
    class YGMenuPButton* OK = nullptr;
    class YGMenuPButton* AddressOK = nullptr;
    class YGMenuPButton* Bot = nullptr;
    class YGMenuPButton* Kick = nullptr;
    class YGMenuPButton* Start = nullptr;
    class YGMenuPButton* Go = nullptr;
    LumoPage* TypePicture = nullptr;
    LumoPage* SettingLabels[YGGameTypeTable::kSettingCount] = {};
    class YGMenuEdit* SettingFields[YGGameTypeTable::kSettingCount] = {};
    class YGMenuMGameSettingButton* SettingDown[YGGameTypeTable::kSettingCount] = {};
    class YGMenuMGameSettingButton* SettingUp[YGGameTypeTable::kSettingCount] = {};
    class YGMenuCheckbox* SettingSwitches[YGGameTypeTable::kSettingCount] = {};
    class YGMenuPlayerName* Slots[kSlotCount] = {};
    bool Marked[kSlotCount] = {};
    LumoPage* Connected = nullptr;
    LumoPage* Heads[5] = {};  // name, level, type, answer time, players
    LumoPage* ServersHead = nullptr;
    LumoPage* ServerGone = nullptr;  // "mnmserdis"
    LumoPage* Kicked = nullptr;      // "mnmserkick"
    LumoPage* AddressLabel = nullptr;
    LumoPage* AddressText = nullptr;
    class YGMenuIPEdit* AddressField = nullptr;
    LumoPage* Wait = nullptr;
    LumoPage* Levels = nullptr;
    class YGServerListCell* ServerList = nullptr;
    YGScrollBar* ServerBar = nullptr;
  };
  tMultiplayerWidgets Multiplayer;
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
  // The player profiles; the getters above read the current one, and the
  // mirror when there is none. An item of the level, made and loaded at
  // population and saved when the level is freed.
  class YGProfileList* ProfileList = nullptr;
  YGScrollBar* ProfileScrollBar = nullptr;  // an item of the root cell
  std::unique_ptr<YGMenuProfileHost> ProfileHost;
  // The server list: found servers and those the player typed in.
  std::vector<std::unique_ptr<YGServerRecord>> ServerList;
  // The shirt (0..23) and team badge (-1 none) the current profile shows.
  int32_t ShirtIndex = 0;
  int32_t TeamIndex = -1;
  bool ProfileChanged = false;
  // The current profile as the season and options pages start from it.
  static constexpr int32_t kSliderCount = 5;   // master, music, effects, game speed, scroll speed
  static constexpr int32_t kSwitchCount = 9;
  int32_t SliderValues[kSliderCount] = {};
  bool OptionSwitches[kSwitchCount] = {};
  // The options page's widgets: items of the root cell.
  class YGMenuSlider* Sliders[kSliderCount] = {};
  class YGOptionsCB* Switches[kSwitchCount] = {};
  // The statistics page's widgets, made when it shows and gone when it is
  // left: items of the root cell.
  static constexpr int32_t kStatisticsRowCount = 14;
  static constexpr int32_t kFlagCount = 8;  // one per player number
  struct tStatisticsWidgets {
    LumoPage* Screen = nullptr;
    LumoPage* Bases[3] = {};  // victory, defeat, police
    class YGFlag* Flags[kFlagCount] = {};
    LumoPage* Rows[kStatisticsRowCount] = {};
    LumoPage* Title = nullptr;
    class YGMenuPButton* Restart = nullptr;
    class YGMenuPButton* Continue = nullptr;
    class YGStatsScrollButton* Prior = nullptr;
    class YGStatsScrollButton* Next = nullptr;
  };
  tStatisticsWidgets Statistics;
  // What each value row shows ("" for a row left empty).
  std::string StatisticsTexts[kStatisticsRowCount];
  int32_t StatisticsPageCount = 0;
  int32_t StatisticsPageIndex = 0;
  // The result jingle and its loop; they start on the third frame after
  // the statistics show (0: not armed).
  SoundHandle ResultSounds[2] = {};
  int32_t ResultFrames = 0;
  // The objectives page's widgets: the title, a label and a tick per
  // objective shown; items of the root cell, remade whenever page 8 shows.
  LumoPage* ObjectivesTitle = nullptr;
  LumoPage* ObjectiveLabels[kReportCount] = {};
  LumoPage* ObjectiveTicks[kReportCount] = {};
  // The credits scroller: built hidden; no page shows it.
  YGScrolltje* CreditsScroller = nullptr;
  // The identity page's widgets: items of the root cell, shown with page 11.
  struct tIdentityWidgets {
    class YGMenuIDCreateButton* Create = nullptr;
    class YGMenuIDRemoveButton* Remove = nullptr;
    class YGMenuIDEdit* PlayerField = nullptr;
    class YGMenuIDEdit* TeamField = nullptr;
    class YGMenuIDColorButton* Colours[4] = {};  // main up, main down, menu up, menu down
    class YGMenuIDIconButton* Badges[4] = {};    // shirt left, shirt right, team left, team right
    class YGMenuIDConfirmButton* Confirm = nullptr;
    class YGIconPage* ShirtPage = nullptr;  // referenced; remade by ShowBadges
    class YGIconPage* TeamPage = nullptr;
  };
  tIdentityWidgets Identity;
  // The highest team badge (-1: none), probed once.
  int32_t TeamMaximum = -1;
  bool TeamsProbed = false;
  // The team the player last stepped to: a badge that cannot be shown
  // (team -1) is stepped past from here.
  int32_t SteppedTeam = -1;
  // Counts the focus moves to the team box (a box's Enter sees whether
  // applying the names moved the focus on).
  uint32_t TeamFocusCount = 0;

 private:
  // Which game modes a page ends on entry.
  enum tModeRule : int32_t {
    EndsNothing = 0,
    EndsAllUnlessInGame,  // unless the menu was entered from a running game
    EndsAll,
    EndsClientAndSinglePlayer,
    EndsServerAndSinglePlayer
  };
  static constexpr int32_t kNoButton = -1;
  // One row of the page switch: its steps, the menu-bar button it holds
  // pressed and the game modes it ends first.
  struct tPageTableRow {
    int32_t Page;
    void (YGMenuLevel::*Steps)();
    int32_t HeldButton;
    tModeRule Modes;
  };
  static const tPageTableRow kPageTable[];

  void Populate();
  // Makes the profile list with its scroll bar and loads "Profiles".
  void BuildProfileList();
  void BuildCreditsScroller();
  // Copies the current profile into the options and season state.
  void MirrorProfile();
  // The four fonts of the menus, configured and loaded from their glyphs.
  void ConfigureFonts();
  void BuildMenuBar();
  void ShowBarSet(int32_t first, bool show);
  static LumoGraphicNode* MakeBlank(int32_t width, int32_t height);
  // Ends a client game, a server game (as asked) and the single-player mode.
  void EndGameModes(bool client, bool server);
  static void ShowForced(LumoAnimator* widget);
  void DisposeSplash(int32_t index);
  void EnterFirstSplash();
  void EnterSecondSplash();
  void EnterIntroMovie();
  void EnterPassage();
  void EnterMainMenu();
  void EnterRunningGame();
  void EnterInGameFrame();
  void EnterInGameMenu();
  void EnterStatistics();
  // The options page (YGMenuLevelOptions.cpp).
  void BuildOptionsPage();
  void EnterOptions();
  void HideOptionsPage();
  // The current profile's switches shown on the options page.
  void ShowProfileSwitches();
  // The statistics widgets go (disposed when dispose is set, else only
  // forgotten, as the level frees them) and the result sounds stop.
  void DropStatistics(bool dispose);
  // Counts the frames after the statistics showed; on the third the
  // result sounds start.
  void RunResultSounds();
  // A see-through label of the size showing a picture, in the root cell.
  LumoPage* MakePictureLabel(int32_t left, int32_t top, int32_t width, int32_t height, const char* picture);
  // A widget of the root cell handed to the disposal list; null after.
  template <typename T>
  void DisposeWidget(T*& widget);
  void EnterLoadPage();
  void EnterSavePage();
  void BuildSavePages();
  void HideSavePages();
  void BuildSavePage(tSavePageWidgets& page, bool save);
  // The multiplayer pages (YGMenuLevelMultiplayer.cpp).
  void BuildMultiplayerPages();
  void HideMultiplayerPages();
  void ShowGameTypeWidgets(bool show);
  void ShowServerList(bool show);
  void ShowSlots(bool enabled);
  void UpdateGoButton();
  // The connection-lost request the game left, acted on once a frame.
  void CheckConnectionState();
  void ShowMultiplayerHeader();
  void EnterMultiplayerStart();
  void EnterServerLevels();
  void EnterServerSettings();
  void EnterServerLobby();
  void EnterServerList();
  void EnterServerChosen();
  void EnterClientLobby();
  void EnterConnectionEnded();
  void EnterAddressPage();
  void EnterServerGone();
  // The game's level of the level list's selection; false (logged) without
  // one.
  bool GiveServedLevelToGame();
  // The level action of the go button: the server announces its started
  // game and the game object launches it.
  void LaunchServedGame();
  // Page 21 joins the server selected in the list.
  void JoinSelectedServer();
  // The identity page (YGMenuLevelIdentity.cpp).
  void BuildIdentityPage();
  void EnterIdentity();
  void HideIdentityPage();
  // The team page's graphic becomes the player's own picture (referenced).
  void SetOwnPicture(LumoGraphicNode* picture);
  // A badge page of the identity page, referenced.
  void SetIdentityPage(class YGIconPage*& field, class YGIconPage* page);
  bool IdentityOnScreen = false;
  // The season page (YGMenuLevelSeason.cpp).
  void BuildSeasonPage();
  void EnterSeason();
  void HideSeasonPage();
  // The marker's pixels of the old main colour take the new one.
  void RecolourMarker(const sRGB& oldInk, const sRGB& newInk);
  // The game object's level name, path and empty save path for a campaign
  // level; false (logged) when the path does not fit.
  bool GiveLevelToGame(int32_t index);
  // Both movie sprites without a kind, their movies stopped and gone,
  // hidden.
  void StopMovieSprites();
  // Plays one movie of a pair on a movie sprite of a kind; false when it
  // cannot be played.
  bool PlayOnMovieSprite(int32_t sprite, int32_t kind, const char* name);
  // A movie and its subtitles on the two sprites, placed as a level's
  // intro; false when the movie itself cannot be played.
  bool PlayMoviePair(int32_t kind, const char* picture, const char* subtitles);
  // The black page shown, and two engine passes to draw it before a long
  // step.
  void ShowBlackScreen();

  LumoGraphicNode* MenuPicture = nullptr;  // the level's graphic list's
  uint32_t PageSwitches = 0;
  std::unique_ptr<class YGPubMarkers, tObjectDestroyer> Markers;
};
