#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "base/LumoObject.h"
#include "runtime/Compound.h"
#include "game/YCommsBase.h"
#include "game/YCommsRecords.h"
#include "game/YGSavedGore.h"

struct COrderPackage;
struct ConnectionData;
struct PictureMessage;
class YBKnowledgeListener;
class YBTaskListener;
class YGEventListener;
class YGGame;

// The one game controller, made when the engine is populated and freed with
// it (the pointer is cleared then). Null outside that time.
extern YGGame* Game;

// Raised by the save-game code for a member that cannot be written or read;
// SaveGame and LoadGame turn it into a false result.
class YGSavegameException : public std::exception {
 public:
  const char* what() const noexcept override { return "save game fault"; }
};

// One player slot of a served game: free, the server's own player (taken
// without a record), or a joined client with its record.
struct YGPlayerSlot {
  bool Taken = false;
  std::unique_ptr<ycPlayerRecord> Record;  // null for the server's own player
};

// The game controller. It knows whether this machine plays alone, serves a
// game or is a client of one; it starts and stops the logic, makes the level
// loader and the running game level, switches back to the menus, saves and
// loads games, and receives every callback of the comms layer. The menu
// pages drive it; the running game level sends its orders through it.
class YGGame {
 public:
  static constexpr int32_t kSlotCount = 4;
  static constexpr int32_t kTextSize = 260;

  YGGame();
  // Destroys the three logic listeners.
  virtual ~YGGame();
  YGGame(const YGGame&) = delete;
  YGGame& operator=(const YGGame&) = delete;

  // ---- Game kind ----

  // Single-player from now on; the local player is 1. Answers 1.
  int32_t StartSinglePlayer();
  bool EndSinglePlayer();

  // ---- Running a game ----

  // Installs the order callbacks and runs the comms layer (a client's game
  // starts when the server's latency message arrives).
  void StartGame();
  // Loads the saved game or the level, starts the logic and switches to
  // the level loader.
  bool RunGame();
  // Called by the game level once populated: the listeners, the computer
  // players (single-player), the logic's state, the start view.
  bool StartLogic();
  // A new running game level replaces the old one; the start view is reset.
  void Restart();
  // Stops the logic and drops the loader and the running game level.
  bool Clear();
  bool Stop();
  // Ends the program.
  bool Exit();
  // Back to the menus' page; keepLevel pauses the running game level (its
  // picture becomes the menu background), otherwise it is destroyed.
  bool StartMenu(bool keepLevel, int32_t unused1, int32_t unused2, int32_t page);

  // ---- Save games ----

  // Writes "save\<name>.lmp" under the start-up folder: header, logic,
  // controller and bot list. An existing save is replaced only by a
  // complete one.
  bool SaveGame(uint32_t number, const char* description, const char* name);
  // The same save at a path of its own (a compound archive name).
  bool SaveGameTo(const char* path, uint32_t number, const char* description);
  // Reads a save game or a level archive and prepares the loader so that
  // the game restarts from it.
  bool LoadGame(const char* path);

  // ---- Network games (YGGameNetwork.cpp, YGGamePictures.cpp) ----

  // Back to no game kind: no search, local player 0, every slot free, the
  // picture tables empty, and a client awaits its player number again. The
  // front end knows it as ResetSession. Answers 0.
  int32_t ResetComms();
  int32_t ResetSession();
  // Serves a game under the server name; the server's own player takes
  // slot 0 and plays number 1. False when no server can be made.
  bool StartServer(const char* serverName, const char* playerName);
  bool StopServer();
  // A client of the player name, ready to search and join.
  bool StartClient(const char* playerName);
  bool StopClient();
  // Stops a running server or client.
  void StopNetworkGame();
  // The first free slot takes a copy of the record (none: a computer
  // player); answers the slot's player number, 0 when all four are taken.
  int32_t TakeFreeSlot(const ycPlayerRecord* record);
  // Frees the slot of the record's connection and clears its lobby name;
  // answers its player number, 0 when none holds it.
  int32_t FreeSlotOf(const ycPlayerRecord* record);
  int32_t FreeSlot(int32_t slot);
  int32_t CountTakenSlots() const;
  YGPlayerSlot* ClearSlots();
  // The slot of the client joined on the connection, -1 when none.
  int32_t SlotOfConnection(const ConnectionData* connection) const;
  // Tells a joined client it was kicked and drops it; the slot is freed in
  // every case. Answers the slot's player number.
  int32_t KickClient(int32_t slot);
  // Searches the network (or one host) for servers; the menus' command
  // list reads the answers some frames later.
  void ScanForServers();
  void FindServer(const char* host);
  // Starts the game at once, alone, or first exchanges every player's
  // picture.
  void LaunchMultiPlayerGame();
  // The slots whose player sends a picture: the server's own and the
  // joined clients' (computer players send none).
  int32_t CountPictureSlots() const;
  // The players that send a picture, as bit p for player p.
  uint32_t PictureSenders() const;
  // An exchange message "6" or "7", for this machine's role; on the server
  // `sender` is the client's player (-1: the server's own message).
  void ReceivePictureMessage(const ycTextBlock& block, int32_t sender = -1);
  void ClientPictureStep(const PictureMessage& message);
  void ServerPictureStep(const PictureMessage& message, int32_t sender);
  void ClientDeliveryStep(const PictureMessage& message);
  void ServerDeliveryStep(const PictureMessage& message, int32_t sender);
  // The server's exchange goes on as far as the answers in allow.
  void AdvancePictureRounds();
  // One delivery round: the next chunk of every picture; false when
  // nothing more is to be sent (the exchange ended or stalls).
  bool SendDeliveryRound();
  // On the server: the player left (or was kicked) while pictures travel;
  // the exchange no longer waits for it.
  void LeavePictureExchange(int32_t player);

