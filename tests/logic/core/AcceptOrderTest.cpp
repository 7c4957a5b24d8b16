// AcceptOrder over a small logic: which packages are applied, ignored or
// refused (a refused or ignored one leaves the saved logic as it was), and
// what the orders do to real units, selections and groups.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../navigation/PathMapDrawing.h"
#include "../world/LogicMapFixture.h"
#include "OrderPackageBytes.h"
#include "logic/core/COrder.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLTPub.h"
#include "logic/world/YLTShop.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"

namespace logic_world_testing {
namespace {

using order_testing::Bytes;
using order_testing::Le;
using order_testing::Package;
using order_testing::PayloadOf;
using order_testing::operator+;

// A package of the kind with these payload bytes.
Package Raw(int16_t kind, const Bytes& payload) {
  // Builds the package straight from a kind and bytes, without the order generators, so the tests
  // can give it payloads that are malformed or of the wrong size.
  Package package(new COrderPackage);
  package->Create(kind, payload.data(), static_cast<int32_t>(payload.size()));
  return package;
}

// Hears selections and unknown orders; throws on a selection when asked to.
class OrderListener : public YLEventListener {
 public:
  // Records each selection event as "s<player> <id>" followed by "+" when selected and "-" when
  // deselected.
  void EventSelection(int32_t player, int32_t id, int32_t selected) override {
    if (throwOnSelection) {
      throw std::runtime_error("selection");
    }
    lines.push_back("s" + std::to_string(player) + " " + std::to_string(id) + (selected != 0 ? "+" : "-"));
  }
  void EventUnknownOrder(int32_t length, const void* payload) override {
    // Keeps the payload pointer as given, not a copy. A test can therefore compare it with the
    // package's own buffer, and it is valid only while that package lives.
    unknown.push_back({length, payload});
  }
  // Swapping empties the recorded lines, so each Take returns only what was heard since the
  // previous one.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
  struct Unknown {
    int32_t length;
    const void* payload;
  };
  std::vector<std::string> lines;
  std::vector<Unknown> unknown;
  bool throwOnSelection = false;
};

// Players 1 and 2 and the police; ravers 5, 6 and 7 and leader 10 of player
// 1 (5 and 6 in the leader's group), raver 8 and leader 11 of player 2, a
// plain container at 20, a weapon shop at 21 and a pub at 22; a map whose
// sectors let units plan their ways.
class AcceptOrderTest : public LogicMapTest {
 protected:
  void SetUp() override {
    LogicMapTest::SetUp();
    // The move table is set up before any unit is placed.
    YLUnit::InitMoveTable();
    drawn = path_testing::DrawMap({"ABC", ".D."}, 10);
    Map().SetStratMap(drawn.knowledge.release());
    // The player and propagator lists are made before CreatePlayer adds to them.
    logic.Players.reset(new LumoObjects(true));
    logic.Propagators.reset(new LumoObjects(true));
    logic.CreatePlayer(1);
    logic.CreatePlayer(2);
    logic.CreatePlayer(CLogic::kPolicePlayer);
    ASSERT_TRUE(logic.AddListener(&orders));
    for (int32_t id : {5, 6, 7}) {
      Unit<YLUnitRaver>(id, 1);
    }
    Unit<YLUnitRaver>(8, 2);
    auto* leader = Unit<YLUnitLeader>(10, 1);
    ASSERT_TRUE(leader->AddGroupMember(&UnitAt(5)));
    ASSERT_TRUE(leader->AddGroupMember(&UnitAt(6)));
    Unit<YLUnitLeader>(11, 2);
    Put<YLTContainerThing>(20, 12, 2);
    Put<YLTWeaponShop>(21, 14, 3);
    Put<YLTPub>(22, 24, 3);
    // Throws away the events heard while the fixture was being built.
    orders.Take();
  }

  template <typename T>
  T* Unit(int32_t id, int32_t owner) {
    // A unit is placed at x = 5 + id % 3, y = 5. Ravers 5, 6 and 7 land at x 7, 5 and 6.
    // OnThingOwned then counts the unit as its owner's.
    T* unit = Put<T>(id, 5 + id % 3, 5);
    unit->Info->Owner = owner;
    logic.GetPlayer(owner)->OnThingOwned(true, unit);
    return unit;
  }

