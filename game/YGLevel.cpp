/*
 * Reads a level archive behind a loading screen and keeps what it read for the running game.
 * OnPopulate picks the screen's background and gauge, and OnPreLoadSource runs LoadLevel.
 * LoadLevel reads the map, the resource set, the tiles, the minimap, the player text and states
 * and the raw logic blocks, then walks the interface resources, updating a caption and the gauge
 * between engine passes. OnPostPopulate makes the selection, dynamic and gore resources and asks
 * the engine for the game level. The program-wide pointers are set here, and OnFree clears each
 * one only while it still points at this level's object.
 */
#include "game/YGLevel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "base/DebugFormat.h"
#include "base/LumoFileStream.h"
#include "base/TextUtils.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGauge.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoPage.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/ResourceForms.h"
#include "game/YG2DSoundController.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGResourceSet.h"
#include "game/YGSelectionResource.h"
#include "game/YGTileSet.h"
#include "navigation/YLKnowledgeMap.h"
#include "runtime/CdAudio.h"
#include "runtime/Graphics.h"
#include "runtime/Sounds.h"

YGLevel* LevelLoader = nullptr;
LumoLevel* GameLevel = nullptr;
YGResourceSet* LevelResourceSet = nullptr;
YGGoreResourceSet* GoreResourceSet = nullptr;
YGSelectionResource* SelectionResource = nullptr;
YG2DSoundController* SoundController = nullptr;
uint32_t LoadingTrack = 0;

int32_t LoadedLocalPlayer() { return LevelLoader != nullptr ? LevelLoader->LocalPlayer : 0; }

void PlayInterfaceSound(const char* name) {
  if (LevelLoader == nullptr || !LevelLoader->InterfaceSounds) {
    return;
  }
  auto* sound = dynamic_cast<LumoSoundNode*>(LevelLoader->InterfaceSounds->FindByName(name));
  // A node of another class, a missing name or a node with no data plays nothing.
  if (sound != nullptr && sound->Data != 0) {
    sound->Play(nullptr);
  }
}

namespace {

using FileStreamPointer = std::unique_ptr<LumoFileStream, tObjectDestroyer>;

// The map header: width, height and tile count, two bytes each.
constexpr int64_t kMapHeaderBytes = 6;
// Each map cell is two bytes on disk. The same factor also weighs map cells and graphic pixels on
// the gauge.
constexpr int64_t kCellBytes = 2;

constexpr const char* kLoaderGauge = "MNLDGAUGE";
constexpr const char* kLoaderBackground = "mnldscrn";

// The loading screen's place for a 640 x 480 layout centred on the screen.
int32_t CentredX(int32_t screenWidth, int32_t x) { return (screenWidth - 640) / 2 + x; }
// For a 1024 x 768 screen, y 418 becomes (768 - 480) / 2 + 418 = 562. A screen smaller than the
// layout gives a negative offset.
int32_t CentredY(int32_t screenHeight, int32_t y) { return (screenHeight - 480) / 2 + y; }

// Stops at the prefix's end. A shorter text meets its terminator against a nonzero prefix
// character and fails there, so it is never read past its end. An empty prefix always matches.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

// The member name without its extension.
std::string BaseName(const char* member) {
  std::string name = member;
  // Only the last dot counts: "a.b.c" gives "a.b", and a name without a dot comes back whole.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  // Checking equal lengths first turns the prefix test into a whole-name, case-insensitive
  // comparison.
  return a.size() == b.size() && StartsWithNoCase(a.c_str(), b.c_str());
}

// Positions the stream on the archive's member; false when it is missing.
bool OpenMember(LumoFileStream& stream, CompoundHandle archive, const char* name) {
  // The lookup's offset and size are not used here. A null archive fails before the lookup, and
  // the open must return the same handle to count as success.
  uint32_t offset = 0;
  uint32_t size = 0;
  return archive != nullptr && LookupCompound(archive, name, offset, size) != nullptr &&
         stream.OpenCompoundEntry(archive) == archive;
}

int64_t GraphicBytes(const LumoGraphicNode* node) {
  // The product is taken in 64 bits: a 640 x 480 node weighs 614400. A null node weighs 0.
  return node != nullptr ? int64_t{node->Width} * node->Height * kCellBytes : 0;
}

}  // namespace

