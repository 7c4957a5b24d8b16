#pragma once

#include <cstdint>

#include "base/DebugFormat.h"
#include "game/YCommsRecords.h"

// The game object's side of a network game that is no member of it: the
// lobby messages the server sends, the comms and search callbacks, the
// server queries and the program-wide lobby state. The members are in
// YGGame.h; both live in YGGameNetwork.cpp and YGGamePictures.cpp.

// ---- What the server sends to every player (and to itself) ----

// "1": the player number a joining client plays, the program's random seed
// and the client's name.
void UpdateLevel(int32_t player, const char* name);
// "2": the game type and the level; nothing without a level.
void SendLevel(int32_t gameType, const char* level);
// "3": the name of the player's lobby slot (empty clears it).
void SendSlotName(int32_t player, const char* name);
// "4": the game type and its settings block; nothing without a block.
void SendGameTypeSettings(int32_t gameType, const uint8_t* block, uint32_t size);
// "5": pausing or resuming; only a server sends it.
void SendPauseState(bool pausing);
// "9": the kicked player.
void SendKick(int32_t player);

// ---- The comms callbacks ----

void ClientConnect(ycPlayerRecord* record);
void ClientDisconnect(ycPlayerRecord* record);
void ReceiveTextMessage(ycTextBlock* block);
// A client's text on the server: only the picture exchange's replies of a
// client (kind 6 steps 1 and 2 for its own player, kind 7 step 8) are
// taken; every other text is ignored with a log line.
void ReceivePeerTextMessage(ycTextBlock* block, ConnectionData* sender);
// The logic player of a joined client's connection, -1 when it has none.
int32_t ConnectionPlayer(ConnectionData* connection);
void ServerFound(ycServerRecord* record);
void ServerDown(ConnectionData* connection);

extern ycCommsCallBacks GameCommsCallBacks;
extern ycSearchCallBacks GameSearchCallBacks;

// ---- Searching and joining ----

// Asks the host by its address on every discovery port from the network
// library's port base.
void QueryServer(const char* host);
void JoinServer(ycServerRecord* record);

// ---- The lobby state ----

// Copies the name into the server-name text and announces it; false
// without a server.
bool SetGameServerName(const char* name);
const char* GameServerName();
// A client waits for the "1" that gives it its player number.
bool AwaitingPlayerNumber();

// Picture 1 of the lobby's player pictures shows the local player's
// picture and picture 2 the graphic "botlogo%d" of level + 1.
void ShowBotLogo(int32_t level);

// Runs one step of a network operation; a fault is logged with the
// operation's text and passed on.
template <typename Step>
void GuardedNetworkStep(const char* text, Step&& step) {
  try {
    step();
  } catch (...) {
    DebugPrint("%s", text);
    throw;
  }
}
