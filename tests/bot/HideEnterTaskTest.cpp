// The hide and enter tasks: spreading a crew over the homes of some sectors
// while its rats burgle the empty ones, and taking a crew into given
// buildings or vehicles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/YBCommandThingGroup.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskEnter.h"
#include "bot/YBTaskHide.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/world/PsychicPlanItem.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

using PropositionPointer = std::unique_ptr<YBProposition, tObjectDestroyer>;

class HideEnterTaskTest : public SupporterTest {
 protected:
  // Lists a thing as held by a container, as the logic's record does once
  // it went in.
  static void Hold(ThingInfo* container, int32_t id) { static_cast<ContainerInfo*>(container)->AddContainedID(id); }
  static void Release(ThingInfo* container, int32_t id) {
    static_cast<ContainerInfo*>(container)->RemoveContainedID(id);
  }
  YBCommandEnterBuildingGroup* HomeGroup(const YBTask& task, const ThingInfo* home) const {
    for (int32_t index = 0; index < task.State->count; ++index) {
      auto* group = dynamic_cast<YBCommandEnterBuildingGroup*>((*task.State)[index]);
      if (group != nullptr && group->Target == controller->GetThing(home->Tid)) {
        return group;
      }
    }
    return nullptr;
  }
  static int32_t BurgleGroupCount(const YBTask& task) {
    int32_t count = 0;
    for (int32_t index = 0; task.State != nullptr && index < task.State->count; ++index) {
      count += dynamic_cast<YBCommandBurgleGroup*>((*task.State)[index]) != nullptr ? 1 : 0;
    }
    return count;
  }
};

// ---- Hide ----

TEST_F(HideEnterTaskTest, SectorsWithoutHomesLeaveTheUnitsIdle) {
  ASSERT_NE(Pub(18, 4), nullptr);
  ASSERT_NE(Home(6, 4), nullptr);
  YBUnit* unit = Fan(16, 8);
  for (const char* sectors : {"1", "5,6", "40"}) {
    SCOPED_TRACE(sectors);
    auto* task = AddTask<YBTaskHide>("Hide " + IdsOf({unit}) + " " + sectors);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->Compute());
    EXPECT_EQ(task->State->count, 0);
    EXPECT_EQ(unit->Group, nullptr);
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_FALSE(task->IsFinished());
    bot->RemoveTask(task);
    DestroyObject(task);
  }
  // No Sectors at all: the task does not start.
  auto* none = AddTask<YBTaskHide>("Hide " + IdsOf({unit}));
  EXPECT_FALSE(none->Start());
}