YGLevel::YGLevel() = default;

YGLevel::~YGLevel() {
  FreeCharStr(LevelName);
}

const char* YGLevel::GetClassName() const { return "YGLevel"; }

void YGLevel::SetLevelName(const char* name) { SetCharStr(LevelName, name); }

void YGLevel::SetLevelFilePath(const char* path) {
  // The "%s" format keeps percent signs in a path literal, and a null path is stored as empty.
  std::snprintf(LevelFilePath, sizeof LevelFilePath, "%s", path != nullptr ? path : "");
}

// ---- The loading screen ----

void YGLevel::OnPopulate() {
  LumoLevel::OnPopulate();
  char background[32] = "";
  // The plain background, kept when the name carries no number.
  std::snprintf(background, sizeof background, "%s", kLoaderBackground);
  const char* name = LevelName != nullptr ? LevelName : "";
  const size_t length = std::strlen(name);
  // "lev..." names show the loading screen of their number: the last digit,
  // plus ten when a "1" stands before it. A name that does not end in a
  // digit has no number and shows the plain screen.
  if (StartsWithNoCase(name, "lev") && length > 3 && std::isdigit(static_cast<unsigned char>(name[length - 1]))) {
    // "lev12" ends in '2' with '1' before it, giving 12; "lev23" gives 3, because only a '1' adds
    // ten. The length check keeps name[length - 2] inside the name.
    int32_t number = name[length - 1] - '0';
    if (name[length - 2] == '1') {
      number += 10;
    }
    // The number is padded to two digits: 7 gives the screen name with "07" appended.
    std::snprintf(background, sizeof background, "%s%02d", kLoaderBackground, number);
  }
  // Without an engine the screen is taken as 640 x 480, so both centring offsets are zero.
  const int32_t screenWidth = Engine != nullptr ? Engine->ScreenWidth : 640;
  const int32_t screenHeight = Engine != nullptr ? Engine->ScreenHeight : 480;
  PreLoadSource(nullptr, background, CentredX(screenWidth, 99), CentredY(screenHeight, 418), kLoaderGauge,
                LumoGauge::FromLeft, nullptr);
}

void YGLevel::OnPopulateLoader() {
  if (LoaderGauge != nullptr && Engine != nullptr) {
    // The same layout point the gauge was placed at in OnPopulate, recomputed for the current
    // screen size.
    LoaderGauge->MoveTo(CentredX(Engine->ScreenWidth, 99), CentredY(Engine->ScreenHeight, 418));
  }
}

void YGLevel::OnPreLoadSource() { LoadLevel(LevelFilePath); }

LumoSoundList* YGLevel::CreateSoundList() {
  // A failed allocation returns null and leaves any earlier SoundController in place.
  auto* controller = new (std::nothrow) YG2DSoundController;
  if (controller != nullptr) {
    SoundController = controller;
  }
  return controller;
}

void YGLevel::RunEnginePass() {
  if (Engine != nullptr) {
    Engine->Timer();
  }
}

void YGLevel::ShowCaption(const char* text) {
  // The caption page is made on first use and only when the loader cell exists. If appending
  // fails, the page is destroyed, and a later call tries again.
  if (Caption == nullptr && LoaderCell != nullptr) {
    auto* page = new (std::nothrow) LumoPage;
    if (page != nullptr && LoaderCell->Append(page) == nullptr) {
      DestroyObject(page);
      page = nullptr;
    }
    if (page != nullptr) {
      sRGB black{};
      // The engine's font writes white on the black line.
      page->Define(0, 0, LoaderCell->Width, 20, black, nullptr, true);
      Caption = page;
    }
  }
  if (Caption != nullptr) {
    // Clearing first makes each caption replace the last one.
    Caption->ClearPage();
    Caption->PrintText(text);
  }
  DebugPrint("(INT) Loader: %s\n", text);
  // The pass runs even without a caption, so the gauge still redraws.
  RunEnginePass();
}

void YGLevel::AdvanceGauge(int64_t amount) { AdvanceLoaderGauge(amount); }

// ---- The loader ----