  CPlayer& Player(int32_t id) { return *logic.GetPlayer(id); }
  // Only for ids of units: for any other thing the dynamic_cast gives null, and that null is
  // dereferenced.
  YLUnit& UnitAt(int32_t id) { return *dynamic_cast<YLUnit*>(logic.GetThing(id)); }

  std::vector<int32_t> Selected(int32_t player) { return Ids(Player(player).Selection); }

  void Select(int32_t player, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      ASSERT_TRUE(Player(player).SelectThing(id)) << id;
    }
    orders.Take();
  }

  bool Accept(COrderPackage* package) {
    // Takes ownership of the package, so it is freed once AcceptOrder returns.
    Package owned(package);
    return AcceptOrder(owned.get());
  }

  // The plan's top-level steps as "action (p1,p2) fast".
  std::vector<std::string> Steps(int32_t id) {
    std::vector<std::string> steps;
    // Follows the queue links from the plan's first child. Only top-level steps are listed, not
    // their children.
    for (const PsychicPlanItem* step = UnitAt(id).Plan.child; step != nullptr; step = step->queue) {
      steps.push_back(std::to_string(step->Action) + " (" + std::to_string(step->Param1) + "," +
                      std::to_string(step->Param2) + ")" + (step->Fast ? " fast" : ""));
    }
    return steps;
  }

