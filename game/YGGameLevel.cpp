#include "game/YGGameLevel.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "base/DebugFormat.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "framework/ProgramRandom.h"
#include "game/CommsFrontEnd.h"
#include "game/YGAppearance.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGThingLayer.h"
#include "game/YGTileLayer.h"
#include "game/YGView.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGMouse.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGPopupWindow.h"
#include "game/interface/YGScoreBoard.h"
#include "game/interface/YGTutorial.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/TriggerExports.h"
#include "runtime/CdAudio.h"
#include "runtime/Keyboard.h"

uint32_t GameFrameCounter = 0;

namespace {

// The right mouse button's key code.
constexpr int32_t kRightButtonKey = 2;

// Runs one step; a fault is logged with the text and passed on.
template <typename Step>
void GameLevelGuarded(const char* text, Step&& step) {
  try {
    step();
  } catch (...) {
    DebugPrint("%s", text);
    throw;
  }
}

bool IsSinglePlayer() { return Game != nullptr && Game->SinglePlayer; }

// The game modes whose single-player games keep a score board.
bool ShowsScoreBoard(int32_t mode) { return mode == 3 || mode == 5 || mode == 9; }

// The loader's interface sounds (the level's own sounds), or null.
LumoSoundList* LoaderSounds() {
  return LevelLoader != nullptr ? LevelLoader->InterfaceSounds.get() : nullptr;
}

}  // namespace

YGGameLevel::YGGameLevel() = default;

YGGameLevel::~YGGameLevel() {
  if (View == OwnView.get()) {
    View = nullptr;
  }
  if (GameLevel == this) {
    GameLevel = nullptr;
  }
}

// ---- Populating ----

void YGGameLevel::OnPopulate() {
  GameLevelGuarded("(INT) YGGameLevel: Unhandled exception during OnPopulate()\n", [&] {
    ServerDown = false;
    WaitingAtOnce = true;
    StartMusic = true;
    WaitingShown = false;
    WaitingFrames = 0;
    YGYobbozerzLevel::OnPopulate();
    CreateView();
    ExtraList.reset(new LumoList);
    SecondList.reset(new LumoList);
    LoadLcdFont();
    if (LevelLoader != nullptr) {
      SetWorldSize(LevelLoader->GetMapWidth() * kCellsToPixels, LevelLoader->GetMapHeight() * kCellsToPixels);
    }
    CreateMiniMap();
    CreateShortcutPanel();
    // Before the minimap panel, which moves it as it opens.
    CreateMessageWindow();
    CreatePanels();
    CreatePopupWindow();
    CreateTutorial();
    CreateTargetDesignator();
    CreateInputParts();
    {
      LumoCell* screen = CreateScreenCell();
      // The command pop-up and the board's rows lie on the screen under the
      // pointer, which so stays on top.
      CreateCommandPopup(screen);
      CreateScoreBoard(screen);
      CreateMouse(screen);
    }
    if (Game != nullptr) {
      Game->StartLogic();
      // A loaded game's ground shows the blood the saved one showed.
      RestoreGore(std::exchange(Game->SavedGore, {}));
    }
    BuildTrackTable();
    if (LumoSoundList* sounds = LoaderSounds()) {
      auto* crowd = dynamic_cast<LumoSoundNode*>(sounds->FindByName("Crowd02"));
      if (crowd != nullptr && crowd->Data != 0) {
        crowd->Play(nullptr);
      }
    }
    StartTutorial();
    // The training level's trains run at once when a saved game of it goes
    // on.
    if (IsSinglePlayer() && MenuLevel != nullptr && MenuLevel->GameMode == 0 && Game->SavedGame[0] != '\0') {
      PlanLvl1TrainTriggersNow();
    }
    GameOverCountdown = 0;
  });
}

void YGGameLevel::CreateView() {
  const int64_t width = LevelLoader != nullptr ? int64_t{LevelLoader->GetMapWidth()} * kCellsToPixels : 0;
  const int64_t height = LevelLoader != nullptr ? int64_t{LevelLoader->GetMapHeight()} * kCellsToPixels : 0;
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  OwnView.reset(new YGView(static_cast<int32_t>(std::min(width, kLargest)),
                           static_cast<int32_t>(std::min(height, kLargest))));
  View = OwnView.get();
  OwnView->Subdivide();
  OwnView->SetView(0, 0, GameScreenWidth, GameScreenHeight);
}

