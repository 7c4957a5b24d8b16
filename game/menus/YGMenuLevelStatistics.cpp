// The statistics pages that follow a game and the objectives of the
// in-game menu.

#include <algorithm>
#include <cstdio>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/YGGame.h"
#include "game/interface/YGPubMarkers.h"
#include "game/interface/YGScoreBoard.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGFlag.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGStatsButtons.h"
#include "game/menus/YGStatsScrollButton.h"
#include "logic/core/LogicQueries.h"
#include "runtime/Sounds.h"

namespace {

constexpr uint32_t kStatisticsPulse = 1000;  // milliseconds
constexpr int32_t kStatisticsFramesPerPulse = 24;
constexpr int32_t kSinglePlayerPages = 3;
constexpr int32_t kPolicePage = 0;
constexpr int32_t kLocalPlayerPage = 1;
// The players of the pages: the police first.
constexpr int32_t kPagePlayers[] = {3, 1, 2, 4, 5};
constexpr int32_t kPageCountLimit = static_cast<int32_t>(sizeof kPagePlayers / sizeof kPagePlayers[0]);
// The values a player's page lists, top to bottom, and the police's.
constexpr ParamEnum kPlayerRows[YGMenuLevel::kStatisticsRowCount] = {2, 3, 4, 16, 18, 11, 12, 5, 26, 7, 8, 9, 10, 13};
constexpr ParamEnum kPoliceRows[] = {2, 3, 11, 17};
constexpr ParamEnum kOutcome = 14;  // not 0: the player won
constexpr int32_t kPolicePlayer = 3;

enum tBase : int32_t { BaseVictory = 0, BaseDefeat, BasePolice, kBaseCount };
constexpr const char* kBaseNames[kBaseCount] = {"mnstatsvicbase", "mnstatsdefbase", "mnstatspolbase"};

constexpr int32_t kMenuLevelStatisticsFlagLeft = 25;
constexpr int32_t kMenuLevelStatisticsFlagTop = 24;
constexpr int32_t kRowLeft = 286;
constexpr int32_t kRowTop = 68;
constexpr int32_t kRowSpacing = 23;
constexpr int32_t kRowWidth = 103;
constexpr int32_t kRowHeight = 13;
// The values print in the score board's large figures (the list font's are
// 5 pixels high), at the right of their rows and centred from top to bottom:
// the figures' right edge this far inside the row.
constexpr const char* kValueFont = "IGFF10ZW";
constexpr int32_t kValueMargin = 4;
// The title shares its place with the restart button, which a game with
// other players does not offer.
constexpr int32_t kTitleLeft = 503;
constexpr int32_t kMenuLevelStatisticsTitleTop = 362;
constexpr int32_t kTitleWidth = 116;
constexpr int32_t kMenuLevelStatisticsTitleHeight = 21;
constexpr int32_t kButtonLeft = 505;
constexpr int32_t kRestartTop = 364;
constexpr int32_t kContinueTop = 390;
constexpr int32_t kArrowTop = 398;
constexpr int32_t kPriorLeft = 286;
constexpr int32_t kNextLeft = 386;

// The result jingle plays on this frame after the page showed; its loop
// goes on at this volume.
constexpr int32_t kResultFrame = 3;
constexpr int32_t kResultLoopVolume = -3;

// The objectives page's ticks, at the left of their rows.
constexpr int32_t kTickLeft = 267;
constexpr int32_t kTickSize = 7;

int32_t LocalPlayerNumber() { return Game != nullptr ? Game->LocalPlayer : 1; }

bool LocalPlayerWon() { return GetPlayerParam(LocalPlayerNumber(), kOutcome) != 0; }

bool IsSinglePlayerGame() { return Game != nullptr && Game->SinglePlayer; }

// A value at the right of its row, centred between the row's top and bottom.
void PrintRowValue(LumoPage& row, const char* text) {
  const LumoFontNode* font = row.Font;
  const LumoGraphicNode* figure = font != nullptr ? font->Glyph('0') : nullptr;
  const int32_t width = font != nullptr ? font->TextWidth(text, row.Proportional) : 0;
  const int32_t height = figure != nullptr ? figure->Height : 0;
  row.SetCaretX(std::max(0, kRowWidth - kValueMargin - width));
  row.SetCaretY(std::max(0, (kRowHeight - height) / 2));
  row.PrintText(text);
}

}  // namespace

int32_t YGMenuLevel::StatisticsPlayer(int32_t pageIndex) {
  return pageIndex >= 0 && pageIndex < kPageCountLimit ? kPagePlayers[pageIndex] : kPolicePlayer;
}

