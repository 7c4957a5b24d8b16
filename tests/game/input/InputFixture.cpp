/*
 * Sets up a single-player game for input tests and records every order that reaches the logic.
 * SetUp rewrites the global archive with fixed pictures, the "qqz" sound and any globalMembers. It
 * then writes the looks archive "resource.lmp" on the first test of the process and restores the
 * saved bytes of that archive on later tests. Play builds a world through the logic's exports,
 * saves it into the level archive, plays the level for one frame and then hooks the comms object.
 * From then on each order passes through RecordAndAccept into the static vector that `recorded`
 * points at, which TakeOrders and TakeAllOrders drain. The payload helpers write little-endian
 * words and flag bytes, the same layout that Delivered::Player reads back.
 */
#include "InputFixture.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "base/LumoMemoryStream.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/CommsFrontEnd.h"
#include "game/YCommsBase.h"
#include "game/YGResourceList.h"
#include "game/YGResourceMove.h"
#include "game/YGResourceNode.h"
#include "game/YGResourceSet.h"
#include "game/YGThingResource.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/ThingInfo.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/Graphics.h"
#include "runtime/RTSWindowProc.h"
#include "support/InjectedInput.h"
#include "tools/ArchiveWriter.h"

namespace input_testing {

namespace {

// The moves a look carries: every move id a unit, building or vehicle of
// the logic plays at the start of a game and in the tests' few frames.
constexpr int32_t kLookMoves = 64;
constexpr int32_t kLookSize = 20;  // pixels

// Points at Play's static order list from the end of Play until TearDown. While it is null,
// RecordAndAccept only forwards orders and records nothing.
std::vector<Delivered>* recorded = nullptr;

// Copies the package's kind and its first Length bytes of Data into a Delivered. It then always
// hands the package on to Comms::AcceptOrder, so the game sees every order as it would without the
// hook. A null package is forwarded but never recorded.
void RecordAndAccept(COrderPackage* package, uint32_t frame) {
  if (recorded != nullptr && package != nullptr) {
    recorded->push_back(
        {package->Kind, std::string(reinterpret_cast<const char*>(package->Data.get()),
                                    static_cast<size_t>(package->Length))});
  }
  Comms::AcceptOrder(package, frame);
}

// Builds the path by plain concatenation of the compound folder and the name. EXPECT_TRUE lets the
// test go on with an empty folder if the lookup fails.
std::string CompoundFile(const std::string& name) {
  char folder[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderCompound, folder));
  return std::string(folder) + name;
}

// The world: the level's map in logic cells, players 1 to 3 and the things.
std::string MakeWorld(int32_t columns, int32_t rows, const std::vector<Placed>& things,
                      std::vector<int32_t>& ids) {
  EXPECT_TRUE(LogicStart());
  // The logic grid is twice as wide and four times as tall as the counts passed in. For example,
  // 10 columns and 10 rows give a logic map of 20 x 40 cells.
  EXPECT_TRUE(LogicCreate(columns * 2, rows * 4));
  for (int32_t player : {1, 2, 3}) {
    EXPECT_TRUE(LogicPlayer(player));
  }
  ids.clear();
  for (const Placed& thing : things) {
    ThingInfo* info = CreateThing(thing.kind, thing.x, thing.y, 0, thing.orientation, thing.owner);
    EXPECT_NE(info, nullptr) << thing.kind;
    // Pushes exactly one id per placed thing, using 0 where creation failed, so ids[n] always
    // stays aligned with things[n].
    ids.push_back(info != nullptr ? info->Tid : 0);
  }
  LumoMemoryStream stream;
  // The stream starts at 64 KiB and grows in 64 KiB steps, so any size of world fits. After
  // LogicSave, position is the number of bytes written.
  EXPECT_TRUE(stream.OpenNew(65536, 1, 0));
  stream.SetGrowth(65536);
  EXPECT_TRUE(LogicSave(&stream));
  // The saved bytes are copied out of the stream's buffer before LogicStop, and they become the
  // level's Cogito member in Play.
  std::string bytes(reinterpret_cast<const char*>(stream.buffer), stream.position);
  LogicStop();
  return bytes;
}

// Writes "resource.lmp": a look for every name, each move in every
// direction one frame of a single-coloured picture.
void WriteLooks(const std::string& path, const std::vector<std::string>& names) {
  std::unique_ptr<LumoGraphicList, tObjectDestroyer> graphics(new LumoGraphicList);
  ArchiveWriter writer(path.c_str());
  for (const std::string& name : names) {
    const std::string pictureName = name + "Picture";
    LumoGraphicNode* picture =
        graphics->ProvideGraphicAt(pictureName.c_str(), -kLookSize / 2, -kLookSize / 2);
    picture->SetData(
        reinterpret_cast<uintptr_t>(CreateGraphic(kLookSize, kLookSize, sRGB{40, 200, 220})));
    std::unique_ptr<YGThingResource, tObjectDestroyer> look(new YGThingResource(name.c_str(), 1));
    // The bench shows only its resting move: nothing can be aimed at it.
    const int32_t moves = name == "SceneBench" ? 1 : kLookMoves;
    for (int32_t move = 0; move < moves; ++move) {
      // Registers one move per id from 0 to moves-1. An ASSERT failure returns from WriteLooks
      // only, which is why SetUp wraps the call in ASSERT_NO_FATAL_FAILURE.
      ASSERT_TRUE(look->AddMove(new YGResourceMove(static_cast<uint16_t>(move), 8, 1, -1, false)));
      for (int32_t direction = 0; direction < 8; ++direction) {
        // Each of the 8 directions gets its own one-frame sequence that shows the same picture.
        auto* sequence = new LumoSequenceList;
        auto* frame = static_cast<LumoSequenceNode*>(sequence->CreateItem());
        frame->SetGraphic(picture);
        sequence->Append(frame);
        ASSERT_TRUE(look->SetSequence(move, direction, 0, sequence));
      }
    }
    // The look is stored as "<name>.ygt". The picture is stored under the same name that the
    // graphic node was given, so the two can be matched by name.
    ASSERT_TRUE(writer.AddObject((name + ".ygt").c_str(), *look));
    ASSERT_TRUE(writer.AddPicture(pictureName.c_str(),
                                  tPicture::Filled(kLookSize, kLookSize, sRGB{40, 200, 220})));
  }
  ASSERT_TRUE(writer.AddBytes("readme", std::string("resources")));
  ASSERT_TRUE(writer.Close());
}

}  // namespace