bool YGLevel::LoadLevel(const char* path) {
  // A null path becomes empty. Opening it then fails and is only logged.
  const char* levelPath = path != nullptr ? path : "";
  LoadingTrack = LoadingTrack % 4 + 1;
  PlayCDAudio(LoadingTrack, LoadingTrack);

  ShowCaption("Loading...");

  // Remembered so that it is current again before the interface walk and before the archives
  // close.
  CompoundHandle previous = GetCompound();
  CompoundPointer resources(OpenCompound("resource", false));
  if (!resources) {
    ErrorPrint("Couldn't open resource.lmp. Your installation may be wrong.");
  }
  // The resource archive is current while the map and the resource set are read. The handle is set
  // even when the open failed.
  SetCompound(resources.get());

  // A missing level archive is only logged. Every later member read fails on the null handle, and
  // the level loads empty.
  CompoundPointer archive(OpenCompound(levelPath, false));
  if (!archive) {
    DebugPrint("Couldn't open level compound %s.lmp\n", levelPath);
  }
  // One stream is reused for the "map", "ResourceSet" and "level" members in turn.
  FileStreamPointer stream(new (std::nothrow) LumoFileStream);
  if (LoaderGauge != nullptr) {
    LoaderGauge->SetMinimum(0);
    LoaderGauge->SetMaximum(kInterfaceEstimate);
  }

  ShowCaption("Map...");
  FreeMap();
  if (!stream || !OpenMember(*stream, archive.get(), "map")) {
    DebugPrint("Level file %s is corrupt. It contains no map file\n", levelPath);
  } else if (!ReadMap(stream.get())) {
    DebugPrint("Header of map in level %s is corrupt.\n", levelPath);
  }
  // A 100 x 80 map with 500 tiles adds 100 * 80 * 2 + 3350 * 500 = 1,691,000. After a failed map
  // read, width and tile count are 0 and nothing is added. The tile part matches what LoadTiles
  // advances per tile.
  RaiseLoaderGaugeMaximum(int64_t{MapWidth} * MapHeight * kCellBytes + kTileAmount * TileCount);

  ShowCaption("Resource...");
  ResourceSet.reset();
  // The global is cleared with the old set so it never points at freed memory while the new one
  // loads.
  LevelResourceSet = nullptr;
  if (!stream || !OpenMember(*stream, archive.get(), "ResourceSet")) {
    DebugPrint("Level file %s is corrupt. It contains no resource file\n", levelPath);
  } else {
    LumoObject* loaded = LoadObject(stream.get(), nullptr);
    // An object of any other class fails the cast and is destroyed below. The global is then set
    // to null.
    ResourceSet.reset(dynamic_cast<YGResourceSet*>(loaded));
    if (!ResourceSet) {
      DestroyObject(loaded);
      DebugPrint("Resource in level %s is corrupt.\n", levelPath);
    }
    LevelResourceSet = ResourceSet.get();
  }
  // The tiles, the minimap and the block members are read while the level archive is current.
  SetCompound(archive.get());

  ShowCaption("Tiles...");
  LoadTiles();

  ShowCaption("Minimap...");
  LoadMinimap();

  ShowCaption("Players...");
  if (!stream || !OpenMember(*stream, archive.get(), "level")) {
    DebugPrint("(INT) Couldn't find level text in level %s\n", levelPath);
  } else {
    ReadLevelText(stream.get(), archive.get());
  }
  ComputerPlayerBlock.reset();
  ComputerPlayerBlockSize = 0;
  // Only single-player loads keep the controller block. Otherwise it stays empty, and CreateBots
  // with no block of its own makes no controller.
  if (SinglePlayer) {
    bool found = false;
    if (!ReadMemberBlock(archive.get(), "MasterMind", ComputerPlayerBlock, ComputerPlayerBlockSize, found)) {
      DebugPrint(found ? "(INT) Couldn't read MasterMind from level %s\n"
                       : "(INT) Couldn't find MasterMind in level %s\n",
                 levelPath);
    }
  }
  SetCompound(previous);

  // The interface's graphics and sounds come from the archive that was
  // current before the load: the global one. Its menu ("mn...") and
  // tutorial ("tut...") members are left to their screens; the level
  // archive's own members are never walked here.
  ShowCaption("Interface...");
  // With a null previous compound, LoadInterface only makes the lists.
  LoadInterface(previous);

  bool found = false;
  // Read even after the switch back, since the archive handle stays open until the end. This block
  // is read whatever the player mode.
  if (!ReadMemberBlock(archive.get(), "cogito", LogicBlock, LogicBlockSize, found)) {
    DebugPrint(found ? "(INT) Couldn't read cogito from level %s\n" : "(INT) Couldn't find cogito in level %s\n",
               levelPath);
  }

  DebugPrint("*** Loader spend %ld progress on interface resources it used to be %ld\n",
             static_cast<long>(InterfaceProgress), static_cast<long>(kInterfaceEstimate));
  ShowCaption("Starting...");
  RunEnginePass();
  // The stream goes before the archives it may still be opened on.
  stream.reset();
  // The archives close here; the current compound is the remembered one
  // again, so closing forgets nothing current.
  archive.reset();
  resources.reset();
  // Only forgets the page; the page stays an item of the loader cell.
  Caption = nullptr;
  return true;
}

