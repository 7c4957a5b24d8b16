#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/YGTileLayer.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGPopupIcon.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGTargetDesignator.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "navigation/YLKnowledgeMap.h"
#include "platform/Message.h"
#include "platform/Testing.h"
#include "runtime/Graphics.h"

namespace interface_testing {
namespace {

using input_testing::Delivered;
using input_testing::Given;
using input_testing::OnCell;
using input_testing::OnThing;

constexpr sRGB kIconColour{10, 120, 60};
constexpr sRGB kArrowColour{120, 10, 60};
constexpr const char* kIconNames[] = {"move", "att",  "brck", "loot", "sht",  "chnt", "dope",
                                      "flrt", "bomb", "mltv", "hjck", "cln",  "brgl", "gbbr",
                                      "bsrk", "entr", "exit", "grp",  "rnvr", "turr"};

// What the pop-up shows: an icon by command code, or an arrow as 100 +
// its direction, and its place from the pop-up's.
struct Shown {
  int32_t part;
  int32_t x, y;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) { *out << "{" << shown.part << ", " << shown.x << ", " << shown.y << "}"; }

enum PlacedThing : size_t { kRat, kYobbozer, kEnemy, kCar, kBin, kPub, kCrate, kLeader };

// Player 1's rat (52, 102), yobbozer (56, 104) and leader (50, 110), an
// enemy rat (60, 102), a car of player 2 (64, 104), a bin (48, 106), a pub
// of player 2 (40, 96) and a pushable crate (44, 110). The rat and the
// yobbozer (armed and with ammunition) are selected; the icons and arrows
// are 32 and 28 pixel squares of their own colours.
class CommandPopup : public InterfaceTest {
 protected:
  void SetUp() override {
    for (const char* name : kIconNames) {
      AddPicture(name, 32, 32, kIconColour);
      AddPicture(std::string(name) + "lght", 32, 32, kIconColour);
    }
    for (int32_t direction = 0; direction < 8; ++direction) {
      AddPicture("ifpusharrow" + std::to_string(direction), 28, 28, kArrowColour);
      AddPicture("ifpusharrow" + std::to_string(direction) + "h", 28, 28, kArrowColour);
    }
    for (const char* marker : {"marker1", "marker2", "marker3"}) {
      AddPicture(marker, 40, 20, sRGB{0, 255, 255});
    }
    InterfaceTest::SetUp();
    PlayScreen({{"UnitRat", 52, 102},
                {"UnitYobbozer", 56, 104},
                {"UnitRat", 60, 102, 2},
                {"VehicleCar", 64, 104, 2},
                {"ObstBin", 48, 106},
                {"PubRedLion", 40, 96, 2},
                {"MoveCrate", 44, 110},
                {"UnitLeader", 50, 110}});
    ASSERT_NE(::CommandPopup, nullptr);
    auto* yobbozer = static_cast<UnitInfo*>(ViewOf(ids[kYobbozer])->Info);
    yobbozer->Ammo = 3;
    yobbozer->Weapon = 1;
    ViewOf(ids[kRat])->SetSelection(true);
    ViewOf(ids[kYobbozer])->SetSelection(true);
    Frames(1);
    TakeOrders();
  }
  YGPopupMenu* Popup() const { return ::CommandPopup; }
  int32_t Commands() const { return static_cast<int32_t>(Level()->CommandList->Count); }
  // The screen point of a placed thing.
  void PointOf(PlacedThing thing, int32_t& x, int32_t& y) const {
    const ThingInfo* info = ViewOf(ids[thing])->Info;
    ScreenPointOf(info->X, info->Y, x, y);
  }
  static void Press(int32_t x, int32_t y) {
    MouseTo(x, y);
    Send({platform::MessageKind::RightButtonDown, 0, x, y, platform::kButtonRight});
  }
  static void Release(int32_t x, int32_t y, uint32_t modifiers = 0) {
    MouseTo(x, y);
    Send({platform::MessageKind::RightButtonUp, 0, x, y, modifiers});
  }
  // The visible parts with their places from the pop-up's.
  std::vector<Shown> Visible() const {
    std::vector<Shown> shown;
    for (const YGPopupIcon* icon : Popup()->Icons) {
      if (icon != nullptr && !icon->Invisible) {
        shown.push_back({icon->CommandCode, icon->Left - Popup()->Left, icon->Top - Popup()->Top});
      }
    }
    for (const YGPushPopupArrow* arrow : Popup()->Arrows) {
      if (arrow != nullptr && !arrow->Invisible) {
        shown.push_back({100 + arrow->Direction, arrow->Left - Popup()->Left, arrow->Top - Popup()->Top});
      }
    }
    return shown;
  }
  // Holds the button on a thing (or the free cell (58, 108) for none) for
  // the three frames of the unfolding.
  std::vector<Shown> HoldOn(int32_t thing) {
    int32_t x = 0;
    int32_t y = 0;
    if (thing < 0) {
      ScreenPointOf(58, 108, x, y);
    } else {
      PointOf(static_cast<PlacedThing>(thing), x, y);
    }
    Press(x, y);
    Frames(3);
    return Visible();
  }
};

TEST_F(CommandPopup, HasAnIconForEachCodeFrom2AndEightArrows) {
  EXPECT_EQ(Popup()->Icons[0], nullptr);
  EXPECT_EQ(Popup()->Icons[1], nullptr);
  const auto name = [](const LumoSequenceList* sequence) {
    const auto* frame = static_cast<const LumoSequenceNode*>(sequence->first);
    return frame != nullptr && frame->Graphic() != nullptr ? std::string(frame->Graphic()->Name) : std::string();
  };
  for (int32_t code = 2; code < YGPopupMenu::kIconCount; ++code) {
    ASSERT_NE(Popup()->Icons[code], nullptr) << code;
    EXPECT_EQ(Popup()->Icons[code]->CommandCode, code);
  }
  EXPECT_EQ(name(Popup()->Icons[5]->PlainSequence), "loot");
  EXPECT_EQ(name(Popup()->Icons[6]->LitSequence), "lootlght");
  EXPECT_EQ(name(Popup()->Icons[15]->PlainSequence), "cln");
  for (int32_t direction = 0; direction < 8; ++direction) {
    ASSERT_NE(Popup()->Arrows[direction], nullptr);
    EXPECT_EQ(name(Popup()->Arrows[direction]->PlainSequence), "ifpusharrow" + std::to_string(direction));
    EXPECT_EQ(name(Popup()->Arrows[direction]->LitSequence), "ifpusharrow" + std::to_string(direction) + "h");
    EXPECT_EQ(static_cast<const LumoSequenceNode*>(Popup()->Arrows[direction]->PlainSequence->first)->Left, -14);
  }
  EXPECT_TRUE(Visible().empty());
}

struct LayoutCase {
  const char* name;
  int32_t thing;  // a PlacedThing, or -1 for the free map cell (58, 108)
  std::vector<Shown> shown;
};

class CommandPopupLayout : public CommandPopup, public testing::WithParamInterface<LayoutCase> {};

TEST_P(CommandPopupLayout, ShowsTheCommandsOfTheTargetInTheirSlots) {
  const LayoutCase& test = GetParam();
  EXPECT_EQ(HoldOn(test.thing), test.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CommandPopupLayout,
    testing::Values(
        // Bomb and molotov of the armed yobbozer.
        LayoutCase{"MapPosition", -1, {{11, -32, 16}, {12, 32, -16}}},
        // Its pointer selects (code 1, no icon): chant and rave in their slots.
        LayoutCase{"OwnSelectedUnit", kRat, {{8, 32, -16}, {17, -32, -16}}},
        // Attack, the default, at the pop-up's own place.
        LayoutCase{"OtherUnit", kEnemy, {{3, 0, 0}, {10, 32, 16}, {12, 32, -16}}},
        // Nobody can hijack or enter the rival's car.
        LayoutCase{"Vehicle", kCar, {{3, -32, 16}, {12, 32, -16}}},
        LayoutCase{"Object", kBin, {{3, -32, 16}, {12, 32, -16}}},
        // Entering, the pub's default, is not for another player's pub,
        // nor looting it while it is shut to the selection: a hit, to
        // break it open, is the default.
        LayoutCase{"Building", kPub, {{3, 0, 0}, {12, 0, -32}}},
        LayoutCase{"PushableObstacle",
                   kCrate,
                   {{100, 0, -32}, {101, 22, -22}, {102, 32, 0}, {103, 22, 22}, {104, 0, 32}, {105, -22, 22},
                    {106, -32, 0}, {107, -22, -22}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A thing placed at (66, 114), and what the pop-up held on it offers the
// rat and the armed yobbozer: only what they can sensibly carry out there.
// Nothing of their own side is hit, stoned, shot or burnt; an intact pub
// of nobody's is entered, or hit to break it open, but not looted (its
// breaking would take out the looters kicking it from inside); a shack is
// entered, the command under the press point.
struct SideCase {
  const char* name;
  const char* kind;
  int32_t owner;
  std::vector<Shown> shown;
};

class CommandPopupBySide : public CommandPopup, public testing::WithParamInterface<SideCase> {};

TEST_P(CommandPopupBySide, OffersOnlyWhatTheSelectionCanSensiblyDo) {
  const ThingInfo* thing = CreateThing(GetParam().kind, 66, 114, 0, 0, GetParam().owner);
  ASSERT_NE(thing, nullptr);
  Frames(1);
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(thing->X, thing->Y, x, y);
  Press(x, y);
  Frames(3);
  EXPECT_EQ(Visible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Things, CommandPopupBySide,
    testing::Values(
        // The lads join their own leader, the default.
        SideCase{"OwnLeader", "UnitLeader", 1, {{21, 0, 0}}},
        SideCase{"OwnCar", "VehicleCar", 1, {}},
        // Entering is the default; the own pub is never looted.
        SideCase{"OwnPub", "PubRedLion", 1, {{19, 0, 0}}},
        SideCase{"PubOfNobodys", "PubRedLion", 0, {{3, -32, 16}, {12, 0, -32}, {19, 0, 0}}},
        // Entering is the shack's own command, as the pointer shows it.
        SideCase{"ShackOfNobodys", "ShackYard", 0, {{3, -32, 16}, {12, 0, -32}, {19, 0, 0}}}),
    [](const testing::TestParamInfo<SideCase>& info) { return info.param.name; });

// The places of the ring's slots 1 to 6 from the pop-up's own place (slot 0).
constexpr Shown kRingSlots[] = {{0, 0, -32},  {0, 32, -16},  {0, 32, 16},
                                {0, -32, 16}, {0, -32, -16}, {0, 0, 32}};

// What a pop-up is held on, with the rat and the armed yobbozer selected.
struct HeldThing {
  const char* name;
  const char* kind;
  int32_t owner;
  bool movesAtEveryEdge;  // it shows parts on every side of its place
  bool arrows;
};
constexpr HeldThing kHeldThings[] = {
    // Attack down left and the molotov up right; no default command.
    {"a bin, without a default command", "ObstBin", 0, true, false},
    // Entering, its default, at the pop-up's own place; attack down left
    // and the molotov above (it is looted once broken open).
    {"a pub of nobody's, with entering its default", "PubRedLion", 0, true, false},
    // Attack, its default, at the pop-up's own place; flirt and the molotov
    // right of it: at the left edge it stays where it opened.
    {"an enemy rat, with attack its default", "UnitRat", 2, false, false},
    // The eight arrows around the press point.
    {"a crate, with the push arrows", "MoveCrate", 0, true, true},
};

// A place at the window's edge or corner, when the view shows that part of
// the map: the cell of the first thing held there, from the map's columns
// and rows, and the way to the others' cells: two cells on along an edge,
// or among the corner's nine cells.
struct EdgePlace {
  const char* name;
  int32_t (*cellX)(int32_t columns);
  int32_t (*cellY)(int32_t rows);
  int32_t alongX, alongY;  // an edge
  int32_t inX, inY;        // a corner
};
constexpr Shown kCornerSteps[] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1},
                                  {0, 2, 0}, {0, 0, 2}, {0, 2, 1}, {0, 1, 2}};

// The pop-up held on each thing at the place and released where it was
// pressed (the player's hand did not move) gives what it gives held on the
// thing in the middle of the window: nothing, or the default command. By
// the release every slot of the ring holds an icon, and in most cases a
// part of the moved ring lies where the button went down. The pop-up lies
// wholly inside the window, its parts in their places from one another and
// from the pointer. The platform moves the pointer along, or leaves it
// where it was.
class CommandPopupAtTheEdge : public CommandPopup, public testing::WithParamInterface<EdgePlace> {
 protected:
  // Presses the command button on the thing, the view where it is, and
  // runs the three frames of the unfolding; the press point.
  void HoldOnThing(int32_t id, int32_t& x, int32_t& y) {
    const ThingInfo* info = ViewOf(id)->Info;
    ScreenPointOf(info->X, info->Y, x, y);
    Press(x, y);
    Frames(3);
  }

  // Shows an icon the opening left out in each slot of the ring that holds
  // none, so that a release anywhere on the ring gives some command (the
  // arrows ring the point on their own). A frame places them.
  void FillTheRing() {
    if (std::any_of(
            std::begin(Popup()->Arrows), std::end(Popup()->Arrows),
            [](const YGPushPopupArrow* arrow) { return arrow != nullptr && !arrow->Invisible; })) {
      return;
    }
    std::vector<YGPopupIcon*> spare;
    for (YGPopupIcon* icon : Popup()->Icons) {
      if (icon != nullptr && icon->Invisible) {
        spare.push_back(icon);
      }
    }
    const std::vector<Shown> shown = Visible();
    for (const Shown& slot : kRingSlots) {
      const bool taken = std::any_of(shown.begin(), shown.end(), [&](const Shown& part) {
        return part.x == slot.x && part.y == slot.y;
      });
      if (!taken && !spare.empty()) {
        YGPopupIcon* icon = spare.back();
        spare.pop_back();
        icon->Hidden = false;
        icon->SetPosition(Popup()->Left + slot.x, Popup()->Top + slot.y);
        icon->SetInvisible(false);
      }
    }
    Frames(1);
    // One icon in every slot of the ring, and the default's at the pop-up's
    // own place, if it has one.
    const std::vector<Shown> filled = Visible();
    const auto ownPlace = std::count_if(
        filled.begin(), filled.end(), [](const Shown& part) { return part.x == 0 && part.y == 0; });
    EXPECT_EQ(filled.size(), std::size(kRingSlots) + static_cast<size_t>(ownPlace));
  }

  // Whether a part of the ring, not at the pop-up's own place, lies under
  // the point.
  bool RingPartAt(int32_t x, int32_t y) const {
    for (YGPopupIcon* icon : Popup()->Icons) {
      const bool ownPlace =
          icon != nullptr && icon->Left == Popup()->Left && icon->Top == Popup()->Top;
      if (icon != nullptr && !ownPlace && icon->Hits(x, y)) {
        return true;
      }
    }
    for (YGPushPopupArrow* arrow : Popup()->Arrows) {
      if (arrow != nullptr && arrow->Hits(x, y)) {
        return true;
      }
    }
    return false;
  }

  void ExpectInsideTheWindow() const {
    const auto inside = [&](const YGPopupPart* part, int32_t code) {
      if (part != nullptr && !part->Invisible) {
        EXPECT_GE(part->ActualLeft, 0) << code;
        EXPECT_GE(part->ActualTop, 0) << code;
        EXPECT_LE(part->ActualLeft + part->ActualWidth, Engine->ScreenWidth) << code;
        EXPECT_LE(part->ActualTop + part->ActualHeight, Engine->ScreenHeight) << code;
      }
    };
    for (const YGPopupIcon* icon : Popup()->Icons) {
      inside(icon, icon != nullptr ? icon->CommandCode : 0);
    }
    for (const YGPushPopupArrow* arrow : Popup()->Arrows) {
      inside(arrow, arrow != nullptr ? 100 + arrow->Direction : 0);
    }
  }

  // The button let go at a point the pointer did not move from.
  static void LetGo(int32_t x, int32_t y) {
    Send({platform::MessageKind::RightButtonUp, 0, x, y, 0});
  }

  // The orders, with the thing's id in their payloads named as 0.
  std::vector<Delivered> OrdersOn(int32_t id) {
    std::vector<Delivered> orders = TakeOrders();
    const std::string word = input_testing::Word(id);
    for (Delivered& order : orders) {
      for (size_t at = order.payload.find(word); at != std::string::npos;
           at = order.payload.find(word, at + 1)) {
        order.payload.replace(at, word.size(), input_testing::Word(0));
      }
    }
    return orders;
  }

  void TearDown() override {
    platform::testing::IgnorePointerWarps(false);
    CommandPopup::TearDown();
  }
};

TEST_P(CommandPopupAtTheEdge, AReleaseWherePressedGivesWhatItGivesUnmoved) {
  const EdgePlace& place = GetParam();
  // The panels are closed: things in the bottom rows show above their
  // strips.
  KeyDown(32);
  Frames(1);
  const int32_t columns = ::TileLayer->VirtualWidth / 20;
  const int32_t rows = ::TileLayer->VirtualHeight / 10;
  int32_t middleX = (View->ViewPort->origin.x + Engine->ScreenWidth / 2) / 20;
  const int32_t middleY = (View->ViewPort->origin.y + Engine->ScreenHeight / 2) / 10;
  const int32_t viewX = View->ViewPort->origin.x + Engine->ScreenWidth / 2;
  const int32_t viewY = View->ViewPort->origin.y + Engine->ScreenHeight / 2;
  int32_t step = 0;
  int32_t ringUnderThePressPoint = 0;
  for (const HeldThing& thing : kHeldThings) {
    SCOPED_TRACE(thing.name);
    // In the middle of the window the pop-up stays where it opened.
    Level()->ScrollTo(viewX, viewY);
    ThingInfo* middle = CreateThing(thing.kind, middleX, middleY, 0, 0, thing.owner);
    ASSERT_NE(middle, nullptr);
    middleX += 3;
    Frames(1);
    int32_t x = 0;
    int32_t y = 0;
    HoldOnThing(middle->Tid, x, y);
    const std::vector<Shown> unmovedParts = Visible();
    ASSERT_FALSE(unmovedParts.empty());
    ASSERT_EQ(Popup()->Left, x);
    ASSERT_EQ(Popup()->Top, y);
    ASSERT_FALSE(Popup()->PointerMoved);
    FillTheRing();
    LetGo(x, y);
    Frames(1);
    const std::vector<Delivered> unmoved = OrdersOn(middle->Tid);
    // Nothing, or the one default command.
    EXPECT_EQ(unmoved.size(), thing.arrows || std::string(thing.kind) == "ObstBin" ? 0u : 1u);

    // With the pointer moved along by the platform, and left where it was.
    for (const bool warps : {true, false}) {
      SCOPED_TRACE(warps ? "the platform moves the pointer" : "the platform leaves the pointer");
      platform::testing::IgnorePointerWarps(!warps);
      const int32_t cellX =
          place.cellX(columns) + 2 * step * place.alongX + kCornerSteps[step].x * place.inX;
      const int32_t cellY =
          place.cellY(rows) + 2 * step * place.alongY + kCornerSteps[step].y * place.inY;
      ++step;
      ThingInfo* edge = CreateThing(thing.kind, cellX, cellY, 0, 0, thing.owner);
      ASSERT_NE(edge, nullptr);
      Frames(1);
      Level()->ScrollTo(cellX * 20 + 10, cellY * 10 + 5);
      Frames(1);
      HoldOnThing(edge->Tid, x, y);
      ASSERT_TRUE(x < 32 || x >= Engine->ScreenWidth - 64 || y < 32 ||
                  y >= Engine->ScreenHeight - 64)
          << x << ", " << y;
      // The same parts in the same places from one another; all inside.
      EXPECT_EQ(Visible(), unmovedParts);
      ExpectInsideTheWindow();
      const bool moved = Popup()->Left != x || Popup()->Top != y;
      EXPECT_TRUE(moved || !thing.movesAtEveryEdge);
      // The pointer went along, to the pop-up's own place.
      EXPECT_EQ(Popup()->PointerMoved, moved);
      if (moved) {
        EXPECT_EQ(Popup()->PointerFromX, x);
        EXPECT_EQ(Popup()->PointerFromY, y);
        EXPECT_EQ(Popup()->PointerToX, Popup()->Left);
        EXPECT_EQ(Popup()->PointerToY, Popup()->Top);
      }
      FillTheRing();
      // The platform's pointer: where the game put it, or still where the
      // button went down, often on a part of the moved ring.
      const int32_t handX = warps ? Popup()->Left : x;
      const int32_t handY = warps ? Popup()->Top : y;
      ringUnderThePressPoint += RingPartAt(x, y) ? 1 : 0;
      LetGo(handX, handY);
      Frames(1);
      EXPECT_EQ(OrdersOn(edge->Tid), unmoved);
      EXPECT_FALSE(Popup()->IsOpen());
      EXPECT_FALSE(Popup()->PointerMoved);
    }
  }
  // Moved alone, most of these pop-ups would have given what lay there.
  EXPECT_GE(ringUnderThePressPoint, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Places, CommandPopupAtTheEdge,
    testing::Values(EdgePlace{"LeftEdge", [](int32_t) { return 0; },
                              [](int32_t rows) { return rows / 2; }, 0, 1, 0, 0},
                    EdgePlace{"RightEdge", [](int32_t columns) { return columns - 1; },
                              [](int32_t rows) { return rows / 2; }, 0, 1, 0, 0},
                    EdgePlace{"TopEdge", [](int32_t columns) { return columns / 2; },
                              [](int32_t) { return 0; }, 1, 0, 0, 0},
                    // Just above the closed panels' strips.
                    EdgePlace{"BottomEdge", [](int32_t columns) { return columns / 2; },
                              [](int32_t rows) { return rows - 2; }, 1, 0, 0, 0},
                    EdgePlace{"TopLeftCorner", [](int32_t) { return 0; }, [](int32_t) { return 0; },
                              0, 0, 1, 1},
                    EdgePlace{"TopRightCorner", [](int32_t columns) { return columns - 1; },
                              [](int32_t) { return 0; }, 0, 0, -1, 1},
                    EdgePlace{"BottomLeftCorner", [](int32_t) { return 0; },
                              [](int32_t rows) { return rows - 2; }, 0, 0, 1, -1},
                    // Beside the panels.
                    EdgePlace{"BottomRightCorner", [](int32_t columns) { return columns - 1; },
                              [](int32_t rows) { return rows - 1; }, 0, 0, -1, -1}),
    [](const testing::TestParamInfo<EdgePlace>& info) { return std::string(info.param.name); });

// A click let go before the pop-up unfolds goes to the thing under the
// pointer, which stays where it is: at the window's edge as anywhere.
TEST_F(CommandPopup, AQuickClickAtTheWindowsEdgeGivesTheDefaultAndLeavesThePointer) {
  const int32_t columns = ::TileLayer->VirtualWidth / 20;
  const int32_t rows = ::TileLayer->VirtualHeight / 10;
  ThingInfo* rat = CreateThing("UnitRat", columns - 1, rows / 2, 0, 0, 2);
  ASSERT_NE(rat, nullptr);
  Frames(1);
  Level()->ScrollTo((columns - 1) * 20 + 10, rows / 2 * 10 + 5);
  Frames(1);
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(columns - 1, rows / 2, x, y);
  ASSERT_GE(x, Engine->ScreenWidth - 20);
  Press(x, y);
  EXPECT_NE(Popup()->ShiftX, 0);
  Frames(1);
  Release(x, y);
  Frames(4);
  EXPECT_EQ(TakeOrders(), (std::vector<Delivered>{{8, Given(OnThing(1, rat->Tid, false, true))}}));
  EXPECT_FALSE(Popup()->PointerMoved);
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  Engine->QueryCursorPosition(pointerX, pointerY);
  EXPECT_EQ(pointerX, x);
  EXPECT_EQ(pointerY, y);
}

// The pointer moves by as much as the pop-up from wherever it stands when
// the parts unfold: a hand that set off before keeps its way from the
// parts.
TEST_F(CommandPopup, ThePointerMovesByThePopupsShiftFromWhereItStandsAtTheUnfolding) {
  const int32_t columns = ::TileLayer->VirtualWidth / 20;
  ThingInfo* bin = CreateThing("ObstBin", columns - 1, 0, 0, 0, 0);
  ASSERT_NE(bin, nullptr);
  Frames(1);
  Level()->ScrollTo((columns - 1) * 20 + 10, 5);
  Frames(1);
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(columns - 1, 0, x, y);
  Press(x, y);
  Frames(1);
  MouseTo(x - 5, y + 3);
  Frames(2);
  ASSERT_TRUE(Popup()->Unfolded());
  const int32_t shiftX = Popup()->Left - x;
  const int32_t shiftY = Popup()->Top - y;
  EXPECT_LT(shiftX, 0);
  EXPECT_GT(shiftY, 0);
  Frames(1);
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  Engine->QueryCursorPosition(pointerX, pointerY);
  EXPECT_EQ(pointerX, x - 5 + shiftX);
  EXPECT_EQ(pointerY, y + 3 + shiftY);
  // A release on the molotov, up and right of the pop-up's place, gives it.
  Release(Popup()->Left + 32 + 10, Popup()->Top - 16 + 10);
  Frames(1);
  EXPECT_EQ(TakeOrders().size(), 1u);
}

// A point in the scroll strip along one edge of the window.
struct StripPoint {
  const char* name;
  int32_t (*x)(int32_t width);
  int32_t (*y)(int32_t height);
};

class CommandPopupInTheScrollStrip : public CommandPopup,
                                     public testing::WithParamInterface<StripPoint> {
 protected:
  // Puts the view in the middle of the map with the cell's centre under the
  // strip's point (the map goes on past every edge), with a bin there when
  // asked; the screen point.
  void OverCellInTheStrip(bool bin, int32_t& x, int32_t& y) {
    x = GetParam().x(Engine->ScreenWidth);
    y = GetParam().y(Engine->ScreenHeight);
    MouseTo(Engine->ScreenWidth / 2, Engine->ScreenHeight / 2);
    const int32_t cellX = ::TileLayer->VirtualWidth / 40;
    const int32_t cellY = ::TileLayer->VirtualHeight / 20;
    Level()->ScrollTo(cellX * 20 + 10 - x + Engine->ScreenWidth / 2,
                      cellY * 10 + 5 - y + Engine->ScreenHeight / 2);
    Frames(1);
    if (bin) {
      Bin = CreateThing("ObstBin", cellX, cellY, 0, 0, 0);
      ASSERT_NE(Bin, nullptr);
      Frames(1);
    }
    int32_t centreX = 0;
    int32_t centreY = 0;
    ScreenPointOf(cellX, cellY, centreX, centreY);
    ASSERT_EQ(centreX, x);
    ASSERT_EQ(centreY, y);
    // The pointer rests in the strip: the view scrolls.
    MouseTo(x, y);
    const int32_t left = View->ViewPort->origin.x;
    const int32_t top = View->ViewPort->origin.y;
    Frames(2);
    ASSERT_NE(std::pair(View->ViewPort->origin.x, View->ViewPort->origin.y), std::pair(left, top));
    MouseTo(Engine->ScreenWidth / 2, Engine->ScreenHeight / 2);
    Level()->ScrollTo(cellX * 20 + 10 - x + Engine->ScreenWidth / 2,
                      cellY * 10 + 5 - y + Engine->ScreenHeight / 2);
    Frames(1);
    MouseTo(x, y);
    // The cell a click there names (a click's cells are centred on their
    // corners).
    Cell = {(View->ViewPort->origin.x + x + 10) / 20, (View->ViewPort->origin.y + y + 5) / 10};
  }

  // The view's origin.
  std::pair<int32_t, int32_t> Origin() const { return {View->ViewPort->origin.x, View->ViewPort->origin.y}; }

  // Presses the right button over the strip's cell and holds it past the
  // unfolding: the view waits while the button is down. The origin it kept.
  std::pair<int32_t, int32_t> HoldAPressInTheStrip(bool bin, int32_t& x, int32_t& y) {
    OverCellInTheStrip(bin, x, y);
    const std::pair<int32_t, int32_t> origin = Origin();
    Press(x, y);
    Frames(YGPopupMenu::kUnfoldFrames + 5);
    EXPECT_EQ(Origin(), origin);
    return origin;
  }

  ThingInfo* Bin = nullptr;
  std::pair<int32_t, int32_t> Cell;
};

// A right press held in an edge's scroll strip keeps its pop-up: the view
// waits while the button is down, the parts unfold, and a release where the
// button went down gives what it gives anywhere: nothing on the ground or on
// a bin. Left alone, the scroll folded the pop-up and the release walked the
// selection to wherever the map had slid under the pointer.
TEST_P(CommandPopupInTheScrollStrip, AHeldPressKeepsItsPopupAndGivesNoOrder) {
  KeyDown(32);
  Frames(1);
  for (const bool bin : {false, true}) {
    SCOPED_TRACE(bin ? "on a bin" : "on the ground");
    int32_t x = 0;
    int32_t y = 0;
    HoldAPressInTheStrip(bin, x, y);
    ASSERT_TRUE(Popup()->IsOpen());
    EXPECT_TRUE(Popup()->Unfolded());
    EXPECT_FALSE(Visible().empty());
    // The hand did not move: the release comes where the pointer stands,
    // moved along with the pop-up.
    int32_t handX = 0;
    int32_t handY = 0;
    Engine->QueryCursorPosition(handX, handY);
    Release(handX, handY);
    Frames(2);
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_FALSE(Popup()->Unfolded());
  }
}

// With nothing to offer on the ground (the rat alone can neither bomb nor
// throw a molotov) no pop-up opens; the view still waits while the button is
// down, and the release walks to the cell pressed, as anywhere.
TEST_P(CommandPopupInTheScrollStrip, AHeldPressWithNothingToOfferWalksWherePressed) {
  ViewOf(ids[kYobbozer])->SetSelection(false);
  KeyDown(32);
  Frames(1);
  int32_t x = 0;
  int32_t y = 0;
  const std::pair<int32_t, int32_t> origin = HoldAPressInTheStrip(false, x, y);
  ASSERT_FALSE(Popup()->IsOpen());
  Release(x, y);
  Frames(1);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{{5, Given(OnCell(1, Cell.first, Cell.second, false, false))}}));
  // Let go, the pointer in the strip scrolls again.
  Frames(2);
  EXPECT_NE(Origin(), origin);
}

// A quick right click there gives what it gives anywhere: on the ground a
// walk to the cell pressed, on a bin (no default command) nothing.
TEST_P(CommandPopupInTheScrollStrip, AQuickClickGivesWhatItGivesAnywhere) {
  KeyDown(32);
  Frames(1);
  for (const bool bin : {false, true}) {
    SCOPED_TRACE(bin ? "on a bin" : "on the ground");
    int32_t x = 0;
    int32_t y = 0;
    OverCellInTheStrip(bin, x, y);
    Press(x, y);
    Release(x, y);
    Frames(2);
    const std::vector<Delivered> walk{{5, Given(OnCell(1, Cell.first, Cell.second, false, false))}};
    EXPECT_EQ(TakeOrders(), bin ? std::vector<Delivered>{} : walk);
    EXPECT_FALSE(Popup()->IsOpen());
    MouseTo(Engine->ScreenWidth / 2, Engine->ScreenHeight / 2);
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CommandPopupInTheScrollStrip,
    testing::Values(StripPoint{"Left", [](int32_t) { return 1; }, [](int32_t height) { return height / 2; }},
                    StripPoint{"Right", [](int32_t width) { return width - 2; },
                               [](int32_t height) { return height / 2; }},
                    StripPoint{"Top", [](int32_t width) { return width / 2; }, [](int32_t) { return 1; }},
                    // Right of the closed panels' strips.
                    StripPoint{"Bottom", [](int32_t width) { return width - 15; },
                               [](int32_t height) { return height - 2; }}),
    [](const testing::TestParamInfo<StripPoint>& info) { return std::string(info.param.name); });

// The view jumps while the button is down on the ground (a key, the
// minimap): the pop-up folds. A press held past the unfolding was the
// player's hold on that pop-up: its release gives nothing. A quick click,
// let go before, walks to the cell under the pointer as before.
struct ViewMoveCase {
  const char* name;
  int32_t framesBefore;  // from the press to the jump
  int32_t framesAfter;   // from the jump to the release
  bool walks;
};

class CommandPopupWhenTheViewMoves : public CommandPopup,
                                     public testing::WithParamInterface<ViewMoveCase> {};

TEST_P(CommandPopupWhenTheViewMoves, AReleaseAfterTheUnfoldingGivesNothing) {
  const ViewMoveCase& test = GetParam();
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(58, 108, x, y);
  Press(x, y);
  ASSERT_TRUE(Popup()->IsOpen());
  Frames(test.framesBefore);
  Level()->ScrollTo(View->ViewPort->origin.x + Engine->ScreenWidth / 2 + 40,
                    View->ViewPort->origin.y + Engine->ScreenHeight / 2);
  Frames(test.framesAfter);
  EXPECT_TRUE(Visible().empty());
  const std::vector<Delivered> walk{
      {5, Given(OnCell(1, (View->ViewPort->origin.x + x + 10) / 20,
                       (View->ViewPort->origin.y + y + 5) / 10, false, false))}};
  Release(x, y);
  Frames(1);
  EXPECT_EQ(TakeOrders(), test.walks ? walk : std::vector<Delivered>{});
  EXPECT_FALSE(Popup()->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, CommandPopupWhenTheViewMoves,
    testing::Values(ViewMoveCase{"AfterTheUnfolding", YGPopupMenu::kUnfoldFrames + 1, 1, false},
                    ViewMoveCase{"DuringTheFoldHeldPastIt", 1, YGPopupMenu::kUnfoldFrames, false},
                    ViewMoveCase{"DuringAQuickClick", 1, 0, true}),
    [](const testing::TestParamInfo<ViewMoveCase>& info) { return std::string(info.param.name); });

// A unit standing in the window's top rows, away from the map's edge, is
// held on as anywhere else: its pop-up opens, wholly inside the window.
TEST_F(CommandPopup, APopupOpensOnAUnitInTheTopRowsOfTheWindow) {
  struct Unit {
    const char* name;
    const char* kind;
    int32_t owner;
  };
  // The selection hurts nothing of its own side: it joins its leader.
  const Unit units[] = {{"an own leader", "UnitLeader", 1}, {"an enemy rat", "UnitRat", 2}};
  int32_t column = (View->ViewPort->origin.x + Engine->ScreenWidth / 2) / 20;
  const int32_t row = (View->ViewPort->origin.y + 12) / 10;
  for (const Unit& unit : units) {
    SCOPED_TRACE(unit.name);
    column += 4;
    ThingInfo* rat = CreateThing(unit.kind, column, row, 0, 0, unit.owner);
    ASSERT_NE(rat, nullptr);
    Frames(1);
    int32_t x = 0;
    int32_t y = 0;
    ScreenPointOf(column, row, x, y);
    ASSERT_LT(y, 32);
    ASSERT_GE(y, 0);
    Press(x, y);
    Frames(3);
    EXPECT_FALSE(Visible().empty());
    for (const YGPopupIcon* icon : Popup()->Icons) {
      if (icon != nullptr && !icon->Invisible) {
        EXPECT_GE(icon->ActualTop, 0) << icon->CommandCode;
        EXPECT_LE(icon->ActualLeft + icon->ActualWidth, Engine->ScreenWidth) << icon->CommandCode;
      }
    }
    Release(Engine->ScreenWidth / 2, Engine->ScreenHeight / 2);
    Frames(1);
    ASSERT_FALSE(Popup()->IsOpen());
  }
}

TEST_F(CommandPopup, OfTwoCommandsInOneSlotTheHigherShows) {
  // A suit can rob (6), which shares the slot of looting (5) on a pub that
  // lets looters in: one of nobody's broken open, whose default is
  // entering. Open, it takes no more blows: no HIT.
  ThingInfo* made = CreateThing("UnitSuit", 54, 112, 0, 0, 1);
  ASSERT_NE(made, nullptr);
  YGThing* suit = ViewOf(made->Tid);
  ASSERT_NE(suit, nullptr);
  suit->SetSelection(true);
  ThingInfo* pub = CreateThing("PubRedLion", 40, 120, 0, 0, 0);
  ASSERT_NE(pub, nullptr);
  pub->Hp = 0.3f;
  Frames(1);
  ASSERT_EQ(pub->MoveNumber, 1);
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(pub->X, pub->Y, x, y);
  Press(x, y);
  Frames(3);
  EXPECT_EQ(Visible(), (std::vector<Shown>{{6, 32, 16}, {12, 0, -32}, {19, 0, 0}}));
}

TEST_F(CommandPopup, ThePartsUnfoldOnTheThirdFrameAndASecondOpeningDoesNothing) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  const int32_t before = Commands();
  Press(x, y);
  EXPECT_TRUE(Popup()->IsOpen());
  EXPECT_EQ(Commands(), before + 1);
  const YGCommandShowPopup* pending = Popup()->ShowCommand;
  Frames(2);
  EXPECT_TRUE(Visible().empty());
  EXPECT_FALSE(Level()->ClicksBlocked);
  // A second press elsewhere while open: the same command, the same place.
  Press(x + 40, y + 20);
  EXPECT_EQ(Popup()->ShowCommand, pending);
  EXPECT_EQ(Commands(), before + 1);
  Frames(1);
  EXPECT_EQ(Visible().size(), 3u);
  EXPECT_EQ(Popup()->Left, x);
  Frames(1);
  EXPECT_TRUE(Level()->ClicksBlocked);
}

TEST_F(CommandPopup, ACloseDuringTheFoldIsRememberedAndThePartsStayHidden) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  Press(x, y);
  Frames(1);
  // The view moves: the pop-up folds.
  Level()->OnViewMoved(0, 0);
  EXPECT_TRUE(Popup()->FoldAgain);
  Frames(3);
  EXPECT_TRUE(Visible().empty());
  EXPECT_FALSE(Popup()->Unfolded());
  Release(x, y);
  EXPECT_FALSE(Popup()->IsOpen());
}

TEST_F(CommandPopup, AReleaseOutsideEveryPartOnlyCloses) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  const int32_t before = Commands();
  HoldOn(kEnemy);
  Release(x + 150, y + 100);
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
  EXPECT_TRUE(Visible().empty());
  EXPECT_FALSE(Popup()->IsOpen());
  EXPECT_EQ(Commands(), before);
  Frames(1);
  EXPECT_FALSE(Level()->ClicksBlocked);
}

TEST_F(CommandPopup, AReleaseOnAnIconGivesItsCommandWithTheKeysFlags) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  HoldOn(kEnemy);
  // The flirt icon, right and below the pop-up's place.
  Release(x + 32 + 10, y + 16 + 10, platform::kButtonShift);
  Frames(1);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{{24, Given(OnThing(1, ids[kEnemy], true, false))}}));
  EXPECT_TRUE(Visible().empty());
}

TEST_F(CommandPopup, AReleaseOnArrow5PushesTheObstacleThatWay) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kCrate, x, y);
  HoldOn(kCrate);
  Release(x - 22, y + 22);
  Frames(1);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{{19, Given(OnCell(1, ids[kCrate], 5, false, false))}}));
}

