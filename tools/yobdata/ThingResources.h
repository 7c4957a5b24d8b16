#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/yobdata/Figures.h"
#include "tools/yobdata/SoundSynth.h"

class LumoGraphicList;
class LumoSoundList;
class YGThingResource;

// The thing resources of the sample data: every unit type, building kind and
// vehicle kind as a YGThingResource whose moves are indexed by the logic's
// move codes, each move a sequence of drawn frames per direction.
namespace thing_resources {

// The archive the level loader makes current while it reads the level's
// resource set.
constexpr const char* kResourceArchive = "resource.lmp";

// Colour variants of a unit move: colour 0 is stored, the others are made
// from it through the shirt masks, one a player.
constexpr int32_t kUnitColours = 8;

// What one logic move code shows: the poses its frames take one after the
// other (a pose with a cycle gives `steps` frames of that cycle), whether the
// thing glides while it plays, and the ticks each frame stays.
struct MoveLook {
  int32_t moveId;
  const char* what;  // the logic's name of the move
  std::vector<figures::Pose> poses;
  int32_t steps;  // frames drawn of each pose's cycle
  bool movement;
  uint32_t framesPerPulse;
};

// The unit moves, by the codes of the logic's unit move table (0-31).
const std::vector<MoveLook>& UnitMoves();
// Whether a unit of that type has the move: every move but the burgle,
// which only the rat plays. The game reads a unit's moves as what it can
// do: a unit without the burgle is offered no robbing of a house.
bool UnitTypeHasMove(int32_t unitType, int32_t moveId);

// Scenery: street furniture that stands on the map without moving.
enum class Family : int32_t { Unit, Building, Vehicle, Scenery };

struct Thing {
  std::string name;  // the resource name a level's resource set lists
  Family family;
  int32_t variant;   // unit type, BuildingKind, VehicleKind or SceneryKind
  int32_t type;      // the resource's Type
  int32_t colorMode;
  bool hidesUnits;   // a building units go into
  // Body parts (the resource's Parts): each move holds one sequence a part
  // instead of one a direction; 0 for a thing drawn in one piece.
  int32_t parts = 0;
};

// A sound a move plays, stored in the resource archive beside the things.
struct MoveSound {
  const char* name;
  sound_synth::Recipe recipe;
  int32_t variant;
};

// Every move sound, sorted by name.
const std::vector<MoveSound>& MoveSounds();

// The move sound of a thing's move; null for a silent move. A unit's fight
// sounds and its chant are stored like the others: the level's fight
// crowds and chant controller find them in the resource.
const char* MoveSoundOf(const Thing& thing, int32_t moveId);

// Every thing resource, sorted by name.
const std::vector<Thing>& Things();

// The sample resource a name the logic announces is drawn as: the logic
// names things by their level keywords ("Pub01-Bulldog", "UnitSupporter"),
// each of which looks like one of Things(), and is stored under its own
// name. Null for a name of no known family.
const Thing* LookAlikeOf(const std::string& logicName);

// The name a player reads for the thing of that resource name ("Police
// officer" for "UnitPolice", "Grocer" for "Shop02-Grocer"). It is stored as
// the resource's own name, which the game's tooltip shows for the thing
// under the pointer; the resource stays filed under its resource name. A
// name without an entry throws std::invalid_argument: no name is made up
// from the resource name.
std::string ReadableName(const std::string& resourceName);

// The resource with its moves, frames and move sounds; the frames' graphic
// nodes and the sound nodes are appended to the lists, which own them. Null
// when a move refuses its frames.
YGThingResource* MakeResource(const Thing& thing, LumoGraphicList& graphics, LumoSoundList& sounds);

}  // namespace thing_resources
