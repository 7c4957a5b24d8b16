// The game object's network games: the server and the client, the player
// slots, the lobby's text messages both ways and the server search.

#include "game/YGGameNetwork.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "framework/ProgramRandom.h"
#include "game/CommsFrontEnd.h"
#include "game/LobbyMessages.h"
#include "game/YGFindServerCommand.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGPictureExchange.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGPopupWindow.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/OrderBuilders.h"
#include "network/ConnectionData.h"
#include "network/NetworkSettings.h"
#include "runtime/Folders.h"

// Both CommsStartServer and CommsStartClient get this table, so the server and the client share
// one set of handlers; the handlers that apply only to a server check game->Server themselves.
ycCommsCallBacks GameCommsCallBacks = {ClientConnect, ClientDisconnect, ReceiveTextMessage, ConnectionPlayer,
                                       ReceivePeerTextMessage};
// Only CommsStartClient gets these: ServerFound passes each answer to the menus' server list, and
// ServerDown reports that the joined server is gone.
ycSearchCallBacks GameSearchCallBacks = {ServerFound, ServerDown};

namespace {

// The menus' page of a running game: a player that leaves then surrenders.
constexpr int32_t kRunningGamePage = 6;
// The in-game menu page a server shows while its game is paused.
constexpr int32_t kGameNetworkPausePage = 8;
// Frames a search runs before its answers are read: a scan of the whole
// network, or one host.
constexpr uint32_t kScanFrames = 48;
// Shorter than kScanFrames because FindServer asks a single host instead of the whole network.
constexpr uint32_t kFindFrames = 24;
// The ceiling that ServerFound puts on the adjusted answer time.
constexpr uint32_t kMostAnswerTime = 999;  // milliseconds the server list shows

// Set by ResetComms and JoinServer, and cleared by ReadUpdateLevel once a "1" names this client,
// so later "1" messages for other joining players leave LocalPlayer alone.
bool awaitingPlayerNumber = true;
// Kept even while no server runs, so GameServerName returns the last name set.
char serverName[YGGame::kTextSize] = "";

void SendServerText(const std::vector<char>& text) {
  // An empty text sends nothing. The block borrows the vector's storage, which lives until
  // CommsSendText returns.
  if (text.empty()) {
    return;
  }
  ycTextBlock block{static_cast<uint32_t>(text.size()), const_cast<char*>(text.data())};
  CommsSendText(&block);
}

// The leaving player's line in the chat, as one of the local player's.
void AnnounceDisconnect(const char* name) {
  // Sized for the name plus the fixed words; snprintf cuts a longer name short rather than writing
  // past the buffer.
  char line[YGGame::kTextSize + 32] = "";
  std::snprintf(line, sizeof line, "*** %s DISCONNECTED", name);
  DebugPrint("(INT) %s\n", line);
  // Without an extension panel the line reaches only the debug log.
  if (ExtensionPanel != nullptr) {
    ExtensionPanel->AddChatLine(line, LoadedLocalPlayer());
  }
}

// Keeps the search's command in the menus' list, due that many frames from
// now.
void ScheduleSearchCommand(YGGame& game, uint32_t frames) {
  // Any earlier search's command is destroyed first, so a new scan or find restarts the wait and
  // only one command fires.
  if (game.SearchCommand != nullptr) {
    DestroyObject(game.SearchCommand);
    game.SearchCommand = nullptr;
  }
  LumoCommandList* commands = MenuLevel != nullptr ? MenuLevel->CommandList.get() : nullptr;
  if (commands == nullptr) {
    return;
  }
  auto* command = new YGFindServerCommand;
  // The command is due at the menus' current frame plus the wait: at frame 100 a scan fires at
  // 148. If the list refuses it, the command is destroyed and SearchCommand stays null.
  if (commands->InsertAtFrame(MenuLevel->FrameCounter + frames, command) == nullptr) {
    DestroyObject(command);
    return;
  }
  game.SearchCommand = command;
}

// One search datagram to the host on each discovery port of the range, so a
// server that took a later port than the first is found too.
void QueryHost(const char* host) {
  // With kServerPortCount ports, the host gets that many datagrams, on portBase, portBase + 1 and
  // so on.
  const int32_t portBase = GetNetworkPortBase();
  for (int32_t index = 0; index < kServerPortCount; ++index) {
    ycServerRecord record;
    CopyField(record.address, sizeof record.address, host);
    record.port = static_cast<uint32_t>(portBase + index);
    CommsQueryServer(&record);
  }
}

// ---- The lobby messages ----

void ReadUpdateLevel(YGGame& game, const LobbyMessage& message) {
  // Only a client that still waits for its number reads a "1". A server, or a client that already
  // has its number, ignores it.
  if (!game.Client || !awaitingPlayerNumber || MenuLevel == nullptr) {
    return;
  }
  // The server names the client by the record it joined with, whose name
  // field keeps 14 characters of the profile's name.
  char ownName[kPlayerNameWireSize + 1] = "";
  // The buffer is one character wider than the wire field, so the profile's name is cut to the
  // same width that the server echoes back before the two are compared.
  CopyField(ownName, sizeof ownName, MenuLevel->PlayerName);
  if (!message.hasName || message.name != ownName) {
    return;
  }
  // The number from the message becomes the local player.
  game.LocalPlayer = message.number;
  // The program's generator only: the logic's state travels in the level.
  ProgramRandom().SetSeed(static_cast<uint32_t>(message.seed));
  awaitingPlayerNumber = false;
}

// Runs on a server and a client alike. The level name goes out through `level` and `hasLevel`,
// which CloseMessage reads after the switch.
void ReadLevel(const LobbyMessage& message, std::string& level, bool& hasLevel) {
  if (MenuLevel != nullptr) {
    MenuLevel->GameType = message.number;
    MenuLevel->ShowGameTypeSettings(0);
  }
  // A "2" without a name leaves hasLevel false, so CloseMessage clears the level name.
  hasLevel = message.hasName;
  level = message.name;
}

void ReadSlotName(YGGame& game, const LobbyMessage& message) {
  if (!game.Client || MenuLevel == nullptr) {
    return;
  }
  // The wire carries the slot index that SendSlotName wrote, which GetSlotPlayer turns back into a
  // player. A message without a name passes null, which clears the slot's name, as FreeSlotOf
  // does.
  const int32_t player = GetSlotPlayer(message.number);
  MenuLevel->SetPlayerSlotName(player, message.hasName ? message.name.c_str() : nullptr);
}

void ReadGameTypeSettings(YGGame& game, const LobbyMessage& message) {
  if (!game.Client || MenuLevel == nullptr) {
    return;
  }
  MenuLevel->GameType = message.number;
  // The new type's settings are shown first and then filled from the received block.
  MenuLevel->ShowGameTypeSettings(0);
  MenuLevel->SetGameTypeSettings(message.block.data(), static_cast<uint32_t>(message.block.size()));
}

void ReadPauseState(YGGame& game, const LobbyMessage& message) {
  // A client only shows or hides its paused notice. The server opens the pause page for 'P', and
  // for any other value returns the engine to the game level.
  if (game.Client) {
    if (PopupWindow != nullptr) {
      if (message.pause == 'P') {
        PopupWindow->ShowPaused();
      } else {
        PopupWindow->HidePaused();
      }
    }
    return;
  }
  if (message.pause == 'P') {
    game.StartMenu(true, 0, 0, kGameNetworkPausePage);
  } else if (Engine != nullptr && GameLevel != nullptr) {
    Engine->RequestLevel(GameLevel);
  }
}

void ReadKick(YGGame& game, const LobbyMessage& message) {
  // Only the client whose number is kicked marks itself; every other client ignores the message.
  if (game.Client && MenuLevel != nullptr && message.number == game.LocalPlayer) {
    MenuLevel->Kicked = true;
  }
}

// A level announced by a "2" becomes the level to play; any other message
// leaves no level name, except the picture exchange's: it runs between the
// launch, which names the level, and the game's start, which announces that
// name to every client, so it leaves the name as it is.
void CloseMessage(YGGame& game, const std::string& level, bool hasLevel, char kind) {
  // Only a "2" that carries a name sets hasLevel. For example, a "3" clears LevelName, while a "6"
  // or a "7" leaves it as it is.
  if (!hasLevel) {
    if (kind != '6' && kind != '7') {
      game.LevelName[0] = '\0';
    }
    return;
  }
  // The name becomes both the announced level and the level to play. The file is the program
  // folder plus "mplevel\\" plus the name. Clearing SavedGame makes the game start fresh rather
  // than continue a save, which CreateTutorial also checks.
  CopyField(game.AnnouncedLevel, sizeof game.AnnouncedLevel, level.c_str());
  CopyField(game.LevelName, sizeof game.LevelName, level.c_str());
  char folder[YGGame::kTextSize] = "";
  GetFolderName(FolderProgram, folder);
  const std::string file = std::string(folder) + "mplevel\\" + level;
  CopyField(game.LevelFile, sizeof game.LevelFile, file.c_str());
  game.SavedGame[0] = '\0';
}

// `sender` is the client's player for a client's text on the server, -1
// for every other text.
void HandleMessage(YGGame& game, const ycTextBlock& block, int32_t sender, std::string& level, bool& hasLevel) {
  // Without a menu level, the default settings size is used to check a "4" message.
  const uint32_t settingsSize =
      MenuLevel != nullptr ? MenuLevel->GetGameTypeSettingsSize() : YGMenuLevel::kGameTypeSettingsSize;
  LobbyMessage message;
  std::string refusal;
  // A refused message is logged and dropped, but ReceiveText still passes its first character to
  // CloseMessage, which then clears LevelName unless that character is '6' or '7'.
  if (!ReadLobbyMessage(block.text, block.length, settingsSize, message, refusal)) {
    DebugPrint("(INT) Comms: a lobby message is ignored: %s\n", refusal.c_str());
    return;
  }
  // A name longer than kLobbyNameLimit is only logged; the message is still handled.
  if (message.nameLength > kLobbyNameLimit) {
    DebugPrint("(INT) Comms: a name of %zu characters is cut to %zu\n", message.nameLength, kLobbyNameLimit);
  }
  switch (message.kind) {
    case '1':
      ReadUpdateLevel(game, message);
      break;
    case '2':
      ReadLevel(message, level, hasLevel);
      break;
    case '3':
      ReadSlotName(game, message);
      break;
    case '4':
      ReadGameTypeSettings(game, message);
      break;
    case '5':
      ReadPauseState(game, message);
      break;
    case '6':
    case '7':
      // A picture exchange has no meaning without a network, so this case throws instead of
      // touching the exchange.
      if (game.SinglePlayer) {
        DebugPrint("(INT) Network calls in singleplayer\n");
        throw std::logic_error("picture exchange in a single-player game");
      }
      // `sender` is -1 for the server's own text and the client's player for text a client sent.
      game.ReceivePictureMessage(block, sender);
      break;
    case '9':
      ReadKick(game, message);
      break;
    // Any other kind is ignored.
    default:
      break;
  }
}

}  // namespace

