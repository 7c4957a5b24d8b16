// Orders from the network: the input is a run of order packages in the comms
// layer's framing (see OrderPackages.h). Every package goes to AcceptOrder on
// a small fixed logic: two players, each with ravers and a leader with a
// group, a civilian, a pub and a weapon shop on a map whose units can plan
// their ways. After each package every selection holds only its player's
// living units, a refused package leaves the logic saving the same bytes,
// and at the end the logic still saves. The same packages on the shared
// scenario, a whole game, are the OrderScenario target's.
//
// A save of the whole logic is the costly part of an input. The packages
// run once through the logic; only when some were refused do they run again
// through a second one, saved before and after the first kCheckedRefusals of
// those refused (and refused again). Saving before every package, in case
// it was refused, made each input cost hundreds of saves; the fuzzer puts
// any package first, or after any others, all the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoObjects.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzStreams.h"
#include "fuzz/OrderPackages.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLTPub.h"
#include "logic/world/YLTShop.h"
#include "logic/world/YLUnit.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"
#include "tests/navigation/PathMapDrawing.h"

namespace {

constexpr int32_t kPlayers[] = {1, 2};
// Refused packages checked for changing nothing, per input.
constexpr int32_t kCheckedRefusals = 1;

// The fixed logic of one input.
class OrderWorld {
 public:
  OrderWorld() {
    YLUnit::InitMoveTable();
    logic.Things.reset(new LumoObjects(true));
    logic.Listeners.reset(new LumoList);
    logic.Players.reset(new LumoObjects(true));
    logic.Propagators.reset(new LumoObjects(true));
    logic.Map.reset(new CMap);
    FuzzRequire(logic.Map->Init(30, 20), "the map is made");
    path_testing::DrawnMap drawn = path_testing::DrawMap({"ABC", ".D."}, 10);
    logic.Map->SetStratMap(drawn.knowledge.release());
    logic.MakeCurrent();
    for (const int32_t id : {1, 2, CLogic::kPolicePlayer}) {
      FuzzRequire(logic.CreatePlayer(id) != nullptr, "the players are made");
    }
    // Player 1: ravers 1-4 and leader 5 leading 1 and 2; player 2: ravers
    // 6-8 and leader 9 leading 6; a civilian at 12; a pub at 10 and a weapon
    // shop at 11.
    for (int32_t id = 1; id <= 4; ++id) {
      AddUnit<YLUnitRaver>(id, 1);
    }
    Lead(AddUnit<YLUnitLeader>(5, 1), {1, 2});
    for (int32_t id = 6; id <= 8; ++id) {
      AddUnit<YLUnitRaver>(id, 2);
    }
    Lead(AddUnit<YLUnitLeader>(9, 2), {6});
    AddUnit<YLUnit>(12, 0);
    AddBuilding<YLTPub>(10, 12, 3);
    AddBuilding<YLTWeaponShop>(11, 22, 14);
  }

  ~OrderWorld() { YLThing::SetLogicContext(nullptr, nullptr); }

  void CheckSelections() const {
    for (const int32_t id : kPlayers) {
      FuzzRequire(logic.GetPlayer(id) != nullptr, "the players stay");
    }
    ::CheckSelections(logic, {kPlayers[0], kPlayers[1]});
  }

  CLogic logic;

 private:
  template <typename T>
  T* AddUnit(int32_t id, int32_t owner) {
    auto* unit = new T;
    unit->CreateInfo(0);
    unit->Info->Tid = id;
    unit->Info->X = 3 + (id * 7) % 25;
    unit->Info->Y = 2 + (id * 3) % 8;
    unit->Info->Owner = owner;
    Place(id, unit);
    if (CPlayer* player = logic.GetPlayer(owner)) {
      player->OnThingOwned(true, unit);
    }
    return unit;
  }

  template <typename T>
  void AddBuilding(int32_t id, int32_t x, int32_t y) {
    auto* building = new T;
    building->CreateInfo(0);
    building->Info->Tid = id;
    building->Info->X = x;
    building->Info->Y = y;
    Place(id, building);
  }

  void Lead(YLUnitLeader* leader, std::initializer_list<int32_t> members) {
    for (const int32_t member : members) {
      FuzzRequire(leader->AddGroupMember(dynamic_cast<YLUnit*>(logic.GetThing(member))), "the groups are made");
    }
  }

  void Place(int32_t id, YLThing* thing) {
    if (logic.Things->count <= id) {
      logic.Things->SetCount(id + 1);
    }
    (*logic.Things)[id] = thing;
    ++logic.ThingCount;
    logic.Map->PlaceThing(thing);
  }
};

// The packages through a fresh logic; the ones it refused, in order.
std::vector<size_t> RunOnSmallWorld(const std::vector<std::unique_ptr<COrderPackage>>& packages) {
  OrderWorld world;
  std::vector<size_t> refused;
  for (size_t index = 0; index < packages.size(); ++index) {
    if (!AcceptOrder(packages[index].get())) {
      refused.push_back(index);
    }
    world.CheckSelections();
  }
  FuzzRequire(!SavedRecord(world.logic).empty(), "the logic still saves");
  return refused;
}

// Runs the packages again through a fresh logic up to the last refusal
// checked: the logic saves the same bytes after each of those as before it.
void CheckRefusals(const std::vector<std::unique_ptr<COrderPackage>>& packages, const std::vector<size_t>& refused) {
  const size_t checked = std::min<size_t>(refused.size(), kCheckedRefusals);
  if (checked == 0) {
    return;
  }
  OrderWorld world;
  size_t next = 0;
  for (size_t index = 0; index <= refused[checked - 1]; ++index) {
    if (index != refused[next]) {
      AcceptOrder(packages[index].get());
      continue;
    }
    ++next;
    const std::string before = SavedRecord(world.logic);
    // Refused here as well: the first run is the one that counts, this one
    // only checks what a refusal leaves.
    if (!AcceptOrder(packages[index].get())) {
      FuzzRequire(SavedRecord(world.logic) == before, "a refused package changes nothing");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::unique_ptr<COrderPackage>> packages = ReadOrderPackages(data, size);
  CheckRefusals(packages, RunOnSmallWorld(packages));
  return 0;
}
