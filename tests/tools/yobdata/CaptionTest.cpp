// The words the data tool writes on the interface's captions and titles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/FontRasteriser.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/Picture.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

TEST(Captions, NamesReadAsTheWordsTheyStandFor) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"IFBISTATE", "STATE"},
      {"IFBISTATEINTACT", "INTACT"},
      {"IFBISTATETRASHED", "TRASHED"},
      {"IFBISCURAVAILABLE", "AVAILABLE"},
      {"IFUISTAT00", "HEALTH"},
      {"IFUISTAT04", "CAREFUL"},
      {"IFUISTAT07", "STAMINA"},
      {"IFUIWEAPONLVL", "WEAPON LEVEL"},
      {"IFBIUGRADE000", "BARE FISTS"},
      {"IFBIUGRADE052", "WEAPON GRADE 2"},
      {"IFBIWTITLEFT113", "WEAPON GRADE 3"},
      {"IFBIPNONESELECTED", "NONE SELECTED"},
      {"IFBIPTITMID", "THE PUB"},
      {"IFBIWTITMID", "WEAPON SHOP"},
      {"IFBIDTITMID", "DOPE HOUSE"},
      {"IFBIHTITMID", "BROTHEL"},
      {"IFBIBUILDINGPUBLIC", "PUBLIC"},
      {"IFBIHSTATCONSC", "CONSCIOUS"},
      {"IFBIPSPECBERSERK", "BERSERK"},
      {"IFBIPTITLEFTSKINHEAD", "SKINHEAD"},
      {"IFUINAMERAT", "RAT"},
      {"mnbtexitC", "EXIT"},
      {"mnmbtokC", "OK"},
      {"mnidcreC", "CREATE"},
      {"mnsbrumbleC", "RUMBLE"},
      {"mnoobject", "OBJECTIVES"},
      {"mnStatsPolice", "POLICE"},
      {"IFBISTITLEFT", "HOTEL"},
      {"brck", "BRICK"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(Drawings::TextOf(entry.name), entry.text) << entry.name;
  }
}

// A caption the table does not know is a fault of the data tool: no words
// are made up from its name ("mnoobject" once read "OOBJECT").
TEST(Captions, ANameWithoutWordsFailsRatherThanReadingItsName) {
  for (const char* name : {"mnbtnothingC", "IFBIUNKNOWN", "UPGR LVL", "mnstatsvicbase"}) {
    EXPECT_THROW(Drawings::TextOf(name), std::invalid_argument) << name;
  }
}

TEST(Captions, EveryInterfaceLabelHasWordsThatFitItsBox) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  int32_t labels = 0;
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.family != "label") {
      continue;
    }
    ++labels;
    const std::string text = Drawings::TextOf(entry.name);
    EXPECT_FALSE(text.empty()) << entry.name;
    EXPECT_NE(text.rfind("IF", 0), 0u) << entry.name << " reads " << text;
    EXPECT_LE(drawings.LabelWidth(text), entry.width) << entry.name << " reads " << text;
  }
  EXPECT_GT(labels, 100);
}

// A season level's information and briefing parts say what wins and what
// loses it: the words stay inside the picture, clear of its right and bottom margins (the
// widest, Level4's "or wreck the bank or the guns", once ran off the edge).
TEST(Captions, EveryBriefingPartKeepsItsWordsInsideItsPicture) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  int32_t parts = 0;
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.family != "briefing") {
      continue;
    }
    ++parts;
    const Picture picture = drawings.Draw(entry);
    const auto inked = [&](int32_t x, int32_t y) {
      const uint32_t pixel = picture.At(x, y);
      return ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0;
    };
    int32_t words = 0;
    int32_t beyond = 0;
    for (int32_t y = 2; y < picture.Height() - 2; ++y) {
      for (int32_t x = 2; x < picture.Width() - 2; ++x) {
        if (inked(x, y)) {
          ++words;
          beyond += x >= picture.Width() - 6 || y >= picture.Height() - 3 ? 1 : 0;
        }
      }
    }
    EXPECT_GT(words, 100) << entry.name;
    EXPECT_EQ(beyond, 0) << entry.name << " inks its margin";
  }
  EXPECT_GE(parts, 3 * 11);
}

}  // namespace