  path_testing::DrawnMap drawn;
  OrderListener orders;
};

// The layout length of each kind that has an order.
int32_t LayoutLength(int32_t kind) {
  // The payload length of each kind that has an order. The first four bytes are the player. A goto
  // (kind 5) is 14: player, x and y, then two flag bytes. Kind 4 is 7: player, then three bytes.
  switch (kind) {
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 17:
    case 20:
    case 21:
    case 24:
    case 25:
    case 28:
    case 48:
    case 49:
    case 53:
    case 60:
      return 10;
    case 4:
      return 7;
    case 5:
    case 19:
    case 22:
    case 27:
    case 50:
    case 52:
    case 54:
    case 55:
    case 59:
      return 14;
    case 36:
    case 37:
    case 38:
    case 43:
    case 45:
    case 46:
      return 12;
    case 39:
    case 40:
    case 42:
    case 44:
      return 8;
    case 41:
      return 16;
    default:
      return 6;
  }
}

// ---- Applied, ignored and refused packages ----

TEST_F(AcceptOrderTest, TheEmptyOrderOfAFrameIsAnUnknownOrderEventWithoutPayload) {
  Select(1, {5});
  const Bytes before = Save(logic);
  // Kind 0 with no bytes is accepted and reported as an unknown order of length 0 with a null
  // payload.
  EXPECT_TRUE(Accept(Raw(0, {}).release()));
  ASSERT_EQ(orders.unknown.size(), 1u);
  EXPECT_EQ(orders.unknown[0].length, 0);
  EXPECT_EQ(orders.unknown[0].payload, nullptr);
  EXPECT_EQ(Save(logic), before);

  Package chat = Raw(0, {'g', 'o'});
  EXPECT_TRUE(AcceptOrder(chat.get()));
  ASSERT_EQ(orders.unknown.size(), 2u);
  EXPECT_EQ(orders.unknown[1].length, 2);
  // The listener gets the package's own data pointer.
  EXPECT_EQ(orders.unknown[1].payload, chat->Data.get());
}

// Every package that is ignored or refused leaves the logic as it was: the
// saved bytes do not change, and the answer and the log say which it was.
TEST_F(AcceptOrderTest, IgnoredAndRefusedPackagesChangeNothing) {
  Select(1, {5, 6});
  Select(2, {8});
  struct Case {
    std::string name;
    Package package;
    bool answer;
    std::string logged;
  };
  std::vector<Case> cases;
  // A real goto payload for player 1 is reused under each ignored kind. Ignored kinds answer true
  // whatever the payload.
  const Bytes goto1 = PayloadOf(*Package(GenerateGotoOrder(1, 15, 15, false, false)));
  for (int16_t kind : {61, 62, -1, 2, 6, 12, 13, 16, 29, 35, 47, 56, 58, 32767, -32768}) {
    cases.push_back({"kind " + std::to_string(kind), Raw(kind, goto1), true, "ignored kind " + std::to_string(kind)});
  }
  // Every layout one byte short and one byte long.
  for (int32_t kind = 1; kind <= 60; ++kind) {
    // Kinds without an order are skipped; they are covered by the ignored kinds above.
    if (CreateOrder(kind) == nullptr) {
      continue;
    }
    // Player 1 in little-endian order, followed by zeros up to the layout length. For kind 4 that
    // is 4 + 3 bytes.
    const Bytes valid = Bytes{1, 0, 0, 0} + Bytes(static_cast<size_t>(LayoutLength(kind) - 4), 0);
    Bytes shorter(valid.begin(), valid.end() - 1);
    Bytes longer = valid + Bytes{0};
    cases.push_back({"short " + std::to_string(kind), Raw(static_cast<int16_t>(kind), shorter), false,
                     "payload length does not fit"});
    cases.push_back({"long " + std::to_string(kind), Raw(static_cast<int16_t>(kind), longer), false,
                     "payload length does not fit"});
  }
  cases.push_back({"goto of 10 bytes", Raw(5, Bytes(goto1.begin(), goto1.begin() + 10)), false, "does not fit"});
  // The byte behind a unit order's layout is the mark of an order given at
  // the controls, 1 (the long layouts above bring a 0 there); an order that
  // takes no mark, or a second mark, does not fit either.
  const Bytes attack = Le({1, 20}) + Bytes{0, 0};
  for (const uint8_t mark : {2, 255}) {
    const std::string named = " marked " + std::to_string(mark);
    cases.push_back({"goto" + named, Raw(5, goto1 + Bytes{mark}), false, "does not fit"});
    cases.push_back({"attack" + named, Raw(8, attack + Bytes{mark}), false, "does not fit"});
    // A chant's 6 bytes are the player and two flag bytes. The seventh byte carries a mark that is
    // neither 0 nor 1.
    cases.push_back({"chant" + named, Raw(18, Le({1}) + Bytes{0, 0, mark}), false, "does not fit"});
  }
  // A selection (kind 3) is 10 bytes; with a mark added it becomes 11, which does not fit.
  cases.push_back({"marked selection", Raw(3, Le({1, 7}) + Bytes{0, 1, 1}), false, "does not fit"});
  cases.push_back({"marked addtogroup", Raw(28, Le({1, 10}) + Bytes{0, 0, 1}), false, "does not fit"});
  cases.push_back({"goto marked twice", Raw(5, goto1 + Bytes{1, 1}), false, "does not fit"});
  cases.push_back({"unknown player", Package(GenerateGotoOrder(9, 15, 15, false, false)), false,
                   "player 9: the logic has no such player"});
  cases.push_back({"player 0", Package(GenerateSelectionOrder(0, 5, false, true)), false, "no such player"});
  cases.push_back({"flag A 2", Raw(5, Le({1, 15, 15}) + Bytes{2, 0}), false, "neither 0 nor 1"});
  cases.push_back({"flag B 255", Raw(3, Le({1, 7}) + Bytes{0, 255}), false, "neither 0 nor 1"});
  cases.push_back({"group flag 3", Raw(4, Le({1}) + Bytes{1, 3, 1}), false, "neither 0 nor 1"});
  cases.push_back({"pleasure for another's unit", Package(GenerateBuyPleasureUnitOrder(1, 20, 8)), false,
                   "unit belongs to another player"});
  cases.push_back({"upgrade of another's unit", Package(GenerateUpgradeUnitOrder(1, 20, 8)), false,
                   "unit belongs to another player"});
  cases.push_back({"ammo for another's leader", Package(GenerateBuyAmmoUnitOrder(1, 20, 11)), false,
                   "unit belongs to another player"});
  cases.push_back({"dope for another's leader", Package(GenerateBuyDopeLeaderOrder(1, 20, 11, 5)), false,
                   "leader belongs to another player"});
  cases.push_back({"addtogroup of another's leader", Package(GenerateAddToGroupOrder(1, 11)), false,
                   "leader belongs to another player"});
  // Set by hand, without Create, so the length can be negative and there are no data.
  Package negative(new COrderPackage);
  negative->Kind = 5;
  negative->Length = -14;
  cases.push_back({"negative length", std::move(negative), false, "length is negative"});
  Package missing(new COrderPackage);
  missing->Kind = 0;
  missing->Length = 4;
  cases.push_back({"missing payload", std::move(missing), false, "payload is missing"});
  // An addtogroup whose target is no leader, or is nothing at all, is accepted and executed but
  // changes nothing.
  cases.push_back({"addtogroup on a unit", Package(GenerateAddToGroupOrder(1, 5)), true, "OrderAddToGroup::Execute(1)"});
  cases.push_back({"addtogroup on nothing", Package(GenerateAddToGroupOrder(1, 4095)), true,
                   "OrderAddToGroup::Execute(1)"});
  // An empty expected log matches any log, since find of an empty string returns 0.
  cases.push_back({"buy unit at a weapon shop", Package(GenerateBuyOrder(1, 21, 1)), true, ""});
  cases.push_back({"buy unit at a container", Package(GenerateBuyOrder(1, 20, 1)), true, ""});
  cases.push_back({"buy unit at a unit", Package(GenerateBuyOrder(1, 5, 1)), true, ""});
  cases.push_back({"upgrade at a pub", Package(GenerateUpgradeUnitOrder(1, 22, 5)), true, ""});

  // Saved once. Every case is compared with this, so a case that changed the logic would also show
  // up in the cases after it.
  const Bytes before = Save(logic);
  for (Case& test : cases) {
    // Starts as the opposite of the expected answer, so the check fails if AcceptOrder never ran.
    bool answer = !test.answer;
    const std::string log = Logged([&] { answer = AcceptOrder(test.package.get()); });
    EXPECT_EQ(answer, test.answer) << test.name;
    EXPECT_NE(log.find(test.logged), std::string::npos) << test.name << ": " << log;
    EXPECT_EQ(Save(logic), before) << test.name;
  }
  EXPECT_TRUE(orders.Take().empty());
  EXPECT_TRUE(orders.unknown.empty());
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{5, 6}));
}

