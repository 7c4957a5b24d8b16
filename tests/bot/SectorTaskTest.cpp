// The guard, loot, move and wait tasks and their propositions on the small
// logic level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBSector.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskGuard.h"
#include "bot/YBTaskLoot.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskWait.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

using SituationPointer = std::unique_ptr<YBSituation, tObjectDestroyer>;

class SectorTaskTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    bot = Bot(1);
    recorder.Attach(bot);
  }
  // A rat of player 1 at a cell.
  YBUnit* Rat(int32_t x, int32_t y) {
    ThingInfo* info = Make("UnitRat", x, y, 1);
    return info != nullptr ? Unit(info) : nullptr;
  }
  std::string IdsOf(const std::vector<YBUnit*>& units) const {
    std::string text;
    for (const YBUnit* unit : units) {
      text += (text.empty() ? "" : ",") + std::to_string(unit->GetID());
    }
    return text;
  }
  // A pub with money whose entrance lies in sector 7.
  YBBuilding* Pub(int32_t x, int32_t y, int32_t money) {
    ThingInfo* info = Make("Pub01-Bulldog", x, y);
    if (info == nullptr) {
      return nullptr;
    }
    static_cast<BuildingInfo*>(info)->Money = money;
    YBBuilding* building = controller->GetBuilding(info->Tid);
    EXPECT_EQ(controller->GetSectorID(building), 7);
    return building;
  }
  template <typename Kind>
  Kind* AddTask(const std::string& assignment, const char* property = nullptr) {
    auto* task = new Kind;
    bot->AddTask(task);
    task->SetProperty(0, assignment.c_str());
    if (property != nullptr) {
      task->SetProperty(1, property);
    }
    return task;
  }
  static YBCrew* Crew(int32_t player, int16_t sector, int16_t destination) {
    auto* crew = new YBCrew;
    crew->ID = 0;
    crew->Player = player;
    crew->Sector = sector;
    crew->Destination = crew->FinalDestination = destination;
    crew->Stamina = 0.75f;
    crew->Health = crew->Damage = 1.0f;
    return crew;
  }
  SituationPointer Root(YBCrew* crew) {
    SituationPointer root(new YBSituation);
    root->AddCrew(crew);
    const int32_t money[4] = {0, 100, 0, 0};
    root->SetMoney(money);
    root->RecomputeThreat();
    return root;
  }

  // Whether the loot applies to the crew, alone in a new root with 100 of
  // money; when it does, its child predicts the 300 of the pub in sector 7
  // on top. The child's crew owns the proposition, else it goes.
  void ExpectLootApplies(YBProposition* loot, YBCrew* crew, bool applies) {
    std::unique_ptr<YBProposition, tObjectDestroyer> proposition(loot);
    SituationPointer root = Root(crew);
    EXPECT_EQ(proposition->CanApply(root.get(), root->GetCrew(0)), applies);
    YBSituation* child = proposition->Apply(root.get(), root->GetCrew(0));
    ASSERT_EQ(child != nullptr, applies);
    if (child != nullptr) {
      proposition.release();
      EXPECT_EQ(child->GetMoney(1), 400);
    }
  }

  YBBot* bot = nullptr;
  OrderRecorder recorder;
};

TEST_F(SectorTaskTest, EachKindHasItsNumberCodeAndProperties) {
  struct Case {
    const char* className;
    int32_t kind;
    uint8_t code[3];
    std::vector<std::string> names;
    const char* text;
  };
  const Case cases[] = {
      {"YBTaskGuard", 19, {0xB0, 0x20, 0x20}, {"Assignment", "X", "Y"}, "Guard 4-5 7 -2"},
      {"YBTaskLoot", 7, {0x20, 0xB0, 0xFF}, {"Assignment", "Sector"}, "Loot 4-5 7"},
      {"YBTaskMove", 2, {0xB0, 0x50, 0x50}, {"Assignment", "Sector"}, "Move 4-5 7"},
      {"YBTaskWait", 1, {0x20, 0x20, 0x20}, {"Assignment"}, "Wait 4-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<YBTask, tObjectDestroyer> task(YBTask::CreateFromText(c.text));
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->GetClassName(), c.className);
    EXPECT_EQ(task->GetKind(), c.kind);
    uint8_t code[3] = {};
    task->GetCode(code);
    EXPECT_EQ(std::vector<uint8_t>(code, code + 3), std::vector<uint8_t>(c.code, c.code + 3));
    YBTextList names;
    YBTextList values;
    task->GetProperties(names, values);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(task->GetText(), c.text);
    EXPECT_EQ(task->IsKept(), true);
  }
}

