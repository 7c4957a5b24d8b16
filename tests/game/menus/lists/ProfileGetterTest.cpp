/*
 * Checks that the menu level's settings getters read the current profile of the fixture's profile
 * list, and fall back to a new profile's values when the list has no profile. The fixture points
 * the level at the list before each test. It saves the global Game pointer when the fixture is
 * built and puts it back afterwards, because one test clears it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ProfileFixture.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"

namespace {

// The menu level's settings getters over the fixture's profile list.
class ProfileGetterTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // Without this link the getters have no list to read a current profile from.
    level->ProfileList = list.get();
  }
  void TearDown() override {
    // The second test sets the global Game to null, so it is restored before the level and the
    // fixture's list go away.
    Game = savedGame;
    // The level is destroyed before the fixture's teardown, while the list it points at still
    // exists.
    level.reset();
    ProfileFixture::TearDown();
  }

  std::unique_ptr<YGMenuLevel, tObjectDestroyer> level{new YGMenuLevel};
  YGGame* savedGame = Game;
};

TEST_F(ProfileGetterTest, WithoutAProfileTheGettersAnswerANewProfilesValues) {
  YGProfileData fresh;
  EXPECT_EQ(level->GetShadows(), fresh.Shadows);
  EXPECT_EQ(level->GetGore(), fresh.Gore);
  EXPECT_EQ(level->GetScrollSpeed(), fresh.ScrollSpeed);
  // The effects scale is derived from the volume, not stored: scale = EffectsVol × 0.002 + 0.8, so
  // a volume of 50 gives 0.9.
  EXPECT_DOUBLE_EQ(level->GetEffectsScale(), static_cast<float>(fresh.EffectsVol) * 0.002f + 0.8f);
  // With no profile the latency is 12, the same value connection 0 gives in the next test.
  EXPECT_EQ(level->GetConnectionLatency(), 12u);
}

TEST_F(ProfileGetterTest, GettersFollowTheCurrentProfile) {
  YGProfileData* profile = list->CreateProfile();
  profile->EffectsVol = 50;
  profile->Shadows = true;
  profile->Gore = false;
  profile->ScrollSpeed = 77;
  profile->GameSpeed = 20;
  EXPECT_NEAR(level->GetEffectsScale(), 0.9, 1e-6);
  EXPECT_TRUE(level->GetShadows());
  EXPECT_FALSE(level->GetGore());
  EXPECT_EQ(level->GetScrollSpeed(), 77);
  // With no game running, GetGameSpeed answers 52 and does not use the profile's GameSpeed of 20.
  Game = nullptr;
  EXPECT_EQ(level->GetGameSpeed(), 52);  // outside a single-player game
  const uint32_t latencies[] = {12, 6, 2, 2};
  for (int32_t connection = 0; connection < 4; ++connection) {
    profile->Connection = connection;
    EXPECT_EQ(level->GetConnectionLatency(), latencies[connection]) << "connection " << connection;
  }
}

}  // namespace