void YGGameLevel::LoadLcdFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return;
  }
  LumoFontNode* font = Engine->FontList->ConfigureFont("IFFLCD", -1, -1, -1, -1);
  if (font == nullptr) {
    return;
  }
  font->LoadFontCharacters('0', '9');
  font->LoadFontCharacters(':', 0);
  font->LoadFontCharacters('K', 0);
  font->LoadFontCharacters('M', 0);
  AddReference(font);
  LcdFont = font;
}

void YGGameLevel::BuildTrackTable() {
  for (int32_t index = 0; index < kTrackCount; ++index) {
    auto track = static_cast<uint32_t>(ProgramRandom().Range(kFirstGameTrack, kLastGameTrack));
    while (index > 0 && track == TrackTable[index - 1]) {
      track = static_cast<uint32_t>(ProgramRandom().Range(kFirstGameTrack, kLastGameTrack));
    }
    TrackTable[index] = track;
  }
  TrackIndex = 0;
}

// ---- A game frame ----

void YGGameLevel::OnSelectFrame() {
  GameLevelGuarded("(INT) YGGameLevel: Unhandled exception during OnSelectFrame()\n", [&] {
    // A level the game dropped (its switch is pending) runs no more frames.
    if (GameLevel != this) {
      return;
    }
    if (CommandList) {
      CommandList->Check(FrameCounter);
    }
    if (!IsSinglePlayer() && ServerDown) {
      try {
        if (Game != nullptr) {
          Game->StartMenu(false, 0, 0, kServerLostPage);
        }
      } catch (...) {
        DebugPrint("(INT)Unhandled exception during ServerDown\n");
        DebugPrint("(INT)YGGame = ");
        DebugPrint("%p\n", static_cast<void*>(Game));
        throw;
      }
      ServerDown = false;
      return;
    }
    if (StartMusic) {
      MusicPending = true;
      MusicPendingFrames = 0;
      MusicCheckCountdown = kMusicCheckCountdown;
      StartMusic = false;
    }
    if (CommsFlush(FrameNumber)) {
      RunCompleteFrame();
    } else {
      RunWaitingFrame();
    }
    RunMusic();
    RunGameOver();
  });
}

void YGGameLevel::RunCompleteFrame() {
  GameLevelGuarded("(INT) Unhandled exception during PopupWindow::GO()/hidden()\n", [&] {
    if (WaitingShown && PopupWindow != nullptr) {
      PopupWindow->HideWaiting();
    }
    WaitingShown = false;
    WaitingFrames = 0;
    ClicksBlocked = CommandPopup != nullptr && CommandPopup->Unfolded();
    // A right press in an edge's scroll strip would otherwise scroll the
    // view at once, the scroll would fold the pop-up the press opened, and
    // the release would land on the map as a plain click: a walk to wherever
    // the map had slid under the pointer, which the player never chose.
    // While the button holds a pop-up (waiting to unfold, or unfolded) the
    // edge does not scroll, so the pop-up unfolds over what it was opened on
    // and a release gives what it gives anywhere; a quick click still gives
    // its order where it was pressed. The scroll goes on once the button is
    // let go (a pop-up moved inward took the pointer out of the strip).
    // A press with nothing to pop up is held the same way: its release is a
    // plain click, which walks to where it was pressed, as anywhere.
    CommandPressHeld = CommandPressHeld && KeyPressed(kRightButtonKey);
    EdgeScrollHeld = CommandPressHeld || (CommandPopup != nullptr && (CommandPopup->IsOpen() || CommandPopup->Unfolded()));
  });
  // The training script may hold the game back.
  if (Tutorial != nullptr && !Tutorial->OnFrame(FrameNumber)) {
    return;
  }
  if (IsSinglePlayer()) {
    GameLevelGuarded("(INT) Unhandled exception in B0T\n", [] { ComputeBots(); });
  }
  GameLevelGuarded("(INT) Unhandled exception in YGYobbozerzLevel::OnSelectFrame\n",
          [&] { YGYobbozerzLevel::OnSelectFrame(); });
  GameLevelGuarded("(INT) Unhandled exception during cogito\n", [] {
    ++GameFrameCounter;
    LogicCompute();
  });
  // The selection, or the thing, changed under a resting pointer: it shows
  // what a click on the thing gives now, and names what the thing is now (a
  // shop wrecked under it, say, whose default was none before and after).
  GameLevelGuarded("(INT) Unhandled exception during the pointer's refresh\n", [&] {
    YGThing* pointed = PointerLocks == 0 && PointedThingId != 0 ? GetThing(PointedThingId) : nullptr;
    if (pointed == nullptr || pointed->Info == nullptr ||
        (Tutorial != nullptr && !Tutorial->AllowPointerMove(pointed))) {
      return;
    }
    const int32_t shape = YGPopupMenu::DefaultOf(pointed);
    if (shape != PointerShape || (MousePointer != nullptr && MousePointer->TooltipText != PointerNameOf(*pointed))) {
      PointerShape = shape;
      ShowPointerOf(pointed);
    }
  });
  GameLevelGuarded("(INT) Unhandled exception in YGExtensionPanel::Update\n", [] {
    if (ExtensionPanel != nullptr) {
      ExtensionPanel->UpdateTips();
    }
  });
  GameLevelGuarded("(INT) Unhandled exception in YGMPScores::Update\n", [&] {
    if (!IsSinglePlayer() || (MenuLevel != nullptr && ShowsScoreBoard(MenuLevel->GameMode))) {
      RunScoreBoard();
      ScoreBoardShown = true;
    }
  });
}