bool YGLevel::ReadMap(LumoStream* stream) {
  // Freeing first means every false return leaves a 0 x 0 map with no tiles.
  FreeMap();
  if (stream == nullptr) {
    return false;
  }
  int16_t width = 0;
  int16_t height = 0;
  int16_t tiles = 0;
  if (!stream->ReadShortInt(width) || !stream->ReadShortInt(height) || !stream->ReadShortInt(tiles)) {
    return false;
  }
  // The three values are unsigned on disk.
  const int64_t mapWidth = static_cast<uint16_t>(width);
  // A stored -1 reads as 65535, so a 65535 x 65535 header asks for about 8.6 GB of cells. The next
  // check refuses that unless the member really holds it.
  const int64_t mapHeight = static_cast<uint16_t>(height);
  const int64_t cells = mapWidth * mapHeight;
  // A header can announce up to 4 G cells; only cells the member holds are
  // allocated and read.
  const int64_t remaining = stream->GetBytesRemaining();
  // A negative remaining count is refused as well.
  if (remaining < 0 || cells * kCellBytes > remaining) {
    return false;
  }
  // At least one element is allocated, so a 0 x 0 map still gets a non-null array.
  std::unique_ptr<uint16_t[]> map(new (std::nothrow) uint16_t[static_cast<size_t>(std::max<int64_t>(cells, 1))]);
  if (!map) {
    return false;
  }
  for (int64_t index = 0; index < cells; ++index) {
    int16_t value = 0;
    if (!stream->ReadShortInt(value)) {
      // A short read returns here. The partly filled array is freed, and the fields stay as
      // FreeMap left them.
      return false;
    }
    map[static_cast<size_t>(index)] = static_cast<uint16_t>(value);
  }
  // Fields are set only after every cell has been read.
  Map = std::move(map);
  MapWidth = static_cast<int32_t>(mapWidth);
  MapHeight = static_cast<int32_t>(mapHeight);
  TileCount = static_cast<uint16_t>(tiles);
  return true;
}

void YGLevel::LoadTiles() {
  TileSet.reset();
  // Without a graphic list no tile is provided and the gauge is not advanced. Index 7 is named
  // "TILE0007".
  for (int32_t index = 0; index < TileCount && GraphicList; ++index) {
    char name[16] = "";
    std::snprintf(name, sizeof name, "TILE%04d", static_cast<int>(index));
    GraphicList->ProvideGraphic(name);
    AdvanceGauge(kTileAmount);
    // An engine pass after every hundredth tile keeps the screen alive during long tile loads.
    if ((index + 1) % 100 == 0) {
      RunEnginePass();
    }
  }
  // The tile set is made even with zero tiles or no graphic list. A failed allocation leaves
  // TileSet null.
  auto* tiles = new (std::nothrow) YGTileSet;
  TileSet.reset(tiles);
  if (tiles != nullptr) {
    tiles->Create(TileCount);
  }
}

