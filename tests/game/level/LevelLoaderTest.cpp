#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "framework/LumoGauge.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGSelectionResource.h"
#include "game/YGTileSet.h"
#include "game/YG2DSoundController.h"
#include "navigation/YLKnowledgeMap.h"

namespace level_testing {
namespace {

class LevelLoaderTest : public LevelTest {};

// The loader's gauge, an item of the loading screen.
LumoGauge* GaugeOf(YGLevel* loader) {
  for (LumoNode* item = loader->first; item != nullptr; item = item->next) {
    if (auto* gauge = dynamic_cast<LumoGauge*>(item)) {
      return gauge;
    }
  }
  return nullptr;
}

struct BackgroundCase {
  const char* levelName;
  const char* background;
};

class LoadingScreenTest : public LevelTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(LoadingScreenTest, ShowsTheBackgroundOfTheLevelNumberAndPlacesTheGauge) {
  YGLevel* loader = MakeLoader(ProgramFile("absent.lmp"), GetParam().levelName);
  // The loading screen as the first pass of the load shows it.
  std::vector<std::string> backgrounds;
  int32_t gaugeLeft = -1;
  int32_t gaugeTop = -1;
  engine()->afterPass = [&] {
    if (Engine->Level != loader || gaugeLeft >= 0 || !loader->GraphicList) {
      return;
    }
    for (const char* name : {"mnldscrn", "mnldscrn03", "mnldscrn12"}) {
      LumoNode* node = loader->GraphicList->FindByName(name);
      if (node != nullptr && node->Data != 0) {
        backgrounds.push_back(name);
      }
    }
    if (LumoGauge* gauge = GaugeOf(loader)) {
      gaugeLeft = gauge->Left;
      gaugeTop = gauge->Top;
    }
  };
  Engine->RequestLevel(loader);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(backgrounds, std::vector<std::string>{GetParam().background});
  EXPECT_EQ(gaugeLeft, (800 - 640) / 2 + 99);
  EXPECT_EQ(gaugeTop, (600 - 480) / 2 + 418);
}

INSTANTIATE_TEST_SUITE_P(Names, LoadingScreenTest,
                         ::testing::Values(BackgroundCase{"Level12", "mnldscrn12"}, BackgroundCase{"lev3", "mnldscrn03"},
                                           BackgroundCase{"LEVEL3", "mnldscrn03"},
                                           BackgroundCase{"Training", "mnldscrn"},
                                           BackgroundCase{"lev", "mnldscrn"}));

// The captions in the order they were shown, each with the engine passes
// that ran while it stood.
struct CaptionPasses {
  std::vector<std::string> captions;
  std::vector<int> passes;
};

// Records, at the end of every engine pass, the caption the loader showed
// last.
void RecordCaptions(framework_testing::TestEngine& engine, CaptionPasses& seen) {
  engine.afterPass = [&seen] {
    const std::string log = Log();
    const std::string marker = "(INT) Loader: ";
    const size_t at = log.rfind(marker);
    if (at == std::string::npos) {
      return;
    }
    const std::string caption = log.substr(at + marker.size(), log.find('\n', at) - at - marker.size());
    if (seen.captions.empty() || seen.captions.back() != caption) {
      seen.captions.push_back(caption);
      seen.passes.push_back(0);
    }
    ++seen.passes.back();
  };
}

TEST_F(LevelLoaderTest, WholeLoadReadsEveryMemberFromItsArchive) {
  const std::string path = WriteLevel();
  CaptionPasses seen;
  RecordCaptions(*engine(), seen);
  YGLevel* loader = Load(path);

  // The map, the tiles, the minimap and the start positions.
  EXPECT_EQ(loader->GetMapWidth(), 3);
  EXPECT_EQ(loader->GetMapHeight(), 2);
  ASSERT_NE(loader->Map, nullptr);
  EXPECT_EQ(std::vector<uint16_t>(loader->Map.get(), loader->Map.get() + 6), level.Cells);
  EXPECT_EQ(loader->TileCount, 250);
  for (const char* tile : {"TILE0000", "TILE0099", "TILE0249"}) {
    LumoNode* node = loader->GraphicList->FindByName(tile);
    ASSERT_NE(node, nullptr) << tile;
    EXPECT_NE(node->Data, 0u) << tile;
  }
  ASSERT_TRUE(loader->TileSet);
  EXPECT_NE(loader->TileSet->GetTile(249), nullptr);
  ASSERT_NE(loader->Minimap, nullptr);
  EXPECT_EQ(loader->Minimap->Width, 6);
  EXPECT_EQ(loader->PlayerCount, 4);
  int32_t x = 0;
  int32_t y = 0;
  loader->GetStartPosition(1, x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(loader->LocalPlayer, 0);
  EXPECT_EQ(loader->BackgroundColour, GetColor(10, 20, 30));

  // The resource set came with its resource file and graphic from
  // "resource.lmp".
  ASSERT_NE(LevelResourceSet, nullptr);
  YGResourceNode* alpha = LevelResourceSet->FindNode("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_NE(alpha->Resource(), nullptr);
  LumoNode* red = loader->GraphicList->FindByName("Red");
  ASSERT_NE(red, nullptr);
  EXPECT_NE(red->Data, 0u);

  // The captions in order, a pass each, and one more per 100 tiles.
  const std::vector<std::string> captions = {"Loading...", "Map...",     "Resource...", "Tiles...",
                                             "Minimap...", "Players...", "Interface...", "Starting..."};
  EXPECT_EQ(seen.captions, captions);
  ASSERT_EQ(seen.passes.size(), captions.size());
  EXPECT_EQ(seen.passes[3], 1 + 2);
  EXPECT_EQ(seen.passes[7], 2 + 1);  // and the switch's own pass ends under it

  // The interface lists hold the global archive's graphics (the one with a
  // graphic-node file from that file), its sound, and nothing of its menu
  // and tutorial members or of the level archive.
  ASSERT_TRUE(loader->InterfaceGraphics);
  ASSERT_TRUE(loader->InterfaceSounds);
  auto* panel = dynamic_cast<LumoGraphicNode*>(loader->InterfaceGraphics->FindByName("Panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Width, 4);
  auto* button = dynamic_cast<LumoGraphicNode*>(loader->InterfaceGraphics->FindByName("Button"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Width, 3);
  EXPECT_EQ(button->Height, 7);
  EXPECT_NE(loader->InterfaceGraphics->FindByName("Zed"), nullptr);
  for (const char* skipped : {"mnMenu", "tutHelp", "MNLDGAUGE", "mnldscrn12", "Stray", "TILE0000", "minimap"}) {
    EXPECT_EQ(loader->InterfaceGraphics->FindByName(skipped), nullptr) << skipped;
  }
  EXPECT_EQ(loader->InterfaceGraphics->Count, 3);
  auto* click = dynamic_cast<LumoSoundNode*>(loader->InterfaceSounds->FindByName("Click"));
  ASSERT_NE(click, nullptr);
  EXPECT_NE(click->Data, 0u);
  EXPECT_EQ(loader->InterfaceSounds->Count, 1);
  EXPECT_EQ(LogCount("*** Loader spend "), 1u);

  // The raw blocks, byte for byte.
  ASSERT_EQ(loader->LogicBlockSize, level.Cogito.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loader->LogicBlock.get()), loader->LogicBlockSize),
            level.Cogito);
  ASSERT_EQ(loader->ComputerPlayerBlockSize, level.MasterMind.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loader->BotBlocks[2].get()), loader->BotBlockSizes[2]),
            "police state");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loader->BotBlocks[3].get()), loader->BotBlockSizes[3]),
            "bot state three");