namespace {

// The ink rows of a glyph: the first and last row with ink, and how wide the
// ink of each of them is.
struct InkRows {
  int32_t first = -1;
  int32_t last = -1;
  int32_t firstWidth = 0;
  int32_t lastWidth = 0;
};

InkRows RowsOf(const Picture& glyph, uint32_t ink) {
  InkRows rows;
  for (int32_t y = 0; y < glyph.Height(); ++y) {
    int32_t width = 0;
    for (int32_t x = 0; x < glyph.Width(); ++x) {
      width += glyph.At(x, y) == ink ? 1 : 0;
    }
    if (width > 0) {
      if (rows.first < 0) {
        rows.first = y;
        rows.firstWidth = width;
      }
      rows.last = y;
      rows.lastWidth = width;
    }
  }
  return rows;
}

// The chat's fonts are one line of 8 pixels with the capitals at the top: a
// bracket, taller than the line, keeps its hooks at both ends ("[" once
// showed as a bar), and a capital is drawn as before.
TEST(Captions, ChatFontsKeepTheBracketsHooks) {
  for (const manifest::Font& font : manifest::Fonts()) {
    if (std::string(font.name) != "IFF7W" && std::string(font.name) != "IFF7O") {
      continue;
    }
    FontRasteriser rasteriser;
    std::string failure;
    ASSERT_TRUE(rasteriser.Open({font.face, font.pixelHeight, font.ink, font.outline, font.lineHeight}, failure))
        << failure;
    for (const char bracket : {'[', ']'}) {
      const InkRows rows = RowsOf(rasteriser.Glyph(static_cast<uint8_t>(bracket)), font.ink);
      EXPECT_GE(rows.firstWidth, 2) << font.name << " " << bracket;
      EXPECT_GE(rows.lastWidth, 2) << font.name << " " << bracket;
      EXPECT_LT(rows.last, rasteriser.LineHeight()) << font.name << " " << bracket;
    }
    const InkRows capital = RowsOf(rasteriser.Glyph('H'), font.ink);
    EXPECT_EQ(capital.first, 0) << font.name;
  }
}

}  // namespace

namespace {

// Every glyph the game loads of a font (33 to 96) reads as itself: no two
// are alike, and the dollar is an S with its bar standing out of it, through
// every row of its ink ("$300" on the pub's round once read "S300").
TEST(Captions, EveryGlyphOfTheGameFontsReadsAsItself) {
  for (const manifest::Font& font : manifest::Fonts()) {
    SCOPED_TRACE(font.name);
    FontRasteriser rasteriser;
    std::string failure;
    ASSERT_TRUE(rasteriser.Open({font.face, font.pixelHeight, font.ink, font.outline, font.lineHeight, font.tight},
                                failure))
        << failure;
    for (int32_t code = 33; code <= 96; ++code) {
      for (int32_t other = code + 1; other <= 96; ++other) {
        EXPECT_FALSE(rasteriser.Glyph(static_cast<uint8_t>(code)) == rasteriser.Glyph(static_cast<uint8_t>(other)))
            << static_cast<char>(code) << " and " << static_cast<char>(other) << " are alike";
      }
    }
    const Picture dollar = rasteriser.Glyph('$');
    const InkRows dollarRows = RowsOf(dollar, font.ink);
    const InkRows capitalRows = RowsOf(rasteriser.Glyph('S'), font.ink);
    EXPECT_GT(dollarRows.last - dollarRows.first, capitalRows.last - capitalRows.first);
    bool bar = false;
    for (int32_t x = 0; x < dollar.Width() && !bar; ++x) {
      bar = true;
      for (int32_t y = dollarRows.first; y <= dollarRows.last; ++y) {
        bar = bar && dollar.At(x, y) == font.ink;
      }
    }
    EXPECT_TRUE(bar);
  }
}

}  // namespace

namespace {

// The columns of ink in each row of a glyph, from its first row with ink to
// its last.
using InkRowsOf = std::vector<std::vector<int32_t>>;

InkRowsOf InkColumns(const Picture& glyph, uint32_t ink) {
  InkRowsOf rows;
  for (int32_t y = 0; y < glyph.Height(); ++y) {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < glyph.Width(); ++x) {
      if (glyph.At(x, y) == ink) {
        columns.push_back(x);
      }
    }
    if (!columns.empty() || !rows.empty()) {
      rows.push_back(columns);
    }
  }
  while (!rows.empty() && rows.back().empty()) {
    rows.pop_back();
  }
  return rows;
}

// An I is as tall as the capitals.
bool StandsAsTallAsTheCapitals(const InkRowsOf& rows, const InkRowsOf& capital) {
  return rows.size() == capital.size();
}

// A J has its hook: the lowest row of its ink reaches left of its stem.
bool HasHook(const InkRowsOf& rows, const InkRowsOf&) {
  std::vector<int32_t> columnInk;
  for (const std::vector<int32_t>& row : rows) {
    for (const int32_t x : row) {
      columnInk.resize(std::max(columnInk.size(), static_cast<size_t>(x) + 1));
      ++columnInk[static_cast<size_t>(x)];
    }
  }
  const auto stem = std::max_element(columnInk.begin(), columnInk.end()) - columnInk.begin();
  return !rows.empty() && !rows.back().empty() && rows.back().front() < stem;
}

