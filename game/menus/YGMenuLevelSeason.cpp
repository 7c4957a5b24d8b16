// The season page and the level flow of the menu level: the campaign map
// with its spots, the start button's briefing, intro and start of a level,
// and the closing movie with the credits.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoMovieNode.h"
#include "framework/LumoPage.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/menus/MenuLook.h"
#include "game/interface/YGMovieSprite.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuSRumbleButton.h"
#include "game/menus/YGMenuSeasonPage.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGSubtitlingNode.h"
#include "runtime/Drawing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

// Spots lie relative to the header corner; the marker's picture is drawn
// 9 pixels above its spot.
constexpr int32_t kMapLeft = 253;
constexpr int32_t kMapTop = 41;
constexpr int32_t kMarkerTop = 32;
// The number labels, left of their spots: 15 pixels, 12 from the
// two-digit numbers (index 10) on.
constexpr int32_t kNumberWidth = 14;
constexpr int32_t kNumberHeight = 8;
constexpr int32_t kNumberShift = 15;
constexpr int32_t kWideNumberShift = 12;
constexpr int32_t kFirstWideNumber = 10;
constexpr const char* kNumberFont = "MFF7Z";
constexpr int32_t kNameLeft = 328;
constexpr int32_t kNameTop = 270;
constexpr int32_t kNameWidth = 207;
constexpr int32_t kNameHeight = 7;
constexpr int32_t kInfoLeft = 313;
constexpr int32_t kInfoTop = 289;
constexpr int32_t kInfoWidth = 235;
constexpr int32_t kInfoHeight = 65;
constexpr int32_t kStartLeft = 328;
constexpr int32_t kStartTop = 364;
constexpr const char* kBriefingNamePicture = "mnslvlnbrf";
constexpr int32_t kMenuLevelSeasonMenuFramesPerPulse = 24;
// "AudioLoop" while a level's briefing and game run, hundredths of a
// decibel as the sound table keeps them.
constexpr int32_t kBriefingLoopVolume = -30;

sRGB White() {
  sRGB white{};
  white.Red = 255;
  white.Green = 255;
  white.Blue = 255;
  return white;
}

// The front end names its movies by their bare names; the files are AVI
// files of the movie folder.
std::string MovieFileName(const char* name) {
  char path[kMaxPathSize] = "";
  const std::string file = std::string(name != nullptr ? name : "") + ".avi";
  if (!AbsoluteFileName(FolderMovie, file.c_str(), -1, path)) {
    return file;
  }
  return path;
}

}  // namespace

// ---- The season page ----

void YGMenuLevel::BuildSeasonPage() {
  LumoFontNode* numberFont =
      Engine->FontList ? dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName(kNumberFont)) : nullptr;
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    const tCampaignLevel& level = kCampaignLevels[index];
    const int32_t spotLeft = kMapLeft + level.SpotX + Layout.Left;
    const int32_t spotTop = kMapTop + level.SpotY + Layout.Top;
    auto* spot = new YGMenuSeasonPage;
    RootCell->Append(spot);
    spot->SeasonNumber = index;
    spot->DefineWithGraphic(spotLeft, spotTop, "mnsspot", nullptr, false);
    SeeThroughMenuPage(spot);
    spot->SetInput(true);
    spot->SetMouseInput(true);
    spot->Enable();
    spot->PreventAnimation();
    SeasonSpots[index] = spot;

    auto* number = new LumoPage;
    RootCell->Append(number);
    const int32_t shift = index >= kFirstWideNumber ? kWideNumberShift : kNumberShift;
    number->Define(spotLeft - shift, spotTop, kNumberWidth, kNumberHeight, kMenuMagenta, numberFont, true);
    SeeThroughMenuPage(number);
    number->WriteFormatted("%2d", level.Number);
    number->PreventAnimation();
    SeasonNumbers[index] = number;
  }

  SeasonMarker = new LumoPage;
  RootCell->Append(SeasonMarker);
  SeasonMarker->DefineWithGraphic(Layout.Left, Layout.Top, "mnsspotselec", nullptr, false);
  SeeThroughMenuPage(SeasonMarker);
  // Drawn white; it shows the main colour, and SetColours keeps it so.
  RecolourMarker(White(), kMainColours[MainColourIndex]);
  SeasonMarker->PreventAnimation();

  LevelNameLabel = new LumoPage;
  RootCell->Append(LevelNameLabel);
  LevelNameLabel->Define(kNameLeft + Layout.Left, kNameTop + Layout.Top, kNameWidth, kNameHeight, kMenuMagenta,
                         nullptr, false);
  SeeThroughMenuPage(LevelNameLabel);
  LevelNameLabel->PreventAnimation();
  LevelInfoLabel = new LumoPage;
  RootCell->Append(LevelInfoLabel);
  LevelInfoLabel->Define(kInfoLeft + Layout.Left, kInfoTop + Layout.Top, kInfoWidth, kInfoHeight, kMenuMagenta,
                         nullptr, false);
  SeeThroughMenuPage(LevelInfoLabel);
  LevelInfoLabel->PreventAnimation();

  SeasonStartButton = new YGMenuSRumbleButton;
  RootCell->Append(SeasonStartButton);
  SeasonStartButton->ClickSound = kMenuClickSound;
  SeasonStartButton->SetPosition(kStartLeft + Layout.Left, kStartTop + Layout.Top);
  SeasonStartButton->LumoButton::Define(kStartLeft + Layout.Left, kStartTop + Layout.Top, true, "mnsbrumble",
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  // Cut from the season's header, with its caption.
  SeasonStartButton->Define("mnsbrumble", "mnsbrumbleC", HeaderGraphic(HeaderSeason), false);
  SeasonStartButton->NextAction = 0;
  SeasonStartButton->PreventAnimation();
}

