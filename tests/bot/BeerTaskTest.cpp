// The beer pair: the task that takes a crew into a pub, lets it drink up to
// a limit and pays for the beer, and the proposition that predicts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/YBCommandThingGroup.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskBeer.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/OrderPayload.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

class BeerTaskTest : public SupporterTest {
 protected:
  void SetUp() override {
    SupporterTest::SetUp();
    pub = Pub(4, 4, kFans);
    ASSERT_NE(pub, nullptr);
  }

  // A beer task of the units in sector 0, limit 0.6, run until started.
  YBTaskBeer* StartBeer(const std::vector<const YBUnit*>& units) {
    auto* task = AddTask<YBTaskBeer>("Beer " + IdsOf(units) + " 60 0");
    EXPECT_NE(task, nullptr);
    if (task != nullptr) {
      EXPECT_TRUE(task->Start());
    }
    return task;
  }
  // After the first call of a started task: the calls up to its first
  // payment, then the paying 13th call, whose orders are kept.
  void RunToPayment(YBTask* task) {
    for (int32_t call = 1; call < 12; ++call) {
      ASSERT_TRUE(task->Compute());
    }
    recorder.sent.clear();
    ASSERT_TRUE(task->Compute());
  }
  static int32_t BeerValue(const SentOrder& order) {
    // {player, pub, value}, each little-endian.
    return static_cast<int32_t>(order.bytes[8] | (order.bytes[9] << 8) | (order.bytes[10] << 16) |
                                (order.bytes[11] << 24));
  }

  ThingInfo* pub = nullptr;
};

TEST_F(BeerTaskTest, StartsOnlyAtAPubOfNobodyOrOfTheBotsPlayer) {
  struct Case {
    int32_t owner;
    bool starts;
  };
  const Case cases[] = {{0, true}, {kFans, true}, {kRivals, false}};
  YBUnit* fan = Fan(6, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    pub->Owner = c.owner;
    auto* task = AddTask<YBTaskBeer>("Beer " + IdsOf({fan}) + " 60 0");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Start(), c.starts);
    EXPECT_EQ(task->IsStarted(), c.starts);
    if (c.starts) {
      ASSERT_EQ(task->State->count, 2);
      EXPECT_EQ((*task->State)[0], task->EnterGroup);
      EXPECT_EQ((*task->State)[1], task->LeaveGroup);
      EXPECT_EQ(task->EnterGroup->Target, controller->GetThing(pub->Tid));
    }
    bot->RemoveTask(task);
    DestroyObject(task);
  }
  // A sector without a pub.
  auto* elsewhere = AddTask<YBTaskBeer>("Beer " + IdsOf({fan}) + " 60 7");
  EXPECT_FALSE(elsewhere->Start());
  EXPECT_FALSE(elsewhere->IsStarted());
}

TEST_F(BeerTaskTest, MembersBetweenHalfTheLimitAndTheLimitNeitherEnterNorLeave) {
  YBUnit* atLimit = Fan(6, 8);
  YBUnit* atHalf = Fan(7, 8);
  YBUnit* idleAtHalf = Fan(8, 8);
  YBUnit* idleAtLimit = Fan(9, 8);
  YBTaskBeer* task = StartBeer({atLimit, atHalf, idleAtHalf, idleAtLimit});
  ASSERT_NE(task, nullptr);
  const float limit = task->Limit;
  InfoOf(idleAtHalf).Beer = limit * 0.5f;
  InfoOf(idleAtLimit).Beer = limit;
  ASSERT_TRUE(task->Compute());
  // The sober two went in; the others stayed where they were.
  EXPECT_EQ(atLimit->Group, task->EnterGroup);
  EXPECT_EQ(atHalf->Group, task->EnterGroup);
  EXPECT_EQ(idleAtHalf->Group, nullptr);
  EXPECT_EQ(idleAtLimit->Group, nullptr);
  InfoOf(atLimit).Beer = limit;
  InfoOf(atHalf).Beer = limit * 0.5f;
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(atLimit->Group, task->EnterGroup);
  EXPECT_EQ(atHalf->Group, task->EnterGroup);
  EXPECT_EQ(idleAtHalf->Group, nullptr);
  EXPECT_EQ(idleAtLimit->Group, nullptr);
  EXPECT_EQ(task->LeaveGroup->GetMemberCount(), 0);
  EXPECT_TRUE(recorder.sent.empty());
  // Just above the limit, a member leaves.
  InfoOf(atLimit).Beer = 0.61f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(atLimit->Group, task->LeaveGroup);
  EXPECT_EQ(SentOfKind(OrderKind::kLeave).size(), 1u);
}

