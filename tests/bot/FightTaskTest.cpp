#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBTargetTask.h"
#include "bot/YBTaskAttack.h"
#include "bot/YBTaskBomb.h"
#include "bot/YBTaskSelfdefence.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OneBotFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

constexpr uint32_t kFightTaskContainedBit = 0x2000;
constexpr int32_t kThugType = 1;
constexpr int32_t kSuit = 4;
constexpr int32_t kPoliceOfficer = 5;
constexpr int32_t kFightTaskRiotSquad = 6;
constexpr int32_t kGunman = 10;
constexpr int32_t kMolotovThrower = 12;

using TaskPointer = std::unique_ptr<YBTask, tObjectDestroyer>;

class FightTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    for (int32_t player = 1; player < 4; ++player) {
      recorders[player].Attach(Bot(player));
    }
  }

  // A task of a bot, assigned the units given, started.
  template <typename Task>
  Task* Give(int32_t player, Task* task, std::initializer_list<const ThingInfo*> units, bool start = true) {
    task->Assignment = std::make_unique<YBIdentifierList>();
    for (const ThingInfo* unit : units) {
      task->Assignment->Append(unit->Tid);
    }
    Bot(player)->AddTask(task);
    if (start) {
      EXPECT_TRUE(task->Start());
    }
    return task;
  }
  static YBIdentifierList ListOf(std::initializer_list<const ThingInfo*> things) {
    YBIdentifierList list;
    for (const ThingInfo* thing : things) {
      list.Append(thing->Tid);
    }
    return list;
  }
  // A thug of player 1 given an attack on a thug of player 2, not started,
  // so that a play state can be loaded into it first.
  struct UnstartedAttack {
    UnitInfo* enemy;
    UnitInfo* fighter;
    YBTaskAttack* attack;
  };
  UnstartedAttack GiveUnstartedAttack() {
    UnitInfo* enemy = MakeUnit(kThugType, 2, 20, 20);
    UnitInfo* fighter = MakeUnit(kThugType, 1, 4, 4);
    auto* attack = new YBTaskAttack;
    attack->SetProperty(1, ListOf({enemy}).ToText().c_str());
    Give(1, attack, {fighter}, false);
    return {enemy, fighter, attack};
  }
  UnitInfo* Armed(UnitInfo* unit, int32_t ammo, int32_t weapon = 0) {
    unit->Ammo = ammo;
    unit->Weapon = weapon;
    return unit;
  }
  void PutInside(const ThingInfo* unit, const ThingInfo* container) {
    Unit(unit)->Info->Status |= kFightTaskContainedBit;
    controller->GetContainer(container->Tid)->GetContainerInfo()->AddContainedID(unit->Tid);
  }
  // The kinds of the orders a bot sent since the last call.
  std::vector<int16_t> Kinds(int32_t player) {
    std::vector<int16_t> kinds;
    for (const SentOrder& order : recorders[player].sent) {
      kinds.push_back(order.kind);
    }
    recorders[player].sent.clear();
    return kinds;
  }
  // Applies what the bot sent, in order, as the comms layer would.
  void Deliver(int32_t player) { DeliverRecorded(recorders[player]); }
  // Sets the controller's distance between two sectors.
  void SetDistance(int32_t a, int32_t b, uint16_t value) {
    const size_t row = static_cast<size_t>(std::max(a, b));
    const size_t column = static_cast<size_t>(std::min(a, b));
    controller->Distances[row * (row + 1) / 2 + column] = value;
  }
  template <typename Group>
  static int32_t CountGroups(const YBTask* task) {
    int32_t count = 0;
    for (int32_t index = 0; task->State != nullptr && index < task->State->count; ++index) {
      count += dynamic_cast<Group*>(task->State->At(index)) != nullptr ? 1 : 0;
    }
    return count;
  }
  template <typename Group>
  static Group* FindGroup(const YBTask* task, const ThingInfo* target = nullptr) {
    for (int32_t index = 0; task->State != nullptr && index < task->State->count; ++index) {
      auto* group = dynamic_cast<Group*>(task->State->At(index));
      if (group != nullptr && (target == nullptr || group->Target->Info == target)) {
        return group;
      }
    }
    return nullptr;
  }

  OrderRecorder recorders[4];
};

// ---- Records, texts and worth ----

TEST_F(FightTest, EachKindHasItsNumberCodeAndTargetsProperty) {
  struct Case {
    const char* className;
    int32_t kind;
    uint8_t code[3];
    const char* label;
    const char* noList;  // the value without a list
  };
  const Case cases[] = {
      {"YBTaskAttack", 4, {0x20, 0x20, 0xB0}, "Targets", ""},
      {"YBTaskDestroy", 5, {0x40, 0x40, 0xFF}, "Targets", ""},
      {"YBTaskBomb", 6, {0x40, 0x40, 0xFF}, "Targets", ""},
      {"YBTaskSelfdefence", 25, {0x20, 0x20, 176}, "Attackers", " "},
  };
  for (const Case& c : cases) {
    TaskPointer task(YBTask::CreateOfKind(c.kind));
    ASSERT_NE(task, nullptr) << c.className;
    EXPECT_STREQ(task->GetClassName(), c.className);
    uint8_t code[3] = {};
    task->GetCode(code);
    EXPECT_EQ(std::vector<uint8_t>(code, code + 3), std::vector<uint8_t>(c.code, c.code + 3)) << c.className;
    YBTextList names;
    YBTextList values;
    task->GetProperties(names, values);
    EXPECT_EQ(names, (YBTextList{"Assignment", c.label})) << c.className;
    EXPECT_EQ(values, (YBTextList{"AI", c.noList})) << c.className;
    EXPECT_EQ(task->SetProperty(1, "3-5,9"), -1);
    EXPECT_EQ(static_cast<YBTargetTask*>(task.get())->Targets->Values, (std::vector<int32_t>{3, 4, 5, 9}));
    EXPECT_FALSE(task->IsStarted()) << c.className;
    // The list is stored as "Targets" with the class's record.
    const LumoClass* record = FindClass(c.className);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->firstProperty, nullptr);
    EXPECT_STREQ(record->firstProperty->fieldName, "Targets");
    EXPECT_STREQ(record->firstProperty->typeName, "tPointer");
  }
}

TEST_F(FightTest, BothSpellingsOfTheSelfDefenceKindMakeIt) {
  for (const char* text : {"SelfDefence 4,5", "Selfdefence 4,5"}) {
    TaskPointer task(YBTask::CreateFromText(text));
    ASSERT_NE(task, nullptr) << text;
    EXPECT_EQ(task->GetKind(), 25);
    EXPECT_EQ(task->GetText().rfind("SelfDefence 4-5", 0), 0u) << task->GetText();
  }
}

TEST_F(FightTest, TheWorthOfATarget) {
  struct Case {
    const char* what;
    int32_t owner;
    float armor;
    float hp;
    int32_t ammo;
    int32_t weapon;
    int32_t grade;  // the weapon level the worth is taken at; -1: 0 whatever
    bool negated;
  };
  const Case cases[] = {
      {"nobody's", 0, 0.0f, 1.0f, 0, 2, -1, false},
      {"full armour", 2, 1.0f, 1.0f, 0, 2, -1, false},
      {"armed with ammunition: grade 0", 2, 0.5f, 0.5f, 3, 2, 0, false},
      {"without ammunition: its weapon", 2, 0.25f, 0.5f, 0, 2, 2, false},
      {"the bot's own", 1, 0.0f, 1.0f, 0, 3, 3, true},
      {"no hit points", 2, 0.0f, 0.0f, 0, 1, -1, false},
      {"below no hit points", 2, 0.0f, -0.5f, 0, 1, -1, false},
  };
  for (const Case& c : cases) {
    UnitInfo* unit = MakeUnit(kThugType, c.owner, 10, 10);
    unit->Owner = c.owner;
    unit->Armor = c.armor;
    unit->Hp = c.hp;
    Armed(unit, c.ammo, c.weapon);
    float expected = 0.0f;
    if (c.grade >= 0) {
      expected = (1.0f - c.armor) / c.hp *
                 (GetWeaponHealthDamage(kThugType, c.grade) + GetWeaponConsDamage(kThugType, c.grade));
      expected = c.negated ? -expected : expected;
      EXPECT_NE(expected, 0.0f) << c.what;
    }
    EXPECT_FLOAT_EQ(GetTargetWorth(Unit(unit), 1), expected) << c.what;
  }
  // A building standing with no hit points left is worth nothing either.
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4, 2);
  pub->Owner = 2;
  pub->Hp = 0.0f;
  ASSERT_FALSE(controller->GetBuilding(pub->Tid)->IsGone());
  EXPECT_EQ(GetTargetWorth(controller->GetBuilding(pub->Tid), 1), 0.0f);
}

// ---- Attack and destroy ----

TEST_F(FightTest, AnAttackFindsTheVehicleOfAContainedTargetAndGroupsEachVehicleOnce) {
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28, 2);
  UnitInfo* driver = MakeUnit(kThugType, 2, 28, 28);
  UnitInfo* passenger = MakeUnit(kThugType, 2, 28, 28);
  UnitInfo* walker = MakeUnit(kThugType, 2, 30, 30);
  PutInside(driver, car);
  PutInside(passenger, car);
  UnitInfo* fighter = MakeUnit(kThugType, 1, 4, 4);
  auto* attack = new YBTaskAttack;
  const YBIdentifierList targets = ListOf({driver, passenger, walker});
  attack->SetProperty(1, targets.ToText().c_str());
  Give(1, attack, {fighter});
  EXPECT_EQ(CountGroups<YBCommandAttackUnitGroup>(attack), 3);
  EXPECT_EQ(CountGroups<YBCommandAttackVehicleGroup>(attack), 1);
  EXPECT_EQ(CountGroups<YBCommandGrenadeThingGroup>(attack), 4);
  EXPECT_EQ(CountGroups<YBCommandShootThingGroup>(attack), 4);
  // The vehicle's groups follow those of the first unit inside.
  ASSERT_EQ(attack->State->count, 12);
  EXPECT_EQ(static_cast<YBCommandThingGroup*>(attack->State->At(3))->Target->Info, car);
  EXPECT_EQ(FindGroup<YBCommandAttackVehicleGroup>(attack)->Target->Info, car);
}

