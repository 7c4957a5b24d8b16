/*
 * Runs the front-end menus as a level. Populate builds the background, headers, menu bar, profile
 * list, every page, the notice, the black page, the movie cell, the splashes and the sound, then
 * shows page 1. Pages change only through ShowPage, which hides everything, ends game modes as the
 * page table row says, runs the row's Enter step and holds the row's bar button. A step may call
 * ShowPage again, and a switch counter lets the inner page stay current. Colours, bar sets, sound,
 * game flow, profile-backed settings and typed server addresses are all kept on this one object.
 */
#include "game/menus/YGMenuLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoMouseNode.h"
#include "framework/LumoMovieNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/LobbyMessages.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGLevel.h"
#include "game/interface/YGMovieSprite.h"
#include "game/interface/YGPopupWindow.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGFadeIn.h"
#include "game/menus/YGIconPage.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGIGMenuLoadButton.h"
#include "game/menus/YGIGMenuMainButton.h"
#include "game/menus/YGIGMenuOptionsButton.h"
#include "game/menus/YGIGMenuRestartButton.h"
#include "game/menus/YGIGMenuResumeButton.h"
#include "game/menus/YGKrinkleCreditsPage.h"
#include "game/menus/YGIGMenuSaveButton.h"
#include "game/menus/YGMMenuExitButton.h"
#include "game/menus/YGMMenuHomeButton.h"
#include "game/menus/YGMMenuIdentifyButton.h"
#include "game/menus/YGMMenuLoadButton.h"
#include "game/menus/YGMMenuOptionsButton.h"
#include "game/menus/YGMenuNotice.h"
#include "game/menus/YGMMenuRiotButton.h"
#include "game/menus/YGMMenuRumbleButton.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuProfileHost.h"
#include "game/menus/YGMenuSlider.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGOptionsCB.h"
#include "game/menus/YGScrollBar.h"
#include "game/menus/YGScrolltje.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Blend.h"
#include "runtime/Blit.h"
#include "runtime/CdAudio.h"
#include "runtime/Drawing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/RTS.h"

// Global pointer to the menu level. The destructor resets it only if it still points at the
// instance being destroyed.
YGMenuLevel* MenuLevel = nullptr;

namespace {

// ShowPage runs table steps only for pages 1 to 25. Any other number just becomes CurrentPage with
// every page hidden.
constexpr int32_t kFirstPage = 1;
constexpr int32_t kLastPage = 25;
// Frames per pulse used for the header sequences, the splashes and the engine while the menus run.
constexpr int32_t kMenuLevelMenuFramesPerPulse = 24;
constexpr uint32_t kMenuPulse = 1000;  // milliseconds
constexpr int32_t kSplashFadeStep = 16;
constexpr int32_t kSplashHold = 96;  // frames
// The start's intro movie: a band of the 640 x 480 screen.
constexpr int32_t kIntroTop = 60;
constexpr int32_t kIntroHeight = 360;

// The front end names its movies by their bare names; the files are AVI
// files of the movie folder.
std::string MovieFile(const char* name) {
  char path[kMaxPathSize] = "";
  // A null name still yields ".avi". The bare file name, such as "intro.avi", is returned when
  // AbsoluteFileName fails to build a full path.
  const std::string file = std::string(name != nullptr ? name : "") + ".avi";
  if (!AbsoluteFileName(FolderMovie, file.c_str(), -1, path)) {
    return file;
  }
  return path;
}

// The menus' fonts: name, line height, space width, spacing, fixed width (a
// negative value keeps the font's own) and the characters loaded.
struct tMenuFont {
  const char* Name;
  int32_t LineHeight;
  int32_t SpaceWidth;
  int32_t Spacing;
  int32_t FixedWidth;
  uint32_t First;
  uint32_t Last;
};
// Configured in this order by ConfigureFonts. A font the list cannot configure is skipped and none
// of its characters are loaded.
constexpr tMenuFont kMenuFonts[] = {
    {"MFF7Z", 7, 3, 1, -1, 37, 96},
    {"IFF7Z", 9, 4, 2, -1, 33, 90},
    {"STFW", 12, 5, 1, 14, 33, 96},
    {"IGFF7WZ", 12, 5, 1, 14, 48, 57},
    // The in-game messages' font (as their window sets it), for the notices.
    {"MLFnt", 10, 3, 1, -1, 33, 96},
};

// The class of each menu-bar button, in the order of the bar's records.
YGMenuPButton* MakeBarButton(int32_t index) {
  // Any index not named in a case gets an exit button. BuildMenuBar calls this for every index
  // below kMenuBarCount.
  switch (index) {
    case BarResume:
      return new YGIGMenuResumeButton;
    case BarRestart:
      return new YGIGMenuRestartButton;
    case BarSave:
      return new YGIGMenuSaveButton;
    case BarInGameLoad:
      return new YGIGMenuLoadButton;
    case BarInGameOptions:
      return new YGIGMenuOptionsButton;
    case BarMain:
      return new YGIGMenuMainButton;
    case BarIdentify:
      return new YGMMenuIdentifyButton;
    case BarRumble:
      return new YGMMenuRumbleButton;
    case BarRiot:
      return new YGMMenuRiotButton;
    case BarLoad:
      return new YGMMenuLoadButton;
    case BarOptions:
      return new YGMMenuOptionsButton;
    default:
      return new YGMMenuExitButton;
  }
}

}  // namespace