TEST_F(SectorTaskTest, PropositionsHaveTheirKeysDescriptionsAndCopies) {
  struct Case {
    std::unique_ptr<YBProposition, tObjectDestroyer> proposition;
    int32_t kind;
    uint32_t key;
    const char* description;
  };
  Case cases[4];
  cases[0] = {std::unique_ptr<YBProposition, tObjectDestroyer>(new YBPropositionGuard(5)), 19, (19u << 16) ^ 5u,
              "Guard 5"};
  cases[1] = {std::unique_ptr<YBProposition, tObjectDestroyer>(new YBPropositionLoot(6)), 7, (7u << 16) ^ 6u, "Loot 6"};
  cases[2] = {std::unique_ptr<YBProposition, tObjectDestroyer>(new YBPropositionMove(3)), 2, (2u << 16) ^ 3u, "Move 3"};
  cases[3] = {std::unique_ptr<YBProposition, tObjectDestroyer>(new YBPropositionWait), 1, 1u << 16, "Wait"};
  for (Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(c.proposition->GetKind(), c.kind);
    EXPECT_EQ(c.proposition->GetKey(), c.key);
    EXPECT_EQ(c.proposition->GetDescription(), c.description);
    std::unique_ptr<YBProposition, tObjectDestroyer> copy(c.proposition->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetClassName(), c.proposition->GetClassName());
    EXPECT_EQ(copy->GetKey(), c.key);
  }
}

TEST_F(SectorTaskTest, APropositionMakesItsTaskOnce) {
  std::unique_ptr<YBProposition, tObjectDestroyer> wait(new YBPropositionWait);
  YBTask* task = wait->GetTask();
  ASSERT_NE(dynamic_cast<YBTaskWait*>(task), nullptr);
  EXPECT_EQ(wait->GetTask(), task);
  EXPECT_EQ(wait->GetTask(), task);
  std::unique_ptr<YBProposition, tObjectDestroyer> guard(new YBPropositionGuard(7));
  auto* guarding = dynamic_cast<YBTaskGuard*>(guard->GetTask());
  ASSERT_NE(guarding, nullptr);
  EXPECT_EQ(guarding->X, controller->GetSector(7)->X);
  EXPECT_EQ(guarding->Y, controller->GetSector(7)->Y);
  std::unique_ptr<YBProposition, tObjectDestroyer> move(new YBPropositionMove(4));
  auto* moving = dynamic_cast<YBTaskMove*>(move->GetTask());
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(moving->Sector, 4);
  EXPECT_EQ(move->GetTask(), moving);
}

// ---- Loot ----