TEST_F(BeerTaskTest, NoMoreEnterThanThePubHolds) {
  static_cast<ContainerInfo*>(pub)->SetMaxItems(2);
  YBUnit* first = Fan(6, 8);
  YBUnit* second = Fan(7, 8);
  YBUnit* third = Fan(8, 8);
  YBTaskBeer* task = StartBeer({first, second, third});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->EnterGroup->GetMemberCount(), 2);
  EXPECT_EQ(third->Group, nullptr);
  // The enter group was issued once, for both.
  EXPECT_EQ(SentOfKind(OrderKind::kEnter).size(), 1u);
}

// The payment on every 13th call: 5 for each member of the enter group that
// the pub lists, when the bot's money reaches; otherwise no beer and
// everyone out.
TEST_F(BeerTaskTest, APaymentCostsFivePerDrinkerInsideOrSendsEveryoneOut) {
  struct Case {
    const char* what;
    int32_t inside;  // of the three members of the enter group
    int32_t money;
    int32_t paid;  // the give-beer order's value, 0 for none
    bool everyoneOut;
  };
  const Case cases[] = {
      {"two inside, money to spare", 2, 1000, 10, false},
      {"two inside, money exactly", 2, 10, 10, false},
      {"two inside, money one short", 2, 9, 0, true},
      {"nobody inside", 0, 1000, 0, false},
      {"nobody inside, no money", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const YBUnit*> units;
    for (int32_t index = 0; index < 3; ++index) {
      units.push_back(Fan(6 + index, 8));
    }
    YBTaskBeer* task = StartBeer(units);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->Compute());
    ASSERT_EQ(task->EnterGroup->GetMemberCount(), 3);
    for (int32_t index = 0; index < c.inside; ++index) {
      PutInside(units[static_cast<size_t>(index)], pub);
    }
    bot->Money = c.money;
    RunToPayment(task);
    const std::vector<SentOrder> beer = SentOfKind(OrderKind::kGiveBeer);
    if (c.paid > 0) {
      ASSERT_EQ(beer.size(), 1u);
      EXPECT_EQ(beer[0], Take(GenerateGiveBeerOrder(kFans, pub->Tid, c.paid)));
    } else {
      EXPECT_TRUE(beer.empty());
    }
    EXPECT_EQ(task->LeaveGroup->GetMemberCount(), c.everyoneOut ? 3 : 0);
    EXPECT_EQ(task->IsFinished(), c.everyoneOut);
    // Sent at once: one leave order per unit.
    EXPECT_EQ(SentOfKind(OrderKind::kLeave).size(), c.everyoneOut ? 3u : 0u);
    // The next payment is 13 calls away.
    recorder.sent.clear();
    for (int32_t call = 0; call < 12; ++call) {
      ASSERT_TRUE(task->Compute());
    }
    EXPECT_TRUE(SentOfKind(OrderKind::kGiveBeer).empty());
    // The units of earlier cases stay inside; the pub counts only the
    // enter group's own.
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

TEST_F(BeerTaskTest, OnlyDrinkersOfTheEnterGroupArePaidFor) {
  YBUnit* drinker = Fan(6, 8);
  YBUnit* leaver = Fan(7, 8);
  YBTaskBeer* task = StartBeer({drinker, leaver});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  PutInside(drinker, pub);
  PutInside(leaver, pub);
  InfoOf(leaver).Beer = 0.9f;
  bot->Money = 1000;
  RunToPayment(task);
  ASSERT_EQ(leaver->Group, task->LeaveGroup);
  const std::vector<SentOrder> beer = SentOfKind(OrderKind::kGiveBeer);
  ASSERT_EQ(beer.size(), 1u);
  EXPECT_EQ(BeerValue(beer[0]), 5);
}

// A crew loaded halfway between two payments pays on the call the saved
// one would have, and its members, back in their groups, are sent nothing
// before it.
TEST_F(BeerTaskTest, ACrewStartedAgainFromItsPlayStatePaysOnTheSavedOnesCall) {
  YBUnit* drinker = Fan(6, 8);
  YBUnit* waiting = Fan(7, 8);
  YBTaskBeer* task = StartBeer({drinker, waiting});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  PutInside(drinker, pub);
  bot->Money = 1000;
  for (int32_t call = 1; call < 6; ++call) {
    ASSERT_TRUE(task->Compute());
  }
  auto* fresh = dynamic_cast<YBTaskBeer*>(ContinueInFreshTask(bot, task));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(drinker->Group, fresh->EnterGroup);
  recorder.sent.clear();
  for (int32_t call = 6; call < 12; ++call) {
    ASSERT_TRUE(fresh->Compute());
  }
  EXPECT_TRUE(recorder.sent.empty());
  ASSERT_TRUE(fresh->Compute());
  const std::vector<SentOrder> beer = SentOfKind(OrderKind::kGiveBeer);
  ASSERT_EQ(beer.size(), 1u);
  EXPECT_EQ(BeerValue(beer[0]), 5);
}

// ---- Through the logic ----

class BeerInLogicTest : public BeerTaskTest {
 protected:
  int32_t Money() const { return GetPlayerParam(kFans, ParamMoney); }
  bool AllInside(const std::vector<const YBUnit*>& units) const {
    for (const YBUnit* unit : units) {
      if (!controller->GetBuilding(pub->Tid)->Contains(unit)) {
        return false;
      }
    }
    return true;
  }
  bool NoneInside(const std::vector<const YBUnit*>& units) const {
    for (const YBUnit* unit : units) {
      if (controller->GetBuilding(pub->Tid)->Contains(unit)) {
        return false;
      }
    }
    return true;
  }
  std::vector<const YBUnit*> Crew() {
    return {Made("UnitSkin", 8, 9), Made("UnitSkin", 9, 9), Made("UnitSkin", 10, 9)};
  }
};

TEST_F(BeerInLogicTest, TheCrewEntersDrinksAndPaysFivePerDrinkerEvery13thCall) {
  CheetPlayerParam(kFans, ParamMoney, 1000);
  ASSERT_EQ(bot->Money, 1000);
  const std::vector<const YBUnit*> crew = Crew();
  auto* task = AddTask<YBTaskBeer>("Beer " + IdsOf(crew) + " 60 0");
  ASSERT_NE(task, nullptr);
  int32_t frame = 0;
  for (; frame < 400 && !AllInside(crew); ++frame) {
    Frame();
  }
  ASSERT_TRUE(AllInside(crew)) << "not all inside after " << frame << " frames";
  // Two payments of the three inside, 13 bot calls apart; the player's money
  // falls by each once it is delivered.
  std::vector<int32_t> paymentCalls;
  for (int32_t call = 0; call < 40 && paymentCalls.size() < 2; ++call) {
    const int32_t before = Money();
    bot->RunTasks();
    const std::vector<SentOrder> beer = SentOfKind(OrderKind::kGiveBeer);
    DeliverAndStep();
    if (!beer.empty()) {
      ASSERT_EQ(beer.size(), 1u);
      EXPECT_EQ(BeerValue(beer[0]), 15);
      EXPECT_EQ(Money(), before - 15);
      EXPECT_EQ(bot->Money, Money());
      paymentCalls.push_back(call);
    } else {
      EXPECT_EQ(Money(), before);
    }
  }
  ASSERT_EQ(paymentCalls.size(), 2u);
  EXPECT_EQ(paymentCalls[1] - paymentCalls[0], 13);
  // The beer went down.
  for (const YBUnit* unit : crew) {
    EXPECT_GT(InfoOf(unit).Beer, 0.0f);
  }
}

TEST_F(BeerInLogicTest, MembersAboveTheLimitLeaveAndThoseWithoutMoneyAllLeave) {
  CheetPlayerParam(kFans, ParamMoney, 1000);
  const std::vector<const YBUnit*> crew = Crew();
  auto* task = AddTask<YBTaskBeer>("Beer " + IdsOf(crew) + " 60 0");
  for (int32_t frame = 0; frame < 400 && !AllInside(crew); ++frame) {
    Frame();
  }
  ASSERT_TRUE(AllInside(crew));
  // One has had enough: it leaves, the others stay.
  InfoOf(crew[0]).Beer = 0.7f;
  for (int32_t frame = 0; frame < 60 && controller->GetBuilding(pub->Tid)->Contains(crew[0]); ++frame) {
    Frame();
  }
  EXPECT_FALSE(controller->GetBuilding(pub->Tid)->Contains(crew[0]));
  EXPECT_EQ(crew[0]->Group, task->LeaveGroup);
  EXPECT_TRUE(controller->GetBuilding(pub->Tid)->Contains(crew[1]));
  EXPECT_FALSE(task->IsFinished());
  // The money runs out: at the next payment everyone leaves, and the task
  // is done.
  CheetPlayerParam(kFans, ParamMoney, 5);
  for (int32_t frame = 0; frame < 14 && !task->IsFinished(); ++frame) {
    Frame();
  }
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(Money(), 5);
  for (int32_t frame = 0; frame < 60 && !NoneInside(crew); ++frame) {
    Frame();
  }
  EXPECT_TRUE(NoneInside(crew));
}

TEST_F(BeerInLogicTest, StopSendsThoseInsideOut) {
  CheetPlayerParam(kFans, ParamMoney, 1000);
  const std::vector<const YBUnit*> crew = Crew();
  auto* task = AddTask<YBTaskBeer>("Beer " + IdsOf(crew) + " 60 0");
  for (int32_t frame = 0; frame < 400 && !AllInside(crew); ++frame) {
    Frame();
  }
  ASSERT_TRUE(AllInside(crew));
  recorder.sent.clear();
  ASSERT_TRUE(task->Stop());
  EXPECT_FALSE(task->IsStarted());
  EXPECT_EQ(task->EnterGroup, nullptr);
  EXPECT_EQ(task->LeaveGroup, nullptr);
  EXPECT_EQ(SentOfKind(OrderKind::kLeave).size(), 1u);
  bot->RemoveTask(task);
  DestroyObject(task);
  for (int32_t frame = 0; frame < 60 && !NoneInside(crew); ++frame) {
    DeliverAndStep();
  }
  EXPECT_TRUE(NoneInside(crew));
}

// ---- The proposition ----

TEST_F(BeerTaskTest, ThePropositionAppliesToASoberCrewThatCanPayAndReachAndPredictsTheCost) {
  const int32_t near = controller->GetSectorDistance(0, 1);
  const int32_t far = controller->GetSectorDistance(0, 7);
  ASSERT_LT(near, 20);
  ASSERT_GE(far, 20);
  struct Case {
    const char* what;
    int32_t player;
    int16_t sector;
    float health;
    float intoxication;
    int32_t money;
    bool applies;
    int32_t moneyAfter;
  };
  // The crew's might is (health + 1) x 1, so a distance below 10 x that is
  // within reach; the beer costs health x 0.5 x 10.
  const Case cases[] = {
      {"in the sector, money exactly", kFans, 0, 1.0f, 0.0f, 5, true, 0},
      {"money one short", kFans, 0, 1.0f, 0.0f, 4, false, 0},
      {"cost truncated", kFans, 0, 0.75f, 0.0f, 10, true, 7},
      {"intoxicated", kFans, 0, 1.0f, 0.5f, 100, false, 0},
      {"nearly intoxicated", kFans, 0, 1.0f, 0.49f, 100, true, 95},
      {"from the next sector", kFans, 1, 1.0f, 0.0f, 100, true, 95},
      {"from afar", kFans, 7, 1.0f, 0.0f, 100, false, 0},
      {"at no cost", kFans, 0, 0.0f, 0.0f, 0, true, 0},
      // The money table has players 0-3 only: others have no money at all.
      {"player -1", -1, 0, 1.0f, 0.0f, 100, false, 0},
      {"player 4", 4, 0, 1.0f, 0.0f, 100, false, 0},
      {"player -1 at no cost", -1, 0, 0.0f, 0.0f, 0, false, 0},
      {"player 4 at no cost", 4, 0, 0.0f, 0.0f, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YBCrew* crew = SupporterTest::Crew(1, c.player, c.sector);
    crew->Health = c.health;
    crew->Intoxication = c.intoxication;
    SituationPointer root = Root({crew});
    int32_t money[YBSituation::kPlayers] = {};
    if (c.player >= 0 && c.player < YBSituation::kPlayers) {
      money[c.player] = c.money;
    }
    root->SetMoney(money);
    auto* proposition = new YBPropositionBeer(0, 0.5f);
    // The search asks first whether the crew can make the move at all.
    EXPECT_EQ(proposition->CanApply(root.get(), crew), c.applies);
    YBSituation* child = proposition->Apply(root.get(), crew);
    if (!c.applies) {
      EXPECT_EQ(child, nullptr);
      DestroyObject(proposition);
      continue;
    }
    ASSERT_NE(child, nullptr);
    const YBCrew* moved = child->GetMovedCrew();
    EXPECT_EQ(moved->Destination, 0);
    EXPECT_EQ(moved->FinalDestination, 0);
    EXPECT_EQ(child->GetMoney(c.player), c.moneyAfter);
    // The child changed its own money table, not its parent's.
    EXPECT_EQ(root->GetMoney(c.player), c.money);
    EXPECT_NE(child->TableData(YBSituation::kSharedMoney), root->TableData(YBSituation::kSharedMoney));
  }
}

}  // namespace
}  // namespace bot_testing