TEST_F(FightTest, AnAttackOnDeadTargetsIsFinishedWhileVehicleGroupsRemain) {
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28, 2);
  UnitInfo* driver = MakeUnit(kThugType, 2, 28, 28);
  PutInside(driver, car);
  UnitInfo* fighter = MakeUnit(kThugType, 1, 4, 4);
  auto* attack = new YBTaskAttack(&static_cast<const YBIdentifierList&>(ListOf({driver})));
  EXPECT_FALSE(attack->IsFinished());  // not started
  Give(1, attack, {fighter});
  EXPECT_FALSE(attack->IsFinished());
  driver->Hp = 0.0f;
  EXPECT_TRUE(attack->IsFinished());
  ASSERT_TRUE(attack->Compute());
  EXPECT_EQ(CountGroups<YBCommandAttackUnitGroup>(attack), 0);
  EXPECT_EQ(CountGroups<YBCommandAttackVehicleGroup>(attack), 1);
  EXPECT_TRUE(attack->IsFinished());
}

TEST_F(FightTest, AfterAUnitTakesUpAGunNoneDoesForTheNext150Runs) {
  UnitInfo* enemy = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* gunman = Armed(MakeUnit(kGunman, 1, 4, 4), 3);
  ASSERT_GT(GetTargetWorth(Unit(enemy), 1), 0.0f);
  auto* attack = new YBTaskAttack;
  attack->SetProperty(1, ListOf({enemy}).ToText().c_str());
  Give(1, attack, {gunman});
  std::vector<int32_t> shootingRuns;
  for (int32_t run = 1; run <= 310; ++run) {
    if (YBCommandGroup* group = Unit(gunman)->Group; group != nullptr) {
      group->RemoveMember(Unit(gunman));
    }
    ASSERT_TRUE(attack->Compute());
    ASSERT_NE(Unit(gunman)->Group, nullptr);
    if (dynamic_cast<YBCommandShootThingGroup*>(Unit(gunman)->Group) != nullptr) {
      shootingRuns.push_back(run);
    } else {
      EXPECT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(Unit(gunman)->Group), nullptr);
    }
  }
  EXPECT_EQ(shootingRuns, (std::vector<int32_t>{1, 151, 301}));
}

// An attack makes its groups from where its targets stand when it starts:
// started again after a load, it makes the groups it had, in their order,
// and keeps its pause between guns.
TEST_F(FightTest, AnAttackStartedAgainFromItsPlayStateMakesTheGroupsItHad) {
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28, 2);
  UnitInfo* driver = MakeUnit(kThugType, 2, 28, 28);
  UnitInfo* walker = MakeUnit(kThugType, 2, 30, 30);
  PutInside(driver, car);
  UnitInfo* fighter = MakeUnit(kThugType, 1, 4, 4);
  auto* attack = new YBTaskAttack;
  attack->SetProperty(1, ListOf({driver, walker}).ToText().c_str());
  Give(1, attack, {fighter});
  const auto layout = [&] {
    std::vector<std::pair<std::string, int32_t>> groups;
    for (int32_t index = 0; index < attack->State->count; ++index) {
      const auto* group = static_cast<const YBCommandThingGroup*>(attack->State->At(index));
      groups.emplace_back(group->GetClassName(), group->Target->GetID());
    }
    return groups;
  };
  const auto started = layout();
  ASSERT_EQ(started.size(), 9u);
  attack->ShootPause = 77;
  YBPlayFields saved;
  attack->SavePlay(saved);
  // The driver got out since: an attack made afresh would give the car no
  // groups.
  Unit(driver)->Info->Status &= ~kFightTaskContainedBit;
  controller->GetContainer(car->Tid)->GetContainerInfo()->RemoveContainedID(driver->Tid);
  attack->Stop();
  YBPlayFields loaded;
  loaded.Values = saved.Values;
  attack->LoadPlay(loaded);
  ASSERT_TRUE(attack->Start());
  EXPECT_EQ(layout(), started);
  EXPECT_EQ(attack->ShootPause, 77);
  // Taken back once: a later start makes its groups afresh.
  attack->Stop();
  ASSERT_TRUE(attack->Start());
  EXPECT_EQ(attack->State->count, 6);
  EXPECT_EQ(attack->ShootPause, 0);
}

// A damaged play state: a count of groups past what it holds is refused
// with a log line, and a group of an unknown kind or of a target of the
// wrong sort is left out; the attack starts all the same.
TEST_F(FightTest, AnAttackStartsFromADamagedPlayStateLeavingOutWhatItCannotMake) {
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28, 2);
  const auto [enemy, fighter, attack] = GiveUnstartedAttack();
  YBPlayFields tooMany;
  tooMany.Values = {0, -1, 1, 0, 1000000, 0, enemy->Tid};
  attack->LoadPlay(tooMany);
  ASSERT_TRUE(attack->Start());
  EXPECT_EQ(attack->State->count, 3);
  EXPECT_NE(Log().find("(BOT) YBTaskAttack::LoadPlay() refused a count of 1000000 groups"), std::string::npos);
  attack->Stop();
  YBPlayFields wrong;
  // An unknown kind, a unit group aimed at the car, then a good group.
  wrong.Values = {0, -1, 1, 0, 3, 9, enemy->Tid, 0, car->Tid, 0, enemy->Tid};
  attack->LoadPlay(wrong);
  ASSERT_TRUE(attack->Start());
  ASSERT_EQ(attack->State->count, 1);
  EXPECT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(attack->State->At(0)), nullptr);
  EXPECT_NE(Log().find("left out a saved group of kind 0 for thing " + std::to_string(car->Tid)), std::string::npos);
}

// A damaged play state's count of members seen carrying out their order,
// past what it holds, is refused with a log line; the saved groups are
// made all the same.
TEST_F(FightTest, AnAttackRefusesAMemberCountPastItsPlayState) {
  const auto [enemy, fighter, attack] = GiveUnstartedAttack();
  YBPlayFields tooMany;
  tooMany.Values = {0, -1, 1, 0, 1, 0, enemy->Tid, 5, fighter->Tid};
  attack->LoadPlay(tooMany);
  ASSERT_TRUE(attack->Start());
  EXPECT_EQ(attack->State->count, 1);
  EXPECT_NE(Log().find("(BOT) YBTaskAttack::LoadPlay() refused a count of 5 members"), std::string::npos);
}

TEST_F(FightTest, AMolotovGroupRanksLastForUnitsThatCannotThrow) {
  UnitInfo* enemy = MakeUnit(kThugType, 2, 20, 20);
  struct Case {
    int32_t type;
    int32_t ammo;
    bool ranksLast;
  };
  const Case cases[] = {{kMolotovThrower, 0, true}, {kThugType, 5, true}, {kMolotovThrower, 1, false}};
  for (const Case& c : cases) {
    UnitInfo* unit = Armed(MakeUnit(c.type, 1, 4, 4), c.ammo, 1);
    TaskPointer owner(new YBTaskAttack);
    auto* attack = static_cast<YBTaskAttack*>(owner.get());
    attack->SetProperty(1, ListOf({enemy}).ToText().c_str());
    attack->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{unit->Tid});
    ASSERT_TRUE(attack->Start());
    const float molotov = attack->RawScore(Unit(unit), FindGroup<YBCommandGrenadeThingGroup>(attack));
    EXPECT_EQ(molotov == kLowestScore, c.ranksLast) << c.type << " " << c.ammo;
    if (c.ranksLast) {
      // Without members it is never chosen, even with every other group
      // worth nothing.
      enemy->Owner = 0;
      ASSERT_TRUE(attack->Compute());
      EXPECT_EQ(dynamic_cast<YBCommandGrenadeThingGroup*>(Unit(unit)->Group), nullptr);
      enemy->Owner = 2;
    }
    attack->Stop();
  }
}

TEST_F(FightTest, OwnUnitsNearTheTargetLowerAMolotovGroupsScore) {
  UnitInfo* enemy = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* thrower = Armed(MakeUnit(kMolotovThrower, 1, 4, 4), 2, 2);  // reach: 25
  UnitInfo* mate = MakeUnit(kThugType, 1, 4, 5);
  auto* attack = new YBTaskAttack;
  attack->SetProperty(1, ListOf({enemy}).ToText().c_str());
  Give(1, attack, {thrower, mate});
  const auto* group = FindGroup<YBCommandGrenadeThingGroup>(attack);
  const float alone = attack->RawScore(Unit(thrower), group);
  EXPECT_FLOAT_EQ(alone, GetTargetWorth(Unit(enemy), 1));  // the target itself, at distance 0
  struct Case {
    int32_t x, y;
    float hp;
    int32_t distance;  // squared; -1 out of reach
  };
  const Case cases[] = {{21, 20, 1.0f, 1}, {23, 24, 1.0f, 25}, {24, 24, 1.0f, -1}, {20, 21, 0.0f, 1}};
  for (const Case& c : cases) {
    mate->X = c.x;
    mate->Y = c.y;
    mate->Hp = c.hp;
    const float expected =
        c.distance < 0 ? alone : alone + 2.0f * GetTargetWorth(Unit(mate), 1) / static_cast<float>(c.distance + 1);
    const float score = attack->RawScore(Unit(thrower), group);
    EXPECT_TRUE(std::isfinite(score)) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(score, expected) << c.x << "," << c.y;
    if (c.distance >= 0 && c.hp > 0.0f) {
      EXPECT_LT(score, alone);
    }
  }
}