// The page table. Pages without a row here show nothing of their own.
const YGMenuLevel::tPageTableRow YGMenuLevel::kPageTable[] = {
    {1, &YGMenuLevel::EnterFirstSplash, kNoButton, EndsNothing},
    {2, &YGMenuLevel::EnterSecondSplash, kNoButton, EndsNothing},
    {3, &YGMenuLevel::EnterIntroMovie, kNoButton, EndsNothing},
    {4, &YGMenuLevel::EnterPassage, kNoButton, EndsNothing},
    {5, &YGMenuLevel::EnterMainMenu, kNoButton, EndsNothing},
    {6, &YGMenuLevel::EnterRunningGame, kNoButton, EndsNothing},
    {7, &YGMenuLevel::EnterInGameFrame, kNoButton, EndsNothing},
    {8, &YGMenuLevel::EnterInGameMenu, kNoButton, EndsNothing},
    {9, &YGMenuLevel::EnterLoadPage, BarLoad, EndsAllUnlessInGame},
    {10, &YGMenuLevel::EnterSavePage, BarLoad, EndsNothing},
    {11, &YGMenuLevel::EnterIdentity, BarIdentify, EndsAllUnlessInGame},
    {12, &YGMenuLevel::EnterSeason, BarRumble, EndsNothing},
    {13, &YGMenuLevel::EnterStatistics, kNoButton, EndsNothing},
    {14, &YGMenuLevel::EnterStatistics, kNoButton, EndsNothing},
    {15, &YGMenuLevel::EnterMultiplayerStart, kNoButton, EndsAllUnlessInGame},
    {16, &YGMenuLevel::EnterServerLevels, kNoButton, EndsClientAndSinglePlayer},
    {17, &YGMenuLevel::EnterServerSettings, kNoButton, EndsClientAndSinglePlayer},
    {18, &YGMenuLevel::EnterServerLobby, kNoButton, EndsNothing},
    {19, &YGMenuLevel::EnterServerList, kNoButton, EndsAll},
    {20, &YGMenuLevel::EnterServerChosen, kNoButton, EndsServerAndSinglePlayer},
    {21, &YGMenuLevel::EnterClientLobby, kNoButton, EndsNothing},
    {22, &YGMenuLevel::EnterConnectionEnded, kNoButton, EndsNothing},
    {23, &YGMenuLevel::EnterAddressPage, kNoButton, EndsNothing},
    {24, &YGMenuLevel::EnterServerGone, kNoButton, EndsNothing},
    // The options page holds the options button of the bar it shows.
    {25, &YGMenuLevel::EnterOptions, kNoButton, EndsAllUnlessInGame},
};

// The menus stay while a game runs: a switch to the game pauses them.
YGMenuLevel::YGMenuLevel() { CloseMode = 3; }

// The global pointer and the published player colours are withdrawn only while they still refer to
// this level, so another level's are left alone.
YGMenuLevel::~YGMenuLevel() {
  if (MenuLevel == this) {
    MenuLevel = nullptr;
  }
  if (PublishedPlayerColours() == PlayerColours) {
    PublishPlayerColours(nullptr);
  }
}

const char* YGMenuLevel::GetClassName() const { return "YGMenuLevel"; }

// ---- Level hooks ----

void YGMenuLevel::OnPopulate() {
  LumoLevel::OnPopulate();
  // Any exception from building is logged and the runtime is aborted, rather than running with a
  // half-built menu.
  try {
    Populate();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGMenuLevel::OnPopulate()\n");
    AbortRTS();
  }
}

void YGMenuLevel::Populate() {
  // Without an engine nothing is built, since every step below reads the screen size or lists from
  // it.
  if (Engine == nullptr) {
    return;
  }
  const int32_t width = Engine->ScreenWidth;
  const int32_t height = Engine->ScreenHeight;
  Engine->SetPulseDuration(kMenuPulse);
  // Layout.Left and Layout.Top are added to every fixed menu position below.
  Layout = MenuLayoutForWidth(width);
  InGame = false;
  // Switching to the game then pauses this level rather than freeing it.
  SetCloseMode(LumoEngine::ClosePause);
  ConfigureFonts();

  RootCell = new LumoCell;
  Append(RootCell);
  RootCell->SetViewport(0, 0, width, height);
  RootCell->Populate();
  Background = new YGMenuBackground;
  RootCell->Append(Background);
  Background->Populate();

  BaseGraphic = new LumoGraphicNode;
  // A blank full-screen graphic that receives the "baseC" picture at the layout offset. SetColours
  // recolours it later, and the profile scroll bar uses it as its backdrop.
  BaseGraphic->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, sRGB{})));
  if (LumoGraphicNode* base = GraphicList->FindGraphic("baseC")) {
    tBlitData at;
    at.Left = Layout.Left;
    at.Top = Layout.Top;
    if (base->Graphic() != nullptr && BaseGraphic->Graphic() != nullptr) {
      GraphicToGraphic(base->Graphic(), BaseGraphic->Graphic(), &at);
    }
    // The source node is removed from the list and destroyed once copied, so only BaseGraphic
    // keeps the picture.
    GraphicList->Remove(base);
    DestroyObject(base);
  }

  // Each header sprite gets a single blank frame of header size that ShowHeader later paints into.
  // Every header starts hidden.
  for (LumoSprite*& header : Headers) {
    header = new LumoSprite;
    RootCell->Append(header);
    header->SetPosition(kHeaderLeft + Layout.Left, kHeaderTop + Layout.Top);
    if (LumoSequenceList* sequence = header->AppendSequence(kMenuLevelMenuFramesPerPulse, -1)) {
      auto* frame = static_cast<LumoSequenceNode*>(sequence->CreateItem());
      frame->SetGraphic(MakeBlank(kHeaderWidth, kHeaderHeight));
      frame->SetDuration(1);
      sequence->Append(frame);
      header->ResetSequence(true);
    }
    header->PreventAnimation();
  }

  // Chosen by screen width. A missing backdrop leaves MenuPicture null, and ShowBackground then
  // uses BaseGraphic instead.
  MenuPicture = GraphicList->FindGraphic(BackdropName(width));
  // Applying the stored colour indexes also recolours BaseGraphic and rebuilds the background and
  // home header, so it must come after both exist.
  SetColours(MainColourIndex, MenuColourIndex);

  // The level owns the markers and publishes them; OnFree withdraws them only while they are still
  // the published ones.
  Markers.reset(new YGPubMarkers);
  SetPubMarkers(Markers.get());
  BuildCreditsScroller();

  BuildMenuBar();
  BuildProfileList();
  BuildIdentityPage();
  BuildSavePages();
  BuildSeasonPage();
  BuildMultiplayerPages();
  BuildOptionsPage();

  // Over every page's widgets.
  auto* notice = new YGMenuNotice;
  RootCell->Append(notice);
  notice->Build(Layout.Left, Layout.Top);
  // The list's start notice is posted only once the notice widget exists to show it.
  if (ProfileList != nullptr && !ProfileList->StartNotice.empty()) {
    YGMenuNotice::Post(ProfileList->StartNotice);
  }

  // A full-screen black page that the splash, movie and credits steps force visible and
  // HideAllPages hides again.
  BlackPage = new LumoPage;
  RootCell->Append(BlackPage);
  BlackPage->Define(0, 0, width, height, sRGB{}, nullptr, false);
  BlackPage->PreventAnimation();

  // The movie cell is appended to the level itself beside RootCell, with its own viewport at the
  // layout offset.
  MovieCell = new LumoCell;
  Append(MovieCell);
  MovieCell->SetViewport(Layout.Left, Layout.Top, kMovieCellWidth, kMovieCellHeight);
  MovieCell->Populate();
  for (YGMovieSprite*& sprite : MovieSprites) {
    sprite = new YGMovieSprite;
    MovieCell->Append(sprite);
    sprite->SetInput(true);
    sprite->SetMouseInput(true);
    sprite->SetKeyboardInput(true);
  }
  MovieCell->PreventAnimation();

  // Splash 0 and splash 1 are shown by pages 1 and 2. Each is disposed when the following page is
  // entered.
  const char* splashNames[2] = {"mnpubsplash", "mndevsplash"};
  for (int32_t index = 0; index < 2; ++index) {
    auto* splash = new YGFadeIn;
    RootCell->Append(splash);
    splash->DefineWithGraphic(Layout.Left, Layout.Top, splashNames[index], nullptr, false);
    splash->SetDefaultFramesPerPulse(kMenuLevelMenuFramesPerPulse);
    splash->Setup(index, splashNames[index], kSplashFadeStep, kSplashHold);
    splash->SetInput(true);
    splash->SetKeyboardInput(true);
    splash->Enable();
    splash->PreventAnimation();
    Splashes[index] = splash;
  }
  MenuSound = new YGMenuSound;
  RootCell->Append(MenuSound);
  MenuSound->Populate();
  MenuSound->PreventAnimation();
  // The profile is mirrored first because the switches and sliders below are set from that mirror.
  MirrorProfile();
  // Switches and sliders that no page built are null and are skipped.
  for (int32_t index = 0; index < kSwitchCount; ++index) {
    if (Switches[index] != nullptr) {
      Switches[index]->SetTicked(OptionSwitches[index]);
    }
  }
  for (int32_t index = 0; index < kSliderCount; ++index) {
    if (Sliders[index] != nullptr) {
      Sliders[index]->SetPercent(SliderValues[index]);
    }
  }

  if (Engine->MouseList) {
    Engine->SetMouse(dynamic_cast<LumoMouseNode*>(Engine->MouseList->FindByName("Mouse")));
  }
  Engine->ShowCursor(true);
  // Page 1 starts the first splash. The player colours are filled in only after it.
  ShowPage(1);
  // Each base colour is converted and the array is published. The destructor withdraws it only
  // while this array is still the published one.
  for (int32_t index = 0; index < kPlayerColourCount; ++index) {
    const sRGB& colour = kBasePlayerColours[index];
    PlayerColours[index] = GetColor(colour.Red, colour.Green, colour.Blue);
  }
  PublishPlayerColours(PlayerColours);
}

