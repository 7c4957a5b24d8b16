// The police arrest, gas and check tasks and their propositions on the
// small logic level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBCriminal.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBTaskArrest.h"
#include "bot/YBTaskCheck.h"
#include "bot/YBTaskGas.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

using PropositionPointer = std::unique_ptr<YBProposition, tObjectDestroyer>;

class PoliceArrestTaskTest : public PoliceTest {
 protected:
  static void Arrest(YBUnit* unit) { unit->Info->Status |= kStatusArrested; }
  static void LayDown(YBUnit* unit) { unit->Info->MoveNumber = kMoveLying; }
  static void MoveTo(YBUnit* unit, int32_t x, int32_t y) {
    unit->Info->X = x;
    unit->Info->Y = y;
  }
  void Imprison(YBUnit* unit) {
    auto* prison = dynamic_cast<YBContainer*>(controller->GetPoliceBase());
    ASSERT_NE(prison, nullptr);
    prison->GetContainerInfo()->AddContainedID(unit->GetID());
  }
  YBTaskArrest* StartArrest(const std::vector<YBUnit*>& squad, const std::string& targets) {
    auto* task = AddTask<YBTaskArrest>("Arrest " + IdsOf(squad) + " " + targets + " 0");
    EXPECT_TRUE(task->Start());
    return task;
  }
  template <typename Group>
  static std::vector<Group*> GroupsOf(const YBTask* task) {
    std::vector<Group*> groups;
    for (int32_t index = 0; task->State != nullptr && index < task->State->count; ++index) {
      if (auto* group = dynamic_cast<Group*>((*task->State)[index]); group != nullptr) {
        groups.push_back(group);
      }
    }
    return groups;
  }
};

// ---- Arrest ----

TEST_F(PoliceArrestTaskTest, AnArrestWithoutAPrisonOrTargetsDoesNotStart) {
  YBUnit* officer = Police(8, 8);
  YBUnit* rioter = Rioter(6, 6);
  const std::string squad = IdsOf({officer});
  // No police base and no prison thing.
  auto* noPrison = AddTask<YBTaskArrest>("Arrest " + squad + " " + IdsOf({rioter}) + " 0");
  EXPECT_FALSE(noPrison->IsStarted());
  EXPECT_FALSE(noPrison->Start());
  EXPECT_FALSE(noPrison->IsStarted());
  ASSERT_NE(MakePoliceBase(), nullptr);
  auto* noTargets = AddTask<YBTaskArrest>("Arrest " + squad);
  EXPECT_FALSE(noTargets->Start());
  // A named prison that exists is taken over the police base.
  auto* named = AddTask<YBTaskArrest>("Arrest " + squad + " " + IdsOf({rioter}) + " " +
                                      std::to_string(Make("Pub01-Bulldog", 30, 6)->Tid));
  ASSERT_TRUE(named->Start());
  EXPECT_NE(named->PrisonRecord, controller->GetPoliceBase());
  auto groups = GroupsOf<YBCommandArrestUnitGroup>(named);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Prison, named->PrisonRecord);
}

TEST_F(PoliceArrestTaskTest, AnArrestIsFinishedWhenEveryKnownTargetIsArrestedOutsideThePrison) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* officer = Police(8, 8);
  struct Case {
    const char* name;
    std::function<std::string(YBUnit* target)> setUp;
    bool finished;
  };
  const Case cases[] = {
      {"every target gone", [](YBUnit*) { return std::string("900,901"); }, true},
      {"a target standing", [](YBUnit* target) { return std::to_string(target->GetID()) + ",900"; }, false},
      {"arrested",
       [](YBUnit* target) {
         Arrest(target);
         return std::to_string(target->GetID());
       },
       true},
      {"arrested and in the prison",
       [this](YBUnit* target) {
         Arrest(target);
         Imprison(target);
         return std::to_string(target->GetID());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBUnit* target = Rioter(6, 6);
    YBTaskArrest* task = StartArrest({officer}, c.setUp(target));
    EXPECT_EQ(task->IsFinished(), c.finished);
  }
}

TEST_F(PoliceArrestTaskTest, NoIdleUnitJoinsTheGroupOfAnArrestedTarget) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* officer = Police(8, 8);
  YBUnit* arrested = Rioter(6, 6);
  Arrest(arrested);
  YBTaskArrest* task = StartArrest({officer}, std::to_string(arrested->GetID()));
  ASSERT_EQ(GroupsOf<YBCommandArrestUnitGroup>(task).size(), 1u);
  EXPECT_TRUE(task->Compute());
  EXPECT_EQ(officer->Group, nullptr);
  EXPECT_TRUE(recorder.sent.empty());
  // Another target standing takes the unit.
  YBUnit* standing = Rioter(10, 10);
  task->SetProperty(1, IdsOf({arrested, standing}).c_str());
  EXPECT_TRUE(task->Compute());
  ASSERT_NE(officer->Group, nullptr);
  EXPECT_EQ(static_cast<YBCommandArrestUnitGroup*>(officer->Group)->Target, standing);
  EXPECT_FALSE(recorder.sent.empty());
}

