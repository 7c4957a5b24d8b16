#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameLevelFixture.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoSoundList.h"
#include "game/YG2DSoundNode.h"
#include "support/MediaWriters.h"

namespace level_testing {
namespace {

// The running game over the loader, a menu level to switch to, and a
// two-second sound of the loader's positional list playing.
class PauseAndCloseTest : public GameLevelTest {
 protected:
  void StartWithSound() {
    const std::vector<int16_t> samples(22050 * 2, 1000);
    testing_support::WriteBytes("hum.wav",
                                testing_support::PcmWave(1, 22050, 16, testing_support::Samples16(samples)));
    StartGame(40, 30);
    hum = dynamic_cast<YG2DSoundNode*>(SoundController->GetLoaded("hum"));
    ASSERT_NE(hum, nullptr);
    ASSERT_TRUE(hum->PlayAt(900, 700, 1.0f, nullptr));
    menu = framework_testing::AppendLevel(*Engine, "menu");
  }

  // The engine's next pass closes the current level by the mode and opens
  // the other one.
  void SwitchTo(LumoLevel* next, uint32_t closeMode) {
    Engine->Level->SetCloseMode(closeMode);
    Engine->RequestLevel(next);
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, next);
  }

  YG2DSoundNode* hum = nullptr;
  LumoLevel* menu = nullptr;
};

TEST_F(PauseAndCloseTest, PausingStopsTheSoundsAndScrollingAndContinuingRestoresThem) {
  StartWithSound();
  EXPECT_EQ(SoundController->EffectsScale, 0.5);  // taken when the level was populated
  game->LevelFlags = YGYobbozerzLevel::kScrollRightKey | YGYobbozerzLevel::kScrollDownEdge;
  SwitchTo(menu, LumoEngine::ClosePause);
  EXPECT_TRUE(hum->Frozen);
  EXPECT_FALSE(hum->IsMediaPlaying());
  EXPECT_EQ(game->LevelFlags, 0);

  // The player changed the menu settings meanwhile.
  game->gameSpeed = 40;
  game->effectsScale = 0.25;
  SwitchTo(game, LumoEngine::ClosePause);
  EXPECT_FALSE(hum->Frozen);
  EXPECT_TRUE(hum->IsPlaying());
  EXPECT_EQ(Engine->PulseDuration, 2400u);
  EXPECT_EQ(SoundController->EffectsScale, 0.25);
  // Nothing scrolls on from before the pause.
  const int32_t left = TileLayer->OffsetX;
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(TileLayer->OffsetX, left);
}

TEST_F(PauseAndCloseTest, ClosingTheGameInAnyModeLeavesTheLoadersListsWhole) {
  const uint32_t modes[] = {LumoEngine::CloseDestroy, LumoEngine::CloseEmpty, LumoEngine::CloseFreeze,
                            LumoEngine::ClosePause};
  for (uint32_t mode : modes) {
    SCOPED_TRACE(mode);
    StartWithSound();
    LumoGraphicList* graphics = loader->GraphicList.get();
    LumoSoundList* sounds = loader->SoundList.get();
    ASSERT_EQ(game->GraphicList.get(), graphics);
    ASSERT_EQ(game->SoundList.get(), sounds);
    auto* tile = dynamic_cast<LumoGraphicNode*>(graphics->FindByName("TILE0000"));
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->Data, 0u);
    const int32_t graphicCount = graphics->Count;

    SwitchTo(menu, mode);

    EXPECT_EQ(loader->GraphicList.get(), graphics);
    EXPECT_EQ(loader->SoundList.get(), sounds);
    EXPECT_EQ(graphics->FindByName("TILE0000"), tile);
    EXPECT_NE(tile->Data, 0u);
    EXPECT_EQ(sounds->FindByName("hum"), hum);
    EXPECT_NE(hum->Data, 0u);
    // The game level's own parts went with it, or stayed with it; none were
    // left in the loader's graphic list.
    EXPECT_LE(graphics->Count, graphicCount);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace level_testing
