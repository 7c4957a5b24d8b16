// The drawings of the game's sliding panels and of the menus' masks: the
// pieces the panels are put together from, and the alpha masks the menus
// blend their colour through onto the backdrop.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/interface/TipLocations.h"
#include "game/menus/YGMenuTables.h"
#include "logic/core/CPlayer.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

constexpr uint32_t kInterfaceDrawingsBlack = 0x000000;
// The panels' steel: the frame round the black inside, and the lighter bar
// that stays in sight when a panel is closed.
constexpr uint32_t kSteel = 0x56607A;
constexpr uint32_t kBarTop = 0xD0D6E0;
constexpr uint32_t kBarBottom = 0x9AA2B4;
constexpr uint32_t kRivet = 0x343A4A;
constexpr uint32_t kDisplayGreen = 0x40FF40;
constexpr uint32_t kGoldAccent = 0xF0C040;

// Every piece of a panel: the bar's height, the frame's width at the sides
// and the bottom, as the panels place their contents (a chat box, a minimap
// or a page at 7, 15, each inside ending 7 pixels short of the panel's edge).
constexpr int32_t kBarHeight = 15;
constexpr int32_t kFrame = 7;
constexpr int32_t kBottomFrame = 5;

// What the identity page says of its confirm button.
constexpr const char* kIdentityHint = "CONFIRM YOUR SIDE TO OPEN THE MENU";

// The identity page's badge arrows (shirt left and right, team left and
// right), 40 x 24 each: their faces are cut from the page's plate, so what
// the player sees of them is drawn on it.
constexpr int32_t kBadgeArrowTop = 335;
constexpr int32_t kBadgeArrowWidth = 40;
constexpr int32_t kBadgeArrowHeight = 24;
constexpr struct {
  int32_t left;
  bool pointsRight;
} kBadgeArrows[] = {{342, false}, {402, true}, {446, false}, {506, true}};

// The in-game menu's objectives that its title bar leaves in sight: the bar
// stands below the last of their rows.
constexpr int32_t kInGameObjectivesInSight = 9;

// A mask's grey level: the opacity of the menu colour over the backdrop.
uint32_t Level(int32_t opacity) { return static_cast<uint32_t>(std::clamp(opacity, 0, 255)) * 0x010101u; }

// The badge arrows on the identity page's plate, each a triangle in its
// button's place.
void IdentityBadgeArrows(Picture& mask) {
  for (const auto& arrow : kBadgeArrows) {
    const int32_t left = arrow.left - kHeaderLeft + 12;
    const int32_t right = arrow.left - kHeaderLeft + kBadgeArrowWidth - 12;
    const int32_t middle = kBadgeArrowTop - kHeaderTop + kBadgeArrowHeight / 2;
    const int32_t tip = arrow.pointsRight ? right : left;
    const int32_t base = arrow.pointsRight ? left : right;
    mask.Triangle(tip, middle, base, middle - 7, base, middle + 7, Level(255));
  }
}

// A rectangle of the mask at one opacity, its edges fading over `fade`
// pixels.
void SoftRectangle(Picture& mask, int32_t left, int32_t top, int32_t width, int32_t height, int32_t opacity,
                   int32_t fade) {
  for (int32_t y = std::max(top, 0); y < std::min(top + height, mask.Height()); ++y) {
    for (int32_t x = std::max(left, 0); x < std::min(left + width, mask.Width()); ++x) {
      const int32_t edge = std::min({x - left, y - top, left + width - 1 - x, top + height - 1 - y});
      const int32_t level = fade > 0 ? std::min(edge + 1, fade) * opacity / fade : opacity;
      mask.Set(x, y, Level(std::max(level, static_cast<int32_t>(mask.At(x, y) & 0xFF))));
    }
  }
}

// A frame line of the mask, `thickness` pixels inside the rectangle.
void MaskFrame(Picture& mask, int32_t left, int32_t top, int32_t width, int32_t height, int32_t thickness,
               int32_t opacity) {
  for (int32_t ring = 0; ring < thickness; ++ring) {
    mask.Frame(left + ring, top + ring, width - 2 * ring, height - 2 * ring, Level(opacity));
  }
}

