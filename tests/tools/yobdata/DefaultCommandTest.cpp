// The command a player gives by letting go of the right button where he
// pressed it, on the sample levels with four of the gang's lads selected:
// what the pointer showed over the thing, what the held pop-up puts under
// the press point and what a quick click gives are one command, and it is
// one the lads carry out there. An intact food shop or house is broken open
// by it, and looted by the same release once it is open. The gang's own
// car is got into the same way, by the lads the player clicked on.

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "SampleGameFixture.h"
#include "game/YGAppearance.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/interface/YGMouse.h"
#include "game/interface/YGPopupIcon.h"
#include "game/interface/YGPopupMenu.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/triggers/YLTriggerActionVehicleSpawn.h"
#include "platform/Message.h"
#include "support/DebugLogReader.h"
#include "support/InjectedInput.h"
#include "tools/yobdata/SampleLevels.h"

namespace default_command_testing {
namespace {

constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;
constexpr int32_t kAttack = 3;
constexpr int32_t kLoot = 5;
constexpr int32_t kEnter = 19;
// A building's states.
constexpr int32_t kIntact = 0;
constexpr int32_t kBroken = 1;
constexpr int32_t kWrecked = 2;
// The part of the screen the map is clicked in: clear of the scroll strips
// and of the leader bar, the panels slid away with Space.
constexpr int32_t kSpace = 32;
constexpr int32_t kClearLeft = 40;
constexpr int32_t kClearTop = 40;
constexpr int32_t kClearRight = 760;
constexpr int32_t kClearBottom = 560;
// Frames a release's order may take to show on the building.
constexpr int32_t kVisibleBound = 600;
// The four lads the player can pick: the leader, the skin, the raver and
// the yobbozer (the two plain supporters follow the leader).
constexpr int32_t kLads = 4;
constexpr int32_t kLadIds[kLads] = {levels::kLeaderId, levels::kFirstGangId + 2, levels::kFirstGangId + 3,
                                    levels::kFirstGangId + 4};

// A level of the season played from the map, its panels slid away.
class MapPlay : public yobdata_testing::SampleGame {
 protected:
  virtual const char* Named() const = 0;
  size_t LevelIndex() const override { return IndexOf(Named()); }

  void SetUp() override {
    yobdata_testing::SampleGame::SetUp();
    // Chosen on the season page as the menus choose it: the game mode is
    // the level's, so the training script (which holds back the pointer,
    // the keys and the orders) does not run.
    ASSERT_NE(MenuLevel, nullptr);
    MenuLevel->GameMode = static_cast<int32_t>(LevelIndex());
    ASSERT_TRUE(PlayLevel());
    Frames(2);
  }

  void SlidePanelsAway() {
    testing_support::Key(kSpace, true);
    testing_support::Key(kSpace, false);
    Frames(30);
  }

  // True once every one of the units is selected, within the frames.
  bool Selected(const std::vector<int32_t>& units, int32_t limit) {
    return FramesUntil(
        [&] {
          for (const int32_t unit : units) {
            if (View(unit) == nullptr || !View(unit)->IsSelected()) {
              return false;
            }
          }
          return true;
        },
        limit);
  }

  static YGThing* View(int32_t id) { return Running() != nullptr ? Running()->GetThing(id) : nullptr; }
  static int32_t StateOf(int32_t id) { return View(id) != nullptr ? View(id)->Info->MoveNumber : -1; }
  static int32_t Money() { return GetPlayerParam(levels::kHumanPlayer, ParamMoney); }

  static void PointOfCell(int32_t cellX, int32_t cellY, int32_t& x, int32_t& y) {
    x = cellX * 20 + 10 - ::View->ViewPort->origin.x;
    y = cellY * 10 + 5 - ::View->ViewPort->origin.y;
  }
  static bool InClearPart(int32_t x, int32_t y) {
    return x >= kClearLeft && x < kClearRight && y >= kClearTop && y < kClearBottom;
  }

