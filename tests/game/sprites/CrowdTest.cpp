/*
 * Tests how fighting units are gathered into crowds by the level's sound crowd controller, and how
 * their move sounds and the shared fight loop behave. The fixture writes punch, kick and, unless
 * told otherwise, a two-second FightLoop sound, then starts the sprite game. It builds a look
 * whose moves 11 and 12 carry punch and kick, and whose move 13 has no sound. Fighters enter
 * crowds either through AddFighter or through an appearance playing a move sound. Each Pulse
 * advances one frame, which drives the countdown, the loop's factor and the removal of leaving
 * members and empty crowds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelSpritesFixture.h"
#include "game/YGFightCrowd.h"
#include "game/YGResourceMove.h"
#include "game/YGSoundCrowdControl.h"

using namespace sprite_testing;

namespace {

const sRGB kCrowdLookColour{90, 90, 240};

// Collects the controller's crowd chain in order. Tests rebuild it after each change, since crowds
// are made and destroyed.
std::vector<YGFightCrowd*> Crowds() {
  std::vector<YGFightCrowd*> crowds;
  for (YGFightCrowd* crowd = SoundCrowdControl->FirstCrowd(); crowd != nullptr;
       crowd = YGSoundCrowdControl::NextCrowd(crowd)) {
    crowds.push_back(crowd);
  }
  return crowds;
}

// Units whose look punches (move 11, 300 ms) and kicks (move 12, 300 ms);
// the level's crowd loop lasts two seconds.
class CrowdTest : public LevelSpritesTest {
 protected:
  void StartFighting(bool withLoop = true) {
    WriteSound("punch", 300);
    WriteSound("kick", 300);
    if (withLoop) {
      WriteSound("FightLoop", 2000);
    }
    StartSpriteGame();
    ASSERT_NE(SoundCrowdControl, nullptr);
    look = MakeLook("Brawler", 1, {{0, 1, false}, {11, 1, false}, {12, 1, false}, {13, 1, false}}, kCrowdLookColour);
    look->GetMove(11)->SetSound(LevelSound("punch"));
    look->GetMove(12)->SetSound(LevelSound("kick"));
  }

  // Destroys every crowd so each table case starts from none. It iterates over the copied vector,
  // so destroying a crowd does not disturb the walk.
  static void ClearCrowds() {
    for (YGFightCrowd* crowd : Crowds()) {
      DestroyObject(crowd);
    }
  }

  YGThingResource* look = nullptr;
};

}  // namespace

TEST_F(CrowdTest, AFighterJoinsTheFirstCrowdWithinThreeCellsAMemberPlusThree) {
  StartFighting();
  YGThing* first = AddUnit(look, 1, 10, 10);
  const struct {
    const char* name;
    int32_t x, y;
    size_t crowds;
  } cases[] = {
      {"6 cells right starts a new crowd", 16, 10, 2},
      {"5 cells right joins", 15, 10, 1},
      {"6 cells up starts a new crowd", 10, 4, 2},
      {"3 right and 4 down (25 < 36) joins", 13, 14, 1},
      {"4 right and 5 down (41) starts a new crowd", 14, 15, 2},
  };
  // Each case adds a new unit with its own id, while first is added again after the crowds are
  // cleared.
  int32_t id = 2;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ClearCrowds();
    SoundCrowdControl->AddFighter(first, 11);
    YGThing* second = AddUnit(look, id++, test.x, test.y);
    SoundCrowdControl->AddFighter(second, 12);
    const std::vector<YGFightCrowd*> crowds = Crowds();
    // The cases pin the rule that a second fighter joins when its squared distance from the member
    // is below 36. Five cells right (25) joins and six cells (36) does not. Three right and four
    // down gives 25 and joins; four right and five down gives 41 and starts its own crowd.
    ASSERT_EQ(crowds.size(), test.crowds);
    EXPECT_EQ(crowds[0]->FramesPerPulse, 24u);
    if (test.crowds == 1) {
      EXPECT_EQ(crowds[0]->MemberCount(), 2);
      // The mean cell, cut toward zero.
      EXPECT_EQ(crowds[0]->CrowdCentreX, (10 + test.x) / 2);
      // For example, members at x 10 and 15 give centre x 12.
      EXPECT_EQ(crowds[0]->CrowdCentreY, (10 + test.y) / 2);
    }
  }
  // A member asking again stays in its crowd, whose centre stays.
  ClearCrowds();
  SoundCrowdControl->AddFighter(first, 11);
  // Moving the member to x 30 before its second call shows that a member is not placed again: the
  // crowd keeps one member and centre x 10.
  first->Info->X = 30;
  SoundCrowdControl->AddFighter(first, 12);
  ASSERT_EQ(Crowds().size(), 1u);
  EXPECT_EQ(Crowds()[0]->MemberCount(), 1);
  EXPECT_EQ(Crowds()[0]->CrowdCentreX, 10);
}

TEST_F(CrowdTest, OneFightersLoopRisesToOneFifthThenFadesOutOverTenFrames) {
  StartFighting();
  YGThing* fighter = AddUnit(look, 1, 10, 10);
  SoundCrowdControl->AddFighter(fighter, 11);
  YGFightCrowd* crowd = Crowds().at(0);
  ASSERT_NE(FightLoopSound, nullptr);
  EXPECT_EQ(FightLoopSound, LevelSound("FightLoop"));
  EXPECT_EQ(FightLoopSound->Repeats, -1);
  EXPECT_TRUE(FightLoopSound->IsPlaying());
  // A fresh crowd starts its countdown at 1. The first pulse sets it to 11 and the loop factor to
  // 0.2 for one fighter.
  EXPECT_EQ(crowd->Countdown, 1);
  YG2DSoundNode* punch = LevelSound("punch");
  EXPECT_TRUE(punch->IsPlaying());
  // The punch for a fighter at cell 10,10 is placed at 200,100, and the crowd keeps it in the slot
  // for move 11.
  EXPECT_EQ(punch->PositionX, 200);
  EXPECT_EQ(punch->PositionY, 100);
  EXPECT_EQ(crowd->Slot(11), punch);

  ASSERT_TRUE(Pulse());
  EXPECT_FLOAT_EQ(FightLoopSound->Factor, 0.2f);
  EXPECT_EQ(crowd->Countdown, 11);
  EXPECT_EQ(FightLoopSound->PositionX, 200);
  EXPECT_EQ(FightLoopSound->PositionY, 100);
  // Waits, for at most 12 pulses, for the countdown to start falling from 11. By then the 300 ms
  // punch has ended.
  for (int32_t frame = 0; frame < 12 && crowd->Countdown == 11; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  ASSERT_FALSE(punch->IsPlaying());
  for (int32_t countdown = 10; countdown >= 1; --countdown) {
    SCOPED_TRACE(countdown);
    ASSERT_EQ(Crowds().size(), 1u);
    ASSERT_EQ(crowd->Countdown, countdown);
    // The fade follows 0.2 × (1 − 1/countdown): 0.18 at countdown 10, 0.1 at 2 and 0 at 1. The
    // next pulse after that removes the crowd and stops the loop.
    EXPECT_NEAR(FightLoopSound->Factor, 0.2f * (1.0f - 1.0f / static_cast<float>(countdown)), 1e-6f);
    ASSERT_TRUE(Pulse());
  }
  EXPECT_TRUE(Crowds().empty());
  EXPECT_EQ(FightLoopSound->Factor, 0.0f);
  EXPECT_FALSE(FightLoopSound->IsPlaying());
}

TEST_F(CrowdTest, AMoveWhoseSoundStillPlaysOnlyKeepsTheCrowdAlive) {
  StartFighting();
  YGThing* fighter = AddUnit(look, 1, 10, 10);
  SoundCrowdControl->AddFighter(fighter, 12);
  YG2DSoundNode* kick = LevelSound("kick");
  ASSERT_TRUE(kick->IsPlaying());
  ASSERT_TRUE(Pulse());
  const int32_t position = kick->Position();
  // Counting the sound controller's nodes shows that repeating a move whose sound is still playing
  // makes no new sound or copy. It only adds one to the countdown.
  const int32_t sounds = SoundController->Count;
  YGFightCrowd* crowd = Crowds().at(0);
  const int32_t countdown = crowd->Countdown;
  SoundCrowdControl->AddFighter(fighter, 12);
  EXPECT_EQ(crowd->Countdown, countdown + 1);
  EXPECT_TRUE(kick->IsPlaying());
  EXPECT_GE(kick->Position(), position);
  EXPECT_EQ(SoundController->Count, sounds);
  EXPECT_EQ(kick->CopyCount, 0u);
  // A move without a sound still joins and keeps alive.
  SoundCrowdControl->AddFighter(fighter, 13);
  EXPECT_EQ(crowd->Countdown, countdown + 2);
  EXPECT_EQ(crowd->Slot(13), nullptr);
}

TEST_F(CrowdTest, AUnitsFightMovesSoundThroughItsCrowd) {
  StartFighting();
  YGThing* fighter = AddUnit(look, 1, 10, 10);
  fighter->Appearance->PlayMoveSound(11);
  ASSERT_EQ(Crowds().size(), 1u);
  EXPECT_TRUE(Crowds()[0]->HasMember(fighter));
  EXPECT_EQ(fighter->Appearance->CurrentSound, nullptr);
  EXPECT_TRUE(LevelSound("punch")->IsPlaying());
  // A thing that is no unit plays its own.
  YGThing* machine = AddView(MakeRecord(nullptr, 2, 20, 20), look);
  machine->Appearance->PlayMoveSound(12);
  EXPECT_EQ(Crowds().size(), 1u);
  EXPECT_EQ(machine->Appearance->CurrentSound, LevelSound("kick"));
}

TEST_F(CrowdTest, WithoutTheLoopSoundCrowdsStillFightAndFade) {
  StartFighting(false);
  YGThing* fighter = AddUnit(look, 1, 10, 10);
  // Without the loop sound, FightLoopSound stays null, yet the crowd must still end within 30
  // pulses.
  SoundCrowdControl->AddFighter(fighter, 11);
  EXPECT_EQ(FightLoopSound, nullptr);
  ASSERT_EQ(Crowds().size(), 1u);
  EXPECT_TRUE(LevelSound("punch")->IsPlaying());
  for (int32_t frame = 0; frame < 30 && !Crowds().empty(); ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_TRUE(Crowds().empty());
}

TEST_F(CrowdTest, AFighterThatStopsFightingLeavesItsCrowd) {
  StartFighting();
  YGThing* first = AddUnit(look, 1, 10, 10);
  YGThing* second = AddUnit(look, 2, 12, 10);
  SoundCrowdControl->AddFighter(first, 11);
  SoundCrowdControl->AddFighter(second, 12);
  YGFightCrowd* crowd = Crowds().at(0);
  ASSERT_EQ(crowd->MemberCount(), 2);
  // Setting kLeavingMove as the last move makes the next pulse drop that member and put the centre
  // back on the one left, at x 10.
  second->LastMoveId = YGFightCrowd::kLeavingMove;
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(crowd->MemberCount(), 1);
  EXPECT_EQ(crowd->CrowdCentreX, 10);
  // The loop with one fighter left: 1 - 1 / 1.25.
  EXPECT_FLOAT_EQ(FightLoopSound->Factor, 0.2f);
}