template <typename T>
void YGMenuLevel::DisposeWidget(T*& widget) {
  if (widget == nullptr) {
    return;
  }
  widget->PreventAnimation();
  if (Engine != nullptr) {
    Engine->DisposeObject(widget);
  }
  widget = nullptr;
}

LumoPage* YGMenuLevel::MakePictureLabel(int32_t left, int32_t top, int32_t width, int32_t height,
                                        const char* picture) {
  auto* label = new LumoPage;
  RootCell->Append(label);
  label->Define(left + Layout.Left, top + Layout.Top, width, height, kMenuMagenta, MenuListFont(), true);
  SeeThroughMenuPage(label);
  ShowMenuPicture(label, GraphicList.get(), picture);
  return label;
}

// ---- Statistics ----

void YGMenuLevel::EnterStatistics() {
  GameRunning = false;
  PauseMenuSound(3);
  EnableMenuBar(1, false);
  EnableMenuBar(2, false);
  ShowStatistics();
}

void YGMenuLevel::ShowStatistics() {
  if (RootCell == nullptr) {
    return;
  }
  DropStatistics(true);
  const bool single = IsSinglePlayerGame();
  StatisticsPageCount = single ? kSinglePlayerPages : std::min(CountOccupiedSlots() + 1, kPageCountLimit);
  if (Engine != nullptr) {
    Engine->SetPulseDuration(kStatisticsPulse);
    Engine->SetFramesPerPulse(kStatisticsFramesPerPulse);
  }
  tStatisticsWidgets& page = Statistics;
  page.Screen = new LumoPage;
  RootCell->Append(page.Screen);
  // The page covers the screen with the menus' backdrop, the result's
  // picture in the middle of it as every menu page stands; black without
  // a backdrop.
  const int32_t screenWidth = Engine != nullptr ? Engine->ScreenWidth : 640;
  if (MenuPicture != nullptr) {
    page.Screen->DefineWithGraphic(0, 0, BackdropName(screenWidth), nullptr, false);
  } else {
    page.Screen->Define(0, 0, screenWidth, Engine != nullptr ? Engine->ScreenHeight : 480, kMenuBlack, nullptr,
                        false);
  }
  ShowMenuWidget(page.Screen, true);
  for (int32_t base = 0; base < kBaseCount; ++base) {
    page.Bases[base] = new LumoPage;
    RootCell->Append(page.Bases[base]);
    page.Bases[base]->DefineWithGraphic(Layout.Left, Layout.Top, kBaseNames[base], nullptr, false);
    ShowMenuWidget(page.Bases[base], false);
  }
  YGPubMarkers* markers = PubMarkers();
  for (int32_t player = 0; player < kFlagCount; ++player) {
    auto* flag = new YGFlag;
    RootCell->Append(flag);
    flag->SetPosition(kMenuLevelStatisticsFlagLeft + Layout.Left, kMenuLevelStatisticsFlagTop + Layout.Top);
    flag->SetSource(markers != nullptr ? markers->Emblem(player) : nullptr);
    flag->Populate();
    ShowMenuWidget(flag, false);
    page.Flags[player] = flag;
  }
  LumoFontNode* valueFont = YGScoreBoard::BoardFont(kValueFont);
  for (int32_t row = 0; row < kStatisticsRowCount; ++row) {
    page.Rows[row] = MakePictureLabel(kRowLeft, kRowTop + row * kRowSpacing, kRowWidth, kRowHeight, nullptr);
    if (valueFont != nullptr) {
      page.Rows[row]->SetFont(valueFont);
    }
    ShowMenuWidget(page.Rows[row], true);
    StatisticsTexts[row].clear();
  }
  page.Title = MakePictureLabel(kTitleLeft, kMenuLevelStatisticsTitleTop, kTitleWidth, kMenuLevelStatisticsTitleHeight, nullptr);

  YGMenuPButton* restart = new YGStatsRestartButton;
  YGMenuPButton* next = new YGStatsContinueButton;
  const struct {
    YGMenuPButton* Button;
    int32_t Top;
    const char* Face;
  } buttons[2] = {{restart, kRestartTop, "mnstatsRestart"}, {next, kContinueTop, "mnstatsContinue"}};
  for (const auto& entry : buttons) {
    RootCell->Append(entry.Button);
    entry.Button->ClickSound = kMenuClickSound;
    entry.Button->SetPosition(kButtonLeft + Layout.Left, entry.Top + Layout.Top);
    entry.Button->LumoButton::Define(kButtonLeft + Layout.Left, entry.Top + Layout.Top, true, entry.Face, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
    entry.Button->Define(entry.Face, nullptr, nullptr, false);
    // The screen backdrop behind the page is not the page's picture: the
    // faces carry the words.
    entry.Button->NormalShowsFace = true;
  }
  page.Restart = restart;
  page.Continue = next;
  ShowMenuWidget(page.Continue, true);
  ShowMenuWidget(page.Restart, single);
  ShowMenuWidget(page.Title, !single);
  if (!single && Game != nullptr && Game->Client) {
    Game->GameEnded = true;
    Game->ClientEnded = true;
    Game->StopClient();
  }

  page.Prior = new YGStatsScrollButton;
  RootCell->Append(page.Prior);
  page.Prior->Build(kPriorLeft + Layout.Left, kArrowTop + Layout.Top, "mnstprior", "mnstpriorH", "mnstpriorS", -1);
  page.Next = new YGStatsScrollButton;
  RootCell->Append(page.Next);
  page.Next->Build(kNextLeft + Layout.Left, kArrowTop + Layout.Top, "mnstnext", "mnstnextH", "mnstnextS", 1);
  ShowMenuWidget(page.Prior, true);
  ShowMenuWidget(page.Next, true);

  // The first page is the local player's: in a single-player game the
  // stepping never comes to the police page, so it cannot start there.
  StatisticsPageIndex = kLocalPlayerPage;
  if (!single) {
    for (int32_t index = 0; index < StatisticsPageCount; ++index) {
      if (kPagePlayers[index] == LocalPlayerNumber()) {
        StatisticsPageIndex = index;
      }
    }
  }
  ShowStatisticsPage(0);

  const bool won = LocalPlayerWon();
  ResultSounds[0] = LoadSound(won ? "mnvictory" : "mndefeat");
  ResultSounds[1] = LoadSound(won ? "mnvictoryloop" : "mndefeatloop");
  ResultFrames = 1;
}

void YGMenuLevel::ShowStatisticsPage(int32_t step) {
  if (StatisticsPageCount <= 0) {
    return;
  }
  const bool single = IsSinglePlayerGame();
  int32_t index = StatisticsPageIndex;
  do {
    index = ((index + step) % StatisticsPageCount + StatisticsPageCount) % StatisticsPageCount;
  } while (single && index == kPolicePage && step != 0);
  StatisticsPageIndex = index;
  const int32_t player = StatisticsPlayer(index);
  tStatisticsWidgets& page = Statistics;
  for (YGFlag* flag : page.Flags) {
    ShowMenuWidget(flag, false);
  }
  const bool police = player == kPolicePlayer;
  const bool won = GetPlayerParam(player, kOutcome) != 0;
  ShowMenuWidget(page.Bases[BaseVictory], !police && won);
  ShowMenuWidget(page.Bases[BaseDefeat], !police && !won);
  ShowMenuWidget(page.Bases[BasePolice], police);
  if (!police && player < kFlagCount) {
    ShowMenuWidget(page.Flags[player], true);
  }

  if (page.Title != nullptr) {
    const char* picture = nullptr;
    const char* name = nullptr;
    if (police) {
      picture = "mnStatsPolice";
    } else if (single) {
      picture = player == LocalPlayerNumber() ? nullptr : "mnStatsOpponent";
      name = player == LocalPlayerNumber() ? PlayerName : nullptr;
    } else {
      name = GetPlayerSlotName(player);
    }
    ShowMenuPicture(page.Title, GraphicList.get(), picture);
    if (name != nullptr) {
      page.Title->SetCaretX(0);
      page.Title->SetCaretY(0);
      page.Title->PrintText(name);
    }
  }

  const ParamEnum* rows = police ? kPoliceRows : kPlayerRows;
  const int32_t count = police ? static_cast<int32_t>(sizeof kPoliceRows / sizeof kPoliceRows[0])
                               : kStatisticsRowCount;
  for (int32_t row = 0; row < kStatisticsRowCount; ++row) {
    LumoPage* label = page.Rows[row];
    ShowMenuPicture(label, nullptr, nullptr);
    if (row >= count) {
      StatisticsTexts[row].clear();
      continue;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(GetPlayerParam(player, rows[row])));
    StatisticsTexts[row] = text;
    if (label != nullptr) {
      PrintRowValue(*label, text);
    }
  }
}

void YGMenuLevel::RunResultSounds() {
  if (ResultFrames <= 0) {
    return;
  }
  if (ResultFrames < kResultFrame) {
    ++ResultFrames;
    return;
  }
  ResultFrames = 0;
  if (ResultSounds[0] != nullptr) {
    PlaySound(ResultSounds[0], 1);
  }
  if (ResultSounds[1] != nullptr) {
    SetSoundVolume(ResultSounds[1], kResultLoopVolume);
    PlaySound(ResultSounds[1], -1);
  }
}

void YGMenuLevel::DropStatistics(bool dispose) {
  ResultFrames = 0;
  for (SoundHandle& sound : ResultSounds) {
    if (sound != nullptr) {
      StopSound(sound);
      DestroySound(sound);
      sound = nullptr;
    }
  }
  tStatisticsWidgets& page = Statistics;
  if (!dispose) {
    page = tStatisticsWidgets{};
    return;
  }
  // The arrows' faces are pages of the cell beside them.
  for (YGStatsScrollButton* arrow : {page.Prior, page.Next}) {
    if (arrow != nullptr) {
      LumoPage* faces[2] = {arrow->HotFace, arrow->PressedFace};
      for (LumoPage*& face : faces) {
        DisposeWidget(face);
      }
    }
  }
  DisposeWidget(page.Prior);
  DisposeWidget(page.Next);
  DisposeWidget(page.Restart);
  DisposeWidget(page.Continue);
  DisposeWidget(page.Title);
  for (LumoPage*& row : page.Rows) {
    DisposeWidget(row);
  }
  for (YGFlag*& flag : page.Flags) {
    DisposeWidget(flag);
  }
  for (LumoPage*& base : page.Bases) {
    DisposeWidget(base);
  }
  DisposeWidget(page.Screen);
  StatisticsPageCount = 0;
}

void YGMenuLevel::LeaveStatistics(bool restart) {
  if (Game != nullptr && Game->Server) {
    Game->StopServer();
  }
  DropStatistics(true);
  const bool single = IsSinglePlayerGame();
  const bool won = LocalPlayerWon();
  YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  // A won level opens the one after it; a level below the season's
  // maximum leaves the maximum as it is.
  auto openLevel = [&](int32_t index) {
    SeasonMaximum = std::max(SeasonMaximum, index);
    if (profile != nullptr) {
      profile->MaximumSeason = SeasonMaximum;
    }
  };
  if (restart) {
    if (won && single && GameMode < kLastCampaignLevel) {
      openLevel(GameMode + 1);
      SelectLevel(GameMode);
      if (ProfileList != nullptr) {
        ProfileList->Save();
      }
    }
    // As the in-game restart: page 6, the pub markers redrawn, the level
    // started again.
    RestartLevel();
    return;
  }
  if (won && single) {
    if (GameMode >= kLastCampaignLevel) {
      // The season is over. The ended game goes with the statistics: the
      // closing movie and the credits lead to the main menu, and nothing
      // else would ever free it.
      LeaveGame();
      PlayClosing();
      return;
    }
    openLevel(GameMode + 1);
    SelectLevel(GameMode + 1);
    if (ProfileList != nullptr) {
      ProfileList->Save();
    }
  }
  ResumeMenuSound(1);
  InGame = false;
  LeaveGame();
  // The game is gone: the main menu's backdrop first, then the main menu's
  // bar, whose faces are cut from it (not the in-game one the menus came
  // back with).
  ShowBackground(0, false);
  SetMenuBar(1);
  ShowPage(single ? 12 : 15);
}

// ---- Objectives ----

void YGMenuLevel::ClearObjectives() {
  DisposeWidget(ObjectivesTitle);
  for (LumoPage*& label : ObjectiveLabels) {
    DisposeWidget(label);
  }
  for (LumoPage*& tick : ObjectiveTicks) {
    DisposeWidget(tick);
  }
}

void YGMenuLevel::ShowObjectives() {
  ClearObjectives();
  if (RootCell == nullptr) {
    return;
  }
  ObjectivesTitle =
      MakePictureLabel(kObjectivesLeft, kObjectivesTitleTop, kObjectivesWidth, kObjectivesTitleHeight, "mnoobject");
  ShowMenuWidget(ObjectivesTitle, true);
  const int32_t levelNumber = IsCampaignLevel(GameMode) ? kCampaignLevels[GameMode].Number : GameMode + 1;
  int32_t top = kObjectiveTop;
  for (int32_t objective = 0; objective < kReportCount; ++objective) {
    const int32_t value = ReportValues[objective];
    if (value != 0 && value != 1) {
      continue;
    }
    char name[32];
    std::snprintf(name, sizeof name, "mno%02d%02d", static_cast<int>(levelNumber), static_cast<int>(objective));
    ObjectiveLabels[objective] = MakePictureLabel(kObjectivesLeft, top, kObjectivesWidth, kObjectiveHeight, name);
    ShowMenuWidget(ObjectiveLabels[objective], true);
    if (value == 1) {
      ObjectiveTicks[objective] = MakePictureLabel(kTickLeft, top, kTickSize, kTickSize, "mnocheck");
      ShowMenuWidget(ObjectiveTicks[objective], true);
    }
    top += kObjectiveHeight;
  }
}