void YGMenuLevel::BuildCreditsScroller() {
  CreditsScroller = new YGScrolltje;
  RootCell->Append(CreditsScroller);
  // The reference lets OnAbortReferenceTo clear CreditsScroller if the scroller is freed first.
  AddReference(CreditsScroller);
  CreditsScroller->SetViewport(kHeaderLeft + Layout.Left, kHeaderTop + Layout.Top, kHeaderWidth, kHeaderHeight);
  // A missing font list or a missing font passes null to Build.
  CreditsScroller->Build(dynamic_cast<LumoFontNode*>(Engine->FontList ? Engine->FontList->FindByName("MFF7Z")
                                                                       : nullptr),
                         GraphicList->FindGraphic("mntmp"));
  CreditsScroller->PreventAnimation();
}

// The list lies on the identity page left of its bar, as high as the bar.
void YGMenuLevel::BuildProfileList() {
  // These are 640 x 480 positions shifted by the layout. The scroll bar starts where the list
  // ends: 276 + 297 = 573.
  constexpr int32_t kListLeft = 276;
  constexpr int32_t kListTop = 85;
  constexpr int32_t kListWidth = 297;
  constexpr int32_t kBarLeft = 573;
  constexpr int32_t kBarHeight = 86;
  // The level owns the host through a unique pointer; the list only receives the raw pointer.
  ProfileHost = std::make_unique<YGMenuProfileHost>(*this);
  ProfileList = new YGProfileList;
  Append(ProfileList);
  AddReference(ProfileList);
  ProfileList->SetViewport(kListLeft + Layout.Left, kListTop + Layout.Top, kListWidth, kBarHeight);
  ProfileList->SetHost(ProfileHost.get());
  // Set so the list saves itself when freed. OnFree clears this and saves explicitly instead.
  ProfileList->SaveWhenFreed = true;
  ProfileScrollBar = new YGScrollBar;
  RootCell->Append(ProfileScrollBar);
  AddReference(ProfileScrollBar);
  ProfileScrollBar->BackdropGraphic = BaseGraphic;
  ProfileScrollBar->Cell = ProfileList;
  ProfileScrollBar->Place(kBarLeft + Layout.Left, kListTop + Layout.Top, kBarHeight);
  ProfileScrollBar->PreventAnimation();
  ProfileList->SetScrollBar(ProfileScrollBar);
  // Populating the list loads "Profiles"; the identity page shows it.
  ProfileList->Populate();
  ProfileList->PreventAnimation();
  FinishProfileRemoval();
}

void YGMenuLevel::MirrorProfile() {
  // Every switch is reset to these defaults first, so nothing from a previous profile survives.
  constexpr bool kInitialSwitches[kSwitchCount] = {false, false, true, true, false, true, false, false, false};
  std::copy(std::begin(kInitialSwitches), std::end(kInitialSwitches), OptionSwitches);
  const YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  if (profile == nullptr) {
    // Without a profile, SeasonMaximum is 0 and switch 6 is ticked, while the slider values keep
    // what they held.
    SeasonMaximum = 0;
    OptionSwitches[6] = true;
    return;
  }
  SeasonMaximum = profile->MaximumSeason;
  // The selected level is the game mode; the season page shows it selected.
  GameMode = profile->MaximumSeason;
  // Slider order is master, music, effects, game speed and scroll speed.
  const int32_t sliders[kSliderCount] = {profile->MasterVol, profile->MusicVol, profile->EffectsVol,
                                         profile->GameSpeed, profile->ScrollSpeed};
  std::copy(std::begin(sliders), std::end(sliders), SliderValues);
  OptionSwitches[0] = profile->Shadows;
  OptionSwitches[2] = profile->Gore;
  // Exactly one of switches 6 to 8 is ticked when Connection is 0, 1 or 2; any other value ticks
  // none of them.
  for (int32_t connection = 0; connection < 3; ++connection) {
    OptionSwitches[6 + connection] = profile->Connection == connection;
  }
  // The faders keep their setting only while the program runs: the
  // profile's volumes put them back where the player left them.
  SetMasterVolume(profile->MasterVol - 100);
  SetCDAudioVolume(profile->MusicVol - 100);
}