// The four corners of a rectangle cut round by `radius` pixels (to the
// opacity of the ground beyond them).
void RoundCorners(Picture& mask, int32_t left, int32_t top, int32_t width, int32_t height, int32_t radius,
                  uint32_t outside) {
  for (int32_t y = 0; y < radius; ++y) {
    for (int32_t x = 0; x < radius; ++x) {
      const int32_t dx = radius - x;
      const int32_t dy = radius - y;
      if (dx * dx + dy * dy > radius * radius) {
        mask.Set(left + x, top + y, outside);
        mask.Set(left + width - 1 - x, top + y, outside);
        mask.Set(left + x, top + height - 1 - y, outside);
        mask.Set(left + width - 1 - x, top + height - 1 - y, outside);
      }
    }
  }
}

// The game's ball: a light disc in a solid rim, with a dark patch in the
// middle and five round it.
void Ball(Picture& mask, int32_t centreX, int32_t centreY, int32_t radius) {
  const int32_t rim = std::max(2, radius / 17);
  const int32_t patchRadius = radius / 5;
  mask.Ellipse(centreX, centreY, radius, radius, Level(255));
  mask.Ellipse(centreX, centreY, radius - rim, radius - rim, Level(235));
  for (int32_t patch = 0; patch < 6; ++patch) {
    const double angle = patch * 2.0 * std::numbers::pi / 5.0 - std::numbers::pi / 2.0;
    const int32_t distance = patch == 5 ? 0 : radius - patchRadius;
    const int32_t x = centreX + static_cast<int32_t>(std::lround(std::cos(angle) * distance));
    const int32_t y = centreY + static_cast<int32_t>(std::lround(std::sin(angle) * distance));
    mask.Ellipse(x, y, patchRadius, patchRadius, Level(patch == 5 ? 20 : 40));
  }
}

// The face names of the menu bar's set whose column the mask lies under.
std::array<const tMenuBarRecord*, kBarSetSize> BarSet(bool inGame) {
  std::array<const tMenuBarRecord*, kBarSetSize> set{};
  const int32_t first = inGame ? kInGameBarFirst : kMainBarFirst;
  for (int32_t index = 0; index < kBarSetSize; ++index) {
    set[static_cast<size_t>(index)] = &kMenuBarRecords[first + index];
  }
  return set;
}

struct HeaderTitle {
  const char* mask;
  const char* title;
  const char* subtitle;
};

// What each page's header says. The home headers carry the game's name; the
// others their page's.
constexpr HeaderTitle kHeaderTitles[] = {
    {"mnphead", "YOBBOZERS", "TERRACE RAMPAGE"}, {"mnihead", "GAME MENU", "THE MATCH IS ON HOLD"},
    {"mnid", "IDENTITY", nullptr},               {"mnseason", "SEASON", nullptr},
    {"mnservers", "MULTIPLAYER", nullptr},        {"mnsave", "SAVE GAME", nullptr},
    {"mnload", "LOAD GAME", nullptr},             {"mnoptions", "OPTIONS", nullptr},
    {"mnmhead", "MULTIPLAYER", nullptr},
};

const HeaderTitle* TitleOf(const std::string& mask) {
  for (const HeaderTitle& title : kHeaderTitles) {
    if (mask == title.mask) {
      return &title;
    }
  }
  return nullptr;
}

}  // namespace

void Drawings::MaskText(Picture& mask, const FontRasteriser& font, int32_t x, int32_t y, const std::string& text,
                        int32_t inkOpacity, int32_t outlineOpacity) const {
  Picture scratch(mask.Width(), mask.Height());
  DrawText(scratch, font, x, y, text);
  for (int32_t row = 0; row < mask.Height(); ++row) {
    for (int32_t column = 0; column < mask.Width(); ++column) {
      const uint32_t pixel = scratch.At(column, row);
      if (pixel != Picture::kKey) {
        mask.Set(column, row, Level(pixel == kInterfaceDrawingsBlack ? outlineOpacity : inkOpacity));
      }
    }
  }
}