// A looter who went into a building cannot be reached: its group lets its
// officer go and no idle officer joins it until it comes out.
TEST_F(PoliceArrestTaskTest, ATargetInsideABuildingHoldsNoOfficerUntilItComesOut) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* officer = Police(8, 8);
  YBUnit* looter = Rioter(6, 6);
  YBTaskArrest* task = StartArrest({officer}, std::to_string(looter->GetID()));
  EXPECT_TRUE(task->Compute());
  ASSERT_NE(officer->Group, nullptr);
  looter->Info->Status |= kStatusContained;
  recorder.sent.clear();
  for (int32_t call = 0; call < 3; ++call) {
    EXPECT_TRUE(task->Compute());
    EXPECT_EQ(officer->Group, nullptr);
  }
  EXPECT_EQ(GroupsOf<YBCommandArrestUnitGroup>(task).size(), 1u);
  EXPECT_FALSE(task->IsFinished());
  looter->Info->Status &= ~kStatusContained;
  EXPECT_TRUE(task->Compute());
  ASSERT_NE(officer->Group, nullptr);
  EXPECT_EQ(static_cast<YBCommandArrestUnitGroup*>(officer->Group)->Target, looter);
}

TEST_F(PoliceArrestTaskTest, GroupsOfImprisonedTargetsLetGoAndGroupsOfGoneTargetsGo) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* first = Police(8, 8);
  YBUnit* second = Police(9, 8);
  YBUnit* jailed = Rioter(6, 6);
  YBUnit* dying = Rioter(10, 10);
  YBTaskArrest* task = StartArrest({first, second}, IdsOf({jailed, dying}));
  EXPECT_TRUE(task->Compute());
  auto groups = GroupsOf<YBCommandArrestUnitGroup>(task);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->GetMemberCount() + groups[1]->GetMemberCount(), 2);
  Arrest(jailed);
  Imprison(jailed);
  dying->Info->Hp = 0.0f;
  EXPECT_TRUE(task->Compute());
  groups = GroupsOf<YBCommandArrestUnitGroup>(task);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Target, jailed);
  EXPECT_EQ(groups[0]->GetMemberCount(), 0);
  // The jailed target's group is arrested already: nobody joins it.
  EXPECT_EQ(first->Group, nullptr);
  EXPECT_EQ(second->Group, nullptr);
}

// Started again after a load, an arrest makes the groups it had: a gone
// target's group, dropped before the save, does not come back ahead of the
// others and take their saved members.
TEST_F(PoliceArrestTaskTest, AnArrestStartedAgainFromItsPlayStateMakesTheGroupsItHad) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* officer = Police(8, 8);
  YBUnit* dying = Rioter(10, 10);
  YBUnit* standing = Rioter(6, 6);
  YBTaskArrest* task = StartArrest({officer}, IdsOf({dying, standing}));
  dying->Info->Hp = 0.0f;
  EXPECT_TRUE(task->Compute());
  ASSERT_EQ(GroupsOf<YBCommandArrestUnitGroup>(task).size(), 1u);
  YBPlayFields saved;
  task->SavePlay(saved);
  ASSERT_TRUE(StartAgainFromItsPlayState(task));
  const auto groups = GroupsOf<YBCommandArrestUnitGroup>(task);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Target, standing);
  // A play state without the groups (an older save) makes them afresh.
  task->Stop();
  YBPlayFields older;
  older.Values.assign(saved.Values.begin(), saved.Values.begin() + 3);
  task->LoadPlay(older);
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(GroupsOf<YBCommandArrestUnitGroup>(task).size(), 2u);
}

