// The sample levels played by the game program on the data folder the data
// tool wrote: loaded through the game's own loader over its resource
// archive, drawn, run by the logic with the computer players, and ended by
// their win and lose conditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "SampleData.h"
#include "SampleGameFixture.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBTaskGuard.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGAppearance.h"
#include "game/YGCellPixels.h"
#include "game/YGCheat.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/YGThingResource.h"
#include "game/YGView.h"
#include "game/YGYobbozerzLevel.h"
#include "framework/LumoPage.h"
#include "game/interface/YGMouse.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/core/YLHighwayTraffic.h"
#include "logic/core/YLEventListener.h"
#include "logic/triggers/GameOverLevel8Trigger.h"
#include "logic/triggers/GameOverTrigger.h"
#include "logic/triggers/TriggerPlayerBus.h"
#include "logic/triggers/YLTriggerActionLvl7TicketMan.h"
#include "logic/triggers/YLTriggerActionVehicleSpawn.h"
#include "logic/world/YLTCar.h"
#include "logic/world/YLThing.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/Compound.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "support/DebugLogReader.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

using levels::SampleLevel;
using levels::SampleLevels;

// Control held with a letter: the cheat box collects it.
constexpr uint32_t kControl = 8;
// Frames of the drawn game, and of the logic with the computer players.
// The logic runs 1,000 frames rather than more: with the loading, each level
// then takes some 15 seconds in the sanitizer build.
constexpr int32_t kDrawnFrames = 100;
constexpr int32_t kLogicFrames = 1000;
// The conditions are tested every 25 frames, the bus level's game over
// from its bus's arrival on, every 24; the end then takes a few frames to
// reach the menus. Pulses, each running the logic when its frame is due.
constexpr int32_t kSampleGameOverBound = 240;
// Cheat words that make player 1 or player 2 the one at the keyboard.
constexpr int32_t kPlayAsOne = 10;
constexpr int32_t kPlayAsTwo = 11;

// Log lines that tell of something the level lacks or the game refused.
const char* const kTroubleWords[] = {"Couldn't find", "Couldn't load", "Couldn't open", "Couldn't read",
                                     "couldn't", "corrupt",        "Unknown player", "not found",
                                     "Cannot",        "exception",     "Illegal",       "issing"};
// What the level text's groups without a state are expected to log: the
// neutral group has no type word the loader knows, the human player no
// computer-player state.
const std::set<std::string> kExpectedLines = {"(INT)Unknown player type Nobody", "(INT)Couldn't load bot 0",
                                              "(INT)Couldn't load bot 1"};