void YGMenuLevel::HideSeasonPage() {
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    if (SeasonSpots[index] != nullptr) {
      SeasonSpots[index]->PreventAnimation();
    }
    if (SeasonNumbers[index] != nullptr) {
      SeasonNumbers[index]->PreventAnimation();
    }
  }
  for (LumoAnimator* widget : {static_cast<LumoAnimator*>(SeasonMarker), static_cast<LumoAnimator*>(LevelNameLabel),
                               static_cast<LumoAnimator*>(LevelInfoLabel),
                               static_cast<LumoAnimator*>(SeasonStartButton)}) {
    if (widget != nullptr) {
      widget->PreventAnimation();
    }
  }
}

void YGMenuLevel::EnterSeason() {
  ShowHeader(Headers[HeaderSeason], "mnseason");
  ShowForced(Headers[HeaderSeason]);
  // The profile bounds its season on load; the walk stays inside the
  // table whatever the maximum holds.
  const int32_t shown = std::min(SeasonMaximum, kLastCampaignLevel);
  for (int32_t index = 0; index <= shown; ++index) {
    ShowForced(SeasonSpots[index]);
    ShowForced(SeasonNumbers[index]);
  }
  ShowForced(SeasonMarker);
  ShowForced(LevelNameLabel);
  ShowForced(LevelInfoLabel);
  ShowForced(HomePicture);
  if (SeasonStartButton != nullptr) {
    // The briefing's end disabled it until the page shows again.
    SeasonStartButton->Enable();
    ShowForced(SeasonStartButton);
  }
  SelectLevel(GameMode);
  if (Game != nullptr) {
    Game->StartSinglePlayer();
  }
}

void YGMenuLevel::RecolourMarker(const sRGB& oldInk, const sRGB& newInk) {
  if (SeasonMarker == nullptr || SeasonMarker->Graphic == nullptr || SeasonMarker->Graphic->Graphic() == nullptr) {
    return;
  }
  GraphicHandle graphic = SeasonMarker->Graphic->Graphic();
  if (LockedGraphic* locked = LockGraphic(graphic)) {
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(graphic, width, height);
    SelectPixelAt(locked, 0, 0);
    // Ink only: the paper pair is the ink pair, so nothing else changes.
    ReplaceInkAndPaper(locked, ConvertRGB(oldInk), ConvertRGB(newInk), ConvertRGB(oldInk), ConvertRGB(newInk), width,
                       height);
    UnlockGraphic(locked);
  }
  SeasonMarker->Changed = true;
}

void YGMenuLevel::SelectLevel(int32_t index) {
  // The index comes from a spot, a profile, a saved game or the flow's
  // own steps: one outside the table would read past it.
  if (!IsCampaignLevel(index)) {
    DebugPrint("(INT) Season level %d refused, level %d stays selected\n", index, GameMode);
    return;
  }
  GameMode = index;
  const tCampaignLevel& level = kCampaignLevels[index];
  if (SeasonMarker != nullptr) {
    SeasonMarker->SetPosition(kMapLeft + level.SpotX + Layout.Left, kMarkerTop + level.SpotY + Layout.Top);
  }
  ShowMenuPicture(LevelNameLabel, GraphicList.get(), level.NamePicture);
  ShowMenuPicture(LevelInfoLabel, GraphicList.get(), level.InfoPicture);
}

