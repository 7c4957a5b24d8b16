// A season game saved while its computer players are in the middle of
// something and loaded again as the load page loads it, beside the game
// that was never saved. The situations are found by the state of play from
// a frame on, not at fixed frames, so a change to a level's data moves them
// without losing them; one run of a level serves all of its save points.
//
// Saved with orders waiting for the next frame, the loaded game's first
// frame leaves the logic exactly as the unsaved game's (the orders are
// applied in it, and each player's selection is back, which the logic's
// load empties). Saved with the police in pairs, the loaded game plays on
// alike, its state and every order the computer players and the police
// send, for 1,000 frames.
//
// Saved during a rival's answer to an attack (early or late in Level4,
// Level6 and Level11), or on a crew's way back to a broken-off loot, the
// loaded game plays on alike for 1,000 frames too: the save keeps the
// search tree the next realisation walks, so the loaded game realises the
// line the saved one would have, also where the save came just before a
// realisation; and a police answer started again after the load keeps
// the arrest group its officers were in.
//
// Saved while the player's unit fights an officer the player sent it at,
// the loaded game plays on alike as well: a rival crew whose walk the fight
// held up is judged stalled, or walking on, as in the saved game.
//
// Saved while three or four units stand on one cell (a gang made on one
// spot), and on the frames right after one of them walks off, the loaded
// game plays on alike too: the cell names the unit the saved one named, or
// none, so the same unit turns and steps on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "LoadedGameReplay.h"
#include "SeasonSavePoints.h"
#include "bot/YBThing.h"
#include "game/CommandOrders.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/KnownCasts.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"

namespace {

using yobdata_testing::ReplaySavePoint;

// Frames played and compared after each load.
constexpr int32_t kComparedFrames = 1000;
// No situation is looked for past this frame.
constexpr int32_t kLastFrame = 4000;

// A save point and the frames compared after the load: one compares the
// state the first frame leaves, more the state and the orders of each.
struct ReplayCheck {
  ReplaySavePoint point;
  int32_t frames;
};

struct ReplayLevel {
  const char* level;
  std::vector<ReplayCheck> checks;
};

// A level's cases print as the level's name.
void PrintTo(const ReplayLevel& level, std::ostream* out) { *out << level.level; }

// Orders the last frame sent wait for the next one.
bool OrdersWaiting(YBMasterMind& /*controller*/) { return !CommsQueued().empty(); }

// The saves whose loaded games play on alike.
const std::vector<ReplayLevel>& AlikeLevels() {
  using yobdata_testing::AnswerRuns;
  using yobdata_testing::GoingBackToLoot;
  using yobdata_testing::PoliceInPairs;
  static const std::vector<ReplayLevel> levels = {
      {"Level11",
       {{{"Level11OrdersWaiting", 100, OrdersWaiting}, 1},
        {{"Level11PolicePairs", 0, PoliceInPairs}, kComparedFrames},
        {{"Level11Answer", 1300, AnswerRuns}, kComparedFrames},
        {{"Level11LateAnswer", 2000, AnswerRuns}, kComparedFrames}}},
      {"Level4",
       {{{"Level4Answer", 1000, AnswerRuns}, kComparedFrames},
        {{"Level4BackToLoot", 1200, GoingBackToLoot}, kComparedFrames},
        {{"Level4LateAnswer", 2000, AnswerRuns}, kComparedFrames}}},
      {"Level6",
       {{{"Level6Answer", 1000, AnswerRuns}, kComparedFrames},
        {{"Level6LateAnswer", 2000, AnswerRuns}, kComparedFrames}}},
  };
  return levels;
}

class SeasonLoadReplay : public yobdata_testing::LoadedGameReplay,
                         public ::testing::WithParamInterface<ReplayLevel> {
 protected:
  size_t LevelIndex() const override { return IndexOf(GetParam().level); }

  void Check() {
    std::vector<ReplaySavePoint> points;
    int32_t frames = 0;
    for (const ReplayCheck& check : GetParam().checks) {
      points.push_back(check.point);
      frames = std::max(frames, check.frames);
    }
    ASSERT_NO_FATAL_FAILURE(PlayAndSave(points, frames, kLastFrame));
    for (const ReplayCheck& check : GetParam().checks) {
      // A situation the level no longer comes to proves nothing.
      if (savedAt.count(check.point.name) == 0) {
        ADD_FAILURE() << check.point.name << ": the game never came to it by frame " << kLastFrame;
        continue;
      }
      EXPECT_EQ(LoadAndCompare(check.point, check.frames, check.frames > 1), check.frames)
          << check.point.name << " saved at frame " << savedAt[check.point.name];
    }
  }
};

TEST_P(SeasonLoadReplay, ALoadedGamePlaysOnAsTheGameNeverSaved) { Check(); }

std::string LevelName(const ::testing::TestParamInfo<ReplayLevel>& info) { return info.param.level; }

INSTANTIATE_TEST_SUITE_P(SavePoints, SeasonLoadReplay, ::testing::ValuesIn(AlikeLevels()), LevelName);

// The officer nearest to a thing; null when there is none.
const ThingInfo* NearestOfficer(const YBMasterMind& controller, const ThingInfo& from) {
  const ThingInfo* nearest = nullptr;
  int64_t best = 0;
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const YBThing* record = controller.GetThing(id);
    if (record == nullptr || record->Info == nullptr || !record->Info->IsUnit() || record->IsGone() ||
        record->Info->Owner != yobdata_testing::kPolicePlayer) {
      continue;
    }
    const int64_t dx = record->Info->X - from.X;
    const int64_t dy = record->Info->Y - from.Y;
    if (nearest == nullptr || dx * dx + dy * dy < best) {
      nearest = record->Info;
      best = dx * dx + dy * dy;
    }
  }
  return nearest;
}