// Reads the first four payload bytes low byte first, because every helper below puts the player
// word first. For example, bytes 03 00 00 00 give 3. A payload shorter than 4 bytes gives 0.
int32_t Delivered::Player() const {
  if (payload.size() < 4) {
    return 0;
  }
  uint32_t value = 0;
  for (int index = 3; index >= 0; --index) {
    value = (value << 8) | static_cast<uint8_t>(payload[static_cast<size_t>(index)]);
  }
  return static_cast<int32_t>(value);
}

// Stores the low byte first. For example, 258 becomes 02 01 00 00, and a negative value is taken
// as uint32_t, so -1 becomes FF FF FF FF.
std::string Word(int32_t value) {
  std::string bytes(4, '\0');
  for (int index = 0; index < 4; ++index) {
    bytes[static_cast<size_t>(index)] =
        static_cast<char>((static_cast<uint32_t>(value) >> (8 * index)) & 0xFFu);
  }
  return bytes;
}
std::string Flag(bool value) {
  return std::string(1, value ? '\1' : '\0');
}
// Ten bytes: player word, thing word, flag a, flag b.
std::string OnThing(int32_t player, int32_t thing, bool a, bool b) {
  return Word(player) + Word(thing) + Flag(a) + Flag(b);
}
// Fourteen bytes: player word, x word, y word, flag a, flag b.
std::string OnCell(int32_t player, int32_t x, int32_t y, bool a, bool b) {
  return Word(player) + Word(x) + Word(y) + Flag(a) + Flag(b);
}
// Seven bytes: player word, a single group byte, flag a, flag b.
std::string OfGroup(int32_t player, uint8_t group, bool a, bool b) {
  return Word(player) + std::string(1, static_cast<char>(group)) + Flag(a) + Flag(b);
}
// Appends one byte of value 1 after the payload.
std::string Given(const std::string& payload) { return payload + Flag(true); }

// The same order of names is used both for the archive WriteLooks makes and for the resource set
// Play builds.
const std::vector<std::string>& InputTest::LookNames() {
  static const std::vector<std::string> names = {
      "UnitRat",    "UnitRaver",  "UnitSupporter", "UnitSuit",  "UnitPolice",
      "UnitBiker",  "UnitRozav",  "UnitLeader",    "UnitChick", "UnitYobbozer",
      "VehicleCar", "PubRedLion", "ShopCorner",    "SceneBench", "ObstBin",
      "MoveCrate",
      // The buildings with pages of their own.
      "WeaponShop", "DopeHouse", "GirlsClub", "ShackYard", "HotelGrand"};
  return names;
}