void YGMenuLevel::SelectSeasonLevel() {
  const YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  SeasonMaximum = profile != nullptr ? profile->MaximumSeason : 0;
  SelectLevel(SeasonMaximum);
}

// ---- Briefing ----

void YGMenuLevel::ShowBriefing(const char* name) {
  const char* briefing = name != nullptr ? name : "";
  ShowForced(MovieCell);
  std::snprintf(BriefingName, sizeof BriefingName, "%s", briefing);
  ShowMenuPicture(LevelNameLabel, GraphicList.get(), kBriefingNamePicture);
  if (LevelInfoLabel != nullptr) {
    LevelInfoLabel->PreventAnimation();
  }
  if (CommandList) {
    // Cues of the menus' list run once and go.
    CommandList->SetDisposeExecuted(true);
    if (IsCampaignLevel(GameMode)) {
      for (const tBriefingSubtitle& subtitle : kBriefingSubtitles[GameMode]) {
        if (subtitle.Picture != nullptr) {
          CommandList->InsertAtFrame(FrameCounter + subtitle.Frame,
                                     new YGSubtitlingNode(subtitle.Picture, briefing));
        }
      }
    }
  }
  if (MovieSprites[0] != nullptr) {
    MovieSprites[0]->SetPosition(kBriefingLeft, kBriefingTop);
  }
  // Without its movie the briefing could never end: the flow goes on.
  if (!PlayOnMovieSprite(0, YGMovieSprite::KindBriefing, briefing)) {
    DebugPrint("(INT) Briefing %s cannot be played\n", briefing);
    RunLevelAction(1);
  }
}

void YGMenuLevel::ShowSubtitle(const char* picture, const char* briefing) {
  if (briefing == nullptr || std::strcmp(briefing, BriefingName) != 0) {
    return;
  }
  ShowMenuPicture(LevelNameLabel, GraphicList.get(), kBriefingNamePicture);
  if (picture == nullptr || picture[0] == '\0') {
    if (LevelInfoLabel != nullptr) {
      LevelInfoLabel->PreventAnimation();
    }
    return;
  }
  ShowMenuPicture(LevelInfoLabel, GraphicList.get(), picture);
  ShowForced(LevelInfoLabel);
}

// ---- Movies ----

bool YGMenuLevel::PlayOnMovieSprite(int32_t sprite, int32_t kind, const char* name) {
  YGMovieSprite* movieSprite = MovieSprites[sprite];
  if (movieSprite == nullptr) {
    return false;
  }
  movieSprite->Kind = kind;
  // A sprite hidden at its last movie's end shows again with this one.
  movieSprite->AnimationPrevented = false;
  if (movieSprite->PlayMovie(MovieFileName(name).c_str()) == nullptr) {
    movieSprite->Kind = YGMovieSprite::KindNone;
    return false;
  }
  return true;
}

bool YGMenuLevel::PlayMoviePair(int32_t kind, const char* picture, const char* subtitles) {
  const char* names[2] = {picture, subtitles};
  for (int32_t index = 0; index < 2; ++index) {
    if (MovieSprites[index] != nullptr) {
      MovieSprites[index]->SetPosition(0, kMovieTops[index]);
    }
  }
  const bool playing = PlayOnMovieSprite(0, kind, names[0]);
  PlayOnMovieSprite(1, kind, names[1]);
  return playing;
}

void YGMenuLevel::StopMovieSprites() {
  for (YGMovieSprite* sprite : MovieSprites) {
    if (sprite == nullptr) {
      continue;
    }
    // Without a kind the stop acts no more.
    sprite->Kind = YGMovieSprite::KindNone;
    if (sprite->Movie != nullptr) {
      sprite->Movie->Stop();
    }
    // A movie that had ended already is not told of the stop: it goes
    // here.
    if (LumoMovieNode* movie = sprite->Movie) {
      sprite->SetMovie(nullptr);
      if (Engine != nullptr) {
        Engine->DisposeObject(movie);
      }
    }
    sprite->PreventAnimation();
  }
}

void YGMenuLevel::ShowBlackScreen() {
  ShowForced(BlackPage);
  if (Engine != nullptr) {
    Engine->Timer();
    Engine->Timer();
  }
}