TEST_F(PoliceArrestTaskTest, TheArrestScoreWeighsConsciousnessNearnessAndCrime) {
  YBThing* prison = MakePoliceBase();
  ASSERT_NE(prison, nullptr);
  YBUnit* officer = Police(10, 10);
  YBUnit* helper = Police(11, 10);
  YBUnit* target = Rioter(6, 6);
  target->GetUnitInfo()->Cons = 0.25f;
  YBTaskArrest* task = StartArrest({officer, helper}, std::to_string(target->GetID()));
  auto* group = GroupsOf<YBCommandArrestUnitGroup>(task).at(0);
  // Unit to target: 4, 4 apart, 32 squared; the prison's entrance from the
  // target by its own coordinates.
  const float prisonDistance =
      std::sqrt(static_cast<float>((prison->GetX() - 6) * (prison->GetX() - 6) +
                                   (prison->GetY() - 6) * (prison->GetY() - 6)));
  const float plain = 0.75f * (10.0f / 33.0f + 10.0f / (prisonDistance + 1.0f));
  EXPECT_FLOAT_EQ(task->GetScore(group, officer), plain);
  controller->AddCriminal(target, 1.0f);
  const float crime = controller->GetCriminal(target->GetID())->Crime;
  ASSERT_GT(crime, 0.0f);
  const float withCrime = plain + static_cast<float>(2.0 / std::numbers::pi * std::atan(crime));
  EXPECT_FLOAT_EQ(task->GetScore(group, officer), withCrime);
  // A member already in the group halves what the next one adds.
  group->AddMember(helper);
  EXPECT_FLOAT_EQ(task->GetScore(group, officer), withCrime / 2.0f);
}

TEST_F(PoliceArrestTaskTest, IdleUnitsJoinTheBestGroupWithImmediateOrders) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* near = Rioter(6, 6);
  YBUnit* far = Rioter(6, 20);
  std::vector<YBUnit*> squad = {Police(7, 6), Police(8, 6), Police(9, 6)};
  YBTaskArrest* task = StartArrest(squad, IdsOf({near, far}));
  auto groups = GroupsOf<YBCommandArrestUnitGroup>(task);
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups[1]->Target, far);
  // Before the first joins, the near target is worth more to each of them.
  for (YBUnit* unit : squad) {
    EXPECT_GT(task->GetScore(groups[0], unit), task->GetScore(groups[1], unit));
  }
  EXPECT_TRUE(task->Compute());
  // The first two go to the near target; shared by two, it is worth less
  // to the third than the far one.
  EXPECT_EQ(groups[0]->Members, (std::vector<YBUnit*>{squad[0], squad[1]}));
  EXPECT_EQ(groups[1]->Members, std::vector<YBUnit*>{squad[2]});
  // Each joined with its own order at once.
  EXPECT_FALSE(recorder.sent.empty());
  recorder.sent.clear();
  EXPECT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(PoliceArrestTaskTest, ATaskMadeFromTextStartsWithItsBotsGroups) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* officer = Police(8, 8);
  YBUnit* rioter = Rioter(6, 6);
  // Made before it has a bot, as a level's script makes it.
  YBTask* task = YBTask::CreateFromText(("Arrest " + IdsOf({officer}) + " " + IdsOf({rioter}) + " 0").c_str());
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->IsStarted());
  bot->AddTask(task);
  bot->RunTasks();
  ASSERT_NE(officer->Group, nullptr);
  EXPECT_EQ(officer->Group->Bot, bot);
  EXPECT_FALSE(recorder.sent.empty());
}

// ---- Gas ----