void YGLevel::LoadMinimap() {
  Minimap = nullptr;
  if (!GraphicList) {
    return;
  }
  LumoGraphicNode* node = GraphicList->ProvideGraphic("minimap");
  // A node with no data is destroyed before the other source is tried.
  if (node == nullptr || node->Data == 0) {
    DestroyObject(node);
    // The other source: a stored graphic node when the list reads images,
    // an image when it reads stored nodes. The list's own choice is kept
    // for everything after.
    const bool allowStored = (GraphicList->Flags & LumoGraphicList::kAllowStoredFlag) != 0;
    GraphicList->SetAllowStored(!allowStored);
    node = GraphicList->ProvideGraphic("minimap");
    GraphicList->SetAllowStored(allowStored);
  }
  // May be null when neither source gives the minimap.
  Minimap = node;
}

void YGLevel::ReadLevelText(LumoStream* stream, CompoundHandle archive) {
  PlayerCount = 0;
  // Defaults to no players and a mid-grey background, kept when the text or its colour line is
  // missing.
  BackgroundColour = GetColor(128, 128, 128);
  if (stream == nullptr) {
    return;
  }
  char line[kLineSize] = "";
  stream->ReadLine(line, kLineSize);
  stream->ReadLine(line, kLineSize);
  // The first two lines are skipped; only the third is parsed as the colour, and only when it
  // holds three integers.
  stream->ReadLine(line, kLineSize);
  int red = 0;
  int green = 0;
  int blue = 0;
  if (std::sscanf(line, "%d %d %d", &red, &green, &blue) == 3) {
    BackgroundColour = GetColor(static_cast<uint32_t>(red), static_cast<uint32_t>(green),
                                static_cast<uint32_t>(blue));
  }
  for (int32_t player = 0; player < kMaxPlayers; ++player) {
    // Each player is a group of three lines: one not used, the type word, then the coordinates. A
    // read of zero bytes stops the loop only when the stream failed, so an empty line still starts
    // a group.
    if (stream->ReadLine(line, kLineSize) == 0 && stream->IsFailed()) {
      break;
    }
    char typeWord[kLineSize] = "";
    if (stream->ReadLine(typeWord, kLineSize) == 0 && stream->IsFailed()) {
      // A group cut off before its type word names no player.
      break;
    }
    stream->ReadLine(line, kLineSize);
    int x = 0;
    int y = 0;
    int third = kDefaultThirdValue;
    // Missing numbers keep their defaults: "12 7" gives x 12, y 7 and the third value 1000.
    std::sscanf(line, "%d %d %d", &x, &y, &third);
    StartX[player] = x;
    StartY[player] = y;
    ThirdValues[player] = third;
    // Counts groups of unknown types too, so their seats keep start positions.
    PlayerCount = player + 1;
    // A prefix match: "Player2" also makes this seat the local player. The seat is set on the
    // loader when there is one, else on this level.
    if (std::strncmp(typeWord, "Player", 6) == 0) {
      (LevelLoader != nullptr ? LevelLoader : this)->LocalPlayer = player;
    } else if (std::strncmp(typeWord, "Bot", 3) == 0 || std::strncmp(typeWord, "Police", 6) == 0) {
      // Reading the state moves the archive file; the text goes on where
      // it stood.
      const int32_t position = stream->GetPosition();
      ReadPlayerState(player, typeWord, archive);
      stream->SetPosition(position);
    } else {
      DebugPrint("(INT)Unknown player type %s\n", typeWord);
    }
  }
}

void YGLevel::ReadPlayerState(int32_t player, const char* typeWord, CompoundHandle archive) {
  BotBlocks[player].reset();
  BotBlockSizes[player] = 0;
  char member[kLineSize] = "";
  // The whole type line forms the name, so "Bot" for player 3 gives "Bot3", and any trailing text
  // on the line stays in the name.
  const int written = std::snprintf(member, sizeof member, "%s%d", typeWord, static_cast<int>(player));
  // The type word may fill a whole line: a name that would be cut names
  // some other member, so the player gets no state.
  if (written < 0 || written >= static_cast<int>(sizeof member)) {
    DebugPrint("(INT) The state name of player %i is too long\n", static_cast<int>(player));
    return;
  }
  bool found = false;
  if (!ReadMemberBlock(archive, member, BotBlocks[player], BotBlockSizes[player], found)) {
    DebugPrint(found ? "(INT) Couldn't read %s from level %s\n" : "(INT) Couldn't find %s in level %s\n", member,
               LevelFilePath);
  }
}