// ---- The game kinds ----

int32_t YGGame::ResetComms() {
  // Resets the local state only: the pending search, the slots, the mode flags and the picture
  // exchange, and it arms the wait for a player number again. It does not stop a running server or
  // client, and it always returns 0.
  if (SearchCommand != nullptr) {
    DestroyObject(SearchCommand);
    SearchCommand = nullptr;
  }
  LocalPlayer = 0;
  ClearSlots();
  SinglePlayer = false;
  Server = false;
  Client = false;
  PictureExchange().Clear();
  awaitingPlayerNumber = true;
  return 0;
}

int32_t YGGame::ResetSession() { return ResetComms(); }

bool YGGame::StartServer(const char* serverNameText, const char* playerName) {
  if (MenuLevel != nullptr) {
    MenuLevel->ResetPlayerSlots();
  }
  // Any running server or client is stopped before the flags are set, so it cannot leave Client
  // set alongside Server.
  StopNetworkGame();
  SinglePlayer = false;
  Server = true;
  Quitting = false;
  ycServerRecord record;
  CopyField(record.name, sizeof record.name, serverNameText);
  CopyField(record.info, sizeof record.info, playerName);
  CopyField(ServerPlayerName, sizeof ServerPlayerName, playerName);
  // When there is no menu level, a latency of 12 is used.
  const uint32_t latency = MenuLevel != nullptr ? MenuLevel->GetConnectionLatency() : 12;
  if (!CommsStartServer(&GameCommsCallBacks, &record, latency)) {
    // On failure only Server is reset; the slots and the local player stay as they were.
    Server = false;
    return false;
  }
  // Slot 0 is the host's own and holds no record, so SlotOfConnection never matches it.
  ClearSlots();
  PlayerSlots[0].Taken = true;
  LocalPlayer = GetSlotPlayer(0);
  return true;
}

