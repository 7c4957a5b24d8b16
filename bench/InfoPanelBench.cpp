// One frame of the info panel at 800 x 600 x 16 on the headless back end,
// the page rebuilt in that frame as the unit page does every frame: the unit
// page of a leader, the selection page with 16 unit icons, and with 9 group
// icons (27 units, three of each group's type). The panel's pictures are
// made by the benchmark. Each is reported against the 41.7 ms budget of a
// frame at 24 frames a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoIcon.h"
#include "game/interface/YGInfoMultiIcon.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoSelection.h"
#include "logic/core/UnitInfo.h"
#include "platform/Version.h"
#include "runtime/RTS.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

enum class PageKind { Unit, Icons, Groups };

constexpr int32_t kGroupCodes[] = {10, 7, 12, 9, 2, 8, 1, 11, 4};

std::string Named(const char* format, int32_t first, int32_t second = 0) {
  char name[48] = "";
  std::snprintf(name, sizeof name, format, static_cast<int>(first), static_cast<int>(second));
  return name;
}

// Every picture the panel and its two pages ask for, in plausible sizes.
std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> PanelPictures() {
  std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> pictures;
  const auto add = [&](const std::string& name, int32_t width, int32_t height) {
    pictures.push_back({name, {width, height}});
  };
  add("IFBL", 55, 116);
  add("IFBM", 110, 116);
  add("IFBR", 55, 116);
  for (int32_t type = 0; type <= 12; ++type) {
    add(Named("HI%02d", type), 26, 26);
    add(Named("HI%02dS", type), 26, 26);
    for (int32_t level = 1; level <= 3; ++level) {
      add(Named("IFW%02d%d", type, level), 26, 26);
      add(Named("IFBIUGRADE%02d%1d", type, level), 96, 12);
    }
    add(Named("ifup%02d", type), 36, 52);
  }
  for (int32_t number = 0; number <= 9; ++number) {
    add(Named("leader%d", number), 26, 26);
    add(Named("leader%ds", number), 26, 26);
  }
  for (int32_t step = 0; step <= 10; ++step) {
    add(Named("MTRHOR%02d", step), 30, 4);
    add(Named("MTRVER%02d", step), 4, 30);
  }
  for (int32_t stat = 0; stat <= 7; ++stat) {
    add(Named("IFUISTAT%02d", stat), 60, 8);
  }
  for (char letter = 'a'; letter <= 'h'; ++letter) {
    add(std::string("ifup10") + letter, 36, 52);
  }
  for (const char* name : {"hi11a", "hi11b", "hi11c", "hi11as", "hi11bs", "hi11cs", "ifup11a", "ifup11b", "ifup11c"}) {
    add(name, 26, 26);
  }
  for (const char* name : {"Fist", "siarrest", "sicup", "siflirt", "cupicn", "ifddope1a", "BTTSela", "BTTSelb",
                           "BTTSelc", "IFSMULTI", "IFUIWEAPONLVL", "IFUIATTACK", "IFBIUGRADE000",
                           "IFUICLASSLEADER", "IFUINAMERAT"}) {
    add(name, 26, 20);
  }
  return pictures;
}

// A thing view is a tree object and a list node: it goes as the tree object.
struct tViewDestroyer {
  void operator()(YGThing* view) const { DestroyObject(static_cast<LumoBSPObject<2, int32_t>*>(view)); }
};

class BenchLevel : public LumoLevel {
 public:
  explicit BenchLevel(PageKind kind) : kind_(kind) {}

