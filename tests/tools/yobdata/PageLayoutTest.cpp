// The sample data laid out as the pages show it: every text a page shows
// lies inside the page, fits its box in its face, and covers no control,
// with the controls at the places and sizes the pages give them and the
// texts where the pages (or the pictures) draw them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/TextUtils.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGCampaignTables.h"
#include "game/menus/YGMenuTables.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/FontRasteriser.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/PageTexts.h"

namespace {

struct Rect {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  std::string what;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.left + b.width &&
         b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

std::string Describe(const Rect& rect) {
  return rect.what + " (" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
         std::to_string(rect.width) + " x " + std::to_string(rect.height) + ")";
}

const manifest::Entry& Graphic(const std::string& name) {
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind == manifest::Kind::Graphic && entry.place == manifest::Place::Global &&
        CompareNoCase(entry.name.c_str(), name.c_str()) == 0) {
      return entry;
    }
  }
  ADD_FAILURE() << "no graphic " << name;
  static const manifest::Entry none{};
  return none;
}

// A value the page prints in the panel's 7-point font ("IFF7W"): one line,
// 8 pixels high, at the top of its page.
Rect Line(int32_t left, int32_t top, int32_t width, const std::string& what) { return Rect{left, top, width, 8, what}; }

// The rectangle of the pixels of a picture that are not the key colour, or
// (with `ink`) of the pixels of that colour, placed at (left, top).
Rect InkOf(const Picture& picture, int32_t left, int32_t top, const std::string& what, const uint32_t* ink = nullptr) {
  int32_t minX = picture.Width();
  int32_t minY = picture.Height();
  int32_t maxX = -1;
  int32_t maxY = -1;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t pixel = picture.At(x, y);
      if (ink != nullptr ? pixel == *ink : pixel != Picture::kKey) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0) {
    return Rect{left, top, 0, 0, what};
  }
  return Rect{left + minX, top + minY, maxX - minX + 1, maxY - minY + 1, what};
}

class PageLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(drawings.Open(failure)) << failure;
  }

  // A control at its place, as large as its picture.
  static Rect Control(const std::string& picture, int32_t left, int32_t top) {
    const manifest::Entry& entry = Graphic(picture);
    return Rect{left, top, entry.width, entry.height, picture};
  }
  // A caption picture at its place: the rectangle its words are drawn in.
  Rect Caption(const std::string& picture, int32_t left, int32_t top) const {
    return InkOf(drawings.Draw(Graphic(picture)), left, top, picture + " \"" + Drawings::TextOf(picture) + "\"");
  }

  // No text outside the page, no text over a control or over another text.
  static void ExpectClear(const Rect& page, const std::vector<Rect>& texts, const std::vector<Rect>& controls) {
    for (size_t index = 0; index < texts.size(); ++index) {
      const Rect& text = texts[index];
      EXPECT_GT(text.width, 0) << Describe(text) << " draws nothing";
      EXPECT_TRUE(Inside(text, page)) << Describe(text) << " leaves " << Describe(page);
      for (const Rect& control : controls) {
        EXPECT_FALSE(Overlap(text, control)) << Describe(text) << " lies under " << Describe(control);
      }
      for (size_t other = index + 1; other < texts.size(); ++other) {
        EXPECT_FALSE(Overlap(text, texts[other])) << Describe(text) << " overlaps " << Describe(texts[other]);
      }
    }
    for (size_t index = 0; index < controls.size(); ++index) {
      for (size_t other = index + 1; other < controls.size(); ++other) {
        EXPECT_FALSE(Overlap(controls[index], controls[other]))
            << Describe(controls[index]) << " overlaps " << Describe(controls[other]);
      }
    }
  }

  Drawings drawings;
};

