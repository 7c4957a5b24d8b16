/*
 * Completes a server search: it polls the comms layer for answers and refreshes the menus' server
 * list. It clears the game's SearchCommand when that points here, both after running and when
 * freed first.
 */
#include "game/YGFindServerCommand.h"

#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"

YGFindServerCommand::YGFindServerCommand() = default;

const char* YGFindServerCommand::GetClassName() const { return "YGFindServerCommand"; }

void YGFindServerCommand::DoUserCommand() {
  CommsPollServers();
  if (MenuLevel != nullptr) {
    MenuLevel->RefreshServerList(true);
  }
  if (Game != nullptr && Game->SearchCommand == this) {
    Game->SearchCommand = nullptr;
  }
}

void YGFindServerCommand::DoFree() {
  if (Game != nullptr && Game->SearchCommand == this) {
    Game->SearchCommand = nullptr;
  }
  LumoCommandNode::DoFree();
}
