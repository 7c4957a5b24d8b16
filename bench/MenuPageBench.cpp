// The menus at 1024 x 768 x 16 on the headless back end, with the whole menu
// bar built: a switch from the main menu (page 5) to the in-game frame
// (page 7) and back, each switch followed by the frame that shows it, and a
// redraw of the background (`ShowBackground`) from the menu picture, out of
// game and in game over a snapshot of the game's screen. Each is reported
// against the 41.7 ms budget of a frame at 24 frames a second. The menu
// media (pictures and button faces) are written by the benchmark.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchFolder.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"
#include "platform/Version.h"
#include "runtime/Graphics.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "tools/ArchiveWriter.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Menu page", "Bench.ini",
                                   DebugModeOff};

sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

void WritePicture(const char* name, const tPicture& picture) {
  std::ofstream(std::string(name) + ".bmp", std::ios::binary) << BitmapBytes(picture);
}

// The pictures the menus load, with button faces of a plausible size.
void WriteMenuMedia() {
  WritePicture("mnpubsplash", tPicture::Filled(640, 480, Rgb(250, 250, 250)));
  WritePicture("mndevsplash", tPicture::Filled(640, 480, Rgb(250, 250, 0)));
  WritePicture("baseC", tPicture::Filled(640, 480, Rgb(20, 20, 20)));
  WritePicture("mnback1024", tPicture::Filled(kWidth, kHeight, Rgb(0, 0, 120)));
  tPicture face = tPicture::Filled(180, 40, Rgb(255, 255, 255));
  for (int32_t y = 20; y < 40; ++y) {
    for (int32_t x = 0; x < 180; ++x) {
      face.Pixels[static_cast<size_t>(y) * 180 + x] = Rgb(0, 0, 0);
    }
  }
  for (const char* name : {"mnbtid", "mnbtseason", "mnbtriot", "mnbtload", "mnbtoption", "mnbtexit", "mibtresume",
                           "mibtrestart", "mibtsave", "mibtmain", "mibtload", "mibtoption"}) {
    WritePicture(name, face);
  }
}

// Starts the program on its menus and brings them to page 5; false when
// they do not come.
bool StartMenus(const char* folderName) {
  const std::filesystem::path folder = MakeBenchFolder(folderName);
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(kStartRecord.configurationName) << "[DirectDraw]\nScreenWidth=" << kWidth
                                                << "\nScreenHeight=" << kHeight
                                                << "\nBitsPerPixel=16\nVideoDrawing=False\n";
  WriteMenuMedia();
  InformRTS(&EngineInformation);
  if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr) {
    return false;
  }
  EnginePulse();
  if (MenuLevel == nullptr) {
    return false;
  }
  MenuLevel->ShowPage(4);
  for (int32_t pass = 0; pass < 5; ++pass) {
    EnginePulse();
  }
  return MenuLevel->CurrentPage == 5;
}

void ReportAgainstBudget(benchmark::State& state, double perIteration) {
  const double runs = static_cast<double>(state.iterations()) * perIteration;
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(runs * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One iteration: 5 -> 7 and its frame, 7 -> 5 and its frame.
void PageSwitch(benchmark::State& state) {
  if (!StartMenus("yobbozers-menu-page-bench")) {
    state.SkipWithError("the menus did not start");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  int64_t switches = 0;
  for (auto _ : state) {
    MenuLevel->ShowPage(7);
    EnginePulse();
    MenuLevel->ShowPage(5);
    EnginePulse();
    switches += 2;
  }
  state.counters["switches_with_frame"] = static_cast<double>(switches);
  ReportAgainstBudget(state, 2.0);
  ShutdownRTS("", RTSSuccess);
}

void ShowBackground(benchmark::State& state) {
  if (!StartMenus("yobbozers-menu-background-bench")) {
    state.SkipWithError("the menus did not start");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  const bool inGame = state.range(0) != 0;
  if (inGame) {
    // The paused game's screen, as the game hands it over.
    auto* snapshot = new LumoGraphicNode;
    snapshot->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(kWidth, kHeight, Rgb(90, 140, 30))));
    MenuLevel->GameSnapshot.reset(snapshot);
  }
  for (auto _ : state) {
    MenuLevel->ShowBackground(0, inGame);
  }
  ReportAgainstBudget(state, 1.0);
  MenuLevel->GameSnapshot.reset();
  ShutdownRTS("", RTSSuccess);
}

}  // namespace

BENCHMARK(PageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowBackground)->Arg(0)->Arg(1)->ArgName("in_game")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