Picture Drawings::PanelFrame(const manifest::Entry& entry) const {
  // The pieces by name: the left end, a middle, the right end, and the
  // extension panel's middle and its right end with the number displays.
  const std::string& name = entry.name;
  const bool leftEnd = name == "IFBL";
  const bool rightEnd = name == "IFBR" || name == "IBXR";
  Picture picture(entry.width, entry.height, kInterfaceDrawingsBlack);
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  // Sides and bottom.
  picture.Rectangle(0, height - kBottomFrame, width, kBottomFrame, kSteel);
  picture.Rectangle(0, height - kBottomFrame, width, 1, Shade(kSteel, 55));
  if (leftEnd) {
    picture.Raised(0, kBarHeight - 1, kFrame, height - kBarHeight + 1, kSteel);
  }
  if (rightEnd) {
    picture.Raised(width - kFrame, kBarHeight - 1, kFrame, height - kBarHeight + 1, kSteel);
  }
  // The bar: lit at the top, a dark seam at its foot, rivets at the ends.
  picture.Gradient(0, 0, width, kBarHeight, kBarTop, kBarBottom);
  picture.Rectangle(0, 0, width, 1, 0xF0F4F8);
  picture.Rectangle(0, kBarHeight - 1, width, 1, Shade(kSteel, 60));
  if (leftEnd) {
    picture.Rectangle(0, 0, 1, height, 0xF0F4F8);
    picture.Ellipse(3, 7, 1, 1, kRivet);
  }
  if (rightEnd) {
    picture.Rectangle(width - 1, 0, 1, height, Shade(kSteel, 45));
    picture.Ellipse(width - 4, 7, 1, 1, kRivet);
  }
  if (name == "IBXR") {
    // Sunk wells under the two number displays and the timer (50 by 18 at
    // 4 pixels in, 16, 51 and 94 down), each named next to its well in the
    // displays' green. Nothing is written on the bar, which stays in sight
    // while the panel is closed and the displays are not.
    for (const DisplayLabel& label : DisplayLabels()) {
      const int32_t top = label.top;
      picture.Frame(3, top - 1, 52, 20, Shade(kSteel, 55));
      picture.Rectangle(4, top + 18, 51, 1, Shade(kSteel, 140));
      picture.Rectangle(54, top, 1, 19, Shade(kSteel, 140));
      Picture words(TextWidth(tiny, label.words), tiny.LineHeight());
      DrawText(words, tiny, 0, 0, label.words);
      words.Replace(kInterfaceDrawingsBlack, kDisplayGreen);
      const int32_t left = std::clamp(29 - words.Width() / 2, 1, std::max(1, width - 1 - words.Width()));
      picture.Paste(words, left, label.below ? top + 21 : top - 2 - words.Height());
    }
    // A rule between a name under one display and a name over the next, so
    // that each reads as its own display's.
    const std::vector<DisplayLabel>& labels = DisplayLabels();
    for (size_t index = 1; index < labels.size(); ++index) {
      if (labels[index - 1].below && !labels[index].below) {
        const int32_t under = labels[index - 1].top + 21 + tiny.LineHeight();
        const int32_t over = labels[index].top - 2 - tiny.LineHeight();
        picture.Rectangle(6, (under + over) / 2, 46, 1, Shade(kSteel, 140));
      }
    }
  }
  return picture;
}

const std::vector<Drawings::DisplayLabel>& Drawings::DisplayLabels() {
  // What the extension panel's displays count: the rivals the local
  // player's gang knocked down and the lads it has left, and the level's
  // time. Each fits the display's width. The first display stands right
  // under the bar, so the counters are named under their displays; the
  // timer, with no room left under it, above its own. The timer stands low
  // enough (94, not 90) for its name and the one under the second display
  // to keep clear of each other and of the rule between them.
  static const std::vector<DisplayLabel> labels = {
      {"FOES DOWN", 16, true}, {"LADS LEFT", 51, true}, {"TIME LEFT", 94, false}};
  return labels;
}

Picture Drawings::Clock(const manifest::Entry& entry) const {
  // The timer's clock picture: a clock face and a blank time on the display.
  Picture picture(entry.width, entry.height, 0x041004);
  const int32_t middle = picture.Height() / 2;
  picture.Ellipse(middle + 1, middle, middle - 2, middle - 2, kDisplayGreen);
  picture.Ellipse(middle + 1, middle, middle - 3, middle - 3, 0x041004);
  picture.Line(middle + 1, middle, middle + 1, 3, kDisplayGreen);
  picture.Line(middle + 1, middle, middle + 4, middle, kDisplayGreen);
  DrawText(picture, small, middle * 2 + 4, std::max(0, (picture.Height() - small.LineHeight()) / 2), "--:--");
  picture.Replace(0xFFFFFF, kDisplayGreen);
  picture.Replace(Picture::kKey, 0x041004);
  return picture;
}