std::vector<std::string> TroubleLines(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (kExpectedLines.count(line) != 0) {
      continue;
    }
    for (const char* word : kTroubleWords) {
      if (line.find(word) != std::string::npos) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

// The cars the highway has sent so far: those on its lanes and those towed
// off the road to be sent again.
int32_t HighwayCarsSent() {
  const CLogic* logic = YLThing::GetLogic();
  int32_t cars = 0;
  for (int32_t index = 0; logic != nullptr && logic->Propagators != nullptr && index < logic->Propagators->count;
       ++index) {
    const auto* traffic = dynamic_cast<const YLHighwayTraffic*>(logic->Propagators->At(index));
    if (traffic == nullptr) {
      continue;
    }
    cars += traffic->OffTheRoad.count;
    for (const auto& lane : traffic->CarLanes) {
      cars += lane->Cars.count;
    }
  }
  return cars;
}

// Hears the end of the game.
class GameOverListener : public YLEventListener {
 public:
  void EventGameOver(int32_t player, int32_t won, void*) override { ends.push_back({player, won}); }
  struct End {
    int32_t player;
    int32_t won;
  };
  std::vector<End> ends;
};

// Who entered what, as the logic tells it.
class EnterListener : public YLEventListener {
 public:
  void EventEnter(int32_t unitId, int32_t containerId) override { entered.emplace_back(unitId, containerId); }
  std::vector<std::pair<int32_t, int32_t>> entered;
};

// The sample game with the helpers of these tests: the cheat box typed
// into, the end of the game awaited and heard.
class SampleGame : public yobdata_testing::SampleGame {
 protected:
  void Type(const std::string& word) {
    for (const char letter : word) {
      Running()->OnGameKey(std::toupper(static_cast<unsigned char>(letter)), kControl, true);
    }
  }

  // Plays until the listener hears the end and the menus show a page other
  // than the game's; false when the bound passes first.
  bool PlayUntilTheEnd(const GameOverListener& listener, int32_t wonPage, int32_t lostPage) {
    for (int32_t frame = 0; frame < kSampleGameOverBound; ++frame) {
      if (!listener.ends.empty() && MenuLevel != nullptr &&
          (MenuLevel->CurrentPage == wonPage || MenuLevel->CurrentPage == lostPage)) {
        return true;
      }
      Pulse();
    }
    return false;
  }

  // The outcomes the logic told player 1, in order; the other players hear
  // theirs too, before or after it.
  std::vector<int32_t> EndsOfPlayerOne() const {
    std::vector<int32_t> outcomes;
    for (const GameOverListener::End& end : heard.ends) {
      if (end.player == levels::kHumanPlayer) {
        outcomes.push_back(end.won);
      }
    }
    return outcomes;
  }

  // Selects the things first to last - 1 of player as that player sees the
  // game and kills them with the cheat box.
  void SelectAndKill(int32_t player, int32_t first, int32_t last) {
    for (int32_t id = first; id < last; ++id) {
      ASSERT_TRUE(SendOrder(GenerateSelectionOrder(player, id, id != first, true))) << id;
    }
    Frames(2);
    Type(YGCheat::kWords[6]);
  }

  // Outlives the logic, which the tear-down stops.
  GameOverListener heard;
};

class SampleLevelGame : public SampleGame, public ::testing::WithParamInterface<size_t> {
 protected:
  size_t LevelIndex() const override { return GetParam(); }
};

// The season's levels alone: the network level carries no single-player
// win or loss.
class SeasonLevelGame : public SampleLevelGame {};

// The game on the sample level of that name.
class NamedLevelGame : public SampleGame {
 protected:
  virtual const char* Named() const = 0;
  size_t LevelIndex() const override { return IndexOf(Named()); }
};

class BusLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level2"; }
};

class GangInCarLevelGame : public NamedLevelGame {
 protected:
  // The gang's raver: leader, two supporters, a skin, then the raver.
  static constexpr int32_t kRaverId = levels::kFirstGangId + 3;

  const char* Named() const override { return "Level3"; }

  // Orders the units of player 1 into the parked car together and plays
  // until they sit there; false when the bound passes first.
  bool GetIn(const std::vector<int32_t>& units) {
    for (const int32_t unit : units) {
      if (!SendOrder(GenerateSelectionOrder(levels::kHumanPlayer, unit, unit != units.front(), true))) {
        return false;
      }
    }
    if (!SendOrder(GenerateEnterOrder(levels::kHumanPlayer, levels::kParkedCarId, false, false))) {
      return false;
    }
    const auto* car = static_cast<const YLThing*>(DebugGetThing(levels::kParkedCarId));
    for (int32_t frame = 0; frame < 2 * kSampleGameOverBound && car != nullptr; ++frame) {
      int32_t inside = 0;
      for (const int32_t unit : units) {
        const auto* walker = static_cast<const YLThing*>(DebugGetThing(unit));
        inside += walker != nullptr && walker->GetContainer() == car ? 1 : 0;
      }
      if (inside == static_cast<int32_t>(units.size())) {
        return true;
      }
      Pulse();
    }
    return false;
  }
};

class TramLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level6"; }
};

class ClosingTimeLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level9"; }
};

class RivalsLootLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level4"; }

  // The rival gang's money objective in the running controller.
  static const YBObjectiveMoney* LootObjective() {
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    const YBObjectiveMoney* found = nullptr;
    if (controller != nullptr && controller->GetObjectives() != nullptr) {
      controller->GetObjectives()->VisitItems([&](LumoNode* node) {
        const auto* objective = dynamic_cast<const YBObjectiveMoney*>(node);
        if (objective != nullptr && objective->GetObjectiveID() == levels::kRivalLootObjective) {
          found = objective;
        }
        return false;
      });
    }
    return found;
  }
};

class TrainingLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level1"; }
};

class GetawayLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level5"; }
};

class TicketManLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level7"; }
};

class LeadersLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level8"; }
};

TEST_P(SampleLevelGame, LoadsDrawsAndRunsWithoutAMissingPiece) {
  ASSERT_TRUE(PlayLevel()) << testing_support::ReadDebugLog();
  ASSERT_NE(LevelLoader, nullptr);
  EXPECT_EQ(LevelLoader->GetMapWidth(), Level().description.columns);
  EXPECT_EQ(LevelLoader->GetMapHeight(), Level().description.rows);
  ASSERT_NE(LevelLoader->BotList, nullptr);
  EXPECT_EQ(LevelLoader->BotList->Count, static_cast<int32_t>(Level().description.players.size()));
  // The whole game at 800 x 600: every frame drawn.
  Frames(kDrawnFrames);
  ASSERT_EQ(Engine->Level, GameLevel);
  // Then the logic alone with the computer players and the game's listener.
  for (int32_t frame = 0; frame < kLogicFrames; ++frame) {
    ComputeBots();
    ASSERT_TRUE(LogicCompute()) << frame;
  }
  // The level's trigger gave the police their guard task.
  bool guarding = false;
  for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
    auto* bot = dynamic_cast<YBBot*>(item);
    if (bot != nullptr && bot->ID == static_cast<uint32_t>(levels::kPolicePlayer) && bot->Tasks != nullptr) {
      bot->Tasks->VisitItems([&](LumoNode* task) {
        guarding = guarding || dynamic_cast<YBTaskGuard*>(task) != nullptr;
        return false;
      });
    }
  }
  EXPECT_TRUE(guarding);
  // The highway runs diagonally over the lawns of these small maps: every
  // level, the training level too while its script runs, stops its traffic
  // before the first car.
  EXPECT_EQ(HighwayCarsSent(), 0);
  // The menus before have sounds of their own, which the program's folder
  // lacks here: the log is read from the level's loading on.
  const std::string log = testing_support::ReadDebugLog();
  const size_t loading = log.find("(INT) Loader: Loading...");
  ASSERT_NE(loading, std::string::npos);
  const std::vector<std::string> trouble = TroubleLines(log.substr(loading));
  EXPECT_TRUE(trouble.empty()) << ::testing::PrintToString(trouble);
}

