// Command groups on the small logic level: the orders each kind prepares,
// what Issue and AddMember hand to the bot's broadcast function, and that
// those orders do what they say once the logic applies them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logic/core/OrderKinds.h"
#include "logic/world/PsychicPlanItem.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBSector.h"
#include "bot/YBTask.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/OrderBuilders.h"
#include "navigation/YLSectors.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

constexpr int32_t kPolice = 3;
constexpr uint32_t kOutOfActionBit = 0x400;
constexpr uint32_t kContainedBit = 0x2000;

using GroupPointer = std::unique_ptr<YBCommandGroup, tObjectDestroyer>;

// Hands the orders to the logic as the comms gate would, and clears them.
void Deliver(std::vector<SentOrder>& sent);

class CommandGroupTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    bot = Bot(kPolice);
    recorder.Attach(bot);
    task = bot->AddTask(new YBTask);
  }

  // A unit record of a player on a cell of sector 0.
  YBUnit* MakeMember(int32_t x, int32_t y, int32_t owner = kPolice) {
    UnitInfo* info = MakeUnit(1, owner, x, y);
    return info != nullptr ? Unit(info) : nullptr;
  }
  // Puts the unit into the vehicle, as the logic records it.
  static void PutInside(YBUnit* unit, YBContainer* container) {
    unit->Info->Status |= kContainedBit;
    container->GetContainerInfo()->AddContainedID(unit->GetID());
  }
  YBVehicle* MakeVehicle(int32_t x, int32_t y) {
    ThingInfo* car = Make("Vehicle022-Manta", x, y);
    return car != nullptr ? controller->GetVehicle(car->Tid) : nullptr;
  }

  // Two officers side by side in the north-west, and a group that walks
  // them to (8, 8) with its order delivered to the logic.
  struct TwoOfficers {
    ThingInfo* first = nullptr;
    ThingInfo* second = nullptr;
    GroupPointer group;
  };
  TwoOfficers WalkTwoOfficers() {
    TwoOfficers made;
    made.first = Make("UnitPolice", 2, 2, kPolice);
    made.second = Make("UnitPolice", 3, 2, kPolice);
    if (made.first == nullptr || made.second == nullptr) {
      return made;
    }
    made.group.reset(new YBCommandGotoGroup(bot, task, 8, 8));
    made.group->AddMember(Unit(made.first));
    made.group->AddMember(Unit(made.second));
    made.group->Issue();
    Deliver(recorder.sent);
    return made;
  }

  // An officer at (2, 2) and a goto group walking it to (x, y), its order
  // delivered and taken up by the logic; a null group when it is not.
  struct OneWalker {
    ThingInfo* walker = nullptr;
    GroupPointer group;
  };
  OneWalker WalkOneOfficer(int32_t x, int32_t y);
  // An officer put at (x, y) into the group (which the result owns) and
  // walking under its order, delivered and taken up; a null group when it
  // is not.
  OneWalker StartWalk(int32_t x, int32_t y, YBCommandGroup* group);

  // An officer at (2, 2) sent into the pub at (8, 8) by an enter group, the
  // logic run until the pub holds it (600 frames at most).
  struct PubVisit {
    YBBuilding* building = nullptr;
    ThingInfo* visitor = nullptr;
  };
  PubVisit SendIntoThePub() {
    PubVisit visit;
    const ThingInfo* pub = Make("Pub01-Bulldog", 8, 8);
    visit.building = pub != nullptr ? controller->GetBuilding(pub->Tid) : nullptr;
    visit.visitor = Make("UnitPolice", 2, 2, kPolice);
    if (visit.building == nullptr || visit.visitor == nullptr) {
      return visit;
    }
    GroupPointer group(new YBCommandEnterBuildingGroup(bot, task, visit.building));
    group->AddMember(Unit(visit.visitor), true);
    Deliver(recorder.sent);
    for (int32_t frame = 0; frame < 600 && !visit.building->Contains(Unit(visit.visitor)); ++frame) {
      if (!LogicCompute()) {
        break;
      }
    }
    return visit;
  }

  static SentOrder Select(int32_t thing, bool add) { return Take(GenerateSelectionOrder(kPolice, thing, add, true)); }
  static SentOrder Leave(int32_t container) { return Take(GenerateLeaveOrder(kPolice, container, false, false)); }

  YBBot* bot = nullptr;
  YBTask* task = nullptr;
  OrderRecorder recorder;
};

// ---- What every kind prepares ----

struct KindRecords {
  YBBot* bot;
  YBTask* task;
  YBUnit* unit;
  YBThing* thing;
  YBBuilding* building;
  YBVehicle* vehicle;
  YBSector* sector;
  YLSectorBorder* border;
  YBThing* prison;
};

struct KindCase {
  const char* name;
  std::function<YBCommandGroup*(const KindRecords&)> make;
  std::function<COrderPackage*(const KindRecords&)> main;      // null: none
  std::function<COrderPackage*(const KindRecords&)> followUp;  // null: none
  bool leaveContainers;
  // The aim point; empty for the target record's own.
  std::function<std::pair<int32_t, int32_t>(const KindRecords&)> aim;
};

std::pair<int32_t, int32_t> At(int32_t x, int32_t y) { return {x, y}; }
std::pair<int32_t, int32_t> Of(const YBThing* record) { return {record->GetX(), record->GetY()}; }

