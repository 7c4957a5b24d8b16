#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoList.h"
#include "framework/LumoCommandList.h"
#include "game/YGBSPSelector.h"
#include "game/YGYobbozerzLevel.h"

class LumoCell;
class LumoFontNode;
class YGGameLevel;
class YGThing;
class YGView;
class YGScoreBoard;

// The frames counted by every game level's complete frames, program-wide.
extern uint32_t GameFrameCounter;

// The level of a running game. When the engine makes it current it builds
// the game screen, starts the logic through the game object and from then on
// runs one game frame per engine frame: the lock-step gate of the comms
// layer, the computer players, the base level step, the logic, CD music and
// the end of the game.
class YGGameLevel : public YGYobbozerzLevel {
 public:
  static constexpr int32_t kTrackCount = 100;
  static constexpr uint32_t kFirstGameTrack = 5;
  static constexpr uint32_t kLastGameTrack = 9;
  // The first track starts on this pending frame after populating.
  static constexpr int32_t kMusicStartFrame = 16;
  // The music check waits this long (frames) between two checks, plus two.
  static constexpr int32_t kMusicCheckCountdown = 20;
  // The "waiting" pop-up shows from this waiting frame on.
  static constexpr int32_t kWaitingPopupFrame = 25;
  // Frames between the game over and the page after the game.
  static constexpr int32_t kGameOverFrames = 3;
  // Menu pages after a game: won, lost, and the server lost.
  static constexpr int32_t kWonPage = 13;
  static constexpr int32_t kLostPage = 14;
  static constexpr int32_t kServerLostPage = 22;

  YGGameLevel();
  ~YGGameLevel() override;

  const char* GetClassName() const override { return "YGGameLevel"; }

  // ---- Level hooks ----

  // Builds the game screen, starts the logic, fills the track table.
  void OnPopulate() override;
  // One game frame.
  void OnSelectFrame() override;
  // Frees the lists, the view and the font reference; stops the CD.
  void OnFree() override;
  void OnDestroy() override;
  void OnPause() override;
  void OnContinue() override;
  // Forgets the LCD font when it is freed.
  void OnAbortReferenceTo(LumoObject* other) override;

  // ---- Hooks of the level object ----

  void OnViewMoved(int32_t dx, int32_t dy) override;
  // Scrolls when the tutorial allows it.
  void ScrollTo(int32_t x, int32_t y) override;
  void SetMoney(int32_t amount) override;
  void ShowFrags(int32_t frags) override;
  // The menu level's profile values.
  bool GetShadows() override;
  bool GetGore() override;
  double GetEffectsScale() override;
  int32_t GetScrollSpeed() override;
  int32_t GetGameSpeed() override;
  void SetServerDown(bool down) override;

  // ---- Input (the player's clicks and keys) ----

  // A right click on a map cell: a free cell gets a goto of the selected
  // units (queued with Shift, run with Control). The flags are the click's:
  // 1 and 2 the buttons, 4 a press, 8 Shift, 16 Control, 32 Alt, 64 a
  // double click.
  bool ClickedPosition(int32_t cellX, int32_t cellY, uint32_t flags) override;
  // A click on a thing: the left button selects (a unit, its group, a
  // vehicle's driver), the right button gives the command of the pointer.
  bool ClickedThing(YGViewThing* thing, uint32_t flags) override;
  // The pointer rests on the thing (flags 1) or left it (0); the pointer
  // shows the shape of the thing it rests on unless it is locked. Leaving
  // the thing it showed, it shows another thing it still rests on (the one
  // drawn over the others), if any.
  void PointThing(YGViewThing* thing, uint32_t flags) override;
  // The thing, other than the one leaving, whose appearance the pointer
  // still rests on, drawn over the others; null for none.
  YGThing* ThingStillPointed(const YGThing* leaving) const;
  // Selects the units of a dragged rectangle (world pixels): replace, add
  // with Shift (8), or take them out of the selection with Control (16).
  void SelectArea(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t flags) override;
  // The game keys (virtual-key codes, the event's modifier bits).
  bool OnGameKey(int32_t key, uint32_t modifiers, bool down) override;
  // Nested: the first lock shows the plain pointer, the last unlock the
  // shape of the thing under the mouse.
  void LockPointerShape();
  void UnlockPointerShape();
  // Builds the order of a command (1-23) for the local player on the thing
  // (null for none) or the map cell of the pixel (x, y) and sends it.
  void IssueCommand(int32_t command, YGThing* thing, int32_t x, int32_t y, bool a, bool b, int32_t amount);
  // Selection orders of the local player: mode 0 replaces the selection, 1
  // adds to it, 2 takes out of it; any other mode sends nothing.
  void SendSelectionOrder(YGThing* thing, int32_t mode);
  void SendGroupSelectionOrder(int32_t group, int32_t mode);
  // Space: closes the open panels, remembering which; the next Space opens
  // every one it closed, even when a panel opened itself meanwhile (a tip
  // opens the objective panel). When nothing Space closed is still closed,
  // it closes the open panels again, or, with none open, opens those last
  // remembered.
  void TogglePanels();

  // ---- The selection list ----

