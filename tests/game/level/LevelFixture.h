#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGLevel.h"
#include "game/YGResourceMove.h"
#include "game/YGResourceNode.h"
#include "game/YGResourceList.h"
#include "game/YGResourceSet.h"
#include "game/YGThingResource.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/Graphics.h"
#include "support/DebugLogReader.h"
#include "tools/LevelArchiveWriter.h"

namespace level_testing {

inline sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

inline std::string Log() { return testing_support::ReadDebugLog(); }

inline size_t LogCount(const std::string& text) {
  const std::string log = Log();
  size_t found = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    ++found;
  }
  return found;
}

inline std::string ProgramFile(const std::string& name) {
  char folder[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderProgram, folder));
  return std::string(folder) + name;
}

inline std::string CompoundFile(const std::string& name) {
  char folder[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderCompound, folder));
  return std::string(folder) + name;
}

// A running engine with a plain menu level current, the global archive made
// current (its loading screen, interface graphics and sounds, and menu and
// tutorial members), "resource.lmp" with one thing resource and its graphic,
// and a level archive described by `level` (a 3 x 2 map of 250 tiles,
// a minimap, four players and a cogito block, unless a test changes it).
class LevelTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    populate = [this](framework_testing::TestEngine& engine) {
      menu = framework_testing::AppendLevel(engine, "menu");
      menu->SetCloseMode(3);  // kept when the loader takes over
      engine.RequestLevel(menu);
      engine.afterPass = [this] { ++passes; };
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, menu);
    WriteGlobalArchive();
    WriteResourceArchive();
    level = DefaultLevel();
  }

  void TearDown() override {
    LevelLoader = nullptr;
    GameLevel = nullptr;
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

  // The members the loading screen and the interface walk read.
  void WriteGlobalArchive() {
    {
      ArchiveWriter writer(ProgramFile("global.lmp").c_str());
      for (const char* background : {"mnldscrn", "mnldscrn03", "mnldscrn12"}) {
        EXPECT_TRUE(writer.AddPicture(background, tPicture::Filled(64, 48, Rgb(0, 0, 80)))) << background;
      }
      EXPECT_TRUE(writer.AddPicture("MNLDGAUGE", tPicture::Filled(100, 10, Rgb(0, 200, 0))));
      EXPECT_TRUE(writer.AddPicture("mnMenu", tPicture::Filled(2, 2, Rgb(1, 2, 3))));
      EXPECT_TRUE(writer.AddPicture("tutHelp", tPicture::Filled(2, 2, Rgb(1, 2, 3))));
      EXPECT_TRUE(writer.AddPicture("Panel", tPicture::Filled(4, 3, Rgb(10, 20, 30))));
      EXPECT_TRUE(writer.AddPicture("Button", tPicture::Filled(5, 5, Rgb(200, 0, 0))));
      std::unique_ptr<LumoGraphicList, tObjectDestroyer> list(new LumoGraphicList);
      EXPECT_TRUE(writer.AddObject("Button.lmg", *StoredNode(*list, "Button", 3, 7)));
      EXPECT_TRUE(writer.AddSound("Click", 1, 11025, 16, std::string(400, '\0')));
      EXPECT_TRUE(writer.AddPicture("Zed", tPicture::Filled(6, 1, Rgb(9, 9, 9))));
      ASSERT_TRUE(writer.Close());
    }
    global = OpenCompound(ProgramFile("global.lmp").c_str(), false);
    ASSERT_NE(global, nullptr);
    SetCompound(global);
  }

  // A graphic node of that size with its picture inside, as a stored
  // graphic-node file holds it.
  static LumoGraphicNode* StoredNode(LumoGraphicList& list, const char* name, int32_t width, int32_t height) {
    LumoGraphicNode* node = list.ProvideGraphicAt(name, 0, 0);
    node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, Rgb(0, 0, 255))));
    node->SetEmbedded(true);
    return node;
  }

  // "Alpha.ygt" showing the graphic "Red", both in "resource.lmp".
  void WriteResourceArchive() {
    std::unique_ptr<LumoGraphicList, tObjectDestroyer> list(new LumoGraphicList);
    LumoGraphicNode* red = list->ProvideGraphicAt("Red", 0, 0);
    red->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(4, 3, Rgb(255, 0, 0))));
    std::unique_ptr<YGThingResource, tObjectDestroyer> alpha(new YGThingResource("Alpha", 6));
    auto* move = new YGResourceMove(0, 1, 1, 1, false);
    ASSERT_TRUE(alpha->AddMove(move));
    auto* sequence = new LumoSequenceList;
    auto* frame = static_cast<LumoSequenceNode*>(sequence->CreateItem());
    frame->SetGraphic(red);
    sequence->Append(frame);
    ASSERT_TRUE(alpha->SetSequence(0, 0, 0, sequence));
    ArchiveWriter writer(CompoundFile("resource.lmp").c_str());
    writer.AddObject("Alpha.ygt", *alpha);
    writer.AddPicture("Red", tPicture::Filled(4, 3, Rgb(255, 0, 0)));
    ASSERT_TRUE(writer.Close());
  }

  // A set naming "Alpha", whose resource is read from its resource file.
  static std::unique_ptr<YGResourceSet, tObjectDestroyer> ResourceSetNamingAlpha() {
    std::unique_ptr<YGResourceSet, tObjectDestroyer> set(new YGResourceSet);
    auto* node = dynamic_cast<YGResourceNode*>(set->Things->FindOrCreate("Alpha"));
    EXPECT_NE(node, nullptr);
    return set;
  }

  static std::string Cogito() {
    std::string bytes;
    for (int index = 0; index < 300; ++index) {
      bytes += static_cast<char>(index * 7 + 1);
    }
    return bytes;
  }

  tLevelArchive DefaultLevel() {
    tLevelArchive made;
    made.Width = 3;
    made.Height = 2;
    made.Cells = {0, 1, 2, 249, 4, 5};
    for (int index = 0; index < 250; ++index) {
      made.Tiles.push_back(tPicture::Filled(2, 2, Rgb(static_cast<uint8_t>(index), 0, 0)));
    }
    made.Minimap = tPicture::Filled(6, 4, Rgb(0, 0, 255));
    made.Background = Rgb(10, 20, 30);
    made.Players = {{"Player", 1, 1, 1000, ""},
                    {"Bot", 2, 0, 500, "bot state one"},
                    {"Police", 0, 1, 7, "police state"},
                    {"Bot", 1, 0, 1000, "bot state three"}};
    made.Cogito = Cogito();
    made.MasterMind = "mastermind state";
    made.Members = {{"Stray.bmp", BitmapBytes(tPicture::Filled(2, 2, Rgb(5, 5, 5)))}};
    return made;
  }

  // A level without tiles (1 x 1 cells) and players, quick to load.
  static tLevelArchive SmallLevel() {
    tLevelArchive made;
    made.Width = 1;
    made.Height = 1;
    made.Cells = {0};
    made.Minimap = tPicture::Filled(2, 2, Rgb(0, 0, 255));
    made.Cogito = Cogito();
    return made;
  }

  static std::string Text(const YGLevel* loader, int32_t player) {
    return std::string(reinterpret_cast<const char*>(loader->BotBlocks[player].get()), loader->BotBlockSizes[player]);
  }

  // Writes `level`, the resource set naming "Alpha" in it unless asked
  // otherwise, at "level1.lmp" in the program folder.
  std::string WriteLevel(bool withResourceSet = true) {
    const std::string path = ProgramFile("level1.lmp");
    std::unique_ptr<YGResourceSet, tObjectDestroyer> set;
    if (withResourceSet) {
      set = ResourceSetNamingAlpha();
      level.ResourceSet = set.get();
    }
    EXPECT_TRUE(WriteLevelArchive(path.c_str(), level));
    level.ResourceSet = nullptr;
    return path;
  }

  // A loader for the archive at path, appended to the engine and made the
  // program-wide loader, with a plain level standing for the running game
  // level.
  YGLevel* MakeLoader(const std::string& path, const char* name = "Level12", bool singlePlayer = true) {
    auto* loader = new YGLevel;
    loader->SetLevelName(name);
    loader->SetLevelFilePath(path.c_str());
    loader->SinglePlayer = singlePlayer;
    Engine->Append(loader);
    LevelLoader = loader;
    game = framework_testing::AppendLevel(*Engine, "game");
    game->SetCloseMode(3);
    GameLevel = game;
    return loader;
  }

  // Switches to the loader: the switch loads the whole level and
  // post-populates it in one pass.
  YGLevel* Load(const std::string& path, const char* name = "Level12", bool singlePlayer = true) {
    YGLevel* loader = MakeLoader(path, name, singlePlayer);
    Engine->RequestLevel(loader);
    EXPECT_TRUE(Pulse());
    EXPECT_EQ(Engine->Level, loader);
    return loader;
  }

  framework_testing::TestLevel* menu = nullptr;
  framework_testing::TestLevel* game = nullptr;
  CompoundHandle global = nullptr;
  tLevelArchive level;
  int passes = 0;
};

}  // namespace level_testing
