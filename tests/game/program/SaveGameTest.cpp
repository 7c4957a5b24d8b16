#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/menus/YGProfileList.h"
#include "base/LumoFileStream.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskWait.h"
#include "framework/LumoEngine.h"
#include "SpriteFixture.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGPendingOrders.h"
#include "game/YGResourceSet.h"
#include "game/YGSavedGore.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "logic/core/LogicLifecycle.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"
#include "tools/ArchiveWriter.h"

namespace game_testing {
namespace {

// The file of a Windows-style name of the game, as this system stores it.
std::string SystemPath(const std::string& name) {
  std::string path = name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
  for (char& character : path) {
    if (character == '\\') {
      character = '/';
    }
  }
  return path;
}

std::string FileBytes(const std::string& name) {
  std::ifstream file(SystemPath(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& name) { return std::ifstream(SystemPath(name)).good(); }

// A member of an archive, whole.
std::string MemberBytes(const std::string& archiveName, const char* member) {
  CompoundHandle archive = OpenCompound(archiveName.c_str(), false);
  EXPECT_NE(archive, nullptr) << archiveName;
  if (archive == nullptr) {
    return "";
  }
  std::string bytes;
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive, member, offset, size) != nullptr) {
    std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
    if (stream->OpenCompoundEntry(archive) == archive) {
      bytes.resize(size);
      EXPECT_TRUE(size == 0 || stream->ReadBlock(bytes.data(), size));
    }
  }
  CloseCompound(archive);
  return bytes;
}

// The object of a record, and how many bytes it took.
LumoObject* LoadBytes(std::string bytes, uint32_t& used) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 0));
  LumoObject* object = LoadObject(&stream, nullptr);
  used = static_cast<uint32_t>(stream.GetPosition());
  return object;
}

class SaveGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
    WriteLevel(DefaultLevel());
  }

  // Plays the save (or level archive) of that path again.
  bool Reload(const std::string& path) {
    std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
    Game->RunGame();
    return PulseUntilRunning();
  }

  // A save archive of the members given (name, bytes), in the save folder.
  static std::string WriteSave(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& members) {
    char folder[kMaxPathSize] = "";
    EXPECT_TRUE(GetFolderName(FolderProgram, folder));
    CreateFolder((std::string(folder) + "save").c_str());
    ArchiveWriter writer(SavePath(name).c_str());
    for (const auto& [member, bytes] : members) {
      EXPECT_TRUE(writer.AddBytes(member.c_str(), bytes));
    }
    EXPECT_TRUE(writer.Close());
    return SavePath(name);
  }
};

// The local player's start cell (50, 100) is the pixel (1010, 1005): the
// view of 800 x 600 is centred on it.
constexpr int32_t kStartLeft = 1010 - 400;
constexpr int32_t kStartTop = 1005 - 300;

// The start cell comes from the level text: any number is kept inside the
// world (2,400 x 1,600 pixels).
TEST_F(SaveGameTest, LevelArchivePutsTheViewOnTheStartPosition) {
  struct Case {
    int32_t cellX, cellY, left, top;
  };
  const Case cases[] = {
      {kStartX, kStartY, kStartLeft, kStartTop},
      {2147483647, 2147483647, 2400 - 800, 1600 - 600},
      {-2147483647, -5, 0, 0},
  };
  int32_t number = 0;
  for (const Case& test : cases) {
    tLevelArchive level = DefaultLevel();
    level.Players[1].StartX = test.cellX;
    level.Players[1].StartY = test.cellY;
    // A level of its own name each: the loader keeps a level it holds.
    const std::string name = "start" + std::to_string(number++);
    WriteLevel(level, name.c_str());
    ASSERT_TRUE(PlayLevel(name.c_str())) << test.cellX;
    ASSERT_NE(View, nullptr);
    EXPECT_EQ(View->ViewPort->origin.x, test.left) << test.cellX;
    EXPECT_EQ(View->ViewPort->origin.y, test.top) << test.cellX;
    Game->StartMenu(false, 0, 0, 1);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  }
}