  // The local player's selected units in the order they were selected, as
  // the logic's selection events tell them: a unit joins once and leaves
  // when deselected. Kept by thing id, so a view the level replaced is
  // never handed out.
  void AddToSelectionList(int32_t thingId);
  void RemoveFromSelectionList(int32_t thingId);
  std::vector<YGThing*> GetSelectionList() const;
  std::vector<int32_t> SelectionIds;
  // The quick save's file: the start-up folder's "save\save0.lmp".
  static bool QuickSavePath(char* buffer);

  std::unique_ptr<YGBSPSelector, tObjectDestroyer> AreaSelector;
  int32_t PointerShape = 0;    // the shape the mouse pointer shows; 0 is the plain pointer
  int32_t PointedThingId = 0;  // the thing the pointer rests on, 0 for none

  // ---- Music ----

  // 100 tracks of 5..9 drawn from the program's random generator, no two
  // neighbours equal; the track index goes back to 0.
  void BuildTrackTable();

  // ---- Fields ----

  bool MusicState = false;
  bool WaitingAtOnce = false;
  bool StartMusic = false;
  bool ScoreBoardShown = false;
  uint32_t CurrentTrack = 0;
  int32_t WaitingFrames = 0;
  int32_t PointerLocks = 0;
  std::unique_ptr<LumoList, tObjectDestroyer> ExtraList;
  std::unique_ptr<LumoList, tObjectDestroyer> SecondList;
  bool ClicksBlocked = false;
  // A right press on the map (a thing or the ground) whose button is still
  // down: the edge does not scroll under it.
  bool CommandPressHeld = false;
  LumoFontNode* LcdFont = nullptr;  // referenced while held
  bool PanelsBeforeSpace[3] = {true, true, true};
  bool PanelsHiddenBySpace = false;  // Space closed those remembered
  int32_t TrackIndex = 0;
  uint32_t TrackTable[kTrackCount] = {};
  int32_t GameOverCountdown = 0;
  bool Won = false;
  bool ServerDown = false;
  // The music start armed by the first frame: pending, its frame count,
  // and the countdown of the check that follows.
  bool MusicPending = false;
  int32_t MusicPendingFrames = 0;
  int32_t MusicCheckCountdown = 0;
  bool WaitingShown = false;  // the "waiting" state of the pop-up
  // The score board while this level lives; its rows are items of the
  // screen cell.
  std::unique_ptr<YGScoreBoard> OwnScoreBoard;
  // The view over the world (program-wide while this level lives).
  std::unique_ptr<YGView, tObjectDestroyer> OwnView;

 private:
  void RunCompleteFrame();
  void RunWaitingFrame();
  void RunMusic();
  void RunGameOver();
  void CreateView();
  void LoadLcdFont();
  // The minimap of the level's ground picture, and the panels of the game
  // screen; the level owns them as items and forgets them when freed.
  void CreateMiniMap();
  void CreatePanels();
  static void ForgetPanels();
  // The input parts of the game screen: the area selector and the cheat box.
  void CreateInputParts();
  void FreeInputParts();
  // The pointer, the message window, the pop-up window and the score board
  // of the game screen; forgotten when the level is freed.
  void CreateMessageWindow();
  // A plain cell over the whole screen, above everything made before it,
  // that holds the mouse pointer.
  LumoCell* CreateScreenCell();
  void CreateMouse(LumoCell* screen);
  void CreatePopupWindow();
  void CreateScoreBoard(LumoCell* screen);
  // The score board of the frame: in games with other players and in the
  // single-player levels that keep a score.
  void RunScoreBoard();
  void ForgetScreenParts();
  // The training script: made on every level, populated on the training
  // level alone; told when the level starts; forgotten when it is freed.
  void CreateTutorial();
  static void StartTutorial();
  static void ForgetTutorial();
  // The mouse pointer shows the shape and the name of the thing, or the
  // plain pointer without a tooltip for none.
  static void ShowPointerOf(YGThing* thing);
  // The name the pointer's tooltip gives the thing: its name, and a wreck's
  // condition after it.
  static std::string PointerNameOf(YGThing& thing);
  bool ClickedThingLeft(YGThing* thing, uint32_t flags);
  bool ClickedThingRight(YGThing* thing, uint32_t flags);
  static bool OpensCommandPopup(const YGThing& thing);

 public:
  // ---- The leader bar, the target marker and the command pop-up ----

  // The level's command script, run at the level's frame counter every
  // frame; it unfolds the command pop-up. Executed commands stay in it
  // until their owner takes them out.
  std::unique_ptr<LumoCommandList, tObjectDestroyer> CommandList{new LumoCommandList};
  // Keys "1" to "9": the leader of shortcut index (0-8) with the key's
  // modifiers; false when no button names a leader there.
  bool OnShortcutKey(int32_t index, uint32_t modifiers);

 private:
  void CreateShortcutPanel();
  void CreateTargetDesignator();
  // The command pop-up on the screen cell, folded.
  void CreateCommandPopup(LumoCell* screen);
  static void ForgetCommandParts();
  // The command pop-up at the pointer, opened for a thing or a map point.
  void OpenCommandPopup(YGThing* target, int32_t x, int32_t y);
  static void ReleaseCommandPopup();
};

// The computer players' step of a single-player frame: the controller, then
// every bot but the local player's.
void ComputeBots();

// The running level when it is a game level, else null.
YGGameLevel* RunningGameLevel();
