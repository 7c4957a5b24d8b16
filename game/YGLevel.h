#pragma once

#include <cstdint>
#include <memory>

#include "framework/LumoLevel.h"
#include "runtime/Compound.h"

class LumoFileStream;
class LumoGraphicNode;
class LumoPage;
class LumoStream;
class YBBotList;
class YBMasterMind;
class YG2DSoundController;
class YGDynamicResourceController;
class YGGoreResourceSet;
class YGLevel;
class YGResourceSet;
class YGSelectionResource;
class YGTileSet;
class YLKnowledgeMap;

// ---- Program-wide pointers of the running game ----

// The level loader: the loading-screen level that read the level archive and
// stays alive while the game runs, holding the map, the tiles, the start
// positions, the raw logic and computer-player blocks and the interface
// lists. Set and cleared by the game object.
extern YGLevel* LevelLoader;
// The seat the person at this machine plays, as the level loader has it;
// 0 when no level is loaded.
int32_t LoadedLocalPlayer();
// Plays one of the loader's interface sounds (not positional); a sound the
// data lacks plays nothing.
void PlayInterfaceSound(const char* name);
// The running game level (a YGGameLevel), the loader's successor; set and
// cleared by the game object. Null when there is none.
extern LumoLevel* GameLevel;
// The level's thing resources, loaded from the archive's "ResourceSet".
extern YGResourceSet* LevelResourceSet;
// The gore splashes and the selection circles, made when loading is done.
extern YGGoreResourceSet* GoreResourceSet;
extern YGSelectionResource* SelectionResource;
// The loader's sound list, positional: the running level plays through it.
extern YG2DSoundController* SoundController;
// The loading screen's CD track, counted 1, 2, 3, 4, 1, ... over the
// program's loads.
extern uint32_t LoadingTrack;

// The loading-screen level that reads a level archive (a compound archive
// beside the resource archive "resource.lmp"), shows the phases and a gauge,
// and when done makes the level's resource tables and switches to the running
// game level.
//
// Everything in the archive is untrusted: the map is checked against its
// member before anything is allocated, text lines are bounded, member names
// composed from the level text are bounded, and every missing or damaged
// member is reported while the load goes on.
class YGLevel : public LumoLevel {
 public:
  static constexpr int32_t kMaxPlayers = 8;
  static constexpr int32_t kLineSize = 260;  // every level text line and path
  // The gauge's measure of the interface resources before they are walked.
  static constexpr int32_t kInterfaceEstimate = 45378642;
  // Gauge amounts: per tile, and per graphic, sound and graphic-node file on
  // top of their bytes.
  static constexpr int64_t kTileAmount = 3350;
  static constexpr int64_t kGraphicAmount = 150;
  static constexpr int64_t kSoundAmount = 100;
  static constexpr int64_t kGraphicNodeAmount = 350;
  // Compound file kinds the interface walk knows.
  static constexpr int32_t kGraphicKind = 6;
  static constexpr int32_t kSoundKind = 7;
  static constexpr int32_t kGraphicNodeKind = 16;
  // The third per-player value when the level text gives none.
  static constexpr int32_t kDefaultThirdValue = 1000;

  YGLevel();
  ~YGLevel() override;

  const char* GetClassName() const override;
  // The loading screen: the background "mnldscrn" (with the level number
  // for a "lev..." name) and the gauge "MNLDGAUGE".
  void OnPopulate() override;
  // Places the gauge on the loading screen.
  void OnPopulateLoader() override;
  // Runs LoadLevel on the level file path.
  void OnPreLoadSource() override;
  // The level's selection, dynamic and gore resources; then the switch to
  // the running game level.
  void OnPostPopulate() override;
  // Frees what the loader read; the resource set goes before the level's
  // own lists, whose graphics and sounds its entries point at.
  void OnFree() override;
  // A positional sound list, made the program-wide sound controller.
  LumoSoundList* CreateSoundList() override;

  // ---- Loading ----

  // Reads the level archive at path; always true (every failure is
  // reported and the load goes on).
  bool LoadLevel(const char* path);

  // The readers of the archive's members, each usable on its own stream.
  // "map": the size, the tile count and the cells; false (logged, the map
  // stays 0 x 0) for a header that is short or cells the stream does not
  // hold.
  bool ReadMap(LumoStream* stream);
  // "level": the background colour and up to eight player groups, each
  // player's state from its "%s%d" member of the archive (none: no state).
  void ReadLevelText(LumoStream* stream, CompoundHandle archive);
  // Walks the members of the archive into the interface lists (made when
  // missing), skipping menu ("mn") and tutorial ("tut") members.
  void LoadInterface(CompoundHandle archive);