Picture Drawings::BeerSlider(const manifest::Entry& entry) const {
  Picture picture(entry.width, entry.height);
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  if (entry.name == "beerslh") {
    // The handle: a light knob with a grip line, whole height of the track.
    picture.Raised(0, 0, width, height, 0xE8E4DC);
    picture.Rectangle(width / 2, 3, 1, height - 6, 0x303030);
    return picture;
  }
  // The groove runs the track's length, pale beer at the cheap end.
  constexpr int32_t kGrooveTop = 5;
  constexpr int32_t kGrooveHeight = 4;
  for (int32_t x = 0; x < width; ++x) {
    picture.Rectangle(x, kGrooveTop, 1, kGrooveHeight, Mix(0xF0D878, 0xA05010, x * 256 / std::max(width - 1, 1)));
  }
  picture.Frame(0, kGrooveTop - 1, width, kGrooveHeight + 2, 0x201008);
  // Ticks where the handle's middle stands at each of the ten prices; the
  // handle is 9 pixels wide.
  constexpr int32_t kHandleWidth = 9;
  constexpr int32_t kPrices = 10;
  for (int32_t price = 0; price < kPrices; ++price) {
    const int32_t x = kHandleWidth / 2 + price * (width - kHandleWidth) / (kPrices - 1);
    picture.Rectangle(x, 0, 1, kGrooveTop - 1, 0xE0E0E0);
    picture.Rectangle(x, kGrooveTop + kGrooveHeight + 1, 1, height - kGrooveTop - kGrooveHeight - 1, 0xE0E0E0);
  }
  return picture;
}

Picture Drawings::Bell(const manifest::Entry& entry) const {
  // The panel's button face of the look ("b" hot, "c" pressed).
  Picture picture = Button(entry);
  const bool pressed = entry.name.back() == 'c';
  // The bell hangs from a loop; its crown is round, its sides flare to a
  // lip, and the clapper shows under the lip. Pressed, it swings a little.
  const int32_t middle = picture.Width() / 2 + (pressed ? 1 : 0);
  constexpr uint32_t kBrass = 0xE8B838;
  constexpr uint32_t kBrassShadow = 0x8A5A10;
  picture.Ellipse(middle, 4, 2, 2, kBrassShadow);
  picture.Ellipse(middle, 10, 5, 5, kBrass);
  picture.Triangle(middle - 5, 10, middle + 5, 10, middle + 8, 18, kBrass);
  picture.Triangle(middle - 5, 10, middle - 8, 18, middle + 8, 18, kBrass);
  picture.Rectangle(middle - 9, 17, 19, 2, kBrassShadow);
  picture.Ellipse(middle, 20, 2, 1, kBrassShadow);
  picture.Rectangle(middle - 2, 8, 1, 6, 0xFFF0B0);
  return picture;
}

Picture Drawings::LevelLabel(const manifest::Entry& entry) const {
  // The season's level of the number, from the sample levels (the last of
  // which is the network level).
  const std::vector<levels::SampleLevel>& sampleLevels = levels::SampleLevels();
  const levels::SampleLevel* level =
      entry.variant >= 1 && static_cast<size_t>(entry.variant) < sampleLevels.size()
          ? &sampleLevels[static_cast<size_t>(entry.variant - 1)]
          : nullptr;
  std::string title = level != nullptr ? level->description.title : "BRIEFING";
  std::transform(title.begin(), title.end(), title.begin(),
                 [](char character) { return static_cast<char>(std::toupper(static_cast<unsigned char>(character))); });
  if (entry.family == "levelname") {
    Picture picture(entry.width, entry.height);
    DrawText(picture, tiny, 1, 0, title);
    return picture;
  }
  Picture picture(entry.width, entry.height, 0x2A3450);
  picture.Raised(0, 0, picture.Width(), picture.Height(), 0x2A3450);
  const int32_t line = small.LineHeight() + 2;
  const std::string number = "LEVEL " + std::to_string(entry.variant);
  // A briefing's part ("mnsinfbrf3A") or the level's information.
  const char last = entry.name.back();
  const bool part = entry.name.rfind("mnsinfbrf", 0) == 0;
  DrawText(picture, small, 6, 4, part ? number + " BRIEFING " + std::string(1, last) : number);
  DrawText(picture, small, 6, 4 + line, title);
  // The words fill each line below the title as far as the picture's width
  // goes, with the same margin on the right as on the left.
  const auto fill = [&](const std::string& words) {
    int32_t top = 4 + 2 * line;
    for (const std::string& text : FillLines(small, words, picture.Width() - 12, entry.name)) {
      if (top + small.LineHeight() > picture.Height() - 2) {
        throw std::logic_error(entry.name + ": the words \"" + words + "\" take more lines than the picture holds");
      }
      DrawText(picture, small, 6, top, text);
      top += line;
    }
  };
  if (level != nullptr && !part) {
    // The money goal in the objectives' words (the training level's says
    // it counts after the lessons).
    fill(level->win.parameter != ParamMoney ? "WIN: SEE BRIEFING"
         : level->objectives.empty()        ? "WIN: MORE THAN $" + std::to_string(level->win.value)
                                            : level->objectives[levels::kMoneyObjective]);
  } else if (part) {
    // The briefing's two parts say what wins the level and what loses it.
    std::string says = level == nullptr || level->wins.empty() ? (last == 'A' ? "THE LADS GATHER..." : "...AND THE TOWN PAYS")
                       : last == 'A'                           ? "WIN: " + level->wins
                                                               : "LOSE: " + level->loses;
    std::transform(says.begin(), says.end(), says.begin(),
                   [](char character) { return static_cast<char>(std::toupper(static_cast<unsigned char>(character))); });
    fill(says);
  }
  return picture;
}