// The player picks the first of his units that is not the leader and
// sends it at the nearest officer, as a click on the unit and then on the
// officer does; false when there is no such unit or officer.
bool SendAtNearestOfficer(YBMasterMind& controller) {
  const int32_t player = LoadedLocalPlayer();
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const YBThing* unit = controller.GetThing(id);
    if (unit == nullptr || unit->Info == nullptr || !unit->Info->IsUnit() || unit->IsGone() ||
        unit->Info->Owner != player || unit->Info->IsLeader()) {
      continue;
    }
    const ThingInfo* officer = NearestOfficer(controller, *unit->Info);
    if (officer == nullptr) {
      return false;
    }
    return SendOrder(BuildSelectionOrder(player, unit->Info->Tid, 0)) &&
           SendOrder(BuildCommandOrder(CommandAttack, player, officer, officer->X / 20, officer->Y / 10, false,
                                       false, 0));
  }
  return false;
}

class PlayerFightLoadReplay : public yobdata_testing::LoadedGameReplay {
 protected:
  size_t LevelIndex() const override { return IndexOf("Level3"); }
};

TEST_F(PlayerFightLoadReplay, ALoadedFightThePlayerStartedPlaysOnAsTheGameNeverSaved) {
  bool sent = false;
  const std::vector<ReplaySavePoint> points = {
      // Saved with the player's orders waiting for the next frame.
      {"Level3PlayerOrder", 300,
       [&sent](YBMasterMind& controller) {
         sent = SendAtNearestOfficer(controller);
         return true;
       }},
      // The rivals' crew on its way to a sector meets the fight and is
      // held up: sent on again later in the saved game, so in the loaded.
      {"Level3PlayerFight", 340, [](YBMasterMind&) { return true; }},
      {"Level3PlayerFightLate", 500, [](YBMasterMind&) { return true; }},
  };
  ASSERT_NO_FATAL_FAILURE(PlayAndSave(points, kComparedFrames, kLastFrame));
  ASSERT_TRUE(sent) << "no unit of the player's was sent at an officer";
  for (const ReplaySavePoint& point : points) {
    EXPECT_EQ(LoadAndCompare(point, kComparedFrames, true), kComparedFrames) << point.name;
  }
}

// The units standing on each cell shared by several, frame by frame: each
// look at a new frame keeps the last frame's counts beside the new ones.
class SharedCells {
 public:
  void Look() {
    const int32_t frame = static_cast<int32_t>(YLThing::GetLogic()->Time);
    if (frame == frame_) {
      return;
    }
    frame_ = frame;
    before_ = std::move(now_);
    now_.clear();
    const CMapSector* list = YLThing::GetLogic()->Map->GetSector(0);
    for (const CMapSector::Entry& entry : list->GetThings()) {
      if (UnitOf(entry.thing) != nullptr && entry.thing->Info->Z == 0) {
        ++now_[{entry.x, entry.y}];
      }
    }
  }
  // Some cell holds at least `units` units.
  bool Shared(int32_t units) const {
    return std::any_of(now_.begin(), now_.end(), [units](const auto& cell) { return cell.second >= units; });
  }
  // A cell that `units` units shared in the frame before holds one fewer.
  bool OneLeft(int32_t units) const {
    return std::any_of(before_.begin(), before_.end(), [&](const auto& cell) {
      const auto found = now_.find(cell.first);
      return cell.second == units && found != now_.end() && found->second == units - 1;
    });
  }

 private:
  int32_t frame_ = -1;
  std::map<std::pair<int32_t, int32_t>, int32_t> now_;
  std::map<std::pair<int32_t, int32_t>, int32_t> before_;
};

class SharedCellLoadReplay : public yobdata_testing::LoadedGameReplay {
 protected:
  // Level4's rival gang comes on one spot, four at a time.
  size_t LevelIndex() const override { return IndexOf("Level4"); }
};

// The frames compared after each load of a shared cell's save.
constexpr int32_t kSharedCellFrames = 300;

TEST_F(SharedCellLoadReplay, ALoadedCellSeveralUnitsSharePlaysOnAsTheGameNeverSaved) {
  SharedCells cells;
  const std::vector<ReplaySavePoint> points = {
      {"Level4FourOnACell", 0,
       [&cells](YBMasterMind&) {
         cells.Look();
         return cells.Shared(4);
       }},
      // The one the cell named walks off first: the three left stand on a
      // cell that names none of them.
      {"Level4OneLeftFour", 0,
       [&cells](YBMasterMind&) {
         cells.Look();
         return cells.OneLeft(4) && cells.Shared(3);
       }},
      {"Level4OneLeftThree", 0,
       [&cells](YBMasterMind&) {
         cells.Look();
         return cells.OneLeft(3);
       }},
  };
  ASSERT_NO_FATAL_FAILURE(PlayAndSave(points, kSharedCellFrames, kLastFrame));
  for (const ReplaySavePoint& point : points) {
    EXPECT_EQ(LoadAndCompare(point, kSharedCellFrames, true), kSharedCellFrames)
        << point.name << " saved at frame " << savedAt[point.name];
  }
}

}  // namespace
