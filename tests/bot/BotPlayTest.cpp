// The computer player plays a whole game on a level of its own, as the
// single-player game runs it, and plays it the same way every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskBeer.h"
#include "bot/YBThing.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"
#include "runtime/DebugLog.h"
#include "support/ChildProcess.h"
#include "support/DebugLogReader.h"
#include "support/TempFolder.h"
#include "tests/bot/BotPlayLevel.h"
#include "tests/bot/BotPlayRecord.h"

namespace bot_play {
namespace {

// The kind of the package an order builder makes.
int16_t KindOf(COrderPackage* package) {
  const int16_t kind = package != nullptr ? package->Kind : -1;
  DeleteOrderPackage(package);
  return kind;
}

struct Kinds {
  int16_t select = KindOf(GenerateSelectionOrder(kComputer, 1, false, true));
  int16_t groupSelect = KindOf(GenerateGroupSelectionOrder(kComputer, 1, false, true));
  int16_t go = KindOf(GenerateGotoOrder(kComputer, 1, 1, false, false));
  int16_t goThing = KindOf(GenerateGotoThingOrder(kComputer, 1, false, false));
  int16_t enter = KindOf(GenerateEnterOrder(kComputer, 1, false, false));
  int16_t loot = KindOf(GenerateLootOrder(kComputer, 1, false, false));
  int16_t attack = KindOf(GenerateAttackOrder(kComputer, 1, false, false));
  int16_t beer = KindOf(GenerateGiveBeerOrder(kComputer, 1, 1));
  int16_t arrest = KindOf(GenerateArrestOrder(kPolice, 1, 1, false, false));
  int16_t gas = KindOf(GenerateTearGasOrder(kPolice, 1, 1, false, false));
  int16_t cordon = KindOf(GenerateCordonOrder(kPolice, 1, 1, false, false));
  int16_t patrol = KindOf(GeneratePatrollOrder(kPolice, 1, 1, false, false));

  std::string NameOf(int16_t kind) const {
    const std::pair<int16_t, const char*> names[] = {
        {select, "select"}, {groupSelect, "group"}, {go, "goto"},       {goThing, "goto thing"},
        {enter, "enter"},   {loot, "loot"},         {attack, "attack"}, {beer, "give beer"},
        {arrest, "arrest"}, {gas, "gas"},           {cordon, "cordon"}, {patrol, "patrol"}};
    for (const auto& [known, name] : names) {
      if (known == kind) {
        return name;
      }
    }
    return "kind " + std::to_string(kind);
  }
};

class BotPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDebugMode(DebugModeOverwrite); }
  void TearDown() override { SetDebugMode(DebugModeOff); }

  static std::string Log() {
    SetDebugMode(DebugModeOff);
    std::string text = testing_support::ReadDebugLog();
    SetDebugMode(DebugModeAppend);
    return text;
  }
  // The "(BOT)" lines of the log.
  static std::vector<std::string> BotLines(const std::string& log) {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = log.find("(BOT)", at)) != std::string::npos) {
      const size_t end = log.find('\n', at);
      lines.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? log.size() : end;
    }
    return lines;
  }
};

int32_t Money(const BotPlayLevel& level, int32_t id) {
  ThingInfo* info = level.Info(id);
  BuildingInfo* building = info != nullptr ? dynamic_cast<BuildingInfo*>(info) : nullptr;
  return building != nullptr ? building->Money : -1;
}


PlayRecord PlayFrames(BotPlayLevel& level, int32_t frames) {
  PlayRecord run;
  for (int32_t frame = 0; frame < frames; ++frame) {
    level.Frame();
    run.hashes.push_back(scenario::StateHash());
  }
  run.sent = level.sent;
  return run;
}

PlayRecord PlayFresh(bool withPolice, int32_t frames) {
  BotPlayLevel level(withPolice);
  level.Start();
  return PlayFrames(level, frames);
}