// The options page: a label for each of the five sliders and nine switches,
// each clear of every track and box, inside the header's plate.
TEST_F(PageLayout, OptionsPageLabelsEveryControlClearOfTheControls) {
  const page_texts::PagePicture* page = page_texts::Find("mnoptions");
  ASSERT_NE(page, nullptr);
  std::vector<Rect> controls;
  for (const int32_t top : {91, 111, 131, 197, 228}) {
    controls.push_back({386, top, 190, 9, "slider"});
  }
  for (int32_t index = 0; index < 9; ++index) {
    controls.push_back({kOptionSwitchLeft, kOptionSwitchTop + index * kOptionSwitchSpacing, 6, 6,
                        "switch " + std::to_string(index)});
  }
  // The header's title bar and its frame.
  controls.push_back({kHeaderLeft, kHeaderTop, kHeaderWidth, 41, "title bar"});
  std::vector<Rect> texts;
  for (const page_texts::Text& text : page->texts) {
    const Drawings::Box box = drawings.PlacedBox(text);
    texts.push_back({box.left, box.top, box.width, box.height, "\"" + text.words + "\""});
  }
  EXPECT_GE(texts.size(), 14u);
  // Inside the plate, within its 9-pixel rim.
  ExpectClear({kHeaderLeft + 9, kHeaderTop + 9, kHeaderWidth - 18, kHeaderHeight - 18, "options plate"}, texts,
              controls);
  // Each slider and switch has the label beside it, on its row.
  for (size_t control = 0; control + 1 < controls.size(); ++control) {
    const Rect& place = controls[control];
    const bool labelled = std::any_of(texts.begin(), texts.end(), [&](const Rect& text) {
      return text.top <= place.top + place.height && place.top <= text.top + text.height;
    });
    EXPECT_TRUE(labelled) << Describe(place) << " has no label on its row";
  }
}

// The statistics page: its three base pictures fill the layout, each value
// row has its label left of it and paper under it, and the title reads.
TEST_F(PageLayout, StatisticsPagesLabelEveryRowClearOfTheControls) {
  for (const char* base : {"mnstatsvicbase", "mnstatsdefbase", "mnstatspolbase"}) {
    SCOPED_TRACE(base);
    const manifest::Entry& entry = Graphic(base);
    EXPECT_EQ(entry.width, 640);
    EXPECT_EQ(entry.height, 480);
    const page_texts::PagePicture* page = page_texts::Find(base);
    ASSERT_NE(page, nullptr);
    const bool police = std::string(base) == "mnstatspolbase";
    std::vector<Rect> controls = {
        {25, 24, 65, 170, "flag"},
        {503, 362, 116, 21, "title page"},
        Control("mnstatsRestart", 505, 364),
        Control("mnstatsContinue", 505, 390),
        Control("mnstprior", 286, 398),
        Control("mnstnext", 386, 398),
    };
    // The title page and the restart button share their place: a game
    // shows one of them.
    controls.erase(controls.begin() + 1);
    for (int32_t row = 0; row < 14; ++row) {
      controls.push_back({286, 68 + row * 23, 103, 13, "value row " + std::to_string(row)});
    }
    std::vector<Rect> texts;
    for (const page_texts::Text& text : page->texts) {
      const Drawings::Box box = drawings.PlacedBox(text);
      texts.push_back({box.left, box.top, box.width, box.height, "\"" + text.words + "\""});
    }
    // A title and a label a row.
    EXPECT_EQ(texts.size(), police ? 5u : 15u);
    ExpectClear({0, 0, 640, 480, base}, texts, controls);
    // The rows print in black: the base is light under each row shown.
    const Picture picture = drawings.Draw(entry);
    const int32_t rows = police ? 4 : 14;
    for (int32_t row = 0; row < rows; ++row) {
      const uint32_t under = picture.At(286 + 50, 68 + row * 23 + 6);
      EXPECT_GT((under >> 16 & 0xFF) + (under >> 8 & 0xFF) + (under & 0xFF), 3u * 160) << "row " << row;
    }
  }
  // The buttons at their size, their words inside their faces.
  for (const char* button : {"mnstatsRestart", "mnstatsContinue"}) {
    const manifest::Entry& entry = Graphic(button);
    EXPECT_EQ(entry.width, 112) << button;
    EXPECT_EQ(entry.height, 17) << button;
    const Picture face = drawings.Draw(entry);
    constexpr uint32_t kWhite = 0xFFFFFF;
    const Rect words = InkOf(face, 0, 0, button, &kWhite);
    // The white frame spans the face; the words are more white inside it.
    EXPECT_GT(drawings.LabelWidth(Drawings::TextOf(button)), 20) << button;
    EXPECT_LE(drawings.LabelWidth(Drawings::TextOf(button)), entry.width - 8) << button;
    EXPECT_EQ(words.width, entry.width - 2) << button;
  }
  for (const char* title : {"mnStatsPolice", "mnStatsOpponent"}) {
    EXPECT_EQ(Graphic(title).width, 116) << title;
    EXPECT_EQ(Graphic(title).height, 21) << title;
  }
}