bool YGGame::StopServer() {
  CommsStopServer();
  Server = false;
  return true;
}

bool YGGame::StartClient(const char* playerName) {
  SinglePlayer = false;
  StopNetworkGame();
  if (MenuLevel != nullptr) {
    MenuLevel->ResetPlayerSlots();
  }
  Client = true;
  ycPlayerRecord own;
  CopyField(own.name, sizeof own.name, playerName);
  CommsStartClient(&GameSearchCallBacks, &GameCommsCallBacks, &GameOrderCallBacks, &own);
  return true;
}

bool YGGame::StopClient() {
  // Leaving is set before leaving, so that if ServerDown fires it reports ConnectionLeft instead
  // of a lost server and keeps the server list. ServerDown clears the flag again.
  Leaving = true;
  CommsLeaveServer();
  Client = false;
  if (SearchCommand != nullptr) {
    DestroyObject(SearchCommand);
    SearchCommand = nullptr;
  }
  return true;
}

void YGGame::StopNetworkGame() {
  // Both flags are checked, so a game with either role, or both, is fully stopped.
  if (Server) {
    StopServer();
  }
  if (Client) {
    StopClient();
  }
}

// ---- Player slots ----

int32_t YGGame::TakeFreeSlot(const ycPlayerRecord* record) {
  // The lowest free slot is taken. The record is copied into memory the slot owns, and a null
  // record takes the slot with no record. A return of 0 means every slot was taken, which
  // ClientConnect checks.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (!PlayerSlots[slot].Taken) {
      PlayerSlots[slot].Taken = true;
      PlayerSlots[slot].Record = record != nullptr ? std::make_unique<ycPlayerRecord>(*record) : nullptr;
      return GetSlotPlayer(slot);
    }
  }
  return 0;
}