std::vector<std::string> Drawings::FillLines(const FontRasteriser& font, const std::string& words, int32_t room,
                                             const std::string& name, bool sentenceEndsLine) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < words.size()) {
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string word = words.substr(at, end - at);
    at = end + 1;
    if (word.empty()) {
      continue;
    }
    const std::string longer = line.empty() ? word : line + " " + word;
    if (TextWidth(font, longer) <= room) {
      line = longer;
    } else if (line.empty()) {
      throw std::logic_error(name + ": the word " + word + " is wider than the picture");
    } else {
      lines.push_back(line);
      line = word;
    }
    if (sentenceEndsLine && line.back() == '.') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

Drawings::TipLayout Drawings::LayTip(const manifest::Entry& entry) const {
  constexpr int32_t kMargin = 5;
  constexpr int32_t kPointerRoom = 14;
  TipLayout layout;
  layout.lineHeight = small.LineHeight();
  const std::vector<levels::ShownTip> shown = levels::TipsShownAs(entry.name);
  if (shown.empty()) {
    layout.left = 4;
    layout.top = 3;
    layout.points = true;
    return layout;
  }
  layout.points = GetTipPoints(shown.front().level, shown.front().tip.tip).HasFirst();
  const int32_t room = entry.width - 2 * kMargin - (layout.points ? kPointerRoom : 0);
  // The words fill each line as far as they go; a sentence ends its line.
  const std::string& words = shown.front().tip.words;
  layout.lines = FillLines(small, words, room, entry.name, true);
  const int32_t height = static_cast<int32_t>(layout.lines.size()) * layout.lineHeight;
  if (height > entry.height - 2) {
    throw std::logic_error(entry.name + ": the tip's words \"" + words + "\" take " +
                           std::to_string(layout.lines.size()) + " lines, more than the picture holds");
  }
  layout.left = kMargin;
  layout.top = (entry.height - height) / 2;
  return layout;
}

Picture Drawings::Tip(const manifest::Entry& entry) const {
  constexpr uint32_t kNote = 0x304060;
  constexpr uint32_t kPointer = 0xC03020;
  Picture picture(entry.width, entry.height);
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  picture.Raised(0, 0, width, height, kNote);
  const TipLayout layout = LayTip(entry);
  if (layout.lines.empty()) {
    DrawText(picture, small, layout.left, layout.top,
             "TIP " + std::to_string(entry.variant / 100) + "-" + std::to_string(entry.variant % 100));
  }
  for (size_t index = 0; index < layout.lines.size(); ++index) {
    DrawText(picture, small, layout.left, layout.top + static_cast<int32_t>(index) * layout.lineHeight,
             layout.lines[index]);
  }
  if (layout.points) {
    picture.Triangle(width - 15, height / 2, width - 5, height / 2 - 7, width - 5, height / 2 + 7, kPointer);
  }
  picture.Frame(0, 0, width, height, kInterfaceDrawingsBlack);
  return picture;
}

Picture Drawings::ObjectiveRow(const manifest::Entry& entry) const {
  // A row of the in-game menu's objectives: the words of the level's
  // objective of that report number, clear of the tick the menu lays at
  // the row's left, in capitals on the rows' dark ground.
  constexpr uint32_t kRowGround = 0x202838;
  constexpr uint32_t kRowRule = 0x3A4460;
  constexpr int32_t kWordsLeft = 14;
  const int32_t levelNumber = entry.variant / 100;
  const int32_t objective = entry.variant % 100;
  const std::vector<levels::SampleLevel>& sampleLevels = levels::SampleLevels();
  const levels::SampleLevel* level =
      levelNumber >= 1 && static_cast<size_t>(levelNumber) <= levels::kSeasonLevels
          ? &sampleLevels[static_cast<size_t>(levelNumber - 1)]
          : nullptr;
  const std::string words = level != nullptr && static_cast<size_t>(objective) < level->objectives.size()
                                ? level->objectives[static_cast<size_t>(objective)]
                                : "OBJECTIVE " + std::to_string(objective + 1);
  Picture picture(entry.width, entry.height, kRowGround);
  picture.Rectangle(kWordsLeft, picture.Height() - 1, picture.Width() - 2 * kWordsLeft, 1, kRowRule);
  const int32_t room = picture.Width() - kWordsLeft - 4;
  // The rows of a level stand one under the other on one page, so they
  // share a font: the largest in which the longest of them fits.
  std::vector<std::string> rows = {words};
  if (level != nullptr) {
    rows.insert(rows.end(), level->objectives.begin(), level->objectives.end());
  }
  const auto fitsAll = [&](const FontRasteriser& candidate) {
    return std::all_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return TextWidth(candidate, row) <= room; });
  };
  const FontRasteriser& font = fitsAll(large) ? large : fitsAll(narrow) ? narrow : small;
  DrawText(picture, font, kWordsLeft, std::max(0, (picture.Height() - font.LineHeight()) / 2), words);
  picture.Replace(Picture::kKey, kRowGround);
  return picture;
}

