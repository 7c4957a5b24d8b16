/*
 * Fixture code for tests that run the whole program. StartProgram writes the configuration,
 * initializes the runtime with ConstructGame and DestructGame, and pulses until the menu level is
 * current. It then feeds an activate and a mouse move through the message queue and writes the
 * global and resource archives. Levels are built as tLevelArchive values (DefaultLevel takes its
 * logic state from MakeCogito) and written by WriteLevel. PlayLevel then starts one and pulses
 * until it is running, and TearDown stops the logic and comms and closes the global archive that
 * StartProgram opened.
 */
#include "GameFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "logic/core/LogicLifecycle.h"
#include "platform/Audio.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "tools/ArchiveWriter.h"

namespace game_testing {

namespace {

sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

std::string FolderFile(tFolderType folder, const std::string& name) {
  char path[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(folder, path));
  return std::string(path) + name;
}

// The configuration as the harness writes it: sections of "entry=value".
void WriteConfiguration(const char* fileName, const std::map<std::string, std::string>& settings) {
  // Each key is "section/entry", so "Video/Width" becomes "Width=value" under "[Video]". A key
  // without a slash gives npos, making both the section and the entry the whole key. std::map
  // writes the sections in sorted order.
  std::map<std::string, std::string> sections;
  for (const auto& [key, value] : settings) {
    const size_t slash = key.find('/');
    sections[key.substr(0, slash)] += key.substr(slash + 1) + "=" + value + "\n";
  }
  std::ofstream file(fileName, std::ios::binary);
  for (const auto& [section, entries] : sections) {
    file << "[" << section << "]\n" << entries;
  }
}

// 20 seconds of one value: no track ends while a test runs.
void AddDiscTracks() {
  for (int track = 1; track <= 9; ++track) {
    platform::testing::CdTestTrack audio;
    audio.format = platform::PcmFormat(1, 8000, 16);
    // 8000 samples a second at 2 bytes for 20 seconds is 320000 bytes, each byte the track's
    // number.
    audio.data.assign(8000 * 2 * 20, static_cast<uint8_t>(track));
    platform::testing::AddCdTrack(std::move(audio));
  }
}

}  // namespace

// Only the bytes written, up to position, are returned, not the buffer's full grown size.
std::string ObjectBytes(LumoObject& object) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(4096, 1, 0));
  stream.SetGrowth(4096);
  EXPECT_TRUE(object.SaveObject(&stream, 0));
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

// The logic map is two cells per column and four per row, as in the game's map cells. It gets
// players 1 to 3 and one UnitSupporter each for players 1 and 2, and the logic is stopped again
// once it is saved.
std::string MakeCogito(int32_t columns, int32_t rows) {
  EXPECT_TRUE(LogicStart());
  EXPECT_TRUE(LogicCreate(columns * 2, rows * 4));
  for (int32_t player : {1, 2, 3}) {
    EXPECT_TRUE(LogicPlayer(player));
  }
  EXPECT_NE(CreateThing("UnitSupporter", 50, 100, 0, 0, 1), nullptr);
  EXPECT_NE(CreateThing("UnitSupporter", 20, 20, 0, 0, 2), nullptr);
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(65536, 1, 0));
  stream.SetGrowth(65536);
  EXPECT_TRUE(LogicSave(&stream));
  std::string bytes(reinterpret_cast<const char*>(stream.buffer), stream.position);
  LogicStop();
  return bytes;
}

void GameTest::SetUp() {
  FrameworkTest::SetUp();
  AddDiscTracks();
}

// The global archive is unset as the current compound before it is closed, so no current handle is
// left pointing at a closed archive.
void GameTest::TearDown() {
  LogicStop();
  CommsDestroy();
  if (GetCompound() == global) {
    SetCompound(nullptr);
  }
  if (global != nullptr) {
    CloseCompound(global);
    global = nullptr;
  }
  FrameworkTest::TearDown();
  LoadingTrack = 0;
}