TEST_F(SaveGameTest, HeaderAndMembersAreWrittenInOrder) {
  ASSERT_TRUE(PlayLevel());
  Frames(2);
  ASSERT_TRUE(Game->SaveGame(7, "before the match", "slot1"));
  const std::string path = SavePath("slot1");

  const std::string header = MemberBytes(path, "save");
  const std::string expected = std::string("arena\r\n") + std::string("\0\0\0\7", 4) + "before the match\r\n" +
                               std::to_string(kStartLeft) + " " + std::to_string(kStartTop) + "\r\n";
  ASSERT_EQ(header.size(), expected.size() + 10);
  EXPECT_EQ(header.substr(0, expected.size()), expected);

  CompoundHandle archive = OpenCompound(path.c_str(), false);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(GetCompoundCount(archive), 6);
  CloseCompound(archive);

  // Each member holds exactly what its reader takes: its size is what was
  // written.
  uint32_t used = 0;
  std::unique_ptr<LumoObject, tObjectDestroyer> controller(LoadBytes(MemberBytes(path, "MasterMind"), used));
  EXPECT_NE(dynamic_cast<YBMasterMind*>(controller.get()), nullptr);
  EXPECT_EQ(used, MemberBytes(path, "MasterMind").size());
  std::unique_ptr<LumoObject, tObjectDestroyer> bots(LoadBytes(MemberBytes(path, "BotList"), used));
  EXPECT_EQ(used, MemberBytes(path, "BotList").size());
  auto* list = dynamic_cast<YBBotList*>(bots.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 3);
  std::string cogito = MemberBytes(path, "cogito");
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenBuffer(cogito.data(), static_cast<uint32_t>(cogito.size()), 1, 0));
  EXPECT_TRUE(LogicLoad(&stream));
  const std::string orders = MemberBytes(path, "orders");
  std::vector<ycPackagePointer> read;
  EXPECT_TRUE(pending_orders::Decode(reinterpret_cast<const uint8_t*>(orders.data()),
                                     static_cast<uint32_t>(orders.size()), "slot1", read));
  // The ground is clean: the member counts no decal.
  const std::string gore = MemberBytes(path, "gore");
  std::vector<saved_gore::Decal> decals;
  EXPECT_TRUE(saved_gore::Decode(reinterpret_cast<const uint8_t*>(gore.data()), static_cast<uint32_t>(gore.size()),
                                 "slot1", decals));
  EXPECT_TRUE(decals.empty());
}

TEST_F(SaveGameTest, SaveOfTheLoadedLevelKeepsItsResources) {
  ASSERT_TRUE(PlayLevel());
  Frames(2);
  ASSERT_TRUE(Game->SaveGame(1, "kept", "keep"));
  YGLevel* loader = LevelLoader;
  YGResourceSet* resources = LevelResourceSet;
  // The level played some frames; the save goes into a new one that has
  // played none yet.
  ASSERT_GT(Running()->FrameCounter, 0u);
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", SavePath("keep").c_str());
  Game->RunGame();
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(Running()->FrameCounter, 0u);
  ASSERT_TRUE(PulseUntilRunning());
  EXPECT_EQ(LevelLoader, loader);
  EXPECT_EQ(LevelResourceSet, resources);
  EXPECT_EQ(LogCount("(INT) Loader: Loading..."), 1u);
  EXPECT_EQ(View->ViewPort->origin.x, kStartLeft);
  EXPECT_EQ(View->ViewPort->origin.y, kStartTop);
}

TEST_F(SaveGameTest, SavingOverAFileReplacesItWhole) {
  const std::string path = WriteSave("over", {{"junk", std::string(50000, 'j')}, {"save", "old"}});
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(Game->SaveGame(2, "new", "over"));
  CompoundHandle archive = OpenCompound(path.c_str(), false);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(GetCompoundCount(archive), 6);
  EXPECT_EQ(GetCompoundIndexOf(archive, "junk"), -1);
  CloseCompound(archive);
  EXPECT_NE(MemberBytes(path, "save").find("new\r\n"), std::string::npos);
  // As large as a save made where there was none.
  ASSERT_TRUE(Game->SaveGame(2, "new", "fresh"));
  EXPECT_EQ(FileBytes(path).size(), FileBytes(SavePath("fresh")).size());
}