  // Scrolls with the arrow keys until the thing lies near the middle of
  // the clear part of the screen.
  bool BringIntoView(int32_t id) {
    const YGThing* thing = View(id);
    if (thing == nullptr) {
      return false;
    }
    for (int32_t frame = 0; frame < 200; ++frame) {
      int32_t x = 0;
      int32_t y = 0;
      PointOfCell(thing->Info->X, thing->Info->Y, x, y);
      const bool left = x < 300;
      const bool right = x > 500;
      const bool up = y < 200;
      const bool down = y > 400;
      for (const auto& [key, held] : {std::pair{kKeyLeft, left}, std::pair{kKeyRight, right}, std::pair{kKeyUp, up},
                                      std::pair{kKeyDown, down}}) {
        testing_support::Key(key, held);
      }
      if (!left && !right && !up && !down) {
        break;
      }
      const auto before = ::View->ViewPort->origin;
      Pulse();
      if (::View->ViewPort->origin.x == before.x && ::View->ViewPort->origin.y == before.y) {
        break;
      }
    }
    for (const int32_t key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown}) {
      testing_support::Key(key, false);
    }
    return true;
  }

  // A point where the pointer comes to rest on the thing, as a player finds
  // one: over its picture (a building's stands on its cell and rises above
  // it), within the screen's clear part; false for none.
  bool PointAt(int32_t id, int32_t& x, int32_t& y) {
    if (!BringIntoView(id)) {
      return false;
    }
    const YGThing* thing = View(id);
    if (thing->Appearance == nullptr || thing->Visible == 0) {
      return false;
    }
    for (int32_t frame = 0; frame < 8; ++frame) {
      const YGAppearance* look = thing->Appearance;
      // The middle first; where something drawn in front covers it (lads
      // before a shop's wall), another part of the picture that shows.
      for (const int32_t across : {4, 2, 6, 1, 7}) {
        for (const int32_t eighths : {4, 3, 5, 2, 6, 7}) {
          x = look->CellToScreenX(look->ActualLeft + look->ActualWidth * across / 8);
          y = look->CellToScreenY(look->ActualTop + look->ActualHeight * eighths / 8);
          if (look->ActualWidth <= 0 || !InClearPart(x, y)) {
            continue;
          }
          testing_support::MouseTo(x - 1, y);
          testing_support::MouseTo(x, y);
          if (Running()->PointedThingId == id) {
            return true;
          }
        }
      }
      Pulse();
    }
    return false;
  }

  // What the pointer shows over the thing, as the pointer's index.
  static int32_t PointerOf(int32_t command) {
    return command == 0 ? YGMouse::kDefaultPointer
                        : command == kAttack ? YGMouse::kAttackPointer : YGMouse::kSelectPointer;
  }

  // Holds the right button at the point until the pop-up unfolds: the
  // command of the icon under the point (0 for none). The button stays
  // down.
  int32_t HoldAt(int32_t x, int32_t y) {
    testing_support::RightPress(x, y);
    Frames(YGPopupMenu::kUnfoldFrames + 1);
    int32_t under = 0;
    for (YGPopupIcon* icon : CommandPopup->Icons) {
      if (icon != nullptr && !icon->Invisible && !icon->Hidden &&
          icon->Hits(CommandPopup->ScreenToCellX(x), CommandPopup->ScreenToCellY(y))) {
        EXPECT_EQ(under, 0) << "two icons under the press point";
        under = icon->CommandCode;
      }
    }
    return under;
  }

  // The orders player 1 gave since the debug log was that long: the logic
  // logs each one it carries out.
  static int32_t OrdersSince(size_t mark) {
    const std::string log = testing_support::ReadDebugLog();
    int32_t orders = 0;
    for (size_t at = log.find("::Execute(1)\n", mark); at != std::string::npos;
         at = log.find("::Execute(1)\n", at + 1)) {
      ++orders;
    }
    return orders;
  }
  static size_t LogMark() { return testing_support::ReadDebugLog().size(); }

  template <typename Test>
  bool FramesUntil(Test&& test, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (test()) {
        return true;
      }
      Pulse();
    }
    return test();
  }

  // Holds the right button on the thing and lets go on the icon of the
  // command; false when the pop-up shows none.
  bool PopupCommandOn(int32_t id, int32_t command) {
    int32_t x = 0;
    int32_t y = 0;
    if (!PointAt(id, x, y)) {
      return false;
    }
    HoldAt(x, y);
    const YGPopupIcon* icon = CommandPopup->Icons[command];
    if (icon == nullptr || icon->Invisible || icon->Hidden) {
      testing_support::RightRelease(x, y);
      return false;
    }
    testing_support::RightRelease(icon->CellToScreenX(icon->ActualLeft + icon->ActualWidth / 2),
                                  icon->CellToScreenY(icon->ActualTop + icon->ActualHeight / 2));
    Pulse();
    return true;
  }