// Quotes are ticks at least two rows long; the double one has a gap
// between its two.
bool HasTicks(const InkRowsOf& rows, size_t ticks) {
  if (rows.size() < 2) {
    return false;
  }
  const std::vector<int32_t>& top = rows.front();
  size_t runs = top.empty() ? 0 : 1;
  for (size_t index = 1; index < top.size(); ++index) {
    runs += top[index] > top[index - 1] + 1 ? 1 : 0;
  }
  return runs == ticks && rows[1] == top;
}

// An angle bracket's two strokes mirror each other about its point, as an
// asterisk's arms do about its middle.
bool MirrorsAboutItsPoint(const InkRowsOf& rows, const InkRowsOf&) {
  return rows.size() % 2 == 1 && std::equal(rows.begin(), rows.end(), rows.rbegin());
}

// The letters and marks a reader tells apart by a stroke that thin
// monochrome rendering or the fixed lines lose: the J's hook ("JIMBO" on the
// identity page read "|IMBO", its I a row short), the ticks of the quotes,
// and at the small sizes the points of the angle brackets (they came out as
// an S lying down) and the asterisk's arms (it read as a caret).
TEST(Captions, GlyphsKeepTheStrokesTheyAreReadBy) {
  constexpr int32_t kSmallSizes = 10;  // pixels; below it the face's own points are lost
  const struct {
    char code;
    bool smallSizesOnly;
    bool (*reads)(const InkRowsOf& rows, const InkRowsOf& capital);  // capital: the H's
  } cases[] = {
      {'I', false, StandsAsTallAsTheCapitals},
      {'J', false, HasHook},
      {'\'', false, [](const InkRowsOf& rows, const InkRowsOf&) { return HasTicks(rows, 1); }},
      {'"', false, [](const InkRowsOf& rows, const InkRowsOf&) { return HasTicks(rows, 2); }},
      {'<', true, MirrorsAboutItsPoint},
      {'>', true, MirrorsAboutItsPoint},
      {'*', true, MirrorsAboutItsPoint},
  };
  for (const manifest::Font& font : manifest::Fonts()) {
    FontRasteriser rasteriser;
    std::string failure;
    ASSERT_TRUE(rasteriser.Open({font.face, font.pixelHeight, font.ink, font.outline, font.lineHeight, font.tight},
                                failure))
        << failure;
    for (const auto& entry : cases) {
      if (entry.smallSizesOnly && font.pixelHeight >= kSmallSizes) {
        continue;
      }
      const Picture glyph = rasteriser.Glyph(static_cast<uint8_t>(entry.code));
      std::string drawn;
      for (int32_t y = 0; y < glyph.Height(); ++y) {
        for (int32_t x = 0; x < glyph.Width(); ++x) {
          drawn += glyph.At(x, y) == font.ink ? '#' : '.';
        }
        drawn += '\n';
      }
      EXPECT_TRUE(entry.reads(InkColumns(glyph, font.ink), InkColumns(rasteriser.Glyph('H'), font.ink)))
          << font.name << " " << entry.code << "\n" << drawn;
    }
  }
}

}  // namespace

namespace {

// The in-game menu lists a level's objectives one under the other: they are
// set in one font, the largest the longest of them fits (the training
// level's win once stood in the small font over its loss in the large one).
// Each row begins with a capital, whose height tells the font.
TEST(Captions, ALevelsObjectivesShareOneFont) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  const auto capitalHeight = [](const Picture& row) {
    constexpr int32_t kWordsLeft = 14;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < row.Height(); ++y) {
      for (int32_t x = kWordsLeft; x < kWordsLeft + 6; ++x) {
        if (row.At(x, y) == 0xFFFFFFu) {
          first = first < 0 ? y : first;
          last = y;
        }
      }
    }
    return first < 0 ? 0 : last - first + 1;
  };
  for (size_t level = 1; level <= levels::kSeasonLevels; ++level) {
    const std::vector<std::string>& objectives = levels::SampleLevels()[level - 1].objectives;
    ASSERT_GE(objectives.size(), 2u) << "level " << level;
    int32_t firstHeight = 0;
    for (size_t objective = 0; objective < objectives.size(); ++objective) {
      char name[16] = "";
      std::snprintf(name, sizeof name, "mno%02d%02d", static_cast<int>(level), static_cast<int>(objective));
      const auto& entries = manifest::Entries();
      const auto entry = std::find_if(entries.begin(), entries.end(),
                                      [&](const manifest::Entry& each) { return each.name == name; });
      ASSERT_NE(entry, entries.end()) << name;
      const int32_t height = capitalHeight(drawings.Draw(*entry));
      EXPECT_GT(height, 0) << name;
      if (objective == 0) {
        firstHeight = height;
      }
      EXPECT_NEAR(height, firstHeight, 1) << name << ": " << objectives[objective];
    }
  }
}

}  // namespace