void YGMenuLevel::ConfigureFonts() {
  // Without a font list no menu font is configured.
  if (!Engine->FontList) {
    return;
  }
  for (const tMenuFont& entry : kMenuFonts) {
    if (LumoFontNode* font = Engine->FontList->ConfigureFont(entry.Name, entry.LineHeight, entry.SpaceWidth,
                                                             entry.Spacing, entry.FixedWidth)) {
      font->LoadFontCharacters(entry.First, entry.Last);
    }
  }
}

void YGMenuLevel::BuildMenuBar() {
  auto* home = new YGMMenuHomeButton;
  HomePicture = home;
  RootCell->Append(HomePicture);
  home->DefineAt(Layout.Left, Layout.Top);
  HomePicture->SetInput(true);
  HomePicture->SetMouseInput(true);
  HomePicture->Enable();
  HomePicture->PreventAnimation();
  // One button per bar record, indexed like the records; MakeBarButton picks the class from the
  // same index.
  for (int32_t index = 0; index < kMenuBarCount; ++index) {
    const tMenuBarRecord& record = kMenuBarRecords[index];
    YGMenuPButton* button = MakeBarButton(index);
    RootCell->Append(button);
    button->ClickSound = kMenuClickSound;
    button->HoverSound = record.HoverSound;
    button->SetPosition(record.Left + Layout.Left, record.Top + Layout.Top);
    // The qualified call reaches the base Define, which takes the position and face. The button's
    // own Define below takes a different set of arguments.
    button->LumoButton::Define(record.Left + Layout.Left, record.Top + Layout.Top, true, record.Face, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    // Every button of the bar has its disabled look: a page shows which of
    // them work on it.
    button->Define(record.Face, nullptr, nullptr, true);
    button->PreventAnimation();
    MenuBar[index] = button;
  }
  // The bar starts with the main set showing.
  SetMenuBar(1);
  Engine->SetFramesPerPulse(kMenuLevelMenuFramesPerPulse);
}

// Returns a new node that holds a black graphic of the given size.
LumoGraphicNode* YGMenuLevel::MakeBlank(int32_t width, int32_t height) {
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, sRGB{})));
  return node;
}

void YGMenuLevel::OnFree() {
  // The profiles are written before the server list goes (the list saves
  // itself when freed first).
  if (ProfileList != nullptr) {
    // Cleared so that the list does not save a second time when it is freed later in the base
    // OnFree.
    ProfileList->SaveWhenFreed = false;
    ProfileList->Save();
  }
  DropStatistics(false);
  if (PubMarkers() == Markers.get()) {
    SetPubMarkers(nullptr);
  }
  Markers.reset();
  // BaseGraphic was created here and never appended to any list, so it is destroyed here.
  if (BaseGraphic != nullptr) {
    DestroyObject(BaseGraphic);
    BaseGraphic = nullptr;
  }
  LumoLevel::OnFree();
  ServerList.clear();
}

// Clears whichever cached pointer refers to the departing object before the base handling, so the
// null checks elsewhere stay valid.
void YGMenuLevel::OnAbortReferenceTo(LumoObject* other) {
  if (other == CreditsPage) {
    CreditsPage = nullptr;
  }
  if (other == ProfileList) {
    ProfileList = nullptr;
  }
  if (other == ProfileScrollBar) {
    ProfileScrollBar = nullptr;
  }
  if (other == CreditsScroller) {
    CreditsScroller = nullptr;
  }
  if (other == OwnPicture) {
    OwnPicture = nullptr;
  }
  if (other == Identity.ShirtPage) {
    Identity.ShirtPage = nullptr;
  }
  if (other == Identity.TeamPage) {
    Identity.TeamPage = nullptr;
  }
  LumoLevel::OnAbortReferenceTo(other);
}

void YGMenuLevel::DoTimer() {
  LevelGuarded("DoTimer", [&] { LumoLevel::DoTimer(); });
}

// Pausing for the game clears the background's backdrop and hides the cursor. OnContinue shows
// both again.
void YGMenuLevel::OnPause() {
  LumoLevel::OnPause();
  if (Background != nullptr) {
    Background->ClearBackdrop();
  }
  if (Engine != nullptr) {
    Engine->HideCursor();
  }
}

void YGMenuLevel::OnContinue() {
  LumoLevel::OnContinue();
  if (Engine == nullptr) {
    return;
  }
  Engine->SetPulseDuration(kMenuPulse);
  Engine->ShowCursor(true);
  // Set to 0 before the menu rate, so the second call is always a change from 0.
  Engine->SetFramesPerPulse(0);
  Engine->SetFramesPerPulse(kMenuLevelMenuFramesPerPulse);
  // Pages 5 and 15 reset the game session, and page 15 also releases and shows the client and
  // server buttons. Pages 13 and 14 leave the menu sound off; every other page resumes it.
  switch (CurrentPage) {
    case 5:
      if (Game != nullptr) {
        Game->ResetSession();
      }
      ResumeMenuSound(1);
      break;
    case 15:
      if (Game != nullptr) {
        Game->ResetSession();
      }
      for (YGMenuPButton* button : {Multiplayer.Client, Multiplayer.Server}) {
        if (button != nullptr) {
          button->Release();
          button->ForceAnimation();
        }
      }
      ResumeMenuSound(1);
      break;
    case 13:
    case 14:
      break;
    default:
      ResumeMenuSound(1);
      break;
  }
  // The background and root cell are forced visible and the bar set is chosen by InGame. Then each
  // bar button's look is refreshed for the cursor's current place.
  ShowForced(Background);
  ShowForced(RootCell);
  SetMenuBar(InGame ? 2 : 1);
  for (YGMenuPButton* button : MenuBar) {
    if (button != nullptr) {
      button->UpdateLookAtCursor();
    }
  }
  // ExitGame sets PendingReturn for a network exit, and the game is left only here, once the menus
  // run again.
  if (PendingReturn) {
    PendingReturn = false;
    InGame = false;
    LeaveGame();
  }
}