TEST_F(AcceptOrderTest, WithoutALogicNothingIsAccepted) {
  Package order(GenerateSelectionOrder(1, 5, false, true));
  // Removes the logic and restores it at once, before the expectations, so the checks that follow
  // run with the logic back.
  YLThing::SetLogicContext(nullptr, nullptr);
  const std::string log = Logged([&] { EXPECT_FALSE(AcceptOrder(order.get())); });
  YLThing::SetLogicContext(logic.Map.get(), &logic);
  EXPECT_NE(log.find("there is no logic"), std::string::npos) << log;
  EXPECT_TRUE(Selected(1).empty());
  EXPECT_FALSE(AcceptOrder(nullptr));
}

// ---- Unit orders ----

TEST_F(AcceptOrderTest, AGotoReplacesTheSelectedUnitsOrdersOrQueuesBehindThem) {
  Select(1, {5, 6});
  // With neither flag set, the goto replaces each selected unit's plan with a single step.
  const std::string log = Logged([&] { EXPECT_TRUE(Accept(GenerateGotoOrder(1, 15, 15, false, false))); });
  EXPECT_NE(log.find("goto::Execute(1)\n"), std::string::npos) << log;
  for (int32_t id : {5, 6}) {
    EXPECT_EQ(Steps(id), std::vector<std::string>{"5 (15,15)"}) << id;
    // Each unit owns a plan step of its own.
    EXPECT_NE(UnitAt(id).Plan.child, nullptr);
  }
  EXPECT_NE(UnitAt(5).Plan.child, UnitAt(6).Plan.child);
  EXPECT_TRUE(Steps(7).empty());
  EXPECT_TRUE(Steps(8).empty());

  // Given with both flags set, the goto is queued behind the existing step and is fast. The next
  // goto, given with only the second flag, replaces the plan and is fast.
  EXPECT_TRUE(Accept(GenerateGotoOrder(1, 16, 4, true, true)));
  EXPECT_EQ(Steps(5), (std::vector<std::string>{"5 (15,15)", "5 (16,4) fast"}));
  EXPECT_TRUE(Accept(GenerateGotoOrder(1, 4, 4, false, true)));
  EXPECT_EQ(Steps(6), (std::vector<std::string>{"5 (4,4) fast"}));
  EXPECT_TRUE(Steps(7).empty());
}