// Money typed in through the cheat box wins every level; the leader killed
// the same way loses it.
TEST_P(SeasonLevelGame, TheWinConditionEndsTheGameWon) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  if (Level().description.name == "Level1") {
    PlanLvl1TrainTriggersNow();
  }
  Frames(1);
  Type(YGCheat::kWords[0]);
  ASSERT_GT(GetPlayerParam(levels::kHumanPlayer, Level().win.parameter), Level().win.value);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// The leader and the gang killed through the cheat box lose every level:
// most levels on the leader's death, the bus level on its gang's.
TEST_P(SeasonLevelGame, TheLoseConditionEndsTheGameLost) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  if (Level().description.name == "Level1") {
    PlanLvl1TrainTriggersNow();
  }
  Frames(1);
  SelectAndKill(levels::kHumanPlayer, levels::kLeaderId, levels::kFirstGangId + levels::kGangSize);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{0});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kLostPage);
}

// The players' bus comes in above the top of the bus level as thing 437,
// full of passengers, and its game over then watches player 1: the leader's
// death alone ends nothing there, the whole gang gone loses the level.
TEST_F(BusLevelGame, IsLostOnceTheGangIsGone) {
  ASSERT_EQ(Level().description.name, "Level2");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  auto* bus = static_cast<YLThing*>(DebugGetThing(TriggerPlayerBus::kBusId));
  ASSERT_NE(bus, nullptr);
  for (int32_t frame = 0; frame < kSampleGameOverBound && bus->Info->Y >= 0; ++frame) {
    Pulse();
  }
  ASSERT_NE(bus->AsCar(), nullptr);
  EXPECT_LT(bus->Info->Y, 0);
  EXPECT_NEAR(bus->Info->X, TriggerPlayerBus::kArrivalX, 1);
  EXPECT_EQ(bus->AsCar()->GetContainedCount(), TriggerPlayerBus::kPassengers);

  SelectAndKill(levels::kHumanPlayer, levels::kLeaderId, levels::kLeaderId + 1);
  Frames(2 * static_cast<int32_t>(GameOverTrigger::kGameOverFrequency));
  EXPECT_TRUE(heard.ends.empty());
  SelectAndKill(levels::kHumanPlayer, levels::kFirstGangId, levels::kFirstGangId + levels::kGangSize);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{0});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kLostPage);
}