// ---- Pages ----

void YGMenuLevel::ShowPage(int32_t page) {
  // Showing the current page again does nothing, except that pages 11 and 20 are always rebuilt
  // and page 8 refreshes its objectives.
  if (page == CurrentPage && page != 11 && page != 20) {
    // The in-game menu asked again shows the objectives as reported now.
    if (page == 8) {
      ShowObjectives();
    }
    return;
  }
  // Page 5 ends the client, server and single-player modes before anything is hidden.
  if (page == 5) {
    EndGameModes(true, true);
  }
  HideAllPages();
  // A key that switches pages is not also typed into the next page's box.
  if (GameEngine != nullptr) {
    GameEngine->SwallowHeldKey();
  }
  // An out-of-range page leaves every page hidden and simply becomes CurrentPage.
  if (page < kFirstPage || page > kLastPage) {
    CurrentPage = page;
    return;
  }
  // A page's steps may switch on to another page, which then is current.
  const uint32_t switchNumber = ++PageSwitches;
  for (const tPageTableRow& row : kPageTable) {
    if (row.Page != page) {
      continue;
    }
    switch (row.Modes) {
      case EndsAllUnlessInGame:
        if (!InGame) {
          EndGameModes(true, true);
        }
        break;
      case EndsAll:
        EndGameModes(true, true);
        break;
      case EndsClientAndSinglePlayer:
        EndGameModes(true, false);
        break;
      case EndsServerAndSinglePlayer:
        EndGameModes(false, true);
        break;
      default:
        break;
    }
    (this->*row.Steps)();
    // The row's bar button is held only after its steps have run; rows with kNoButton hold
    // nothing.
    if (row.HeldButton != kNoButton && MenuBar[row.HeldButton] != nullptr) {
      MenuBar[row.HeldButton]->Hold();
    }
    break;
  }
  // The riot button is never usable, whatever the page did.
  if (MenuBar[BarRiot] != nullptr) {
    MenuBar[BarRiot]->Disable();
  }
  // Page 4 is a passage: it has shown page 5 already.
  if (page != 4 && switchNumber == PageSwitches) {
    CurrentPage = page;
    if (YGMenuNotice* notice = YGMenuNotice::Current()) {
      notice->OnPageShown(page);
    }
  }
}

// Single player is ended whatever the flags say; the flags only choose which network roles are
// stopped.
void YGMenuLevel::EndGameModes(bool client, bool server) {
  if (Game == nullptr) {
    return;
  }
  if (client && Game->Client) {
    Game->StopClient();
  }
  if (server && Game->Server) {
    Game->StopServer();
  }
  Game->EndSinglePlayer();
}

void YGMenuLevel::BeforePageChange() { HideAllPages(); }

// Hides every page's widgets and resets each bar button to released and enabled. The riot button
// is disabled again straight after.
void YGMenuLevel::HideAllPages() {
  for (LumoSprite* header : Headers) {
    if (header != nullptr) {
      header->PreventAnimation();
    }
  }
  if (BlackPage != nullptr) {
    BlackPage->PreventAnimation();
  }
  for (YGFadeIn* splash : Splashes) {
    if (splash != nullptr) {
      splash->PreventAnimation();
    }
  }
  if (HomePicture != nullptr) {
    HomePicture->PreventAnimation();
  }
  if (YGMenuNotice* notice = YGMenuNotice::Current()) {
    notice->Hide();
  }
  HideSavePages();
  HideMultiplayerPages();
  for (YGMenuPButton* button : MenuBar) {
    if (button != nullptr) {
      button->Release();
      button->Enable();
    }
  }
  if (MenuBar[BarRiot] != nullptr) {
    MenuBar[BarRiot]->Disable();
  }
  HideSeasonPage();
  HideIdentityPage();
  HideOptionsPage();
  ClearObjectives();
  DropStatistics(true);
}

void YGMenuLevel::ShowForced(LumoAnimator* widget) {
  if (widget != nullptr) {
    widget->ForceAnimation();
  }
}

// The first page hides the cursor and the background; only the black page and splash 0 show.
void YGMenuLevel::EnterFirstSplash() {
  if (Engine != nullptr) {
    Engine->HideCursor();
  }
  if (Background != nullptr) {
    Background->PreventAnimation();
  }
  ShowForced(BlackPage);
  if (Splashes[0] != nullptr) {
    Splashes[0]->Show();
  }
}

// Disposed through the engine and the slot cleared, so a splash is disposed at most once and later
// hides skip it.
void YGMenuLevel::DisposeSplash(int32_t index) {
  if (Splashes[index] != nullptr && Engine != nullptr) {
    Engine->DisposeObject(Splashes[index]);
  }
  Splashes[index] = nullptr;
}

// Entering page 2 disposes splash 0 and shows splash 1 on black.
void YGMenuLevel::EnterSecondSplash() {
  DisposeSplash(0);
  ShowForced(BlackPage);
  if (Splashes[1] != nullptr) {
    Splashes[1]->Show();
  }
}

void YGMenuLevel::EnterIntroMovie() {
  DisposeSplash(1);
  if (MovieCell != nullptr) {
    // A place of the 640 x 480 screen like every menu position: at a
    // larger screen the intro stands in the middle, where the splashes
    // stood, not against the left edge.
    MovieCell->SetViewport(Layout.Left, kIntroTop + Layout.Top, kMovieCellWidth, kIntroHeight);
    MovieCell->ForceAnimation();
  }
  ShowForced(BlackPage);
  if (YGMovieSprite* sprite = MovieSprites[0]) {
    sprite->Kind = YGMovieSprite::KindIntro;
    // A null return means the movie could not play. ShowPage(4) then runs inside this step, and
    // the passage goes on to page 5.
    if (sprite->PlayMovie(MovieFile("intro").c_str()) == nullptr) {
      // Without the movie the intro ends at once.
      sprite->Kind = YGMovieSprite::KindNone;
      ShowPage(4);
    }
  }
}