// The identity, save and load pages' buttons at the top of the page, at
// the places the pages give them, lie whole on one level of the header's
// mask (no rim, line or edge of the header crosses them) and clear of the
// lists and bars below them.
// The season map: each level's spot where the page puts it (253 + x,
// 41 + y) and its number in the label left of it (14 x 8, 15 to the left,
// 12 from the tenth level on); no spot lies on another or on a number, no
// number on another.
TEST_F(PageLayout, SeasonSpotsAndTheirNumbersStayApart) {
  const Picture spot = drawings.Draw(Graphic("mnsspot"));
  std::vector<Rect> numbers;
  std::vector<Rect> spots;
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    const tCampaignLevel& level = kCampaignLevels[index];
    const int32_t left = 253 + level.SpotX;
    const int32_t top = 41 + level.SpotY;
    const std::string number = std::to_string(level.Number);
    spots.push_back(InkOf(spot, left, top, "spot " + number));
    numbers.push_back(Rect{left - (index >= 10 ? 12 : 15), top, 14, 8, "number " + number});
  }
  ExpectClear(Rect{0, 0, 640, 480, "screen"}, numbers, spots);
}

// Each spot stands clear of the others: its dot, its number and the
// selection marker around it (drawn 9 pixels above the spot when that
// level is chosen) keep a pixel of map between them and any other level's
// dot or number, so no number reads as a neighbour's.
TEST_F(PageLayout, SeasonSpotsAndTheSelectionMarkerKeepClearOfOtherLevels) {
  const Picture spot = drawings.Draw(Graphic("mnsspot"));
  const Picture marker = drawings.Draw(Graphic("mnsspotselec"));
  const auto grown = [](Rect rect) {
    return Rect{rect.left - 1, rect.top - 1, rect.width + 2, rect.height + 2, rect.what};
  };
  struct Level {
    std::vector<Rect> own;  // the dot and the number
    Rect marker;
  };
  std::vector<Level> levels;
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    const tCampaignLevel& level = kCampaignLevels[index];
    const int32_t left = 253 + level.SpotX;
    const std::string number = std::to_string(level.Number);
    levels.push_back({{InkOf(spot, left, 41 + level.SpotY, "spot " + number),
                       Rect{left - (index >= 10 ? 12 : 15), 41 + level.SpotY, 14, 8, "number " + number}},
                      InkOf(marker, left, 32 + level.SpotY, "marker of " + number)});
  }
  for (size_t index = 0; index < levels.size(); ++index) {
    for (size_t other = 0; other < levels.size(); ++other) {
      if (other == index) {
        continue;
      }
      for (const Rect& theirs : levels[other].own) {
        EXPECT_FALSE(Overlap(grown(levels[index].marker), theirs))
            << Describe(levels[index].marker) << " touches " << Describe(theirs);
        for (const Rect& mine : levels[index].own) {
          EXPECT_FALSE(Overlap(grown(mine), theirs)) << Describe(mine) << " touches " << Describe(theirs);
        }
      }
    }
  }
}