// Player 1 wins the leaders' level once the rival gang's four leaders are
// down: played as player 2 through the cheat box, selected and killed; three
// of them are not enough.
TEST_F(LeadersLevelGame, IsWonOnceTheFourRivalLeadersAreDown) {
  ASSERT_EQ(Level().description.name, "Level8");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  Frames(1);
  ASSERT_EQ(GetPlayerParam(levels::kRivalPlayer, ParamLeaders), GameOverLevel8Trigger::kOpponentLeaders);
  const int32_t last = levels::kFirstRivalId + levels::kRivalSize;
  Type(YGCheat::kWords[kPlayAsTwo]);
  SelectAndKill(levels::kRivalPlayer, levels::kRivalLeaderId, last - 1);
  Type(YGCheat::kWords[kPlayAsOne]);
  Frames(2 * static_cast<int32_t>(GameOverTrigger::kGameOverFrequency));
  EXPECT_TRUE(heard.ends.empty());
  EXPECT_EQ(GetPlayerParam(levels::kRivalPlayer, ParamLivingLeaders), 1);

  Type(YGCheat::kWords[kPlayAsTwo]);
  SelectAndKill(levels::kRivalPlayer, last - 1, last);
  Type(YGCheat::kWords[kPlayAsOne]);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// Player 1 wins the condemned row by getting its leader and a fan into the
// parked car: the leader alone is not enough. The fan is the gang's raver,
// one of the hard core; the plain supporters only follow their leader.
TEST_F(GangInCarLevelGame, IsWonOnceTheLeaderAndAFanSitInTheCar) {
  ASSERT_EQ(Level().description.name, "Level3");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  ASSERT_TRUE(GetIn({levels::kLeaderId}));
  Frames(kSampleGameOverBound / 8);
  EXPECT_TRUE(heard.ends.empty());
  ASSERT_TRUE(GetIn({kRaverId}));
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// The shopping street's tram pulls in at its stop for player 1 with two
// fans aboard, a raver and a skin, who get out when told to and are then
// player 1's on the street.
TEST_F(TramLevelGame, BringsTwoFansThatGetOutWhenTold) {
  ASSERT_EQ(Level().description.name, "Level6");
  ASSERT_TRUE(PlayLevel());
  auto* tram = static_cast<YLThing*>(DebugGetThing(levels::kTramId));
  ASSERT_NE(tram, nullptr);
  ASSERT_NE(tram->AsCar(), nullptr);
  const int32_t depotY = tram->Info->Y;
  EXPECT_EQ(tram->GetOwner(), 0);
  for (int32_t frame = 0; frame < kSampleGameOverBound && tram->GetOwner() != levels::kHumanPlayer; ++frame) {
    Pulse();
  }
  ASSERT_EQ(tram->GetOwner(), levels::kHumanPlayer);
  EXPECT_NE(tram->Info->Y, depotY);
  ASSERT_EQ(tram->AsCar()->GetContainedCount(), 2);
  std::vector<int32_t> fans;
  std::multiset<std::string> kinds;
  for (int32_t index = 0; index < 2; ++index) {
    const int32_t id = tram->AsCar()->GetContainedID(index);
    const auto* fan = static_cast<const YLThing*>(DebugGetThing(id));
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->GetOwner(), levels::kHumanPlayer);
    fans.push_back(id);
    kinds.insert(YLThing::GetLogic()->GetString(fan->Info->Gfx));
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"UnitRaver", "UnitSkin"}));

  for (const int32_t fan : fans) {
    ASSERT_TRUE(SendOrder(GenerateSelectionOrder(levels::kHumanPlayer, fan, fan != fans.front(), true)));
  }
  ASSERT_TRUE(SendOrder(GenerateLeaveOrder(levels::kHumanPlayer, levels::kTramId, false, false)));
  for (int32_t frame = 0; frame < kSampleGameOverBound && tram->AsCar()->GetContainedCount() > 0; ++frame) {
    Pulse();
  }
  EXPECT_EQ(tram->AsCar()->GetContainedCount(), 0);
  for (const int32_t fan : fans) {
    const auto* out = static_cast<const YLThing*>(DebugGetThing(fan));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetContainer(), nullptr);
    EXPECT_GE(out->Info->X, 0);
    EXPECT_EQ(out->GetOwner(), levels::kHumanPlayer);
  }
}

// At closing time the best score wins: the rival gang, who start with a tab
// of money, outscore a player 1 who made none, and player 1 loses; nothing
// ends before then.
TEST_F(ClosingTimeLevelGame, IsLostWhenTimeIsUpWithTheRivalsAhead) {
  ASSERT_EQ(Level().description.name, "Level9");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  // The logic alone with the computer players up to shortly before the
  // time, then the whole game.
  constexpr uint32_t kShortlyBefore = levels::kClosingTime - 30;
  while (YLThing::GetLogic()->Time < kShortlyBefore) {
    ComputeBots();
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_TRUE(heard.ends.empty());
  EXPECT_GT(GetPlayerParam(levels::kRivalPlayer, ParamScore), GetPlayerParam(levels::kHumanPlayer, ParamScore));
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{0});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kLostPage);
}

