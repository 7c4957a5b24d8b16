/*
 * Tests the speech controller, which plays a unit's voice line as a YGSpeechNode chained on the
 * controller and picks the sound's variant from a ring of fractions. The fixture writes the
 * sounds, starts the game and adds a type-1 unit. RingOf sets every ring entry to one fraction so
 * the variant is fixed, and RunUntilQuiet pulses until every line has ended. Lines() rebuilds its
 * list on each call, so a count always matches the chain as it is now.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSpritesFixture.h"
#include "game/YGSpeechController.h"
#include "game/YGSpeechNode.h"

using namespace sprite_testing;

namespace {

const sRGB kSpeechLookColour{200, 60, 60};

// The lines the speech controller holds.
std::vector<YGSpeechNode*> Lines() {
  std::vector<YGSpeechNode*> lines;
  // Walks the controller's nodes from first through next; any node that is not a YGSpeechNode
  // fails the dynamic_cast and is skipped, so only speech lines are counted.
  for (LumoNode* item = SpeechController->first; item != nullptr; item = item->next) {
    if (auto* line = dynamic_cast<YGSpeechNode*>(item)) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Units of type 1 speak: "Select" in three variants (200 ms each), "Move"
// only in variant 0.
class SpeechTest : public LevelSpritesTest {
 protected:
  void StartSpeaking() {
    // Each sound lasts 200 ms and is written before StartSpriteGame; the tests later find them
    // with LevelSound. YS15Select0 lets the silence test show that type 15 stays mute even when a
    // sound carries its name.
    for (const char* name : {"YS01Select0", "YS01Select1", "YS01Select2", "YS01Move0", "YS01Fight0", "YS15Select0"}) {
      WriteSound(name, 200);
    }
    StartSpriteGame();
    // A failed ASSERT here returns only from StartSpeaking, not from the test that called it.
    ASSERT_NE(SpeechController, nullptr);
    look = MakeLook("Punter", 1, {{0, 1, false}}, kSpeechLookColour);
    unit = AddUnit(look, 3, 12, 7);
    unit->Info->Gfx = 1;
  }

  // Every entry of the ring's table set to the fraction.
  static void RingOf(float fraction) {
    for (float& entry : SpeechController->Table) {
      entry = fraction;
    }
    // With every entry equal, the variant no longer depends on the ring position; Index also goes
    // back to 0, and the speak test expects it at 1 after one line.
    SpeechController->Index = 0;
  }

  // Frames until the lines are over (at most a second and a half).
  void RunUntilQuiet() {
    // Stops as soon as no line is left; the check after the loop fails if lines outlast 18 pulses.
    for (int32_t frame = 0; frame < 18 && !Lines().empty(); ++frame) {
      ASSERT_TRUE(Pulse());
    }
    ASSERT_TRUE(Lines().empty());
  }

  YGThingResource* look = nullptr;
  YGThing* unit = nullptr;
};

}  // namespace

TEST_F(SpeechTest, TheRingHoldsOneHundredAndOneFractions) {
  StartSpeaking();
  EXPECT_EQ(SpeechController->Index, 0);
  for (float entry : SpeechController->Table) {
    EXPECT_GE(entry, 0.0f);
    EXPECT_LE(entry, 1.0001f);
  }
  SpeechController->Index = 100;
  SpeechController->NextVariant();
  EXPECT_EQ(SpeechController->Index, 0);
}

TEST_F(SpeechTest, TheVariantFollowsTheFractionsThresholds) {
  const struct {
    float fraction;
    int32_t variant;
  } cases[] = {{0.0f, 0},   {0.05f, 0}, {0.111f, 0}, {0.112f, 1}, {0.2f, 1},
               {0.333f, 1}, {0.334f, 2}, {0.7f, 2},  {1.0f, 2},   {1.0000025f, 2}};
  for (const auto& test : cases) {
    EXPECT_EQ(YGSpeechController::VariantOf(test.fraction), test.variant) << test.fraction;
  }
}

TEST_F(SpeechTest, AUnitSaysTheLineOfItsTypeKindAndVariantAtItsCell) {
  StartSpeaking();
  const struct {
    float fraction;
    const char* sound;
  } cases[] = {{0.05f, "YS01Select0"}, {0.2f, "YS01Select1"}, {0.9f, "YS01Select2"}};
  // Each case runs until quiet before the next one, because a unit keeps a single line of a kind
  // while its sound plays, so a second Speak would add nothing.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.sound);
    RingOf(test.fraction);
    SpeechController->Speak(unit, 1);
    const std::vector<YGSpeechNode*> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    YG2DSoundNode* sound = LevelSound(test.sound);
    EXPECT_EQ(lines[0]->SpeechSound(), sound);
    EXPECT_EQ(lines[0]->Thing, unit);
    EXPECT_EQ(lines[0]->Kind, 1);
    EXPECT_EQ(lines[0]->ThingId, 3);
    EXPECT_EQ(lines[0]->FramesPerPulse, 24u);
    EXPECT_TRUE(sound->IsPlaying());
    // The sound sits on the centre of the unit's cell (12, 7): 12 * 20 + 10 = 250 across and 7 *
    // 10 + 5 = 75 down.
    EXPECT_EQ(sound->PositionX, 12 * 20 + 10);
    EXPECT_EQ(sound->PositionY, 7 * 10 + 5);
    EXPECT_EQ(sound->Factor, 1.0f);
    EXPECT_EQ(sound->Receiver, SpeechController);
    EXPECT_EQ(SpeechController->Index, 1);
    RunUntilQuiet();
  }
}

TEST_F(SpeechTest, AMissingVariantFallsBackToVariantZero) {
  StartSpeaking();
  // 0.9 would pick variant 2, but Move has only variant 0, so YS01Move0 plays instead.
  RingOf(0.9f);
  SpeechController->Speak(unit, 2);
  const std::vector<YGSpeechNode*> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->SpeechSound(), LevelSound("YS01Move0"));
  // Without any variant the unit says nothing.
  SpeechController->Speak(unit, 4);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(SpeechTest, AUnitSaysOneLineOfAKindUntilItsSoundEnds) {
  StartSpeaking();
  RingOf(0.0f);
  SpeechController->Speak(unit, 1);
  ASSERT_EQ(Lines().size(), 1u);
  YG2DSoundNode* select = LevelSound("YS01Select0");
  ASSERT_TRUE(Pulse());
  // One pulse later the Select line is still playing, so this Speak adds no line and makes no copy
  // of the sound.
  SpeechController->Speak(unit, 1);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(select->CopyCount, 0u);
  // Another kind is another line.
  SpeechController->Speak(unit, 3);
  EXPECT_EQ(Lines().size(), 2u);
  // Another unit of the type says the same line on a copy of the sound.
  YGThing* other = AddUnit(look, 4, 20, 9);
  other->Info->Gfx = 1;
  // The second unit gets its own line on a copy of YS01Select0, which raises CopyCount to 1.
  SpeechController->Speak(other, 1);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(select->CopyCount, 1u);
  EXPECT_NE(Lines()[2]->SpeechSound(), select);
  RunUntilQuiet();
  SpeechController->Speak(unit, 1);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(SpeechTest, SilentKindsTypesAndUnitsSayNothing) {
  StartSpeaking();
  for (int32_t kind : {0, 11, 12, 15, 20, 21, 22, -1}) {
    SpeechController->Speak(unit, kind);
    EXPECT_TRUE(Lines().empty()) << kind;
  }
  // Type 15 and up have no voice even with a sound of their name.
  unit->Info->Gfx = 15;
  SpeechController->Speak(unit, 1);
  EXPECT_TRUE(Lines().empty());
  unit->Info->Gfx = 16;
  SpeechController->Speak(unit, 1);
  EXPECT_TRUE(Lines().empty());
  // A unit whose last move is 18 is silent.
  unit->Info->Gfx = 1;
  unit->LastMoveId = 18;
  SpeechController->Speak(unit, 1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(LevelSound("YS15Select0")->IsPlaying());
  EXPECT_FALSE(LevelSound("YS01Select0")->IsPlaying());
}
