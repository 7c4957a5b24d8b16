// The saved-game list's Show on the load page with 10, 100 and 1,000 saves
// of the current profile: the save folder listed, every save's head read,
// the list sorted and the ten rows built; and a scroll step of the shown
// list by one row, down and up in turn, which reads the folder again only
// when the game changed its saves. Show is the page opened again: the
// folder is listed, but only new or changed saves are opened. The opening
// with 1,000 saves is also timed as the first one of a run, every head
// read (first:1), beside the opening again (first:0). Each is reported against the 41.7 ms
// budget of a frame at 24 frames a second. The menus run at
// 800 x 600 x 16 on the headless back end; the saves are written by the
// benchmark through the run-time's archive writer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchFolder.h"
#include "framework/LumoEngine.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGSavegameList.h"
#include "platform/Version.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "tools/ArchiveWriter.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Saved games", "Bench.ini",
                                   DebugModeOff};

// A save of profile 1 as the game lays out its head, with a small logic
// member beside it.
void WriteSave(const std::filesystem::path& folder, int32_t number) {
  char file[64];
  std::snprintf(file, sizeof file, "Save001%03d.lmp", number);
  // The run-time's name of the file: drive C: is the root.
  std::string name = "C:" + (folder / "save" / file).string();
  for (char& character : name) {
    character = character == '/' ? '\\' : character;
  }
  std::string head = "Level3\r\n";
  head += std::string("\0\0\0\2", 4);
  head += "SAVE NUMBER " + std::to_string(number) + "\r\n120 80\r\n";
  const uint8_t clock[10] = {0xEA, 0x07, 12, 12, 6, static_cast<uint8_t>(number / 60 % 24),
                             static_cast<uint8_t>(number % 60), 0, 0, 0};
  head.append(reinterpret_cast<const char*>(clock), sizeof clock);
  ArchiveWriter writer(name.c_str());
  writer.AddBytes("save", head);
  writer.AddBytes("cogito", std::string(4096, '\x11'));
  writer.Close();
}

bool StartMenus(const std::string& folderName, int32_t saves) {
  const std::filesystem::path folder = MakeBenchFolder(folderName);
  std::filesystem::create_directories(folder / "save");
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(kStartRecord.configurationName)
      << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\nVideoDrawing=False\n";
  InformRTS(&EngineInformation);
  if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr) {
    return false;
  }
  EnginePulse();
  for (int32_t number = 0; number < saves; ++number) {
    WriteSave(folder, number);
  }
  return MenuLevel != nullptr;
}

// Starts the menus on the load page with the saves listed and times step.
template <typename tStep>
void OnLoadPage(benchmark::State& state, int32_t saves, tStep step) {
  if (!StartMenus("yobbozers-savegame-list-bench", saves)) {
    state.SkipWithError("the menus did not start");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  std::unique_ptr<YGProfileList, tObjectDestroyer> profiles(new YGProfileList);
  profiles->CreateProfile();
  profiles->CreateProfile();
  MenuLevel->ProfileList = profiles.get();
  MenuLevel->ShowPage(9);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  if (list == nullptr || list->Count() != saves) {
    state.SkipWithError("the saves are not listed");
  } else {
    for (auto _ : state) {
      step(*list);
    }
    if (list->Count() != saves) {
      state.SkipWithError("the saves are no longer all listed");
    }
    state.counters["share_of_41.7ms_budget"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  MenuLevel->ProfileList = nullptr;
  profiles.reset();
  ShutdownRTS("", RTSSuccess);
}

void Reopen(YGSavegameList& list) {
  list.PreventAnimation();
  list.ForceAnimation();
}

// Second argument 0: Show; 1: a scroll step.
void Show(benchmark::State& state) {
  const auto saves = static_cast<int32_t>(state.range(0));
  if (state.range(1) == 0) {
    OnLoadPage(state, saves, Reopen);
    return;
  }
  int32_t rows = 1;
  OnLoadPage(state, saves, [&rows](YGSavegameList& list) {
    list.ScrollBy(rows);
    rows = -rows;
  });
}

// Second argument 1: the first opening of a run; 0: the page opened again.
void Open(benchmark::State& state) {
  const auto saves = static_cast<int32_t>(state.range(0));
  if (state.range(1) == 0) {
    OnLoadPage(state, saves, Reopen);
    return;
  }
  OnLoadPage(state, saves, [](YGSavegameList& list) {
    list.PreventAnimation();
    list.ForgetKnownHeads();
    list.ForceAnimation();
  });
}

}  // namespace

BENCHMARK(Show)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->ArgNames({"saves", "scroll"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->ArgsProduct({{1000}, {1, 0}})->ArgNames({"saves", "first"})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