int32_t YGGame::FreeSlotOf(const ycPlayerRecord* record) {
  // The slot is found by its connection pointer. A null record, or a connection no slot holds,
  // returns 0 and leaves the menus alone.
  const int32_t slot = SlotOfConnection(record != nullptr ? record->connection : nullptr);
  if (slot < 0) {
    return 0;
  }
  const int32_t player = GetSlotPlayer(slot);
  if (MenuLevel != nullptr) {
    MenuLevel->SetPlayerSlotName(player, nullptr);
  }
  return FreeSlot(slot);
}

int32_t YGGame::FreeSlot(int32_t slot) {
  // An index out of range returns 0. Otherwise the slot is freed even if it was already free, and
  // its player number is returned.
  if (slot < 0 || slot >= kSlotCount) {
    return 0;
  }
  PlayerSlots[slot].Taken = false;
  PlayerSlots[slot].Record.reset();
  return GetSlotPlayer(slot);
}

int32_t YGGame::CountTakenSlots() const {
  int32_t taken = 0;
  // Slots without a record, such as the host's, count as taken too.
  for (const YGPlayerSlot& slot : PlayerSlots) {
    taken += slot.Taken ? 1 : 0;
  }
  return taken;
}

YGPlayerSlot* YGGame::ClearSlots() {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    FreeSlot(slot);
  }
  return PlayerSlots;
}

int32_t YGGame::SlotOfConnection(const ConnectionData* connection) const {
  // Returns -1 when nothing matches.
  if (connection == nullptr) {
    return -1;
  }
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (PlayerSlots[slot].Record != nullptr && PlayerSlots[slot].Record->connection == connection) {
      return slot;
    }
  }
  return -1;
}

int32_t YGGame::KickClient(int32_t slot) {
  // Stays 0 for an index out of range.
  int32_t player = 0;
  GuardedNetworkStep("(INT) Unhandled exception during YGGame::KickClient\n", [&] {
    if (slot < 0 || slot >= kSlotCount) {
      return;
    }
    player = GetSlotPlayer(slot);
    if (PlayerSlots[slot].Record != nullptr) {
      // The kick text goes out before the drop, so that the client can still receive it and set
      // Kicked.
      SendKick(player);
      CommsDropClient(PlayerSlots[slot].Record.get());
      FreeSlot(slot);
      LeavePictureExchange(player);
      return;
    }
    FreeSlot(slot);
  });
  return player;
}

// ---- The server search ----

void YGGame::ScanForServers() {
  GuardedNetworkStep("(INT) Unhandled exception during YGGame::ScanForServers\n", [&] {
    // The server list control is cleared by the menus' search.
    ScheduleSearchCommand(*this, kScanFrames);
    CommsScanServers();
  });
}