TEST_F(CommandGroupTest, EveryKindPreparesItsOrdersForTheBotsPlayer) {
  const int32_t p = kPolice;
  ThingInfo* lamp = Make("Scene01-Lamp", 9, 28);
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4);
  ThingInfo* department = Make("PDept", 28, 28);
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(department, nullptr);
  department->BuildingType = 13;
  controller->AddThing(department);
  // A border with negative corners: its midpoint truncates toward zero.
  YLSectors* map = controller->SectorMap;
  ASSERT_NE(map, nullptr);
  const int32_t first = map->GetVertexCount();
  ASSERT_TRUE(map->AppendVertex(new YLVertex(-7, 3)));
  ASSERT_TRUE(map->AppendVertex(new YLVertex(2, -4)));
  auto* border = new YLSectorBorder;
  border->SetA(first);
  border->SetB(first + 1);
  ASSERT_TRUE(map->AppendBorder(border));

  const KindRecords records{bot,
                            task,
                            MakeMember(20, 4, 1),
                            controller->GetThing(lamp->Tid),
                            controller->GetBuilding(pub->Tid),
                            MakeVehicle(28, 8),
                            controller->GetSector(1),
                            border,
                            controller->GetPoliceBase()};
  ASSERT_NE(records.unit, nullptr);
  ASSERT_NE(records.thing, nullptr);
  ASSERT_NE(records.building, nullptr);
  ASSERT_NE(records.vehicle, nullptr);
  ASSERT_NE(records.prison, nullptr);
  const int32_t unit = records.unit->GetID();
  const int32_t thing = records.thing->GetID();
  const int32_t building = records.building->GetID();
  const int32_t vehicle = records.vehicle->GetID();
  const int32_t prison = records.prison->GetID();
  ASSERT_NE(records.thing->GetX(), 0);

  using R = const KindRecords&;
  const std::vector<KindCase> cases = {
      {"YBCommandGroup", [](R r) { return new YBCommandGroup(r.bot, r.task); }, nullptr, nullptr, true,
       [](R) { return At(-1, -1); }},
      {"YBCommandGotoGroup", [](R r) { return new YBCommandGotoGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateGotoOrder(p, 7, 9, false, false); },
       [&](R) { return GenerateGotoOrder(p, 7, 9, true, true); }, true, [](R) { return At(7, 9); }},
      {"YBCommandGotoGroup (empty)", [](R r) { return new YBCommandGotoGroup(r.bot, r.task); }, nullptr, nullptr,
       true, [](R) { return At(0, 0); }},
      {"YBCommandGotoSectorGroup", [](R r) { return new YBCommandGotoSectorGroup(r.bot, r.task, r.sector); },
       [&](R) { return GenerateGotoOrder(p, 18, 6, false, false); },
       [&](R) { return GenerateGotoOrder(p, 18, 6, true, true); }, true, [](R) { return At(18, 6); }},
      {"YBCommandDrivetoSectorGroup", [](R r) { return new YBCommandDrivetoSectorGroup(r.bot, r.task, r.sector); },
       [&](R) { return GenerateGotoOrder(p, 18, 6, false, false); },
       [&](R) { return GenerateGotoOrder(p, 18, 6, true, true); }, false, [](R) { return At(18, 6); }},
      {"YBCommandRunGroup", [](R r) { return new YBCommandRunGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateGotoOrder(p, 7, 9, false, true); }, nullptr, true, [](R) { return At(7, 9); }},
      {"YBCommandPatrolGroup", [](R r) { return new YBCommandPatrolGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GeneratePatrollOrder(p, 7, 9, false, false); }, nullptr, true, [](R) { return At(7, 9); }},
      {"YBCommandGotoBorderGroup", [](R r) { return new YBCommandGotoBorderGroup(r.bot, r.task, r.border); },
       [&](R) { return GenerateGotoOrder(p, -2, 0, false, false); }, nullptr, true, [](R) { return At(-2, 0); }},
      {"YBCommandGotoThingGroup", [](R r) { return new YBCommandGotoThingGroup(r.bot, r.task, r.thing); },
       [&](R) { return GenerateGotoThingOrder(p, thing, false, false); }, nullptr, true,
       [](R) { return At(0, 0); }},
      {"YBCommandCordonGroup", [](R r) { return new YBCommandCordonGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateCordonOrder(p, 7, 9, false, false); }, nullptr, true, [](R) { return At(7, 9); }},
      {"YBCommandFleeGroup", [](R r) { return new YBCommandFleeGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateGotoOrder(p, 7, 9, false, true); }, nullptr, true, [](R) { return At(0, 0); }},
      {"YBCommandStopGroup", [](R r) { return new YBCommandStopGroup(r.bot, r.task); }, nullptr, nullptr, true,
       [](R) { return At(-1, -1); }},
      {"YBCommandThingGroup", [](R r) { return new YBCommandThingGroup(r.bot, r.task, r.thing); }, nullptr, nullptr,
       true, nullptr},
      {"YBCommandUnitGroup", [](R r) { return new YBCommandUnitGroup(r.bot, r.task, r.unit); }, nullptr, nullptr,
       true, nullptr},
      {"YBCommandAttackUnitGroup", [](R r) { return new YBCommandAttackUnitGroup(r.bot, r.task, r.unit); },
       [&](R) { return GenerateAttackOrder(p, unit, false, true); },
       [&](R) { return GenerateAttackOrder(p, unit, true, true); }, true, nullptr},
      {"YBCommandBrickUnitGroup", [](R r) { return new YBCommandBrickUnitGroup(r.bot, r.task, r.unit); },
       [&](R) { return GenerateThrowBrickOrder(p, unit, false, true); }, nullptr, true, nullptr},
      {"YBCommandArrestUnitGroup",
       [](R r) { return new YBCommandArrestUnitGroup(r.bot, r.task, r.unit, r.prison); },
       [&](R) { return GenerateArrestOrder(p, unit, prison, false, true); },
       [&](R) { return GenerateArrestOrder(p, unit, prison, true, true); }, true, nullptr},
      {"YBCommandShootThingGroup", [](R r) { return new YBCommandShootThingGroup(r.bot, r.task, r.thing); },
       [&](R) { return GenerateAttackShootOrder(p, thing, false, true); }, nullptr, true, nullptr},
      {"YBCommandDestroyObjectGroup", [](R r) { return new YBCommandDestroyObjectGroup(r.bot, r.task, r.thing); },
       [&](R) { return GenerateAttackOrder(p, thing, false, true); }, nullptr, true, nullptr},
      {"YBCommandBombObjectGroup", [](R r) { return new YBCommandBombObjectGroup(r.bot, r.task, r.thing); },
       [&](R r) { return GenerateBombOrder(p, r.thing->GetX(), r.thing->GetY(), false, false); }, nullptr, true,
       nullptr},
      {"YBCommandGrenadeThingGroup", [](R r) { return new YBCommandGrenadeThingGroup(r.bot, r.task, r.thing); },
       [&](R) { return GenerateThrowMolotovOrder(p, thing, false, true); }, nullptr, true, nullptr},
      {"YBCommandBuildingGroup", [](R r) { return new YBCommandBuildingGroup(r.bot, r.task, r.building); }, nullptr,
       nullptr, true, nullptr},
      {"YBCommandLootBuildingGroup",
       [](R r) { return new YBCommandLootBuildingGroup(r.bot, r.task, r.building); },
       [&](R) { return GenerateLootOrder(p, building, false, false); }, nullptr, true, nullptr},
      {"YBCommandEnterBuildingGroup",
       [](R r) { return new YBCommandEnterBuildingGroup(r.bot, r.task, r.building); },
       [&](R) { return GenerateEnterOrder(p, building, false, false); }, nullptr, true, nullptr},
      {"YBCommandLeaveGroup", [](R r) { return new YBCommandLeaveGroup(r.bot, r.task, r.building); },
       [&](R) { return GenerateLeaveOrder(p, building, false, false); }, nullptr, true, nullptr},
      {"YBCommandBurgleGroup", [](R r) { return new YBCommandBurgleGroup(r.bot, r.task, r.building); },
       [&](R) { return GenerateBurgleOrder(p, building, false, false); }, nullptr, true, nullptr},
      {"YBCommandVehicleGroup", [](R r) { return new YBCommandVehicleGroup(r.bot, r.task, r.vehicle); }, nullptr,
       nullptr, true, nullptr},
      {"YBCommandEnterVehicleGroup",
       [](R r) { return new YBCommandEnterVehicleGroup(r.bot, r.task, r.vehicle); },
       [&](R) { return GenerateEnterOrder(p, vehicle, false, false); }, nullptr, true, nullptr},
      {"YBCommandExitVehicleGroup", [](R r) { return new YBCommandExitVehicleGroup(r.bot, r.task, r.vehicle); },
       [&](R) { return GenerateLeaveOrder(p, vehicle, false, false); }, nullptr, true, nullptr},
      {"YBCommandAttackVehicleGroup",
       [](R r) { return new YBCommandAttackVehicleGroup(r.bot, r.task, r.vehicle); },
       [&](R) { return GenerateAttackOrder(p, vehicle, false, true); },
       [&](R) { return GenerateAttackOrder(p, vehicle, true, true); }, true, nullptr},
      // Direction 5 is (-, +): the pushers first walk to the cell on the
      // other side of the lamp, which covers only its own cell.
      {"YBCommandPushGroup", [](R r) { return new YBCommandPushGroup(r.bot, r.task, r.thing, 5); },
       [&](R) { return GenerateGotoOrder(p, 10, 27, false, false); }, nullptr, true,
       [](R r) { return Of(r.thing); }},
      {"YBCommandTurretGroup", [](R r) { return new YBCommandTurretGroup(r.bot, r.task, r.thing); },
       [&](R) { return GenerateThrowTurretOrder(p, thing, false, false); }, nullptr, true,
       [](R r) { return Of(r.thing); }},
      {"YBCommandChantGroup", [](R r) { return new YBCommandChantGroup(r.bot, r.task); },
       [&](R) { return GenerateChantOrder(p, false, false); }, nullptr, true, [](R) { return At(-1, -1); }},
      {"YBCommandGasGroup", [](R r) { return new YBCommandGasGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateTearGasOrder(p, 7, 9, false, true); }, nullptr, true, [](R) { return At(-1, -1); }},
      {"YBCommandGrenadeGroup", [](R r) { return new YBCommandGrenadeGroup(r.bot, r.task, 7, 9); },
       [&](R) { return GenerateThrowMolotovPlaceOrder(p, 7, 9, false, true); }, nullptr, true,
       [](R) { return At(7, 9); }},
  };
  for (const KindCase& kind : cases) {
    SCOPED_TRACE(kind.name);
    GroupPointer group(kind.make(records));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Bot, bot);
    EXPECT_EQ(group->Task, task);
    EXPECT_EQ(group->GetMemberCount(), 0);
    if (kind.main) {
      ASSERT_NE(group->Package, nullptr);
      EXPECT_EQ(Peek(group->Package), Take(kind.main(records)));
    } else {
      EXPECT_EQ(group->Package, nullptr);
    }
    if (kind.followUp) {
      ASSERT_NE(group->FollowUpPackage, nullptr);
      EXPECT_EQ(Peek(group->FollowUpPackage), Take(kind.followUp(records)));
    } else {
      EXPECT_EQ(group->FollowUpPackage, nullptr);
    }
    EXPECT_EQ(group->LeaveContainers, kind.leaveContainers);
    const auto* target = dynamic_cast<const YBCommandThingGroup*>(group.get());
    const std::pair<int32_t, int32_t> aim =
        kind.aim ? kind.aim(records) : Of(target != nullptr ? target->Target : nullptr);
    EXPECT_EQ(group->GetX(), aim.first);
    EXPECT_EQ(group->GetY(), aim.second);
  }
  // The push group's barricade order follows the walk in the queue and
  // names the obstacle by its cell.
  GroupPointer push(new YBCommandPushGroup(bot, task, records.thing, 5));
  ASSERT_NE(push->QueuedPackage, nullptr);
  EXPECT_EQ(Peek(push->QueuedPackage), Take(GenerateBaricadeOrder(p, 9, 28, true, false)));
  // A building's aim point is its entrance, a bomb's order its target's
  // position.
  GroupPointer enter(new YBCommandEnterBuildingGroup(bot, task, records.building));
  EXPECT_EQ(enter->GetX(), pub->X + records.building->GetContainerInfo()->ExitX);
  EXPECT_TRUE(recorder.sent.empty());
}