TEST_F(FightTest, ADestroyTaskOnAnEmptiedListIsFinishedAtOnce) {
  UnitInfo* unit = MakeUnit(kThugType, 2, 20, 20);
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4, 2);
  ThingInfo* car = Make("Vehicle022-Manta", 28, 28, 2);
  ThingInfo* lamp = Make("Scene01-Lamp", 9, 28);
  UnitInfo* wrecker = MakeUnit(kThugType, 1, 4, 4);
  auto* destroy = new YBTaskDestroy;
  destroy->SetProperty(1, ListOf({unit, pub, car, lamp}).ToText().c_str());
  Give(1, destroy, {wrecker});
  EXPECT_EQ(CountGroups<YBCommandAttackUnitGroup>(destroy), 1);
  EXPECT_EQ(CountGroups<YBCommandLootBuildingGroup>(destroy), 1);
  EXPECT_EQ(CountGroups<YBCommandAttackVehicleGroup>(destroy), 1);
  EXPECT_EQ(CountGroups<YBCommandDestroyObjectGroup>(destroy), 1);
  EXPECT_EQ(CountGroups<YBCommandGrenadeThingGroup>(destroy), 2);
  EXPECT_FALSE(destroy->IsFinished());
  // A wrecked target's group goes, leaving its place empty.
  unit->Hp = 0.0f;
  ASSERT_TRUE(destroy->Compute());
  EXPECT_EQ(destroy->State->count, 6);
  EXPECT_EQ(destroy->State->At(0), nullptr);
  EXPECT_NE(Unit(wrecker)->Group, nullptr);
  destroy->SetProperty(1, "");
  EXPECT_TRUE(destroy->IsFinished());
}

// ---- The fight of the search ----

TEST_F(FightTest, EqualCrewsLeaveTheDefenderAsItWasAndTheAttackerSpent) {
  auto makeCrew = [](uint32_t id, int32_t player, int16_t sector) {
    auto* crew = new YBCrew;
    crew->ID = id;
    crew->Player = player;
    crew->Sector = crew->Destination = crew->FinalDestination = sector;
    crew->Health = 2.0f;
    crew->Consciousness = 1.0f;
    crew->Stamina = 0.8f;
    crew->Damage = 1.5f;
    crew->Anger = 0.4f;
    crew->Fear = 0.2f;
    return crew;
  };
  std::unique_ptr<YBSituation, tObjectDestroyer> root(new YBSituation);
  root->AddCrew(makeCrew(1, 1, 3));
  root->AddCrew(makeCrew(2, 2, 3));
  root->AddCrew(makeCrew(3, 2, 7));
  root->RecomputeThreat();
  // Crews that share no sector do not fight.
  {
    YBPropositionAttack elsewhere(3);
    EXPECT_FALSE(elsewhere.CanApply(root.get(), root->FindCrew(1)));
    EXPECT_EQ(elsewhere.Apply(root.get(), root->FindCrew(1)), nullptr);
  }
  auto* attack = new YBPropositionAttack(2);
  EXPECT_TRUE(attack->CanApply(root.get(), root->FindCrew(1)));
  YBSituation* child = attack->Apply(root.get(), root->FindCrew(1));
  ASSERT_NE(child, nullptr);
  root->Append(child);
  const YBCrew* attacker = child->GetMovedCrew();
  const YBCrew* defender = child->FindCrew(2);
  ASSERT_NE(defender, nullptr);
  EXPECT_NE(defender, root->FindCrew(2));
  EXPECT_EQ(attacker->Health, 0.0f);
  EXPECT_EQ(attacker->Consciousness, 0.0f);
  EXPECT_EQ(attacker->Stamina, 0.0f);
  EXPECT_FLOAT_EQ(attacker->Anger, 0.4f);
  EXPECT_FLOAT_EQ(attacker->Fear, 0.1f);
  EXPECT_EQ(defender->Health, 2.0f);
  EXPECT_EQ(defender->Consciousness, 1.0f);
  EXPECT_EQ(root->FindCrew(2)->Health, 2.0f);
  EXPECT_EQ(attacker->Sector, 3);
}

TEST_F(FightTest, TheStrongerCrewWinsByTheSquashedDifference) {
  std::unique_ptr<YBSituation, tObjectDestroyer> root(new YBSituation);
  auto* strong = new YBCrew;
  strong->ID = 1;
  strong->Player = 1;
  strong->Sector = strong->Destination = 2;
  strong->Health = 3.0f;
  strong->Damage = 1.0f;
  strong->Stamina = 1.0f;
  auto* weak = new YBCrew;
  weak->ID = 2;
  weak->Player = 2;
  weak->Sector = 5;
  weak->Destination = 2;
  weak->Health = 1.0f;
  weak->Consciousness = 1.0f;
  weak->Damage = 1.0f;
  root->AddCrew(strong);
  root->AddCrew(weak);
  auto* attack = new YBPropositionAttack(2);
  YBSituation* child = attack->Apply(root.get(), strong);
  ASSERT_NE(child, nullptr);
  root->Append(child);
  const float k = static_cast<float>(2.0 / std::numbers::pi * std::atan(1.0));
  EXPECT_FLOAT_EQ(child->GetMovedCrew()->Health, 3.0f * k);
  EXPECT_FLOAT_EQ(child->FindCrew(2)->Health, 1.0f - k);
  EXPECT_FLOAT_EQ(child->FindCrew(2)->Consciousness, 1.0f - k);
  EXPECT_EQ(child->GetMovedCrew()->Sector, 5);  // placed where the enemy is
}

TEST_F(FightTest, PropositionsDescribeKeyAndMakeTheirTaskOnce) {
  const YBIdentifierList targets({7, 8, 9});
  // Freed as the controller frees them, so their tasks go with them.
  std::unique_ptr<YBPropositionAttack, tObjectDestroyer> attackOwner(new YBPropositionAttack(5));
  std::unique_ptr<YBPropositionDestroy, tObjectDestroyer> destroyOwner(new YBPropositionDestroy(&targets));
  std::unique_ptr<YBPropositionBomb, tObjectDestroyer> bombOwner(new YBPropositionBomb(&targets));
  YBPropositionAttack& attack = *attackOwner;
  YBPropositionDestroy& destroy = *destroyOwner;
  YBPropositionBomb& bomb = *bombOwner;
  EXPECT_EQ(attack.GetDescription(), "Attack crew 5");
  EXPECT_EQ(destroy.GetDescription(), "Destroy 7-9");
  EXPECT_EQ(bomb.GetDescription(), "Bomb 7-9");
  EXPECT_EQ(attack.GetKey(), (4u << 16) ^ 5u);
  const uint32_t mixed = 7u ^ (8u << 1) ^ (9u << 2);
  EXPECT_EQ(destroy.GetKey(), (5u << 16) ^ mixed);
  EXPECT_EQ(bomb.GetKey(), (6u << 16) ^ mixed);
  // The attack's task: every unit of the crew's assignment.
  UnitInfo* first = MakeUnit(kThugType, 2, 28, 28);
  UnitInfo* second = MakeUnit(kThugType, 2, 29, 28);
  YBCrewAssignment* crew = Unit(first)->Assignment;
  ASSERT_NE(crew, nullptr);
  ASSERT_NE(crew->Crew, nullptr);
  std::unique_ptr<YBPropositionAttack, tObjectDestroyer> onCrewOwner(new YBPropositionAttack(crew->Crew->ID));
  YBPropositionAttack& onCrew = *onCrewOwner;
  YBTask* task = onCrew.GetTask();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(onCrew.GetTask(), task);
  EXPECT_EQ(static_cast<YBTargetTask*>(task)->Targets->Values, (std::vector<int32_t>{first->Tid, second->Tid}));
  EXPECT_EQ(attack.GetTask(), nullptr);  // no crew 5
  for (YBProposition* proposition : {static_cast<YBProposition*>(&destroy), static_cast<YBProposition*>(&bomb)}) {
    YBTask* made = proposition->GetTask();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(proposition->GetTask(), made);
    EXPECT_EQ(made->GetKind(), proposition->GetKind());
    EXPECT_EQ(static_cast<YBTargetTask*>(made)->Targets->Values, targets.Values);
  }
  YBProposition* copy = destroy.Copy();
  EXPECT_EQ(copy->GetKey(), destroy.GetKey());
  DestroyObject(copy);
}

TEST_F(FightTest, DestroyAndBombMovesNeedATargetWhereTheCrewIs) {
  ThingInfo* pub = Make("Pub01-Bulldog", 16, 4, 2);
  const int32_t pubSector = controller->GetSectorID(controller->GetThing(pub->Tid));
  ASSERT_GE(pubSector, 0);
  std::unique_ptr<YBSituation, tObjectDestroyer> root(new YBSituation);
  auto* crew = new YBCrew;
  crew->ID = 1;
  crew->Player = 1;
  crew->Sector = 7;
  crew->Destination = static_cast<int16_t>(pubSector);
  root->AddCrew(crew);
  const YBIdentifierList targets = ListOf({pub});
  {
    auto* destroy = new YBPropositionDestroy(&targets);
    YBSituation* child = destroy->Apply(root.get(), crew);
    ASSERT_NE(child, nullptr);
    root->Append(child);
  }
  // The bomb needs a suit building besides.
  YBPropositionBomb noSuits(&targets);
  EXPECT_EQ(noSuits.Apply(root.get(), crew), nullptr);
  ThingInfo* hotel = Make("Hotel01-Ritz", 30, 30);
  hotel->BuildingType = 7;
  {
    auto* bomb = new YBPropositionBomb(&targets);
    YBSituation* child = bomb->Apply(root.get(), crew);
    ASSERT_NE(child, nullptr);
    root->Append(child);
  }
  crew->Destination = 7;
  YBPropositionDestroy away(&targets);
  EXPECT_EQ(away.Apply(root.get(), crew), nullptr);
  YBPropositionBomb bombAway(&targets);
  EXPECT_EQ(bombAway.Apply(root.get(), crew), nullptr);
}

// ---- Bombs ----

class BombTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    hotel = Make("Hotel01-Ritz", 30, 30, 1);
    hotel->Owner = 1;
    hotel->BuildingType = 7;
    target = Make("Pub01-Bulldog", 16, 4, 2);
    thug = MakeUnit(kThugType, 1, 4, 4);
  }
  YBTaskBomb* MakeBomb(std::initializer_list<const ThingInfo*> crew) {
    auto* bomb = new YBTaskBomb;
    bomb->Targets = std::make_unique<YBIdentifierList>(ListOf({target}));
    return Give(1, bomb, crew);
  }
  ThingInfo* hotel = nullptr;
  ThingInfo* target = nullptr;
  UnitInfo* thug = nullptr;
};