  // ---- Computer players ----

  // Makes the bot list and the controller anew. The controller comes from
  // block (the level's computer-player block when block is null); size 0
  // leaves an empty bot list and no controller. The bots are the saved
  // bot list when botList holds one; otherwise each player's bot from the
  // level's bot block, an empty bot (logged) where that is missing or does
  // not load. False (logged, with no controller and an empty bot list) when
  // the controller's block or a saved bot list given does not load: the
  // game is not played with its computer players stripped.
  bool CreateBots(const uint8_t* block, uint32_t size, const uint8_t* botList = nullptr, uint32_t botListSize = 0);

  // ---- Queries ----

  // The player's start cell; -1, -1 outside 0..PlayerCount - 1.
  void GetStartPosition(int32_t player, int32_t& x, int32_t& y) const;
  int32_t GetMapWidth() const;
  int32_t GetMapHeight() const;
  // False without a knowledge map; else whether the cell is not occupied.
  bool IsCellFree(int32_t x, int32_t y) const;
  // Whether any of the 2 x 4 knowledge cells of the map cell is water;
  // false outside the map.
  bool IsCellFlagged(int32_t x, int32_t y) const;
  void SetKnowledgeMap(YLKnowledgeMap* map);

  // The level name (owned copy) and the archive's path (at most 259
  // characters kept).
  void SetLevelName(const char* name);
  void SetLevelFilePath(const char* path);

  // ---- Fields ----

  int32_t LocalPlayer = 0;
  int32_t MapWidth = 0;  // cells
  int32_t MapHeight = 0;
  std::unique_ptr<uint16_t[]> Map;  // MapWidth x MapHeight tile numbers, row by row
  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> GoreSet;        // program-wide while it lives
  std::unique_ptr<YGSelectionResource, tObjectDestroyer> SelectionSet;  // program-wide while it lives
  std::unique_ptr<YGTileSet, tObjectDestroyer> TileSet;
  YLKnowledgeMap* KnowledgeMap = nullptr;          // not owned
  std::unique_ptr<uint8_t[]> LogicBlock;           // the raw "cogito" member
  std::unique_ptr<uint8_t[]> ComputerPlayerBlock;  // the raw "MasterMind" member
  std::unique_ptr<uint8_t[]> BotBlocks[kMaxPlayers];
  uint32_t LogicBlockSize = 0;
  uint32_t ComputerPlayerBlockSize = 0;
  uint32_t BotBlockSizes[kMaxPlayers] = {};
  std::unique_ptr<LumoGraphicList, tObjectDestroyer> InterfaceGraphics;
  std::unique_ptr<LumoSoundList, tObjectDestroyer> InterfaceSounds;
  LumoGraphicNode* Minimap = nullptr;  // a node of the level's graphic list
  int32_t PlayerCount = 0;
  std::unique_ptr<YBBotList, tObjectDestroyer> BotList;        // made by CreateBots
  std::unique_ptr<YBMasterMind, tObjectDestroyer> MasterMind;  // made by CreateBots
  char* LevelName = nullptr;            // owned
  char LevelFilePath[kLineSize] = "";
  uint32_t BackgroundColour = 0;  // GetColor of the level text's colour
  bool SinglePlayer = false;
  int32_t StartX[kMaxPlayers] = {};
  int32_t StartY[kMaxPlayers] = {};
  int32_t ThirdValues[kMaxPlayers] = {};

  // The tile count "map" gave (the tile set is made with it).
  int32_t TileCount = 0;

 private:
  // The caption line of the loading screen and a pass so that it shows.
  void ShowCaption(const char* text);
  void RunEnginePass();
  // Reads a whole member of the archive into a block; false when missing
  // (found false) or short.
  bool ReadMemberBlock(CompoundHandle archive, const char* name, std::unique_ptr<uint8_t[]>& block,
                       uint32_t& size, bool& found);
  void ReadPlayerState(int32_t player, const char* typeWord, CompoundHandle archive);
  void LoadTiles();
  void LoadMinimap();
  void FreeMap();
  void FreeBlocks();
  // The gauge's progress moved on by amount (clamped to the gauge).
  void AdvanceGauge(int64_t amount);

  LumoPage* Caption = nullptr;    // an item of the loading screen, only while loading
  int64_t InterfaceProgress = 0;  // what the interface walk used of the gauge
  // What this level made program-wide; freed with it.
  std::unique_ptr<YGResourceSet, tObjectDestroyer> ResourceSet;
  std::unique_ptr<YGDynamicResourceController, tObjectDestroyer> DynamicController;
};