Picture Drawings::Pointer(const manifest::Entry& entry) const {
  // Where the mouse draws each frame from the pointer's position.
  struct Offset {
    int32_t x;
    int32_t y;
  };
  static constexpr Offset kSelect[7] = {{0, 0}, {0, -5}, {-1, -10}, {-18, -8}, {-20, 0}, {-10, 0}, {0, 0}};
  static constexpr Offset kAttack[7] = {{-11, -5}, {-16, -8}, {-20, -9}, {-21, -10}, {-22, -10}, {-21, -10}, {-18, -8}};
  const int32_t sequence = entry.variant / 100;
  const int32_t frame = std::clamp(entry.variant % 100, 0, 6);
  const Offset offset = sequence == 1 ? kSelect[frame] : sequence == 2 ? kAttack[frame] : Offset{0, 0};
  Picture picture(entry.width, entry.height);
  const int32_t pointX = -offset.x;
  const int32_t pointY = -offset.y;
  if (sequence == 2) {
    // Cross hairs closing in on the point, red.
    const int32_t reach = 8 - frame;
    constexpr uint32_t kRed = 0xE02020;
    picture.Rectangle(pointX - reach - 4, pointY, 5, 1, kRed);
    picture.Rectangle(pointX + reach, pointY, 5, 1, kRed);
    picture.Rectangle(pointX, pointY - reach - 4, 1, 5, kRed);
    picture.Rectangle(pointX, pointY + reach, 1, 5, kRed);
    picture.Set(pointX, pointY, kRed);
    picture.Outline(kInterfaceDrawingsBlack);
    return picture;
  }
  // The arrow, its point at the pointer's position; selecting, a green ring
  // swings round the point.
  picture.Triangle(pointX, pointY, pointX, pointY + 16, pointX + 11, pointY + 11, 0xFFFFFF);
  picture.Line(pointX + 4, pointY + 12, pointX + 7, pointY + 18, 0xFFFFFF, 2);
  if (sequence == 1) {
    const double angle = frame * std::numbers::pi / 3.0;
    const int32_t ringX = pointX + static_cast<int32_t>(std::lround(std::cos(angle) * 8.0));
    const int32_t ringY = pointY + static_cast<int32_t>(std::lround(std::sin(angle) * 8.0));
    picture.Ellipse(ringX, ringY, 3, 3, 0x30D040);
    picture.Ellipse(ringX, ringY, 1, 1, Picture::kKey);
  }
  picture.Outline(kInterfaceDrawingsBlack);
  return picture;
}

