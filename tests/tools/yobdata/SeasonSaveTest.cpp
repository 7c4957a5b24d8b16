// A season game saved while its computer players are in the middle of
// something, and loaded again as the load page loads it, has them where the
// save left them: the same crews (the police's pairs stay pairs), the same
// loot to go back to, an answer to an attack still an answer to the same
// crew, and the same place in the 16-frame realisation cycle. The state is
// compared as text right after the load, before a frame is played.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "SampleGameFixture.h"
#include "SeasonSavePoints.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "logic/world/YLThing.h"
#include "logic/core/CLogic.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace season_save_testing {
namespace {

using yobdata_testing::AnswerRuns;
using yobdata_testing::GoingBackToLoot;
using yobdata_testing::PoliceInPairs;

// No situation is looked for past this frame.
constexpr int32_t kLastFrame = 2500;
// A logic frame comes within this many pulses of the engine.
constexpr int32_t kPulsesPerFrame = 100;

struct SavePoint {
  const char* name;
  const char* level;
  std::function<bool(YBMasterMind&)> due;
};

const SavePoint kSavePoints[] = {
    {"DuringAnAnswer", "Level4", AnswerRuns},
    {"OnTheWayBackToALoot", "Level4", GoingBackToLoot},
    {"WithThePoliceInPairs", "Level11", PoliceInPairs},
};

// The computer players' state that play goes on from, as text.
std::string BotState(YBMasterMind& controller) {
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "calls %d gas %d\n", controller.GetCallCounter(), controller.LastGasFrame);
  text += line;
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    YBCrewAssignment* assignment = controller.GetAssignment(index);
    const YBCrew* crew = assignment->Crew;
    std::snprintf(line, sizeof line, "crew %d player %d flags %u sector %d to %d loot %d objective %s units",
                  assignment->GetCrewID(), assignment->GetPlayer(), crew != nullptr ? crew->SystemFlags : 0u,
                  assignment->Sector, assignment->DestinationSector, assignment->BrokenOffLoot,
                  assignment->Objective != nullptr ? "yes" : "no");
    text += line;
    for (int32_t unit = 0; unit < assignment->count; ++unit) {
      text += ' ' + std::to_string(assignment->GetUnit(unit)->GetID());
    }
    text += " task " + (assignment->Task != nullptr ? assignment->Task->GetText() : std::string("none")) + '\n';
  }
  for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
    const YBBot* bot = controller.GetBot(player);
    for (int32_t index = 0; bot != nullptr && index < bot->GetTaskCount(); ++index) {
      YBTask* task = bot->GetTask(index);
      std::snprintf(line, sizeof line, "bot %d task %d answer %d to %d: ", player, index, task->IsAnswer() ? 1 : 0,
                    controller.IndexOfAssignment(task->GetAnswering()));
      text += line + task->GetText() + '\n';
    }
  }
  return text;
}

class SeasonSave : public yobdata_testing::SampleGame, public ::testing::WithParamInterface<SavePoint> {
 protected:
  size_t LevelIndex() const override { return IndexOf(GetParam().level); }

  static int32_t LogicFrame() { return static_cast<int32_t>(YLThing::GetLogic()->Time); }

  void Frame() {
    const int32_t before = LogicFrame();
    for (int32_t pulse = 0; pulse < kPulsesPerFrame && LogicFrame() == before; ++pulse) {
      Pulse();
    }
  }
};

TEST_P(SeasonSave, ALoadedGameHasItsComputerPlayersWhereTheSaveLeftThem) {
  const SavePoint& point = GetParam();
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LevelLoader != nullptr && LevelLoader->MasterMind);
  // Saved where the next step is no realisation: the loaded game starts
  // its search afresh, and a realisation would read it.
  const auto due = [&] {
    YBMasterMind& controller = *LevelLoader->MasterMind;
    return controller.GetCallCounter() % 16 != 0 && point.due(controller);
  };
  while (LogicFrame() < kLastFrame && !due()) {
    Frame();
  }
  ASSERT_TRUE(due()) << "not seen up to frame " << kLastFrame;
  const int32_t savedFrame = LogicFrame();
  ASSERT_TRUE(Game->SaveGame(1, point.name, point.name));
  // One frame on, as the load goes one frame on.
  Frame();
  const std::string saved = BotState(*LevelLoader->MasterMind);

  char folder[kMaxPathSize] = "";
  ASSERT_TRUE(GetFolderName(FolderProgram, folder));
  const std::string path = std::string(folder) + "save\\" + point.name + ".lmp";
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
  Game->RunGame();
  for (int32_t pulse = 0; pulse < 30 && !(GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0);
       ++pulse) {
    Pulse();
  }
  ASSERT_TRUE(LevelLoader != nullptr && LevelLoader->MasterMind);
  if (LogicFrame() == savedFrame) {
    Frame();
  }
  ASSERT_EQ(LogicFrame(), savedFrame + 1);
  EXPECT_EQ(BotState(*LevelLoader->MasterMind), saved) << "saved at frame " << savedFrame;
}

INSTANTIATE_TEST_SUITE_P(SavePoints, SeasonSave, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace season_save_testing