  // The global archive is current again.
  EXPECT_EQ(GetCompound(), global);

  // Post-populating makes the three sets and asks for the game level.
  ASSERT_NE(SelectionResource, nullptr);
  EXPECT_EQ(SelectionResource, loader->SelectionSet.get());
  EXPECT_EQ(SelectionResource->Colors, 2);
  EXPECT_EQ(SelectionResource->Sizes, 1);
  EXPECT_EQ(SelectionResource->Steps, 10);
  ASSERT_NE(GoreResourceSet, nullptr);
  EXPECT_EQ(GoreResourceSet->KindCount, 2);
  ASSERT_NE(YGDynamicResourceController::Current(), nullptr);
  EXPECT_TRUE(YGDynamicResourceController::Current()->GraphicList);
  EXPECT_EQ(loader->CloseMode, 3u);
  for (int pulse = 0; pulse < 3 && Engine->Level != game; ++pulse) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(Engine->Level, game);
  // The loader stays, paused, holding what it read.
  EXPECT_EQ(loader->GetMapWidth(), 3);
}

TEST_F(LevelLoaderTest, InterfaceWalkRedrawsTheGaugeEachTimeItGrewByMoreThanAFourHundredth) {
  // Four graphics of 200 x 200 pixels, each 80,150 of progress: the gauge
  // (about 45.4 million) is redrawn after the second and the fourth.
  SetCompound(nullptr);
  CloseCompound(global);
  {
    ArchiveWriter writer(ProgramFile("large.lmp").c_str());
    writer.AddPicture("MNLDGAUGE", tPicture::Filled(100, 10, Rgb(0, 200, 0)));
    for (const char* name : {"Big1", "Big2", "Big3", "Big4"}) {
      EXPECT_TRUE(writer.AddPicture(name, tPicture::Filled(200, 200, Rgb(7, 7, 7))));
    }
    ASSERT_TRUE(writer.Close());
  }
  global = OpenCompound(ProgramFile("large.lmp").c_str(), false);
  ASSERT_NE(global, nullptr);
  SetCompound(global);
  level = SmallLevel();
  CaptionPasses seen;
  RecordCaptions(*engine(), seen);
  YGLevel* loader = Load(WriteLevel());
  ASSERT_EQ(loader->InterfaceGraphics->Count, 4);
  ASSERT_GE(seen.captions.size(), 7u);
  EXPECT_EQ(seen.captions[6], "Interface...");
  EXPECT_EQ(seen.passes[6], 1 + 2);
  EXPECT_EQ(LogCount("*** Loader spend 320600 progress on interface resources it used to be 45378642\n"), 1u);
}