void YGGame::FindServer(const char* host) {
  GuardedNetworkStep("(INT) Unhandled exception during YGGame::FindServer\n", [&] {
    if (MenuLevel != nullptr) {
      // The list is pruned rather than cleared, because only one host is asked.
      MenuLevel->PruneServerList();
    }
    ScheduleSearchCommand(*this, kFindFrames);
    QueryHost(host);
  });
}

// Sends the same datagrams as FindServer, but prunes nothing and schedules no command to read the
// answers.
void QueryServer(const char* host) { QueryHost(host); }

void JoinServer(ycServerRecord* record) {
  // Armed again, so that the next "1" naming this client sets its number.
  awaitingPlayerNumber = true;
  CommsJoinServer(&GameOrderCallBacks, record);
}

void ServerFound(ycServerRecord* record) {
  GuardedNetworkStep("(INT) Unhandled exception during Comms::ServerFound\n", [&] {
    if (record == nullptr) {
      return;
    }
    // The answer time is a count of milliseconds; one above 2^31 is a
    // negative one, clamped to 0.
    int64_t time = static_cast<int32_t>(record->ping);
    time = std::max<int64_t>(time, 0);
    // Three quarters are kept, using integer division: 400 becomes 400 - 100 = 300, and 2000
    // becomes 1500, which the next line cuts to 999. The record is changed in place before the
    // menus read it.
    time -= time / 4;
    record->ping = static_cast<uint32_t>(std::min<int64_t>(time, kMostAnswerTime));
    if (MenuLevel != nullptr) {
      MenuLevel->UpdateServerRecord(record);
    }
  });
}

void ServerDown(ConnectionData*) {
  GuardedNetworkStep("(INT) Unhandled exception during Comms::ServerDown\n", [&] {
    YGGame* game = Game;
    if (game == nullptr) {
      return;
    }
    YGGameLevel* level = RunningGameLevel();
    if (level != nullptr) {
      level->SetServerDown(true);
    }
    if (MenuLevel != nullptr) {
      // A departure this client asked for shows as ConnectionLeft; anything else shows as a lost
      // server and prunes the server list.
      MenuLevel->ConnectionState =
          game->Leaving ? YGMenuLevel::ConnectionLeft : YGMenuLevel::ConnectionServerLost;
      if (!game->Leaving) {
        MenuLevel->PruneServerList();
      }
    }
    game->Leaving = false;
  });
}

// ---- The lobby ----

bool SetGameServerName(const char* name) {
  // The name is stored even when no server runs, and false then means it was stored but not passed
  // to the comms layer.
  CopyField(serverName, sizeof serverName, name);
  if (CommsServer() == nullptr) {
    return false;
  }
  CommsSetServerName(serverName);
  return true;
}

const char* GameServerName() { return serverName; }

bool AwaitingPlayerNumber() { return awaitingPlayerNumber; }

void UpdateLevel(int32_t player, const char* name) {
  // Sends the program generator's current seed, which the named client adopts in ReadUpdateLevel.
  SendServerText(FormatUpdateLevel(player, ProgramRandom().GetSeed(), name));
}

void SendLevel(int32_t gameType, const char* level) {
  // A null or empty level name sends nothing.
  if (level == nullptr || level[0] == '\0') {
    return;
  }
  SendServerText(FormatLevel(gameType, level));
}

void SendSlotName(int32_t player, const char* name) {
  // The slot index goes on the wire rather than the player number.
  SendServerText(FormatSlotName(PlayerSlotIndex(player), name));
}

void SendGameTypeSettings(int32_t gameType, const uint8_t* block, uint32_t size) {
  SendServerText(FormatGameTypeSettings(gameType, block, size));
}

void SendPauseState(bool pausing) {
  // Only a server announces a pause.
  if (Game != nullptr && Game->Server) {
    SendServerText(FormatPauseState(pausing));
  }
}

void SendKick(int32_t player) { SendServerText(FormatKick(player)); }

