/*
 * Builds and refreshes a score board of up to kRowCount rows, each a LumoPage and a flag sprite
 * appended to the parent cell. Build makes both fonts and every row, all hidden, and counts the
 * rows to show from the menu level's slot names. Show reveals those rows and resets RowSlots and
 * LastScores, so the next Update redraws. Update reads each shown slot's score and returns when
 * none changed. Otherwise it orders the slots and hands each to DrawRow, which sets the fill
 * colour and writes caption and number. The destructor clears the ScoreBoard global only when it
 * points at this board.
 */
#include "game/interface/YGScoreBoard.h"

#include <cstdio>

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSprite.h"
#include "game/PlayerColourTable.h"
#include "game/interface/InterfaceLooks.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"

YGScoreBoard* ScoreBoard = nullptr;

namespace {

// The same colour is passed as each page's background and as its graphic's source key.
constexpr sRGB kScoreBoardKeyColour{255, 0, 255};
constexpr int32_t kPageLeft = 15;
constexpr int32_t kPageTop = 42;
constexpr int32_t kFlagLeft = 2;
constexpr int32_t kFlagTop = 37;
// Row N's page top is 42 + 29 × N and its flag top is 37 + 29 × N, so row 3 sits at 129 and 124.
constexpr int32_t kRowStep = 29;  // pixels between two rows
constexpr int32_t kScoreBoardPageWidth = 150;
constexpr int32_t kPageHeight = 20;
constexpr uint32_t kScoreBoardFramesPerPulse = 24;
// The single-player levels (front-end game modes) that keep a score.
constexpr int32_t kScoreMode = 3;
constexpr int32_t kEscapeMode = 5;
constexpr int32_t kDuelMode = 9;
constexpr int32_t kLocalPlayer = 1;
constexpr int32_t kOpponent = 2;

bool InSinglePlayerGame() { return Game != nullptr && Game->SinglePlayer; }

// Without a menu level the mode is 0, which matches no scoring mode, so Caption falls to its
// default.
int32_t GameMode() { return MenuLevel != nullptr ? MenuLevel->GameMode : 0; }

// A null part is ignored. Showing forces animation and hiding prevents it.
void ShowPart(LumoSprite* part, bool show) {
  if (part == nullptr) {
    return;
  }
  if (show) {
    part->ForceAnimation();
  } else {
    part->PreventAnimation();
  }
}

// The text's top in a row: its digits stand in the middle of the bar.
int32_t TextTop(const LumoFontNode* font) {
  // The '0' glyph's height centres the text in the 20-pixel bar: a height of 12 gives (20 − 12) /
  // 2 = 4. A missing glyph or a height of 0 or 20 or more gives 0.
  const LumoGraphicNode* digit = font != nullptr ? font->Glyph('0') : nullptr;
  int32_t width = 0;
  int32_t height = 0;
  if (digit != nullptr && digit->Data != 0) {
    GetGraphicSize(digit->Graphic(), width, height);
  }
  return height > 0 && height < kPageHeight ? (kPageHeight - height) / 2 : 0;
}

}  // namespace

LumoFontNode* YGScoreBoard::BoardFont(const char* name) {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  LumoFontNode* font = Engine->FontList->ConfigureFont(name, 9, 3, 1, -1);
  if (font != nullptr) {
    font->LoadFontCharacters(33, 95);
  }
  return font;
}

YGScoreBoard::YGScoreBoard(LumoCell* parent) : Parent(parent) {}

YGScoreBoard::~YGScoreBoard() {
  if (ScoreBoard == this) {
    ScoreBoard = nullptr;
  }
}

void YGScoreBoard::Build() {
  SmallFont = BoardFont("IGFF8ZW");
  LargeFont = BoardFont("IGFF10ZW");
  // Without a parent no row is built and Pages and Flags stay null; ShowPart and DrawRow both skip
  // null entries.
  for (int32_t row = 0; row < kRowCount && Parent != nullptr; ++row) {
    auto* page = new LumoPage;
    Parent->Append(page);
    page->Define(kPageLeft, kPageTop + kRowStep * row, kScoreBoardPageWidth, kPageHeight, kScoreBoardKeyColour,
                 row == 0 ? LargeFont : SmallFont, true);
    if (page->Graphic != nullptr) {
      page->Graphic->SetSourceKey(kScoreBoardKeyColour);
      page->Graphic->SetAlphaFactor(kRowAlpha);
    }
    page->SetWordWrap(false);
    page->PreventAnimation();
    Pages[row] = page;

    auto* flag = new LumoSprite;
    Parent->Append(flag);
    flag->SetPosition(kFlagLeft, kFlagTop + kRowStep * row);
    if (LumoSequenceList* sequence = flag->AppendSequence(kScoreBoardFramesPerPulse, -1)) {
      char name[32] = "";
      // The still frame is named from row + 1: row 0 gets "mps10000" and row 2 gets "mps30000".
      std::snprintf(name, sizeof name, "mps%d0000", row + 1);
      AppendInterfaceFrame(sequence, name, 0, 0, 1);
      if (row == 0) {
        // The leader's flag waves.
        for (int32_t frame = 0; frame < 24; ++frame) {
          // frame % 12 appends "mps10000" to "mps10011" twice after the still frame, so row 0's
          // sequence has 25 frames.
          std::snprintf(name, sizeof name, "mps100%02d", frame % 12);
          AppendInterfaceFrame(sequence, name, 0, 0, 1);
        }
      }
      flag->SetSequence(sequence);
    }
    flag->PreventAnimation();
    Flags[row] = flag;
  }
  // One row per non-empty slot name, at least one. A single-player duel always shows two rows,
  // whatever the names. The count is not capped here; Update caps it.
  RowsShown = 0;
  if (MenuLevel != nullptr) {
    for (const char* name : MenuLevel->SlotNames) {
      RowsShown += name[0] != '\0' ? 1 : 0;
    }
  }
  RowsShown = RowsShown < 1 ? 1 : RowsShown;
  if (InSinglePlayerGame() && GameMode() == kDuelMode) {
    RowsShown = 2;
  }
  // Reset so that the next Show runs.
  Shown = false;
}

