#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "GameLevelFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/ProgramRandom.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileSet.h"
#include "game/YGWater.h"
#include "navigation/YLKnowledgeMap.h"
#include "runtime/Alpha.h"

namespace ground_testing {

// The transparent colour of graphic nodes, as the engine has it.
constexpr sRGB kMagenta{255, 0, 255};  // blue, green, red

// Tile n (1 to 5) shows blue 48 n, red and green growing across and down,
// so a pixel tells its tile and its place in it. Tile 5 has a see-through
// 20 x 20 middle (the transparent colour), where water shows.
inline sRGB TileColour(int32_t tile, int32_t x, int32_t y) {
  if (tile == 5 && x >= 10 && x < 30 && y >= 10 && y < 30) {
    return kMagenta;
  }
  return sRGB{static_cast<uint8_t>(48 * tile), static_cast<uint8_t>(y * 6), static_cast<uint8_t>(x * 6)};
}

inline tPicture TilePicture(int32_t tile) {
  tPicture picture;
  picture.Width = 40;
  picture.Height = 40;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      picture.Pixels.push_back(TileColour(tile, x, y));
    }
  }
  return picture;
}

// The level's map: tiles 1 to 4 in a pattern, tile 5 over water where
// (column + row) is a multiple of 9, and a few bare cells (tile 0).
inline uint16_t MapTile(int32_t column, int32_t row) {
  if ((column + row) % 9 == 0) {
    return 5;
  }
  if ((column * 5 + row) % 17 == 0) {
    return 0;
  }
  return static_cast<uint16_t>(1 + (column * 7 + row * 3) % 4);
}
inline bool MapWater(int32_t column, int32_t row) { return (column + row) % 9 == 0; }

// A level whose game level records the cells clicked and the keys passed on.
class RecordingLevel : public level_testing::FixedLevel {
 public:
  const char* GetClassName() const override { return "RecordingLevel"; }
  bool ClickedPosition(int32_t cellX, int32_t cellY, uint32_t flags) override {
    clicks.push_back({cellX, cellY, static_cast<int32_t>(flags)});
    return true;
  }
  bool OnGameKey(int32_t key, uint32_t modifiers, bool down) override {
    keys.push_back({key, static_cast<int32_t>(modifiers), down ? 1 : 0});
    return true;
  }
  bool GetGore() override { return gore; }

  std::vector<std::vector<int32_t>> clicks;
  std::vector<std::vector<int32_t>> keys;
  bool gore = true;
};

// The running game over a map of the tiles above, with the water of the map
// in the loader's knowledge map, and a gore set made in code: kind 1 blends
// with an alpha map, kind 2 is keyed. Step s of either kind is a graphic of
// (11 + 2 s) x (1 + 2 s) pixels.
class GroundTest : public level_testing::GameLevelTest {
 protected:
  static constexpr sRGB kBlendedGore{0, 0, 200};
  static constexpr sRGB kKeyedGore{0, 200, 0};

  void SetUp() override {
    GameLevelTest::SetUp();
    savedSeed = ProgramRandom().GetSeed();
  }

  // The gore set and its graphics go while the run-time system still runs;
  // the decals of the level only name them and never read them as they go.
  void TearDown() override {
    if (GoreResourceSet == goreSet.get()) {
      GoreResourceSet = nullptr;
    }
    goreSet.reset();
    goreGraphics.clear();
    GameLevelTest::TearDown();
    knowledge.reset();
    ProgramRandom().SetSeed(savedSeed);
  }