void ClientConnect(ycPlayerRecord* record) {
  GuardedNetworkStep("(INT) Unhandled exception during Comms::ClientConnect\n", [&] {
    YGGame* game = Game;
    if (game == nullptr || !game->Server || record == nullptr) {
      return;
    }
    const ycPlayerRecord copy = *record;
    const int32_t player = game->TakeFreeSlot(&copy);
    // Computer players take slots too, so a joining player may find none:
    // it would play number 0 and its record would be kept nowhere.
    if (player == 0) {
      DebugPrint("(INT) Comms: %s finds no free player slot and is turned away\n", copy.name);
      CommsDropClient(record);
      return;
    }
    // The message that names the new player goes out before the level and the settings. Without a
    // menu level, nothing more is sent.
    UpdateLevel(player, copy.name);
    if (MenuLevel == nullptr) {
      return;
    }
    SendLevel(MenuLevel->GameType, MenuLevel->GetSelectedFileName());
    SendGameTypeSettings(MenuLevel->GameType, MenuLevel->GetGameTypeSettings(), MenuLevel->GetGameTypeSettingsSize());
    MenuLevel->SetPlayerSlotName(player, copy.name);
    MenuLevel->PublishServerInfo();
  });
}

void ClientDisconnect(ycPlayerRecord* record) {
  GuardedNetworkStep("(INT) Unhandled exception during Comms::ClientDisconnect\n", [&] {
    YGGame* game = Game;
    if (game == nullptr || !game->Server || record == nullptr) {
      return;
    }
    // A connection that never got a slot stops here, before any slot name or picture exchange is
    // touched.
    const int32_t slot = game->SlotOfConnection(record->connection);
    if (slot < 0) {
      return;
    }
    const int32_t player = game->FreeSlotOf(record);
    CloseConnection(record->connection);
    game->LeavePictureExchange(player);
    // Outside a running game, only the server info is published again. During a game, the leaving
    // player surrenders, unless the server itself is quitting.
    if (MenuLevel == nullptr || MenuLevel->CurrentPage != kRunningGamePage) {
      if (MenuLevel != nullptr) {
        MenuLevel->PublishServerInfo();
      }
      return;
    }
    if (game->Quitting) {
      return;
    }
    if (COrderPackage* surrender = GenerateSurrenderOrder(player)) {
      CommsSend(surrender);
    }
    PlayInterfaceSound("Runaway");
    AnnounceDisconnect(record->name);
  });
}

// Returns -1 when there is no game or the connection holds no slot.
int32_t ConnectionPlayer(ConnectionData* connection) {
  const YGGame* game = Game;
  const int32_t slot = game != nullptr ? game->SlotOfConnection(connection) : -1;
  return slot < 0 ? -1 : GetSlotPlayer(slot);
}

namespace {

void ReceiveText(ycTextBlock* block, int32_t sender) {
  GuardedNetworkStep("(INT) Unhandled exception during Comms::LevelChanged\n", [&] {
    YGGame* game = Game;
    // An empty block returns here, before text[0] is read.
    if (game == nullptr || block == nullptr || block->length == 0 || block->text == nullptr) {
      return;
    }
    std::string level;
    bool hasLevel = false;
    HandleMessage(*game, *block, sender, level, hasLevel);
    // Runs after every message, including refused ones, and passes the block's first character as
    // the kind.
    CloseMessage(*game, level, hasLevel, block->text[0]);
  });
}

}  // namespace

void ReceivePeerTextMessage(ycTextBlock* block, ConnectionData* sender) {
  // Only a server accepts texts from its clients.
  if (Game == nullptr || !Game->Server || block == nullptr || block->length == 0 || block->text == nullptr) {
    return;
  }
  // A client sends the server only its picture and its acknowledgements;
  // the rest (the game's start, a pause, the level) is the server's to say.
  const char kind = block->text[0];
  // The step is the third character, so a text must be longer than two characters to carry one.
  // Kind '6' passes with step '1' or '2', and kind '7' passes only with step '8'.
  const char step = block->length > 2 ? block->text[2] : '\0';
  const bool reply = (kind == '6' && (step == '1' || step == '2')) || (kind == '7' && step == '8');
  if (!reply) {
    DebugPrint("(INT) Comms: a text of kind %c from a client is ignored\n", kind);
    return;
  }
  // A client's own picture travels under its own player number only.
  const int32_t player = ConnectionPlayer(sender);
  // The fifth character is read as a digit, so a picture from player 3 needs '3' there. A
  // connection without a slot gives -1, and no digit matches that.
  if (kind == '6' && (block->length < 5 || block->text[4] - '0' != player)) {
    DebugPrint("(INT) Comms: a picture from the client of player %d in another player's name is ignored\n", player);
    return;
  }
  // An accepted text takes the same path as the server's own texts, with the client's player as
  // the sender.
  ReceiveText(block, player);
}

// A text from the server carries no sender player, so -1 is passed.
void ReceiveTextMessage(ycTextBlock* block) { ReceiveText(block, -1); }