TEST_F(AcceptOrderTest, OtherUnitOrdersReachTheSelectedUnitsAsTheirPlanSteps) {
  Select(1, {5});
  // A cancel becomes a plan step with action 1 and no parameters.
  EXPECT_TRUE(Accept(GenerateCancelOrder(1, false)));
  EXPECT_EQ(Steps(5), std::vector<std::string>{"1 (0,0)"});
  EXPECT_TRUE(Accept(GenerateHijackOrder(1, 20, true, false)));
  EXPECT_TRUE(Accept(GenerateChantOrder(1, true, true)));
  EXPECT_EQ(Steps(5), (std::vector<std::string>{"1 (0,0)", "25 (20,0)", "18 (0,0) fast"}));
  EXPECT_STREQ(UnitAt(5).Plan.child->queue->GetClassName(), "PsychicPlanEnter");
  EXPECT_STREQ(UnitAt(5).Plan.child->queue->queue->GetClassName(), "PsychicPlanChant");
  // A goto to a thing, not queued, replaces all three steps.
  EXPECT_TRUE(Accept(GenerateGotoThingOrder(1, 20, false, true)));
  EXPECT_EQ(Steps(5), std::vector<std::string>{"7 (20,0) fast"});
  EXPECT_TRUE(Steps(6).empty());
}

// The interface marks the unit orders it gives: each unit's plan step
// carries the mark, which a computer player's packages leave out. Any other
// package stays as it was built.
TEST_F(AcceptOrderTest, AnOrderGivenAtTheControlsMarksThePlanStepsItBuilds) {
  Select(1, {5, 6});
  struct Case {
    const char* name;
    COrderPackage* built;
    bool marks;
  };
  const Case cases[] = {
      {"goto", GenerateGotoOrder(1, 15, 15, false, false), true},
      {"attack", GenerateAttackOrder(1, 8, false, true), true},
      {"chant", GenerateChantOrder(1, false, false), true},
      {"selection", GenerateSelectionOrder(1, 5, true, true), false},
      {"buy", GenerateBuyOrder(1, 22, 1), false},
      {"addtogroup", GenerateAddToGroupOrder(1, 10), false},
      {"surrender", GenerateSurrenderOrder(1), false},
  };
  for (const Case& test : cases) {
    // The unmarked package is a copy of the built one, and the marked package is made from the
    // built one.
    Package unmarked(CopyOrderPackage(test.built));
    Package marked(MarkGivenAtControls(test.built));
    const Bytes mark = test.marks ? Bytes{1} : Bytes{};
    EXPECT_EQ(PayloadOf(*marked), PayloadOf(*unmarked) + mark) << test.name;
    // Marking a package that is already marked adds no second mark.
    EXPECT_EQ(PayloadOf(*MarkGivenAtControls(marked.get())), PayloadOf(*unmarked) + mark) << test.name;
    if (!test.marks) {
      continue;
    }
    // Both versions are accepted in turn. Only the steps built from the marked one carry
    // GivenAtControls.
    for (const Package* given : {&unmarked, &marked}) {
      ASSERT_TRUE(AcceptOrder(given->get())) << test.name;
      for (const int32_t id : {5, 6}) {
        ASSERT_NE(UnitAt(id).Plan.child, nullptr) << test.name;
        EXPECT_EQ(UnitAt(id).Plan.child->GivenAtControls, given == &marked) << test.name << " " << id;
      }
    }
  }
}

// ---- Selection ----

