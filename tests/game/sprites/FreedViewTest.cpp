#include <gtest/gtest.h>

#include <vector>

#include "LevelSpritesFixture.h"
#include "game/YGChantController.h"
#include "game/YGChantNode.h"
#include "game/YGFightCrowd.h"
#include "game/YGResourceMove.h"
#include "game/YGSoundCrowdControl.h"
#include "game/YGSpeechController.h"
#include "game/YGSpeechNode.h"

using namespace sprite_testing;

namespace {

const sRGB kFreedViewLookColour{120, 40, 200};

// A unit that fights, chants and speaks at once, and whose view then goes:
// replaced by a new view of the same id, or freed with the level's views.
class FreedViewTest : public LevelSpritesTest {
 protected:
  void StartBusyUnit() {
    WriteSound("punch", 600);
    WriteSound("chant", 400);
    WriteSound("FightLoop", 2000);
    WriteSound("YS01Select0", 500);
    WriteSound("YS01Select1", 500);
    WriteSound("YS01Select2", 500);
    StartSpriteGame();
    look = MakeLook("Fans", 1, {{0, 1, false}, {11, 1, false}, {16, 1, false}}, kFreedViewLookColour);
    look->GetMove(11)->SetSound(LevelSound("punch"));
    look->GetMove(16)->SetSound(LevelSound("chant"));
    busy = AddUnit(look, 5, 10, 10);
    busy->Info->Gfx = 1;
    // A second unit keeps the chant group alive.
    AddUnit(look, 6, 11, 10);
    SoundCrowdControl->AddFighter(busy, 11);
    ChantController->AddChanter(busy);
    ChantController->AddChanter(thingLevel->GetThing(6));
    SpeechController->Speak(busy, 1);
    ASSERT_NE(SoundCrowdControl->FirstCrowd(), nullptr);
    crowd = SoundCrowdControl->FirstCrowd();
    group = ChantController->FirstGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->MemberCount(), 2);
    for (LumoNode* item = SpeechController->first; item != nullptr; item = item->next) {
      if (auto* found = dynamic_cast<YGSpeechNode*>(item)) {
        line = found;
      }
    }
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Thing, busy);
  }

  // Every controller runs on until the crowd, the line and the chant are
  // over: nothing may read the view that went.
  void RunOn() {
    for (int32_t frame = 0; frame < 40; ++frame) {
      ASSERT_TRUE(Pulse());
    }
  }

  YGThingResource* look = nullptr;
  YGThing* busy = nullptr;
  YGFightCrowd* crowd = nullptr;
  YGChantNode* group = nullptr;
  YGSpeechNode* line = nullptr;
};

}  // namespace

TEST_F(FreedViewTest, AReplacedViewLeavesItsCrowdItsChantAndItsLine) {
  StartBusyUnit();
  // The logic reused the id: the level frees the old view.
  YGThing* successor = AddView(MakeRecord("Unit", 5, 20, 20), look);
  ASSERT_EQ(thingLevel->GetThing(5), successor);
  EXPECT_EQ(crowd->MemberCount(), 0);
  EXPECT_EQ(group->MemberCount(), 1);
  EXPECT_FALSE(group->HasMember(busy));
  EXPECT_EQ(line->Thing, nullptr);
  EXPECT_EQ(line->ThingId, 5);
  RunOn();
  EXPECT_EQ(SoundCrowdControl->FirstCrowd(), nullptr);
  ASSERT_NE(ChantController->FirstGroup(), nullptr);
  EXPECT_EQ(ChantController->FirstGroup()->MemberCount(), 1);
}

TEST_F(FreedViewTest, AChantGroupWhoseLastMemberWentEnds) {
  StartBusyUnit();
  AddView(MakeRecord("Unit", 6, 20, 20), look);
  AddView(MakeRecord("Unit", 5, 21, 20), look);
  EXPECT_EQ(group->MemberCount(), 0);
  RunOn();
  EXPECT_EQ(ChantController->FirstGroup(), nullptr);
}

TEST_F(FreedViewTest, TheLevelsEndFreesViewsControllersAndGroupsInAnyOrder) {
  StartBusyUnit();
  ASSERT_TRUE(Pulse());
  game->SetCloseMode(LumoEngine::CloseDestroy);
  Engine->RequestLevel(loader);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(SoundCrowdControl, nullptr);
  EXPECT_EQ(ChantController, nullptr);
  EXPECT_EQ(SpeechController, nullptr);
  EXPECT_EQ(FightLoopSound, nullptr);
  // The loader's sounds stay: nothing plays for the level that went.
  EXPECT_FALSE(LevelSound("chant")->IsPlaying());
  EXPECT_FALSE(LevelSound("FightLoop")->IsPlaying());
  thingLevel = nullptr;
  game = nullptr;
}