Picture Drawings::HeaderMask(const manifest::Entry& entry) const {
  Picture mask(entry.width, entry.height, kInterfaceDrawingsBlack);
  const int32_t width = mask.Width();
  const int32_t height = mask.Height();
  // A plate of the menu colour over the backdrop, the lists and labels of the
  // page on it: strong enough that black text reads, weak enough that the
  // backdrop shows; a solid rim and a title bar.
  SoftRectangle(mask, 0, 0, width, height, 170, 10);
  MaskFrame(mask, 6, 6, width - 12, height - 12, 3, 255);
  RoundCorners(mask, 0, 0, width, height, 10, Level(0));
  const HeaderTitle* title = TitleOf(entry.name);
  if (entry.name == "mnseason") {
    // The season's town: streets round the blocks where the level spots
    // lie, the map framed above the level's name. A level's briefing plays
    // over the map, just inside its frame.
    constexpr int32_t kMapMargin = 4;
    constexpr int32_t kMapLeft = kBriefingLeft - kHeaderLeft - kMapMargin;
    constexpr int32_t kMapTop = kBriefingTop - kHeaderTop - kMapMargin;
    constexpr int32_t mapWidth = manifest::kBriefingWidth + 2 * kMapMargin;
    constexpr int32_t kMapHeight = manifest::kBriefingHeight + 2 * kMapMargin;
    SoftRectangle(mask, kMapLeft, kMapTop, mapWidth, kMapHeight, 90, 0);
    for (int32_t street = kMapLeft + 22; street < kMapLeft + mapWidth; street += 48) {
      mask.Rectangle(street, kMapTop, 6, kMapHeight, Level(235));
    }
    for (int32_t street = kMapTop + 26; street < kMapTop + kMapHeight; street += 44) {
      mask.Rectangle(kMapLeft, street, mapWidth, 6, Level(235));
    }
    // The river along the bottom of the map.
    for (int32_t x = 0; x < mapWidth; ++x) {
      const int32_t y = kMapTop + kMapHeight - 24 + static_cast<int32_t>(std::lround(6.0 * std::sin(x / 18.0)));
      mask.Rectangle(kMapLeft + x, y, 1, 10, Level(40));
    }
    MaskFrame(mask, kMapLeft, kMapTop, mapWidth, kMapHeight, 2, 255);
    MaskText(mask, large, width - 24 - TextWidth(large, title->title), height - 40, title->title, 255, 60);
    return mask;
  }
  if (entry.name == "mnihead") {
    // The in-game menu lays the level's objectives over the plate, their
    // title bar at the top and a row for each objective below it, so the
    // menu's own title and the hold line stand in one bar along the bottom,
    // below the rows in sight, beside a small ball.
    const int32_t lineTop = kObjectiveTop + kInGameObjectivesInSight * kObjectiveHeight - kHeaderTop;
    const int32_t barTop = lineTop + 2;
    const int32_t barHeight = height - 9 - barTop;
    mask.Rectangle(9, lineTop, width - 18, 2, Level(255));
    mask.Rectangle(9, barTop, width - 18, barHeight, Level(90));
    const int32_t textTop = barTop + (barHeight - large.LineHeight()) / 2;
    MaskText(mask, large, 18, textTop, title->title, 255, 30);
    MaskText(mask, small, 18 + TextWidth(large, title->title) + 12,
             textTop + large.LineHeight() - small.LineHeight() - 2, title->subtitle, 255, 60);
    const int32_t radius = barHeight / 2 - 4;
    Ball(mask, width - 18 - radius, barTop + barHeight / 2, radius);
    return mask;
  }
  // The title bar. The identity page's create and remove buttons stand in
  // it, so that page's title goes to the plate's bottom right, clear of its
  // confirm button.
  mask.Rectangle(9, 9, width - 18, 30, Level(90));
  mask.Rectangle(9, 39, width - 18, 2, Level(255));
  if (title != nullptr && entry.name == "mnid") {
    MaskText(mask, large, width - 24 - TextWidth(large, title->title), height - 40, title->title, 255, 30);
    // The menu bar stays shut on this page until a side is confirmed: the
    // page says so under its confirm button, or SEASON seems dead.
    MaskText(mask, small, 18, height - 28, kIdentityHint, 255, 60);
    IdentityBadgeArrows(mask);
  } else if (title != nullptr) {
    MaskText(mask, large, 18, 16, title->title, 255, 30);
  }
  if (const page_texts::PagePicture* page = page_texts::Find(entry.name)) {
    OptionsControls(mask, *page);
  }
  if (title != nullptr && title->subtitle != nullptr) {
    // The home headers have the page to themselves: the game's ball under
    // the name, and the subtitle.
    MaskText(mask, small, 18, 48, title->subtitle, 255, 60);
    Ball(mask, width / 2, height / 2 + 20, 70);
  }
  return mask;
}

