// Whole game frames of one sample level, Level5 (the ring road, named in
// kPlayedLevel), as the game plays it on the data the data tool writes: one
// engine pass of the running game level (the comms gate, the computer
// players, the logic's LogicCompute, the panels, the view and the drawing
// at 800 x 600 x 16 on the headless back end),
// reported against the 41.7 ms budget of a frame at 24 frames a second with
// the 99th percentile and the slowest frame, in wall-clock time and again in
// this thread's processor time (cpu_ counters), which a busy machine skews
// less. The level is played as its season level (never with the training
// script, which runs on game mode 0) by three computer players: the
// controller plays players 0-3, so the second rival gang takes player 1's
// seat beside the rival gang and the police, and the local player watches
// from the onlooker's seat. It runs at the level's own units and with 500,
// 1,000 and 2,000 units added on its streets (owned in turn by the three
// computer players), 1,000 frames each (YOB_BENCH_FRAMES gives another
// count, for a profiler's run). The label says how many computer players
// played, and the counters how many orders each sent and how many units
// each has left standing. A case fails when its three did not all send
// orders (the level switches the gangs' objectives on at its frame 60, so a
// profiler's run needs some 100 frames), when its game ended before the
// last measured frame (an ended game draws menus, far cheaper), or when the
// computer players' crowd fell under 90 % of what stood at the first
// measured frame (fights thin it, and a thinner crowd costs less). The program works in a fresh folder of its own, removed
// when it ends, so nothing an earlier run left (saves, profiles,
// configuration, data) reaches a later one: the data tool writes the data
// into it once (or YOB_SAMPLE_DATA names a folder to read), and each run of
// a case starts its game in an empty folder beside it, where the level is
// written; the loading is not timed. The view sweeps right and
// down and back, so the layers are drawn anew.
//
// A second family of cases (GrownMapFrames) plays the same level on a map
// that grows with the units: its town repeated once for every 500 units
// added (one town at +500, two side by side at +1,000, 2 x 2 at +2,000),
// each holding the streets' units of the town at +500, so a unit has as
// many neighbours at every size. When the cases have run, the program
// prints for both families the processor time a frame takes and how much
// it grows each time the units double, with the neighbours a unit had
// within 20 cells at the start and the end of each case: the frame on the
// level's own map grows with the crowd's density too, on the grown map
// only with the units. Each case's line names the frames it measured: how
// many, and the game's frame number before the first and after the last,
// so figures taken over different windows are not compared unawares (the
// crowd thins as the fights go on). A profiler that counts instructions counts the
// measured frames alone with valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*MeasuredFrame*'. The headless back end mixes the sound
// on this thread inside the frames, as many samples as the clock says are
// due, so a slower run (a profiler's) mixes more: the frames' own figure is
// the total less the inclusive count of platform::Audio::FillAudio, which
// callgrind_annotate --inclusive=yes lists.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGCampaignTables.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/YLThing.h"
#include "platform/FileSystem.h"
#include "platform/Version.h"
#include "runtime/Compound.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "tools/yobdata/SampleLevels.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kSweepFrames = 24;
// The families of cases: the level's own map, and its town
// repeated once for every kUnitsPerTown units added.
constexpr int32_t kUnitsPerTown = 500;
constexpr const char* kFixedFamily = "SampleLevelFrames: the level's own map, denser as the units grow";
constexpr const char* kGrownFamily = "GrownMapFrames: the town once for every 500 units, as dense at every size";
constexpr int32_t kWarmFrames = 48;
// The frames measured in each case: YOB_BENCH_FRAMES, else 1,000. The
// computer players' gangs fight over the streets: the added crowd stays
// whole (over 95 % standing at +500 to +2,000) for some 1,000 frames after
// the warm-up, and thins after (72 % at +1,000 after 2,500 frames), so a
// longer run measures a smaller crowd than its case names, and fails.
int64_t MeasuredFrames() {
  const char* given = std::getenv("YOB_BENCH_FRAMES");
  const long frames = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
  return frames > 0 ? frames : 1000;
}

// Milliseconds of processor time this thread has used.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Sample level frame", "Bench.ini",
                                   DebugModeOff};

// This program's own folder, made empty under the temporary folder when it
// starts and removed with all it holds when it ends.
class BenchFolder {
 public:
  BenchFolder() : start_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "yobbozers-sample-level-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(start_, ignored);
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ignored);
    }
  }

  // Empty when the folder could not be made.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path start_;
  std::filesystem::path path_;
};

const BenchFolder* benchFolder = nullptr;

