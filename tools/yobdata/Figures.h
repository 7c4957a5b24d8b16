#pragma once

#include <cstdint>

#include "tools/yobdata/Picture.h"

// The figures of the game's things, drawn by code: units as small people
// (head, body, legs, arms) in eight directions, buildings as blocks seen from
// above at three quarters, vehicles in eight directions. A unit's shirt is
// white, and the shirt's pixels are given as a mask, so the game paints it
// in the player's colour.
namespace figures {

constexpr int32_t kUnitWidth = 32;
constexpr int32_t kUnitHeight = 48;
constexpr int32_t kFirstUnitType = 1;   // rat
constexpr int32_t kLastUnitType = 15;   // the third innocent
constexpr int32_t kDirections = 8;      // 0 north, clockwise

// The poses a unit's moves show.
enum class Pose : int32_t { Idle, Walk, Run, Punch, Kick, Headbutt, Chant, Fall, Dead, Throw, Enter };

struct Figure {
  Picture picture;
  Picture shirt;  // white where the shirt is, black elsewhere
};

// Unit type 1-15 (rat, raver, supporter, suit, police, riot squad, biker,
// skin, bulch, leader, chick, yobbozer, three innocents) in a pose, facing a
// direction, at frame `step` of the pose's cycle.
Figure DrawUnit(int32_t unitType, Pose pose, int32_t direction, int32_t step);
// Whether the type wears a shirt in the team colour (innocents do not).
bool HasTeamShirt(int32_t unitType);
// The colour of the type's hair as its figure wears it; 0 for a bald head.
uint32_t HairOf(int32_t unitType);

// Each kind has a look of its own (a sign, an awning, columns), so a player
// tells the kinds apart without the pointer's tooltip.
enum class BuildingKind : int32_t { Pub, Shop, Bank, Police, House, Hotel, WeaponShop, DopeHouse, Shack, Club, Public };
enum class BuildingState : int32_t { Intact, Opened, Trashed, Repairing };
Picture DrawBuilding(BuildingKind kind, BuildingState state);
// The clear rows at the bottom of a building's picture, below the outline
// along the foot of its front wall.
constexpr int32_t kBuildingWallFootMargin = 1;

// A building drawn in two body parts of the building's size that lie on
// each other: part 0 the ground floor with its door and windows, part 1 the
// roof and what stands on it.
constexpr int32_t kBodyParts = 2;
Picture DrawBuildingPart(BuildingKind kind, BuildingState state, int32_t part);

// Street furniture in two body parts: a market stall (its counter, then its
// awning) and a bus shelter (its back wall and bench, then its glass roof).
// The small pieces are drawn whole: a street lamp, a tree, a crate and a
// pile of bricks.
enum class SceneryKind : int32_t { Stall, Shelter, Lamp, Tree, Crate, Bricks };
Picture DrawSceneryPart(SceneryKind kind, int32_t part);
// A small piece standing on its point: the point lies this far right of and
// below the picture's top left corner.
struct StandingPiece {
  Picture picture;
  int32_t pointX;
  int32_t pointY;
};
StandingPiece DrawScenery(SceneryKind kind);

enum class VehicleKind : int32_t { Car, PoliceCar, Bus, Train };
// A vehicle facing a direction; the `shirt` of the figure is its paint in
// the team colour (white in the picture), empty for vehicles that keep their
// own colours.
Figure DrawVehicle(VehicleKind kind, int32_t direction);
// Whether the vehicle is painted in its owner's colour: the car and the bus,
// which any side can take; the police car and the train keep theirs.
bool HasTeamPaint(VehicleKind kind);

}  // namespace figures