void YGGameLevel::RunWaitingFrame() {
  GameLevelGuarded("(INT) Unhandled exception during PopupWindow::Wait()\n", [&] {
    WaitingFrames += 1;
    const bool showNow = (WaitingFrames >= kWaitingPopupFrame && !WaitingShown) || WaitingAtOnce;
    WaitingAtOnce = false;
    if (showNow) {
      WaitingShown = true;
      if (PopupWindow != nullptr) {
        PopupWindow->ShowWaiting();
      }
    }
  });
}

void YGGameLevel::RunMusic() {
  GameLevelGuarded("(INT)Unhandled exception during CD stuff\n", [&] {
    const auto nextTrack = [&] {
      TrackIndex = (TrackIndex + 1) % kTrackCount;
      CurrentTrack = TrackTable[TrackIndex];
      PlayCDAudio(CurrentTrack, CurrentTrack);
    };
    if (MusicPending) {
      if (MusicPendingFrames == kMusicStartFrame) {
        MusicState = true;
        PauseCDAudio();
        nextTrack();
        MusicPending = false;
      }
      MusicPendingFrames += 1;
      return;
    }
    if (MusicCheckCountdown >= 0) {
      MusicCheckCountdown -= 1;
      return;
    }
    if (PlayingCDAudio() != CurrentTrack) {
      nextTrack();
    }
    MusicCheckCountdown = kMusicCheckCountdown;
  });
}

void YGGameLevel::RunGameOver() {
  GameLevelGuarded("(INT)Unhandled exception during Game finished\n", [&] {
    if (GameOverCountdown == 0) {
      return;
    }
    GameOverCountdown += 1;
    if (GameOverCountdown >= kGameOverFrames) {
      GameOverCountdown = 0;
      if (Game != nullptr) {
        Game->StartMenu(true, 0, 0, Won ? kWonPage : kLostPage);
      }
    }
  });
}

// ---- Closing ----

void YGGameLevel::OnFree() {
  GameLevelGuarded("(INT) YGGameLevel: Unhandled exception during OnFree()\n", [&] {
    YGYobbozerzLevel::OnFree();
    ExtraList.reset();
    SecondList.reset();
    if (View == OwnView.get()) {
      View = nullptr;
    }
    OwnView.reset();
    FreeInputParts();
    ForgetPanels();
    SelectionIds.clear();
    if (CommandList) {
      CommandList->Clear();
    }
    ForgetCommandParts();
    ForgetScreenParts();
    ForgetTutorial();
    RemoveReference(LcdFont);
    LcdFont = nullptr;
    for (bool& open : PanelsBeforeSpace) {
      open = true;
    }
    PanelsHiddenBySpace = false;
    StopCDAudio();
  });
}