// The high street's rival gang holds a money objective from the start,
// switched off and without targets; early on the level's objective actions
// hand it the gang, name the blocks' yards as its targets and switch it on:
// each yard that holds a building, but those where the police station, the
// toilet or one of player 1's targets stands (a loot takes every building of
// its yard).
TEST_F(RivalsLootLevelGame, TheRivalsAreSetOnLootingTheYards) {
  ASSERT_EQ(Level().description.name, "Level4");
  ASSERT_TRUE(PlayLevel());
  const YBObjectiveMoney* loot = LootObjective();
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->GetPlayer(), levels::kRivalPlayer);
  EXPECT_EQ(loot->Priority, YBObjective::kOff);
  EXPECT_EQ(loot->GetListLength(), 0);
  for (int32_t frame = 0; frame < kSampleGameOverBound && loot->Priority == YBObjective::kOff; ++frame) {
    Pulse();
  }
  EXPECT_GE(YLThing::GetLogic()->Time, static_cast<uint32_t>(levels::kRivalsLootFrame));
  EXPECT_FLOAT_EQ(loot->Priority, 0.7f);
  // The yards that hold buildings: a placed thing the logic made a
  // building of stands in them; none the rivals keep off.
  std::set<int32_t> keptOff = {levels::kPoliceStationId, levels::kToiletId};
  for (const levels::TriggerPlan& trigger : Level().description.triggers) {
    for (const levels::TriggerLine& line : trigger.lines) {
      if (line.label.rfind("tgt[", 0) == 0) {
        keptOff.insert(std::stoi(line.value));
      }
    }
  }
  ASSERT_EQ(keptOff.size(), 4u);
  std::vector<int32_t> yards;
  const std::vector<levels::SectorPlan> sectors = levels::SectorsOf(Level().description);
  for (size_t index = 0; index < sectors.size(); ++index) {
    const levels::CellRect& cells = sectors[index].cells;
    bool built = false;
    bool avoided = false;
    for (const levels::Placement& thing : Level().description.things) {
      const YLThing* made = YLThing::GetLogic()->GetThing(thing.id);
      if (made != nullptr && made->Info != nullptr && made->Info->IsBuilding() && thing.x >= cells.left &&
          thing.x < cells.right && thing.y >= cells.top && thing.y < cells.bottom) {
        built = true;
        avoided = avoided || keptOff.count(thing.id) != 0;
      }
    }
    if (sectors[index].kind == levels::SectorKind::Yard && built && !avoided) {
      yards.push_back(static_cast<int32_t>(index));
    }
  }
  ASSERT_FALSE(yards.empty());
  // It names those yards and no other sector, in sector order: a yard
  // without a building has nothing to loot.
  EXPECT_GE(yards.size(), 2u);
  EXPECT_EQ(loot->GetListValues(), yards);
  // The whole gang works for it, as one crew.
  ASSERT_NE(loot->Assignment, nullptr);
  std::vector<int32_t> gang;
  for (int32_t id = levels::kRivalLeaderId; id < levels::kFirstRivalId + levels::kRivalSize; ++id) {
    gang.push_back(id);
  }
  EXPECT_EQ(loot->Assignment->Values, gang);
}

// The training level's second leader waits with the level's other triggers
// until the tutorial releases them, then turns up in the pub for player 1
// and walks out before its door.
TEST_F(TrainingLevelGame, TheSecondLeaderArrivesInThePubOnceReleased) {
  ASSERT_EQ(Level().description.name, "Level1");
  ASSERT_TRUE(PlayLevel());
  ASSERT_EQ(GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders), 1);
  EnterListener arrivals;
  ASSERT_TRUE(LogicListener(&arrivals));
  Frames(levels::kSecondLeaderDelay / 4);
  EXPECT_EQ(GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders), 1);

  PlanLvl1TrainTriggersNow();
  for (int32_t frame = 0; frame < 2 * levels::kSecondLeaderDelay &&
                          GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders) < 2;
       ++frame) {
    Pulse();
  }
  ASSERT_EQ(GetPlayerParam(levels::kHumanPlayer, ParamLivingLeaders), 2);
  const YLThing* arrived = nullptr;
  for (int32_t id = levels::kFirstLevelThingId; id < CLogic::kMaxThings; ++id) {
    const auto* thing = static_cast<const YLThing*>(DebugGetThing(id));
    if (thing != nullptr && thing->Info != nullptr && thing->Info->IsLeader() &&
        thing->GetOwner() == levels::kHumanPlayer) {
      arrived = thing;
    }
  }
  ASSERT_NE(arrived, nullptr);
  // He was made inside the pub (the logic announced him entering it).
  const std::pair<int32_t, int32_t> intoThePub{arrived->GetTid(), levels::kPubId};
  EXPECT_NE(std::find(arrivals.entered.begin(), arrivals.entered.end(), intoThePub), arrivals.entered.end());
  // Then he walks out, onto the lawn beside the pub, where the
  // player's view and the command pop-up reach him.
  const auto* pub = static_cast<const YLThing*>(DebugGetThing(levels::kPubId));
  ASSERT_NE(pub, nullptr);
  const int32_t goalX = pub->Info->X + levels::kSecondLeaderRightOfPub;
  const int32_t goalY = pub->Info->Y + levels::kSecondLeaderBelowPub;
  constexpr int32_t kWalkOutBound = 600;  // frames
  const auto away = [&] { return std::abs(arrived->Info->X - goalX) + std::abs(arrived->Info->Y - goalY); };
  for (int32_t frame = 0; frame < kWalkOutBound && (arrived->GetContainer() != nullptr || away() > 1); ++frame) {
    Pulse();
  }
  EXPECT_EQ(arrived->GetContainer(), nullptr);
  EXPECT_LE(away(), 1) << arrived->Info->X << ", " << arrived->Info->Y;
}

// The lowest row of a picture as the map shows it, and where that row's
// drawn pixels begin and end, in the map's pixels.
struct Footing {
  int32_t bottom = INT_MIN;
  int32_t left = INT_MAX;
  int32_t right = INT_MIN;
};