TEST(BotPlayRecordTest, AMismatchNamesTheFirstDifferingOrderOrFrame) {
  const PlayRecord base{{{16, 2, 3, {2, 0, 0, 0, 4}}, {16, 2, 5, {2, 0, 0, 0, 30}}}, {11, 12, 13}};
  PlayRecord otherBytes = base;
  otherBytes.sent[1].bytes[4] = 31;
  PlayRecord otherFrame = base;
  otherFrame.sent[1].frame = 32;
  PlayRecord moreOrders = base;
  moreOrders.sent.push_back({48, 2, 8, {1}});
  PlayRecord otherState = base;
  otherState.hashes[1] = 99;
  PlayRecord fewerFrames = base;
  fewerFrames.hashes.pop_back();
  const std::pair<const PlayRecord*, std::string> cases[] = {
      {&base, ""},
      {&otherBytes, "order 1: frame 16 bot 2 kind 5 [ 2 0 0 0 30 ] against frame 16 bot 2 kind 5 [ 2 0 0 0 31 ]"},
      {&otherFrame, "order 1: frame 16 bot 2 kind 5 [ 2 0 0 0 30 ] against frame 32 bot 2 kind 5 [ 2 0 0 0 30 ]"},
      {&moreOrders, "order counts 2 and 3"},
      {&otherState, "state of frame 1"},
      {&fewerFrames, "frame counts differ"},
  };
  for (const auto& [actual, expected] : cases) {
    EXPECT_EQ(FirstDifference(base, *actual), expected);
  }
}

