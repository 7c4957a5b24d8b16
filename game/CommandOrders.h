#pragma once

#include <cstdint>

struct COrderPackage;
class ThingInfo;

// The orders behind the game screen's commands: what a click, a key or a
// pop-up menu entry asks of the local player's units, turned into the
// logic's order packages. The game level hands what these build to the
// game object's SendOrder.

// The commands of the pointer and the pop-up menu, 1-23; the same numbers
// are the pointer shapes of the things.
enum tGameCommand : int32_t {
  CommandSelect = 1,
  CommandGotoThing = 2,
  CommandAttack = 3,
  CommandThrowBrick = 4,
  CommandLoot = 5,
  CommandRob = 6,
  CommandShoot = 7,
  CommandChant = 8,
  CommandGetDope = 9,
  CommandFlirt = 10,
  CommandBomb = 11,
  CommandMolotov = 12,
  CommandEnter = 13,
  CommandBarricadeAmount = 14,
  CommandBarricade = 15,
  CommandBurgle = 16,
  CommandRave = 17,
  CommandNone = 18,
  CommandEnterVehicle = 19,
  CommandLeave = 20,
  CommandAddToGroup = 21,
  CommandAttackOnce = 22,
  CommandTurret = 23,
};

// The player that throws tear gas where others throw a molotov on the
// ground: the police's side.
constexpr int32_t kTearGasPlayer = 3;

// The order of a command for the player: target is the thing aimed at (null
// for none; its id is then 0), (cellX, cellY) the map cell, a and b the two
// flags of the click (queue and fast for most orders) and amount the
// barricade's value. A unit order carries the mark of an order given at
// the controls (MarkGivenAtControls). Null for a command that sends nothing
// (18, and any number outside 1-23) and when the builder made nothing.
COrderPackage* BuildCommandOrder(int32_t command, int32_t player, const ThingInfo* target,
                                 int32_t cellX, int32_t cellY, bool a, bool b, int32_t amount);

// The (add, select) flags of a selection mode: 0 replaces the selection
// (false, true), 1 adds to it (true, true), 2 takes out of it (true,
// false). False for any other mode, which sends nothing.
bool SelectionModeFlags(int32_t mode, bool& add, bool& select);

// The local player's selection order of a thing (id 0 for none) or of a
// group, by mode; null for a mode that sends nothing.
COrderPackage* BuildSelectionOrder(int32_t player, int32_t thingId, int32_t mode);
COrderPackage* BuildGroupSelectionOrder(int32_t player, int32_t group, int32_t mode);