  void DoPopulate() override {
    LumoLevel::DoPopulate();
    SetBackgroundColour(sRGB{40, 80, 120});
    uint8_t shade = 30;
    for (const auto& [name, size] : PanelPictures()) {
      LumoGraphicNode* node = GraphicList->ProvideGraphicAt(name.c_str(), 0, 0);
      node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(size.first, size.second, sRGB{shade, 120, 60})));
      shade = static_cast<uint8_t>(shade + 7);
    }
    MakeThings();
    auto* panel = new YGInfoPanel(nullptr);
    InfoPanel = panel;
    Append(panel);
    panel->Populate();
    if (kind_ == PageKind::Unit) {
      panel->ShowThing(units_.front(), false);
    } else {
      // The units inside one container, as the building pages list them.
      auto* page = dynamic_cast<YGInfoSelection*>(panel->Page(YGInfoPanel::kSelectionPage));
      page->InsideFlag = true;
      page->Subject = container_;
      panel->Subject = container_;
      panel->CurrentPage = page;
    }
    panel->ShowSelection();
  }

  void DoFree() override {
    LumoLevel::DoFree();
    units_.clear();
    views_.clear();
    records_.clear();
  }

  void Rebuild() {
    if (InfoPanel != nullptr) {
      InfoPanel->RefreshFlag = 1;
    }
  }

 private:
  void MakeThings() {
    auto* containerInfo = new ThingInfo(40, 40, 0, 0, 1);
    records_.emplace_back(containerInfo);
    container_ = MakeView(containerInfo);
    std::vector<int32_t> types;
    if (kind_ == PageKind::Unit) {
      types = {10};
    } else if (kind_ == PageKind::Icons) {
      for (int32_t index = 0; index < 16; ++index) {
        types.push_back(kGroupCodes[index % 9]);
      }
    } else {
      for (int32_t index = 0; index < 27; ++index) {
        types.push_back(kGroupCodes[index % 9]);
      }
    }
    for (size_t index = 0; index < types.size(); ++index) {
      UnitInfo* info = types[index] == 10 ? new LeaderInfo(10, 10, 0, 0, 1) : new UnitInfo(10, 10, 0, 0, 1);
      records_.emplace_back(info);
      info->Gfx = types[index];
      info->Weapon = static_cast<int32_t>(index % 4);
      info->Ammo = 3;
      info->Hp = 0.75f;
      YGThing* view = MakeView(info);
      container_->AddOccupant(view);
      units_.push_back(view);
    }
  }

  YGThing* MakeView(ThingInfo* info) {
    views_.emplace_back(new YGThing(info, nullptr));
    return views_.back().get();
  }

  PageKind kind_;
  YGThing* container_ = nullptr;
  std::vector<std::unique_ptr<ThingInfo, tObjectDestroyer>> records_;
  std::vector<std::unique_ptr<YGThing, tViewDestroyer>> views_;  // before the records they show
  std::vector<YGThing*> units_;
};

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Info panel", "Bench.ini", DebugModeOff};

void InfoPanelFrame(benchmark::State& state, PageKind kind) {
  LumoEngine* engine = StartBenchEngine(kStartRecord, "yobbozers-info-panel-bench", "");
  if (engine == nullptr) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  auto* level = new BenchLevel(kind);
  engine->Append(level);
  engine->RequestLevel(level);
  engine->StartAnimation();
  EnginePulse();  // the switch and the first frame
  for (auto _ : state) {
    level->Rebuild();
    EnginePulse();
  }
  const double frames = static_cast<double>(state.iterations());
  // What the last frame showed, to tell that the page was built.
  int32_t icons = 0;
  for (const YGInfoIcon* icon : YGInfoSelection::Icons) {
    icons += icon != nullptr && icon->Animating && !icon->AnimationPrevented ? 1 : 0;
  }
  int32_t groups = 0;
  for (const YGInfoMultiIcon* group : YGInfoSelection::GroupIcons) {
    groups += group != nullptr && group->Animating && !group->AnimationPrevented ? 1 : 0;
  }
  state.counters["icons_shown"] = icons;
  state.counters["groups_shown"] = groups;
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(frames * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  StopBenchEngine();
}

void UnitPage(benchmark::State& state) { InfoPanelFrame(state, PageKind::Unit); }
void SixteenIcons(benchmark::State& state) { InfoPanelFrame(state, PageKind::Icons); }
void NineGroupIcons(benchmark::State& state) { InfoPanelFrame(state, PageKind::Groups); }

}  // namespace

BENCHMARK(UnitPage)->Unit(benchmark::kMillisecond);
BENCHMARK(SixteenIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(NineGroupIcons)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