bool YGLevel::ReadMemberBlock(CompoundHandle archive, const char* name, std::unique_ptr<uint8_t[]>& block,
                              uint32_t& size, bool& found) {
  // Outputs are cleared first, so every false return leaves an empty block.
  block.reset();
  size = 0;
  found = false;
  uint32_t offset = 0;
  uint32_t memberSize = 0;
  if (archive == nullptr || LookupCompound(archive, name, offset, memberSize) == nullptr) {
    return false;
  }
  // Found is set as soon as the name exists, so callers can tell a missing member from one that
  // fails to read.
  found = true;
  FileStreamPointer stream(new (std::nothrow) LumoFileStream);
  if (!stream || stream->OpenCompoundEntry(archive) != archive) {
    return false;
  }
  // The archive checked every member against its file when it was opened,
  // so the size is no more than the file holds.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[std::max<uint32_t>(memberSize, 1)]);
  // A zero-size member allocates one byte, reads nothing and succeeds with size 0.
  if (!bytes || (memberSize > 0 && !stream->ReadBlock(bytes.get(), memberSize))) {
    return false;
  }
  block = std::move(bytes);
  size = memberSize;
  return true;
}

void YGLevel::LoadInterface(CompoundHandle archive) {
  // The lists are made once and kept across loads; only OnFree releases them.
  if (!InterfaceGraphics) {
    InterfaceGraphics.reset(new (std::nothrow) LumoGraphicList);
  }
  if (!InterfaceSounds) {
    InterfaceSounds.reset(new (std::nothrow) LumoSoundList);
  }
  InterfaceProgress = 0;
  if (archive == nullptr || !InterfaceGraphics || !InterfaceSounds) {
    return;
  }
  const int64_t maximum = LoaderGauge != nullptr ? LoaderGauge->Maximum : kInterfaceEstimate;
  // With the estimate as maximum the step is 45378642 / 400 = 113446 units.
  const int64_t refreshStep = maximum / 400;
  int64_t shown = 0;
  const int32_t count = GetCompoundCount(archive);
  for (int32_t index = 0; index < count; ++index) {
    char member[kCompoundNameSize + 1] = "";
    const int32_t kind = GetCompoundInfo(archive, index, member);
    if (StartsWithNoCase(member, "mn") || StartsWithNoCase(member, "tut")) {
      continue;
    }
    const std::string name = BaseName(member);
    if (kind == kGraphicKind) {
      // A graphic with a graphic-node file right behind it comes with that.
      char next[kCompoundNameSize + 1] = "";
      // The last member has no successor, so its kind reads as 0.
      const int32_t nextKind = index + 1 < count ? GetCompoundInfo(archive, index + 1, next) : 0;
      // The graphic is skipped; the node member right after it loads under the same base name on
      // the next pass.
      if (nextKind == kGraphicNodeKind && SameNameNoCase(BaseName(next), name)) {
        continue;
      }
      InterfaceGraphics->SetAllowStored(false);
      InterfaceProgress += GraphicBytes(InterfaceGraphics->ProvideGraphic(name.c_str())) + kGraphicAmount;
    } else if (kind == kSoundKind) {
      auto* sound = dynamic_cast<LumoSoundNode*>(InterfaceSounds->GetLoaded(name.c_str()));
      const int64_t size =
          sound != nullptr ? std::max<int32_t>(GetSoundSize(reinterpret_cast<SoundHandle>(sound->Data)), 0) : 0;
      InterfaceProgress += size * 2 + kSoundAmount;
    } else if (kind == kGraphicNodeKind) {
      InterfaceGraphics->SetAllowStored(true);
      InterfaceProgress += GraphicBytes(InterfaceGraphics->ProvideGraphic(name.c_str())) + kGraphicNodeAmount;
      // Put back to images only, the default the graphic branch also sets.
      InterfaceGraphics->SetAllowStored(false);
    } else {
      continue;
    }
    // The gauge moves only once the unshown progress exceeds the step. Progress after the last
    // refresh is never added to the gauge.
    if (InterfaceProgress - shown > refreshStep) {
      AdvanceGauge(InterfaceProgress - shown);
      shown = InterfaceProgress;
      RunEnginePass();
    }
  }
}

