#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/menus/YGMenuTables.h"

// The words the data tool writes into the menu pages' pictures, each at a
// place the page's controls leave free: the options page's labels and the
// statistics page's titles and row labels. Places are in the screen's
// 640 x 480 layout (the layout offset left out), as the pages place their
// controls; the drawing subtracts the picture's own place.
namespace page_texts {

enum class Face { Large, Small };

struct Text {
  std::string words;
  int32_t x;           // the left edge, or the right edge when `alignRight`
  int32_t top;
  Face face;
  bool alignRight = false;
};

struct PagePicture {
  std::string name;  // the picture (or alpha mask) the texts are drawn into
  int32_t left;      // where the page shows the picture, in the layout
  int32_t top;
  int32_t width;
  int32_t height;
  std::vector<Text> texts;
};

// Every page picture that carries texts.
const std::vector<PagePicture>& Pictures();
// The picture of that name, or null.
const PagePicture* Find(const std::string& name);

// The options page's controls, as the page places them: the five sliders
// (190 x 9 at left 386) and the nine 6 x 6 switches in a column, each
// with its label to the right.
constexpr int32_t kSliderLeft = 386;
constexpr int32_t kSliderWidth = 190;
constexpr int32_t kSliderHeight = 9;
constexpr int32_t kSliderTops[5] = {91, 111, 131, 197, 228};
constexpr int32_t kSwitchLeft = kOptionSwitchLeft;
constexpr int32_t kSwitchTop = kOptionSwitchTop;
constexpr int32_t kSwitchSpacing = kOptionSwitchSpacing;
constexpr int32_t kSwitchSize = 6;
constexpr int32_t kSwitchCount = 9;

// The statistics page's value rows: 103 x 13 at (286, 68), every 23 pixels.
constexpr int32_t kRowLeft = 286;
constexpr int32_t kRowTop = 68;
constexpr int32_t kRowSpacing = 23;
constexpr int32_t kRowWidth = 103;
constexpr int32_t kRowHeight = 13;
constexpr int32_t kRowCount = 14;
constexpr int32_t kPoliceRowCount = 4;

}  // namespace page_texts