bool GameTest::StartProgram() {
  WriteConfiguration(kStartRecord.configurationName, Profile());
  if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr ||
      MenuLevel == nullptr) {
    return false;
  }
  if (!Pulse() || Engine->Level != MenuLevel) {
    return false;
  }
  // The queued messages are taken and dispatched here, one by one, until the queue is empty.
  platform::testing::InjectMessage({platform::MessageKind::Activate, 1});
  // The pointer rests mid-screen, away from the scroll strips.
  platform::testing::InjectMessage({platform::MessageKind::MouseMove, 0, kScreenWidth / 2, kScreenHeight / 2, 0});
  platform::Message taken;
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
  RTS().surfacesValid = true;

  {
    // The archive must be closed, at the end of this block, before it is reopened below as the
    // current compound.
    ArchiveWriter writer(FolderFile(FolderProgram, "global.lmp").c_str());
    EXPECT_TRUE(writer.AddPicture("mnldscrn", tPicture::Filled(64, 48, Rgb(0, 0, 80))));
    EXPECT_TRUE(writer.AddPicture("MNLDGAUGE", tPicture::Filled(100, 10, Rgb(0, 200, 0))));
    EXPECT_TRUE(writer.Close());
  }
  global = OpenCompound(FolderFile(FolderProgram, "global.lmp").c_str(), false);
  EXPECT_NE(global, nullptr);
  SetCompound(global);
  // StartProgram's result is whether this resource archive closed.
  ArchiveWriter resources(FolderFile(FolderCompound, "resource.lmp").c_str());
  EXPECT_TRUE(resources.AddBytes("readme", std::string("resources")));
  return resources.Close();
}

tLevelArchive GameTest::DefaultLevel() {
  tLevelArchive level;
  level.Width = kColumns;
  level.Height = kRows;
  level.Cells.assign(static_cast<size_t>(kColumns) * kRows, 0);
  level.Tiles.push_back(tPicture::Filled(40, 40, Rgb(0, 160, 0)));
  // The minimap has one pixel per logic cell, matching MakeCogito's map size.
  level.Minimap = tPicture::Filled(kColumns * 2, kRows * 4, Rgb(0, 0, 255));
  std::unique_ptr<YBBot, tObjectDestroyer> bot(new YBBot);
  level.Players = {{"Police", 0, 0, 7, ""},
                   {"Player", kStartX, kStartY, 1000, ""},
                   {"Bot", 20, 20, 1000, ObjectBytes(*bot)}};
  level.Cogito = MakeCogito(kColumns, kRows);
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
  level.MasterMind = ObjectBytes(*controller);
  return level;
}

void GameTest::WriteLevel(const tLevelArchive& level, const char* name) {
  const std::string path = FolderFile(FolderCompound, std::string(name) + ".lmp");
  ASSERT_TRUE(WriteLevelArchive(path.c_str(), level));
}

void GameTest::BeginLevel(const char* name) {
  Game->StartSinglePlayer();
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", name);
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", name);
  // Save-loading tests write a path into SavedGame before RunGame, so it is emptied here for a
  // fresh level.
  Game->SavedGame[0] = '\0';
  if (MenuLevel != nullptr) {
    MenuLevel->GameMode = gameMode;
  }
  Game->StartGame();
}

// The check comes before each pulse, so a running level returns true without pulsing. The final
// check covers the last pulse: with pulses 3 there are three pulses and four checks. "Running"
// also needs the level to hold at least one object.
bool GameTest::PulseUntilRunning(int32_t pulses) {
  for (int32_t pulse = 0; pulse < pulses; ++pulse) {
    if (GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0) {
      return true;
    }
    Pulse();
  }
  return GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0;
}

bool GameTest::PlayLevel(const char* name, int32_t pulses) {
  BeginLevel(name);
  return PulseUntilRunning(pulses);
}

// The same check-then-pulse order as PulseUntilRunning, but it waits only for the given level to
// be current.
bool GameTest::PulseUntilCurrent(LumoLevel* level, int32_t pulses) {
  for (int32_t pulse = 0; pulse < pulses; ++pulse) {
    if (Engine->Level == level) {
      return true;
    }
    Pulse();
  }
  return Engine->Level == level;
}

void GameTest::Frames(int32_t count) {
  for (int32_t frame = 0; frame < count; ++frame) {
    Pulse();
  }
}

// Saves go under the program folder's "save" subfolder, joined with a backslash, as name.lmp.
std::string GameTest::SavePath(const std::string& name) {
  return FolderFile(FolderProgram, "save\\" + name + ".lmp");
}

}  // namespace game_testing
