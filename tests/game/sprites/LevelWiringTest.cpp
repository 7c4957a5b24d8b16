/*
 * Checks how the running level wires its sprites: which effect codes make an effect, how an
 * effect's particles enter and leave the thing layer and its sort, and that the speech, crowd and
 * chant controllers are on the desktop once each. It also checks that destroying the level clears
 * those controllers, the effect manager and the emoticon and projectile shared sequences. Each
 * test starts through StartWithEffects, so every effect picture is loaded before the level is
 * populated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectFixture.h"
#include "LevelSpritesFixture.h"
#include "game/YGChantController.h"
#include "game/YGDesktop.h"
#include "game/YGEffect.h"
#include "game/YGEffects.h"
#include "game/YGEmoticon.h"
#include "game/YGProjectile.h"
#include "game/YGSoundCrowdControl.h"
#include "game/YGSpeechController.h"

using namespace sprite_testing;

namespace {

// The running level with every effect picture.
class LevelWiringTest : public LevelSpritesTest {
 protected:
  void StartWithEffects() {
    for (const std::string& name : effects_testing::EffectGraphicNames()) {
      AddPicture(name, 8, 8);
    }
    StartSpriteGame();
  }

  // Counts the desktop's direct children of dynamic type Controller; a count of one shows the
  // controller was not made twice.
  template <typename Controller>
  static int32_t CountOnDesktop() {
    int32_t count = 0;
    for (LumoNode* item = Desktop->first; item != nullptr; item = item->next) {
      count += dynamic_cast<Controller*>(item) != nullptr ? 1 : 0;
    }
    return count;
  }
};

}  // namespace

TEST_F(LevelWiringTest, UnknownEffectCodesAddNothingToTheThingLayer) {
  StartWithEffects();
  const int32_t children = ThingLayer->Count;
  const size_t sorted = ThingLayer->Sort.SortList().size();
  // AddEffect does not know any of these codes, so the layer's children, its sort list and the
  // manager's effect count must all stay unchanged.
  for (int32_t code : {0, 2, 7, 10}) {
    thingLevel->AddEffect(4, 4, 1.0f, code);
    EXPECT_EQ(ThingLayer->Count, children) << code;
    EXPECT_EQ(ThingLayer->Sort.SortList().size(), sorted) << code;
    EXPECT_EQ(thingLevel->Effects->count, 0) << code;
  }
}

TEST_F(LevelWiringTest, AnEffectsParticlesJoinTheSortAndLeaveItAtItsEnd) {
  StartWithEffects();
  ASSERT_TRUE(thingLevel->Effects);
  EXPECT_EQ(EffectManager, thingLevel->Effects.get());
  EXPECT_EQ(thingLevel->Effects->Layer, ThingLayer);
  EXPECT_EQ(EffectRate, 24);
  const size_t sorted = ThingLayer->Sort.SortList().size();
  const int32_t children = ThingLayer->Count;
  thingLevel->AddEffect(6, 8, 1.0f, 5);
  ASSERT_EQ(thingLevel->Effects->count, 1);
  auto* effect = reinterpret_cast<YGEffect*>(static_cast<tDataNode*>(thingLevel->Effects->first)->data);
  const std::vector<YGEffectParticle*> particles = effects_testing::ParticlesOf(*effect);
  ASSERT_EQ(particles.size(), 75u);
  // The origin is the cell's centre, with cells 20 by 10 pixels: column 6 gives 6 * 20 + 10 = 130
  // and row 8 gives 8 * 10 + 5 = 85.
  EXPECT_EQ(effect->OriginX, 6 * 20 + 10);
  EXPECT_EQ(effect->OriginY, 8 * 10 + 5);
  EXPECT_EQ(ThingLayer->Count, children + 75);
  for (YGEffectParticle* particle : particles) {
    ASSERT_TRUE(ThingLayer->Sort.Contains(particle));
  }
  // The level steps the effect each frame until its particles are done.
  for (int32_t frame = 0; frame < 80 && thingLevel->Effects->count > 0; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(thingLevel->Effects->count, 0);
  // The particles have left the sort once the effect ends, but the layer's child count is back to
  // its old value only after one more pulse.
  EXPECT_EQ(ThingLayer->Sort.SortList().size(), sorted);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(ThingLayer->Count, children);
}

TEST_F(LevelWiringTest, TheSoundControllersAreMadeOnceAndGoWithTheLevel) {
  StartWithEffects();
  for (LumoSprite* controller : {static_cast<LumoSprite*>(SpeechController),
                                 static_cast<LumoSprite*>(SoundCrowdControl),
                                 static_cast<LumoSprite*>(ChantController)}) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->parent, Desktop);
    EXPECT_TRUE(controller->Animating);
  }
  EXPECT_EQ(CountOnDesktop<YGSpeechController>(), 1);
  EXPECT_EQ(CountOnDesktop<YGSoundCrowdControl>(), 1);
  EXPECT_EQ(CountOnDesktop<YGChantController>(), 1);
  EXPECT_NE(YGEmoticon::EmptyIcon(), nullptr);
  EXPECT_NE(YGProjectile::ShadowSequence(), nullptr);
  // Three frames later there is still one speech controller, so the level does not add a new one
  // each frame.
  for (int32_t frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(CountOnDesktop<YGSpeechController>(), 1);

  // The level goes with an effect still running.
  thingLevel->AddEffect(6, 8, 1.0f, 6);
  ASSERT_TRUE(Pulse());
  ASSERT_EQ(thingLevel->Effects->count, 1);
  // Destroying the game level while switching back to the loader must reset every global the level
  // set, even with an effect still running.
  game->SetCloseMode(LumoEngine::CloseDestroy);
  Engine->RequestLevel(loader);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(SpeechController, nullptr);
  EXPECT_EQ(SoundCrowdControl, nullptr);
  EXPECT_EQ(ChantController, nullptr);
  EXPECT_EQ(EffectManager, nullptr);
  EXPECT_EQ(YGEmoticon::EmptyIcon(), nullptr);
  EXPECT_EQ(YGProjectile::ShadowSequence(), nullptr);
  thingLevel = nullptr;
  game = nullptr;
}