TEST_F(BotPlayTest, PlayerTwoAlonePlaysAWholeGame) {
  const Kinds kinds;
  BotPlayLevel level(false);
  ASSERT_NO_THROW(level.Start());
  const LevelIds& ids = level.Ids();
  const int32_t startMoney = GetPlayerParam(kComputer, ParamMoney);
  int32_t homeMoney[2] = {0, 0};
  for (int32_t index = 0; index < 2; ++index) {
    homeMoney[index] = Money(level, ids.homes[index]);
    ASSERT_GT(homeMoney[index], 0) << "home " << index;
  }
  std::map<int32_t, float> humanHp;
  for (int32_t id : ids.humanCrew) {
    humanHp[id] = level.Info(id)->Hp;
  }
  // Give-beer orders as the logic took them: player 2's money before and
  // after, and the price the order names (its third value; -1 for a
  // payload too short to name one).
  struct BeerPaid {
    int32_t before = 0;
    int32_t after = 0;
    int32_t price = 0;
  };
  std::vector<BeerPaid> beerPaid;
  int32_t moneyBefore = 0;
  level.onAccepted = [&](const COrderPackage& package) {
    const int32_t now = GetPlayerParam(kComputer, ParamMoney);
    if (package.Kind == kinds.beer) {
      const int32_t price = package.Length >= 12 ? PayloadInt32(package.Data.get(), 8) : -1;
      beerPaid.push_back({moneyBefore, now, price});
    }
    moneyBefore = now;
  };
  std::set<int32_t> sectorsStoodIn;
  int32_t firstAttack = -1;
  bool humanHurtAfterAttack = false;
  int32_t highestMoney = startMoney;
  // Frames in which a home's money fell, and by how much player 2's rose
  // in them.
  std::vector<std::pair<int32_t, int32_t>> looted;
  int32_t realisations = 0;
  for (int32_t frame = 0; frame < 3000; ++frame) {
    moneyBefore = GetPlayerParam(kComputer, ParamMoney);
    int32_t homeBefore[2] = {Money(level, ids.homes[0]), Money(level, ids.homes[1])};
    const int32_t callsBefore = level.Controller()->GetCallCounter();
    const YBSituation* rootBefore = level.Controller()->GetRoot();
    ASSERT_NO_THROW(level.Frame());
    // Only the calls counted 16, 32, ... realise, and each makes a new
    // root; the first call starts the search.
    const bool realised = level.Controller()->GetRoot() != rootBefore;
    EXPECT_EQ(realised, callsBefore == 0 || callsBefore % 16 == 0) << "call " << callsBefore;
    realisations += realised && callsBefore > 0 ? 1 : 0;
    const int32_t money = GetPlayerParam(kComputer, ParamMoney);
    highestMoney = std::max(highestMoney, money);
    for (int32_t index = 0; index < 2; ++index) {
      const int32_t homeNow = Money(level, ids.homes[index]);
      if (homeNow < homeBefore[index]) {
        looted.emplace_back(homeBefore[index] - homeNow, money - moneyBefore);
      }
    }
    for (int32_t id : ids.computerCrew) {
      const auto* info = level.Info(id);
      if (info != nullptr && (info->Status & StatusAlive) != 0 && (info->Status & StatusInContainer) == 0) {
        if (YBSector* sector = level.Controller()->GetSectorAt(info->X, info->Y)) {
          sectorsStoodIn.insert(sector->GetID());
        }
      }
    }
    if (firstAttack < 0) {
      for (const SentPackage& sent : level.sent) {
        if (sent.kind == kinds.attack) {
          firstAttack = sent.frame;
          break;
        }
      }
    }
    if (firstAttack >= 0) {
      for (int32_t id : ids.humanCrew) {
        const auto* info = level.Info(id);
        humanHurtAfterAttack = humanHurtAfterAttack || info == nullptr || info->Hp < humanHp[id];
      }
    }
  }
  std::map<std::string, int32_t> counts;
  for (const SentPackage& sent : level.sent) {
    ++counts[kinds.NameOf(sent.kind)];
  }
  std::string shown;
  for (const auto& [name, count] : counts) {
    shown += " " + name + "=" + std::to_string(count);
  }
  std::printf("orders of player 2 over 3000 frames:%s\n", shown.c_str());
  // Looting, fighting, entering the pub and giving beer there.
  for (const char* wanted : {"loot", "attack", "enter", "give beer"}) {
    EXPECT_GT(counts[wanted], 0) << wanted << " in" << shown;
  }
  EXPECT_GT(counts["goto"] + counts["goto thing"], 0) << shown;
  // Each order for units follows, in its frame, the selection it is for.
  bool selected = false;
  int32_t frameOfSelection = -1;
  for (const SentPackage& sent : level.sent) {
    EXPECT_EQ(sent.bot, kComputer) << Describe(sent);
    if (sent.frame != frameOfSelection) {
      selected = false;
    }
    if (sent.kind == kinds.select || sent.kind == kinds.groupSelect) {
      selected = true;
      frameOfSelection = sent.frame;
    } else if (sent.kind != kinds.beer) {
      EXPECT_TRUE(selected) << "no selection before " << Describe(sent);
    }
  }
  EXPECT_GE(sectorsStoodIn.size(), 3u);
  int32_t homeMoneyNow[2] = {0, 0};
  for (int32_t index = 0; index < 2; ++index) {
    homeMoneyNow[index] = Money(level, ids.homes[index]);
  }
  std::printf("homes' money %d of %d and %d of %d; player 2's money %d to %d, %zu give-beer orders\n",
              homeMoneyNow[0], homeMoney[0], homeMoneyNow[1], homeMoney[1], startMoney, highestMoney,
              beerPaid.size());
  // Each payment is the beer of the crew inside at its price a head, and
  // player 2's money falls by exactly that.
  for (const BeerPaid& paid : beerPaid) {
    EXPECT_GT(paid.price, 0) << "money " << paid.before;
    EXPECT_EQ(paid.price % YBTaskBeer::kBeerPrice, 0) << "price " << paid.price;
    EXPECT_EQ(paid.before - paid.after, paid.price) << "money " << paid.before << " to " << paid.after;
  }
  EXPECT_EQ(realisations, (3000 - 1) / 16);
  // The broken homes are kicked down and their money goes to player 2.
  ASSERT_FALSE(looted.empty());
  for (const auto& [taken, gained] : looted) {
    EXPECT_EQ(gained, taken);
  }
  EXPECT_TRUE(humanHurtAfterAttack);
  EXPECT_EQ(BotLines(Log()), std::vector<std::string>{});
}