// ---- Issue ----

TEST_F(CommandGroupTest, WithoutMembersThePlainFormStillSendsItsOrderTheOtherOnlyEmptiesTheSelection) {
  GroupPointer run(new YBCommandRunGroup(bot, task, 7, 9));
  run->Issue();
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(0, false), Peek(run->Package)}));
  recorder.sent.clear();
  GroupPointer walk(new YBCommandGotoGroup(bot, task, 7, 9));
  walk->Issue();
  EXPECT_EQ(recorder.sent, std::vector<SentOrder>{Select(0, false)});
  recorder.sent.clear();
  GroupPointer stop(new YBCommandStopGroup(bot, task));
  stop->AddMember(MakeMember(4, 4));
  stop->Issue();
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CommandGroupTest, MembersInsideLeaveTheirContainerAndThenGetTheFollowUp) {
  YBVehicle* car = MakeVehicle(8, 8);
  ASSERT_NE(car, nullptr);
  YBUnit* outside = MakeMember(2, 2);
  YBUnit* inside = MakeMember(3, 2);
  YBUnit* alsoOutside = MakeMember(4, 2);
  YBUnit* lost = MakeMember(5, 2);
  PutInside(inside, car);
  // Marked as inside, but no container lists it.
  lost->Info->Status |= kContainedBit;
  GroupPointer group(new YBCommandGotoGroup(bot, task, 7, 9));
  for (YBUnit* member : {outside, inside, alsoOutside, lost}) {
    group->AddMember(member);
  }
  group->Issue();
  const SentOrder main = Peek(group->Package);
  const SentOrder followUp = Peek(group->FollowUpPackage);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(0, false), Select(outside->GetID(), true),
                                                   Select(alsoOutside->GetID(), true), main,
                                                   Select(inside->GetID(), false), Leave(car->GetID()), followUp,
                                                   Select(lost->GetID(), false), followUp}));

  // Only members inside: the main order goes to nobody and is not sent.
  recorder.sent.clear();
  GroupPointer insiders(new YBCommandGotoGroup(bot, task, 7, 9));
  insiders->AddMember(inside);
  insiders->Issue();
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(0, false), Select(inside->GetID(), false),
                                                   Leave(car->GetID()), Peek(insiders->FollowUpPackage)}));

  // Without a follow-up, members inside are selected with the others and
  // get the main order where they are.
  recorder.sent.clear();
  GroupPointer run(new YBCommandRunGroup(bot, task, 7, 9));
  run->AddMember(outside);
  run->AddMember(inside);
  run->Issue();
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(0, false), Select(outside->GetID(), true),
                                                   Select(inside->GetID(), true), Peek(run->Package)}));
}