TEST_F(CommandPopup, AQuickClickGivesTheDefaultCommandAndLeavesThePopupClosed) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  const int32_t before = Commands();
  Press(x, y);
  Release(x, y);
  Frames(4);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{{8, Given(OnThing(1, ids[kEnemy], false, true))}}));
  EXPECT_TRUE(Visible().empty());
  EXPECT_EQ(Commands(), before);
}

// The selected rat and yobbozer inside the other player's pub: aimed at
// the pub they are in, they can loot it (their side holds its first place)
// and walk out of it, nothing else. Walking out is the default: the
// pointer shows it, it lies under the press point and a quick click gives
// it.
TEST_F(CommandPopup, OnTheBuildingTheSelectionIsInItLootsOrWalksOut) {
  ASSERT_NE(Game->EventListener, nullptr);
  Game->EventListener->EventEnter(ids[kRat], ids[kPub]);
  Game->EventListener->EventEnter(ids[kYobbozer], ids[kPub]);
  Frames(1);
  YGThing* pub = ViewOf(ids[kPub]);
  EXPECT_EQ(YGPopupMenu::DefaultOf(pub), 20);
  EXPECT_EQ(HoldOn(kPub), (std::vector<Shown>{{5, 32, 16}, {20, 0, 0}}));
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kPub, x, y);
  Release(x, y);
  Frames(1);
  EXPECT_EQ(TakeOrders(),
            (std::vector<Delivered>{{17, Given(OnThing(1, ids[kPub], false, false))}}));
  // The yobbozer out again: he hits it and throws his molotov at it, the
  // rat still walks out.
  Game->EventListener->EventExit(ids[kYobbozer], ids[kPub]);
  Frames(1);
  EXPECT_EQ(YGPopupMenu::DefaultOf(pub), 20);
  EXPECT_EQ(HoldOn(kPub), (std::vector<Shown>{{3, -32, 16}, {5, 32, 16}, {12, 0, -32}, {20, 0, 0}}));
  Release(x + 150, y + 100);
  Frames(1);
  EXPECT_TRUE(TakeOrders().empty());
}