  // Presses on the building and lets go where it was pressed, after
  // checking that the pointer showed the command the pop-up put there.
  void ReleaseInPlaceOn(int32_t id, int32_t expected) {
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(PointAt(id, x, y));
    EXPECT_EQ(MousePointer->Pointer, PointerOf(expected));
    const size_t mark = LogMark();
    EXPECT_EQ(HoldAt(x, y), expected);
    testing_support::RightRelease(x, y);
    Pulse();
    EXPECT_EQ(OrdersSince(mark), 1);
  }
};

class DefaultCommand : public MapPlay, public ::testing::WithParamInterface<const char*> {
 protected:
  const char* Named() const override { return GetParam(); }

  void SetUp() override {
    MapPlay::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    const std::vector<int32_t> lads(std::begin(kLadIds), std::end(kLadIds));
    for (const int32_t lad : lads) {
      ASSERT_TRUE(SendOrder(GenerateSelectionOrder(levels::kHumanPlayer, lad, lad != lads.front(), true)));
    }
    ASSERT_TRUE(Selected(lads, 30));
    SlidePanelsAway();
  }
};

// An intact food shop or house shut to the lads: the release where they
// pressed breaks it open (the pointer showed an attack), and the same
// release on the broken building then loots it (the pointer showed the
// loot).
TEST_P(DefaultCommand, BreaksOpenAndLootsAnIntactShopOrHouse) {
  for (const int32_t building : {static_cast<int32_t>(levels::kShopId), static_cast<int32_t>(levels::kHomeId)}) {
    SCOPED_TRACE(building);
    ASSERT_EQ(StateOf(building), kIntact);
    ReleaseInPlaceOn(building, kAttack);
    EXPECT_TRUE(FramesUntil([&] { return StateOf(building) != kIntact; }, kVisibleBound));
    const int32_t money = Money();
    ReleaseInPlaceOn(building, kLoot);
    EXPECT_TRUE(FramesUntil([&] { return StateOf(building) == kWrecked; }, kVisibleBound));
    EXPECT_GT(Money(), money);
    // The wreck offers no loot any more, and the pointer's name says why.
    testing_support::MouseTo(kClearLeft + 1, kClearTop + 1);
    Pulse();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(PointAt(building, x, y));
    EXPECT_NE(YGPopupMenu::DefaultOf(View(building)), kLoot);
    EXPECT_EQ(MousePointer->TooltipText, std::string(View(building)->GetName()) + " - WRECKED");
  }
}

// What the pointer shows over a thing is what lies under the press point
// of the pop-up held there and what a quick click gives: on the crate and
// the bank, whose own commands the lads cannot carry out, nothing; the
// shack, whose record keeps building type 0, is entered.
TEST_P(DefaultCommand, PointerPopupAndQuickClickAgree) {
  const struct {
    int32_t id;
    int32_t command;  // none: 0
  } cases[] = {{levels::kCrateId, 0},
               {levels::kBankId, 0},
               // Cars of nobody's, which only a biker takes.
               {levels::kCarId, 0},
               {levels::kGolfId, 0},
               {levels::kSecondShopId, kAttack},
               {levels::kWeaponShopId, YGPopupMenu::DefaultOf(View(levels::kWeaponShopId))},
               {levels::kPubId, YGPopupMenu::DefaultOf(View(levels::kPubId))},
               {levels::kShackId, kEnter}};
  int32_t checked = 0;
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.id);
    // A level may have wrecked and cleared away the crate.
    const YGThing* view = View(entry.id);
    if (view == nullptr || view->Visible == 0 || view->Appearance == nullptr) {
      continue;
    }
    ++checked;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(PointAt(entry.id, x, y));
    EXPECT_EQ(YGPopupMenu::DefaultOf(View(entry.id)), entry.command);
    EXPECT_EQ(MousePointer->Pointer, PointerOf(entry.command));
    const size_t mark = LogMark();
    EXPECT_EQ(HoldAt(x, y), entry.command);
    testing_support::RightRelease(x, y);
    Frames(2);
    if (entry.command == 0) {
      // Let go in place, and clicked quickly: the lads are given nothing.
      EXPECT_EQ(OrdersSince(mark), 0);
      testing_support::RightClick(x, y);
      Frames(2);
      EXPECT_EQ(OrdersSince(mark), 0);
    } else {
      EXPECT_EQ(OrdersSince(mark), 1);
    }
    testing_support::MouseTo(kClearLeft + 1, kClearTop + 1);
    Pulse();
  }
  EXPECT_GE(checked, 4);
}