// The bit marks an officer out of action, and any other unit in custody
// (led away by an officer): neither is sent an order.
TEST_F(CommandGroupTest, MembersOutOfActionAreSkipped) {
  struct Case {
    uint32_t status;
    int32_t type;
    bool skipped;
    bool outOfAction;
  };
  const Case cases[] = {
      {kOutOfActionBit, 5, true, true}, {kOutOfActionBit, 6, true, true}, {kOutOfActionBit, 4, true, false},
      {kOutOfActionBit, 7, true, false}, {0, 5, false, false},           {0, 6, false, false},
      {0, 4, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "status " << test.status << " type " << test.type);
    YBUnit* member = MakeMember(6, 6);
    YBUnit* other = MakeMember(7, 6);
    member->Info->Status |= test.status;
    member->Info->Gfx = test.type;
    EXPECT_EQ(YBCommandGroup::IsOutOfAction(member), test.outOfAction);
    recorder.sent.clear();
    GroupPointer plain(new YBCommandRunGroup(bot, task, 7, 9));
    plain->AddMember(member);
    plain->AddMember(other);
    plain->Issue();
    std::vector<SentOrder> expected{Select(0, false)};
    if (!test.skipped) {
      expected.push_back(Select(member->GetID(), true));
    }
    expected.push_back(Select(other->GetID(), true));
    expected.push_back(Peek(plain->Package));
    EXPECT_EQ(recorder.sent, expected);
    recorder.sent.clear();
    GroupPointer aware(new YBCommandGotoGroup(bot, task, 7, 9));
    aware->AddMember(member, true);
    EXPECT_EQ(recorder.sent.empty(), test.skipped);
  }
}