TEST_F(BombTest, ACrewWithoutASuitWaitsInsideUntilItHasTheMoney) {
  CheetPlayerParam(1, ParamMoney, 4999);
  YBTaskBomb* bomb = MakeBomb({thug});
  ASSERT_NE(bomb->ShopGroup, nullptr);
  EXPECT_EQ(bomb->Bomber, 0);
  Kinds(1);
  for (int32_t run = 0; run < 30; ++run) {
    ASSERT_TRUE(bomb->Compute());
  }
  EXPECT_EQ(Unit(thug)->Group, bomb->ShopGroup);
  const std::vector<int16_t> sent = Kinds(1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), static_cast<int16_t>(OrderKind::kBuySuit)), 0);
  EXPECT_EQ(bomb->Bomber, 0);
}

TEST_F(BombTest, WithTheMoneyAtItsOwnSuitBuildingTheCrewBuysASuit) {
  CheetPlayerParam(1, ParamMoney, 5000);
  YBTaskBomb* bomb = MakeBomb({thug});
  Deliver(1);
  ASSERT_TRUE(bomb->Compute());
  EXPECT_EQ(bomb->Bomber, YBTaskBomb::kSuitOrdered);
  const SentOrder buy = Take(GenerateBuySuitOrder(1, hotel->Tid));
  EXPECT_NE(std::find(recorders[1].sent.begin(), recorders[1].sent.end(), buy), recorders[1].sent.end());
  Deliver(1);
  ASSERT_TRUE(LogicCompute());
  EXPECT_EQ(GetPlayerParam(1, ParamMoney), 0);
  // The suit the logic made becomes the bomber.
  for (int32_t run = 0; run < 5 && bomb->Bomber <= 0; ++run) {
    ASSERT_TRUE(bomb->Compute());
  }
  ASSERT_GT(bomb->Bomber, 0);
  EXPECT_EQ(controller->GetUnit(bomb->Bomber)->Info->Gfx, kSuit);
  EXPECT_NE(dynamic_cast<YBCommandBombObjectGroup*>(controller->GetUnit(bomb->Bomber)->Group), nullptr);
}

TEST_F(BombTest, TheFlightLastsExactly300RunsAndNeedsAFarSector) {
  for (bool farSector : {true, false}) {
    UnitInfo* suit = Armed(MakeUnit(kSuit, 1, 6, 6), 1);
    YBTaskBomb* bomb = MakeBomb({thug});
    ASSERT_EQ(bomb->Bomber, suit->Tid);
    for (int32_t other = 1; other < controller->GetSectorCount(); ++other) {
      SetDistance(0, other, 40);
    }
    if (farSector) {
      SetDistance(0, 7, 60);
      SetDistance(0, 4, 51);
    }
    suit->Ammo = 0;  // laid
    ASSERT_TRUE(bomb->Compute());
    EXPECT_EQ(bomb->Bomber, 0);
    EXPECT_EQ(bomb->FleeTimer, 300);
    ASSERT_EQ(bomb->FleeGroup != nullptr, farSector);
    if (farSector) {
      auto* run = dynamic_cast<YBCommandRunGroup*>(bomb->FleeGroup);
      ASSERT_NE(run, nullptr);
      EXPECT_EQ(std::make_pair(run->GetX(), run->GetY()), CentreOf(4));
    }
    for (int32_t run = 1; run < 300; ++run) {
      ASSERT_TRUE(bomb->Compute());
    }
    EXPECT_EQ(bomb->FleeTimer, 1);
    EXPECT_EQ(bomb->FleeGroup != nullptr, farSector);
    if (farSector) {
      EXPECT_EQ(Unit(thug)->Group, bomb->FleeGroup);
    }
    ASSERT_TRUE(bomb->Compute());
    EXPECT_EQ(bomb->FleeTimer, 0);
    EXPECT_EQ(bomb->FleeGroup, nullptr);
    EXPECT_EQ(CountGroups<YBCommandRunGroup>(bomb), 0);
    EXPECT_EQ(Unit(thug)->Group, nullptr);
    Bot(1)->RemoveTask(bomb);
    suit->Hp = 0.0f;
  }
}

TEST_F(BombTest, ASuitWorkingForABombTaskIsNeverTaken) {
  UnitInfo* busy = Armed(MakeUnit(kSuit, 1, 6, 6), 1);
  UnitInfo* free = Armed(MakeUnit(kSuit, 1, 30, 6), 1);
  UnitInfo* other = MakeUnit(kThugType, 1, 30, 20);
  YBTaskBomb* first = MakeBomb({other});
  ASSERT_EQ(first->Bomber, busy->Tid);
  ASSERT_EQ(Unit(busy)->GetTask(), first);
  YBTaskBomb* second = MakeBomb({thug});
  EXPECT_EQ(second->Bomber, free->Tid);
  EXPECT_EQ(Unit(busy)->GetTask(), first);
  free->Ammo = 0;  // no other suit left
  Bot(1)->RemoveTask(second);
  YBTaskBomb* third = MakeBomb({thug});
  EXPECT_EQ(third->Bomber, 0);
}

TEST_F(BombTest, FollowersAreFirstOrderedOnThe20thRun) {
  UnitInfo* suit = Armed(MakeUnit(kSuit, 1, 6, 6), 1);
  YBTaskBomb* bomb = MakeBomb({thug});
  ASSERT_EQ(bomb->Bomber, suit->Tid);
  Kinds(1);
  const SentOrder follow = Take(GenerateGotoThingOrder(1, suit->Tid, false, false));
  for (int32_t run = 1; run <= 40; ++run) {
    ASSERT_TRUE(bomb->Compute());
    const bool ordered = std::find_if(recorders[1].sent.begin(), recorders[1].sent.end(), [&](const SentOrder& o) {
                           return o.kind == follow.kind;
                         }) != recorders[1].sent.end();
    EXPECT_EQ(ordered, run == 20 || run == 40) << run;
    EXPECT_EQ(Unit(thug)->Group, bomb->FollowGroup);
    recorders[1].sent.clear();
  }
}

// A bomb crew loaded at any stage goes on as the saved one: it does not buy
// a second suit, sends its followers after the bomber on the 20th run and
// runs from a laid bomb for the rest of the 300 runs, its members sent
// nothing again on the way.
TEST_F(BombTest, ACrewStartedAgainFromItsPlayStateGoesOnAsTheSavedOne) {
  struct Case {
    const char* what;
    int32_t money;
    bool suit;   // an armed suit stands ready
    bool laid;   // which lays its bomb on the first run
    int32_t before;  // runs before the save
    int32_t after;   // runs after it, all but the last sending nothing
    int32_t last;    // the kind the last one sends; 0 for nothing
  };
  const Case cases[] = {
      {"a suit bought", 5000, false, false, 1, 10, 0},
      {"following the bomber", 0, true, false, 5, 15, OrderKind::kGotoThing},
      {"running from the bomb", 0, true, true, 100, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheetPlayerParam(1, ParamMoney, c.money);
    UnitInfo* suit = c.suit ? Armed(MakeUnit(kSuit, 1, 6, 6), 1) : nullptr;
    YBTaskBomb* bomb = MakeBomb({thug});
    ASSERT_EQ(bomb->Bomber, c.suit ? suit->Tid : 0);
    for (int32_t other = 1; other < controller->GetSectorCount(); ++other) {
      SetDistance(0, other, 60);
    }
    if (c.laid) {
      suit->Ammo = 0;
    }
    for (int32_t run = 0; run < c.before; ++run) {
      ASSERT_TRUE(bomb->Compute());
    }
    recorders[1].sent.clear();
    auto* fresh = dynamic_cast<YBTaskBomb*>(ContinueInFreshTask(Bot(1), bomb));
    ASSERT_NE(fresh, nullptr);
    int32_t sending = 0;
    for (int32_t run = 1; run < c.after; ++run) {
      ASSERT_TRUE(fresh->Compute());
      sending += Kinds(1).empty() ? 0 : 1;
    }
    EXPECT_EQ(sending, 0);
    ASSERT_TRUE(fresh->Compute());
    // An order goes out after the selection of its members.
    const std::vector<int16_t> sent = Kinds(1);
    EXPECT_EQ(sent.empty() ? 0 : sent.back(), c.last);
    if (c.laid) {
      EXPECT_EQ(Unit(thug)->Group, fresh->FleeGroup);
      ASSERT_TRUE(fresh->Compute());
      EXPECT_EQ(fresh->FleeGroup, nullptr);
    }
    Bot(1)->RemoveTask(fresh);
    DestroyObject(fresh);
    if (suit != nullptr) {
      suit->Ammo = 0;
      suit->Hp = 0.0f;
    }
  }
}

TEST_F(BombTest, ABomberKilledBeforeLayingIsDropped) {
  CheetPlayerParam(1, ParamMoney, 0);
  UnitInfo* suit = Armed(MakeUnit(kSuit, 1, 6, 6), 1);
  YBTaskBomb* bomb = MakeBomb({thug});
  ASSERT_EQ(bomb->Bomber, suit->Tid);
  ASSERT_TRUE(bomb->Compute());
  ASSERT_EQ(Unit(thug)->Group, bomb->FollowGroup);
  suit->Hp = 0.0f;
  ASSERT_TRUE(bomb->Compute());
  EXPECT_EQ(bomb->Bomber, 0);
  EXPECT_EQ(bomb->FollowGroup, nullptr);
  EXPECT_EQ(CountGroups<YBCommandGotoThingGroup>(bomb), 0);
  // On as a crew without a bomber: into the suit building.
  EXPECT_EQ(Unit(thug)->Group, bomb->ShopGroup);
}

// ---- Self-defence ----

class SelfDefenceTest : public FightTest {
 protected:
  YBTaskSelfdefence* Defend(int32_t player, std::initializer_list<const ThingInfo*> crew,
                            std::initializer_list<const ThingInfo*> attackers) {
    auto* task = new YBTaskSelfdefence;
    task->SetProperty(1, ListOf(attackers).ToText().c_str());
    return Give(player, task, crew);
  }
  // Takes units out of the game between cases, so that the next case's
  // crews are made without them.
  static void Retire(std::initializer_list<ThingInfo*> units) {
    for (ThingInfo* unit : units) {
      unit->Hp = 0.0f;
      unit->Status |= kStatusNoLongerCounts;
    }
  }
  // An officer without rounds at 20,y against two attackers centred on
  // 20,20, his task computed once at the call given.
  struct Outnumbered {
    UnitInfo* one;
    UnitInfo* other;
    UnitInfo* officer;
    YBTaskSelfdefence* task;
  };
  Outnumbered Outnumber(int32_t y, int32_t call) {
    UnitInfo* one = MakeUnit(kThugType, 2, 20, 20);
    UnitInfo* other = MakeUnit(kThugType, 2, 21, 20);
    UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 20, y);
    YBTaskSelfdefence* task = Defend(3, {officer}, {one, other});
    controller->CallCounter = call;
    EXPECT_TRUE(task->Compute());
    return {one, other, officer, task};
  }
  // The police station the officers bring their prisoners to.
  ThingInfo* PoliceStation() {
    ThingInfo* department = Make("PDept", 28, 28);
    department->BuildingType = 13;
    controller->AddThing(department);
    return department;
  }
};