void InputTest::SetUp() {
  GameTest::SetUp();
  ASSERT_TRUE(StartProgram());
  // The global archive again, with the level sound of the cheat word "qqz"
  // among the interface's members.
  if (GetCompound() == global) {
    SetCompound(nullptr);
  }
  CloseCompound(global);
  global = nullptr;
  char folder[kMaxPathSize] = "";
  ASSERT_TRUE(GetFolderName(FolderProgram, folder));
  const std::string globalPath = std::string(folder) + "global.lmp";
  {
    ArchiveWriter writer(globalPath.c_str());
    ASSERT_TRUE(writer.AddPicture("mnldscrn", tPicture::Filled(64, 48, sRGB{80, 0, 0})));
    ASSERT_TRUE(writer.AddPicture("MNLDGAUGE", tPicture::Filled(100, 10, sRGB{0, 200, 0})));
    // One second of 16-bit mono sound at 22050 Hz takes 22050 * 2 bytes.
    ASSERT_TRUE(writer.AddSound("qqz", 1, 22050, 16, std::string(22050 * 2, '\x10')));
    // The test's own members are written after the fixed ones. They must already be set when SetUp
    // runs.
    for (const auto& [name, bytes] : globalMembers) {
      ASSERT_TRUE(writer.AddBytes(name.c_str(), bytes));
    }
    ASSERT_TRUE(writer.Close());
  }
  global = OpenCompound(globalPath.c_str(), false);
  ASSERT_NE(global, nullptr);
  SetCompound(global);
  // Every look in "resource.lmp", drawn in one colour, and the level's
  // resource set naming them. The archive is the same for every test: it is
  // made once per process and its bytes written again for each test.
  static std::string looks;
  const std::string resourcePath = CompoundFile("resource.lmp");
  const std::optional<std::string> filePath = platform::MapFileName(resourcePath.c_str());
  ASSERT_TRUE(filePath) << resourcePath;
  // The first test writes the archive and reads the file back into `looks`. Each later test
  // truncates the file and writes those bytes again, so a test that changed the file cannot affect
  // the next one.
  if (looks.empty()) {
    ASSERT_NO_FATAL_FAILURE(WriteLooks(resourcePath, LookNames()));
    std::ifstream made(*filePath, std::ios::binary);
    looks.assign(std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>());
    ASSERT_FALSE(looks.empty()) << *filePath;
  } else {
    std::ofstream copy(*filePath, std::ios::binary | std::ios::trunc);
    copy.write(looks.data(), static_cast<std::streamsize>(looks.size()));
    copy.close();
    ASSERT_FALSE(copy.fail()) << *filePath;
  }
}

void InputTest::TearDown() {
  // After this, any orders delivered during the base teardown are forwarded without being stored.
  recorded = nullptr;
  GameTest::TearDown();
}

void InputTest::Play(const std::vector<Placed>& things) {
  tLevelArchive level = DefaultLevel();
  // The world is built first, which fills ids before any test code can read it.
  level.Cogito = MakeWorld(kColumns, kRows, things, ids);
  std::unique_ptr<YGResourceSet, tObjectDestroyer> set(new YGResourceSet);
  for (const std::string& name : LookNames()) {
    ASSERT_NE(set->Things->FindOrCreate(name.c_str()), nullptr);
  }
  level.ResourceSet = set.get();
  level.Members.insert(level.Members.end(), levelMembers.begin(), levelMembers.end());
  // The edit runs after the defaults, the world and levelMembers are in place, so it can override
  // any of them.
  if (editLevel) {
    editLevel(level);
  }
  WriteLevel(level);
  ASSERT_TRUE(PlayLevel());
  // This frame runs before the hook is installed, so orders from the level's first frame are never
  // recorded.
  Frames(1);
  // Both the order list and the callbacks are static, so the addresses stored in `recorded` and
  // passed to Run outlive this call.
  static std::vector<Delivered> orders;
  orders.clear();
  recorded = &orders;
  static ycOrderCallBacks callbacks{nullptr, &RecordAndAccept};
  ASSERT_NE(CommsObject(), nullptr);
  CommsObject()->Run(&callbacks);
}

YGThing* InputTest::ViewOf(int32_t id) const {
  YGGameLevel* level = Level();
  return level != nullptr ? level->GetThing(id) : nullptr;
}

// Keeps only the orders whose payload names the player, but clears the whole list. Orders of other
// players are therefore dropped and cannot be taken by a later call.
std::vector<Delivered> InputTest::TakeOrders(int32_t player) {
  std::vector<Delivered> taken;
  if (recorded == nullptr) {
    return taken;
  }
  for (const Delivered& order : *recorded) {
    if (order.Player() == player) {
      taken.push_back(order);
    }
  }
  recorded->clear();
  return taken;
}

std::vector<Delivered> InputTest::TakeAllOrders() {
  std::vector<Delivered> taken;
  if (recorded != nullptr) {
    // The swap hands over the whole list and leaves the recorded list empty.
    taken.swap(*recorded);
  }
  return taken;
}

// A logic cell is 20 x 10 pixels, and its centre is offset by (10, 5). For example, cell (50, 100)
// with the viewport origin at (1000, 1000) gives the point (10, 5).
void InputTest::ScreenPointOf(int32_t cellX, int32_t cellY, int32_t& x, int32_t& y) {
  x = cellX * 20 + 10 - View->ViewPort->origin.x;
  y = cellY * 10 + 5 - View->ViewPort->origin.y;
}

// These forward to the injected-input support, which delivers the events to the presented screen.
void InputTest::Send(const platform::Message& message) { testing_support::SendInput(message); }

void InputTest::MouseTo(int32_t x, int32_t y) { testing_support::MouseTo(x, y); }

void InputTest::LeftClick(int32_t x, int32_t y, uint32_t modifiers) { testing_support::LeftClick(x, y, modifiers); }

void InputTest::RightClick(int32_t x, int32_t y, uint32_t modifiers) { testing_support::RightClick(x, y, modifiers); }

}  // namespace input_testing