// The sample data folder: YOB_SAMPLE_DATA, else one the data tool writes
// into this program's folder the first time it is asked for.
std::filesystem::path SampleData(std::string& failure) {
  if (const char* given = std::getenv("YOB_SAMPLE_DATA")) {
    return given;
  }
  static std::filesystem::path written;
  if (written.empty()) {
    const std::filesystem::path folder = benchFolder->Path() / "data";
    const std::string command = std::string("\"") + YOBDATA_PROGRAM + "\" \"" + folder.string() + "\" > /dev/null";
    if (std::system(command.c_str()) != 0) {
      failure = "the data tool failed";
      return {};
    }
    written = folder;
  }
  return written;
}

// An empty folder for one run of a case, a new one each run.
std::filesystem::path FreshRunFolder(int32_t addedUnits) {
  static int32_t runs = 0;
  ++runs;
  const std::filesystem::path folder =
      benchFolder->Path() / ("run-" + std::to_string(runs) + "-units-" + std::to_string(addedUnits));
  std::filesystem::create_directories(folder);
  return folder;
}

// The season's index of a level by its name; -1 for none.
int32_t SeasonIndex(const std::string& name) {
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    if (name == kCampaignLevels[index].Folder) {
      return index;
    }
  }
  return -1;
}

// The level every case plays, named here rather than chosen by a measure of
// the levels: a level that gains things in a later batch must not move the
// cases to another level, or one batch's figures stop comparing with the
// last's. Level5, the ring road: a town of streets that the added crowds
// fill, played by two rival gangs and the police.
constexpr const char* kPlayedLevel = "Level5";

const levels::SampleLevel* PlayedLevel() {
  for (const levels::SampleLevel& level : levels::SampleLevels()) {
    if (level.description.name == kPlayedLevel) {
      return &level;
    }
  }
  return nullptr;
}

// The level's computer players that the controller plays: the gangs' and
// the police's seats among players 0-3, in player order.
std::vector<int32_t> PlayedComputerPlayers(const levels::LevelDescription& level) {
  std::vector<int32_t> played;
  for (size_t player = 0; player < level.players.size() && player < static_cast<size_t>(YBMasterMind::kPlayers);
       ++player) {
    if (level.players[player].seat == levels::Seat::Rival || level.players[player].seat == levels::Seat::Police) {
      played.push_back(static_cast<int32_t>(player));
    }
  }
  return played;
}

// The units each player has left standing: fights and arrests thin a
// crowd the computer players lead, and a thinner crowd costs less.
std::map<int32_t, int32_t> StandingUnits() {
  std::map<int32_t, int32_t> standing;
  const CLogic* logic = TheLogic();
  for (int32_t id = 1; logic != nullptr && logic->Things != nullptr && id < logic->Things->count; ++id) {
    const YLThing* thing = logic->GetThing(id);
    if (thing != nullptr && thing->Info != nullptr && UnitOf(thing) != nullptr && thing->Info->Hp > 0.0f) {
      ++standing[thing->GetOwner()];
    }
  }
  return standing;
}

// The units of the computer players played.
int32_t CrowdOf(const std::map<int32_t, int32_t>& standing, const std::vector<int32_t>& played) {
  int32_t crowd = 0;
  for (const int32_t player : played) {
    const auto found = standing.find(player);
    crowd += found != standing.end() ? found->second : 0;
  }
  return crowd;
}

// A standing unit's neighbours: the other standing units within 20 cells
// along each axis, which its perception and reflexes go through every
// frame; the mean over the computer players' units.
double NeighboursPerUnit(const std::vector<int32_t>& played) {
  struct Spot {
    int32_t x;
    int32_t y;
    bool counted;
  };
  std::vector<Spot> spots;
  const CLogic* logic = TheLogic();
  for (int32_t id = 1; logic != nullptr && logic->Things != nullptr && id < logic->Things->count; ++id) {
    const YLThing* thing = logic->GetThing(id);
    if (thing != nullptr && thing->Info != nullptr && UnitOf(thing) != nullptr && thing->Info->Hp > 0.0f) {
      const bool counted = std::find(played.begin(), played.end(), thing->GetOwner()) != played.end();
      spots.push_back({thing->GetX(), thing->GetY(), counted});
    }
  }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
  constexpr int32_t kReach = 20;
  int64_t neighbours = 0;
  int64_t counted = 0;
  for (size_t index = 0; index < spots.size(); ++index) {
    if (!spots[index].counted) {
      continue;
    }
    ++counted;
    const auto first = std::lower_bound(spots.begin(), spots.end(), spots[index].x - kReach,
                                        [](const Spot& spot, int32_t x) { return spot.x < x; });
    const auto self = spots.begin() + static_cast<std::ptrdiff_t>(index);
    for (auto other = first; other != spots.end() && other->x <= self->x + kReach; ++other) {
      if (other != self && std::abs(other->y - self->y) <= kReach) {
        ++neighbours;
      }
    }
  }
  return counted > 0 ? static_cast<double>(neighbours) / static_cast<double>(counted) : 0.0;
}