TEST_F(LevelLoaderTest, SoundListIsTheProgramWidePositionalController) {
  YGLevel* loader = Load(ProgramFile("absent.lmp"));
  ASSERT_NE(SoundController, nullptr);
  EXPECT_EQ(static_cast<LumoSoundList*>(SoundController), loader->SoundList.get());
}

TEST_F(LevelLoaderTest, LoadingTrackCountsOneToFourAndAround) {
  std::vector<uint32_t> tracks;
  for (int load = 0; load < 5; ++load) {
    auto* loader = new YGLevel;
    loader->SetLevelFilePath(ProgramFile("absent.lmp").c_str());
    Engine->Append(loader);
    Engine->RequestLevel(loader);
    ASSERT_TRUE(Pulse());
    tracks.push_back(LoadingTrack);
    Engine->RequestLevel(menu);
    ASSERT_TRUE(Pulse());
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(tracks, (std::vector<uint32_t>{1, 2, 3, 4, 1}));
}

TEST_F(LevelLoaderTest, MasterMindIsReadOnlyForSinglePlayerGames) {
  YGLevel* loader = Load(WriteLevel(), "lev1", false);
  EXPECT_EQ(loader->ComputerPlayerBlock, nullptr);
  EXPECT_EQ(loader->ComputerPlayerBlockSize, 0u);
  EXPECT_NE(loader->BotBlocks[1], nullptr);
}

TEST_F(LevelLoaderTest, QueriesOutsideTheLevelAnswerNeutrally) {
  level.Tiles.clear();
  level.Cells.assign(6, 0);
  YGLevel* loader = Load(WriteLevel());
  int32_t x = 0;
  int32_t y = 0;
  for (const int32_t player : {-1, 4, 8, 100}) {
    loader->GetStartPosition(player, x, y);
    EXPECT_EQ(x, -1) << player;
    EXPECT_EQ(y, -1) << player;
  }
  EXPECT_FALSE(loader->IsCellFree(0, 0));

  std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> knowledge(new YLKnowledgeMap);
  ASSERT_TRUE(knowledge->Allocate(6, 8));
  knowledge->SetCell(5, 7, YLKnowledgeMap::kWater);  // the last of cell (2, 1)'s eight
  knowledge->SetOccupied(0, 0, true);
  loader->SetKnowledgeMap(knowledge.get());
  EXPECT_TRUE(loader->IsCellFlagged(2, 1));
  EXPECT_FALSE(loader->IsCellFlagged(1, 1));
  for (const auto& [cellX, cellY] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) {
    EXPECT_FALSE(loader->IsCellFlagged(cellX, cellY)) << cellX << "," << cellY;
  }
  EXPECT_FALSE(loader->IsCellFree(0, 0));
  EXPECT_TRUE(loader->IsCellFree(1, 0));
  loader->SetKnowledgeMap(nullptr);
}

TEST_F(LevelLoaderTest, FreeingALoadedLevelLetsGoOfEverything) {
  YGLevel* loader = Load(WriteLevel());
  ASSERT_NE(LevelResourceSet, nullptr);
  ASSERT_NE(GoreResourceSet, nullptr);
  Engine->RequestLevel(menu);
  ASSERT_TRUE(Pulse());
  DestroyObject(loader);
  EXPECT_EQ(LevelLoader, nullptr);
  EXPECT_EQ(LevelResourceSet, nullptr);
  EXPECT_EQ(GoreResourceSet, nullptr);
  EXPECT_EQ(SelectionResource, nullptr);
  EXPECT_EQ(SoundController, nullptr);
  EXPECT_EQ(YGDynamicResourceController::Current(), nullptr);
}

}  // namespace
}  // namespace level_testing