TEST_F(PoliceArrestTaskTest, AGasTaskWithoutStandingTargetsMakesNoGroup) {
  YBUnit* thrower = Police(8, 8, kRiotSquad);
  struct Case {
    const char* name;
    std::function<std::string()> targets;
  };
  const Case cases[] = {
      {"targets gone", [] { return std::string("900,901"); }},
      {"targets lying",
       [this] {
         YBUnit* first = Rioter(6, 6);
         YBUnit* second = Rioter(7, 6);
         LayDown(first);
         LayDown(second);
         return IdsOf({first, second});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* task = AddTask<YBTaskGas>("Gas " + IdsOf({thrower}) + " " + c.targets());
    ASSERT_TRUE(task->Start());
    EXPECT_FALSE(task->Compute());
    EXPECT_EQ(task->State->count, 0);
    EXPECT_TRUE(task->IsFinished());
    EXPECT_EQ(thrower->Group, nullptr);
  }
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(PoliceArrestTaskTest, OfTwoRiotSquadUnitsOnlyTheFirstThrowsAndOnlyOnce) {
  YBUnit* constable = Police(8, 8);
  YBUnit* first = Police(9, 8, kRiotSquad);
  YBUnit* second = Police(10, 8, kRiotSquad);
  YBUnit* standing = Rioter(6, 6);
  YBUnit* lying = Rioter(20, 20);
  LayDown(lying);
  auto* task = AddTask<YBTaskGas>("Gas " + IdsOf({constable, first, second}) + " " + IdsOf({standing, lying}));
  ASSERT_TRUE(task->Start());
  EXPECT_TRUE(task->Compute());
  auto groups = GroupsOf<YBCommandGasGroup>(task);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Members, std::vector<YBUnit*>{first});
  EXPECT_EQ(second->Group, nullptr);
  EXPECT_FALSE(recorder.sent.empty());
  EXPECT_FALSE(task->IsFinished());
  // A gas task that has thrown answers false from then on.
  recorder.sent.clear();
  EXPECT_FALSE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
  LayDown(standing);
  EXPECT_TRUE(task->IsFinished());
}

// ---- Check ----

// An officer that entered the target's sector has not looked at it yet:
// the sector is wide, and the looters the check is for stand at the thing.
TEST_F(PoliceArrestTaskTest, ACheckEndsOnceAnOfficerStandsWithinSightOfTheTarget) {
  // The target stands on the first column of sector 1, its group there.
  YBUnit* target = Rioter(12, 6);
  YBUnit* officer = Police(2, 2);
  auto* task = AddTask<YBTaskCheck>("Check " + IdsOf({officer}) + " " + std::to_string(target->GetID()));
  ASSERT_TRUE(task->Start());
  EXPECT_FALSE(task->IsFinished());  // not yet in the group
  EXPECT_TRUE(task->Compute());
  ASSERT_NE(officer->Group, nullptr);
  EXPECT_EQ(officer->Group->GetX(), 12);
  struct Case {
    int32_t x, y;
    bool arrived;
  };
  for (const Case& c : {Case{11, 6, true}, Case{11, 7, true}, Case{15, 10, true}, Case{20, 10, false},
                        Case{17, 7, false}, Case{5, 5, false}}) {
    MoveTo(officer, c.x, c.y);
    EXPECT_EQ(task->IsFinished(), c.arrived) << c.x << "," << c.y;
  }
}

TEST_F(PoliceArrestTaskTest, ACheckOfAnUnknownTargetStartsWithoutAGroup) {
  YBUnit* officer = Police(2, 2);
  auto* task = AddTask<YBTaskCheck>("Check " + IdsOf({officer}) + " 900");
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(task->State->count, 0);
  EXPECT_TRUE(task->Compute());
  EXPECT_EQ(officer->Group, nullptr);
  EXPECT_FALSE(task->IsFinished());
}

// A gas or check task loaded after it made its group keeps the group's
// point, where its target stood, and sends nothing again: a gas task made
// afresh would throw a second time at where the target stands now, and a
// check would send its officer after the target instead of to where it was
// seen.
TEST_F(PoliceArrestTaskTest, AGasOrCheckStartedAgainFromItsPlayStateKeepsItsGroupsPoint) {
  struct Case {
    const char* kind;
    int32_t type;  // of the officer
    COrderPackage* (*order)(int32_t player, int32_t x, int32_t y, bool queue, bool fast);
  };
  for (const Case& c : {Case{"Gas", kRiotSquad, GenerateTearGasOrder}, Case{"Check", kConstable, GenerateGotoOrder}}) {
    SCOPED_TRACE(c.kind);
    YBUnit* target = Rioter(12, 6);
    YBUnit* officer = Police(2, 2, c.type);
    YBTask* task = AddTask<YBTask>(std::string(c.kind) + " " + IdsOf({officer}) + " " + std::to_string(target->GetID()));
    ASSERT_TRUE(task->Start());
    task->Compute();
    ASSERT_NE(officer->Group, nullptr);
    ASSERT_EQ(officer->Group, task->GetFirstGroup());
    MoveTo(target, 30, 30);
    YBTask* fresh = ContinueInFreshTask(bot, task);
    ASSERT_NE(fresh, nullptr);
    recorder.sent.clear();
    fresh->Compute();
    EXPECT_TRUE(recorder.sent.empty());
    ASSERT_EQ(fresh->State->count, 1);
    ASSERT_EQ(officer->Group, fresh->GetFirstGroup());
    // The group's order aims at the saved point.
    EXPECT_EQ(Peek(officer->Group->Package), Take(c.order(kPolice, 12, 6, false, true)));
    bot->RemoveTask(fresh);
    DestroyObject(fresh);
  }
}

// ---- Propositions ----

TEST_F(PoliceArrestTaskTest, AnArrestPredictsTheTargetSenselessAndTheCrewBoundForThePrison) {
  YBThing* prison = MakePoliceBase();
  ASSERT_NE(prison, nullptr);
  const int32_t prisonSector = controller->GetSectorID(prison);
  struct Case {
    int16_t targetSector;
    bool applies;
  };
  for (const Case& c : {Case{1, true}, Case{2, false}}) {
    YBCrew* police = Crew(1, kPolice, 1, 1);
    YBCrew* target = Crew(2, kRioters, c.targetSector, c.targetSector);
    target->Crime = 0.5f;
    SituationPointer root = Root({police, target});
    YBPropositionArrest arrest(2, 0);
    YBProposition* tried = arrest.Copy();
    YBSituation* child = tried->Apply(root.get(), police);
    ASSERT_EQ(child != nullptr, c.applies) << c.targetSector;
    if (child == nullptr) {
      DestroyObject(tried);
      EXPECT_EQ(root->GetChildCount(), 0);
      continue;
    }
    EXPECT_EQ(child->GetMovedCrew()->FinalDestination, prisonSector);
    const YBCrew* arrested = child->FindCrew(2);
    ASSERT_NE(arrested, nullptr);
    EXPECT_NE(arrested, target);
    EXPECT_EQ(arrested->Consciousness, 0.0f);
    EXPECT_EQ(arrested->Crime, 0.0f);
    EXPECT_EQ(target->Crime, 0.5f);
  }
}

TEST_F(PoliceArrestTaskTest, AnArrestWithoutAPrisonPredictsNothing) {
  YBCrew* police = Crew(1, kPolice, 1, 1);
  SituationPointer root = Root({police, Crew(2, kRioters, 1, 1)});
  YBPropositionArrest arrest(2, 900);
  EXPECT_EQ(arrest.Apply(root.get(), police), nullptr);
  YBPropositionArrest itself(1, 900);
  EXPECT_EQ(itself.Apply(root.get(), police), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(PoliceArrestTaskTest, GasNeedsARiotSquadMeetingTheTarget) {
  constexpr uint32_t kRiot = 1u << 6;
  struct Case {
    const char* name;
    uint32_t specials;
    int16_t targetSector, targetDestination;
    bool applies;
  };
  const Case cases[] = {
      {"same sector", kRiot | 0x21, 1, 1, true},
      {"target heading for the crew's sector", kRiot, 4, 1, true},
      {"target in the crew's destination", kRiot, 2, 2, true},
      {"apart", kRiot, 5, 6, false},
      {"no riot squad", 0x21, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBCrew* police = Crew(1, kPolice, 1, 2, c.specials | 0x300);
    YBCrew* target = Crew(2, kRioters, c.targetSector, c.targetDestination);
    SituationPointer root = Root({police, target});
    YBPropositionGas gas(2);
    YBProposition* tried = gas.Copy();
    YBSituation* child = tried->Apply(root.get(), police);
    ASSERT_EQ(child != nullptr, c.applies);
    if (child == nullptr) {
      DestroyObject(tried);
      continue;
    }
    EXPECT_EQ(child->GetMovedCrew()->Specials, 0x300u);
    EXPECT_EQ(child->FindCrew(2)->Consciousness, 0.0f);
    EXPECT_EQ(target->Consciousness, 1.0f);
  }
}

// An objective of the police that proposes checking one thing.
class CheckObjective : public YBObjective {
 public:
  LumoList* CreatePropositions(YBSituation* situation) override {
    LumoList* list = YBObjective::CreatePropositions(situation);
    auto* check = new YBPropositionCheck(thing);
    check->SetPriority(1.0f);
    list->Append(check);
    return list;
  }
  float Evaluate(YBSituation*) override { return 0.0f; }
  int32_t GetKind() const override { return 16; }
  int32_t thing = 0;
};

TEST_F(PoliceArrestTaskTest, ACheckSendsTheCrewToTheThingUnlessItStandsAtACrime) {
  auto* objective = new CheckObjective;
  objective->SetID(static_cast<uint32_t>(kPolice));
  objective->Priority = 1.0f;
  objective->thing = Rioter(18, 6)->GetID();
  controller->GetObjectives()->Append(objective);
  ASSERT_EQ(controller->GetSectorID(controller->GetThing(objective->thing)), 1);
  struct Case {
    const char* name;
    int16_t sector;  // the police crew's
    // Another crew: its player, sector, destination and crime.
    int32_t player;
    int16_t otherSector, otherDestination;
    float crime;
    bool checks;
  };
  const Case cases[] = {
      {"in the thing's sector", 1, kRioters, 3, 3, 0.0f, true},
      {"elsewhere, rioters at the thing", 2, kRioters, 1, 1, 0.0f, true},
      {"elsewhere, rioters heading for the thing", 3, kRioters, 2, 1, 0.0f, true},
      {"elsewhere, nobody at the thing", 2, kRioters, 3, 3, 0.0f, false},
      {"elsewhere, a crew of no player at the thing", 2, 0, 1, 1, 0.0f, false},
      {"beside a criminal", 2, kRioters, 2, 1, 0.5f, false},
      {"beside a criminal in the thing's sector", 1, kRioters, 1, 1, 0.5f, false},
      {"in the thing's sector, its own side with a record beside", 1, kPolice, 1, 1, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBCrew* other = Crew(2, c.player, c.otherSector, c.otherDestination);
    other->Crime = c.crime;
    SituationPointer root = Root({Crew(1, kPolice, c.sector, c.sector), other});
    root->Ply = kPolice;
    root->Score(controller->GetObjectives());
    YBSituation* result = root->Expand(controller->GetObjectives());
    const YBCrew* moved = result->GetMovedCrew();
    if (!c.checks) {
      // One child: the passed copy.
      EXPECT_EQ(root->GetChildCount(), 1);
      EXPECT_EQ(moved, nullptr);
      continue;
    }
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->ID, 1u);
    const auto* check = dynamic_cast<const YBPropositionCheck*>(moved->GetProposition());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Thing, objective->thing);
    EXPECT_EQ(moved->Sector, 1);
    EXPECT_EQ(moved->Destination, 1);
    EXPECT_EQ(moved->FinalDestination, 1);
  }
}

// The latest alarm the police's patrols heard calls their crew from any
// sector though nobody is there to be caught, and keeps a crew standing at
// a crime off its beat: officers that turned from the alarm to a crime they
// passed patrolled their beat once it was over, and no officer ever came to
// the break-in. The crime is theirs first (the check does not apply there);
// an older alarm still waits for someone to catch.
TEST_F(PoliceArrestTaskTest, TheLatestAlarmCallsTheCrewFromAfar) {
  auto* patrol = new YBObjectivePatrol;
  patrol->SetProperty(0, "1");
  patrol->SetProperty(1, std::to_string(kPolice).c_str());
  patrol->SetProperty(4, "1");
  controller->GetObjectives()->Append(patrol);
  const int32_t older = Rioter(17, 6)->GetID();
  const int32_t latest = Rioter(18, 6)->GetID();
  ASSERT_EQ(controller->GetSectorID(controller->GetThing(latest)), 1);
  patrol->CheckList = {older, latest};
  struct Case {
    const char* name;
    float crime;  // of the rioters beside the police crew, in sector 2
    int32_t thing;
    bool calls;
    bool checks;
  };
  const Case cases[] = {
      {"the latest alarm, nobody at it", 0.0f, latest, true, true},
      {"the latest alarm, a crime beside", 0.5f, latest, true, false},
      {"an older alarm, nobody at it", 0.0f, older, false, false},
      {"an older alarm, a crime beside", 0.5f, older, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBCrew* police = Crew(1, kPolice, 2, 2);
    YBCrew* rioters = Crew(2, kRioters, 2, 2);
    rioters->Crime = c.crime;
    SituationPointer root = Root({police, rioters});
    // The patrol proposes each alarm's check, telling it whether its alarm
    // is the latest.
    std::unique_ptr<LumoList, tObjectDestroyer> proposed(patrol->CreatePropositions(root.get()));
    ASSERT_NE(proposed, nullptr);
    const YBPropositionCheck* check = nullptr;
    proposed->VisitItems([&](LumoNode* item) {
      const auto* one = dynamic_cast<const YBPropositionCheck*>(item);
      check = one != nullptr && one->Thing == c.thing ? one : check;
      return check != nullptr;
    });
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(YBPropositionCheck::CallsFromAfar(root.get(), police, c.thing, check->LatestAlarm), c.calls);
    YBProposition* tried = check->Copy();
    YBSituation* child = tried->Apply(root.get(), police);
    EXPECT_EQ(child != nullptr, c.checks);
    if (child == nullptr) {
      DestroyObject(tried);
    } else {
      EXPECT_EQ(child->GetMovedCrew()->Destination, 1);
    }
  }
}

// Officers guarding their beat where a criminal stands arrest him at the
// first realisation. Guarding a round and arresting the next scored as
// high as arresting now, and the guard, proposed after the arrest, won that
// tie round after round: the police walked back to their guard post beside
// rivals looting a building.
TEST_F(PoliceArrestTaskTest, OfficersOnTheirBeatArrestACriminalBesideThem) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  auto* patrol = new YBObjectivePatrol;
  patrol->SetProperty(0, "1");
  patrol->SetProperty(1, std::to_string(kPolice).c_str());
  patrol->SetProperty(2, "50");
  patrol->SetProperty(4, "0");
  controller->GetObjectives()->Append(patrol);
  YBUnit* officer = Police(6, 6);
  YBUnit* rioter = Rioter(9, 6);
  ASSERT_EQ(controller->GetSectorID(officer), 0);
  ASSERT_EQ(controller->GetSectorID(rioter), 0);
  ASSERT_NE(controller->AddCriminal(rioter, 10.0f), nullptr);
  // Three realisations at most: the controller realises every 16 calls.
  constexpr int32_t kCalls = 3 * 16;
  for (int32_t call = 0; call < kCalls && dynamic_cast<YBTaskArrest*>(officer->GetTask()) == nullptr; ++call) {
    controller->Compute();
    bot->RunTasks();
    ASSERT_TRUE(LogicCompute());
  }
  YBTask* task = officer->GetTask();
  const auto* arrest = dynamic_cast<const YBTaskArrest*>(task);
  ASSERT_NE(arrest, nullptr) << (task != nullptr ? task->GetText() : "no task");
  EXPECT_EQ(arrest->Targets->Values, std::vector<int32_t>{rioter->GetID()});
}

}  // namespace
}  // namespace bot_testing