  // ---- Fields ----

  std::unique_ptr<uint8_t[]> LogicBlock;           // the raw "cogito" member
  std::unique_ptr<uint8_t[]> ComputerPlayerBlock;  // the raw "MasterMind" member, or none
  std::unique_ptr<uint8_t[]> BotBlock;             // the raw "BotList" member, or none
  uint32_t LogicBlockSize = 0;
  uint32_t ComputerPlayerBlockSize = 0;
  uint32_t BotBlockSize = 0;
  // The gore decals of the save LoadGame read (none for a level, or a save
  // without them); the game level puts them on its ground as it starts.
  std::vector<saved_gore::Decal> SavedGore;
  // The view position to scroll to when the logic starts; -1, -1 is the
  // local player's start position.
  int32_t StartViewX = -1;
  int32_t StartViewY = -1;
  int32_t LocalPlayer = 0;
  YGPlayerSlot PlayerSlots[kSlotCount];
  char ServerPlayerName[kTextSize] = "";
  // The logic listeners, owned (the logic only lists them).
  std::unique_ptr<YGEventListener, tObjectDestroyer> EventListener;
  std::unique_ptr<YBKnowledgeListener, tObjectDestroyer> KnowledgeListener;
  std::unique_ptr<YBTaskListener, tObjectDestroyer> TaskListener;
  char AnnouncedLevel[kTextSize] = "";
  char LevelName[kTextSize] = "";
  char LevelFile[kTextSize] = "";
  char SavedGame[kTextSize] = "";  // empty when a level is started fresh
  bool SinglePlayer = false;
  bool Server = false;
  bool Client = false;
  bool Leaving = false;
  LumoObject* SearchCommand = nullptr;  // the pending server search, a command of the menus' list
  bool Quitting = false;
  // Set when the menus restart the running level; the level flow reads it.
  bool Restarting = false;
  // Set by LoadGame when the loader already held the level read.
  bool KeptLoadedLevel = false;
  // A client's game ended: set when its statistics show, as its client
  // session is stopped; a new game clears them.
  bool GameEnded = false;
  bool ClientEnded = false;

 private:
  // Makes the listener when missing and registers it with the logic.
  void RegisterListeners();
  void FreeBlocks();
  // Destroys the loader's controller and bot list and lets the listeners
  // forget them: they hold the logic's records of its things, so they go
  // while those still exist.
  void DropComputerPlayers();
};

// Reads one member of a save archive whole into a new block (the old one
// is freed); a missing or short member raises YGSavegameException.
bool ReadGameEntry(const char* member, CompoundHandle archive, std::unique_ptr<uint8_t[]>& block, uint32_t& size);

// The logic player number of a lobby slot: 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 5,
// and 6, 7, 8, 9 for the picture slots 4 to 7; 0 outside 0..7.
int32_t GetSlotPlayer(int32_t slot);

// Hands an order to the comms layer, which owns it from then on; false for
// none.
bool SendOrder(COrderPackage* package);

// ---- The order callbacks of a running exchange ----

// Runs the game (RunGame) when the exchange starts.
void StartGameFromComms();
namespace Comms {
// Applies one order of a complete frame; a run-away order in the lobby's
// in-game page adds its player's line to the chat.
void AcceptOrder(COrderPackage* package, uint32_t frame);
}  // namespace Comms

// The record of the two, installed by StartGame.
extern ycOrderCallBacks GameOrderCallBacks;