TEST_F(SectorTaskTest, ALootTaskOnASectorWithoutBuildingsCannotStart) {
  YBUnit* rat = Rat(30, 30);
  auto* task = AddTask<YBTaskLoot>(IdsOf({rat}), "6");
  EXPECT_FALSE(task->Start());
  EXPECT_FALSE(task->IsStarted());
  EXPECT_TRUE(task->IsFinished());
  bot->RunTasks();
  EXPECT_FALSE(task->IsStarted());
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(SectorTaskTest, TasksMadeFromTextStartWithTheirBotsGroups) {
  ASSERT_NE(Pub(26, 26, 900), nullptr);
  const struct {
    const char* kind;
    int32_t x;
    const char* sector;
  } cases[] = {{"Loot", 25, "7"}, {"Move", 27, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    YBUnit* rat = Rat(c.x, 33);
    ASSERT_NE(rat, nullptr);
    // Made before it has a bot, as a level's script makes it.
    YBTask* task = YBTask::CreateFromText((std::string(c.kind) + " " + IdsOf({rat}) + " " + c.sector).c_str());
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->IsStarted());
    recorder.sent.clear();
    bot->AddTask(task);
    bot->RunTasks();
    ASSERT_NE(rat->Group, nullptr);
    EXPECT_EQ(rat->Group->Bot, bot);
    EXPECT_FALSE(recorder.sent.empty());
  }
}

TEST_F(SectorTaskTest, AnEmptiedBuildingsGroupIsDroppedAndItsUnitsJoinTheOthers) {
  YBBuilding* rich = Pub(26, 26, 900);
  YBBuilding* poor = Pub(31, 26, 100);
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(poor, nullptr);
  std::vector<YBUnit*> rats = {Rat(25, 33), Rat(26, 33), Rat(27, 33)};
  auto* task = AddTask<YBTaskLoot>(IdsOf(rats), "7");
  bot->RunTasks();
  ASSERT_EQ(task->State->count, 2);
  auto* richGroup = dynamic_cast<YBCommandLootBuildingGroup*>((*task->State)[0]);
  ASSERT_NE(richGroup, nullptr);
  EXPECT_EQ(richGroup->GetMemberCount(), 3);
  EXPECT_FALSE(recorder.sent.empty());
  static_cast<BuildingInfo*>(rich->Info)->Money = 0;
  bot->RunTasks();
  ASSERT_EQ(task->State->count, 1);
  auto* poorGroup = dynamic_cast<YBCommandLootBuildingGroup*>((*task->State)[0]);
  ASSERT_NE(poorGroup, nullptr);
  EXPECT_EQ(poorGroup->Target, poor);
  EXPECT_EQ(poorGroup->GetMemberCount(), 3);
  EXPECT_FALSE(task->IsFinished());
  static_cast<BuildingInfo*>(poor->Info)->Money = 0;
  bot->RunTasks();
  EXPECT_EQ(task->State->count, 0);
  EXPECT_TRUE(task->IsFinished());
  for (const YBUnit* rat : rats) {
    EXPECT_EQ(rat->Group, nullptr);
  }
}

TEST_F(SectorTaskTest, FiveMembersSendFurtherUnitsToAPoorerBuilding) {
  YBBuilding* rich = Pub(26, 26, 900);
  YBBuilding* poor = Pub(31, 26, 100);
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(poor, nullptr);
  std::vector<YBUnit*> rats;
  for (int32_t index = 0; index < 7; ++index) {
    rats.push_back(Rat(25 + index, 33));
  }
  AddTask<YBTaskLoot>(IdsOf(rats), "7");
  bot->RunTasks();
  for (int32_t index = 0; index < 7; ++index) {
    ASSERT_NE(rats[index]->Group, nullptr);
    EXPECT_EQ(static_cast<YBCommandThingGroup*>(rats[index]->Group)->Target, index < 5 ? rich : poor) << index;
  }
}

// Looting is kicking a building from inside, and a whole building that
// breaks destroys every unit in it: the looters break a whole building from
// outside first, a member inside coming out to do so, and loot it once it
// is broken. A whole building of the player's own is looted as it stands.
TEST_F(SectorTaskTest, ALootGroupBreaksAWholeBuildingFromOutsideAndLootsItOnceBroken) {
  constexpr int32_t kWhole = 0;
  constexpr int32_t kBroken = 1;
  ThingInfo* home = Make("Home01-House", 26, 26);
  ThingInfo* pub = Make("Pub01-Bulldog", 31, 26);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(pub, nullptr);
  const struct {
    ThingInfo* building;
    int32_t owner;
    bool inside;
    bool breaks;
  } cases[] = {{home, 0, false, true},
               {home, 2, false, true},
               {home, 1, false, false},
               // A pub nobody holds lets anybody in, but would break over
               // the looters all the same.
               {pub, 0, false, true},
               {pub, 0, true, true}};
  int32_t x = 25;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.building->Tid) + " of player " + std::to_string(c.owner) +
                 (c.inside ? ", the looter inside" : ""));
    // Only the building of the case is worth looting.
    static_cast<BuildingInfo*>(home)->Money = c.building == home ? 400 : 0;
    static_cast<BuildingInfo*>(pub)->Money = c.building == pub ? 400 : 0;
    c.building->Owner = c.owner;
    c.building->MoveNumber = kWhole;
    const SentOrder attack = Take(GenerateAttackOrder(1, c.building->Tid, false, true));
    const SentOrder attackAfterwards = Take(GenerateAttackOrder(1, c.building->Tid, true, true));
    const SentOrder loot = Take(GenerateLootOrder(1, c.building->Tid, false, false));
    YBUnit* rat = Rat(x++, 33);
    ASSERT_NE(rat, nullptr);
    if (c.inside) {
      rat->Info->Status |= kStatusContained;
      controller->GetBuilding(c.building->Tid)->GetContainerInfo()->AddContainedID(rat->GetID());
    }
    auto* task = AddTask<YBTaskLoot>(IdsOf({rat}), "7");
    recorder.sent.clear();
    bot->RunTasks();
    ASSERT_GE(recorder.sent.size(), 2u);
    if (c.inside) {
      EXPECT_EQ(recorder.sent[recorder.sent.size() - 2], Take(GenerateLeaveOrder(1, c.building->Tid, false, false)));
      EXPECT_EQ(recorder.sent.back(), attackAfterwards);
    } else {
      EXPECT_EQ(recorder.sent.back(), c.breaks ? attack : loot);
    }
    // Nothing new while the building stands as it did.
    recorder.sent.clear();
    bot->RunTasks();
    EXPECT_TRUE(recorder.sent.empty());
    c.building->MoveNumber = kBroken;
    bot->RunTasks();
    if (c.breaks) {
      ASSERT_FALSE(recorder.sent.empty());
      EXPECT_EQ(recorder.sent.back(), loot);
    } else {
      EXPECT_TRUE(recorder.sent.empty());
    }
    if (c.inside) {
      rat->Info->Status &= ~kStatusContained;
      controller->GetBuilding(c.building->Tid)->GetContainerInfo()->RemoveContainedID(rat->GetID());
    }
    bot->RemoveTask(task);
    // The rat whose task went is stopped.
    recorder.sent.clear();
    bot->RunTasks();
    ASSERT_FALSE(recorder.sent.empty());
    EXPECT_EQ(recorder.sent.back(), Take(GenerateCancelOrder(1, false)));
  }
}