TEST_F(PageLayout, TopButtonsLieWholeOnTheHeaderClearOfTheLists) {
  struct Page {
    const char* header;
    std::vector<Rect> buttons;
    std::vector<Rect> below;
  };
  const std::vector<Rect> saves = {{326, 81, 212, 168, "saved games"}, {541, 81, 10, 168, "scroll bar"}};
  const std::vector<Page> pages = {
      {"mnid",
       {Control("mnidcre", 274, 62), Control("mnidrem", 504, 62)},
       {{276, 85, 297, 86, "profile list"}, {573, 85, 10, 86, "scroll bar"}}},
      {"mnsave", {Control("mnsbtrem", 504, 62)}, saves},
      {"mnload", {Control("mnsbtrem", 504, 62)}, saves},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.header);
    const manifest::Entry* entry = nullptr;
    for (const manifest::Entry& candidate : manifest::Entries()) {
      if (candidate.kind == manifest::Kind::Alpha && candidate.name == page.header) {
        entry = &candidate;
      }
    }
    ASSERT_NE(entry, nullptr);
    const Picture mask = drawings.DrawMask(*entry);
    for (const Rect& button : page.buttons) {
      const int32_t left = button.left - kHeaderLeft;
      const int32_t top = button.top - kHeaderTop;
      ASSERT_TRUE(Inside({left, top, button.width, button.height, button.what},
                         {0, 0, mask.Width(), mask.Height(), "header"}))
          << Describe(button);
      const uint32_t level = mask.At(left, top) & 0xFF;
      int32_t crossed = 0;
      for (int32_t y = top; y < top + button.height; ++y) {
        for (int32_t x = left; x < left + button.width; ++x) {
          crossed += (mask.At(x, y) & 0xFF) != level ? 1 : 0;
        }
      }
      EXPECT_EQ(crossed, 0) << Describe(button) << " lies on more than the header's level " << level;
      for (const Rect& other : page.below) {
        EXPECT_FALSE(Overlap(button, other)) << Describe(button) << " overlaps " << Describe(other);
      }
    }
  }
}

// The in-game pop-up's question stands above its two buttons, which lie 25
// pixels down in its picture.
TEST_F(PageLayout, ExitQuestionStandsAboveItsButtons) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  for (const char* name : {"mnigexit", "mnigpaused", "mnigwaiting"}) {
    const manifest::Entry& entry = Graphic(name);
    // As the pop-up places them on a 640 x 480 screen.
    const int32_t left = 320 - 150;
    const int32_t top = 240 - 20;
    const Rect words = InkOf(drawings.Draw(entry), left, top, std::string(name) + " words", &kWhite);
    const std::vector<Rect> controls = {Control("mnigok", 320 - 126, 240 + 5), Control("mnigcancel", 320 + 63, 240 + 5)};
    ExpectClear({left, top, entry.width, entry.height, name}, {words}, controls);
  }
}