// Stops the intro, puts the movie cell back to its full menu size, reveals the background and goes
// on to page 5. Page 4 itself never becomes current.
void YGMenuLevel::EnterPassage() {
  if (YGMovieSprite* sprite = MovieSprites[0]) {
    sprite->Kind = YGMovieSprite::KindNone;
    if (sprite->Movie != nullptr) {
      sprite->Movie->Stop();
    }
    sprite->PreventAnimation();
  }
  if (MovieCell != nullptr) {
    MovieCell->SetViewport(Layout.Left, Layout.Top, kMovieCellWidth, kMovieCellHeight);
    MovieCell->PreventAnimation();
  }
  if (BlackPage != nullptr) {
    BlackPage->PreventAnimation();
  }
  ShowForced(Background);
  if (Engine != nullptr) {
    Engine->ShowCursor(true);
  }
  ResumeMenuSound(1);
  ShowPage(5);
}

void YGMenuLevel::EnterMainMenu() {
  InGame = false;
  GameRunning = false;
  // A player without a profile makes one first.
  if (ProfileList == nullptr || ProfileList->IndexOfCurrent() < 0) {
    ShowPage(11);
    return;
  }
  SetMenuBar(1);
  ShowForced(Headers[HeaderHome]);
  ShowForced(HomePicture);
}

// Only marks the game as running; nothing is shown.
void YGMenuLevel::EnterRunningGame() {
  InGame = true;
  GameRunning = true;
}

void YGMenuLevel::EnterInGameFrame() {
  InGame = true;
  SetMenuBar(2);
  ShowForced(Headers[HeaderHome]);
  ShowForced(HomePicture);
}

// A server host gets the home picture; anyone else gets the in-game bar set enabled.
void YGMenuLevel::EnterInGameMenu() {
  SetMenuBar(2);
  ShowForced(Headers[HeaderHome]);
  if (Game != nullptr && Game->Server) {
    ShowForced(HomePicture);
  } else {
    EnableMenuBar(2, true);
  }
  ShowObjectives();
}

// Exact widths of 800 and 1024 have their own backdrop; any other width uses the 640 one.
const char* YGMenuLevel::BackdropName(int32_t width) {
  return width == 800 ? "mnback800" : width == 1024 ? "mnback1024" : "mnback640";
}

void YGMenuLevel::ShowBackground(int32_t number, bool inGame) {
  // The number and mode are recorded even when there is no background to build.
  BackgroundNumber = number;
  BackgroundInGame = inGame;
  if (Background == nullptr) {
    return;
  }
  // The paused game's picture lies under the menu picture in game.
  Background->Build(inGame ? GameSnapshot.get() : nullptr, MenuPicture != nullptr ? MenuPicture : BaseGraphic,
                    inGame);
  ShowHeader(Headers[HeaderHome], inGame ? "mnihead" : "mnphead");
  RefreshButtonFaces();
}

void YGMenuLevel::RefreshButtonFaces() {
  if (RootCell == nullptr) {
    return;
  }
  // Only menu buttons that are animating refresh their faces; hidden ones are left as they are.
  RootCell->VisitItems([](LumoNode* item) {
    if (auto* button = dynamic_cast<YGMenuPButton*>(item); button != nullptr && button->Animating) {
      button->UpdateFaces();
    }
    return false;
  });
}

void YGMenuLevel::ShowHeader(LumoSprite* header, const char* alphaName) {
  if (header == nullptr || header->SequenceList == nullptr || Background == nullptr ||
      Background->Backdrop == nullptr) {
    return;
  }
  auto* frame = static_cast<LumoSequenceNode*>(header->SequenceList->first);
  if (frame == nullptr || frame->Graphic() == nullptr || frame->Graphic()->Graphic() == nullptr) {
    return;
  }
  GraphicHandle target = frame->Graphic()->Graphic();
  ++HeaderBuilds;
  tBlitData at;
  // The negative offset copies the backdrop area that lies under the header. For example, a header
  // placed at x 100 reads from backdrop x 100 into frame x 0.
  at.Left = -(kHeaderLeft + Layout.Left);
  at.Top = -(kHeaderTop + Layout.Top);
  GraphicToGraphic(Background->Backdrop->Graphic(), target, &at);
  if (AlphaHandle alpha = LoadAlpha(alphaName)) {
    // The alpha mask blends the menu colour onto the copied backdrop; a missing mask leaves the
    // plain backdrop.
    BlendPlateMask(target, 0, 0, alpha, kMenuColours[MenuColourIndex], kHeaderWidth, kHeaderHeight);
    DestroyAlpha(alpha);
  }
  // The header is left hidden; the page steps force it visible.
  header->PreventAnimation();
  RefreshButtonFaces();
}

LumoGraphicNode* YGMenuLevel::HeaderGraphic(int32_t header) const {
  // A header index outside 0 to kHeaderCount - 1 gives null.
  const LumoSprite* sprite = header >= 0 && header < kHeaderCount ? Headers[header] : nullptr;
  if (sprite == nullptr || sprite->SequenceList == nullptr) {
    return nullptr;
  }
  const auto* frame = static_cast<const LumoSequenceNode*>(sprite->SequenceList->first);
  return frame != nullptr ? frame->Graphic() : nullptr;
}

// ---- Colours ----

void YGMenuLevel::SetColours(int32_t mainIndex, int32_t menuIndex) {
  // Out-of-range indexes are logged and refused, and nothing changes.
  if (mainIndex < 0 || mainIndex >= kMenuColourCount || menuIndex < 0 || menuIndex >= kMenuColourCount) {
    DebugPrint("(INT) Menu colours %d, %d refused\n", mainIndex, menuIndex);
    return;
  }
  MainColourIndex = mainIndex;
  MenuColourIndex = menuIndex;
  const sRGB ink = kMainColours[mainIndex];
  const sRGB paper = kMenuColours[menuIndex];
  if (BaseGraphic != nullptr && BaseGraphic->Graphic() != nullptr) {
    if (LockedGraphic* locked = LockGraphic(BaseGraphic->Graphic())) {
      int32_t width = 0;
      int32_t height = 0;
      GetGraphicSize(BaseGraphic->Graphic(), width, height);
      SelectPixelAt(locked, 0, 0);
      // Swaps the previous ink and paper for the new ones across BaseGraphic. OldInk and OldPaper
      // must therefore always hold the colours last drawn there.
      ReplaceInkAndPaper(locked, ConvertRGB(OldInk), ConvertRGB(ink), ConvertRGB(OldPaper), ConvertRGB(paper),
                         width, height);
      UnlockGraphic(locked);
    }
  }
  RecolourMarker(OldInk, ink);
  OldInk = ink;
  OldPaper = paper;
  // Rebuilds the background and headers in the new colours.
  ShowBackground(0, InGame);
}