// ---- Post-populating ----

void YGLevel::OnPostPopulate() {
  LumoLevel::OnPostPopulate();
  std::unique_ptr<YGSelectionResource, tObjectDestroyer> selection(new YGSelectionResource);
  selection->Create(2, 1, 10);
  SelectionSet = std::move(selection);
  // The globals point at objects this level owns, so OnFree clears them again.
  SelectionResource = SelectionSet.get();

  DynamicController.reset(new YGDynamicResourceController);
  DynamicController->MakeCurrent();

  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> gore(new YGGoreResourceSet(2));
  gore->Create();
  GoreSet = std::move(gore);
  GoreResourceSet = GoreSet.get();

  SetCloseMode(3);
  // The switch happens only when the game level is already set.
  if (GameLevel != nullptr && Engine != nullptr) {
    Engine->RequestLevel(GameLevel);
  }
}

// ---- Queries ----

void YGLevel::GetStartPosition(int32_t player, int32_t& x, int32_t& y) const {
  if (player < 0 || player >= PlayerCount || player >= kMaxPlayers) {
    x = -1;
    y = -1;
    return;
  }
  x = StartX[player];
  y = StartY[player];
}

int32_t YGLevel::GetMapWidth() const { return MapWidth; }
int32_t YGLevel::GetMapHeight() const { return MapHeight; }

bool YGLevel::IsCellFree(int32_t x, int32_t y) const {
  return KnowledgeMap != nullptr && !KnowledgeMap->IsOccupied(x, y);
}

bool YGLevel::IsCellFlagged(int32_t x, int32_t y) const {
  // The bounds use the map size in cells, not the knowledge map's own size.
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight || KnowledgeMap == nullptr) {
    return false;
  }
  // Map cell (3, 2) covers knowledge columns 6 and 7 and rows 8 through 11.
  for (int32_t row = 4 * y; row < 4 * y + 4; ++row) {
    for (int32_t column = 2 * x; column < 2 * x + 2; ++column) {
      if ((KnowledgeMap->GetCell(column, row) & YLKnowledgeMap::kWater) != 0) {
        return true;
      }
    }
  }
  return false;
}

void YGLevel::SetKnowledgeMap(YLKnowledgeMap* map) { KnowledgeMap = map; }

// ---- Freeing ----

void YGLevel::FreeMap() {
  Map.reset();
  MapWidth = 0;
  MapHeight = 0;
  TileCount = 0;
}

void YGLevel::FreeBlocks() {
  LogicBlock.reset();
  LogicBlockSize = 0;
  ComputerPlayerBlock.reset();
  ComputerPlayerBlockSize = 0;
  for (int32_t player = 0; player < kMaxPlayers; ++player) {
    BotBlocks[player].reset();
    BotBlockSizes[player] = 0;
  }
}

void YGLevel::OnFree() {
  BotList.reset();
  MasterMind.reset();
  DynamicController.reset();
  // Each global is cleared only while it still names this level's object, so one set by another
  // level stays.
  if (LevelResourceSet == ResourceSet.get()) {
    LevelResourceSet = nullptr;
  }
  // Before the level's lists: the set's entries point at their nodes.
  ResourceSet.reset();
  if (GoreResourceSet == GoreSet.get()) {
    GoreResourceSet = nullptr;
  }
  GoreSet.reset();
  if (SelectionResource == SelectionSet.get()) {
    SelectionResource = nullptr;
  }
  SelectionSet.reset();
  FreeMap();
  TileSet.reset();
  // Not owned here; the graphic list that provided it frees it.
  Minimap = nullptr;
  InterfaceSounds.reset();
  InterfaceGraphics.reset();
  FreeBlocks();
  if (SoundController != nullptr && static_cast<LumoSoundList*>(SoundController) == SoundList.get()) {
    SoundController = nullptr;
  }
  if (LevelLoader == this) {
    LevelLoader = nullptr;
  }
  // The base class frees last, after everything that points into its lists.
  LumoLevel::OnFree();
}