void YGScoreBoard::Show() {
  // Repeated calls return early; only Build clears Shown.
  if (Shown) {
    return;
  }
  Shown = true;
  for (int32_t row = 0; row < kRowCount; ++row) {
    ShowPart(Pages[row], row < RowsShown);
    ShowPart(Flags[row], row < RowsShown);
    LastScores[row] = kNoScore;
  }
  // Every row is drawn by the next update, whatever the scores.
  for (int32_t& slot : RowSlots) {
    // RowSlots[0] being -1 is what forces Update's changed flag, even when every score matches
    // LastScores.
    slot = -1;
  }
}

std::string YGScoreBoard::Caption(int32_t slot) {
  const int32_t player = GetSlotPlayer(slot);
  if (!InSinglePlayerGame()) {
    if (MenuLevel == nullptr) {
      return "";
    }
    const char* name = MenuLevel->SlotNames[slot];
    // In a game with other players the caption is the slot's name, or the local player's name when
    // that slot name is empty.
    return name[0] != '\0' ? name : MenuLevel->PlayerName;
  }
  switch (GameMode()) {
    case kScoreMode:
      // In these modes only slot 0 gets a word; the other slots show the bare number.
      return slot == 0 ? "SCORE" : "";
    case kEscapeMode:
      return slot == 0 ? "ESCAPED" : "";
    case kDuelMode:
      if (player == kLocalPlayer) {
        return MenuLevel != nullptr ? MenuLevel->PlayerName : "";
      }
      return player == kOpponent ? "OPPONENT" : "";
    default:
      return "";
  }
}

void YGScoreBoard::Update() {
  // RowsShown can exceed kRowCount, so the loops use the capped count to stay inside the arrays.
  const int32_t rows = RowsShown < kRowCount ? RowsShown : kRowCount;
  int32_t scores[kRowCount] = {};
  bool changed = RowSlots[0] == -1;
  for (int32_t slot = 0; slot < rows; ++slot) {
    scores[slot] = GetPlayerParam(GetSlotPlayer(slot), ParamScore);
    changed = changed || scores[slot] != LastScores[slot];
  }
  if (!changed) {
    return;
  }
  for (int32_t slot = 0; slot < rows; ++slot) {
    LastScores[slot] = scores[slot];
  }
  // Highest score first; of equal scores the earlier slot. Every shown slot
  // gets a row, a negative score too (it comes last).
  bool placed[kRowCount] = {};
  // A selection sort over the shown slots. The strict > keeps the earlier slot on ties, and best <
  // 0 takes the first unplaced slot even when every score is negative. Scores {5, 9, 5} fill the
  // rows with slots 1, 0, 2.
  for (int32_t row = 0; row < rows; ++row) {
    int32_t best = -1;
    for (int32_t slot = 0; slot < rows; ++slot) {
      if (!placed[slot] && (best < 0 || scores[slot] > scores[best])) {
        best = slot;
      }
    }
    placed[best] = true;
    DrawRow(row, best, scores[best]);
  }
  // Counts only passes that drew, never the early return.
  ++Redraws;
}

void YGScoreBoard::DrawRow(int32_t row, int32_t slot, int32_t score) {
  LumoPage* page = Pages[row];
  // Recorded even when the page is missing, so the forced first draw still clears.
  RowSlots[row] = slot;
  if (page == nullptr || page->Graphic == nullptr) {
    return;
  }
  // The player's colour as the menu level's table gives it now: in a
  // single-player game it follows the shirt, as the minimap and the units
  // do.
  const int32_t colour = GetSlotPlayer(slot);
  sRGB fill{};
  // The fill is set only when the colour table gives one that differs from the cached entry and
  // colour; otherwise the page keeps its last fill.
  if (GetPlayerMaskColour(colour, fill) &&
      (colour != RowColours[row] || fill.Red != RowFills[row].Red || fill.Green != RowFills[row].Green ||
       fill.Blue != RowFills[row].Blue)) {
    page->Graphic->SetFillColour(fill);
    RowColours[row] = colour;
    RowFills[row] = fill;
  }
  page->ClearPage();
  page->SetCaretY(TextTop(row == 0 ? LargeFont : SmallFont));
  const std::string caption = Caption(slot);
  char number[16] = "";
  std::snprintf(number, sizeof number, "%d", score);
  // Caption "SCORE" with score 120 gives "SCORE 120"; an empty caption gives "120".
  const std::string text = caption.empty() ? number : caption + " " + number;
  page->WriteFormatted("%s", text.c_str());
  RowTexts[row] = text;
}