TEST_F(SaveGameTest, SaveFailingMidwayLeavesTheOldFile) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(Game->SaveGame(1, "first", "slot"));
  const std::string path = SavePath("slot");
  const std::string before = FileBytes(path);
  ASSERT_FALSE(before.empty());
  LogicStop();  // the logic's state can no longer be written
  EXPECT_FALSE(Game->SaveGame(2, "second", "slot"));
  EXPECT_TRUE(LogHas("(INT) Couldn't write cogito to game "));
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_FALSE(FileExists(path + ".tmp"));
}

// The archive is built under the temporary's name with ".new": a folder
// standing there (with a file in it, so it is not cleared away) keeps the
// temporary from ever being made.
TEST_F(SaveGameTest, SaveWhoseTemporaryCannotBeMadeLeavesTheOldFileAndLogsNoFailedDelete) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(Game->SaveGame(1, "first", "slot"));
  const std::string path = SavePath("slot");
  const std::string before = FileBytes(path);
  std::filesystem::create_directories(std::filesystem::path(SystemPath(path + ".tmp.new")) / "in the way");
  EXPECT_FALSE(Game->SaveGame(2, "second", "slot"));
  EXPECT_TRUE(LogHas("(INT) Couldn't open game "));
  EXPECT_FALSE(LogHas("RemoveFile() Cannot delete file"));
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(SaveGameTest, LoadedSaveGivesTheSavedBots) {
  ASSERT_TRUE(PlayLevel());
  YBBot* bot = LevelLoader->BotList->GetBot(2);
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(bot->AddTask(new YBTaskWait), nullptr);
  ASSERT_EQ(bot->GetTaskCount(), 1);
  ASSERT_TRUE(Game->SaveGame(1, "bots", "bots"));
  ASSERT_TRUE(Reload(SavePath("bots")));
  YBBot* loaded = LevelLoader->BotList->GetBot(2);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetTaskCount(), 1);
  EXPECT_NE(dynamic_cast<YBTaskWait*>(loaded->GetTask(0)), nullptr);
  EXPECT_EQ(LevelLoader->MasterMind->GetBots(), LevelLoader->BotList.get());
  EXPECT_FALSE(LogHas("Couldn't load the saved bot list"));
}

TEST_F(SaveGameTest, SaveWithoutControllerAndBotsLoadsWithoutTheirState) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(Game->SaveGame(1, "full", "full"));
  const std::string full = SavePath("full");
  const std::string path =
      WriteSave("partial", {{"save", MemberBytes(full, "save")}, {"cogito", MemberBytes(full, "cogito")}});
  ASSERT_TRUE(Reload(path));
  EXPECT_EQ(Game->ComputerPlayerBlockSize, 0u);
  EXPECT_EQ(Game->BotBlockSize, 0u);
  // The level's own computer players play.
  ASSERT_NE(LevelLoader->BotList, nullptr);
  EXPECT_EQ(LevelLoader->BotList->Count, 3);
  EXPECT_EQ(LevelLoader->BotList->GetBot(2)->GetTaskCount(), 0);
  Frames(2);
  EXPECT_EQ(Engine->Level, GameLevel);
}

TEST_F(SaveGameTest, SaveWithoutCogitoFails) {
  // The whole header (the literal's NUL bytes kept), and no "cogito".
  static constexpr char kHeader[] = "arena\r\n\0\0\0\1x\r\n0 0\r\n";
  const std::string header(kHeader, sizeof kHeader - 1);
  const std::string path = WriteSave("nologic", {{"save", header}});
  EXPECT_FALSE(Game->LoadGame(path.c_str()));
  EXPECT_TRUE(LogHas("(INT) Couldn't find cogito in game "));
  EXPECT_FALSE(Game->LoadGame(SavePath("missing").c_str()));
  EXPECT_TRUE(LogHas("(INT) Couldn't open savegame "));
}