// An idle unit goes to the home where -(distance squared) x (members + 1)
// is highest; a home whose first occupant is an enemy unit is never chosen.
TEST_F(HideEnterTaskTest, IdleUnitsGoToTheNearestHomeNotHeldByAnEnemy) {
  ThingInfo* near = Home(4, 4);
  ThingInfo* far = Home(4, 9);
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  YBUnit* first = Fan(8, 4);   // 16 from near, 41 from far
  YBUnit* second = Fan(8, 6);  // 20 x 2 = 40 from near, 25 from far
  auto* task = AddTask<YBTaskHide>("Hide " + IdsOf({first, second}) + " 0");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 2);
  EXPECT_EQ(first->Group, HomeGroup(*task, near));
  EXPECT_EQ(second->Group, HomeGroup(*task, far));
  EXPECT_EQ(SentOfKind(OrderKind::kEnter).size(), 2u);

  // An enemy in the near home: a newcomer goes to the far one.
  YBUnit* enemy = Fan(30, 30, kSkin, kRivals);
  Hold(near, enemy->GetID());
  YBUnit* third = Fan(5, 4);
  task->Assignment->Append(third->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(third->Group, HomeGroup(*task, far));
  // A friend in the far home does not keep anyone out; with the far home
  // held by an enemy too, a newcomer stays idle.
  YBUnit* friendly = Fan(30, 31);
  Hold(far, friendly->GetID());
  YBUnit* fourth = Fan(5, 5);
  task->Assignment->Append(fourth->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(fourth->Group, HomeGroup(*task, far));
  Release(far, friendly->GetID());
  Hold(far, enemy->GetID());
  YBUnit* fifth = Fan(5, 6);
  task->Assignment->Append(fifth->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(fifth->Group, nullptr);
}

class HideRatTest : public HideEnterTaskTest {
 protected:
  void SetUp() override {
    HideEnterTaskTest::SetUp();
    home = Home(4, 4);
    ASSERT_NE(home, nullptr);
    skin = Fan(8, 8);
    rat = Fan(9, 8, kRat);
    task = AddTask<YBTaskHide>("Hide " + IdsOf({skin, rat}) + " 0");
    ASSERT_NE(task, nullptr);
    // Both go for the home; then the rat leaves the enter group to burgle
    // the empty home the skin is heading for.
    ASSERT_TRUE(task->Compute());
    ASSERT_EQ(rat->Group, HomeGroup(*task, home));
    recorder.sent.clear();
    ASSERT_TRUE(task->Compute());
  }
  YBCommandBurgleGroup* Burgling() const { return dynamic_cast<YBCommandBurgleGroup*>(rat->Group); }

  ThingInfo* home = nullptr;
  YBUnit* skin = nullptr;
  YBUnit* rat = nullptr;
  YBTaskHide* task = nullptr;
};

TEST_F(HideRatTest, ARatBurglesAnEmptyHomeOthersAreHeadingFor) {
  ASSERT_NE(Burgling(), nullptr);
  EXPECT_EQ(Burgling()->Target, controller->GetThing(home->Tid));
  EXPECT_EQ(skin->Group, HomeGroup(*task, home));
  // The burgle group is kept in the started state.
  EXPECT_EQ(BurgleGroupCount(*task), 1);
  const std::vector<SentOrder> burgle = SentOfKind(OrderKind::kBurgle);
  ASSERT_EQ(burgle.size(), 1u);
  EXPECT_EQ(burgle[0], Take(GenerateBurgleOrder(kFans, home->Tid, false, false)));
  // Once in, alone, it keeps burgling.
  Hold(home, rat->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_NE(Burgling(), nullptr);
}

// A rat loaded while burgling goes on with the burgle it was sent on: its
// group comes back and nothing is sent again, where a task made afresh
// would send it to burgle anew.
TEST_F(HideRatTest, ARatStartedAgainFromItsPlayStateGoesOnBurgling) {
  ASSERT_NE(Burgling(), nullptr);
  task = dynamic_cast<YBTaskHide*>(ContinueInFreshTask(bot, task));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(BurgleGroupCount(*task), 1);
  ASSERT_NE(Burgling(), nullptr);
  EXPECT_EQ(Burgling()->Target, controller->GetThing(home->Tid));
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_NE(Burgling(), nullptr);
}

TEST_F(HideRatTest, ARatIsReleasedWhenItsBuildingHoldsTwoThings) {
  Hold(home, rat->GetID());
  Hold(home, skin->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(Burgling(), nullptr);
  EXPECT_EQ(BurgleGroupCount(*task), 0);
  // Released, it is placed again like any idle unit.
  EXPECT_EQ(rat->Group, HomeGroup(*task, home));
}

TEST_F(HideRatTest, ARatGivesUpWhenNobodyHeadsForTheHomeAnyMore) {
  HomeGroup(*task, home)->RemoveMember(skin);
  skin->Group = nullptr;
  task->Assignment->RemoveAll(skin->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(BurgleGroupCount(*task), 0);
  EXPECT_EQ(rat->Group, HomeGroup(*task, home));
}

// Stopping, or freeing the task after its crew was taken away, leaves no
// burgle group alive and no rat pointing at one.
TEST_F(HideRatTest, StopAndFreeLeaveNoBurgleGroupBehind) {
  ASSERT_NE(Burgling(), nullptr);
  ASSERT_TRUE(task->Stop());
  EXPECT_EQ(rat->Group, nullptr);
  EXPECT_EQ(rat->GetTask(), nullptr);
  // Burgling again, then the crew is taken away and the task freed.
  ASSERT_TRUE(task->Compute());
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(Burgling(), nullptr);
  task->Assign(nullptr);
  EXPECT_EQ(rat->Group, nullptr);
  bot->RemoveTask(task);
  DestroyObject(task);
  EXPECT_EQ(rat->Group, nullptr);
  EXPECT_EQ(rat->GetTask(), nullptr);
}

TEST_F(HideRatTest, FreeingABurglingTaskLeavesNoRatPointingAtItsGroup) {
  ASSERT_NE(Burgling(), nullptr);
  bot->RemoveTask(task);
  DestroyObject(task);
  EXPECT_EQ(rat->Group, nullptr);
  EXPECT_EQ(skin->Group, nullptr);
}

// Through the logic: the rat leaves the skin's way to the empty home and
// takes up burgling it.
TEST_F(HideEnterTaskTest, ARatTakesUpBurglingAnEmptyHomeThroughTheLogic) {
  ThingInfo* home = Home(4, 4);
  ASSERT_NE(home, nullptr);
  YBUnit* skin = Made("UnitSkin", 9, 9);
  YBUnit* rat = Made("UnitRat", 10, 9);
  ASSERT_EQ(rat->Info->Gfx, kRat);
  auto* task = AddTask<YBTaskHide>("Hide " + IdsOf({skin, rat}) + " 0");
  ASSERT_NE(task, nullptr);
  for (int32_t frame = 0; frame < 3; ++frame) {
    Frame();
  }
  ASSERT_NE(dynamic_cast<YBCommandBurgleGroup*>(rat->Group), nullptr);
  const PsychicPlanItem* step = GetCurrMove(rat->GetID());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Action, OrderKind::kBurgle);
  EXPECT_EQ(step->Param1, home->Tid);
  EXPECT_EQ(skin->Group, HomeGroup(*task, home));
}

// ---- Enter ----

// Each idle unit goes to the target where d^2 / (members + 1) is largest:
// the farthest, eased by those already going there.
TEST_F(HideEnterTaskTest, EachUnitGoesToTheFartherTargetWeightedByThoseGoing) {
  ThingInfo* pub = Pub(4, 4);
  ThingInfo* car = Car(30, 6);
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(car, nullptr);
  const YBThing* pubRecord = controller->GetThing(pub->Tid);
  const YBThing* carRecord = controller->GetThing(car->Tid);
  ASSERT_EQ(pubRecord->GetX(), 4);
  ASSERT_EQ(carRecord->GetX(), 30);
  // first: pub 40, car 400 -> car; second: pub 148, car 196 / 2 -> pub;
  // third: pub 260 / 2, car 100 / 2 -> pub.
  YBUnit* first = Fan(10, 6);
  YBUnit* second = Fan(16, 6);
  YBUnit* third = Fan(20, 6);
  auto* task = AddTask<YBTaskEnter>("Enter " + IdsOf({first, second, third}) + " " + std::to_string(pub->Tid) +
                                    "," + std::to_string(car->Tid));
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 2);
  auto* pubGroup = dynamic_cast<YBCommandEnterBuildingGroup*>((*task->State)[0]);
  auto* carGroup = dynamic_cast<YBCommandEnterVehicleGroup*>((*task->State)[1]);
  ASSERT_NE(pubGroup, nullptr);
  ASSERT_NE(carGroup, nullptr);
  EXPECT_EQ(first->Group, carGroup);
  EXPECT_EQ(second->Group, pubGroup);
  EXPECT_EQ(third->Group, pubGroup);
  EXPECT_EQ(SentOfKind(OrderKind::kEnter).size(), 3u);
}

TEST_F(HideEnterTaskTest, ADestroyedTargetsGroupGoesAndItsPositionStaysEmpty) {
  ThingInfo* pub = Pub(4, 4);
  ThingInfo* car = Car(30, 6);
  YBUnit* unit = Fan(10, 6);
  auto* task = AddTask<YBTaskEnter>("Enter " + IdsOf({unit}) + " " + std::to_string(pub->Tid) + "," +
                                    std::to_string(car->Tid) + ",999");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 2);
  auto* pubGroup = dynamic_cast<YBCommandThingGroup*>((*task->State)[0]);
  ASSERT_EQ(unit->Group, (*task->State)[1]);
  car->Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 2);
  EXPECT_EQ((*task->State)[1], nullptr);
  EXPECT_EQ(unit->Group, pubGroup);
  // Later calls walk past the empty position.
  ASSERT_TRUE(task->Compute());
  EXPECT_FALSE(task->IsFinished());
}

TEST_F(HideEnterTaskTest, DoneWhenEveryUnitIsInsideATargetBuildingNotAVehicle) {
  ThingInfo* pub = Pub(4, 4);
  ThingInfo* car = Car(30, 6);
  YBUnit* first = Fan(10, 6);
  YBUnit* second = Fan(11, 6);
  auto* task = AddTask<YBTaskEnter>("Enter " + IdsOf({first, second}) + " " + std::to_string(pub->Tid) + "," +
                                    std::to_string(car->Tid));
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->IsFinished());
  Hold(pub, first->GetID());
  Hold(car, second->GetID());
  EXPECT_FALSE(task->IsFinished());
  Release(car, second->GetID());
  Hold(pub, second->GetID());
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(HideEnterTaskTest, AnEnterTaskTakesItsCrewIntoThePubThroughTheLogic) {
  ThingInfo* pub = Pub(8, 8);
  ASSERT_NE(pub, nullptr);
  YBUnit* first = Made("UnitSkin", 2, 2);
  YBUnit* second = Made("UnitSkin", 3, 2);
  auto* task = AddTask<YBTaskEnter>("Enter " + IdsOf({first, second}) + " " + std::to_string(pub->Tid));
  ASSERT_NE(task, nullptr);
  int32_t frame = 0;
  for (; frame < 400 && !task->IsFinished(); ++frame) {
    Frame();
  }
  EXPECT_TRUE(task->IsFinished()) << "not inside after " << frame << " frames";
  EXPECT_NE(InfoOf(first).Status & kStatusContained, 0u);
  EXPECT_NE(InfoOf(second).Status & kStatusContained, 0u);
}

TEST_F(HideEnterTaskTest, TheEnterPropositionNeedsATargetStandingWhereTheCrewIsOrHeads) {
  ThingInfo* pub = Pub(4, 4);       // sector 0
  ThingInfo* car = Car(30, 30);     // sector 7
  ThingInfo* trashed = Pub(18, 4);  // sector 1
  trashed->MoveNumber = kMoveTrashed;
  ASSERT_EQ(controller->GetSectorID(controller->GetThing(car->Tid)), 7);
  struct Case {
    std::vector<int32_t> targets;
    int16_t sector;
    int16_t destination;
    bool applies;
  };
  const Case cases[] = {
      {{pub->Tid}, 0, 0, true},
      {{pub->Tid}, 3, 0, true},
      {{pub->Tid}, 3, 3, false},
      {{999, car->Tid}, 6, 7, true},
      {{trashed->Tid}, 1, 1, false},
      {{}, 0, 0, false},
  };
  for (const Case& c : cases) {
    const YBIdentifierList targets(c.targets);
    SCOPED_TRACE(targets.ToText() + " from " + std::to_string(c.sector) + " to " + std::to_string(c.destination));
    YBCrew* crew = Crew(1, kFans, c.sector, c.destination);
    SituationPointer root = Root({crew});
    PropositionPointer proposition(new YBPropositionEnter(&targets));
    YBSituation* child = proposition->Apply(root.get(), crew);
    if (child != nullptr) {
      proposition.release();
    }
    ASSERT_EQ(child != nullptr, c.applies);
    if (child != nullptr) {
      EXPECT_EQ(child->GetMovedCrew()->Sector, c.sector);
      EXPECT_EQ(child->GetMovedCrew()->Destination, c.destination);
    }
  }
}

}  // namespace
}  // namespace bot_testing