// A loot group breaking into a building it found whole keeps at it when
// its task starts again after a load: it does not take up the loot order
// and send its members the attack again as a group made afresh would.
TEST_F(SectorTaskTest, ALootStartedAgainFromItsPlayStateKeepsBreakingIn) {
  ThingInfo* home = Make("Home01-House", 26, 26);
  ASSERT_NE(home, nullptr);
  static_cast<BuildingInfo*>(home)->Money = 400;
  home->MoveNumber = 0;
  YBUnit* rat = Rat(25, 33);
  auto* task = AddTask<YBTaskLoot>(IdsOf({rat}), "7");
  bot->RunTasks();
  auto* group = dynamic_cast<YBCommandLootBuildingGroup*>((*task->State)[0]);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->Breaking);
  ASSERT_TRUE(StartAgainFromItsPlayState(task));
  ASSERT_EQ(task->State->count, 1);
  group = dynamic_cast<YBCommandLootBuildingGroup*>((*task->State)[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Target->GetID(), home->Tid);
  EXPECT_TRUE(group->Breaking);
  // The rat back in its group, holding the group's order, as a load puts
  // it: the next run sends nothing.
  group->AddMember(rat, false);
  rat->OrderedBy = group;
  recorder.sent.clear();
  bot->RunTasks();
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(SectorTaskTest, ALootTaskLeavesTheBankAlone) {
  // A bank is burgled, and its money goes to nobody: neither the task nor
  // the search count on it.
  ThingInfo* bank = Make("Bank01-Central", 26, 26);
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(controller->GetSectorID(controller->GetBuilding(bank->Tid)), 7);
  static_cast<BuildingInfo*>(bank)->Money = 2500;
  auto* task = AddTask<YBTaskLoot>(IdsOf({Rat(25, 33)}), "7");
  EXPECT_FALSE(task->Start());
  SituationPointer root = Root(Crew(1, 7, 7));
  std::unique_ptr<YBProposition, tObjectDestroyer> loot(new YBPropositionLoot(7));
  if (loot->Apply(root.get(), root->GetCrew(0)) != nullptr) {
    loot.release();  // the moved crew owns it now
    ADD_FAILURE() << "a loot of the bank was predicted";
  }
}

// A trashed building keeps the wreck's mark while it is repaired, and the
// logic ends a loot of it at once until the repair is done: a group kept on
// it would send its members the loot again at every renewal. The task drops
// the group as it drops a trashed building's, its looters going to the
// next building, and a task started then makes none for it.
TEST_F(SectorTaskTest, ALootTaskLeavesABuildingUnderRepairAlone) {
  constexpr int32_t kBroken = 1;
  constexpr int32_t kRepair = 3;
  const struct {
    const char* name;
    int32_t move;
  } cases[] = {{"under repair", kRepair}, {"wrecked, not yet trashed", kBroken}};
  YBBuilding* rich = Pub(26, 26, 900);
  YBBuilding* poor = Pub(31, 26, 100);
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(poor, nullptr);
  int32_t x = 25;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both broken open: the looters are sent to loot the richer.
    rich->Info->MoveNumber = kBroken;
    rich->Info->Status &= ~kStatusWrecked;
    poor->Info->MoveNumber = kBroken;
    YBUnit* rat = Rat(x++, 33);
    ASSERT_NE(rat, nullptr);
    auto* task = AddTask<YBTaskLoot>(IdsOf({rat}), "7");
    bot->RunTasks();
    ASSERT_NE(rat->Group, nullptr);
    ASSERT_EQ(static_cast<YBCommandThingGroup*>(rat->Group)->Target, rich);
    rich->Info->MoveNumber = c.move;
    rich->Info->Status |= kStatusWrecked;
    recorder.sent.clear();
    bot->RunTasks();
    task->RenewOrders();
    task->RenewOrders();
    const SentOrder lootRich = Take(GenerateLootOrder(1, rich->GetID(), false, false));
    EXPECT_EQ(std::count(recorder.sent.begin(), recorder.sent.end(), lootRich), 0);
    ASSERT_NE(rat->Group, nullptr);
    EXPECT_EQ(static_cast<YBCommandThingGroup*>(rat->Group)->Target, poor);
    EXPECT_EQ(task->State->count, 1);
    // Started while the building is mended, a task makes no group for it.
    auto* later = AddTask<YBTaskLoot>(IdsOf({Rat(x++, 33)}), "7");
    ASSERT_TRUE(later->Start());
    ASSERT_EQ(later->State->count, 1);
    EXPECT_EQ(dynamic_cast<YBCommandLootBuildingGroup*>((*later->State)[0])->Target, poor);
    bot->RemoveTask(later);
    bot->RemoveTask(task);
    bot->RunTasks();
  }
}

