// Orders from the network on a whole game: the input is a run of order
// packages as the Order target's (see OrderPackages.h). They go to
// AcceptOrder on the shared scenario at frame 60 (its save of that frame
// loaded into a fresh logic; the save is made once per process), and the
// scenario computes kScenarioFrames frames: the selections hold only their
// players' living units after every package and frame, and the game still
// saves at the end.
//
// Each input loads, computes and saves a whole game: this target runs far
// fewer inputs a second than the Order target, which fuzzes the packages
// themselves on a small logic.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/OrderPackages.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "tests/logic/scenario/Scenario.h"

namespace {

constexpr int32_t kScenarioFrame = 60;
constexpr int32_t kScenarioFrames = 12;

// The scenario's save after the compute that brings its frame counter to
// kScenarioFrame.
const std::string& ScenarioSave() {
  static const std::string saved = [] {
    scenario::RunOptions options;
    options.hashEveryFrame = false;
    options.keepSavesAt = {kScenarioFrame - 1};
    scenario::RunResult result = scenario::RunScenario(kScenarioFrame, options);
    LogicStop();
    FuzzRequire(result.saves.size() == 1 && !result.saves[0].empty(), "the scenario saves at its frame");
    return result.saves[0];
  }();
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::unique_ptr<COrderPackage>> packages = ReadOrderPackages(data, size);
  const std::string& saved = ScenarioSave();
  FuzzRequire(LogicStart() && scenario::LoadBytes(saved), "the scenario's save loads into a fresh logic");
  const CLogic* logic = TheLogic();
  FuzzRequire(logic != nullptr, "the loaded scenario runs");
  const auto players = {scenario::kPlayers[0], scenario::kPlayers[1], scenario::kPlayers[2],
                        scenario::kPolicePlayer};
  for (const auto& package : packages) {
    AcceptOrder(package.get());
    CheckSelections(*logic, players);
  }
  for (int32_t frame = 0; frame < kScenarioFrames; ++frame) {
    LogicCompute();
    FuzzRequire(TheLogic() == logic, "the scenario keeps its logic");
    CheckSelections(*logic, players);
  }
  FuzzRequire(!scenario::SavedBytes().empty(), "the scenario still saves");
  LogicStop();
  return 0;
}
