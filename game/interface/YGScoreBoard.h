#pragma once

#include <cstdint>
#include <string>

#include "runtime/Graphics.h"

class LumoCell;
class LumoFontNode;
class LumoPage;
class LumoSprite;

// The score board of a game with other players (and of the single-player
// levels that keep a score): up to four rows at the top left of the game
// screen, each a flag and a page in the player's colour with a caption and
// the score, best first. Its pages and sprites are items of the parent
// cell; the board only points at them.
class YGScoreBoard {
 public:
  static constexpr int32_t kRowCount = 4;
  static constexpr int32_t kNoScore = -1;
  static constexpr uint8_t kRowAlpha = 200;

  explicit YGScoreBoard(LumoCell* parent);
  ~YGScoreBoard();
  YGScoreBoard(const YGScoreBoard&) = delete;
  YGScoreBoard& operator=(const YGScoreBoard&) = delete;

  // The fonts and the four hidden rows; the number of rows shown.
  void Build();
  // Once until hidden: the shown rows appear, the others hide, and the next
  // update draws every row.
  void Show();
  // Reads the shown slots' scores; when one changed, redraws the rows.
  void Update();

  // The slot's caption by the game's kind and the front end's game mode.
  static std::string Caption(int32_t slot);
  // A board font ("IGFF8ZW", "IGFF10ZW") laid out as the board prints it,
  // its glyphs 33 to 95 loaded; null without the engine's font list.
  static LumoFontNode* BoardFont(const char* name);

  LumoCell* Parent = nullptr;
  LumoFontNode* SmallFont = nullptr;
  LumoFontNode* LargeFont = nullptr;
  LumoPage* Pages[kRowCount] = {};
  LumoSprite* Flags[kRowCount] = {};
  int32_t RowsShown = 0;
  bool Shown = false;
  int32_t LastScores[kRowCount] = {kNoScore, kNoScore, kNoScore, kNoScore};
  // What each row shows: the slot placed in it (-1 none), the colour entry
  // its page was drawn in, and its text.
  int32_t RowSlots[kRowCount] = {-1, -1, -1, -1};
  int32_t RowColours[kRowCount] = {-1, -1, -1, -1};
  sRGB RowFills[kRowCount] = {};  // the colour of that entry it was drawn in
  std::string RowTexts[kRowCount];
  // Counts the redraws of the rows (tests watch that an unchanged score
  // draws nothing).
  int32_t Redraws = 0;

 private:
  void DrawRow(int32_t row, int32_t slot, int32_t score);
};

// The running level's score board, while one lives.
extern YGScoreBoard* ScoreBoard;