Footing FootingOf(YGThing& thing) {
  Footing footing;
  for (int32_t y = thing.origin.y; y < thing.origin.y + thing.size.y; ++y) {
    for (int32_t x = thing.origin.x; x < thing.origin.x + thing.size.x; ++x) {
      if (thing.Appearance->IsTransparentAt(x, y)) {
        continue;
      }
      if (y > footing.bottom) {
        footing = {y, x, x};
      }
      footing.left = std::min(footing.left, x);
      footing.right = std::max(footing.right, x);
    }
  }
  return footing;
}

// Every building stands on the row of four cells it takes on the map: the
// foot of its front wall runs along the bottom of the row, over its cells,
// and the picture rises above. The view draws what stands on a later row
// after the building, so a lad hitting its front (and the rubble of his
// blows) shows in front of the wall, and a lad on the rows behind is hidden
// by the building as the pointer finds the building there.
TEST_F(TrainingLevelGame, EveryBuildingStandsOnItsRowOfCells) {
  ASSERT_TRUE(PlayLevel());
  Frames(2);
  constexpr int32_t kRowCells = 4;
  int32_t buildings = 0;
  for (YGThing* thing : Running()->Things) {
    if (thing == nullptr || thing->Info == nullptr || !thing->Info->IsBuilding() || thing->Appearance == nullptr) {
      continue;
    }
    ++buildings;
    SCOPED_TRACE(thing->Resource != nullptr && thing->Resource->Name != nullptr ? thing->Resource->Name : "?");
    // Drawn where the view shows it.
    ::View->SetPosition(thing->origin.x - kCellPixelWidth, thing->origin.y - kCellPixelHeight);
    Frames(1);
    const int32_t rowLeft = thing->Info->X * kCellPixelWidth;
    const int32_t rowRight = rowLeft + kRowCells * kCellPixelWidth - 1;
    const Footing footing = FootingOf(*thing);
    EXPECT_EQ(footing.bottom, (thing->Info->Y + 1) * kCellPixelHeight - 1);
    EXPECT_NEAR(footing.left, rowLeft, kCellPixelWidth / 4);
    EXPECT_NEAR(footing.right, rowRight, kCellPixelWidth / 4);
  }
  EXPECT_GE(buildings, 6);
}

// The lane the getaway car leaves the map on, in logic cells.
constexpr int32_t kGetawayLaneY = 40;

// The ring road level is won by getting away: the leader, ordered into the
// parked car, is driven out of town along the road and off the map's left
// edge, and the car's run wins the level for player 1 alone, its getaway
// goal ticked.
TEST_F(GetawayLevelGame, IsWonOnceTheLeaderGetsAwayInTheCar) {
  ASSERT_EQ(Level().description.name, "Level5");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  constexpr int32_t kCarId = YLTriggerActionVehicleSpawnLvl5::kCarId;
  auto* car = static_cast<YLThing*>(DebugGetThing(kCarId));
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->AsCar(), nullptr);
  const int32_t parkedX = car->Info->X;
  // Nobody aboard: the car stays where it is parked.
  Frames(kSampleGameOverBound / 8);
  EXPECT_EQ(car->Info->X, parkedX);
  EXPECT_TRUE(heard.ends.empty());

  ASSERT_TRUE(SendOrder(GenerateSelectionOrder(levels::kHumanPlayer, levels::kLeaderId, false, true)));
  ASSERT_TRUE(SendOrder(GenerateEnterOrder(levels::kHumanPlayer, kCarId, false, false)));
  // The game's end stops the logic: the car is looked at while it runs.
  // The leader walks over, waits for a way round the car's body, and gets in.
  for (int32_t frame = 0; frame < 2 * kSampleGameOverBound && car->Info->X >= 0; ++frame) {
    Pulse();
  }
  ASSERT_LT(car->Info->X, 0);
  EXPECT_EQ(car->Info->Y, kGetawayLaneY);
  EXPECT_EQ(car->GetOwner(), levels::kHumanPlayer);
  EXPECT_EQ(car->AsCar()->GetContainedCount(), 1);
  // The in-game menu ticks the getaway goal.
  EXPECT_EQ(MenuLevel->ReportValues[levels::kOtherWinObjective], 1);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// The ticket man of the market level turns up for player 4, the one marked
