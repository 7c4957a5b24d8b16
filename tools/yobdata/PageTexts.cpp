#include "tools/yobdata/PageTexts.h"

namespace page_texts {

namespace {

// The options page's header plate lies at (253, 41), 355 x 380.
constexpr int32_t kHeaderLeft = 253;
constexpr int32_t kHeaderTop = 41;
constexpr int32_t kHeaderWidth = 355;
constexpr int32_t kHeaderHeight = 380;

// A slider's label ends this far left of its track; a switch's begins this
// far right of its box.
constexpr int32_t kSliderLabelGap = 8;
constexpr int32_t kSwitchLabelGap = 6;

// The statistics rows' labels end this far left of the value rows.
constexpr int32_t kRowLabelGap = 8;

PagePicture Options() {
  PagePicture page{"mnoptions", kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight, {}};
  static const char* const kSliders[5] = {"MASTER VOLUME", "MUSIC VOLUME", "EFFECTS VOLUME", "GAME SPEED",
                                          "SCROLL SPEED"};
  for (int32_t index = 0; index < 5; ++index) {
    page.texts.push_back({kSliders[index], kSliderLeft - kSliderLabelGap, kSliderTops[index] - 1, Face::Small, true});
  }
  // The switches the game keeps fixed say so: a click puts them back. The
  // display switch stays off, and the configuration the tool writes plays
  // the game in a window: the switch says full screen is off.
  static const char* const kSwitches[kSwitchCount] = {
      "SHADOWS",           "LOW DETAIL (FIXED OFF)",  "GORE",
      "MUSIC (FIXED ON)",  "FULL SCREEN (FIXED OFF)", "SOUND (FIXED ON)",
      "CONNECTION: MODEM", "CONNECTION: ISDN",        "CONNECTION: NETWORK"};
  for (int32_t index = 0; index < kSwitchCount; ++index) {
    page.texts.push_back({kSwitches[index], kSwitchLeft + kSwitchSize + kSwitchLabelGap,
                          kSwitchTop + index * kSwitchSpacing - 3, Face::Small});
  }
  page.texts.push_back({"SPEED", kHeaderLeft + 18, 176, Face::Small});
  page.texts.push_back({"SWITCHES", kHeaderLeft + 18, 245, Face::Small});
  return page;
}

// The statistics page's base pictures fill the layout: a title at the top,
// right of the player's flag (65 x 170 at (25, 24)), and a label left of
// each value row.
PagePicture Statistics(const char* name, const char* title, bool police) {
  PagePicture page{name, 0, 0, 640, 480, {}};
  page.texts.push_back({title, kRowLeft, 28, Face::Large});
  static const char* const kPlayerRows[kRowCount] = {
      "FOES DOWN", "LADS LOST",    "OWN LADS HIT", "LEADERS LEFT", "LADS LEFT",   "ARRESTS",     "PUBS HELD",
      "BUILDINGS BROKEN", "THINGS SMASHED", "BEER DRUNK", "DOPE TAKEN",  "BROTHEL VISITS", "MONEY SPENT", "SCORE"};
  static const char* const kPoliceRows[kPoliceRowCount] = {"FOES DOWN", "OFFICERS LOST", "ARRESTS",
                                                           "OFFICERS ON DUTY"};
  const int32_t rows = police ? kPoliceRowCount : kRowCount;
  for (int32_t row = 0; row < rows; ++row) {
    page.texts.push_back({police ? kPoliceRows[row] : kPlayerRows[row], kRowLeft - kRowLabelGap,
                          kRowTop + row * kRowSpacing + 1, Face::Small, true});
  }
  return page;
}

}  // namespace

const std::vector<PagePicture>& Pictures() {
  static const std::vector<PagePicture> pictures = {
      Options(),
      Statistics("mnstatsvicbase", "VICTORY", false),
      Statistics("mnstatsdefbase", "DEFEAT", false),
      Statistics("mnstatspolbase", "THE POLICE", true),
  };
  return pictures;
}

const PagePicture* Find(const std::string& name) {
  for (const PagePicture& picture : Pictures()) {
    if (picture.name == name) {
      return &picture;
    }
  }
  return nullptr;
}

}  // namespace page_texts
