#pragma once

#include <cstdint>
#include <span>

class ThingInfo;
class YGThingResource;

// What the pointer-shape and command tables read beside the thing's own
// record: the thing view gathers these, the tables only decide.
struct ThingCommandFacts {
  int32_t localPlayer = 0;
  // Gives "has move n" (a move at index n); none has no moves.
  const YGThingResource* resource = nullptr;
  int32_t lastMoveId = 0;  // the move id the view showed last
  // The record of the thing this one is inside, or null.
  const ThingInfo* container = nullptr;
  // The container is a vehicle whose driver is this thing.
  bool drivesContainer = false;
  // Bit 22 of the local player's knowledge map at the thing's cell; only
  // command 4 reads it, so a caller may fill it for that code alone.
  bool knowledgeAtCell = false;
  // The records of the things inside this one.
  std::span<const ThingInfo* const> occupants;
};

// The command codes of the command popup run 1..23.
constexpr int32_t kFirstCommandCode = 1;
constexpr int32_t kLastCommandCode = 23;

// The index of the mouse pointer to show over the thing.
int32_t ThingPointerShape(const ThingInfo& info, const ThingCommandFacts& facts);
// Whether the thing can carry out a command (code 1..23; others false).
bool ThingCanPerformCommand(const ThingInfo& info, int32_t code, const ThingCommandFacts& facts);
// Whether a command can be aimed at the thing (code 1..23; others false).
bool ThingCanBeTargetOf(const ThingInfo& info, int32_t code, const ThingCommandFacts& facts);

// What a loot order of the local player's units finds at a building (the
// logic's rule of admission, as the thing's record shows it; an intact
// building of nobody's lets the looters in as customers, but breaks on
// them from inside, so it counts as shut): only an open one is looted; the
// others say why the order would be dropped.
enum class tLootAccess : int32_t {
  kOpen,        // the looters are let in: the order is carried out
  kShut,        // intact and not the looters' side's: they must break it open
  kBank,        // a bank is burgled, never looted
  kWrecked,     // nothing is left in it
  kOwnPub,      // the looters' own pub
  kClosed,      // under repair, or broken open by another side
  kNoBuilding,  // nothing to loot
};
tLootAccess ThingLootAccess(const ThingInfo& info, const ThingCommandFacts& facts);