// ---- Move ----

TEST_F(SectorTaskTest, FourUnitsWithinFourCellsOfThePointHaveArrivedOutsideTheSector) {
  // Sector 1's point is (18, 6); the rats stand around it.
  const YBSector* sector = controller->GetSector(1);
  ASSERT_EQ(sector->X, 18);
  ASSERT_EQ(sector->Y, 6);
  std::vector<YBUnit*> rats = {Rat(14, 6), Rat(18, 10), Rat(16, 8), Rat(19, 5)};
  auto* task = AddTask<YBTaskMove>(IdsOf(rats), "1");
  EXPECT_FALSE(task->IsFinished());  // not in the group yet
  bot->RunTasks();
  EXPECT_TRUE(task->IsFinished());
  // The sector now counts elsewhere (sector 0, x below 12); the group still
  // aims at (18, 6), so only the distance to it tells.
  task->Sector = 0;
  EXPECT_TRUE(task->IsFinished());
  rats[0]->Info->X = 13;  // five cells away
  EXPECT_FALSE(task->IsFinished());
  rats[0]->Info->X = 11;  // in sector 0 itself
  EXPECT_TRUE(task->IsFinished());
  // A unit that another group took is not there.
  std::unique_ptr<YBCommandGroup, tObjectDestroyer> other(new YBCommandGotoGroup(bot, task, 0, 0));
  other->AddMember(rats[1]);
  EXPECT_FALSE(task->IsFinished());
  other.reset();
  auto* empty = AddTask<YBTaskMove>("AI", "1");
  EXPECT_TRUE(empty->IsFinished());
}

// A crew that has just crossed into a large sector stands far from that
// sector's centre and still counts in the sector it came from, where the
// plan would send it on into the large sector again: its move there goes
// on until the crew counts in the sector too.
TEST_F(SectorTaskTest, AMoveIntoALargeSectorGoesOnUntilTheCrewCountsThere) {
  // Sector 0 takes two blocks by two, sector 1 the two blocks to its right.
  ReplaceMap({"AAB", "AAB", "CCC"}, kCell);
  ASSERT_EQ(controller->GetSectorNearestCentre(12, 12), controller->GetSector(0));
  ASSERT_EQ(controller->GetSectorNearestCentre(30, 12), controller->GetSector(1));
  // Both stand in sector 0, just across its border with sector 1, whose
  // centre lies nearer.
  std::vector<YBUnit*> rats = {Rat(22, 10), Rat(23, 14)};
  YBCrewAssignment* crew = rats[0]->Assignment;
  ASSERT_NE(crew, nullptr);
  ASSERT_EQ(rats[1]->Assignment, crew);
  crew->Update();
  ASSERT_EQ(crew->Sector, 1);
  auto* task = new YBTaskMove;
  task->SetSector(0);
  bot->AddTask(task);
  task->Assign(crew);
  bot->RunTasks();
  ASSERT_EQ(rats[0]->Group, task->GetFirstGroup());
  for (const YBUnit* rat : rats) {
    ASSERT_EQ(controller->GetSectorID(rat), 0);
  }
  EXPECT_FALSE(task->IsFinished());
  // On their way to the point, nearer sector 0's centre than sector 1's.
  rats[0]->Info->X = 18;
  rats[1]->Info->X = 19;
  EXPECT_TRUE(task->IsFinished());
}

// ---- Guard and wait ----

TEST_F(SectorTaskTest, SettingTheGuardsPointStopsItAndTheBotRestartsItWithANewGroup) {
  YBUnit* rat = Rat(4, 4);
  auto* task = AddTask<YBTaskGuard>(IdsOf({rat}), "6");
  task->SetProperty(2, "8");
  bot->RunTasks();
  auto* group = dynamic_cast<YBCommandGotoGroup*>(task->GetFirstGroup());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetX(), 6);
  EXPECT_EQ(group->GetY(), 8);
  EXPECT_EQ(rat->Group, group);
  EXPECT_FALSE(task->IsFinished());
  EXPECT_EQ(task->SetProperty(1, "20"), -1);
  EXPECT_FALSE(task->IsStarted());
  EXPECT_EQ(rat->Group, nullptr);
  recorder.sent.clear();
  bot->RunTasks();
  auto* again = dynamic_cast<YBCommandGotoGroup*>(task->GetFirstGroup());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetX(), 20);
  EXPECT_EQ(rat->Group, again);
  EXPECT_FALSE(recorder.sent.empty());
}

