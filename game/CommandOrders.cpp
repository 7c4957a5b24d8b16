/*
 * Turns a game-screen command number into an order package by picking the logic's builder for it
 * and feeding that builder the target id, the cell, the two click flags or the amount.
 * BuildCommandOrder passes every result through MarkGivenAtControls. The selection builders
 * instead decode a mode into add and select flags through SelectionModeFlags and call the logic's
 * selection builders directly, without that mark.
 */
#include "game/CommandOrders.h"

#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"

namespace {

COrderPackage* CommandPackage(int32_t command, int32_t player, const ThingInfo* target,
                              int32_t cellX, int32_t cellY, bool a, bool b, int32_t amount) {
  // A missing target sends id 0 to every builder that takes an id.
  const int32_t id = target != nullptr ? target->Tid : 0;
  switch (command) {
    case CommandSelect:
      return GenerateSelectionOrder(player, id, a, true);
    case CommandGotoThing:
      return GenerateGotoThingOrder(player, id, a, b);
    // With b false, a unit target still sends true as the last flag, while a null target sends
    // false.
    case CommandAttack:
      // Without b, only a unit is attacked for good; anything else is hit
      // as the units walk.
      return GenerateAttackOrder(player, id, a, b || (target != nullptr && target->IsUnit()));
    case CommandThrowBrick:
      return GenerateThrowBrickOrder(player, id, a, b);
    case CommandLoot:
    case CommandRob:
      return GenerateLootOrder(player, id, a, b);
    case CommandShoot:
      return GenerateAttackShootOrder(player, id, a, b);
    // Chant, GetDope, Flirt and Rave drop b and send false in its place.
    case CommandChant:
      return GenerateChantOrder(player, a, false);
    case CommandGetDope:
      return GenerateGetDopeOrder(player, id, a, false);
    case CommandFlirt:
      return GenerateFlirtOrder(player, id, a, false);
    case CommandBomb:
      // The bomb goes to a cell: the thing's own, or the one clicked.
      if (target != nullptr) {
        // The target's own X and Y replace the clicked cell, which is then unused.
        return GenerateBombOrder(player, target->X, target->Y, a, b);
      }
      return GenerateBombOrder(player, cellX, cellY, a, b);
    case CommandMolotov:
      // A targeted throw names the thing. Without a target, the cell is used instead, and player 3
      // gets tear gas there rather than a molotov.
      if (target != nullptr) {
        return GenerateThrowMolotovOrder(player, id, a, b);
      }
      if (player == kTearGasPlayer) {
        return GenerateTearGasOrder(player, cellX, cellY, a, b);
      }
      return GenerateThrowMolotovPlaceOrder(player, cellX, cellY, a, b);
    case CommandEnter:
    case CommandEnterVehicle:
      return GenerateEnterOrder(player, id, a, b);
    case CommandBarricadeAmount:
      // The barricade order carries the obstacle and a value where other
      // place orders carry a cell.
      return GenerateBaricadeOrder(player, id, amount, a, false);
    case CommandBarricade:
      // The plain barricade is the amount form with amount 0; both forms drop b.
      return GenerateBaricadeOrder(player, id, 0, a, false);
    case CommandBurgle:
      return GenerateBurgleOrder(player, id, a, b);
    case CommandRave:
      return GenerateRaveOrder(player, a, false);
    case CommandLeave:
      return GenerateLeaveOrder(player, id, a, b);
    case CommandAddToGroup:
      // Grouping takes neither a nor b.
      return GenerateAddToGroupOrder(player, id);
    case CommandAttackOnce:
      // Unlike CommandAttack, the last flag is false whatever b and the target are.
      return GenerateAttackOrder(player, id, a, false);
    case CommandTurret:
      return GenerateThrowTurretOrder(player, id, a, b);
    // CommandNone and any number outside the enum build nothing.
    default:
      return nullptr;
  }
}

}  // namespace

COrderPackage* BuildCommandOrder(int32_t command, int32_t player, const ThingInfo* target,
                                 int32_t cellX, int32_t cellY, bool a, bool b, int32_t amount) {
  return MarkGivenAtControls(CommandPackage(command, player, target, cellX, cellY, a, b, amount));
}

// The flags are written only for a known mode; otherwise they keep what the caller had.
bool SelectionModeFlags(int32_t mode, bool& add, bool& select) {
  switch (mode) {
    case 0:
      add = false;
      select = true;
      return true;
    case 1:
      add = true;
      select = true;
      return true;
    case 2:
      add = true;
      select = false;
      return true;
    default:
      return false;
  }
}

COrderPackage* BuildSelectionOrder(int32_t player, int32_t thingId, int32_t mode) {
  bool add = false;
  bool select = false;
  if (!SelectionModeFlags(mode, add, select)) {
    return nullptr;
  }
  return GenerateSelectionOrder(player, thingId, add, select);
}

COrderPackage* BuildGroupSelectionOrder(int32_t player, int32_t group, int32_t mode) {
  bool add = false;
  bool select = false;
  if (!SelectionModeFlags(mode, add, select)) {
    return nullptr;
  }
  // The group narrows to a byte: 300 becomes 44 and 256 becomes 0.
  return GenerateGroupSelectionOrder(player, static_cast<uint8_t>(group), add, select);
}