// A header cut short anywhere, or with a line that is not whole, fails the
// load: nothing of it is played.
TEST_F(SaveGameTest, HeaderCutShortFailsTheLoad) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(Game->SaveGame(1, "whole", "whole"));
  const std::string cogito = MemberBytes(SavePath("whole"), "cogito");
  const std::string number("\0\0\0\1", 4);
  struct Case {
    const char* name;
    std::string header;
  };
  const Case cases[] = {
      {"nolineend", "botle"},
      {"emptyname", "\r\n" + number + "x\r\n0 0\r\n"},
      {"nonumber", "arena\r\n\0\0"},
      {"nodescription", "arena\r\n" + number},
      {"descriptioncut", "arena\r\n" + number + "before the"},
      {"noview", "arena\r\n" + number + "x\r\n"},
      {"viewcut", "arena\r\n" + number + "x\r\n0 0"},
      {"viewwords", "arena\r\n" + number + "x\r\nleft top\r\n"},
      {"longname", std::string(400, 'a') + "\r\n" + number + "x\r\n0 0\r\n"},
  };
  for (const Case& test : cases) {
    const std::string path = WriteSave(test.name, {{"save", test.header}, {"cogito", cogito}});
    EXPECT_FALSE(Game->LoadGame(path.c_str())) << test.name;
    EXPECT_NE(std::string(Game->LevelName), "botle") << test.name;
  }
  EXPECT_EQ(LogCount("(INT) Couldn't read save from game "), std::size(cases));
  // The whole header of the same save loads.
  const std::string path = WriteSave(
      "good", {{"save", "arena\r\n" + number + "x\r\n0 0\r\n"}, {"cogito", cogito}});
  EXPECT_TRUE(Game->LoadGame(path.c_str()));
}

TEST_F(SaveGameTest, BotGroupWithoutItsMemberGetsAnEmptyBot) {
  tLevelArchive level = DefaultLevel();
  level.Players[2].State.clear();
  WriteLevel(level, "nobot");
  ASSERT_TRUE(PlayLevel("nobot"));
  EXPECT_TRUE(LogHas("(INT)Couldn't load bot 2\n"));
  YBBot* bot = LevelLoader->BotList->GetBot(2);
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->GetTaskCount(), 0);
}

TEST_F(SaveGameTest, LevelWithoutOrWithDamagedCogitoReturnsToTheMainMenu) {
  struct Case {
    const char* name;
    std::string cogito;
  };
  const Case cases[] = {{"nocogito", ""}, {"damaged", std::string(300, '\x5A')}};
  // The player has a profile: the main menu shows rather than the identity page.
  MenuLevel->ProfileList->CreateProfile();
  for (const Case& test : cases) {
    tLevelArchive level = DefaultLevel();
    level.Cogito = test.cogito;
    WriteLevel(level, test.name);
    MenuLevel->ShowPage(1);
    BeginLevel(test.name);
    for (int32_t pulse = 0; pulse < 30 && (Engine->Level != MenuLevel || MenuLevel->CurrentPage != 5); ++pulse) {
      Pulse();
    }
    EXPECT_EQ(Engine->Level, MenuLevel) << test.name;
    EXPECT_EQ(MenuLevel->CurrentPage, 5) << test.name;
    EXPECT_EQ(GameLevel, nullptr) << test.name;
    Game->Clear();
  }
}