TEST_F(SelfDefenceTest, TwoPlayersTasksTakeTurnsToGas) {
  UnitInfo* attackerOfOne = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* squadOfOne = MakeUnit(kFightTaskRiotSquad, 1, 30, 20);
  UnitInfo* attackerOfThree = MakeUnit(kThugType, 2, 6, 30);
  UnitInfo* squadOfThree = MakeUnit(kFightTaskRiotSquad, 3, 6, 20);
  YBTaskSelfdefence* one = Defend(1, {squadOfOne}, {attackerOfOne});
  YBTaskSelfdefence* three = Defend(3, {squadOfThree}, {attackerOfThree});
  Kinds(1);
  Kinds(3);
  std::vector<std::pair<int32_t, int32_t>> gassed;  // call, player
  for (int32_t call = 0; call <= 420; ++call) {
    controller->CallCounter = call;
    ASSERT_TRUE(one->Compute());
    ASSERT_TRUE(three->Compute());
    for (int32_t player : {1, 3}) {
      for (int16_t kind : Kinds(player)) {
        if (kind == OrderKind::kTearGas) {
          gassed.emplace_back(call, player);
        }
      }
    }
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {{101, 1}, {202, 1}, {303, 1}, {404, 1}};
  EXPECT_EQ(gassed, expected);
  EXPECT_EQ(controller->LastGasFrame, 404);
}

TEST_F(SelfDefenceTest, AGameStartedAfterALongOneGasesAgainFromItsOwnCall101) {
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* squad = MakeUnit(kFightTaskRiotSquad, 1, 30, 20);
  YBTaskSelfdefence* task = Defend(1, {squad}, {attacker});
  controller->CallCounter = 5000;
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(controller->LastGasFrame, 5000);
  // A new controller in the same process starts afresh.
  {
    auto* next = new YBMasterMind;
    EXPECT_EQ(next->LastGasFrame, 0);
    DestroyObject(next);
    controller->MakeCurrent();
  }
  // The game is set up anew: the controller counts its calls from 0 again.
  controller->ResetSearch();
  Kinds(1);
  controller->CallCounter = 101;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(controller->LastGasFrame, 101);
  const std::vector<int16_t> sent = Kinds(1);
  EXPECT_NE(std::find(sent.begin(), sent.end(), static_cast<int16_t>(OrderKind::kTearGas)), sent.end());
}

TEST_F(SelfDefenceTest, AUnitBesideTheAttackersFleesFiveCellsOnEachOffCentreAxis) {
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  struct Case {
    int32_t type;
    int32_t x, y;
    bool flees;
    int32_t fleeX, fleeY;
  };
  const Case cases[] = {
      {kThugType, 21, 19, true, 25, 15}, {kThugType, 20, 22, true, 20, 25}, {kThugType, 18, 20, true, 15, 20},
      {kThugType, 20, 20, true, 20, 20}, {kFightTaskRiotSquad, 21, 19, false, 0, 0}, {kThugType, 23, 21, false, 0, 0},
      {kThugType, 23, 20, true, 25, 20},
  };
  for (const Case& c : cases) {
    UnitInfo* unit = MakeUnit(c.type, 1, c.x, c.y);
    YBTaskSelfdefence* task = Defend(1, {unit}, {attacker});
    Kinds(1);
    ASSERT_TRUE(task->Compute());
    auto* flee = dynamic_cast<YBCommandFleeGroup*>(Unit(unit)->Group);
    ASSERT_EQ(flee != nullptr, c.flees) << c.type << " at " << c.x << "," << c.y;
    if (c.flees) {
      EXPECT_EQ(std::make_pair(flee->FleeX, flee->FleeY), std::make_pair(c.fleeX, c.fleeY)) << c.x << "," << c.y;
      // The flight is ordered, but not to the cell the unit stands on.
      const std::vector<int16_t> sent = Kinds(1);
      EXPECT_EQ(std::count(sent.begin(), sent.end(), static_cast<int16_t>(OrderKind::kGoto)),
                c.fleeX != c.x || c.fleeY != c.y ? 1 : 0)
          << c.x << "," << c.y;
      EXPECT_EQ(task->QuietCounter, 0);
      // The flight is given up on the next update.
      ASSERT_TRUE(task->Compute());
      EXPECT_EQ(CountGroups<YBCommandFleeGroup>(task), 1);
    }
    Bot(1)->RemoveTask(task);
    Retire({unit});
  }
  Retire({attacker});
  // At the map's edges the flight runs along them, never off the map.
  const int32_t last = kMapSize - 1;
  const struct {
    int32_t attackerX, attackerY, x, y;
    int32_t fleeX, fleeY;
  } edges[] = {{1, 1, 2, 0, 6, 0}, {1, 1, 0, 1, 0, 1}, {last - 1, last - 1, last, last - 2, last, last - 6}};
  for (const auto& edge : edges) {
    UnitInfo* near = MakeUnit(kThugType, 2, edge.attackerX, edge.attackerY);
    UnitInfo* unit = MakeUnit(kThugType, 1, edge.x, edge.y);
    YBTaskSelfdefence* task = Defend(1, {unit}, {near});
    ASSERT_TRUE(task->Compute());
    auto* flee = dynamic_cast<YBCommandFleeGroup*>(Unit(unit)->Group);
    ASSERT_NE(flee, nullptr) << edge.x << "," << edge.y;
    EXPECT_EQ(std::make_pair(flee->FleeX, flee->FleeY), std::make_pair(edge.fleeX, edge.fleeY)) << edge.x << "," << edge.y;
    Bot(1)->RemoveTask(task);
    Retire({near, unit});
  }
}

TEST_F(SelfDefenceTest, ThreeAttackersAreDealtWithAfter16QuietUpdates) {
  UnitInfo* defender = MakeUnit(kThugType, 1, 2, 2);
  UnitInfo* a = MakeUnit(kThugType, 2, 33, 33);
  UnitInfo* b = MakeUnit(kThugType, 2, 32, 33);
  UnitInfo* c = MakeUnit(kThugType, 2, 33, 32);
  YBTaskSelfdefence* task = Defend(1, {defender}, {a, b, c});
  for (int32_t update = 1; update <= 15; ++update) {
    ASSERT_TRUE(task->Compute());
    EXPECT_FALSE(task->IsFinished()) << update;
  }
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(SelfDefenceTest, PoliceShootAndOthersTackleTheNearestConsciousAttacker) {
  UnitInfo* near = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* far = MakeUnit(kThugType, 2, 26, 20);
  UnitInfo* officer = Armed(MakeUnit(kPoliceOfficer, 3, 16, 20), 6);
  UnitInfo* thug = MakeUnit(kThugType, 3, 24, 24);
  YBTaskSelfdefence* task = Defend(3, {officer, thug}, {near, far});
  ASSERT_TRUE(task->Compute());
  auto* shoot = dynamic_cast<YBCommandShootThingGroup*>(Unit(officer)->Group);
  ASSERT_NE(shoot, nullptr);
  EXPECT_EQ(shoot->Target->Info, near);
  auto* tackle = dynamic_cast<YBCommandAttackUnitGroup*>(Unit(thug)->Group);
  ASSERT_NE(tackle, nullptr);
  EXPECT_EQ(tackle->Target->Info, far);
  // An attacker out of its senses is left alone.
  Unit(thug)->Group->RemoveMember(Unit(thug));
  far->Cons = 0.0f;
  ASSERT_TRUE(task->Compute());
  tackle = dynamic_cast<YBCommandAttackUnitGroup*>(Unit(thug)->Group);
  ASSERT_NE(tackle, nullptr);
  EXPECT_EQ(tackle->Target->Info, near);
  // A dead attacker leaves the list with its commands.
  near->Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->Targets->Values, (std::vector<int32_t>{far->Tid}));
  EXPECT_EQ(FindGroup<YBCommandThingGroup>(task, near), nullptr);
}

TEST_F(SelfDefenceTest, AnOfficerWithoutRoundsTacklesTheAttackerInstead) {
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  ASSERT_EQ(officer->Ammo, 0);
  YBTaskSelfdefence* task = Defend(3, {officer}, {attacker});
  Kinds(3);
  ASSERT_TRUE(task->Compute());
  auto* tackle = dynamic_cast<YBCommandAttackUnitGroup*>(Unit(officer)->Group);
  ASSERT_NE(tackle, nullptr);
  EXPECT_EQ(tackle->Target->Info, attacker);
  // The selection of the officer, then the attack order.
  EXPECT_EQ(Kinds(3), (std::vector<int16_t>{OrderKind::kSelection, OrderKind::kAttack}));
}

// Officers without rounds fight with their fists: beside the attackers
// they stand their ground while they are as many as the attackers on their
// feet, and keep out of reach when outnumbered. Officers with rounds, and
// everyone else, keep out of reach as before.
TEST_F(SelfDefenceTest, OfficersWithoutRoundsStandTheirGroundUnlessOutnumbered) {
  struct Case {
    int32_t officers;
    int32_t attackers;
    int32_t rounds;
    bool flees;
    // Attackers inside a building besides: none of them is counted.
    int32_t inside = 0;
  };
  const Case cases[] = {{1, 1, 0, false}, {2, 1, 0, false}, {2, 2, 0, false}, {1, 2, 0, true},
                        {2, 3, 0, true},  {1, 1, 6, true},  {1, 1, 0, false, 2}};
  for (const Case& c : cases) {
    std::vector<UnitInfo*> attackers;
    for (int32_t index = 0; index < c.attackers; ++index) {
      attackers.push_back(MakeUnit(kThugType, 2, 20 + index, 20));
    }
    for (int32_t index = 0; index < c.inside; ++index) {
      UnitInfo* looter = MakeUnit(kThugType, 2, 20, 22 + index);
      Unit(looter)->Info->Status |= kFightTaskContainedBit;
      attackers.push_back(looter);
    }
    // A knocked-out attacker is not counted against the officers.
    UnitInfo* lying = MakeUnit(kThugType, 2, 20, 21);
    lying->MoveNumber = kMoveLying;
    std::vector<UnitInfo*> officers;
    for (int32_t index = 0; index < c.officers; ++index) {
      officers.push_back(Armed(MakeUnit(kPoliceOfficer, 3, 21, 19 - index), c.rounds));
    }
    auto* task = new YBTaskSelfdefence;
    YBIdentifierList list = ListOf({lying});
    for (const UnitInfo* attacker : attackers) {
      list.Append(attacker->Tid);
    }
    task->SetProperty(1, list.ToText().c_str());
    task->Assignment = std::make_unique<YBIdentifierList>();
    for (const UnitInfo* officer : officers) {
      task->Assignment->Append(officer->Tid);
    }
    Bot(3)->AddTask(task);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(task->Compute());
    const YBUnit* first = Unit(officers[0]);
    EXPECT_EQ(dynamic_cast<YBCommandFleeGroup*>(first->Group) != nullptr, c.flees)
        << c.officers << " officers, " << c.attackers << " attackers, " << c.rounds << " rounds, " << c.inside
        << " inside";
    if (!c.flees) {
      EXPECT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(first->Group), nullptr) << c.officers << " v " << c.attackers;
    }
    Bot(3)->RemoveTask(task);
    for (std::vector<UnitInfo*>* side : {&attackers, &officers}) {
      for (UnitInfo* gone : *side) {
        Retire({gone});
      }
    }
    Retire({lying});
  }
}