// A guard holds its point by standing around it: renewing the guard's
// orders sends the goto again only to a unit three or more cells out.
TEST_F(SectorTaskTest, AGuardStandingAroundItsPointIsNotSentThereAgainWhenItsOrdersAreRenewed) {
  YBUnit* near = Rat(8, 9);  // 2 and 1 cells off (6, 8)
  YBUnit* away = Rat(9, 9);  // 3 and 1 cells off
  auto* task = AddTask<YBTaskGuard>(IdsOf({near, away}), "6");
  task->SetProperty(2, "8");
  bot->RunTasks();
  ASSERT_NE(task->GetFirstGroup(), nullptr);
  const auto sent = [this](COrderPackage* package) {
    return std::count(recorder.sent.begin(), recorder.sent.end(), Take(package));
  };
  // Both were given the guard's order once, the near one too.
  EXPECT_EQ(sent(GenerateSelectionOrder(1, near->GetID(), true, true)), 1);
  EXPECT_EQ(sent(GenerateSelectionOrder(1, away->GetID(), true, true)), 1);
  recorder.sent.clear();
  task->RenewOrders();
  EXPECT_EQ(sent(GenerateSelectionOrder(1, near->GetID(), true, true)), 0);
  EXPECT_EQ(sent(GenerateSelectionOrder(1, away->GetID(), true, true)), 1);
  EXPECT_EQ(sent(GenerateGotoOrder(1, 6, 8, false, false)), 1);
}

TEST_F(SectorTaskTest, TheWaitTaskGathersItsUnitsWithoutOrders) {
  std::vector<YBUnit*> rats = {Rat(4, 4), Rat(5, 5)};
  auto* task = AddTask<YBTaskWait>(IdsOf(rats));
  bot->RunTasks();
  bot->RunTasks();
  YBCommandGroup* group = task->GetFirstGroup();
  ASSERT_NE(dynamic_cast<YBCommandStopGroup*>(group), nullptr);
  EXPECT_EQ(group->GetMemberCount(), 2);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_FALSE(task->IsFinished());
}