  void StartGround(int32_t columns, int32_t rows, const std::function<void(RecordingLevel&)>& prepare = nullptr) {
    ArchiveWriter resources("resource.lmp");
    ASSERT_TRUE(resources.AddBytes("readme", std::string("resources")));
    ASSERT_TRUE(resources.Close());
    tLevelArchive archive;
    archive.Width = columns;
    archive.Height = rows;
    for (int32_t row = 0; row < rows; ++row) {
      for (int32_t column = 0; column < columns; ++column) {
        archive.Cells.push_back(MapTile(column, row));
      }
    }
    for (int32_t tile = 0; tile <= 5; ++tile) {
      archive.Tiles.push_back(TilePicture(tile));
    }
    archive.Background = sRGB{160, 96, 64};
    archive.Players.push_back({"Player", 2, 3, 1000, ""});
    archive.Cogito = "cogito";
    ASSERT_TRUE(WriteLevelArchive("ground.lmp", archive));

    knowledge.reset(new YLKnowledgeMap);
    ASSERT_TRUE(knowledge->Allocate(2 * columns, 4 * rows));
    for (int32_t row = 0; row < rows; ++row) {
      for (int32_t column = 0; column < columns; ++column) {
        if (MapWater(column, row)) {
          knowledge->SetCell(2 * column + 1, 4 * row + 2, YLKnowledgeMap::kWater);
        }
      }
    }

    populate = [this](framework_testing::TestEngine& engine) {
      engine.SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
      loader = new YGLevel;
      engine.Append(loader);
      engine.RequestLevel(loader);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    Send({platform::MessageKind::Activate, 1});
    RTS().surfacesValid = true;
    loader->SetLevelFilePath("ground");
    ASSERT_TRUE(loader->LoadLevel("ground"));
    ASSERT_EQ(loader->GetMapWidth(), columns);
    loader->SetKnowledgeMap(knowledge.get());
    LevelLoader = loader;
    MakeGoreSet();
    recording = new RecordingLevel;
    game = recording;
    if (prepare) {
      prepare(*recording);
    }
    Engine->Append(game);
    loader->SetCloseMode(LumoEngine::ClosePause);
    Engine->RequestLevel(game);
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, game);
    MouseTo(kScreenWidth / 2, kScreenHeight / 2);
    ground = TileLayer->TileGraphic;
    ASSERT_NE(ground, nullptr);
  }

  void MakeGoreSet() {
    goreSet.reset(new YGGoreResourceSet(2));
    for (int32_t kind = 1; kind <= 2; ++kind) {
      for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
        const int32_t width = 11 + 2 * step;
        const int32_t height = 1 + 2 * step;
        LumoGraphicNode* graphic = framework_testing::MadeGraphic(width, height, kind == 1 ? kBlendedGore : kKeyedGore);
        if (kind == 1) {
          // Opaque on the left half, clear on the right half.
          std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 0);
          for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width / 2; ++x) {
              alpha[static_cast<size_t>(y) * width + x] = 255;
            }
          }
          graphic->SetAlpha(CreateAlpha(width, height, alpha.data(), width, AlphaKindBytes, kAlphaOriginTopDown));
        } else {
          // The keyed kind shows the transparent colour in its last column.
          LockedGraphic* lock = graphic->CreateLock();
          for (int32_t y = 0; y < height; ++y) {
            SetPixelColorAt(lock, width - 1, y, ConvertRGB(kMagenta));
          }
          graphic->ReleaseLock();
        }
        goreGraphics.emplace_back(graphic);
        goreSet->Append(new YGGoreResource(graphic));
      }
    }
    GoreResourceSet = goreSet.get();
  }

  // The surface's pixels, rows outer.
  std::vector<uint32_t> SurfacePixels() const {
    std::vector<uint32_t> pixels;
    GraphicHandle surface = ground->Surface()->Graphic();
    int32_t width = 0;
    int32_t height = 0;
    GetGraphicSize(surface, width, height);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        pixels.push_back(GetGraphicPixel(surface, x, y));
      }
    }
    return pixels;
  }
  uint32_t SurfacePixel(int32_t x, int32_t y) const { return GetGraphicPixel(ground->Surface()->Graphic(), x, y); }
  // The colour a tile's pixel shows on the display.
  static uint32_t TilePixel(int32_t tile, int32_t x, int32_t y) { return ConvertRGB(TileColour(tile, x, y)); }

  RecordingLevel* recording = nullptr;
  YGTileGraphic* ground = nullptr;
  std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> knowledge;
  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> goreSet;
  std::vector<std::unique_ptr<LumoGraphicNode, tObjectDestroyer>> goreGraphics;
  uint32_t savedSeed = 0;
};

}  // namespace ground_testing