// unit of the level, drawn from a resource of its own kind.
TEST_F(TicketManLevelGame, TheTicketManTurnsUpWithHisResource) {
  ASSERT_EQ(Level().description.name, "Level7");
  ASSERT_TRUE(PlayLevel());
  const YLThing* ticketMan = nullptr;
  for (int32_t frame = 0; frame < kSampleGameOverBound && ticketMan == nullptr; ++frame) {
    Pulse();
    for (int32_t id = 1; id < CLogic::kMaxThings; ++id) {
      const auto* thing = static_cast<const YLThing*>(DebugGetThing(id));
      if (thing != nullptr && thing->Info != nullptr && thing->Info->Owner == YLTriggerActionLvl7TicketMan::kPlayer) {
        ticketMan = thing;
      }
    }
  }
  ASSERT_NE(ticketMan, nullptr);
  EXPECT_NE(ticketMan->Info->Status & StatusBurgled, 0u);
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  ASSERT_NE(level, nullptr);
  const YGThing* view = nullptr;
  for (const YGThing* each : level->Things) {
    if (each != nullptr && each->Info == ticketMan->Info.get()) {
      view = each;
    }
  }
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->Resource, nullptr);
}


class NetworkLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "mplevel0"; }
};

class SurvivalLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level7"; }
};

class ScoreLimitLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level4"; }
};

class MoneyPubsLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level5"; }
};

class AwayDayLevelGame : public NamedLevelGame {
 protected:
  const char* Named() const override { return "Level2"; }
};

// Hears the tips the logic tells the panel (speech kind 1, message 20).
class TipListener : public YLEventListener {
 public:
  void EventSpeech(int32_t kind, int32_t, int32_t message, int32_t value) override {
    if (kind == 1 && message == 20) {
      tips.push_back({value, static_cast<int32_t>(YLThing::GetLogic()->Time)});
    }
  }
  std::vector<std::pair<int32_t, int32_t>> tips;
};

// The network level ends neither on money nor on a lost leader: a network
// game's contest comes from the lobby's settings.
TEST_F(NetworkLevelGame, CarriesNoSinglePlayerEnding) {
  ASSERT_EQ(Level().description.name, "mplevel0");
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  Frames(1);
  Type(YGCheat::kWords[0]);
  ASSERT_GT(GetPlayerParam(levels::kHumanPlayer, ParamMoney), 5000);
  SelectAndKill(levels::kHumanPlayer, levels::kLeaderId, levels::kLeaderId + 1);
  Frames(kSampleGameOverBound / 2);
  EXPECT_TRUE(heard.ends.empty());
  EXPECT_EQ(Engine->Level, GameLevel);
  EXPECT_TRUE(Level().description.objectives.empty());
}

// The market square is won by surviving: player 1 with its leader and fans
// up at the survival frame wins, without the money. The logic runs alone up
// to shortly before, then the whole game.
TEST_F(SurvivalLevelGame, IsWonByKeepingTheLeaderAndAFanToTheEnd) {
  ASSERT_TRUE(Level().survival);
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  constexpr uint32_t kShortlyBefore = levels::kSurvivalFrame - 30;
  while (YLThing::GetLogic()->Time < kShortlyBefore) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_TRUE(heard.ends.empty());
  ASSERT_LT(GetPlayerParam(levels::kHumanPlayer, ParamMoney), Level().win.value);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// The high street has a score limit, which its score reaches once one of
// its targets stands wrecked: the bank wrecked wins the level for player 1.
TEST_F(ScoreLimitLevelGame, IsWonOnceATargetIsWrecked) {
  ASSERT_TRUE(Level().scoreLimit);
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LogicListener(&heard));
  Frames(kSampleGameOverBound / 4);
  EXPECT_TRUE(heard.ends.empty());
  auto* bank = static_cast<YLThing*>(DebugGetThing(levels::kBankId));
  ASSERT_NE(bank, nullptr);
  bank->Info->Status |= StatusWrecked;
  ASSERT_LT(GetPlayerParam(levels::kHumanPlayer, ParamMoney), Level().win.value);
  EXPECT_TRUE(PlayUntilTheEnd(heard, YGGameLevel::kWonPage, YGGameLevel::kLostPage));
  EXPECT_EQ(EndsOfPlayerOne(), std::vector<int32_t>{1});
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kWonPage);
}

// The ring road's pubs make money for whoever holds them: player 1, made
// the pub's owner, earns 5 every 12 frames.
TEST_F(MoneyPubsLevelGame, ThePubMakesMoneyForItsHolder) {
  ASSERT_TRUE(Level().moneyMakingPubs);
  ASSERT_TRUE(PlayLevel());
  // The pubs' trigger runs from the level's first frames on.
  while (YLThing::GetLogic()->Time < 2 * levels::kObjectivesFrame) {
    ASSERT_TRUE(LogicCompute());
  }
  CPlayer* player = YLThing::GetLogic()->GetPlayer(levels::kHumanPlayer);
  ASSERT_NE(player, nullptr);
  player->AddParam(ParamPubs, 1);
  const int32_t before = GetPlayerParam(levels::kHumanPlayer, ParamMoney);
  for (int32_t frame = 0; frame < 4 * 12; ++frame) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_GE(GetPlayerParam(levels::kHumanPlayer, ParamMoney) - before, 3 * 5);
}