// A hotel is no loot for the lads: broken open by a hit from the pop-up, it
// offers them no loot, neither under the pointer nor in the pop-up, and the
// pointer's name says whose loot it is.
TEST_P(DefaultCommand, ABrokenOpenHotelOffersTheLadsNoLootAndSaysWhose) {
  const int32_t hotel = levels::kHotelId;
  ASSERT_EQ(StateOf(hotel), kIntact);
  ASSERT_TRUE(PopupCommandOn(hotel, kAttack));
  ASSERT_TRUE(FramesUntil([&] { return StateOf(hotel) == kBroken; }, kVisibleBound));
  testing_support::MouseTo(kClearLeft + 1, kClearTop + 1);
  Pulse();
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_TRUE(PointAt(hotel, x, y));
  EXPECT_NE(YGPopupMenu::DefaultOf(View(hotel)), kLoot);
  HoldAt(x, y);
  const YGPopupIcon* loot = CommandPopup->Icons[kLoot];
  EXPECT_TRUE(loot == nullptr || loot->Invisible || loot->Hidden);
  testing_support::RightRelease(kClearLeft + 1, kClearTop + 1);
  Pulse();
  ASSERT_TRUE(PointAt(hotel, x, y));
  EXPECT_EQ(MousePointer->TooltipText, std::string(View(hotel)->GetName()) + " - ONLY SUITS LOOT");
}

INSTANTIATE_TEST_SUITE_P(Levels, DefaultCommand, ::testing::Values("Level2", "Level3"));

// A car the gang gets into to win its level, and the lads it wants there:
// the first clicked on, the others added with Shift.
struct GangCarCase {
  const char* level;
  int32_t car;
  std::vector<int32_t> riders;
};

void PrintTo(const GangCarCase& entry, std::ostream* out) { *out << entry.level; }

class GangCar : public MapPlay, public ::testing::WithParamInterface<GangCarCase> {
 protected:
  const char* Named() const override { return GetParam().level; }

  void SetUp() override {
    MapPlay::SetUp();
    if (!HasFatalFailure()) {
      SlidePanelsAway();
    }
  }
};

// The player clicks on the lads, points at the car, which shows him its
// enter, holds the right button on it and lets go where he pressed: the
// enter goes, the lads get in, and the level is won.
TEST_P(GangCar, TheLadsClickedOnGetInWhenToldAndWinTheLevel) {
  const GangCarCase& entry = GetParam();
  int32_t x = 0;
  int32_t y = 0;
  for (const int32_t rider : entry.riders) {
    ASSERT_TRUE(PointAt(rider, x, y)) << rider;
    testing_support::LeftClick(x, y, rider == entry.riders.front() ? 0 : platform::kButtonShift);
    Pulse();
  }
  ASSERT_TRUE(Selected(entry.riders, 30));
  ASSERT_TRUE(PointAt(entry.car, x, y));
  EXPECT_EQ(YGPopupMenu::DefaultOf(View(entry.car)), kEnter);
  EXPECT_EQ(MousePointer->Pointer, PointerOf(kEnter));
  const size_t mark = LogMark();
  EXPECT_EQ(HoldAt(x, y), kEnter);
  testing_support::RightRelease(x, y);
  Pulse();
  EXPECT_EQ(OrdersSince(mark), 1);
  // The lads walk over and get in; the level's check of the car then wins.
  constexpr int32_t kWonBound = 1000;
  EXPECT_TRUE(FramesUntil([] { return MenuLevel->CurrentPage == YGGameLevel::kWonPage; }, kWonBound));
}

INSTANTIATE_TEST_SUITE_P(Levels, GangCar,
                         ::testing::Values(GangCarCase{"Level3", levels::kParkedCarId,
                                                       {levels::kLeaderId, levels::kFirstGangId + 3}},
                                           GangCarCase{"Level5", YLTriggerActionVehicleSpawnLvl5::kCarId,
                                                       {levels::kLeaderId}}));

}  // namespace
}  // namespace default_command_testing
