#pragma once

#include <cstdint>

#include "game/PlayerColourTable.h"
#include "runtime/Graphics.h"

// The menus' fixed tables: the screen-size offsets and the colour tables,
// kept in one place so every page and control reads the same values.

// The offsets added to every fixed menu position (designed for 640 x 480).
struct tMenuLayout {
  int32_t Left = 0;
  int32_t Top = 0;
};

// (0, 0) at 640, (80, 60) at 800, (192, 144) at 1024 wide; (0, 0) for any
// other width.
tMenuLayout MenuLayoutForWidth(int32_t screenWidth);

constexpr int32_t kMenuColourCount = 9;
// The menu colour of a menus that no profile has coloured yet: white.
constexpr int32_t kMenuColourBeforeProfile = 8;
// The main (ink) and menu (paper) colours, by index 0..8.
extern const sRGB kMainColours[kMenuColourCount];
extern const sRGB kMenuColours[kMenuColourCount];
// value wrapped into 0..8 (a negative step from 0 gives 8).
int32_t WrapColourIndex(int32_t value);

// The player colours are the game's table (kPlayerColourCount,
// kBasePlayerColours): the menu level converts them to display colours and
// publishes them there with PublishPlayerColours.

// The header sprites, in the order the menu level makes them.
enum tMenuHeader : int32_t {
  HeaderHome = 0,
  HeaderIdentity,
  HeaderSeason,
  HeaderMultiplayer,
  HeaderSave,
  HeaderLoad,
  HeaderOptions,
  kHeaderCount
};
constexpr int32_t kHeaderLeft = 253;
constexpr int32_t kHeaderTop = 41;
constexpr int32_t kHeaderWidth = 355;
constexpr int32_t kHeaderHeight = 380;

// Where the movies of the season play in the 640 x 480 movie cell: a
// level's briefing over the season page's map; a level's intro (and the
// closing movie and the credits) from row 40 down to its subtitle strip,
// which fills the rows from 440 to the bottom.
constexpr int32_t kBriefingLeft = 274;
constexpr int32_t kBriefingTop = 63;
constexpr int32_t kMovieCellWidth = 640;
constexpr int32_t kMovieCellHeight = 480;
constexpr int32_t kMovieTops[2] = {40, 440};

// The in-game menu's objectives, laid over the home header: the title, then
// a row per objective reported.
constexpr int32_t kObjectivesLeft = 264;
constexpr int32_t kObjectivesTitleTop = 64;
constexpr int32_t kObjectivesWidth = 333;
constexpr int32_t kObjectivesTitleHeight = 31;
constexpr int32_t kObjectiveTop = 111;
constexpr int32_t kObjectiveHeight = 30;

// The options page's nine switches (6 x 6) stand in a column under the
// sliders, at the left of the header, so that the label the header's
// picture gives each can stand to its right.
constexpr int32_t kOptionSwitchLeft = 270;
constexpr int32_t kOptionSwitchTop = 262;
constexpr int32_t kOptionSwitchSpacing = 16;

// The twelve menu-bar buttons: the in-game set, then the main set.
enum tMenuBarButton : int32_t {
  BarResume = 0,
  BarRestart,
  BarSave,
  BarInGameLoad,
  BarInGameOptions,
  BarMain,
  BarIdentify,
  BarRumble,
  BarRiot,
  BarLoad,
  BarOptions,
  BarExit,
  kMenuBarCount
};
constexpr int32_t kInGameBarFirst = BarResume;
constexpr int32_t kMainBarFirst = BarIdentify;
constexpr int32_t kBarSetSize = 6;

// One button of the menu bar: where it lies (before the layout offset),
// its caption and face graphics and its hover sound (menu sound table).
struct tMenuBarRecord {
  int32_t Left;
  int32_t Top;
  const char* Caption;
  const char* Face;
  int32_t HoverSound;
};
extern const tMenuBarRecord kMenuBarRecords[kMenuBarCount];
constexpr int32_t kMenuClickSound = 12;