// ---- AddMember ----

TEST_F(CommandGroupTest, AddingAMemberMovesItAndIssuesAtOnceWhenAsked) {
  YBVehicle* car = MakeVehicle(8, 8);
  ASSERT_NE(car, nullptr);
  YBUnit* walker = MakeMember(2, 2);
  YBUnit* passenger = MakeMember(3, 2);
  YBUnit* lost = MakeMember(4, 2);
  PutInside(passenger, car);
  lost->Info->Status |= kContainedBit;

  GroupPointer first(new YBCommandGotoGroup(bot, task, 7, 9));
  GroupPointer second(new YBCommandGotoGroup(bot, task, 9, 7));
  first->AddMember(walker, true);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(walker->GetID(), false), Peek(first->Package)}));
  recorder.sent.clear();
  // Already a member: nothing changes and nothing is sent.
  first->AddMember(walker, true);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_EQ(first->GetMemberCount(), 1);
  // Moved: a member of the new group alone.
  second->AddMember(walker, false);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_EQ(first->GetMemberCount(), 0);
  EXPECT_EQ(second->GetMemberCount(), 1);
  EXPECT_EQ(second->GetMember(0), walker);
  EXPECT_EQ(walker->Group, second.get());
  EXPECT_EQ(second->GetMember(1), nullptr);
  EXPECT_EQ(second->GetMember(-1), nullptr);

  second->AddMember(passenger, true);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(passenger->GetID(), false), Leave(car->GetID()),
                                                   Peek(second->FollowUpPackage)}));
  recorder.sent.clear();
  // Inside, but no container found: the main order.
  second->AddMember(lost, true);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(lost->GetID(), false), Peek(second->Package)}));
  recorder.sent.clear();
  // A group without an order sends nothing.
  GroupPointer stop(new YBCommandStopGroup(bot, task));
  stop->AddMember(walker, true);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_EQ(second->GetMemberCount(), 2);
}

TEST_F(CommandGroupTest, TheDriveToSectorGroupNeverOrdersItsUnitsOut) {
  YBVehicle* car = MakeVehicle(8, 8);
  ASSERT_NE(car, nullptr);
  YBUnit* driver = MakeMember(3, 2);
  PutInside(driver, car);
  GroupPointer drive(new YBCommandDrivetoSectorGroup(bot, task, controller->GetSector(7)));
  drive->AddMember(driver, true);
  drive->Issue();
  const SentOrder main = Peek(drive->Package);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(driver->GetID(), false), main, Select(0, false),
                                                   Select(driver->GetID(), true), main}));
}

// ---- Deletion ----

TEST_F(CommandGroupTest, DeletingAGroupFreesItsPackagesAndReleasesItsMembers) {
  YBUnit* one = MakeMember(2, 2);
  YBUnit* two = MakeMember(3, 2);
  auto* group = new YBCommandAttackUnitGroup(bot, task, MakeMember(20, 4, 1));
  task->AddToState(group);
  group->AddMember(one);
  group->AddMember(two);
  group->AddMember(one);  // already in: not a second time
  EXPECT_EQ(group->GetMemberCount(), 2);
  task->RemoveFromState(group);
  EXPECT_EQ(one->Group, nullptr);
  EXPECT_EQ(two->Group, nullptr);

  // Stopping the task deletes the groups of its started state the same way.
  ASSERT_TRUE(task->IsStarted());
  auto* kept = new YBCommandGotoGroup(bot, task, 5, 5);
  task->AddToState(kept);
  kept->AddMember(one);
  task->Stop();
  EXPECT_EQ(one->Group, nullptr);
  // Freeing twice is harmless: both packages are cleared when freed.
  YBCommandGotoGroup twice(bot, task, 1, 1);
  twice.AddMember(two);
  twice.OnFree();
  EXPECT_EQ(twice.Package, nullptr);
  EXPECT_EQ(twice.FollowUpPackage, nullptr);
  EXPECT_EQ(two->Group, nullptr);
  twice.OnFree();
}

// ---- The orders in the logic ----

// Applies what the bot sent, in order, as the comms layer would.
void Deliver(std::vector<SentOrder>& sent) {
  for (const SentOrder& order : sent) {
    COrderPackage package;
    package.Create(order.kind, order.bytes.data(), static_cast<int32_t>(order.bytes.size()));
    EXPECT_TRUE(AcceptOrder(&package)) << order;
  }
  sent.clear();
}