// Frames of the police's play: the crew loots twice, hiding in the looted
// building between, and the police come upon it out in the street.
constexpr int32_t kPoliceFrames = 4000;

TEST_F(BotPlayTest, ThePolicePatrolAndArrestARioter) {
  const Kinds kinds;
  BotPlayLevel level(true);
  ASSERT_NO_THROW(level.Start());
  // Crew units the controller holds as criminals (for fighting and
  // looting), and those of them a policeman arrested.
  std::set<int32_t> rioters;
  std::set<int32_t> arrestedRioters;
  for (int32_t frame = 0; frame < kPoliceFrames; ++frame) {
    ASSERT_NO_THROW(level.Frame());
    for (int32_t id : level.Ids().computerCrew) {
      const ThingInfo* info = level.Info(id);
      if (info == nullptr) {
        continue;
      }
      if (level.Controller()->GetCriminal(id) != nullptr) {
        rioters.insert(id);
      }
      if ((info->Status & kStatusArrested) != 0 && rioters.count(id) != 0) {
        arrestedRioters.insert(id);
      }
    }
  }
  std::map<std::string, int32_t> counts;
  for (const SentPackage& sent : level.sent) {
    ++counts[std::to_string(sent.bot) + ":" + kinds.NameOf(sent.kind)];
  }
  std::string shown;
  for (const auto& [name, count] : counts) {
    shown += " " + name + "=" + std::to_string(count);
  }
  std::printf("orders with the police over %d frames:%s\n", kPoliceFrames, shown.c_str());
  std::printf("%zu rioters, %zu of them arrested\n", rioters.size(), arrestedRioters.size());
  // The police patrol their sectors and go for the crew that loots.
  EXPECT_GT(counts["3:patrol"], 0) << shown;
  EXPECT_GT(counts["3:arrest"] + counts["3:gas"] + counts["3:cordon"], 0) << shown;
  EXPECT_FALSE(arrestedRioters.empty());
  EXPECT_EQ(counts["1:select"], 0) << shown;
  EXPECT_EQ(BotLines(Log()), std::vector<std::string>{});
}

// Frames of the determinism runs: past several realisations and the first
// fights.
constexpr int32_t kCompareFrames = 600;


class BotPlayDeterminismTest : public BotPlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BotPlayDeterminismTest, TwoRunsInOneProcessAgree) {
  // The first level's logic is stopped and its controller and bots freed
  // before the second starts.
  const PlayRecord first = PlayFresh(GetParam(), kCompareFrames);
  const PlayRecord second = PlayFresh(GetParam(), kCompareFrames);
  ASSERT_FALSE(first.sent.empty());
  EXPECT_EQ(FirstDifference(first, second), "");
}

TEST_P(BotPlayDeterminismTest, RunsInChildProcessesWithOtherHeapsAgree) {
  const PlayRecord own = PlayFresh(GetParam(), kCompareFrames);
  ASSERT_FALSE(own.sent.empty());
  for (int32_t child = 0; child < 2; ++child) {
    const std::filesystem::path file = testing_support::TestFolder() / ("run" + std::to_string(child));
    const int code = testing_support::RunInChild([&] {
      // Blocks of varied size first, so the run's objects land elsewhere.
      std::vector<std::unique_ptr<uint8_t[]>> blocks;
      for (int32_t index = 0; index < 50 + 40 * child; ++index) {
        blocks.emplace_back(new uint8_t[static_cast<size_t>(16 + (index * 7919 + child * 131) % 5000)]);
      }
      try {
        WriteRun(file, PlayFresh(GetParam(), kCompareFrames));
      } catch (...) {
        std::_Exit(2);
      }
      std::_Exit(0);
    });
    ASSERT_EQ(code, 0) << "child " << child;
    EXPECT_EQ(FirstDifference(own, ReadRun(file)), "") << "child " << child;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BotPlayDeterminismTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithPolice" : "PlayerTwoAlone");
                         });

}  // namespace
}  // namespace bot_play