// The levels speak their tips at their frames, in order; the training
// level's only once its script has ended.
TEST_F(AwayDayLevelGame, SpeaksItsTipsAtTheirFrames) {
  ASSERT_FALSE(Level().tips.empty());
  ASSERT_TRUE(PlayLevel());
  TipListener tips;
  ASSERT_TRUE(LogicListener(&tips));
  const int32_t last = Level().tips.back().frame;
  while (YLThing::GetLogic()->Time <= static_cast<uint32_t>(last + 2)) {
    ASSERT_TRUE(LogicCompute());
  }
  ASSERT_EQ(tips.tips.size(), Level().tips.size());
  for (size_t index = 0; index < tips.tips.size(); ++index) {
    EXPECT_EQ(tips.tips[index].first, Level().tips[index].tip);
    EXPECT_NEAR(tips.tips[index].second, Level().tips[index].frame, 2);
  }
  LogicStop();
}

// The pointer coming to rest on a police officer, a shop or the pub (as
// the level's input tells the game level) shows a tooltip naming it as a
// player would: "Police officer", the shop's trade, the pub's sign.
TEST_F(AwayDayLevelGame, TheTooltipNamesWhatThePointerRestsOn) {
  // Chosen on the season page as the menus choose it: no training script
  // holds the pointer back.
  ASSERT_NE(MenuLevel, nullptr);
  MenuLevel->GameMode = static_cast<int32_t>(LevelIndex());
  ASSERT_TRUE(PlayLevel());
  ASSERT_NE(MousePointer, nullptr);
  const struct {
    const char* keyword;
    const char* tooltip;
  } cases[] = {{"UnitPolice", "Police officer"}, {"Shop02-Grocer", "Grocer"}, {"Pub01-Bulldog", "The Bulldog"}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.keyword);
    const auto& things = Level().description.things;
    const auto placed = std::find_if(things.begin(), things.end(),
                                     [&](const levels::Placement& thing) { return thing.keyword == entry.keyword; });
    ASSERT_NE(placed, things.end());
    YGThing* thing = Running()->GetThing(placed->id);
    ASSERT_NE(thing, nullptr);
    Running()->PointThing(thing, 1);
    Frames(1);
    EXPECT_EQ(MousePointer->TooltipText, entry.tooltip);
    ASSERT_NE(MousePointer->Tooltip, nullptr);
    EXPECT_TRUE(MousePointer->Tooltip->Animating);
    Running()->PointThing(thing, 0);
  }
}

TEST_F(TrainingLevelGame, SpeaksNoTipUntilItsScriptEnds) {
  ASSERT_TRUE(PlayLevel());
  TipListener tips;
  ASSERT_TRUE(LogicListener(&tips));
  const int32_t last = Level().tips.back().frame;
  while (YLThing::GetLogic()->Time <= static_cast<uint32_t>(last + 2)) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_TRUE(tips.tips.empty());
  PlanLvl1TrainTriggersNow();
  const uint32_t released = YLThing::GetLogic()->Time;
  while (YLThing::GetLogic()->Time <= released + static_cast<uint32_t>(last + 2)) {
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_EQ(tips.tips.size(), Level().tips.size());
  LogicStop();
}

// The rival gang and the police of every season level hold an objective
// each, which the level switches on early in the game (the training level's
// once its script has ended).
TEST_P(SeasonLevelGame, TheRivalsAndThePoliceGetTheirObjectivesSwitchedOn) {
  ASSERT_TRUE(PlayLevel());
  if (Level().description.name == "Level1") {
    PlanLvl1TrainTriggersNow();
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  ASSERT_NE(controller, nullptr);
  auto objectivesOn = [&] {
    std::set<int32_t> players;
    controller->GetObjectives()->VisitItems([&](LumoNode* node) {
      const auto* objective = dynamic_cast<const YBObjective*>(node);
      if (objective != nullptr && objective->Priority > 0.0f) {
        players.insert(objective->GetPlayer());
      }
      return false;
    });
    return players;
  };
  EXPECT_TRUE(objectivesOn().empty());
  for (int32_t frame = 0; frame < 2 * levels::kObjectivesFrame; ++frame) {
    ComputeBots();
    ASSERT_TRUE(LogicCompute());
  }
  EXPECT_EQ(objectivesOn(), (std::set<int32_t>{levels::kRivalPlayer, levels::kPolicePlayer}));
}

std::string GameLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return SampleLevels()[info.param].description.name;
}

INSTANTIATE_TEST_SUITE_P(EverySampleLevel, SampleLevelGame,
                         ::testing::Range<size_t>(0, levels::SampleLevels().size()), GameLevelName);
INSTANTIATE_TEST_SUITE_P(EverySeasonLevel, SeasonLevelGame, ::testing::Range<size_t>(0, levels::kSeasonLevels),
                         GameLevelName);

}  // namespace
