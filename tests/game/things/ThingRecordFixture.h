#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/LumoObject.h"
#include "game/ThingCommandTables.h"
#include "game/YGResourceMove.h"
#include "game/YGThingResource.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

namespace thing_testing {

using InfoOwner = std::unique_ptr<ThingInfo, tObjectDestroyer>;
using ResourceOwner = std::unique_ptr<YGThingResource, tObjectDestroyer>;

constexpr int32_t kLocalPlayer = 2;

// A record of the logic's kind keyword ("Unit", "UnitLeader", "Pub",
// "Shop", "Vehicle", or null for a plain thing).
inline InfoOwner MakeRecord(const char* kind, int32_t owner = kLocalPlayer) {
  return InfoOwner(CreateThingInfo(3, 4, 0, 2, owner, kind));
}

// A look with an empty move at each id given (no frames).
inline ResourceOwner MakeResource(std::initializer_list<int32_t> moveIds, const char* name = "Look",
                                  int32_t type = 1) {
  ResourceOwner resource(new YGThingResource(name, type));
  for (int32_t id : moveIds) {
    resource->AddMove(new YGResourceMove(static_cast<uint16_t>(id), 1, 1, 0, false));
  }
  return resource;
}

// One thing as the command tables see it: its record, its look, what it is
// inside and what is inside it.
struct CommandScene {
  InfoOwner info;
  ResourceOwner resource = MakeResource({});
  InfoOwner container;
  std::vector<InfoOwner> occupants;
  std::vector<const ThingInfo*> occupantRecords;
  ThingCommandFacts facts;

  explicit CommandScene(const char* kind, int32_t owner = kLocalPlayer) : info(MakeRecord(kind, owner)) {
    facts.localPlayer = kLocalPlayer;
  }
  UnitInfo& Unit() { return *info->AsUnitInfo(); }
  void Moves(std::initializer_list<int32_t> ids) { resource = MakeResource(ids); }
  void Inside(const char* kind) { container = MakeRecord(kind, 0); }
  void Occupant(int32_t owner) { occupants.push_back(MakeRecord("Unit", owner)); }
  // The facts as the view would gather them.
  const ThingCommandFacts& Facts() {
    facts.resource = resource.get();
    facts.container = container.get();
    occupantRecords.clear();
    for (const InfoOwner& occupant : occupants) {
      occupantRecords.push_back(occupant.get());
    }
    facts.occupants = occupantRecords;
    return facts;
  }
};

}  // namespace thing_testing