Picture Drawings::ColumnMask(const manifest::Entry& entry) const {
  Picture mask(entry.width, entry.height, kInterfaceDrawingsBlack);
  // A faint column with a plate under each button of the menu bar, the
  // button's word on it: the menu bar's faces are the backdrop under them,
  // so these plates are what the player sees of a button until it lights.
  SoftRectangle(mask, 20, 40, mask.Width() - 40, mask.Height() - 60, 60, 24);
  const bool inGame = entry.name == "mnpbutti";
  for (const tMenuBarRecord* record : BarSet(inGame)) {
    constexpr int32_t kFaceWidth = 180;
    constexpr int32_t kFaceHeight = 52;
    SoftRectangle(mask, record->Left, record->Top, kFaceWidth, kFaceHeight, 110, 4);
    MaskFrame(mask, record->Left + 2, record->Top + 2, kFaceWidth - 4, kFaceHeight - 4, 2, 255);
    RoundCorners(mask, record->Left, record->Top, kFaceWidth, kFaceHeight, 6, Level(60));
    const std::string word = TextOf(record->Face);
    MaskText(mask, large, record->Left + (kFaceWidth - TextWidth(large, word)) / 2,
             record->Top + (kFaceHeight - large.LineHeight()) / 2, word, 255, 20);
  }
  return mask;
}

Drawings::Box Drawings::PlacedBox(const page_texts::Text& text) const {
  const int32_t width = WidthIn(text.face, text.words);
  return Box{text.alignRight ? text.x - width : text.x, text.top, width, LineHeightOf(text.face)};
}

int32_t Drawings::WidthIn(page_texts::Face face, const std::string& text) const {
  return TextWidth(face == page_texts::Face::Large ? large : small, text);
}

int32_t Drawings::LineHeightOf(page_texts::Face face) const {
  return (face == page_texts::Face::Large ? large : small).LineHeight();
}

void Drawings::OptionsControls(Picture& mask, const page_texts::PagePicture& page) const {
  // Each slider's track: a sunk groove the knob slides in, framed solid.
  for (const int32_t top : page_texts::kSliderTops) {
    const int32_t left = page_texts::kSliderLeft - page.left;
    const int32_t y = top - page.top;
    mask.Rectangle(left, y, page_texts::kSliderWidth, page_texts::kSliderHeight, Level(50));
    mask.Frame(left - 1, y - 1, page_texts::kSliderWidth + 2, page_texts::kSliderHeight + 2, Level(255));
  }
  // Each switch's box, one pixel round the switch's 6 x 6 place.
  for (int32_t index = 0; index < page_texts::kSwitchCount; ++index) {
    const int32_t left = page_texts::kSwitchLeft - page.left;
    const int32_t top = page_texts::kSwitchTop + index * page_texts::kSwitchSpacing - page.top;
    mask.Rectangle(left, top, page_texts::kSwitchSize, page_texts::kSwitchSize, Level(40));
    mask.Frame(left - 1, top - 1, page_texts::kSwitchSize + 2, page_texts::kSwitchSize + 2, Level(255));
  }
  for (const page_texts::Text& text : page.texts) {
    const Box box = PlacedBox(text);
    const FontRasteriser& font = text.face == page_texts::Face::Large ? large : small;
    MaskText(mask, font, box.left - page.left, box.top - page.top, text.words, 255, 20);
  }
}

Picture Drawings::StatisticsBase(const manifest::Entry& entry) const {
  Picture picture(entry.width, entry.height, 0x141A28);
  const page_texts::PagePicture* page = page_texts::Find(entry.name);
  // The result's colour: gold for a victory, red for a defeat, blue for the
  // police.
  const uint32_t accent = entry.name == "mnstatsvicbase"   ? kGoldAccent
                          : entry.name == "mnstatsdefbase" ? 0xC03020
                                                           : 0x3060D0;
  picture.Raised(8, 8, picture.Width() - 16, picture.Height() - 16, 0x1E263A);
  picture.Rectangle(page_texts::kRowLeft, 52, picture.Width() - page_texts::kRowLeft - 24, 3, accent);
  const int32_t rows = entry.name == "mnstatspolbase" ? page_texts::kPoliceRowCount : page_texts::kRowCount;
  for (int32_t row = 0; row < rows; ++row) {
    // Paper under the value: the rows print their numbers in black.
    const int32_t top = page_texts::kRowTop + row * page_texts::kRowSpacing;
    picture.Rectangle(page_texts::kRowLeft, top, page_texts::kRowWidth, page_texts::kRowHeight, 0xE8E0C8);
    picture.Frame(page_texts::kRowLeft - 1, top - 1, page_texts::kRowWidth + 2, page_texts::kRowHeight + 2, accent);
  }
  if (page != nullptr) {
    for (const page_texts::Text& text : page->texts) {
      const Box box = PlacedBox(text);
      DrawText(picture, text.face == page_texts::Face::Large ? large : small, box.left - page->left,
               box.top - page->top, text.words);
    }
  }
  return picture;
}