void YGGameLevel::OnAbortReferenceTo(LumoObject* other) {
  if (other == LcdFont) {
    LcdFont = nullptr;
  }
  YGYobbozerzLevel::OnAbortReferenceTo(other);
}

void YGGameLevel::OnDestroy() {
  YGYobbozerzLevel::OnDestroy();
  MusicState = true;
  StopCDAudio();
}

void YGGameLevel::OnPause() {
  YGYobbozerzLevel::OnPause();
  if (LumoSoundList* sounds = LoaderSounds()) {
    sounds->PauseAll();
  }
  PauseCDAudio();
}

void YGGameLevel::OnContinue() {
  YGYobbozerzLevel::OnContinue();
  if (Engine != nullptr) {
    Engine->SetFramesPerPulse(0);
    Engine->SetFramesPerPulse(kFramesPerPulse);
  }
  if (LumoSoundList* sounds = LoaderSounds()) {
    sounds->ResumeAll();
  }
  MusicState = false;
  ResumeCDAudio();
  if (ThingLayer != nullptr) {
    const bool shadows = GetShadows();
    for (LumoNode* item = ThingLayer->first; item != nullptr; item = item->next) {
      if (auto* appearance = dynamic_cast<YGAppearance*>(item)) {
        appearance->SetShadow(shadows);
      }
    }
  }
}

// ---- Hooks of the level object ----

void YGGameLevel::OnViewMoved(int32_t, int32_t) {
  if (MiniMapPanel != nullptr) {
    MiniMapPanel->UpdateViewFrame(TileLayer);
  }
  if (CommandPopup != nullptr) {
    CommandPopup->Withdraw();
  }
}

void YGGameLevel::ScrollTo(int32_t x, int32_t y) {
  if (Tutorial != nullptr && !Tutorial->AllowScroll(x, y)) {
    return;
  }
  YGYobbozerzLevel::ScrollTo(x, y);
  // A jump moves the minimap's view frame as a scroll does.
  OnViewMoved(0, 0);
}

void YGGameLevel::SetMoney(int32_t amount) {
  YGYobbozerzLevel::SetMoney(amount);
  if (Tutorial != nullptr) {
    Tutorial->OnMoneyChanged(amount);
  }
  if (MiniMapPanel != nullptr) {
    MiniMapPanel->SetMoney(amount);
  }
}

void YGGameLevel::ShowFrags(int32_t frags) {
  if (ExtensionPanel != nullptr) {
    ExtensionPanel->ShowFrags(frags);
  }
}

bool YGGameLevel::GetShadows() {
  return MenuLevel != nullptr ? MenuLevel->GetShadows() : YGYobbozerzLevel::GetShadows();
}

bool YGGameLevel::GetGore() { return MenuLevel != nullptr ? MenuLevel->GetGore() : YGYobbozerzLevel::GetGore(); }

double YGGameLevel::GetEffectsScale() {
  return MenuLevel != nullptr ? MenuLevel->GetEffectsScale() : YGYobbozerzLevel::GetEffectsScale();
}

int32_t YGGameLevel::GetScrollSpeed() {
  return MenuLevel != nullptr ? MenuLevel->GetScrollSpeed() : YGYobbozerzLevel::GetScrollSpeed();
}

int32_t YGGameLevel::GetGameSpeed() {
  return MenuLevel != nullptr ? MenuLevel->GetGameSpeed() : YGYobbozerzLevel::GetGameSpeed();
}

void YGGameLevel::SetServerDown(bool down) { ServerDown = down; }

// ---- Computer players ----

void ComputeBots() {
  GameLevelGuarded("(INT)Unhandled exception during bot computation\n", [] {
    if (LevelLoader == nullptr) {
      return;
    }
    if (LevelLoader->MasterMind) {
      LevelLoader->MasterMind->Compute();
    }
    if (!LevelLoader->BotList) {
      return;
    }
    const auto local = static_cast<uint32_t>(LevelLoader->LocalPlayer);
    for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
      auto* bot = dynamic_cast<YBBot*>(item);
      if (bot != nullptr && bot->ID != local) {
        bot->RunTasks();
      }
    }
  });
}

YGGameLevel* RunningGameLevel() { return dynamic_cast<YGGameLevel*>(GameLevel); }