// What each case measured, for the growth the program prints when it ends:
// by the case's family and its added units.
struct CaseFigures {
  // The game frames the measured loop played: the level's frame number
  // before the first and after the last.
  uint32_t firstFrame = 0;
  uint32_t endFrame = 0;
  int64_t measuredFrames = 0;
  double processorMillisecondsPerFrame = 0.0;
  double wallMillisecondsPerFrame = 0.0;
  double neighboursAtStart = 0.0;
  double neighboursAtEnd = 0.0;
  std::string failure;
};
std::map<std::string, std::map<int32_t, CaseFigures>> measuredCases;

// One frame of the game as the timed loop plays it. Kept out of line, so a
// profiler counts the measured frames alone: valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='*MeasuredFrame*'.
[[gnu::noinline]] void MeasuredFrame() { EnginePulse(); }

// The whole frames of the level with addedUnits units added, as the case
// of that family.
void LevelFrames(benchmark::State& state, const levels::LevelDescription& level, int32_t addedUnits,
                 const std::string& family) {
  if (benchFolder == nullptr || benchFolder->Path().empty()) {
    state.SkipWithError("no folder of its own could be made");
    return;
  }
  std::string failure;
  const std::filesystem::path data = SampleData(failure);
  if (data.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // The game's working and runtime folder: its configuration, profiles and
  // saves start from nothing, whatever an earlier run wrote.
  const std::filesystem::path folder = FreshRunFolder(addedUnits);
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  // Written before the program starts: the level builder runs a logic of
  // its own.
  const std::filesystem::path levelPath = folder / ("season-level-" + std::to_string(addedUnits) + ".lmp");
  if (!levels::WriteLevel(level, levelPath.string(), failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  std::ofstream(kStartRecord.configurationName)
      << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\nVideoDrawing=False\n"
      << "[Source]\nShared=" << platform::GameFileName(data.string()) << "\nCompound=Shared\n";
  InformRTS(&EngineInformation);
  if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr) {
    state.SkipWithError("the game did not start");
    return;
  }
  EnginePulse();  // the menus
  // Played as the season plays it: the menus' selected level is the game
  // mode, and mode 0 would run the training level's script on it, whose
  // reminders follow how long its sounds play.
  const int32_t season = SeasonIndex(level.name);
  if (season < 0 || MenuLevel == nullptr) {
    state.SkipWithError("the level is not one of the season");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  MenuLevel->GameMode = season;
  CompoundHandle global = OpenCompound(platform::GameFileName((data / "Yobbozers.lmp").string()).c_str(), false);
  SetCompound(global);
  const std::string file = levelPath.string().substr(0, levelPath.string().size() - 4);
  Game->StartSinglePlayer();
  // The game seats a single player as player 1; here player 1 is a computer
  // player, and the local player only watches.
  Game->LocalPlayer = levels::kOnlookerPlayer;
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", level.name.c_str());
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", platform::GameFileName(file).c_str());
  Game->StartGame();
  for (int32_t pass = 0; pass < 50 && !(GameLevel != nullptr && Engine->Level == GameLevel); ++pass) {
    EnginePulse();
  }
  auto* running = dynamic_cast<YGGameLevel*>(GameLevel);
  if (running == nullptr || Engine->Level != running) {
    state.SkipWithError("the game level did not start");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  // Each computer player's orders are counted on their way to the comms
  // gate.
  std::map<uint32_t, int64_t> orders;
  if (LevelLoader != nullptr && LevelLoader->BotList) {
    for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
      if (auto* bot = dynamic_cast<YBBot*>(item); bot != nullptr) {
        const uint32_t player = bot->ID;
        bot->SetBroadcast([&orders, player](COrderPackage* package) {
          ++orders[player];
          CommsSend(package);
        });
      }
    }
  }
  for (int32_t warm = 0; warm < kWarmFrames; ++warm) {
    EnginePulse();
  }
  const std::vector<int32_t> played = PlayedComputerPlayers(level);
  const int32_t startingCrowd = CrowdOf(StandingUnits(), played);
  const double startingNeighbours = NeighboursPerUnit(played);
  const uint32_t firstFrame = running->FrameNumber;
  std::vector<double> frameMilliseconds;
  std::vector<double> frameProcessorMilliseconds;
  int32_t sweep = 0;
  for (auto _ : state) {
    if (sweep % kSweepFrames == 0) {
      const bool forth = (sweep / kSweepFrames) % 2 == 0;
      running->LevelFlags = forth ? (YGYobbozerzLevel::kScrollRightKey | YGYobbozerzLevel::kScrollDownKey)
                                  : (YGYobbozerzLevel::kScrollLeftKey | YGYobbozerzLevel::kScrollUpKey);
    }
    ++sweep;
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ThreadMilliseconds();
    MeasuredFrame();
    frameProcessorMilliseconds.push_back(ThreadMilliseconds() - processorStart);
    frameMilliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(frames * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::sort(frameMilliseconds.begin(), frameMilliseconds.end());
  if (!frameMilliseconds.empty()) {
    state.counters["p99_frame_ms"] = frameMilliseconds[frameMilliseconds.size() * 99 / 100];
    state.counters["slowest_frame_ms"] = frameMilliseconds.back();
  }
  // The same in this thread's processor time: on a shared machine the wall
  // clock also counts the time other programs held the core.
  double processorTotal = 0.0;
  for (double milliseconds : frameProcessorMilliseconds) {
    processorTotal += milliseconds;
  }
  std::sort(frameProcessorMilliseconds.begin(), frameProcessorMilliseconds.end());
  if (!frameProcessorMilliseconds.empty()) {
    state.counters["cpu_share_of_budget"] = processorTotal / (frames * 41.7);
    state.counters["cpu_p99_frame_ms"] = frameProcessorMilliseconds[frameProcessorMilliseconds.size() * 99 / 100];
    state.counters["cpu_slowest_frame_ms"] = frameProcessorMilliseconds.back();
  }
  // A game that ended goes on drawing its menus, far cheaper than a game.
  const auto gameFrames = static_cast<int64_t>(running->FrameNumber - firstFrame);
  const bool gameRan = Engine->Level == running && gameFrames >= static_cast<int64_t>(state.iterations());
  state.counters["game_frames_run"] = static_cast<double>(gameFrames);
  state.counters["first_measured_frame"] = static_cast<double>(firstFrame);
  state.counters["end_measured_frame"] = static_cast<double>(running->FrameNumber);
  const uint32_t endFrame = running->FrameNumber;
  state.counters["units_added"] = addedUnits;
  state.counters["logic_things"] = GetThingCount();
  const std::map<int32_t, int32_t> standing = StandingUnits();
  const int32_t endingCrowd = CrowdOf(standing, played);
  state.counters["crowd_at_start"] = startingCrowd;
  state.counters["crowd_at_end"] = endingCrowd;
  const double endingNeighbours = NeighboursPerUnit(played);
  state.counters["neighbours_at_start"] = startingNeighbours;
  state.counters["neighbours_at_end"] = endingNeighbours;
  state.counters["map_cells"] = static_cast<double>(level.columns * levels::kCellsPerTileX) *
                                static_cast<double>(level.rows * levels::kCellsPerTileY);
  // A crowd the fights thinned is a smaller case than its name says.
  const bool crowdWhole = endingCrowd * 10 >= startingCrowd * 9;
  std::string silent;
  for (const int32_t player : played) {
    const int64_t sent = orders[static_cast<uint32_t>(player)];
    const auto found = standing.find(player);
    state.counters["units_standing_of_player_" + std::to_string(player)] = found != standing.end() ? found->second : 0;
    state.counters["orders_of_player_" + std::to_string(player)] = static_cast<double>(sent);
    if (sent == 0) {
      silent += " " + std::to_string(player);
    }
  }
  state.SetLabel(level.name + (family == kGrownFamily ? " grown" : "") + ", " + std::to_string(played.size()) +
                 " computer players played");
  const bool allThreePlayed = played.size() == 3 && silent.empty();
  Game->Clear();
  LogicStop();
  CommsDestroy();
  SetCompound(nullptr);
  CloseCompound(global);
  ShutdownRTS("", RTSSuccess);
  CaseFigures& figures = measuredCases[family][addedUnits];
  figures.firstFrame = firstFrame;
  figures.endFrame = endFrame;
  figures.measuredFrames = static_cast<int64_t>(state.iterations());
  figures.processorMillisecondsPerFrame = frames > 0 ? processorTotal / frames : 0.0;
  double wallTotal = 0.0;
  for (double milliseconds : frameMilliseconds) {
    wallTotal += milliseconds;
  }
  figures.wallMillisecondsPerFrame = frames > 0 ? wallTotal / frames : 0.0;
  figures.neighboursAtStart = startingNeighbours;
  figures.neighboursAtEnd = endingNeighbours;
  if (!allThreePlayed) {
    figures.failure = std::to_string(played.size()) + " computer players played; without orders:" + silent;
  } else if (!gameRan) {
    figures.failure = "the game ended after " + std::to_string(gameFrames) + " of " +
                      std::to_string(state.iterations()) + " frames";
  } else if (!crowdWhole) {
    figures.failure = "the crowd fell from " + std::to_string(startingCrowd) + " to " + std::to_string(endingCrowd) +
                      " units, under 90 %";
  }
  if (!figures.failure.empty()) {
    state.SkipWithError(figures.failure.c_str());
  }
}

// The level as it is, its map the same at every crowd.
void SampleLevelFrames(benchmark::State& state) {
  const auto addedUnits = static_cast<int32_t>(state.range(0));
  const levels::SampleLevel* played = PlayedLevel();
  if (played == nullptr) {
    state.SkipWithError("the sample levels hold no level of the name the cases play");
    return;
  }
  LevelFrames(state, levels::WithUnitsAdded(levels::WithSecondRivalGang(played->description), addedUnits),
              addedUnits, kFixedFamily);
}

// The level's town repeated as the units grow, each town holding the
// streets' units of the level with kUnitsPerTown added: the crowd around
// each unit stays as dense at every size, so what grows faster than the
// units is the frame's own doing rather than the crowd's.
void GrownMapFrames(benchmark::State& state) {
  const auto addedUnits = static_cast<int32_t>(state.range(0));
  const levels::SampleLevel* played = PlayedLevel();
  if (played == nullptr) {
    state.SkipWithError("the sample levels hold no level of the name the cases play");
    return;
  }
  LevelFrames(state,
              levels::WithUnitsAddedOnGrownMap(levels::WithSecondRivalGang(played->description), addedUnits,
                                               kUnitsPerTown),
              addedUnits, kGrownFamily);
}

// The growth of the frame each time the units double, in this thread's
// processor time per frame (and in wall-clock time beside it), for both
// families, with the neighbours a unit had at the start of each case.
void PrintGrowth() {
  if (measuredCases.empty()) {
    return;
  }
  std::printf("\nGrowth of the whole frame as the added units double, measured in this run\n"
              "(processor time per frame of this thread; wall-clock time in brackets):\n");
  for (const auto& [family, cases] : measuredCases) {
    std::printf("  %s\n", family.c_str());
    for (const auto& [units, figures] : cases) {
      std::printf("    +%d units: %.2f ms (%.2f ms) a frame over %lld measured frames (the game's frame number "
                  "from %u to %u), %.1f neighbours a unit at the start, %.1f at the end%s%s\n",
                  units, figures.processorMillisecondsPerFrame, figures.wallMillisecondsPerFrame,
                  static_cast<long long>(figures.measuredFrames), figures.firstFrame, figures.endFrame,
                  figures.neighboursAtStart, figures.neighboursAtEnd, figures.failure.empty() ? "" : ", failed: ",
                  figures.failure.c_str());
      const auto half = cases.find(units / 2);
      if (units > 0 && units % 2 == 0 && half != cases.end() && half->second.processorMillisecondsPerFrame > 0.0 &&
          half->second.wallMillisecondsPerFrame > 0.0) {
        std::printf("    +%d to +%d: %.2fx (%.2fx)\n", half->first, units,
                    figures.processorMillisecondsPerFrame / half->second.processorMillisecondsPerFrame,
                    figures.wallMillisecondsPerFrame / half->second.wallMillisecondsPerFrame);
      }
    }
  }
}

}  // namespace

// Real time: the budget is a wall-clock one.
BENCHMARK(SampleLevelFrames)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(MeasuredFrames())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GrownMapFrames)
    ->Arg(kUnitsPerTown)
    ->Arg(2 * kUnitsPerTown)
    ->Arg(4 * kUnitsPerTown)
    ->Iterations(MeasuredFrames())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  const BenchFolder folder;
  benchFolder = &folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintGrowth();
  benchmark::Shutdown();
  return 0;
}