// The info panel's inside pages: every caption and value text clear of
// every button, slider and picture the page shows with it, and all of them
// inside the panel's black (7 to 323 across, 15 to 111 down).
TEST_F(PageLayout, InfoPanelPagesKeepCaptionsTextsAndButtonsApart) {
  const Rect panel{7, 15, 316, 96, "info panel's inside"};
  const std::vector<Rect> back = {Control("ifbttshopa", 244, 94), Control("linevert", 105, 19),
                                  Control("linevert", 218, 19)};
  struct Page {
    const char* name;
    std::vector<Rect> controls;
    std::vector<Rect> texts;
  };
  std::vector<Page> pages;
  {
    // The pub with a unit type chosen (the none-chosen caption hidden).
    Page pub{"pub", back, {}};
    for (const Rect& rect : std::vector<Rect>{
             Control("BTTreca", 16, 36), Control("beersl", 236, 57), Control("bella", 245, 20),
             Control("HI01", 119, 27), Control("HI02", 153, 27), Control("HI12", 188, 27), Control("HI07", 133, 69),
             Control("HI09", 174, 69), Line(119, 58, 29, "count"), Line(153, 58, 29, "count"),
             Line(188, 58, 29, "count"), Line(133, 100, 29, "count"), Line(174, 100, 29, "count"),
             Control("HI01", 72, 27)}) {
      pub.controls.push_back(rect);
    }
    pub.texts = {Line(277, 36, 36, "beer price"),   Caption("IFBIPHANDOUTBEER", 226, 75),
                 Caption("IFBIPROUND", 278, 26),    Caption("IFBIPATTACK", 8, 73),
                 Caption("IFBIPDEFENSE", 8, 83),    Caption("IFBIPSPECIAL", 8, 93),
                 Line(56, 74, 40, "attack text"),    Line(56, 84, 40, "defence text"),
                 Caption("IFBIPSPECMOLOTOV", 57, 93), Line(73, 59, 30, "recruit price")};
    pages.push_back(pub);
  }
  {
    // The whore house: its list arrows flank the pleasure button.
    Page house{"whore house", {Control("ifbttcluba", 244, 94), Control("linevert", 105, 19),
                               Control("linevert", 218, 19)}, {}};
    for (const Rect& rect : std::vector<Rect>{
             Control("ifsbttfcka", 153, 94), Control("ifwscrlla", 124, 94), Control("ifwscrlra", 179, 94),
             Control("ifup11a", 63, 25), Control("ifwscrlla", 11, 94), Control("ifwscrlra", 40, 94),
             Control("bttreca", 14, 29), Control("HI11", 117, 45), Control("HI11", 150, 45),
             Control("HI11", 183, 45)}) {
      house.controls.push_back(rect);
    }
    house.texts = {Line(152, 84, 30, "pleasure price"), Line(16, 45, 40, "escort price"),
                   Line(31, 57, 25, "available text"),  Caption("IFBIHQUALITY", 7, 64),
                   Caption("IFBIHFLIRTS", 7, 74),       Caption("IFBIHENDURANCE", 7, 84),
                   Line(51, 74, 6, "flirts text"),      Line(51, 83, 12, "endurance text")};
    pages.push_back(house);
  }
  {
    Page hotel{"hotel", {Control("ifbtthotela", 244, 94), Control("linevert", 105, 19),
                         Control("linevert", 218, 19)}, {}};
    for (const Rect& rect : std::vector<Rect>{Control("HI04", 45, 35), Control("ifup04", 166, 18),
                                              Control("bombcase", 242, 29), Control("BTTReca", 35, 73)}) {
      hotel.controls.push_back(rect);
    }
    hotel.texts = {Line(44, 91, 50, "suit price"), Caption("IFBISCURAVAILABLE", 110, 44),
                   Line(139, 75, 25, "available text")};
    pages.push_back(hotel);
  }
  {
    // The weapon shop and the dope house share the unit list and figures.
    const std::vector<Rect> unitData = {Caption("IFUIHEALTH", 221, 61), Caption("IFUIDAMAGE", 221, 71),
                                        Caption("IFUIDEFENSE", 221, 81), Line(280, 72, 40, "damage text"),
                                        Line(280, 82, 40, "defence text")};
    const std::vector<Rect> list = {Control("ifwscrlla", 137, 94), Control("ifwscrlra", 166, 94),
                                    Control("HI01", 117, 45),      Control("HI01", 150, 45),
                                    Control("HI01", 183, 45),      Control("MTRHOR00", 274, 62)};
    Page weapon{"weapon shop", back, unitData};
    for (const Rect& rect : list) {
      weapon.controls.push_back(rect);
    }
    for (const Rect& rect : std::vector<Rect>{Control("ifwbttbuya", 15, 27), Control("ifwbttamma", 15, 53),
                                              Control("IFW011", 76, 27)}) {
      weapon.controls.push_back(rect);
    }
    for (const Rect& rect : std::vector<Rect>{Line(50, 29, 26, "price text"),
                                              Line(50, 55, 26, "ammunition price"),
                                              Line(50, 66, 54, "ammunition text"),
                                              Caption("IFBIWAMMOLABEL", 7, 78),
                                              Caption("IFBIWCURRENTLVL", 112, 28)}) {
      weapon.texts.push_back(rect);
    }
    pages.push_back(weapon);
    Page dope{"dope house", back, unitData};
    for (const Rect& rect : list) {
      dope.controls.push_back(rect);
    }
    for (const Rect& rect : std::vector<Rect>{Control("ifwbttbuya", 15, 27), Control("ifddope1a", 10, 79),
                                              Control("ifddope2a", 43, 79), Control("ifddope3a", 77, 79)}) {
      dope.controls.push_back(rect);
    }
    for (const Rect& rect : std::vector<Rect>{Line(50, 29, 40, "price text"), Line(50, 41, 40, "dose text"),
                                              Caption("IFBIDSELAMOUNT", 7, 66),
                                              Caption("IFBIDCURPOSSESSION", 112, 28),
                                              Line(190, 29, 24, "dope text"), Caption("IFBIDDOPEMAX", 112, 76)}) {
      dope.texts.push_back(rect);
    }
    pages.push_back(dope);
  }
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    for (const Rect& control : page.controls) {
      EXPECT_TRUE(Inside(control, panel)) << Describe(control) << " leaves the panel";
    }
    ExpectClear(panel, page.texts, page.controls);
  }
}