namespace level_testing {
namespace {

// A map whose sides or tile count do not fit the member's 16-bit words, or
// whose cells are not Width x Height, is refused by the writer and no file
// is made: it would read back as another map.
TEST_F(LevelLoaderTest, WriterRefusesMapsThatWouldReadBackOtherwise) {
  struct Case {
    const char* name;
    int32_t width;
    int32_t height;
    size_t cells;
    size_t tiles;
  };
  const Case cases[] = {
      {"wide", 65537, 1, 65537, 0},   {"tall", 1, 65536, 65536, 0},   {"negative", -1, -1, 1, 0},
      {"fewcells", 2, 2, 1, 0},       {"manycells", 2, 2, 5, 0},      {"manytiles", 1, 1, 1, 65536},
  };
  for (const Case& test : cases) {
    tLevelArchive map = SmallLevel();
    map.Width = test.width;
    map.Height = test.height;
    map.Cells.assign(test.cells, 0);
    map.Tiles.assign(test.tiles, tPicture::Filled(1, 1, Rgb(0, 0, 0)));
    const std::string path = ProgramFile(std::string(test.name) + ".lmp");
    EXPECT_FALSE(MapFits(map)) << test.name;
    EXPECT_FALSE(WriteLevelArchive(path.c_str(), map)) << test.name;
    EXPECT_FALSE(CheckFile(path.c_str())) << test.name;
  }
  // The largest side the words hold is written.
  tLevelArchive widest = SmallLevel();
  widest.Width = 65535;
  widest.Cells.assign(65535, 0);
  EXPECT_TRUE(MapFits(widest));
  EXPECT_TRUE(WriteLevelArchive(ProgramFile("widest.lmp").c_str(), widest));
  EXPECT_EQ(MapMemberBytes(widest).substr(0, 4), std::string("\xFF\xFF\x00\x01", 4));
}

}  // namespace
}  // namespace level_testing
