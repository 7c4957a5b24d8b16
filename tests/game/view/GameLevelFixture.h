#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "game/YG2DSoundController.h"
#include "game/YGLevel.h"
#include "game/YGProjectileLayer.h"
#include "game/YGThingLayer.h"
#include "game/YGTileLayer.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGViewThing.h"
#include "game/YGYobbozerzLevel.h"
#include "tools/ArchiveWriter.h"
#include "tools/LevelArchiveWriter.h"

namespace level_testing {

// A thing view that counts how often it was shown and hidden, and can be
// made to fail while it is shown.
class RecordingThing : public YGViewThing {
 public:
  const char* GetClassName() const override { return "RecordingThing"; }
  void SetVisible(bool visible) override {
    if (visible && failWhenShown) {
      throw std::runtime_error("the appearance could not be shown");
    }
    (visible ? shows : hides) += 1;
    YGViewThing::SetVisible(visible);
  }
  int32_t shows = 0;
  int32_t hides = 0;
  bool failWhenShown = false;
};

// The game level as the tests need it: fixed menu settings, a record of the
// view's moves and of the area selections, and the view the game level
// makes over the whole world, with the viewport on the screen.
class FixedLevel : public YGYobbozerzLevel {
 public:
  const char* GetClassName() const override { return "FixedLevel"; }

  void OnPopulate() override {
    YGYobbozerzLevel::OnPopulate();
    // The world as the map has it: narrower than the screen when the map
    // is (the layers' virtual areas are never smaller than the screen).
    const int32_t width = LevelLoader->GetMapWidth() * kCellsToPixels;
    const int32_t height = LevelLoader->GetMapHeight() * kCellsToPixels;
    view.reset(new YGView(width, height));
    View = view.get();
    View->SetView(0, 0, GameScreenWidth, GameScreenHeight);
    SetWorldSize(width, height);
  }
  void OnFree() override {
    if (View == view.get()) {
      View = nullptr;
    }
    view.reset();
    YGYobbozerzLevel::OnFree();
  }

  void OnViewMoved(int32_t dx, int32_t dy) override { moves.push_back({dx, dy}); }
  void SelectArea(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t flags) override {
    areas.push_back({left, top, width, height, static_cast<int32_t>(flags)});
  }
  int32_t GetGameSpeed() override { return gameSpeed; }
  int32_t GetScrollSpeed() override { return scrollSpeed; }
  double GetEffectsScale() override { return effectsScale; }

  struct Move {
    int32_t dx, dy;
  };
  std::vector<Move> moves;
  std::vector<std::vector<int32_t>> areas;
  int32_t gameSpeed = 52;
  int32_t scrollSpeed = 4;
  double effectsScale = 0.5;
  std::unique_ptr<YGView, tObjectDestroyer> view;
};

// The running game: a loader that read a level archive of the given size
// in cells (one green 40 x 40 tile), paused, and the game level over it.
// The screen is 800 x 600.
class GameLevelTest : public framework_testing::SpriteFixture {
 protected:
  static constexpr int32_t kScreenWidth = 800;
  static constexpr int32_t kScreenHeight = 600;

  void TearDown() override {
    SpriteFixture::TearDown();
    LevelLoader = nullptr;
    View = nullptr;
  }

  // Writes "resource.lmp" and the level archive "arena.lmp".
  static void WriteArchives(int32_t columns, int32_t rows) {
    ArchiveWriter resources("resource.lmp");
    ASSERT_TRUE(resources.AddBytes("readme", std::string("resources")));
    ASSERT_TRUE(resources.Close());
    tLevelArchive level;
    level.Width = columns;
    level.Height = rows;
    level.Cells.assign(static_cast<size_t>(columns) * rows, 0);
    level.Tiles.push_back(tPicture::Filled(40, 40, sRGB{0, 200, 0}));
    level.Players.push_back({"Player", 2, 3, 1000, ""});
    level.Cogito = "cogito";
    ASSERT_TRUE(WriteLevelArchive("arena.lmp", level));
  }

  // The loader reads the archive, then the game level (set up by prepare
  // before it is populated) replaces it; the loader stays paused.
  void StartGame(int32_t columns, int32_t rows, const std::function<void(FixedLevel&)>& prepare = nullptr) {
    WriteArchives(columns, rows);
    populate = [this](framework_testing::TestEngine& engine) {
      engine.SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
      loader = new YGLevel;
      engine.Append(loader);
      engine.RequestLevel(loader);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, loader);
    Send({platform::MessageKind::Activate, 1});
    RTS().surfacesValid = true;
    loader->SetLevelFilePath("arena");
    ASSERT_TRUE(loader->LoadLevel("arena"));
    ASSERT_EQ(loader->GetMapWidth(), columns);
    LevelLoader = loader;
    game = new FixedLevel;
    if (prepare) {
      prepare(*game);
    }
    Engine->Append(game);
    loader->SetCloseMode(LumoEngine::ClosePause);
    Engine->RequestLevel(game);
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, game);
    // The pointer rests mid-screen, away from the scroll strips.
    MouseTo(kScreenWidth / 2, kScreenHeight / 2);
    ASSERT_EQ(game->LevelFlags, 0);
  }

  // The corner of the view as each part that follows it holds it.
  struct Corners {
    int32_t tileX, tileY, thingX, thingY, projectileX, projectileY, viewX, viewY, listenerX, listenerY;
  };
  static Corners CornersNow() {
    return {TileLayer->OffsetX,           TileLayer->OffsetY,
            ThingLayer->OffsetX,          ThingLayer->OffsetY,
            ProjectileLayer->OffsetX,     ProjectileLayer->OffsetY,
            View->ViewPort->origin.x,     View->ViewPort->origin.y,
            SoundController->ListenerX,   SoundController->ListenerY};
  }
  // Every part has its corner at (x, y); the listener hears from the centre.
  static void ExpectCornerEverywhere(int32_t x, int32_t y) {
    const Corners now = CornersNow();
    EXPECT_EQ(now.tileX, x);
    EXPECT_EQ(now.tileY, y);
    EXPECT_EQ(now.thingX, x);
    EXPECT_EQ(now.thingY, y);
    EXPECT_EQ(now.projectileX, x);
    EXPECT_EQ(now.projectileY, y);
    EXPECT_EQ(now.viewX, x);
    EXPECT_EQ(now.viewY, y);
    EXPECT_EQ(now.listenerX, x + kScreenWidth / 2);
    EXPECT_EQ(now.listenerY, y + kScreenHeight / 2);
  }

  YGLevel* loader = nullptr;
  FixedLevel* game = nullptr;
};

}  // namespace level_testing