TEST_F(CommandGroupTest, AGotoGroupsOrdersMoveItsUnitsInTheLogic) {
  const TwoOfficers walking = WalkTwoOfficers();
  ASSERT_NE(walking.group, nullptr);
  const ThingInfo* first = walking.first;
  const ThingInfo* second = walking.second;
  auto near = [](const ThingInfo* info) { return std::abs(info->X - 8) <= 2 && std::abs(info->Y - 8) <= 2; };
  for (int32_t frame = 0; frame < 400 && !(near(first) && near(second)); ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_TRUE(near(first)) << first->X << "," << first->Y;
  EXPECT_TRUE(near(second)) << second->X << "," << second->Y;
}

// Runs the logic until both units have taken up a step (a unit's mind
// takes up an order at its next thought, after a look round); false when
// they do not.
bool TakeUp(const ThingInfo* first, const ThingInfo* second) {
  for (int32_t frame = 0; frame < 60; ++frame) {
    if (!LogicCompute()) {
      return false;
    }
    const PsychicPlanItem* one = GetCurrMove(first->Tid);
    const PsychicPlanItem* two = GetCurrMove(second->Tid);
    if (one != nullptr && two != nullptr && one->Action == OrderKind::kGoto && two->Action == OrderKind::kGoto) {
      return true;
    }
  }
  return false;
}

CommandGroupTest::OneWalker CommandGroupTest::WalkOneOfficer(int32_t x, int32_t y) {
  return StartWalk(2, 2, new YBCommandGotoGroup(bot, task, x, y));
}

CommandGroupTest::OneWalker CommandGroupTest::StartWalk(int32_t x, int32_t y, YBCommandGroup* given) {
  GroupPointer group(given);
  OneWalker made;
  made.walker = Make("UnitPolice", x, y, kPolice);
  if (made.walker == nullptr) {
    return made;
  }
  group->AddMember(Unit(made.walker));
  group->Issue();
  Deliver(recorder.sent);
  if (TakeUp(made.walker, made.walker)) {
    made.group = std::move(group);
  }
  return made;
}

// A member holds the group's order while its step in the logic is the
// one the order gives; one whose step changed since (its own mind, or
// another order) is given the order again, the other is sent nothing.
TEST_F(CommandGroupTest, IssuingToNewMembersGivesTheOrderAgainToAUnitThatPutItAside) {
  const TwoOfficers walking = WalkTwoOfficers();
  ASSERT_NE(walking.group, nullptr);
  const ThingInfo* first = walking.first;
  const ThingInfo* second = walking.second;
  YBCommandGroup* group = walking.group.get();
  ASSERT_TRUE(TakeUp(first, second));
  EXPECT_TRUE(group->Holds(Unit(first)));
  EXPECT_TRUE(group->Holds(Unit(second)));
  group->IssueToNew();
  EXPECT_TRUE(recorder.sent.empty());

  // The second unit is sent elsewhere, as its own temper would.
  std::vector<SentOrder> aside = {Take(GenerateSelectionOrder(kPolice, 0, false, true)),
                                  Take(GenerateSelectionOrder(kPolice, second->Tid, true, true)),
                                  Take(GenerateGotoOrder(kPolice, 3, 9, false, false))};
  Deliver(aside);
  ASSERT_TRUE(TakeUp(first, second));
  EXPECT_TRUE(group->Holds(Unit(first)));
  EXPECT_FALSE(group->Holds(Unit(second)));
  group->IssueToNew();
  const auto count = [&](const SentOrder& order) {
    return std::count(recorder.sent.begin(), recorder.sent.end(), order);
  };
  EXPECT_EQ(count(Take(GenerateSelectionOrder(kPolice, first->Tid, true, true))), 0);
  EXPECT_EQ(count(Take(GenerateSelectionOrder(kPolice, second->Tid, true, true))), 1);
  EXPECT_EQ(count(Take(GenerateGotoOrder(kPolice, 8, 8, false, false))), 1);
  Deliver(recorder.sent);
  ASSERT_TRUE(TakeUp(first, second));
  EXPECT_TRUE(group->Holds(Unit(second)));
}

// On a long walk a unit's present step is only a leg of the way (or none
// between two legs); the order at the top of its plan is the group's
// goto all along. Renewing the order sends it nothing on the whole way,
// where it used to resend the goto at each renewal the unit stood between
// two legs.
TEST_F(CommandGroupTest, RenewingTheOrderSendsNothingToAUnitWalkingWhereItSends) {
  const OneWalker walking = WalkOneOfficer(30, 30);
  ASSERT_NE(walking.group, nullptr);
  const ThingInfo* walker = walking.walker;
  YBCommandGroup* group = walking.group.get();
  int32_t offTheStep = 0;
  for (int32_t frame = 0; frame < 300 && (walker->X != 30 || walker->Y != 30); ++frame) {
    ASSERT_TRUE(LogicCompute());
    const PsychicPlanItem* step = GetCurrMove(walker->Tid);
    const PsychicPlanItem* top = Unit(walker)->GetPlannedOrder();
    if (top == nullptr || top->Action != OrderKind::kGoto) {
      break;
    }
    offTheStep += step == nullptr || step->Param1 != 30 || step->Param2 != 30 ? 1 : 0;
    group->IssueToNew();
    ASSERT_TRUE(recorder.sent.empty()) << "frame " << frame << " at " << walker->X << "," << walker->Y;
  }
  // The walk did go by legs: the renewals met the unit off the order's own step.
  EXPECT_GT(offTheStep, 0);
}

// A crew's move to a sector, renewed every round of the plan (16 frames),
// sends nothing to a unit walking to the sector's point, nor to one
// standing around it once it has come (its plan then empty). The way runs
// from the far corner of the sector beside, so the unit walks it by legs:
// at renewals its present step is only a leg's end, or none between two
// legs, and the move is the order at the top of its plan. A rule that
// counted only the present step sent the move again at each such renewal.
TEST_F(CommandGroupTest, AMoveSendsNothingToAUnitWalkingToItsSectorNorToOneStandingThere) {
  YBSector* sector = controller->GetSector(1);
  ASSERT_NE(sector, nullptr);
  const OneWalker walking = StartWalk(2, 2, new YBCommandGotoSectorGroup(bot, task, sector));
  ASSERT_NE(walking.group, nullptr);
  const ThingInfo* walker = walking.walker;
  YBCommandGroup* move = walking.group.get();
  int32_t arrivedAt = -1;
  int32_t offTheStep = 0;
  for (int32_t frame = 1; frame <= 700 && (arrivedAt < 0 || frame < arrivedAt + 96); ++frame) {
    ASSERT_TRUE(LogicCompute());
    if (arrivedAt < 0 && move->HasArrived(*Unit(walker))) {
      arrivedAt = frame;
    }
    if (frame % 16 == 0) {
      offTheStep += arrivedAt < 0 && !move->IsStepOfGroup(GetCurrMove(walker->Tid)) ? 1 : 0;
      move->IssueToNew();
      ASSERT_TRUE(recorder.sent.empty()) << "frame " << frame << " at " << walker->X << "," << walker->Y;
    }
  }
  EXPECT_GT(arrivedAt, 0) << "at " << walker->X << "," << walker->Y;
  // The walk did go by legs: renewals met the unit off the move's own step.
  EXPECT_GT(offTheStep, 0);
}

// A unit walking the first leg of a long way (the move at the top of its
// plan, its present step only the leg's end) is sent nothing for four
// rounds. Held where it stands with the move still at the top of its plan
// (here put back on its cell each frame, as a crowd it cannot get through
// would hold it), it is sent the move again once its walk has gained
// nothing over two rounds, so that the logic plans its way afresh; not at
// the first round it stood.
TEST_F(CommandGroupTest, AMoveSendsItsOrderAgainToAUnitWhoseWalkHasStalled) {
  YBSector* sector = controller->GetSector(7);
  ASSERT_NE(sector, nullptr);
  const OneWalker walking = StartWalk(2, 2, new YBCommandGotoSectorGroup(bot, task, sector));
  ASSERT_NE(walking.group, nullptr);
  ThingInfo* walker = walking.walker;
  YBCommandGroup* move = walking.group.get();
  const SentOrder go = Take(GenerateGotoOrder(kPolice, sector->X, sector->Y, false, false));
  int32_t frame = 0;
  bool held = false;
  int32_t heldX = 0;
  int32_t heldY = 0;
  const auto round = [&]() {
    for (int32_t step = 0; step < 16; ++step) {
      ASSERT_TRUE(LogicCompute());
      ++frame;
      if (held) {
        walker->X = heldX;
        walker->Y = heldY;
      }
    }
    move->IssueToNew();
  };
  for (int32_t rounds = 0; rounds < 4; ++rounds) {
    round();
    ASSERT_TRUE(recorder.sent.empty()) << "frame " << frame;
  }
  held = true;
  heldX = walker->X;
  heldY = walker->Y;
  round();
  EXPECT_TRUE(recorder.sent.empty()) << "sent at the first round the unit stood";
  int32_t sentAfter = 0;
  for (int32_t rounds = 1; rounds < 6 && recorder.sent.empty(); ++rounds) {
    round();
    sentAfter = rounds;
  }
  const PsychicPlanItem* top = Unit(walker)->GetPlannedOrder();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Action, OrderKind::kGoto);
  EXPECT_EQ(std::count(recorder.sent.begin(), recorder.sent.end(), go), 1) << "after " << sentAfter << " rounds";
  EXPECT_LE(sentAfter, 4);
}

