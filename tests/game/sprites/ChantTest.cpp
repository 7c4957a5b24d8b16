/*
 * Tests how units of one look chant together through the level's chant controller. The fixture
 * writes three timed sounds, starts the sprite game, and builds looks whose move 16 carries a
 * chant and whose move 1 carries a step sound that plays once. Units join and leave groups either
 * directly through AddChanter and RemoveChanter, or through UpdatePosition entering or leaving
 * move 16. Each group's sound factor follows its member count. Pulse advances the game one frame,
 * which is how chant playback, the shared sync position and the joint restart are observed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelSpritesFixture.h"
#include "game/YGChantController.h"
#include "game/YGChantNode.h"
#include "game/YGResourceMove.h"

using namespace sprite_testing;

namespace {

const sRGB kLookColour{250, 200, 40};

// Walks the controller's group chain from FirstGroup through NextGroup into a vector, so tests can
// count groups and index them in chain order. Tests call it again after each change, because
// groups are made and dropped.
std::vector<YGChantNode*> Groups() {
  std::vector<YGChantNode*> groups;
  for (YGChantNode* group = ChantController->FirstGroup(); group != nullptr;
       group = YGChantController::NextGroup(group)) {
    groups.push_back(group);
  }
  return groups;
}

// Two chanting looks: "Fans" sing "chantA" (250 ms), "Ultras" "chantB"
// (600 ms); "Crew" (Type 2) cannot chant. Their move 1 plays "step" (1 s,
// once).
class ChantTest : public LevelSpritesTest {
 protected:
  // The sounds must be written before StartSpriteGame so that LevelSound can find them, and the
  // looks are built only after that. Crew is given type 2 so a test can check that other types do
  // not chant.
  void StartChanting() {
    WriteSound("chantA", 250);
    WriteSound("chantB", 600);
    WriteSound("step", 1000);
    StartSpriteGame();
    ASSERT_NE(ChantController, nullptr);
    fans = MakeChanting("Fans", 1, "chantA");
    ultras = MakeChanting("Ultras", 1, "chantB");
    crew = MakeChanting("Crew", 2, "chantA");
  }

  YGThingResource* MakeChanting(const char* name, int32_t type, const char* chant) {
    YGThingResource* look =
        MakeLook(name, type, {{0, 1, false}, {1, 1, false}, {16, 1, false}}, kLookColour);
    // Move 16 is the chant move that UpdatePosition hands to the controller. Move 1 is an ordinary
    // walk whose step sound is set to play once.
    look->GetMove(16)->SetSound(LevelSound(chant));
    look->GetMove(1)->SetSound(LevelSound("step"));
    LevelSound("step")->SetRepeats(1);
    return look;
  }

  YGThingResource* fans = nullptr;
  YGThingResource* ultras = nullptr;
  YGThingResource* crew = nullptr;
};

}  // namespace

TEST_F(ChantTest, TheFactorsGrowWithTheGroup) {
  const struct {
    int32_t members;
    float join;
    float leave;
  } cases[] = {{1, 0.7848469f, 0.8655293f}, {2, 0.9046377f, 0.9403985f}, {5, 0.9946457f, 0.9966536f}};
  for (const auto& test : cases) {
    // Both factors are checked within 1e-5 of fixed values. One member gives about 0.785 to join
    // and 0.866 to leave, while five members are already close to 1.
    EXPECT_NEAR(YGChantNode::JoinFactor(test.members), test.join, 1e-5f) << test.members;
    EXPECT_NEAR(YGChantNode::LeaveFactor(test.members), test.leave, 1e-5f) << test.members;
  }
}

TEST_F(ChantTest, JoiningAndLeavingAGroupSetItsChantsFactor) {
  StartChanting();
  YGThing* first = AddUnit(fans, 1, 10, 10);
  YGThing* second = AddUnit(fans, 2, 14, 12);
  ChantController->AddChanter(first);
  ASSERT_EQ(Groups().size(), 1u);
  YGChantNode* group = Groups()[0];
  YG2DSoundNode* chant = LevelSound("chantA");
  EXPECT_EQ(group->ChantSound(), chant);
  EXPECT_EQ(group->ChantResource, fans);
  EXPECT_EQ(group->FramesPerPulse, 24u);
  EXPECT_TRUE(chant->IsPlaying());
  EXPECT_EQ(chant->Repeats, 1);
  EXPECT_EQ(chant->Receiver, ChantController);
  EXPECT_EQ(chant->PositionX, 210);
  EXPECT_EQ(chant->PositionY, 105);
  // With one member, the chant's factor is JoinFactor(1), about 0.7848.
  EXPECT_NEAR(chant->Factor, 0.7848f, 1e-4f);

  ChantController->AddChanter(second);
  ASSERT_EQ(Groups().size(), 1u);
  EXPECT_EQ(group->MemberCount(), 2);
  // A second member raises the factor to JoinFactor(2), about 0.904, on both the group and its
  // playing sound.
  EXPECT_NEAR(group->ChantFactor, 0.904f, 1e-3f);
  EXPECT_NEAR(chant->Factor, 0.904f, 1e-3f);
  // The running chant is not restarted at the new centre.
  EXPECT_EQ(chant->PositionX, 210);

  ChantController->RemoveChanter(second);
  EXPECT_EQ(group->MemberCount(), 1);
  // Removing the second member leaves one, and the factor becomes LeaveFactor(1), about 0.866, not
  // JoinFactor(1). Removing the last member drops the group and stops its chant.
  EXPECT_NEAR(chant->Factor, 0.866f, 1e-3f);
  ChantController->RemoveChanter(first);
  EXPECT_TRUE(Groups().empty());
  EXPECT_FALSE(chant->IsPlaying());
}

TEST_F(ChantTest, OnlyLooksOfTypeOneChant) {
  StartChanting();
  ChantController->AddChanter(AddUnit(crew, 1, 10, 10));
  EXPECT_TRUE(Groups().empty());
  EXPECT_FALSE(LevelSound("chantA")->IsPlaying());
}

TEST_F(ChantTest, OwnersOfOneLookChantInGroupsOfTheirOwn) {
  StartChanting();
  // The last argument sets the owner. Owner 2 gets a group of one, while the two owner-3 units
  // share a second group, in the order they were added.
  ChantController->AddChanter(AddUnit(fans, 1, 10, 10, 2));
  ChantController->AddChanter(AddUnit(fans, 2, 11, 10, 3));
  ChantController->AddChanter(AddUnit(fans, 3, 12, 10, 3));
  const std::vector<YGChantNode*> groups = Groups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->FirstOwner(), 2);
  EXPECT_EQ(groups[0]->MemberCount(), 1);
  EXPECT_EQ(groups[1]->FirstOwner(), 3);
  EXPECT_EQ(groups[1]->MemberCount(), 2);
}

TEST_F(ChantTest, ANewGroupJoinsTheChantInStepAndAllRestartTogether) {
  StartChanting();
  ChantController->AddChanter(AddUnit(ultras, 1, 10, 10));
  YG2DSoundNode* chantB = LevelSound("chantB");
  // Two pulses move chantB past its start, so the sync position that the new group copies is not
  // zero.
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  // The new group's chant starts where the group before it stands.
  ChantController->AddChanter(AddUnit(fans, 2, 30, 20));
  YG2DSoundNode* chantA = LevelSound("chantA");
  ASSERT_GT(chantB->Position(), 0);
  EXPECT_EQ(ChantController->SyncPosition, chantB->Position());
  EXPECT_EQ(chantA->Position(), chantB->Position());
  // The shorter chant ends first; the longer still plays, so nothing
  // restarts. Once it ends too, both start again from the beginning.
  bool restarted = false;
  int32_t last = chantB->Position();
  // Pulses for up to 20 frames. A restart is seen when chantB plays at a position below the last
  // one recorded. While it keeps playing forward, RestartChants must stay false, because the
  // longer chant has not ended yet.
  for (int32_t frame = 0; frame < 20 && !restarted; ++frame) {
    ASSERT_TRUE(Pulse());
    if (chantB->IsPlaying() && chantB->Position() < last) {
      restarted = true;
    } else if (chantB->IsPlaying()) {
      EXPECT_FALSE(ChantController->RestartChants);
    }
    // While chantB is stopped, the recorded position is 0, so a stopped frame never counts as a
    // restart.
    last = chantB->IsPlaying() ? chantB->Position() : 0;
  }
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(chantA->IsPlaying());
  // After the joint restart, both chants stand at the same position and the sync position is back
  // to 0.
  EXPECT_EQ(chantA->Position(), chantB->Position());
  EXPECT_EQ(ChantController->SyncPosition, 0);
  EXPECT_FALSE(ChantController->RestartChants);
}

TEST_F(ChantTest, AUnitChantsThroughTheControllerNotItsAppearance) {
  StartChanting();
  YGThing* fan = AddUnit(fans, 1, 10, 10);
  // MakeMove(16, 6, 0) builds the chant move. The walk move plays the step sound through the
  // unit's appearance.
  MoveInfo* walk = MakeMove(1, 6);
  MoveInfo* chantMove = MakeMove(16, 6, 0);
  fan->UpdatePosition(10, 10, 0, walk);
  YG2DSoundNode* step = LevelSound("step");
  ASSERT_EQ(fan->Appearance->CurrentSound, step);
  ASSERT_TRUE(step->IsPlaying());
  // Entering the chant: the group takes the unit; the appearance, not told,
  // keeps its sound.
  fan->UpdatePosition(10, 10, 0, chantMove);
  ASSERT_EQ(Groups().size(), 1u);
  EXPECT_TRUE(Groups()[0]->HasMember(fan));
  EXPECT_TRUE(step->IsPlaying());
  EXPECT_EQ(fan->Appearance->CurrentSound, step);
  // Chanting on: still one member.
  fan->UpdatePosition(10, 10, 0, chantMove);
  EXPECT_EQ(Groups()[0]->MemberCount(), 1);
  // Leaving it: the group goes, then the appearance plays the new move.
  step->Stop();
  fan->UpdatePosition(10, 10, 0, walk);
  EXPECT_TRUE(Groups().empty());
  EXPECT_TRUE(step->IsPlaying());
}