void YGMenuLevel::PlayClosing() {
  ShowForced(BlackPage);
  ShowForced(MovieCell);
  // Without its picture the closing movie could never end: the credits
  // follow at once.
  if (!PlayMoviePair(YGMovieSprite::KindClosing, "outtro", "outtrotit")) {
    DebugPrint("(INT) Closing movie cannot be played\n");
    PlayCredits();
  }
}

void YGMenuLevel::PlayCredits() {
  StopMovieSprites();
  ShowForced(BlackPage);
  ShowForced(MovieCell);
  if (!PlayMoviePair(YGMovieSprite::KindCredits, "Credits", "subtitcredits")) {
    DebugPrint("(INT) Credits cannot be played\n");
    EndMovie();
  }
}

void YGMenuLevel::EndMovie() {
  StopMovieSprites();
  if (MovieCell != nullptr) {
    MovieCell->PreventAnimation();
  }
  ShowForced(Background);
  InGame = false;
  ShowBackground(0, false);
  // The statistics stopped the menu sound; the main menu plays it again.
  ResumeMenuSound(1);
  ShowPage(5);
}

// ---- Level flow ----

bool YGMenuLevel::GiveLevelToGame(int32_t index) {
  if (Game == nullptr || !IsCampaignLevel(index)) {
    return false;
  }
  const tCampaignLevel& level = kCampaignLevels[index];
  char startUp[kMaxPathSize] = "";
  char levels[kMaxPathSize] = "";
  char path[kMaxPathSize] = "";
  GetFolderName(FolderProgram, startUp);
  // A path that does not fit would start the level of a stale one.
  if (!AppendToPath(startUp, "level", levels) || !AppendToPath(levels, level.Folder, path)) {
    DebugPrint("(INT) Path of level %s does not fit, the level is not started\n", level.Folder);
    return false;
  }
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", level.Folder);
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", path);
  Game->SavedGame[0] = '\0';
  return true;
}

void YGMenuLevel::RunLevelAction(int32_t action) {
  switch (action) {
    case 0: {
      if (!GiveLevelToGame(GameMode)) {
        return;
      }
      EnableMenuBar(1, false);
      PauseMenuSound(3);
      SetMenuSoundVolume(kAudioLoopEntry - 1, kBriefingLoopVolume);
      // Set before the briefing: one that cannot play ends at once and
      // puts the button back to 0.
      if (SeasonStartButton != nullptr) {
        SeasonStartButton->NextAction = 2;
      }
      ShowBriefing(kCampaignLevels[GameMode].Briefing);
      break;
    }
    case 1: {
      if (CommandList) {
        CommandList->Clear();
      }
      BriefingName[0] = '\0';
      if (SeasonStartButton != nullptr) {
        SeasonStartButton->NextAction = 0;
        SeasonStartButton->Disable();
      }
      if (Engine != nullptr) {
        Engine->HideCursor();
      }
      ShowBlackScreen();
      const int32_t level = IsCampaignLevel(GameMode) ? GameMode : 0;
      PlayLevelIntro(kCampaignLevels[level].IntroMovie, kCampaignLevels[level].SubtitleMovie);
      // Without its intro the level would never start: it starts at once.
      if (MovieSprites[0] == nullptr || MovieSprites[0]->Movie == nullptr) {
        DebugPrint("(INT) Intro %s cannot be played\n", kCampaignLevels[level].IntroMovie);
        RunLevelAction(3);
      }
      break;
    }
    case 2:
      if (MovieSprites[0] != nullptr && MovieSprites[0]->Movie != nullptr) {
        MovieSprites[0]->Movie->Stop();
      }
      break;
    case 3:
      StopMovieSprites();
      if (Engine != nullptr) {
        Engine->SetFramesPerPulse(0);
        Engine->SetFramesPerPulse(kMenuLevelSeasonMenuFramesPerPulse);
      }
      if (MovieCell != nullptr) {
        MovieCell->PreventAnimation();
      }
      ShowBotLogo(GameMode);
      RunLevelAction(8);
      break;
    case 4:
      LaunchServedGame();
      break;
    case 5:
    case 7:
      RunLevelAction(8);
      break;
    case 6:
      PauseMenuSound(3);
      ShowBlackScreen();
      break;
    case 8:
      PauseMenuSound(3);
      ShowPage(6);
      ShowBlackScreen();
      // The sides take their colours before the level makes its things.
      UpdatePlayerColours();
      if (Game != nullptr) {
        Game->StartGame();
      }
      ResetReportTable();
      break;
    default:
      break;
  }
}