// A group made again for the same aim (self-defence makes its flee afresh
// each frame) takes a unit already on that step without sending it the
// order again; one on another step is sent it.
TEST_F(CommandGroupTest, JoiningANewGroupSendsNothingToAUnitAlreadyCarryingOutItsOrder) {
  ThingInfo* first = Make("UnitPolice", 2, 2, kPolice);
  ThingInfo* second = Make("UnitPolice", 3, 2, kPolice);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  GroupPointer before(new YBCommandGotoGroup(bot, task, 8, 8));
  before->AddMember(Unit(first));
  before->Issue();
  std::vector<SentOrder> elsewhere = {Take(GenerateSelectionOrder(kPolice, 0, false, true)),
                                      Take(GenerateSelectionOrder(kPolice, second->Tid, true, true)),
                                      Take(GenerateGotoOrder(kPolice, 3, 9, false, false))};
  elsewhere.insert(elsewhere.begin(), recorder.sent.begin(), recorder.sent.end());
  recorder.sent.clear();
  Deliver(elsewhere);
  ASSERT_TRUE(TakeUp(first, second));

  GroupPointer again(new YBCommandGotoGroup(bot, task, 8, 8));
  again->AddMember(Unit(first), true);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_TRUE(again->Holds(Unit(first)));
  again->AddMember(Unit(second), true);
  const auto count = [&](const SentOrder& order) {
    return std::count(recorder.sent.begin(), recorder.sent.end(), order);
  };
  EXPECT_EQ(count(Take(GenerateSelectionOrder(kPolice, second->Tid, false, true))), 1);
  EXPECT_EQ(count(Take(GenerateGotoOrder(kPolice, 8, 8, false, false))), 1);
}

