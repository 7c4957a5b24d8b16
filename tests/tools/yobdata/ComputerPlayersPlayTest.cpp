// Each season level played by its computer players alone: the rival gang
// and the police issue orders and their units move, no vehicle drives over
// a cell that is not street, and the run prints a line of what happened.
// The run is short in `make test`, long enough for every computer player's
// objective to be switched on and realised; YOB_SOAK=1 plays 5,000 frames.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SampleGameFixture.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "game/CommsFrontEnd.h"
#include "framework/LumoEngine.h"
#include "game/YGEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/TriggerExports.h"
#include "logic/core/YLEventListener.h"
#include "logic/world/YLThing.h"
#include "tools/yobdata/SampleLevels.h"
#include "tools/yobdata/Tiles.h"

namespace {

// Frames of the short run: the objectives come on at frame 60 (the
// controller realises its plans every 16 frames), the police's guard at 40.
constexpr int32_t kShortFrames = 300;
constexpr int32_t kSoakFrames = 5000;

int32_t FramesToPlay() {
  const char* soak = std::getenv("YOB_SOAK");
  return soak != nullptr && std::strcmp(soak, "1") == 0 ? kSoakFrames : kShortFrames;
}

class EndListener : public YLEventListener {
 public:
  void EventGameOver(int32_t player, int32_t won, void*) override {
    if (player == levels::kHumanPlayer && outcome < 0) {
      outcome = won;
    }
  }
  int32_t outcome = -1;
};

// What one computer player did.
struct Play {
  int32_t orders = 0;
  int32_t unitsMoved = 0;
  int32_t units = 0;
};

class ComputerPlayersPlay : public yobdata_testing::SampleGame, public ::testing::WithParamInterface<size_t> {
 protected:
  size_t LevelIndex() const override { return GetParam(); }

  // Every bot's orders are counted on their way to the comms gate.
  void CountOrders() {
    for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
      auto* bot = dynamic_cast<YBBot*>(item);
      if (bot == nullptr) {
        continue;
      }
      const auto player = static_cast<int32_t>(bot->ID);
      bot->SetBroadcast([this, player](COrderPackage* package) {
        ++plays[player].orders;
        CommsSend(package);
      });
    }
  }

  // The units of the computer players and where they stand now.
  std::map<int32_t, std::pair<int32_t, int32_t>> UnitPlaces() const {
    std::map<int32_t, std::pair<int32_t, int32_t>> places;
    const CLogic* logic = TheLogic();
    for (int32_t id = 1; logic != nullptr && id < logic->Things->count; ++id) {
      const YLThing* thing = logic->GetThing(id);
      if (thing != nullptr && thing->Info != nullptr && UnitOf(thing) != nullptr &&
          (thing->GetOwner() == levels::kRivalPlayer || thing->GetOwner() == levels::kPolicePlayer)) {
        places[id] = {thing->Info->X, thing->Info->Y};
      }
    }
    return places;
  }

  // Vehicles on the map whose cell is not street: a line for each, once.
  void LookAtVehicles(int32_t frame) {
    const CLogic* logic = TheLogic();
    const levels::LevelDescription& description = Level().description;
    for (int32_t id = 1; logic != nullptr && id < logic->Things->count; ++id) {
      const YLThing* thing = logic->GetThing(id);
      if (thing == nullptr || thing->Info == nullptr || CarOf(const_cast<YLThing*>(thing)) == nullptr ||
          thing->GetContainer() != nullptr) {
        continue;
      }
      const int32_t column = thing->Info->X / levels::kCellsPerTileX;
      const int32_t row = thing->Info->Y / levels::kCellsPerTileY;
      if (thing->Info->X < 0 || thing->Info->Y < 0 || column >= description.columns || row >= description.rows) {
        continue;
      }
      const tiles::TileKind kind =
          ground[static_cast<size_t>(row) * static_cast<size_t>(description.columns) + static_cast<size_t>(column)];
      if ((kind == tiles::TileKind::Grass || kind == tiles::TileKind::Water) && offRoad.count(id) == 0) {
        offRoad[id] = "vehicle " + std::to_string(id) + " (" + logic->GetString(thing->Info->Gfx) + ") at " +
                      std::to_string(thing->Info->X) + "," + std::to_string(thing->Info->Y) + " on frame " +
                      std::to_string(frame);
      }
    }
  }

  std::map<int32_t, Play> plays;
  std::vector<tiles::TileKind> ground;
  std::map<int32_t, std::string> offRoad;
  EndListener heard;
};

TEST_P(ComputerPlayersPlay, EveryComputerPlayerOrdersAndMovesAndNoVehicleLeavesTheStreets) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  ground = levels::GroundOf(Level().description);
  if (Level().description.name == "Level1") {
    // The training level's computer players start with its own triggers,
    // once the script has ended (as F8 ends it).
    PlanLvl1TrainTriggersNow();
  }
  CountOrders();
  const auto start = UnitPlaces();
  for (const auto& [id, place] : start) {
    ++plays[static_cast<const YLThing*>(DebugGetThing(id))->GetOwner()].units;
  }
  const int32_t frames = FramesToPlay();
  int32_t played = 0;
  int32_t endedAt = -1;
  std::map<int32_t, bool> moved;
  // The whole game runs, so the computer players' orders pass the comms
  // gate into the logic as they do in play.
  const uint32_t first = YLThing::GetLogic()->Time;
  for (; played < frames; played = static_cast<int32_t>(YLThing::GetLogic()->Time - first)) {
    Pulse();
    if (Engine->Level != GameLevel) {
      break;
    }
    LookAtVehicles(played);
    for (const auto& [id, place] : UnitPlaces()) {
      const auto before = start.find(id);
      if (before != start.end() && before->second != place) {
        moved[id] = true;
      }
    }
    if (heard.outcome >= 0 && endedAt < 0) {
      endedAt = played;
      break;
    }
  }
  for (const auto& [id, hasMoved] : moved) {
    const auto* thing = static_cast<const YLThing*>(DebugGetThing(id));
    if (hasMoved && thing != nullptr) {
      ++plays[thing->GetOwner()].unitsMoved;
    }
  }
  std::printf("| %s | %d | %d / %d | %d / %d | %d / %d | %d / %d | %s |\n", Level().description.name.c_str(), played,
              plays[levels::kRivalPlayer].orders, plays[levels::kPolicePlayer].orders,
              plays[levels::kRivalPlayer].unitsMoved, plays[levels::kRivalPlayer].units,
              plays[levels::kPolicePlayer].unitsMoved, plays[levels::kPolicePlayer].units,
              GetPlayerParam(levels::kHumanPlayer, ParamMoney), GetPlayerParam(levels::kRivalPlayer, ParamMoney),
              endedAt < 0 ? "-" : ((heard.outcome != 0 ? "won at " : "lost at ") + std::to_string(endedAt)).c_str());
  for (const int32_t player : {levels::kRivalPlayer, levels::kPolicePlayer}) {
    EXPECT_GT(plays[player].orders, 0) << "player " << player;
    EXPECT_GT(plays[player].unitsMoved, 0) << "player " << player;
  }
  std::vector<std::string> lines;
  for (const auto& [id, line] : offRoad) {
    lines.push_back(line);
  }
  EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
}

std::string LevelName(const ::testing::TestParamInfo<size_t>& info) {
  return levels::SampleLevels()[info.param].description.name;
}

INSTANTIATE_TEST_SUITE_P(EverySeasonLevel, ComputerPlayersPlay, ::testing::Range<size_t>(0, levels::kSeasonLevels),
                         LevelName);

}  // namespace
