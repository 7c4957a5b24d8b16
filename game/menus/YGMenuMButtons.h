#pragma once

#include "game/menus/YGMenuPButton.h"

// The action buttons of the multiplayer pages: each runs one operation of
// the menu level when pressed.

// The client pages: unless held, the typed-address mode ends and the server list shows.
class YGMenuMClientButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The server pages: unless held, the level choice shows.
class YGMenuMServerButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Skirmish games: not offered, the button does nothing.
class YGMenuMSkirmishButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Leaves the lobby or the address page for the page before.
class YGMenuMCancelButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The previous game type (no wrap).
class YGMenuMGTLeftButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The next game type (no wrap).
class YGMenuMGTRightButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Unless held, searches the network for servers.
class YGMenuMScanButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The page to type a server's address.
class YGMenuMAddButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Deletes the selected typed-in server.
class YGMenuMDelButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Joins the selected server: the client lobby.
class YGMenuMConnectButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The server list again, the typed-address mode ended.
class YGMenuMOKButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Takes the typed address and shows the server list.
class YGMenuMSOKButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Adds a computer player to the lobby.
class YGMenuMBotButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Kicks the marked players.
class YGMenuMKickButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// With a level selected, serves it: the server lobby.
class YGMenuMStartButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// Starts the served game.
class YGMenuMGOButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