// Whether a selected thing the level holds can carry out the command on
// the target, asked of every thing of the level, selected or not.
bool EveryThingAnswer(const YGGameLevel& level, int32_t code, const YGThing* target) {
  for (const YGThing* thing : level.Things) {
    if (thing == nullptr || thing->Info == nullptr || !thing->IsSelected() || !thing->CanPerformCommand(code)) {
      continue;
    }
    const bool inside = target != nullptr && thing->Container == target;
    if (code == YGPopupMenu::kLeaveCode ? inside || target == nullptr
                                        : !inside || code == YGPopupMenu::kLootCode || code == YGPopupMenu::kRobCode) {
      return true;
    }
  }
  return false;
}

// The selection's answers come from the selected views alone: for every
// command on every placed thing (and on none) they are what a walk of all
// the level's things answers, as the selection changes, as units enter a
// building and when nothing is selected.
TEST_F(CommandPopup, TheSelectionAnswersAsAWalkOfEveryThingWould) {
  const auto expectSameAnswers = [&](const char* when) {
    SCOPED_TRACE(when);
    int32_t yes = 0;
    for (int32_t code = 0; code <= 24; ++code) {
      for (int32_t placed = -1; placed <= static_cast<int32_t>(kLeader); ++placed) {
        const YGThing* target = placed < 0 ? nullptr : ViewOf(ids[static_cast<size_t>(placed)]);
        const bool answer = YGPopupMenu::SelectionCanPerformOn(code, target);
        EXPECT_EQ(answer, EveryThingAnswer(*Level(), code, target)) << "code " << code << " on thing " << placed;
        yes += answer ? 1 : 0;
      }
    }
    return yes;
  };
  EXPECT_GT(expectSameAnswers("the rat and the yobbozer selected"), 0);
  ViewOf(ids[kRat])->SetSelection(false);
  ViewOf(ids[kLeader])->SetSelection(true);
  ViewOf(ids[kEnemy])->SetSelection(true);
  EXPECT_GT(expectSameAnswers("the yobbozer, the leader and a rival selected"), 0);
  ASSERT_NE(Game->EventListener, nullptr);
  Game->EventListener->EventEnter(ids[kYobbozer], ids[kPub]);
  Frames(1);
  expectSameAnswers("the yobbozer in the pub");
  for (const PlacedThing placed : {kYobbozer, kLeader, kEnemy}) {
    ViewOf(ids[placed])->SetSelection(false);
  }
  EXPECT_EQ(expectSameAnswers("nothing selected"), 0);
  EXPECT_TRUE(YGThing::SelectedViews().empty());
  ViewOf(ids[kRat])->SetSelection(true);
  EXPECT_GT(expectSameAnswers("the rat selected again"), 0);
}