// The level's own gore set finds no pictures here: one is made in code for
// the test, kind 1 a red and kind 2 a grey splash of (9 + 2 s) x (5 + s)
// pixels at step s. The loader, which keeps the level it holds across a
// load of its save, keeps the set as the program-wide one.
class TestGoreSet {
 public:
  TestGoreSet() : before(GoreResourceSet), set(new YGGoreResourceSet(2)) {
    for (int32_t kind = 1; kind <= 2; ++kind) {
      for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
        LumoGraphicNode* graphic = framework_testing::MadeGraphic(
            9 + 2 * step, 5 + step, kind == 1 ? sRGB{20, 10, static_cast<uint8_t>(150 + 10 * step)} : sRGB{90, 90, 90});
        graphics.emplace_back(graphic);
        set->Append(new YGGoreResource(graphic));
      }
    }
    GoreResourceSet = set.get();
  }
  ~TestGoreSet() { GoreResourceSet = before; }
  TestGoreSet(const TestGoreSet&) = delete;
  TestGoreSet& operator=(const TestGoreSet&) = delete;

 private:
  YGGoreResourceSet* before;
  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> set;
  std::vector<std::unique_ptr<LumoGraphicNode, tObjectDestroyer>> graphics;
};

// The ground the view holds, pixel by pixel.
std::vector<uint32_t> GroundPixels() {
  std::vector<uint32_t> pixels;
  if (TileLayer == nullptr || TileLayer->TileGraphic == nullptr || TileLayer->TileGraphic->Surface() == nullptr) {
    ADD_FAILURE() << "no ground";
    return pixels;
  }
  GraphicHandle surface = TileLayer->TileGraphic->Surface()->Graphic();
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(surface, width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels.push_back(GetGraphicPixel(surface, x, y));
    }
  }
  return pixels;
}

// Blood and debris of a fight on the ground in view, saved: the loaded game
// shows the same ground, pixel for pixel, with the same decals under it. A
// save of an earlier build (no "gore") loads with a clean ground; a damaged
// "gore" fails the load whole, logged, and the game played goes on as it was.
TEST_F(SaveGameTest, ALoadedGameShowsTheBloodOnTheSavedGround) {
  ASSERT_TRUE(PlayLevel());
  TestGoreSet gore;
  Frames(2);
  const std::vector<uint32_t> clean = GroundPixels();
  YGGameLevel* level = Running();
  ASSERT_NE(level, nullptr);
  for (int32_t hit = 0; hit < 12; ++hit) {
    level->AddGore(kStartX - 6 + hit, kStartY - 3 + (hit * 5) % 7, 1 + hit % 3 / 2, 0.15f + 0.06f * hit);
  }
  level->AddGore(kStartX, kStartY, 1, 0.9f);
  const std::vector<uint32_t> bloody = GroundPixels();
  ASSERT_FALSE(bloody == clean);
  const std::vector<saved_gore::Decal> decals = saved_gore::Collect(GoreMap);
  ASSERT_GT(decals.size(), 3u);
  ASSERT_TRUE(Game->SaveGame(1, "blood", "blood"));
  const std::string path = SavePath("blood");

  ASSERT_TRUE(Reload(path));
  ASSERT_NE(Running(), level);
  EXPECT_EQ(saved_gore::Collect(GoreMap), decals);
  EXPECT_TRUE(GroundPixels() == bloody);

  std::vector<std::pair<std::string, std::string>> members;
  for (const char* member : {"save", "cogito", "MasterMind", "BotList", "orders"}) {
    members.emplace_back(member, MemberBytes(path, member));
  }
  ASSERT_TRUE(Reload(WriteSave("older", members)));
  EXPECT_TRUE(saved_gore::Collect(GoreMap).empty());
  EXPECT_TRUE(GroundPixels() == clean);

  // Cut short: the last decal lacks its type.
  std::string cut = MemberBytes(path, "gore");
  cut.resize(cut.size() - 4);
  members.emplace_back("gore", cut);
  const std::string damaged = WriteSave("damaged", members);
  YGGameLevel* playing = Running();
  EXPECT_FALSE(Game->LoadGame(damaged.c_str()));
  EXPECT_TRUE(LogHas("(INT) The gore of game " + damaged + " counts "));
  EXPECT_TRUE(Game->SavedGore.empty());
  EXPECT_EQ(Running(), playing);
}

}  // namespace
}  // namespace game_testing