// A text the panel prints itself, laid out as its page lays it out in the
// font the data gives it (the panel's fonts part glyphs by 1 pixel, a blank
// is 3 more): the rectangle of its ink at the page's place, and whether it
// stays on the page's first line.
struct PrintedText {
  Rect ink;
  bool oneLine;
};

PrintedText Printed(const std::string& fontName, const std::string& text, int32_t left, int32_t top, int32_t width) {
  constexpr int32_t kSpacing = 1;
  constexpr int32_t kBlank = 3;
  FontRasteriser font;
  for (const manifest::Font& style : manifest::Fonts()) {
    if (fontName == style.name) {
      std::string failure;
      EXPECT_TRUE(font.Open({style.face, style.pixelHeight, style.ink, style.outline, style.lineHeight, style.tight}, failure))
          << failure;
    }
  }
  Picture line(4 * width, font.LineHeight());
  int32_t caret = 0;
  bool oneLine = true;
  for (const char letter : text) {
    if (letter == ' ') {
      caret += kSpacing + kBlank;
      continue;
    }
    const Picture glyph = font.Glyph(static_cast<uint8_t>(letter));
    oneLine = oneLine && caret + kSpacing + glyph.Width() < width;
    for (int32_t y = 0; y < glyph.Height(); ++y) {
      for (int32_t x = 0; x < glyph.Width(); ++x) {
        if (glyph.At(x, y) != Picture::kKey && caret + kSpacing + x < line.Width()) {
          line.Set(caret + kSpacing + x, y, glyph.At(x, y));
        }
      }
    }
    caret += kSpacing + glyph.Width();
  }
  return {InkOf(line, left, top, fontName + " \"" + text + "\""), oneLine};
}

// The weapon shop's outside page prints "UPGR LVL" on one line before its
// four level buttons (the first at 211, 60): the words stay whole (they once
// wrapped after "UPGR", leaving "LVL" below the page), end before the first
// button, and cross no drawn pixel of the building icon at 146, 65.
TEST_F(PageLayout, WeaponShopsUpgradeCaptionStaysWholeOnItsLine) {
  constexpr int32_t kLeft = 172;
  constexpr int32_t kTop = 63;
  const PrintedText caption = Printed("IFF7O", "UPGR LVL", kLeft, kTop, 42);
  EXPECT_TRUE(caption.oneLine) << Describe(caption.ink);
  ExpectClear(Rect{kLeft, kTop, 42, 7, "the caption's page"}, {caption.ink}, {Control("ifw0", 211, 60)});
  constexpr int32_t kIconLeft = 146;
  constexpr int32_t kIconTop = 65;
  for (int32_t type = 0; type <= 16; ++type) {
    char name[16];
    std::snprintf(name, sizeof(name), "IFBI%02d", type);
    const Picture icon = drawings.Draw(Graphic(name));
    int32_t crossed = 0;
    for (int32_t y = caption.ink.top; y < caption.ink.top + caption.ink.height; ++y) {
      for (int32_t x = caption.ink.left; x < caption.ink.left + caption.ink.width; ++x) {
        const int32_t iconX = x - kIconLeft;
        const int32_t iconY = y - kIconTop;
        if (iconX >= 0 && iconY >= 0 && iconX < icon.Width() && iconY < icon.Height() &&
            icon.At(iconX, iconY) != Picture::kKey) {
          ++crossed;
        }
      }
    }
    EXPECT_EQ(crossed, 0) << name << " under " << Describe(caption.ink);
  }
}