// A task made anew for the same aim gathers its units into its group and
// issues to the new members: one already on that step, sent by the task
// it replaced, is taken over without the order.
TEST_F(CommandGroupTest, IssuingToNewMembersSendsNothingToAUnitOnTheStepFromAnotherGroup) {
  OneWalker walking = WalkOneOfficer(8, 8);
  ASSERT_NE(walking.group, nullptr);
  ThingInfo* walker = walking.walker;
  walking.group.reset();

  GroupPointer again(new YBCommandGotoGroup(bot, task, 8, 8));
  again->AddMember(Unit(walker));
  again->IssueToNew();
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_TRUE(again->Holds(Unit(walker)));
}

// A member inside is sent a leave with the group's follow-up behind it. On
// its way out it holds the group's order: renewing the order sends it
// nothing, where it used to send the leave over again.
TEST_F(CommandGroupTest, AMemberLeavingItsBuildingForTheFollowUpIsNotSentTheLeaveAgain) {
  const PubVisit visit = SendIntoThePub();
  ASSERT_NE(visit.building, nullptr);
  ASSERT_NE(visit.visitor, nullptr);
  YBBuilding* building = visit.building;
  ThingInfo* visitor = visit.visitor;
  YBUnit* unit = Unit(visitor);
  ASSERT_TRUE(building->Contains(unit));

  GroupPointer out(new YBCommandGotoGroup(bot, task, 2, 12));
  out->AddMember(unit, true);
  EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(unit->GetID(), false), Leave(building->GetID()),
                                                   Peek(out->FollowUpPackage)}));
  Deliver(recorder.sent);
  const auto leaving = [&] {
    const PsychicPlanItem* step = GetCurrMove(visitor->Tid);
    return step != nullptr && step->Action == OrderKind::kLeave && (visitor->Status & kContainedBit) != 0;
  };
  for (int32_t frame = 0; frame < 60 && !leaving(); ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  ASSERT_TRUE(leaving());
  EXPECT_TRUE(out->Holds(unit));
  out->IssueToNew();
  EXPECT_TRUE(recorder.sent.empty());

  // Out of the building it walks on under the follow-up, still the group's.
  for (int32_t frame = 0; frame < 200 && (visitor->Status & kContainedBit) != 0; ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  ASSERT_EQ(visitor->Status & kContainedBit, 0u);
  for (int32_t frame = 0; frame < 60 && !out->Holds(unit); ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_TRUE(out->Holds(unit));
  out->IssueToNew();
  EXPECT_TRUE(recorder.sent.empty());
}

// A member knocked down, falling or lying, carries out nothing: neither a
// group made afresh for it (as a flee is, each frame) nor the renewal of
// its group's order sends it anything until it stands again. Nor is one
// held in custody sent its group's order again until it is let go: a
// looter arrested mid-loot was sent the loot at every renewal while the
// officers walked it away.
TEST_F(CommandGroupTest, AMemberKnockedDownOrInCustodyIsSentNothingUntilItIsFree) {
  struct Case {
    const char* name;
    int32_t move;
    uint32_t status;
  };
  const Case cases[] = {
      {"falling", kMoveFalling, 0}, {"lying", kMoveLying, 0}, {"in custody", 0, kOutOfActionBit}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    YBUnit* member = MakeMember(6, 6);
    member->Info->MoveNumber = test.move;
    member->Info->Status |= test.status;
    recorder.sent.clear();
    GroupPointer group(new YBCommandGotoGroup(bot, task, 12, 12));
    // Joining sends the order at once to a unit in custody still; only the
    // renewal is at stake for it.
    group->AddMember(member, test.status == 0);
    group->IssueToNew();
    EXPECT_TRUE(recorder.sent.empty());
    member->Info->MoveNumber = 0;
    member->Info->Status &= ~test.status;
    group->IssueToNew();
    EXPECT_EQ(recorder.sent, (std::vector<SentOrder>{Select(0, false), Select(member->GetID(), true),
                                                     Peek(group->Package)}));
  }
}

// A crew set to hold a point where it already stands is given the order
// once; standing there, it is not sent it again each time the group's
// order is renewed.
TEST_F(CommandGroupTest, AUnitAtThePointItHoldsIsOrderedThereOnceAndNotAgain) {
  std::unique_ptr<YBCommandGotoGroup, tObjectDestroyer> hold(new YBCommandGotoGroup(bot, task, 7, 9));
  hold->ArrivalReach = YBCommandGotoGroup::kAroundThePoint;
  YBUnit* officer = MakeMember(8, 9);
  ASSERT_NE(officer, nullptr);
  hold->AddMember(officer);
  ASSERT_TRUE(hold->HasArrived(*officer));
  const SentOrder go = Take(GenerateGotoOrder(kPolice, 7, 9, false, false));
  hold->IssueToNew();
  EXPECT_EQ(std::count(recorder.sent.begin(), recorder.sent.end(), go), 1);
  recorder.sent.clear();
  hold->IssueToNew();
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CommandGroupTest, AnEnterGroupsOrdersPutItsUnitsIntoTheBuilding) {
  const PubVisit visit = SendIntoThePub();
  ASSERT_NE(visit.building, nullptr);
  ASSERT_NE(visit.visitor, nullptr);
  YBBuilding* building = visit.building;
  ThingInfo* visitor = visit.visitor;
  EXPECT_TRUE(building->Contains(Unit(visitor)));
  EXPECT_NE(visitor->Status & kContainedBit, 0u);
  EXPECT_EQ(controller->GetContainerOf(Unit(visitor)), building);
}

}  // namespace
}  // namespace bot_testing
