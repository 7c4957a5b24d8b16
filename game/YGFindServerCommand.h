#pragma once

#include "framework/LumoCommandNode.h"

// The end of a server search: some frames after the search began, a user
// command of the menus' list reads the answers, refreshes the server list
// and lets the game forget the search.
class YGFindServerCommand : public LumoCommandNode {
 public:
  YGFindServerCommand();

  const char* GetClassName() const override;
  // Reads the searches' answers (each reaches ServerFound), then refreshes
  // the menus' server list.
  void DoUserCommand() override;
  // The game forgets a search command that goes away before it ran.
  void DoFree() override;
};