// The command pop-up's icons fill at most the 32 pixels between its slots,
// and each icon's word fits its face.
TEST_F(PageLayout, CommandIconsFitTheirSlotsAndTheirWords) {
  for (const char* command : {"att", "bomb", "brck", "brgl", "bsrk", "chnt", "cln", "dope", "entr", "exit", "flrt",
                              "gbbr", "grp", "hjck", "loot", "mltv", "move", "rnvr", "sht", "turr"}) {
    const manifest::Entry& entry = Graphic(command);
    EXPECT_LE(entry.width, 32) << command;
    EXPECT_LE(entry.height, 32) << command;
    const std::string words = Drawings::TextOf(command);
    EXPECT_LE(drawings.LabelWidth(words), entry.width) << command << " reads " << words;
    EXPECT_EQ(Graphic(std::string(command) + "lght").width, entry.width) << command;
  }
  // The slots from the pop-up's point; two shown at once never overlap.
  const int32_t slots[7][2] = {{0, 0}, {0, -32}, {32, -16}, {32, 16}, {-32, 16}, {-32, -16}, {0, 32}};
  const manifest::Entry& icon = Graphic("brck");
  for (int32_t first = 0; first < 7; ++first) {
    for (int32_t second = first + 1; second < 7; ++second) {
      const Rect a{slots[first][0], slots[first][1], icon.width, icon.height, "slot " + std::to_string(first)};
      const Rect b{slots[second][0], slots[second][1], icon.width, icon.height, "slot " + std::to_string(second)};
      EXPECT_FALSE(Overlap(a, b)) << Describe(a) << " overlaps " << Describe(b);
    }
  }
}

// The extension panel's right end names each of its displays (50 x 18 at 4
// pixels in, the tops Drawings::DisplayLabels gives) in the displays' green,
// in one line right under it or right above it, off the bar: each name
// centred on its display. Where a name under one display meets the name
// over the next, a rule between them says which is whose, and the two names
// keep clear of the rule and of each other.
TEST_F(PageLayout, ExtensionPanelNamesEachDisplayNextToIt) {
  const Picture panel = drawings.Draw(Graphic("IBXR"));
  const std::vector<Drawings::DisplayLabel>& labels = Drawings::DisplayLabels();
  ASSERT_EQ(labels.size(), 3u);
  const uint32_t ink = 0x40FF40u;
  constexpr int32_t kBar = 15;
  constexpr int32_t kBand = 10;  // rows next to a well's frame searched for its name
  // The wells are where the game puts its displays.
  EXPECT_EQ(labels[0].top, YGExtensionPanel::kFirstDisplayTop);
  EXPECT_EQ(labels[1].top, YGExtensionPanel::kSecondDisplayTop);
  EXPECT_EQ(labels[2].top, YGExtensionPanel::kTimerTop);
  std::vector<Rect> names;
  for (size_t index = 0; index < labels.size(); ++index) {
    const Drawings::DisplayLabel& label = labels[index];
    SCOPED_TRACE(label.words);
    // A well's frame runs from the row above its display to two below it.
    const int32_t from = label.below ? label.top + 19 : label.top - 1 - kBand;
    EXPECT_GE(from, kBar);
    Picture band(panel.Width(), kBand);
    band.Paste(panel, 0, -from);
    const Rect name = InkOf(band, 0, from, label.words, &ink);
    names.push_back(name);
    EXPECT_GE(name.width, 5 * static_cast<int32_t>(std::string(label.words).size()) / 2);
    EXPECT_GE(name.height, 5);
    EXPECT_LE(name.height, 8);
    EXPECT_GE(name.left, 4);
    EXPECT_LE(name.left + name.width, 4 + 50);
    EXPECT_NEAR(name.left + name.width / 2, 4 + 25, 2);
    const int32_t gap = label.below ? name.top - (label.top + 19) : label.top - 1 - (name.top + name.height);
    EXPECT_GE(gap, 1);
    EXPECT_LE(gap, 3);
    if (index > 0 && labels[index - 1].below && !label.below) {
      int32_t ruled = 0;
      const Rect& upper = names[index - 1];
      for (int32_t y = labels[index - 1].top + 19; y < label.top - 1; ++y) {
        int32_t steel = 0;
        for (int32_t x = 4; x < 54; ++x) {
          steel += panel.At(x, y) != 0x000000u && panel.At(x, y) != ink ? 1 : 0;
        }
        if (steel >= 40) {
          ++ruled;
          // Clear of both names by a row of the panel's black at least.
          EXPECT_GE(y, upper.top + upper.height + 1) << "the rule touches " << labels[index - 1].words;
          EXPECT_LE(y, name.top - 2) << "the rule touches " << label.words;
        }
      }
      EXPECT_GE(ruled, 1) << "no rule between " << labels[index - 1].words << " and " << label.words;
      // The two names stand apart: room for the rule and a clear row on
      // each side of it, and more.
      EXPECT_GE(name.top - (upper.top + upper.height), 5) << labels[index - 1].words << " touches " << label.words;
    }
  }
}