// An officer without rounds, outnumbered, walked into the attackers' reach
// and out of it every other call, as his flight and his attack took him:
// he ran off each time he came near and went at them each time he was
// clear. He keeps each choice kStanceHold calls before taking the other.
TEST_F(SelfDefenceTest, AnOutnumberedOfficerKeepsHisChoiceToFleeOrFightForAWhile) {
  constexpr int32_t kHold = YBTaskSelfdefence::kStanceHold;
  const auto [one, other, officer, task] = Outnumber(21, 0);
  std::vector<int32_t> switches;
  int32_t stance = -1;  // 1 runs off, 0 tackles
  for (int32_t call = 1; call <= 3 * kHold + 10; ++call) {
    controller->CallCounter = call;
    // A cell from the centre, or four.
    officer->Y = (call / 2) % 2 == 0 ? 21 : 24;
    ASSERT_TRUE(task->Compute());
    const YBCommandGroup* group = Unit(officer)->Group;
    const int32_t now = dynamic_cast<const YBCommandFleeGroup*>(group) != nullptr         ? 1
                        : dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr ? 0
                                                                                          : -1;
    if (now >= 0 && stance >= 0 && now != stance) {
      switches.push_back(call);
    }
    stance = now >= 0 ? now : stance;
  }
  // He still changes his mind, but never sooner.
  ASSERT_GE(switches.size(), 2u);
  // The first choice came at call 0.
  int32_t shortest = switches.front();
  for (size_t index = 1; index < switches.size(); ++index) {
    shortest = std::min(shortest, switches[index] - switches[index - 1]);
  }
  EXPECT_GE(shortest, kHold) << switches.size() << " switches";
}

// Clear of the attackers while he holds his flight, an officer stays in a
// flight group of the task with no new order: his flight runs on, and a
// blow reaches this task. In no group he counted as in no task, and the
// blow went to his crew's, which started a second self-defence over him.
TEST_F(SelfDefenceTest, AnOfficerHoldingHisFlightStaysInTheTaskWithoutANewOrder) {
  // Made before the task: a record made afresh stops the bots' tasks.
  UnitInfo* third = MakeUnit(kThugType, 2, 20, 27);
  const auto [one, other, officer, task] = Outnumber(21, 1);
  ASSERT_NE(dynamic_cast<YBCommandFleeGroup*>(Unit(officer)->Group), nullptr);
  Kinds(3);
  officer->Y = 25;
  for (int32_t call = 2; call < 2 + YBTaskSelfdefence::kStanceHold - 1; ++call) {
    controller->CallCounter = call;
    ASSERT_TRUE(task->Compute());
    ASSERT_NE(dynamic_cast<YBCommandFleeGroup*>(Unit(officer)->Group), nullptr) << call;
    EXPECT_EQ(Unit(officer)->GetTask(), task);
  }
  EXPECT_TRUE(Kinds(3).empty());
  // Hit by a third, he answers within this task.
  tasks->EventSpeech(3, officer->Tid, YBTask::kMessageAttacked, third->Tid);
  EXPECT_TRUE(task->Targets->Contains(third->Tid));
}

// An officer at the attackers by the choice he holds gets no new order, yet
// the task lasts while he holds it: ended, it would leave him to his crew's
// work, and the next blow would start a self-defence that chose afresh. One
// knocked down holds nothing, and the task ends once quiet.
TEST_F(SelfDefenceTest, TheTaskLastsWhileAnOfficerOnHisFeetHoldsHisChoice) {
  constexpr int32_t kHold = YBTaskSelfdefence::kStanceHold;
  constexpr int32_t kChosen = 10;
  for (const bool knockedDown : {false, true}) {
    const auto [one, other, officer, task] = Outnumber(24, kChosen);
    ASSERT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(Unit(officer)->Group), nullptr);
    officer->MoveNumber = knockedDown ? kMoveLying : 0;
    for (int32_t call = kChosen + 1; call < kChosen + 2 * kHold && !task->IsFinished(); ++call) {
      controller->CallCounter = call;
      ASSERT_TRUE(task->Compute());
    }
    // Quiet after eleven updates without a new order, with two attackers.
    EXPECT_EQ(controller->CallCounter, knockedDown ? kChosen + 11 : kChosen + kHold)
        << (knockedDown ? "knocked down" : "on his feet");
    Bot(3)->RemoveTask(task);
    Retire({one, other, officer});
  }
}

// A choice outlives the self-defence it was taken in: an officer who ran
// off in one that has ended, and is attacked again before his hold is over
// (by then at an arrest of his crew's, say), still runs off in the next
// one, which chose afresh and sent him at the attackers at once.
TEST_F(SelfDefenceTest, AChoiceIsHeldIntoTheNextSelfDefence) {
  constexpr int32_t kChosen = 10;
  const auto [one, other, officer, task] = Outnumber(21, kChosen);
  ASSERT_NE(dynamic_cast<YBCommandFleeGroup*>(Unit(officer)->Group), nullptr);
  Bot(3)->RemoveTask(task);
  officer->Y = 24;
  YBTaskSelfdefence* next = Defend(3, {officer}, {one, other});
  int32_t tackled = -1;
  for (int32_t call = kChosen + 1; call <= kChosen + 2 * YBTaskSelfdefence::kStanceHold && tackled < 0; ++call) {
    controller->CallCounter = call;
    ASSERT_TRUE(next->Compute());
    tackled = dynamic_cast<YBCommandAttackUnitGroup*>(Unit(officer)->Group) != nullptr ? call : -1;
  }
  EXPECT_EQ(tackled, kChosen + YBTaskSelfdefence::kStanceHold);
}

// A loaded game plays on as the saved one: each unit's stance and the call
// it took it up at are kept with the task's play state, which brings them
// back to a game loaded afresh. A count of stances the saved values cannot
// hold, or a stance out of range, is refused whole.
TEST_F(SelfDefenceTest, AStanceIsKeptOverASaveAndALoad) {
  const auto [one, other, officer, task] = Outnumber(24, 10);
  ASSERT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(Unit(officer)->Group), nullptr);
  YBPlayFields saved;
  task->SavePlay(saved);
  Bot(3)->RemoveTask(task);
  Unit(officer)->Stance = {};
  auto* loaded = new YBTaskSelfdefence;
  loaded->SetProperty(1, ListOf({one, other}).ToText().c_str());
  Give(3, loaded, {officer}, false);
  YBPlayFields fields;
  fields.Values = saved.Values;
  loaded->LoadPlay(fields);
  ASSERT_TRUE(loaded->Start());
  YBPlayFields again;
  loaded->SavePlay(again);
  EXPECT_EQ(again.Values, saved.Values);
  // Beside the attackers before the hold is over, he stays at them.
  officer->Y = 21;
  controller->CallCounter = 10 + YBTaskSelfdefence::kStanceHold - 1;
  ASSERT_TRUE(loaded->Compute());
  EXPECT_EQ(dynamic_cast<YBCommandFleeGroup*>(Unit(officer)->Group), nullptr);
  // The base's three values, then a count of stances and what follows.
  const std::vector<int32_t> damaged[] = {{0, -1, 1, -1},
                                          {0, -1, 1, 2, officer->Tid, 1, 10},
                                          {0, -1, 1, 1 << 30},
                                          {0, -1, 1, 1, officer->Tid, 2, 10},
                                          {0, -1, 1, 1, officer->Tid, 1, -5}};
  for (const std::vector<int32_t>& values : damaged) {
    Unit(officer)->Stance = {};
    YBPlayFields read;
    read.Values = values;
    loaded->LoadPlay(read);
    EXPECT_EQ(Unit(officer)->Stance.Since, -1) << values[3];
  }
  EXPECT_NE(Log().find("(BOT) YBTaskSelfdefence::LoadPlay() refused a count of 2 saved stances"), std::string::npos);
}