TEST_F(CommandPopup, FiftyOpeningsLeaveTheCommandListAsItWas) {
  int32_t x = 0;
  int32_t y = 0;
  PointOf(kEnemy, x, y);
  const int32_t before = Commands();
  for (int32_t round = 0; round < 50; ++round) {
    ASSERT_FALSE(HoldOn(kEnemy).empty()) << round;
    Release(x + 150, y + 100);
    ASSERT_EQ(Commands(), before) << round;
    ASSERT_EQ(Popup()->ShowCommand, nullptr) << round;
    Frames(1);
  }
}

TEST_F(CommandPopup, LeavingTheLevelWithThePopupOpenFreesItsCommand) {
  HoldOn(kEnemy);
  ASSERT_TRUE(Popup()->IsOpen());
  Game->StartMenu(false, 0, 0, 5);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(::CommandPopup, nullptr);
}

TEST_F(CommandPopup, AMoveOrderPlaysTheMarkerOnceAtItsTile) {
  ASSERT_NE(TargetDesignator, nullptr);
  const auto frameName = [] {
    const LumoSequenceNode* frame = TargetDesignator->SequenceNode;
    return frame != nullptr && frame->Graphic() != nullptr ? std::string(frame->Graphic()->Name) : std::string();
  };
  for (int32_t order = 0; order < 2; ++order) {
    ASSERT_TRUE(Level()->ClickedPosition(3, 4, 2)) << order;
    EXPECT_EQ(TargetDesignator->Left, 70);
    EXPECT_EQ(TargetDesignator->Top, 45);
    EXPECT_TRUE(TargetDesignator->Animating);
    std::vector<std::string> played;
    for (int32_t frame = 0; frame < 5 && TargetDesignator->Animating; ++frame) {
      played.push_back(frameName());
      Frames(1);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"marker1", "marker2", "marker3"})) << order;
    EXPECT_FALSE(TargetDesignator->Animating);
    EXPECT_EQ(static_cast<const LumoSequenceNode*>(TargetDesignator->Marker->first)->Left, -20);
  }
  EXPECT_EQ(TakeOrders().size(), 2u);
}

}  // namespace
}  // namespace interface_testing