// The panel's two counters are the local player's first and fifth rows of
// the statistics page (foes his side knocked down, lads it has left): the
// page names them as the panel does.
TEST_F(PageLayout, TheStatisticsPageNamesThePanelsCountersAsThePanelDoes) {
  const std::vector<Drawings::DisplayLabel>& displays = Drawings::DisplayLabels();
  ASSERT_GE(displays.size(), 2u);
  for (const char* base : {"mnstatsvicbase", "mnstatsdefbase"}) {
    SCOPED_TRACE(base);
    const page_texts::PagePicture* page = page_texts::Find(base);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->texts.size(), 5u);
    // The title first, then a label per row.
    EXPECT_EQ(page->texts[1].words, displays[0].words);
    EXPECT_EQ(page->texts[5].words, displays[1].words);
  }
}

// A closed panel shows only its bar: nothing is written on the extension
// panel's bar, whose rows read as those of its middle piece ("FOES DOWN"
// once stood there, in sight over a closed panel).
TEST_F(PageLayout, ExtensionPanelsBarCarriesNoWords) {
  const Picture right = drawings.Draw(Graphic("IBXR"));
  const Picture middle = drawings.Draw(Graphic("IBXM"));
  constexpr int32_t kBar = 15;
  constexpr int32_t kRivetEnd = 8;  // the right end's rivet and edge
  int32_t differing = 0;
  for (int32_t y = 0; y < kBar; ++y) {
    for (int32_t x = 0; x < right.Width() - kRivetEnd; ++x) {
      differing += right.At(x, y) != middle.At(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The pub's round bell looks like a bell in each of its looks: brass from a
// narrow crown that widens down to its lip, at least twice as wide, over
// most of the button's height.
TEST_F(PageLayout, TheRoundBellIsDrawnAsABell) {
  for (const char* look : {"bella", "bellb", "bellc"}) {
    SCOPED_TRACE(look);
    const Picture bell = drawings.Draw(Graphic(look));
    const auto brassWidth = [&](int32_t y) {
      int32_t count = 0;
      for (int32_t x = 0; x < bell.Width(); ++x) {
        count += bell.At(x, y) == 0xE8B838u ? 1 : 0;
      }
      return count;
    };
    int32_t first = -1;
    int32_t last = -1;
    int32_t widest = 0;
    for (int32_t y = 0; y < bell.Height(); ++y) {
      if (brassWidth(y) > 0) {
        first = first < 0 ? y : first;
        last = y;
        widest = std::max(widest, brassWidth(y));
      }
    }
    ASSERT_GE(first, 0);
    EXPECT_GE(last - first + 1, bell.Height() / 2);
    EXPECT_GE(widest, 2 * brassWidth(first + 1));
    EXPECT_GE(widest, 14);
    EXPECT_EQ(brassWidth(last), widest) << "the bell widens to its lip";
  }
}

// The minimap panel places a training marker 9 pixels left of and 11 above
// the place it marks: the marker's point is drawn there in every frame.
TEST_F(PageLayout, TrainingMarkersPointWhereThePanelPlacesThem) {
  for (int32_t frame = 0; frame < 4; ++frame) {
    const std::string name = "mmtr" + std::to_string(frame);
    const Picture picture = drawings.Draw(Graphic(name));
    ASSERT_GT(picture.Width(), 9) << name;
    ASSERT_GT(picture.Height(), 12) << name;
    const Rect drawn = InkOf(picture, 0, 0, name);
    // The point: drawn at (9, 11), its outline just under it, nothing lower.
    EXPECT_NE(picture.At(9, 11), Picture::kKey) << name;
    EXPECT_NE(picture.At(9, 11), Picture::kOutline) << name;
    EXPECT_LE(drawn.top + drawn.height, 13) << name;
    EXPECT_EQ(drawn.left + drawn.width / 2, 9) << name;
  }
}

}  // namespace