// Started again from its play state, as a loaded game starts it, a
// self-defence goes on as it would have: its quiet counter comes back, so
// it ends when it would have, and its groups in their order, the gas group
// its squad throws from among them, which the next gas order replaces.
// Started afresh, it lasted longer, and lost the squad from its gas group
// to a tackle.
TEST_F(SelfDefenceTest, ATaskStartedAgainFromItsPlayStateGoesOnAsBefore) {
  constexpr int32_t kCalls = 230;
  // What the task and its units do at each call, from the call the task is
  // started again at (0: never).
  const auto play = [&](int32_t restartAt) {
    controller->LastGasFrame = 0;
    UnitInfo* one = MakeUnit(kThugType, 2, 20, 20);
    UnitInfo* other = MakeUnit(kThugType, 2, 21, 20);
    UnitInfo* squad = MakeUnit(kFightTaskRiotSquad, 3, 35, 20);
    UnitInfo* officer = Armed(MakeUnit(kPoliceOfficer, 3, 16, 20), 6);
    YBTaskSelfdefence* task = Defend(3, {squad, officer}, {one, other});
    const auto placeOf = [&](const ThingInfo* unit) {
      const YBCommandGroup* group = Unit(unit)->Group;
      for (int32_t index = 0; group != nullptr && index < task->State->count; ++index) {
        if (task->State->At(index) == group) {
          return std::string(group->GetClassName()) + "@" + std::to_string(index);
        }
      }
      return std::string("none");
    };
    std::vector<std::string> seen;
    for (int32_t call = 0; call < kCalls; ++call) {
      controller->CallCounter = call;
      if (call == restartAt) {
        EXPECT_TRUE(StartAgainAsALoadDoes(task));
      }
      EXPECT_TRUE(task->Compute());
      std::string orders;
      for (int16_t kind : Kinds(3)) {
        orders += " " + std::to_string(kind);
      }
      if (call >= restartAt) {
        seen.push_back(std::to_string(call) + (task->IsFinished() ? " finished" : "") + ", squad " +
                       placeOf(squad) + ", officer " + placeOf(officer) + ", " +
                       std::to_string(task->State->count) + " groups, orders" + orders);
      }
    }
    Bot(3)->RemoveTask(task);
    Retire({one, other, squad, officer});
    return seen;
  };
  const std::vector<std::string> unbroken = play(0);
  ASSERT_EQ(unbroken.size(), static_cast<size_t>(kCalls));
  // Quiet, with the squad's hold over; with the gas group made, and before
  // it is replaced.
  for (const int32_t restartAt : {90, 150}) {
    EXPECT_EQ(play(restartAt), std::vector<std::string>(unbroken.begin() + restartAt, unbroken.end()))
        << "started again at call " << restartAt;
  }
}

// An older play state, without the counter and the groups, starts the
// task afresh. A count of groups past what the values hold is refused with
// a log line; a saved group of an unknown kind, or of a target that is
// gone, is left out with one.
TEST_F(SelfDefenceTest, AnOlderOrDamagedPlayStateStartsTheTaskAsWellAsItCan) {
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  YBTaskSelfdefence* task = Defend(3, {officer}, {attacker});
  ASSERT_TRUE(task->Compute());
  const auto startFrom = [&](std::vector<int32_t> values) {
    task->Stop();
    YBPlayFields fields;
    fields.Values = std::move(values);
    task->LoadPlay(fields);
    EXPECT_TRUE(task->Start());
    std::vector<std::string> groups;
    for (int32_t index = 0; index < task->State->count; ++index) {
      groups.emplace_back(task->State->At(index)->GetClassName());
    }
    return groups;
  };
  const std::vector<std::string> afresh = {"YBCommandShootThingGroup", "YBCommandAttackUnitGroup"};
  // The base's three values and no stances, then what a save appends.
  EXPECT_EQ(startFrom({0, -1, 1, 0}), afresh);
  EXPECT_EQ(task->QuietCounter, 0);
  EXPECT_EQ(startFrom({0, -1, 1, 0, 7, 1000000, 0}), afresh);
  EXPECT_NE(Log().find("(BOT) YBTaskSelfdefence::LoadPlay() refused a count of 1000000 groups"),
            std::string::npos);
  EXPECT_EQ(startFrom({0, -1, 1, 0, 7, 3, 9, 0, 0, 0, 99999, 0, 2, 5, 6, 0}),
            std::vector<std::string>{"YBCommandFleeGroup"});
  EXPECT_EQ(task->QuietCounter, 7);
  EXPECT_EQ(task->GasCommand, nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("(BOT) YBTaskSelfdefence::Start() left out a saved group of kind 9 (0, 0)"), std::string::npos);
  EXPECT_NE(log.find("(BOT) YBTaskSelfdefence::Start() left out a saved group of kind 0 (99999, 0)"),
            std::string::npos);
}

TEST_F(SelfDefenceTest, UnitsKeptInTheirGroupsNearTheAttackerLetTheTaskEnd) {
  // One attacker: done after six updates that give no new order, however
  // near the attacker stays and however the officer's group still scores.
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = Armed(MakeUnit(kPoliceOfficer, 3, 16, 20), 6);
  YBTaskSelfdefence* task = Defend(3, {officer}, {attacker});
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(Unit(officer)->Group, nullptr);
  for (int32_t update = 1; update <= 5; ++update) {
    ASSERT_TRUE(task->Compute());
    EXPECT_FALSE(task->IsFinished()) << update;
  }
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(SelfDefenceTest, AnOfficerArrestsTheAttackerItKnockedOutAndBringsItIn) {
  PoliceStation();
  ASSERT_NE(controller->GetPoliceBase(), nullptr);
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  UnitInfo* thug = MakeUnit(kThugType, 3, 24, 24);
  YBTaskSelfdefence* task = Defend(3, {officer, thug}, {attacker});
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(Unit(thug)->Group), nullptr);
  Kinds(3);
  // Knocked out: the officer arrests it, the thug lets it lie.
  attacker->MoveNumber = kMoveLying;
  ASSERT_TRUE(task->Compute());
  auto* arrest = dynamic_cast<YBCommandArrestUnitGroup*>(Unit(officer)->Group);
  ASSERT_NE(arrest, nullptr);
  EXPECT_EQ(arrest->Target->Info, attacker);
  EXPECT_EQ(arrest->Prison, controller->GetPoliceBase());
  EXPECT_EQ(Unit(thug)->Group, nullptr);
  EXPECT_EQ(Kinds(3), (std::vector<int16_t>{OrderKind::kSelection, OrderKind::kArrest}));
  // Led away, the prisoner stands up again: the officer goes on bringing
  // it in, the task lasts while it does, and nobody is sent at it.
  attacker->MoveNumber = 0;
  attacker->Status |= kStatusArrested;
  for (int32_t update = 1; update <= 20; ++update) {
    ASSERT_TRUE(task->Compute());
    EXPECT_FALSE(task->IsFinished()) << update;
    EXPECT_EQ(Unit(officer)->Group, arrest) << update;
  }
  EXPECT_EQ(Unit(thug)->Group, nullptr);
  EXPECT_TRUE(Kinds(3).empty());
  // Jailed, it is out of the game: the officer is free and the task ends.
  attacker->Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(Unit(officer)->Group, nullptr);
  EXPECT_EQ(CountGroups<YBCommandArrestUnitGroup>(task), 0);
  EXPECT_TRUE(task->IsFinished());
}

// An officer knocked down on its way to arrest brings nobody in: once the
// fight is quiet the task ends, instead of holding its crew (the partner
// standing by) for as long as the officer lies there.
TEST_F(SelfDefenceTest, AnArrestingOfficerKnockedDownLetsTheTaskEndOnceQuiet) {
  PoliceStation();
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  YBTaskSelfdefence* task = Defend(3, {officer}, {attacker});
  ASSERT_TRUE(task->Compute());
  attacker->MoveNumber = kMoveLying;
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(dynamic_cast<YBCommandArrestUnitGroup*>(Unit(officer)->Group), nullptr);
  // The attacker stands up and walks off; the officer lies knocked down.
  attacker->MoveNumber = 0;
  attacker->X = attacker->Y = 60;
  officer->MoveNumber = kMoveLying;
  int32_t updates = 0;
  for (; updates < 20 && !task->IsFinished(); ++updates) {
    ASSERT_TRUE(task->Compute());
  }
  EXPECT_TRUE(task->IsFinished()) << updates;
}

// Two officers knock their attacker out and arrest it; one leads it away
// (status bit 10 on it), the other stands by in the arrest. Once the fight
// has been quiet as long as would end the task, the one standing by leaves
// the task for its crew's work (an alarm to answer among it), and the
// other goes on leading the prisoner away.
TEST_F(SelfDefenceTest, AnOfficerLeadingNoOneAwayIsFreedOnceTheFightIsQuiet) {
  PoliceStation();
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* leading = Armed(MakeUnit(kPoliceOfficer, 3, 14, 20), 6);
  UnitInfo* standing = Armed(MakeUnit(kPoliceOfficer, 3, 20, 14), 6);
  YBTaskSelfdefence* task = Defend(3, {leading, standing}, {attacker});
  ASSERT_TRUE(task->Compute());
  attacker->MoveNumber = kMoveLying;
  ASSERT_TRUE(task->Compute());
  auto* arrest = dynamic_cast<YBCommandArrestUnitGroup*>(Unit(leading)->Group);
  ASSERT_NE(arrest, nullptr);
  ASSERT_EQ(Unit(standing)->Group, arrest);
  attacker->MoveNumber = 0;
  attacker->Status |= kStatusArrested;
  leading->Status |= kStatusArrested;
  int32_t updates = 0;
  for (; updates < 20 && Unit(standing)->GetTask() == task; ++updates) {
    ASSERT_TRUE(task->Compute());
  }
  EXPECT_EQ(Unit(standing)->GetTask(), nullptr);
  EXPECT_FALSE(task->Assignment->Contains(standing->Tid));
  // Quiet since the arrest began: six updates without a new order.
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(Unit(leading)->Group, arrest);
}

