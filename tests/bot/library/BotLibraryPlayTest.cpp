// The computer player on the shipped logic and run-time libraries, as the
// game program links it: this program holds its own copies of the base
// types and the navigation beside the logic library's, and the bots must
// play the level as they do when everything is one build.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBSector.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/UnitInfo.h"
#include "navigation/YLSectors.h"
#include "runtime/DebugLog.h"
#include "support/DebugLogReader.h"
#include "tests/bot/BotPlayLevel.h"
#include "tests/bot/BotPlayRecord.h"

namespace bot_play {
namespace {

class BotLibraryPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDebugMode(DebugModeOverwrite); }
  void TearDown() override { SetDebugMode(DebugModeOff); }

  // The "(BOT)" lines logged so far.
  static std::vector<std::string> BotLines() {
    SetDebugMode(DebugModeOff);
    const std::string log = testing_support::ReadDebugLog();
    SetDebugMode(DebugModeAppend);
    std::vector<std::string> lines;
    for (size_t at = log.find("(BOT)"); at != std::string::npos; at = log.find("(BOT)", at + 1)) {
      lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
  }
};

int16_t KindOf(COrderPackage* package) {
  const int16_t kind = package->Kind;
  DeleteOrderPackage(package);
  return kind;
}

PlayRecord Play(bool withPolice, int32_t frames) {
  BotPlayLevel level(withPolice);
  level.Start();
  PlayRecord run;
  for (int32_t frame = 0; frame < frames; ++frame) {
    level.Frame();
    run.hashes.push_back(scenario::StateHash());
  }
  run.sent = level.sent;
  return run;
}

// The logic hands the controller its map; the sectors' centres are found
// through this program's navigation, which must know that map.
TEST_F(BotLibraryPlayTest, TheControllersSectorsStandWhereTheLogicsMapHasThem) {
  BotPlayLevel level(false);
  ASSERT_NO_THROW(level.Start());
  const YBMasterMind* controller = level.Controller();
  const YLSectors* map = controller->SectorMap;
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(controller->GetSectorCount(), 15);
  for (int32_t index = 0; index < controller->GetSectorCount(); ++index) {
    const YLSector* sector = map->GetSector(index);
    ASSERT_NE(sector, nullptr) << "sector " << index;
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t corners = 0;
    for (int32_t border = 0; border < sector->GetBorderCount(); ++border) {
      const YLSectorBorder* side = sector->GetBorder(border);
      for (const YLVertex* corner : {map->GetVertex(side->A), map->GetVertex(side->B)}) {
        ASSERT_NE(corner, nullptr) << "sector " << index;
        sumX += corner->X;
        sumY += corner->Y;
        ++corners;
      }
    }
    ASSERT_GT(corners, 0) << "sector " << index;
    const YBSector* known = controller->GetSector(index);
    EXPECT_EQ(known->X, sumX / corners) << "sector " << index;
    EXPECT_EQ(known->Y, sumY / corners) << "sector " << index;
  }
}

// The logic frees its map through its own navigation, whose current map
// it clears; this program's copy, which the controller pointed at the same
// map, must not keep it either: borders would find their corners in freed
// memory. A second level plays on the same way.
TEST_F(BotLibraryPlayTest, AStoppedLevelLeavesThisProgramNoSectorMap) {
  for (int32_t run = 0; run < 2; ++run) {
    {
      BotPlayLevel level(false);
      ASSERT_NO_THROW(level.Start());
      for (int32_t frame = 0; frame < 40; ++frame) {
        ASSERT_NO_THROW(level.Frame());
      }
      ASSERT_NE(level.Controller()->SectorMap, nullptr);
      EXPECT_EQ(GetCurrentSectorMap(), level.Controller()->SectorMap) << "run " << run;
    }
    EXPECT_EQ(GetCurrentSectorMap(), nullptr) << "run " << run;
    std::unique_ptr<YLSectorBorder, tObjectDestroyer> border(new YLSectorBorder);
    border->SetA(0);
    border->SetB(1);
    int32_t x1 = -1;
    int32_t y1 = -1;
    int32_t x2 = -1;
    int32_t y2 = -1;
    EXPECT_FALSE(GetBorderEnds(border.get(), x1, y1, x2, y2)) << "run " << run;
    EXPECT_EQ(border->GetVertexA(), nullptr) << "run " << run;
  }
}

// Frames of the whole play: the crew loots twice, hiding in the looted
// building between, and the police come upon it out in the street.
constexpr int32_t kPlayFrames = 4000;

TEST_F(BotLibraryPlayTest, TheGangAndThePolicePlayTheLevel) {
  const int16_t loot = KindOf(GenerateLootOrder(kComputer, 1, false, false));
  const int16_t attack = KindOf(GenerateAttackOrder(kComputer, 1, false, false));
  const int16_t enter = KindOf(GenerateEnterOrder(kComputer, 1, false, false));
  const int16_t beer = KindOf(GenerateGiveBeerOrder(kComputer, 1, 1));
  const int16_t arrest = KindOf(GenerateArrestOrder(kPolice, 1, 1, false, false));
  const int16_t gas = KindOf(GenerateTearGasOrder(kPolice, 1, 1, false, false));
  const int16_t cordon = KindOf(GenerateCordonOrder(kPolice, 1, 1, false, false));
  BotPlayLevel level(true);
  ASSERT_NO_THROW(level.Start());
  bool arrested = false;
  for (int32_t frame = 0; frame < kPlayFrames; ++frame) {
    ASSERT_NO_THROW(level.Frame());
    for (int32_t id : level.Ids().computerCrew) {
      const ThingInfo* info = level.Info(id);
      arrested = arrested || (info != nullptr && (info->Status & kStatusArrested) != 0);
    }
  }
  std::map<std::pair<int32_t, int16_t>, int32_t> counts;
  for (const SentPackage& sent : level.sent) {
    ++counts[{sent.bot, sent.kind}];
  }
  for (int16_t kind : {loot, attack, enter, beer}) {
    EXPECT_GT((counts[{kComputer, kind}]), 0) << "player 2's orders of kind " << kind;
  }
  EXPECT_GT((counts[{kPolice, arrest}] + counts[{kPolice, gas}] + counts[{kPolice, cordon}]), 0);
  EXPECT_TRUE(arrested);
  EXPECT_EQ(BotLines(), std::vector<std::string>{});
}

TEST_F(BotLibraryPlayTest, TwoRunsAgree) {
  const PlayRecord first = Play(true, 600);
  const PlayRecord second = Play(true, 600);
  ASSERT_FALSE(first.sent.empty());
  EXPECT_EQ(FirstDifference(first, second), "");
}

}  // namespace
}  // namespace bot_play