TEST_F(AcceptOrderTest, SelectionOrdersSelectAddDeselectAndEmpty) {
  struct Step {
    int32_t thing;
    bool add;
    bool select;
    std::vector<int32_t> selected;
    std::vector<std::string> heard;
  };
  const Step steps[] = {
      {6, false, true, {6}, {"s1 6+"}},                     // the thing alone
      {5, true, true, {5, 6}, {"s1 5+"}},                   // added
      {8, true, true, {5, 6}, {}},                          // another player's unit is not selected
      {5, true, false, {6}, {"s1 5-"}},                     // removed
      {6, false, false, {}, {"s1 6-"}},                     // select false deselects, add unlooked at
      {7, false, true, {7}, {"s1 7+"}},
      {10, false, true, {10}, {"s1 7-", "s1 10+"}},         // every earlier one reported deselected first
      {0, false, true, {}, {"s1 10-"}},                     // thing 0 empties the selection
      {4095, true, true, {}, {}},
  };
  // The selection orders are run in turn: each step starts from the selection the step before
  // left.
  for (const Step& step : steps) {
    EXPECT_TRUE(Accept(GenerateSelectionOrder(1, step.thing, step.add, step.select))) << step.thing;
    EXPECT_EQ(Selected(1), step.selected) << step.thing;
    EXPECT_EQ(orders.Take(), step.heard) << step.thing;
  }
}

TEST_F(AcceptOrderTest, GroupSelectionOrdersSelectAddAndDeselectALeadersGroup) {
  // Leader number 1 of player 1 is unit 10, whose group holds 5 and 6.
  ASSERT_EQ(Player(1).GetLeaderID(1), 10);
  Select(1, {7});
  // Adding the group keeps 7 and adds the leader and his two members.
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 1, true, true)));
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{5, 6, 7, 10}));
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 1, false, false)));
  EXPECT_EQ(Selected(1), std::vector<int32_t>{7});
  // Selecting the group without adding replaces 7 with the group and its leader.
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 1, false, true)));
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{5, 6, 10}));
  // Group number 255 selects 5, 6, 7 and 10, all of player 1's units here.
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 255, false, true)));
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{5, 6, 7, 10}));
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 2, false, true)));  // no such leader
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{5, 6, 7, 10}));
  EXPECT_TRUE(Accept(GenerateGroupSelectionOrder(1, 255, true, false)));
  EXPECT_TRUE(Selected(1).empty());
  EXPECT_TRUE(Selected(2).empty());
}

