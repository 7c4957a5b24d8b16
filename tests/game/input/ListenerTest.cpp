/*
 * Drives the game's event listener directly, in the way the logic calls it, and checks the result
 * of each event. Events that name an unknown thing or container must log their line and change
 * nothing. Other tests cover new things, moves, entering and leaving a car, selection, money,
 * speech, game over, splats, projectiles and text orders of any length. The last test checks that
 * an exception thrown inside a handler is logged and the game keeps running. In the world, ids[0]
 * is the local rat, ids[1] a rat of player 2 and ids[2] the local car.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGEffects.h"
#include "game/YGProjectileLayer.h"
#include "game/YGResourceSet.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/MoveInfo.h"

namespace input_testing {
namespace {

using game_testing::LogCount;
using game_testing::LogHas;

// An own rat, a rat of player 2 and a car of the local player; the game's
// listener is called as the logic calls it.
class Listener : public InputTest {
 public:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102}, {"UnitRat", 56, 104, 2}, {"VehicleCar", 64, 104}});
  }
  // Dereferences the game's listener without a check, so a game must be running.
  static YGEventListener& Events() { return *Game->EventListener; }
  YGThing* Rat() const { return ViewOf(ids[0]); }
  YGThing* Car() const { return ViewOf(ids[2]); }
  int32_t Id(size_t index) const { return ids[index]; }
};

// ---- Unknown things and containers ----

struct UnknownCase {
  const char* name;
  std::function<void(Listener&)> event;
  const char* line;
};

class EventForAnUnknownThing : public Listener, public testing::WithParamInterface<UnknownCase> {};

// Counts the level's things before and after the event, then checks that the own rat is neither
// linked to a container nor selected.
TEST_P(EventForAnUnknownThing, LogsItsLineAndChangesNothing) {
  const UnknownCase& test = GetParam();
  const size_t things = Level()->Things.size();
  test.event(*this);
  EXPECT_TRUE(LogHas(test.line)) << test.line;
  EXPECT_EQ(Level()->Things.size(), things);
  EXPECT_EQ(Rat()->Container, nullptr);
  EXPECT_FALSE(Rat()->IsSelected());
}

// No placed thing has this id, and each expected log line names it as 999.
constexpr int32_t kMissing = 999;

INSTANTIATE_TEST_SUITE_P(
    Listener, EventForAnUnknownThing,
    testing::Values(
        UnknownCase{"Action",
                    [](Listener&) {
                      // A default move gives a step at cell (1, 1) for an id that has no view.
                      MoveInfo move;
                      const MoveStep step = move.MakeStep(1, 1, 0);
                      Listener::Events().EventAction(kMissing, &step);
                    },
                    "(INT)(EventAction) Thing 999 not found\n"},
        UnknownCase{"EnterThing",
                    [](Listener& test) { Listener::Events().EventEnter(kMissing, test.Id(2)); },
                    "(INT)(EventEnter)Thing 999 not found\n"},
        UnknownCase{"EnterContainer",
                    [](Listener& test) { Listener::Events().EventEnter(test.Id(0), kMissing); },
                    "(INT)(EventEnter)Container 999 not found\n"},
        UnknownCase{"ExitThing",
                    [](Listener& test) { Listener::Events().EventExit(kMissing, test.Id(2)); },
                    "(INT)(EventExit)Thing 999 not found\n"},
        UnknownCase{"ExitContainer",
                    [](Listener& test) { Listener::Events().EventExit(test.Id(0), kMissing); },
                    "(INT)(EventExit)Container 999 not found\n"},
        UnknownCase{"Selection",
                    [](Listener&) { Listener::Events().EventSelection(1, kMissing, 1); },
                    "(INT) Selected unknown unit 999\n"},
        UnknownCase{"ThingWithoutResource",
                    [](Listener&) {
                      // "UnitSkin" is not one of LookNames, so the logic makes the thing but its
                      // view finds no look. An ASSERT failure here returns from the lambda only.
                      ThingInfo* info = CreateThing("UnitSkin", 40, 100, 0, 0, 1);
                      ASSERT_NE(info, nullptr);
                    },
                    "(INT) Couldn't find resource UnitSkin\n"}),
    [](const testing::TestParamInfo<UnknownCase>& info) { return info.param.name; });

// ---- Each event's effect ----

TEST_F(Listener, ANewThingOfTheLogicGetsItsViewShownWhereItStands) {
  // The counter must rise by exactly one for one created thing.
  const uint32_t counted = ThingEventCounter;
  ThingInfo* info = CreateThing("UnitRat", 53, 103, 0, 2, 1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ThingEventCounter, counted + 1);
  YGThing* view = ViewOf(info->Tid);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Info, info);
  EXPECT_STREQ(view->GetShortName(), "UnitRat");
  EXPECT_EQ(view->InView, 1) << "on the screen";
  // Cell (5, 5) is far from the view's corner, so the new view is made but not shown.
  ThingInfo* far = CreateThing("UnitRat", 5, 5, 0, 2, 1);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(ViewOf(far->Tid), nullptr);
  EXPECT_EQ(ViewOf(far->Tid)->InView, 0) << "off the screen";
}

TEST_F(Listener, AnActionMovesTheView) {
  MoveInfo move;
  move.code = 7;
  move.SetAllTimes(4);
  const MoveStep step = move.MakeStep(53, 102, 2);
  Events().EventAction(ids[0], &step);
  EXPECT_EQ(Rat()->LastMoveId, 7);
  // 53 * 20 + 10 = 1070 is the centre x of the step's cell. The view may move towards it but must
  // not pass it.
  EXPECT_LE(Rat()->origin.x, 53 * 20 + 10);
}

TEST_F(Listener, EnteringAndLeavingAContainerLinksAndHidesTheThing) {
  // Entering links the rat to the car, adds it as the car's only occupant and hides it. Leaving
  // undoes all three.
  Events().EventEnter(ids[0], ids[2]);
  EXPECT_EQ(Rat()->Container, Car());
  ASSERT_NE(Car()->Occupants, nullptr);
  EXPECT_EQ(Car()->Occupants->Count, 1);
  EXPECT_EQ(Rat()->InView, 0);
  Events().EventExit(ids[0], ids[2]);
  EXPECT_EQ(Rat()->Container, nullptr);
  EXPECT_EQ(Car()->Occupants->Count, 0);
  EXPECT_EQ(Rat()->InView, 1);
}

TEST_F(Listener, SelectionsOfTheLocalPlayerMarkTheView) {
  // Only player 1's selections mark the view. Selecting twice keeps the mark, and a value of 0
  // clears it.
  Events().EventSelection(2, ids[0], 1);
  EXPECT_FALSE(Rat()->IsSelected()) << "another player's selection";
  Events().EventSelection(1, ids[0], 1);
  EXPECT_TRUE(Rat()->IsSelected());
  Events().EventSelection(1, ids[0], 1);
  EXPECT_TRUE(Rat()->IsSelected());
  Events().EventSelection(1, ids[0], 0);
  EXPECT_FALSE(Rat()->IsSelected());
}

TEST_F(Listener, TheLocalPlayersMoneyGoesToTheGameLevel) {
  // Only parameter 1 of player 1 sets the money. Player 2 and parameter 5 leave it as it was. The
  // cheat then reaches the same handler through the logic.
  Events().EventParameter(1, 1, 4321);
  EXPECT_EQ(Level()->Money, 4321);
  Events().EventParameter(2, 1, 99);
  Events().EventParameter(1, 5, 99);
  EXPECT_EQ(Level()->Money, 4321);
  CheetPlayerParam(1, 1, 777);
  EXPECT_EQ(Level()->Money, 777) << "through the logic";
}

// The saying of a local unit for the value of an EventSpeech of kind 3.
struct SpeechCase {
  int32_t value;
  int32_t saying;  // 0: none
};

// Has no fixture, because UnitSpeechFor is static and needs no game.
class UnitSaying : public testing::TestWithParam<SpeechCase> {};

TEST_P(UnitSaying, FollowsTheValue) {
  EXPECT_EQ(YGEventListener::UnitSpeechFor(GetParam().value), GetParam().saying);
}

INSTANTIATE_TEST_SUITE_P(Listener, UnitSaying,
                         testing::Values(SpeechCase{5, 2}, SpeechCase{8, 3}, SpeechCase{10, 4},
                                         SpeechCase{15, 10}, SpeechCase{6, 0}, SpeechCase{0, 0},
                                         SpeechCase{-1, 0}));

TEST_F(Listener, SpeechEventsReachTheMenusAndTheLog) {
  Events().EventSpeech(0, 4, 21, 1);
  EXPECT_EQ(MenuLevel->ReportValues[4], 1);
  Events().EventSpeech(0, 40, 21, 1);  // no such report: ignored
  // A training tip waits in the extension panel's ring; without a panel it
  // is logged.
  ASSERT_NE(ExtensionPanel, nullptr);
  Events().EventSpeech(0, 0, 20, 12);
  // The ring has 10 slots, so the last written tip sits one before TipWrite. For example, a
  // TipWrite of 0 gives slot 9.
  EXPECT_EQ(ExtensionPanel->TipRing[static_cast<size_t>((ExtensionPanel->TipWrite + 9) % 10)], 12);
  YGExtensionPanel* panel = ExtensionPanel;
  // The panel is removed only for this call and then put back.
  ExtensionPanel = nullptr;
  Events().EventSpeech(0, 0, 20, 13);
  ExtensionPanel = panel;
  EXPECT_TRUE(LogHas("*** Trigger not implemented yet (13)\n"));
  // A saying of value 6, an alarm and kinds without a meaning play nothing
  // and change nothing.
  const size_t things = Level()->Things.size();
  const uint32_t counted = ThingEventCounter;
  Events().EventSpeech(0, ids[0], 3, 6);
  Events().EventSpeech(0, ids[0], 8, 0);
  Events().EventSpeech(0, kMissing, 8, 0);
  Events().EventSpeech(0, ids[0], 99, 1);
  EXPECT_EQ(Level()->Things.size(), things);
  EXPECT_EQ(ThingEventCounter, counted);
  // Report 0 still holds -1, so none of these events wrote a report.
  EXPECT_EQ(MenuLevel->ReportValues[0], -1);
}

TEST_F(Listener, AGameOverOfAnotherPlayerChangesNothing) {
  LumoLevel* before = Engine->Level;
  const int32_t page = MenuLevel->CurrentPage;
  // Frames(2) gives the game time to react; the level, the countdown and the menu page must all
  // stay the same.
  Events().EventGameOver(2, 1, nullptr);
  Frames(2);
  EXPECT_EQ(Engine->Level, before);
  EXPECT_EQ(Level()->GameOverCountdown, 0);
  EXPECT_EQ(MenuLevel->CurrentPage, page);
}

TEST_F(Listener, SplatsAndProjectilesReachTheLevel) {
  ASSERT_NE(ProjectileLayer, nullptr);
  ASSERT_TRUE(Level()->Effects);
  const auto projectiles = ProjectileLayer->Count;
  // Each event must add exactly one item, a projectile here and an effect below.
  Events().EventProjectile(4, 4, 9, 6, 0);
  EXPECT_EQ(ProjectileLayer->Count, projectiles + 1);

  const auto effects = Level()->Effects->count;
  Events().EventSplat(5, 5, 1.0f, 5);
  EXPECT_EQ(Level()->Effects->count, effects + 1);
}

// ---- Text orders ----

TEST_F(Listener, PausingTheGameOfPlayerOneShowsTheMenusPage) {
  // The first argument is the payload length, here 1 for "P".
  Events().EventUnknownOrder(1, "P");
  Frames(1);
  EXPECT_EQ(MenuLevel->CurrentPage, 8);
}

TEST_F(Listener, PayloadsOfAnyLengthAreReadWithinThemselves) {
  // Each payload in a block of exactly its size: the sanitizers report any
  // read past it.
  for (const std::string& payload :
       {std::string(), std::string("S"), std::string("S "), std::string("S 2"), std::string("S 2 "),
        std::string("S 2 [Ann] hi"), std::string("Q"), std::string("S 0 nobody"),
        std::string("C")}) {
    // Empty payloads pass a null pointer, so the handler must also cope with zero length and null.
    std::unique_ptr<char[]> block(payload.empty() ? nullptr : new char[payload.size()]);
    if (!payload.empty()) {
      std::memcpy(block.get(), payload.data(), payload.size());
    }
    Events().EventUnknownOrder(static_cast<int32_t>(payload.size()), block.get());
  }
  // A null pointer with a positive length and a negative length with real text must be handled as
  // well. "S 2 " is the 4-byte line that holds no text.
  Events().EventUnknownOrder(12, nullptr);
  Events().EventUnknownOrder(-3, "S 2 [Ann] hi");
  EXPECT_TRUE(LogHas("(INT) A chat line names no player (character 48)\n"));
  EXPECT_TRUE(LogHas("(INT) A chat line of 4 bytes holds no text\n"));
}

// ---- A fault in a handler ----

// A view that fails whenever it is shown or hidden, once armed.
class FailingThing : public YGThing {
 public:
  using YGThing::YGThing;
  // Throws before the base call, so an armed view never changes its visibility.
  void SetVisible(bool visible) override {
    if (armed) {
      throw std::runtime_error("the view cannot be drawn");
    }
    YGThing::SetVisible(visible);
  }
  bool armed = false;
};

TEST_F(Listener, AFaultInAHandlerIsLoggedTwiceAndTheGameGoesOn) {
  YGThing* rat = Rat();
  // A new view over the rat's logic info, with the UnitRat look, takes the rat's place in the
  // level.
  auto* failing = new FailingThing(rat->Info, LevelResourceSet->GetResource("UnitRat"));
  Level()->AddThing(failing);  // replaces the rat's view
  ASSERT_EQ(ViewOf(ids[0]), failing);
  failing->armed = true;
  auto* car = static_cast<ContainerInfo*>(Car()->Info);
  // Entering through the logic calls EventEnter, which hides the rat and so throws. EnterThing
  // must still succeed, and the game level and the logic must each log the exception exactly once.
  EXPECT_TRUE(EnterThing(failing->Info->AsUnitInfo(), car));
  EXPECT_EQ(LogCount("(INT) YGGameLevel: Unhandled exception during EventEnter("), 1u);
  EXPECT_EQ(LogCount("CLogic exception in Rivudar eventlistener->EventEnter"), 1u);
  // Frames must still advance after the fault, and the engine must still be showing the same
  // level.
  const uint32_t frame = GetFrame();
  Frames(3);
  EXPECT_GT(GetFrame(), frame) << "the logic goes on";
  EXPECT_EQ(Engine->Level, Level());
}

}  // namespace
}  // namespace input_testing