// The crew brings one prisoner in at a time: an officer whose crew-mate
// leads someone away lets the attacker it knocked out lie and stays free
// for the beat's alarms.
TEST_F(SelfDefenceTest, WhileACrewMateLeadsSomeoneAwayAKnockedOutAttackerIsLeftLying) {
  PoliceStation();
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  UnitInfo* away = MakeUnit(kPoliceOfficer, 3, 40, 40);
  away->Status |= kStatusArrested;
  YBTaskSelfdefence* task = Defend(3, {officer, away}, {attacker});
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(dynamic_cast<YBCommandAttackUnitGroup*>(Unit(officer)->Group), nullptr);
  Kinds(3);
  attacker->MoveNumber = kMoveLying;
  for (int32_t update = 1; update <= 3; ++update) {
    ASSERT_TRUE(task->Compute());
    EXPECT_EQ(dynamic_cast<YBCommandArrestUnitGroup*>(Unit(officer)->Group), nullptr) << update;
  }
  EXPECT_EQ(CountGroups<YBCommandArrestUnitGroup>(task), 0);
  const std::vector<int16_t> sent = Kinds(3);
  EXPECT_EQ(std::find(sent.begin(), sent.end(), static_cast<int16_t>(OrderKind::kArrest)), sent.end());
  EXPECT_EQ(Unit(officer)->Group, nullptr);
}

TEST_F(SelfDefenceTest, WithoutAPoliceDepartmentAKnockedOutAttackerIsLeftLying) {
  UnitInfo* attacker = MakeUnit(kThugType, 2, 20, 20);
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 16, 20);
  ASSERT_EQ(controller->GetPoliceBase(), nullptr);
  YBTaskSelfdefence* task = Defend(3, {officer}, {attacker});
  ASSERT_TRUE(task->Compute());
  attacker->MoveNumber = kMoveLying;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(Unit(officer)->Group, nullptr);
  EXPECT_EQ(CountGroups<YBCommandArrestUnitGroup>(task), 0);
}

// ---- Speech ----

TEST_F(FightTest, AnAttackedUnitsTaskAnswersMessage5) {
  enum class Attacker { EnemyCrew, EnemyVehicle, Own };
  struct Case {
    const char* what;
    int32_t player;
    Attacker attacker;
    int32_t victimType;
    bool attackTask;  // the attacked unit's task is an attack already
    int32_t madeKind;  // 0: no task made
  };
  const Case cases[] = {
      {"enemy crew", 1, Attacker::EnemyCrew, kThugType, false, 4},
      {"enemy vehicle", 1, Attacker::EnemyVehicle, kThugType, false, 4},
      {"own unit", 1, Attacker::Own, kThugType, false, 0},
      {"player 3", 3, Attacker::EnemyCrew, kPoliceOfficer, false, 25},
      {"no unit can work", 1, Attacker::EnemyCrew, 3, false, 0},
      {"attack task", 1, Attacker::EnemyCrew, kThugType, true, 0},
  };
  int32_t sector = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case in a sector of its own, so its units make crews of their own.
    const auto [x, y] = CentreOf(sector++);
    const int32_t enemy = c.player == 1 ? 2 : 1;
    UnitInfo* victim = MakeUnit(c.victimType, c.player, x, y);
    UnitInfo* attacker = nullptr;
    std::vector<int32_t> expected;
    ThingInfo* car = nullptr;
    if (c.attacker == Attacker::EnemyVehicle) {
      car = Make("Vehicle022-Manta", x + 3, y, enemy);
      car->Owner = enemy;
      UnitInfo* driver = MakeUnit(kThugType, enemy, x + 3, y);
      PutInside(driver, car);
      expected = {driver->Tid};
    } else {
      attacker = MakeUnit(kThugType, c.attacker == Attacker::Own ? c.player : enemy, x + 2, y + 2);
      UnitInfo* mate = MakeUnit(kThugType, attacker->Owner, x + 3, y + 2);
      expected = {attacker->Tid, mate->Tid};
      ASSERT_EQ(Unit(attacker)->Assignment, Unit(mate)->Assignment);
    }
    YBTask* task = c.attackTask ? new YBTaskAttack(&static_cast<const YBIdentifierList&>(YBIdentifierList({999})))
                                : new YBTask;
    Bot(c.player)->AddTask(task);
    task->Assign(Unit(victim)->Assignment);
    task->Start();
    auto* group = new YBCommandGroup(Bot(c.player), task);
    task->AddToState(group);
    group->AddMember(Unit(victim));
    const int32_t before = Bot(c.player)->GetTaskCount();
    tasks->EventSpeech(c.player, victim->Tid, YBTask::kMessageAttacked, car != nullptr ? car->Tid : attacker->Tid);
    if (c.madeKind == 0) {
      EXPECT_EQ(Bot(c.player)->GetTaskCount(), before);
    } else {
      ASSERT_EQ(Bot(c.player)->GetTaskCount(), before + 1);
      auto* made = dynamic_cast<YBTargetTask*>(Bot(c.player)->GetTask(before));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetKind(), c.madeKind);
      EXPECT_EQ(made->Targets->Values, expected);
      EXPECT_TRUE(made->IsStarted());
      Bot(c.player)->RemoveTask(made);
    }
    if (Bot(c.player)->GetTaskCount() > 0 && Bot(c.player)->GetTask(0) == task) {
      Bot(c.player)->RemoveTask(task);
    }
    for (ThingInfo* info : {static_cast<ThingInfo*>(victim), static_cast<ThingInfo*>(attacker)}) {
      if (info != nullptr) {
        info->Hp = 0.0f;
        info->Status |= kStatusNoLongerCounts;
      }
    }
  }
}

// ---- In the game ----

// A gang's answer to an attack keeps a unit that has been arrested among
// its units until the unit is in jail: its attack went out again to the
// unit being led away at every renewal of the answer's orders. No order
// goes to a unit in custody; its free mate is ordered as before.
TEST_F(FightTest, AnAnswerSendsNoOrderToItsUnitLedAwayInCustody) {
  UnitInfo* officer = MakeUnit(kPoliceOfficer, 3, 20, 20);
  UnitInfo* free = MakeUnit(kThugType, 2, 22, 20);
  UnitInfo* held = MakeUnit(kThugType, 2, 21, 21);
  held->Status |= kStatusArrested;
  auto* answer = new YBTaskAttack(&static_cast<const YBIdentifierList&>(YBIdentifierList({officer->Tid})));
  Give(2, answer, {free, held});
  const auto selects = [&](const UnitInfo* unit) {
    return std::any_of(recorders[2].sent.begin(), recorders[2].sent.end(), [&](const SentOrder& order) {
      return order == Take(GenerateSelectionOrder(2, unit->Tid, false, true)) ||
             order == Take(GenerateSelectionOrder(2, unit->Tid, true, true));
    });
  };
  for (int32_t renewal = 0; renewal < 4; ++renewal) {
    ASSERT_TRUE(answer->Compute());
    EXPECT_FALSE(selects(held)) << "renewal " << renewal;
    if (renewal == 0) {
      EXPECT_TRUE(selects(free));
    }
    recorders[2].sent.clear();
    answer->RenewOrders();
  }
  // A group's own issue, to every member, leaves it out too.
  auto* group = FindGroup<YBCommandAttackUnitGroup>(answer, officer);
  ASSERT_NE(group, nullptr);
  group->AddMember(Unit(held), true);
  group->Issue();
  EXPECT_FALSE(selects(held));
}

TEST_F(FightTest, AnAttackedPoliceCrewFightsBackThroughTheLogic) {
  ThingInfo* officer = Make("UnitPolice", 18, 30, 3);
  ThingInfo* colleague = Make("UnitPolice", 19, 30, 3);
  ThingInfo* thug = Make("UnitSkin", 12, 30, 2);
  ASSERT_NE(officer, nullptr);
  ASSERT_NE(colleague, nullptr);
  // The colleague is a riot squad, which stands its ground.
  colleague->Gfx = kFightTaskRiotSquad;
  controller->AddThing(colleague);
  ASSERT_NE(thug, nullptr);
  auto* patrol = new YBTask;
  Bot(3)->AddTask(patrol);
  patrol->Assign(Unit(officer)->Assignment);
  ASSERT_TRUE(patrol->Start());
  auto* group = new YBCommandGroup(Bot(3), patrol);
  patrol->AddToState(group);
  group->AddMember(Unit(officer));
  group->AddMember(Unit(colleague));
  // The thug attacks the officer: its player's own orders.
  for (COrderPackage* order :
       {GenerateSelectionOrder(2, thug->Tid, false, true), GenerateAttackOrder(2, officer->Tid, false, false)}) {
    EXPECT_TRUE(AcceptOrder(order));
    DeleteOrderPackage(order);
  }
  const float thugHp = thug->Hp;
  YBTaskSelfdefence* defence = nullptr;
  int32_t hitBackOn = -1;
  int32_t defendedOn = -1;
  for (int32_t frame = 0; frame < 200 && hitBackOn < 0; ++frame) {
    ASSERT_TRUE(LogicCompute());
    Bot(3)->RunTasks();
    Deliver(3);
    for (int32_t index = 0; defence == nullptr && index < Bot(3)->GetTaskCount(); ++index) {
      defence = dynamic_cast<YBTaskSelfdefence*>(Bot(3)->GetTask(index));
      defendedOn = defence != nullptr ? frame : -1;
    }
    if (thug->Hp < thugHp) {
      hitBackOn = frame;
    }
  }
  // Hit first, the crew takes up self-defence and the squad's blows land
  // within 200 frames of the attack.
  ASSERT_NE(defence, nullptr);
  EXPECT_LT(officer->Hp, 1.0f);
  EXPECT_TRUE(defence->Targets->Contains(thug->Tid));
  ASSERT_GE(hitBackOn, 0);
  EXPECT_GT(hitBackOn, defendedOn);
  auto* tackle = dynamic_cast<YBCommandAttackUnitGroup*>(Unit(colleague)->Group);
  ASSERT_NE(tackle, nullptr);
  EXPECT_EQ(tackle->Target->Info, thug);
}

}  // namespace
}  // namespace bot_testing