void YGMenuLevel::StepColour(int32_t which, int32_t step) {
  int32_t mainIndex = MainColourIndex;
  int32_t menuIndex = MenuColourIndex;
  // The indexes wrap inside 0..8: a step of -1 from 0 must not leave the
  // tables. A step of 0 (or 9) cannot make two equal indexes differ.
  if (WrapColourIndex(step) != 0) {
    do {
      if (which < 2) {
        mainIndex = WrapColourIndex(mainIndex + step);
      } else {
        menuIndex = WrapColourIndex(menuIndex + step);
      }
    } while (mainIndex == menuIndex);
  }
  // The profile receives the pair before it is applied here.
  if (ProfileList != nullptr) {
    ProfileList->SetColours(mainIndex, menuIndex);
  }
  SetColours(mainIndex, menuIndex);
}

// ---- Menu bar and sound ----

void YGMenuLevel::ShowBarSet(int32_t first, bool show) {
  // Shows or hides kBarSetSize consecutive buttons starting at first.
  for (int32_t index = first; index < first + kBarSetSize; ++index) {
    if (YGMenuPButton* button = MenuBar[index]) {
      if (show) {
        button->ForceAnimation();
      } else {
        button->PreventAnimation();
      }
    }
  }
}

// Mode 0 hides and releases every button, mode 1 shows the main set and the home picture, mode 2
// shows the in-game set, and other values do nothing.
void YGMenuLevel::SetMenuBar(int32_t mode) {
  switch (mode) {
    case 0:
      for (YGMenuPButton* button : MenuBar) {
        if (button != nullptr) {
          button->PreventAnimation();
          button->Release();
        }
      }
      break;
    case 1:
      ShowBarSet(kInGameBarFirst, false);
      ShowBarSet(kMainBarFirst, true);
      ShowForced(HomePicture);
      break;
    case 2:
      ShowBarSet(kMainBarFirst, false);
      ShowBarSet(kInGameBarFirst, true);
      break;
    default:
      break;
  }
}

// Mode 0 only hides the buttons and ignores enable; modes 1 and 2 enable or disable one set. The
// riot button ends disabled in every case.
void YGMenuLevel::EnableMenuBar(int32_t mode, bool enable) {
  if (mode == 0) {
    for (YGMenuPButton* button : MenuBar) {
      if (button != nullptr) {
        button->PreventAnimation();
      }
    }
  } else if (mode == 1 || mode == 2) {
    const int32_t first = mode == 1 ? kMainBarFirst : kInGameBarFirst;
    for (int32_t index = first; index < first + kBarSetSize; ++index) {
      if (YGMenuPButton* button = MenuBar[index]) {
        if (enable) {
          button->Enable();
        } else {
          button->Disable();
        }
      }
    }
  }
  if (MenuBar[BarRiot] != nullptr) {
    MenuBar[BarRiot]->Disable();
  }
}

void YGMenuLevel::ResumeMenuSound(int32_t flags) {
  // Either of the two low flag bits restarts the menu sound. This call never turns the ambience
  // back on.
  if ((flags & 3) != 0 && MenuSound != nullptr) {
    MenuSound->ForceAnimation();
  }
}

void YGMenuLevel::PauseMenuSound(int32_t flags) {
  // Bit 1 stops the menu sound and bit 2 turns the ambience off; ResumeGame and RestartLevel pass
  // both bits.
  if ((flags & 1) != 0 && MenuSound != nullptr) {
    MenuSound->PreventAnimation();
  }
  if ((flags & 2) != 0) {
    MenuAmbienceOn = false;
  }
}

// ---- Game flow ----

void YGMenuLevel::QuitGame() {
  if (Game != nullptr) {
    Game->Exit();
  }
}

void YGMenuLevel::ResumeGame() {
  if (Game == nullptr) {
    return;
  }
  // Only a non-server player switches back to the game level and pauses the menu sound. Every
  // player sends the unpaused state.
  if (!Game->Server) {
    SetCloseMode(LumoEngine::ClosePause);
    if (Engine != nullptr && GameLevel != nullptr) {
      Engine->RequestLevel(GameLevel);
    }
    PauseMenuSound(3);
  }
  SendPauseState(false);
}

void YGMenuLevel::RestartLevel() {
  // Page 6 is shown first, so the menus are in the running-game state before the restart begins.
  ShowPage(6);
  if (Markers) {
    Markers->Redraw();
  }
  if (Game != nullptr) {
    Game->StartSinglePlayer();
  }
  PauseMenuSound(3);
  RestartRunningLevel();
}

void YGMenuLevel::RestartRunningLevel() {
  if (Game == nullptr) {
    return;
  }
  // The saved-game name is emptied and Restarting set before Restart is called. The report table
  // is reset after the game level is requested.
  Game->SavedGame[0] = '\0';
  Game->Restarting = true;
  Game->Restart();
  if (Engine != nullptr && GameLevel != nullptr) {
    Engine->RequestLevel(GameLevel);
  }
  ResetReportTable();
}

void YGMenuLevel::LeaveGame() {
  InGame = false;
  if (Game == nullptr) {
    return;
  }
  // Stopping deletes the paused game level and the loader whose lists hold
  // its sounds and movies; their nodes stop and free their media as they go.
  Game->Stop();
  Game->ResetSession();
  if (Markers) {
    Markers->Redraw();
  }
}

void YGMenuLevel::ExitGame(int32_t mode) {
  if (Game == nullptr) {
    return;
  }
  // A single-player game goes straight to StartMenu without asking.
  if (Game->SinglePlayer) {
    Game->StartMenu(true, 0, 0, 8);
    return;
  }
  // With neither a server nor a client, nothing happens.
  if (!Game->Server && !Game->Client) {
    return;
  }
  // A network game asks first; the answer comes back confirmed.
  if (mode == 0) {
    if (PopupWindow != nullptr) {
      PopupWindow->AskExit();
    }
    return;
  }
  // A server leaves the in-game state at once. A client keeps InGame until the pending return
  // clears it.
  if (Game->Server) {
    InGame = false;
    Game->StopServer();
  } else {
    Game->StopClient();
  }
  // The game level stays paused until the menus continue on page 15 and
  // the pending return leaves the game.
  Game->StartMenu(true, 0, 0, 15);
  PendingReturn = true;
}