// A unit carrying the move's order out is not sent it again when another
// joins the group.
TEST_F(SectorTaskTest, AMoveSendsItsOrderOnlyToAUnitThatJoins) {
  YBUnit* first = Rat(4, 4);
  ASSERT_NE(first, nullptr);
  auto* task = AddTask<YBTaskMove>(IdsOf({first}), "7");
  bot->RunTasks();
  ASSERT_FALSE(recorder.sent.empty());
  // The logic applies the order, and the rat takes it up.
  for (const SentOrder& order : recorder.sent) {
    COrderPackage package;
    package.Create(order.kind, order.bytes.data(), static_cast<int32_t>(order.bytes.size()));
    ASSERT_TRUE(AcceptOrder(&package)) << order;
  }
  for (int32_t frame = 0; frame < 60 && !task->GetFirstGroup()->Holds(first); ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  ASSERT_TRUE(task->GetFirstGroup()->Holds(first));
  YBUnit* second = Rat(5, 5);
  ASSERT_NE(second, nullptr);
  task->Assignment->Append(second->GetID());
  recorder.sent.clear();
  bot->RunTasks();
  const auto sentOnce = [&](const SentOrder& order) {
    return std::count(recorder.sent.begin(), recorder.sent.end(), order);
  };
  EXPECT_EQ(sentOnce(Take(GenerateSelectionOrder(1, first->GetID(), true, true))), 0);
  EXPECT_EQ(sentOnce(Take(GenerateSelectionOrder(1, second->GetID(), true, true))), 1);
  EXPECT_EQ(recorder.sent.back(), Peek(task->GetFirstGroup()->Package));
}

// A move made again from its play state holds its members' walks as the
// saved one had judged them (where each stood, when, whether it stalled),
// so it sends on again the walks the saved one would have. A damaged play
// state is refused, or its damaged walk left out, with a log line; the
// move starts all the same.
TEST_F(SectorTaskTest, AMoveStartedAgainFromItsPlayStateJudgesItsWalksAsBefore) {
  YBUnit* first = Rat(4, 4);
  YBUnit* second = Rat(5, 5);
  auto* task = AddTask<YBTaskMove>(IdsOf({first, second}), "7");
  bot->RunTasks();
  const auto walks = [&] {
    std::vector<int32_t> values;
    dynamic_cast<YBCommandGotoSectorGroup&>(*task->GetFirstGroup()).SaveWalks(values);
    return values;
  };
  const std::vector<int32_t> judged = walks();
  ASSERT_EQ(judged.size(), 2 * YBCommandGotoSectorGroup::kSavedWalkValues);
  ASSERT_TRUE(StartAgainFromItsPlayState(task));
  EXPECT_EQ(walks(), judged);

  YBPlayFields saved;
  task->SavePlay(saved);
  YBPlayFields tooMany;
  // The tag and the base's section as saved, then the move's section of a
  // count of walks past its end.
  tooMany.Values = {saved.Values.begin(), saved.Values.begin() + 5};
  tooMany.Values.insert(tooMany.Values.end(), {1, 1000});
  task->Stop();
  task->LoadPlay(tooMany);
  ASSERT_TRUE(task->Start());
  EXPECT_TRUE(walks().empty());
  EXPECT_NE(Log().find("(BOT) YBTaskMove::LoadPlay() refused a count of 1000 walks"), std::string::npos);
  YBPlayFields damaged;
  damaged.Values = saved.Values;
  damaged.Values.back() = 2;  // the second walk's stalled mark
  task->Stop();
  task->LoadPlay(damaged);
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(walks(), std::vector<int32_t>(judged.begin(), judged.begin() + YBCommandGotoSectorGroup::kSavedWalkValues));
  EXPECT_NE(Log().find("LoadWalks() left out a damaged walk of unit " + std::to_string(second->GetID())),
            std::string::npos);
}

// ---- Predictions ----

TEST_F(SectorTaskTest, GuardAndLootApplyOnlyInTheirSector) {
  Pub(26, 26, 300);
  Pub(31, 26, 200);
  struct Case {
    const char* name;
    YBProposition* proposition;
    int16_t sector;
    bool child;
    int32_t money;
    bool canApply;  // what it tells before a prediction
  };
  const Case cases[] = {
      {"guard here", new YBPropositionGuard(7), 7, true, 100, true},
      {"guard elsewhere", new YBPropositionGuard(7), 6, false, 100, false},
      {"guard past the count", new YBPropositionGuard(200), 200, false, 100, false},
      {"loot here", new YBPropositionLoot(7), 7, true, 600, true},
      {"loot elsewhere", new YBPropositionLoot(7), 6, false, 100, false},
      {"loot without buildings", new YBPropositionLoot(6), 6, false, 100, true},
      {"wait", new YBPropositionWait, 3, true, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<YBProposition, tObjectDestroyer> owned(c.proposition);
    SituationPointer root = Root(Crew(1, c.sector, 2));
    EXPECT_EQ(c.proposition->CanApply(root.get(), root->GetCrew(0)), c.canApply);
    YBSituation* child = c.proposition->Apply(root.get(), root->GetCrew(0));
    EXPECT_EQ(child != nullptr, c.child);
    if (child == nullptr) {
      EXPECT_EQ(root->GetChildCount(), 0);
      continue;
    }
    owned.release();  // the moved crew owns it now
    YBCrew* moved = child->GetMovedCrew();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetProposition(), c.proposition);
    EXPECT_EQ(child->GetMoney(1), c.money);
    EXPECT_EQ(root->GetMoney(1), 100);
    EXPECT_EQ(root->GetCrew(0)->Sector, c.sector);
    if (c.proposition->GetKind() == YBPropositionGuard::kKind) {
      EXPECT_EQ(moved->Destination, 7);
      EXPECT_EQ(moved->X, controller->GetSector(7)->X);
      EXPECT_FLOAT_EQ(child->GetThreat(7, 1), 1.0f);
      EXPECT_FLOAT_EQ(root->GetThreat(2, 1), 0.3f);
    }
  }
}

TEST_F(SectorTaskTest, ALootUnderWayStaysInReachWhereverItsCrewsCentreFalls) {
  YBBuilding* pub = Pub(26, 26, 300);
  ASSERT_NE(pub, nullptr);
  // The rats stand at the pub's door; their crew's centre, as the
  // controller reckons it, can fall in sector 6, which holds no door.
  std::vector<YBUnit*> rats = {Rat(25, 30), Rat(26, 30)};
  YBCrewAssignment* assignment = rats[0]->Assignment;
  ASSERT_NE(assignment, nullptr);
  ASSERT_EQ(rats[1]->Assignment, assignment);
  auto* loot = AddTask<YBTaskLoot>(IdsOf(rats), "7");
  bot->RunTasks();
  ASSERT_FALSE(loot->IsFinished());
  auto* elsewhere = AddTask<YBTaskLoot>(IdsOf(rats), "7");
  struct Case {
    const char* name;
    YBTask* held;      // the task the proposition follows
    YBTask* crewTask;  // the crew's task under way
    bool applies;
  };
  const Case cases[] = {
      {"a loot of the crew under way", loot, loot, true},
      {"no task", nullptr, loot, false},
      {"a loot the crew is not at", elsewhere, loot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assignment->SetTask(c.crewTask);
    YBCrew* crew = Crew(1, 6, 6);
    crew->ID = assignment->Crew->ID;
    auto* proposition = new YBPropositionLoot(7);
    proposition->SetTask(c.held);
    ExpectLootApplies(proposition, crew, c.applies);
  }
  // Once the pub is emptied the loot is finished, and the crew is out of
  // its reach again.
  assignment->SetTask(loot);
  static_cast<BuildingInfo*>(pub->Info)->Money = 0;
  bot->RunTasks();
  ASSERT_TRUE(loot->IsFinished());
  YBCrew* crew = Crew(1, 6, 6);
  crew->ID = assignment->Crew->ID;
  SituationPointer root = Root(crew);
  std::unique_ptr<YBProposition, tObjectDestroyer> proposition(new YBPropositionLoot(7));
  proposition->SetTask(loot);
  EXPECT_FALSE(proposition->CanApply(root.get(), root->GetCrew(0)));
  assignment->SetTask(nullptr);
}

TEST_F(SectorTaskTest, ALootIsInReachOfACrewWhoseUnitsAllStandInTheSector) {
  ASSERT_NE(Pub(26, 26, 300), nullptr);
  // Sector 7 holds the pub's door; its crew's centre, as the controller
  // reckons it, falls in sector 6 when the crew has only just come in.
  struct Case {
    const char* name;
    std::pair<int32_t, int32_t> second;  // where the second rat stands
    int16_t crewSector;                  // where the search placed the crew
    bool applies;
  };
  const Case cases[] = {
      {"both rats in the sector", {24, 33}, 6, true},
      {"one rat still outside", {22, 33}, 6, false},
      {"the search moved the crew", {24, 33}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<YBUnit*> rats = {Rat(24, 26), Rat(24, 33)};
    YBCrewAssignment* assignment = rats[0]->Assignment;
    ASSERT_NE(assignment, nullptr);
    ASSERT_EQ(rats[1]->Assignment, assignment);
    rats[1]->Info->X = c.second.first;
    rats[1]->Info->Y = c.second.second;
    assignment->Sector = assignment->DestinationSector = 6;
    YBCrew* crew = Crew(1, c.crewSector, 6);
    crew->ID = assignment->Crew->ID;
    ExpectLootApplies(new YBPropositionLoot(7), crew, c.applies);
    for (YBUnit* rat : rats) {
      rat->Info->Hp = 0.0f;
    }
    controller->Realize();
  }
}

TEST_F(SectorTaskTest, MoveFollowsTheRouteOrFinishesAnArrival) {
  struct Case {
    const char* name;
    int16_t sector, destination;
    int32_t target;
    bool child;
    int16_t movedSector, movedDestination;
    bool route;
  };
  const Case cases[] = {
      {"already there", 7, 7, 7, false, 0, 0, false},
      {"no such sector", 0, 0, 200, false, 0, 0, false},
      {"arriving", 0, 1, 1, true, 1, 1, false},
      {"on the way", 0, 0, 2, true, 0, 1, true},
      {"heading elsewhere", 0, 3, 2, true, 3, 0, true},
      {"destination past the count", 0, 200, 2, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* move = new YBPropositionMove(c.target);
    YBCrew* crew = Crew(1, c.sector, c.destination);
    if (const YBSector* here = controller->GetSector(c.sector)) {
      crew->X = static_cast<int16_t>(here->X);
      crew->Y = static_cast<int16_t>(here->Y);
    }
    SituationPointer root = Root(crew);
    // Every move that fails here fails before a route is looked for.
    EXPECT_EQ(move->CanApply(root.get(), crew), c.child);
    YBSituation* child = move->Apply(root.get(), crew);
    EXPECT_EQ(child != nullptr, c.child);
    if (child == nullptr) {
      DestroyObject(move);
      continue;
    }
    YBCrew* moved = child->GetMovedCrew();
    EXPECT_EQ(moved->Sector, c.movedSector);
    EXPECT_EQ(moved->Destination, c.movedDestination);
    EXPECT_EQ(!moved->Route.empty(), c.route);
    if (c.route) {
      EXPECT_EQ(moved->FinalDestination, c.target);
      EXPECT_FLOAT_EQ(moved->Stamina, 0.75f);
      EXPECT_EQ(moved->Route.front(), c.movedDestination);
      EXPECT_EQ(moved->Route.back(), c.target);
    }
  }
}

}  // namespace
}  // namespace bot_testing