// The selected units join the group of the player's leader that the
// target's record numbers; a leader does not join a group.
TEST_F(AcceptOrderTest, AddToGroupPutsTheSelectedUnitsIntoTheLeadersGroup) {
  // 5 and 6 are already in leader 10's group. The order adds 7, and the selected leader 10 is left
  // out.
  Select(1, {6, 7, 10});
  const std::string log = Logged([&] { EXPECT_TRUE(Accept(GenerateAddToGroupOrder(1, 10))); });
  EXPECT_NE(log.find("OrderAddToGroup::Execute(1)\n"), std::string::npos) << log;
  const auto& group = static_cast<const LeaderInfo&>(*UnitAt(10).Info);
  EXPECT_EQ(std::vector<int32_t>(group.Group, group.Group + group.GroupSize), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(static_cast<const LeaderInfo&>(*UnitAt(11).Info).GroupSize, 0);
}

// A surrender is no unit order for the selection: the side gives up
// through the logic, every unit of it runs for the level's edge, selected or
// not, and the other side, the last still playing, wins.
TEST_F(AcceptOrderTest, ASurrenderMakesTheWholeSideRunAndLose) {
  // Only unit 5 is selected, but all four of player 1's units get the run-away step.
  Select(1, {5});
  const std::string log = Logged([&] { EXPECT_TRUE(Accept(GenerateSurrenderOrder(1))); });
  EXPECT_NE(log.find("run away!!!::Execute(1)\n"), std::string::npos) << log;
  EXPECT_EQ(Player(1).GetParam(ParamState), CPlayer::kStateLost);
  EXPECT_EQ(Player(2).GetParam(ParamState), CPlayer::kStateWon);
  for (int32_t id : {5, 6, 7, 10}) {
    ASSERT_EQ(Steps(id).size(), 1u) << id;
    EXPECT_EQ(UnitAt(id).Plan.child->Action, OrderKind::kRunAway) << id;
  }
  // The winning side's raver may celebrate, but it does not run.
  for (const PsychicPlanItem* step = UnitAt(8).Plan.child; step != nullptr; step = step->queue) {
    EXPECT_NE(step->Action, OrderKind::kRunAway) << testing::PrintToString(Steps(8));
  }
}

// ---- Faults ----

// A listener that throws is the dispatcher's to log: the order still goes
// through and nothing reaches AcceptOrder's own exception path.
TEST_F(AcceptOrderTest, AThrowingListenerIsLoggedAndTheOrderGoesThrough) {
  Unit<YLUnitRaver>(128, 1);
  orders.throwOnSelection = true;
  Package order(GenerateSelectionOrder(1, 128, false, true));
  // The throw is logged under EventSelection, and the selection is still made.
  std::string log = Logged([&] { EXPECT_TRUE(AcceptOrder(order.get())); });
  orders.throwOnSelection = false;
  EXPECT_NE(log.find("->EventSelection()"), std::string::npos) << log;
  EXPECT_EQ(log.find("::AcceptOrder exception"), std::string::npos) << log;
  EXPECT_TRUE(Player(1).IsSelected(128));

  class Failing : public YLEventListener {
   public:
    void EventUnknownOrder(int32_t, const void*) override { throw std::runtime_error("chat"); }
  } failing;
  ASSERT_TRUE(logic.AddListener(&failing));
  // The other listener still hears the chat, although this one throws on it.
  Package chat = Raw(0, {0x7f, 0x80});
  log = Logged([&] { EXPECT_TRUE(AcceptOrder(chat.get())); });
  // Removed before the local listener goes out of scope.
  logic.Listeners->Remove(&failing);
  EXPECT_NE(log.find("->EventUnknownOrder()"), std::string::npos) << log;
  EXPECT_EQ(log.find("::AcceptOrder exception"), std::string::npos) << log;
  EXPECT_EQ(orders.unknown.size(), 1u);
}

// A unit that fails while it plans.
class FailingUnit : public YLUnitRaver {
 public:
  // Every plan this unit makes fails.
  bool MakePlan() override { throw std::runtime_error("plan"); }
};

TEST_F(AcceptOrderTest, ANewOrderSwallowsAFailureAndAQueuedOneLogsAndPassesItOn) {
  Unit<FailingUnit>(9, 1);
  Select(1, {9});
  // A new order's failure is caught and logged inside CPlayer::neworder, and AcceptOrder still
  // answers true.
  std::string log = Logged([&] { EXPECT_TRUE(Accept(GenerateGotoOrder(1, 15, 15, false, false))); });
  EXPECT_NE(log.find("exception in CPlayer::neworder"), std::string::npos) << log;
  // Queued behind nothing, the step is planned at once.
  UnitAt(9).ClearPlan();
  log = Logged([&] { EXPECT_THROW(Accept(GenerateGotoOrder(1, 15, 15, true, false)), std::runtime_error); });
  EXPECT_NE(log.find("exception in CPlayer::AddToOrderQueue"), std::string::npos) << log;
  EXPECT_NE(log.find("::AcceptOrder exception"), std::string::npos) << log;
}

// An exception in an order is reported with the package, each payload byte
// shown as a signed char widened to an int, and passed on.
TEST_F(AcceptOrderTest, AThrowingOrderIsDumpedWithItsPayloadAndPassedOn) {
  Unit<FailingUnit>(9, 1);
  Select(1, {9});
  // x = 128 puts a byte 0x80 in the payload. As a signed char widened to int it prints as
  // ffffff80. The rest is player 1, y 15 and the flags 01 00: 14 bytes of kind 5.
  Package order(GenerateGotoOrder(1, 128, 15, true, false));
  const std::string log = Logged([&] { EXPECT_THROW(AcceptOrder(order.get()), std::runtime_error); });
  EXPECT_NE(log.find("::AcceptOrder exception\n   op -> p="), std::string::npos) << log;
  EXPECT_NE(log.find(", t=5, l=14, data(0x"), std::string::npos) << log;
  EXPECT_NE(log.find(")=01 00 00 00 ffffff80 00 00 00 0f 00 00 00 01 00 \n"), std::string::npos) << log;
}

// ---- Plan steps ----

TEST(OrderPlanSteps, EachKindBuildsItsStepClassWithTheKindAsAction) {
  struct Case {
    int32_t kind;
    const char* className;
    int32_t param1;
    int32_t param2;
  };
  // Destination orders carry (x, y) = (3, 4), target orders the target 9.
  const Case cases[] = {
      {1, "PsychicPlanItem", 0, 0},
      {18, "PsychicPlanChant", 0, 0},
      {23, "PsychicPlanBerserk", 0, 0},
      {26, "PsychicPlanRave", 0, 0},
      {51, "PsychicPlanStandBy", 0, 0},
      {57, "PsychicPlanItem", 0, 0},
      {5, "PsychicPlanGoto", 3, 4},
      {19, "PsychicPlanBaricade", 3, 4},
      {22, "PsychicPlanBomb", 3, 4},
      {27, "PsychicPlanPatroll", 3, 4},
      {50, "PsychicPlanCordon", 3, 4},
      {52, "PsychicPlanCharge", 3, 4},
      {54, "PsychicPlanTearGas", 3, 4},
      {55, "PsychicPlanArrest", 3, 4},
      {59, "PsychicPlanThrowMolotovPlace", 3, 4},
      {7, "PsychicPlanGotoThing", 9, 0},
      {8, "PsychicPlanAttack", 9, 0},
      {9, "PsychicPlanAttackShoot", 9, 0},
      {10, "PsychicPlanThrowBrick", 9, 0},
      {11, "PsychicPlanThrowMolotov", 9, 0},
      {14, "PsychicPlanEnter", 9, 0},
      {25, "PsychicPlanEnter", 9, 0},
      {15, "PsychicPlanLoot", 9, 0},
      {17, "PsychicPlanLeave", 9, 0},
      {20, "PsychicPlanGetDope", 9, 0},
      {21, "PsychicPlanBurgle", 9, 0},
      {24, "PsychicPlanFlirt", 9, 0},
      {28, "PsychicPlanItem", 9, 0},
      {48, "PsychicPlanInvestigateAlarm", 9, 0},
      {49, "PsychicPlanInvestigateUnit", 9, 0},
      {53, "PsychicPlanAssistance", 9, 0},
      {60, "PsychicPlanThrowTurret", 9, 0},
  };
  // Each kind is built twice, slow and fast, from a new order each time.
  for (const Case& test : cases) {
    for (const bool fast : {false, true}) {
      std::unique_ptr<COrder> order = CreateOrder(test.kind);
      ASSERT_NE(order, nullptr) << test.kind;
      // FlagB becomes the step's Fast.
      order->FlagB = fast ? 1 : 0;
      // Destination orders fill Param1 and Param2 with x and y, and target orders fill Param1 with
      // the target. Kinds with neither keep (0, 0).
      if (auto* destination = dynamic_cast<COrderDestination*>(order.get())) {
        destination->X = 3;
        destination->Y = 4;
      } else if (auto* target = dynamic_cast<COrderTarget*>(order.get())) {
        target->Target = 9;
      }
      // tObjectDestroyer frees the built step when the iteration ends.
      std::unique_ptr<PsychicPlanItem, tObjectDestroyer> step(order->BuildPlan());
      ASSERT_NE(step, nullptr) << test.kind;
      EXPECT_STREQ(step->GetClassName(), test.className) << test.kind;
      EXPECT_EQ(step->Action, test.kind);
      EXPECT_EQ(step->Param1, test.param1) << test.kind;
      EXPECT_EQ(step->Param2, test.param2) << test.kind;
      EXPECT_EQ(step->Fast, fast) << test.kind;
      EXPECT_EQ(step->Motivation, 0.0f) << test.kind;
      // A chant step starts with Period -1, and a barricade step with Down 1.
      if (auto* chant = dynamic_cast<PsychicPlanChant*>(step.get())) {
        EXPECT_EQ(chant->Period, -1);
      }
      if (auto* baricade = dynamic_cast<PsychicPlanBaricade*>(step.get())) {
        EXPECT_EQ(baricade->Down, 1);
      }
    }
  }
}

}  // namespace
}  // namespace logic_world_testing