void YGMenuLevel::ShowCreditsPage() {
  // At most one credits page exists; a second call while one is shown does nothing.
  if (RootCell == nullptr || CreditsPage != nullptr) {
    return;
  }
  ShowForced(BlackPage);
  CreditsPage = new YGKrinkleCreditsPage;
  RootCell->Append(CreditsPage);
  CreditsPage->DefineWithGraphic(Layout.Left, Layout.Top, "mnCredits", nullptr, false);
  CreditsPage->SetInput(true);
  CreditsPage->SetMouseInput(true);
  CreditsPage->SetKeyboardInput(true);
  CreditsPage->Enable();
  AddReference(CreditsPage);
  CreditsPage->ForceAnimation();
}

void YGMenuLevel::CloseCreditsPage() {
  if (BlackPage != nullptr) {
    BlackPage->PreventAnimation();
  }
  // The pointer is cleared and unreferenced before disposal, so OnAbortReferenceTo finds nothing
  // left to clear.
  YGKrinkleCreditsPage* page = CreditsPage;
  if (page == nullptr) {
    return;
  }
  CreditsPage = nullptr;
  RemoveReference(page);
  page->PreventAnimation();
  if (Engine != nullptr) {
    Engine->DisposeObject(page);
  }
}
void YGMenuLevel::PlayLevelIntro(const char* movieName, const char* subtitleName) {
  ShowForced(BlackPage);
  ShowForced(MovieCell);
  const char* names[2] = {movieName, subtitleName};
  // Sprite 0 plays the movie and sprite 1 the subtitles, each at its own top. A missing sprite
  // ends the loop early.
  for (int32_t index = 0; index < 2; ++index) {
    YGMovieSprite* sprite = MovieSprites[index];
    if (sprite == nullptr) {
      return;
    }
    sprite->Kind = YGMovieSprite::KindLevelIntro;
    sprite->SetPosition(0, kMovieTops[index]);
    // A movie that ended hid its sprite (the briefing's, say): shown again,
    // or the intro would play unseen and deaf to the player.
    ShowForced(sprite);
    if (LumoMovieNode* movie = sprite->PlayMovie(MovieFile(names[index]).c_str())) {
      movie->SetPosition(0);
    }
  }
  // The second movie gets the first as its master, but only when both started.
  if (MovieSprites[0]->Movie != nullptr && MovieSprites[1]->Movie != nullptr) {
    MovieSprites[1]->Movie->SetMaster(MovieSprites[0]->Movie);
  }
}

void YGMenuLevel::OnSelectFrame() {
  // Each frame checks the connection state, runs the result sounds and then checks the commands
  // due at the current frame count.
  LumoLevel::OnSelectFrame();
  CheckConnectionState();
  RunResultSounds();
  if (CommandList) {
    CommandList->Check(FrameCounter);
  }
}

void YGMenuLevel::SetReportValue(int32_t index, int32_t value) {
  // The index comes from level data: one outside the table is refused.
  if (index < 0 || index >= kReportCount) {
    DebugPrint("(INT) Report value %d outside the report table ignored\n", index);
    return;
  }
  ReportValues[index] = value;
}

void YGMenuLevel::ResetReportTable() {
  // Every entry becomes -1.
  for (int32_t& value : ReportValues) {
    value = -1;
  }
}

// ---- Profile settings ----

// The current profile, or null to answer the mirror's values.
static const YGProfileData* CurrentProfileOf(const YGProfileList* list) {
  return list != nullptr ? list->GetCurrent() : nullptr;
}

// Each getter reads the current profile, or the mirrored Profile field when there is none.
bool YGMenuLevel::GetShadows() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  return profile != nullptr ? profile->Shadows : ProfileShadows;
}

bool YGMenuLevel::GetGore() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  return profile != nullptr ? profile->Gore : ProfileGore;
}

double YGMenuLevel::GetEffectsScale() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  const int32_t volume = profile != nullptr ? profile->EffectsVol : ProfileEffectsVolume;
  // Linear in the effects volume: 0 gives 0.8 and 100 gives 0.2 + 0.8 = 1.0.
  return static_cast<float>(volume) * 0.002f + 0.8f;
}

int32_t YGMenuLevel::GetScrollSpeed() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  return profile != nullptr ? profile->ScrollSpeed : ProfileScrollSpeed;
}

int32_t YGMenuLevel::GetGameSpeed() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  const int32_t speed = profile != nullptr ? profile->GameSpeed : ProfileGameSpeed;
  // Only single player uses the profile's speed; network games, or no game at all, use
  // kMultiPlayerGameSpeed.
  return Game != nullptr && Game->SinglePlayer ? speed : kMultiPlayerGameSpeed;
}

uint32_t YGMenuLevel::GetConnectionLatency() const {
  const YGProfileData* profile = CurrentProfileOf(ProfileList);
  return LatencyForConnection(profile != nullptr ? profile->Connection : ProfileConnection);
}

uint32_t YGMenuLevel::LatencyForConnection(int32_t connection) {
  // Connection 0 gives 12 and 1 gives 6; every other value, negative ones included, gives 2.
  switch (connection) {
    case 0:
      return 12;
    case 1:
      return 6;
    default:
      return 2;
  }
}

// ---- Remembered servers ----

std::vector<uint8_t> YGMenuLevel::GetTypedAddresses() const {
  std::vector<uint8_t> bytes;
  // Only typed-in records with a parsable address contribute, four bytes each; two such servers
  // give 8 bytes.
  for (const std::unique_ptr<YGServerRecord>& record : ServerList) {
    uint8_t numbers[4] = {};
    if (record->TypedIn && YGServerRecord::ParseAddress(record->Address, numbers)) {
      bytes.insert(bytes.end(), std::begin(numbers), std::end(numbers));
    }
  }
  return bytes;
}

void YGMenuLevel::SetTypedAddresses(const std::vector<uint8_t>& addressBytes) {
  // Replaces the whole list, discovered servers included.
  ServerList.clear();
  // Only whole groups of four are read, and trailing bytes are ignored: 10 bytes give two records.
  for (size_t at = 0; at + 4 <= addressBytes.size(); at += 4) {
    const uint8_t numbers[4] = {addressBytes[at], addressBytes[at + 1], addressBytes[at + 2], addressBytes[at + 3]};
    ServerList.push_back(std::make_unique<YGServerRecord>(YGServerRecord::TypedInAddress(numbers)));
  }
}
