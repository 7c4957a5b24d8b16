/*
 * Tests the emoticons drawn above units: loading the emotion and state icons from the level's
 * archive, placing the emoticon above its unit, the per-emotion counters that decide when an
 * emotion shows, the order of state icons, and hiding for dead units. StartWithIcons adds the
 * picture and icon records before StartSpriteGame. UnitEmoticon then adds a unit and keeps its
 * UnitInfo, so tests can change health, emotions and status between pulses. Each Pulse advances
 * one frame and lowers the counters until one falls below zero and its icon is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelSpritesFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGEmoticon.h"
#include "logic/core/UnitInfo.h"

using namespace sprite_testing;

namespace {

const sRGB kEmoticonLookColour{30, 160, 90};

// A level whose archive holds the icon files asked for: emotion i shows
// the pictures "emo<i>a" and "emo<i>b", a state icon its "<name>pic".
class EmoticonTest : public LevelSpritesTest {
 protected:
  // Emotion numbers map to files with two digits, so emotion 3 would be Emo03.lmq, and a number
  // left out of the list gets no file at all. The lambdas capture copies of the picture names, so
  // they do not refer to the loop's locals.
  void StartWithIcons(const std::vector<int32_t>& emotions, bool statusIcons = true) {
    for (int32_t emotion : emotions) {
      const std::string first = "emo" + std::to_string(emotion) + "a";
      const std::string second = "emo" + std::to_string(emotion) + "b";
      AddPicture(first);
      AddPicture(second);
      char name[32];
      std::snprintf(name, sizeof name, "Emo%02d.lmq", static_cast<int>(emotion));
      AddIconRecord(name, [this, first, second] {
        return IconOf(*loader->GraphicList, {first.c_str(), second.c_str()});
      });
    }
    // The five state icons get one picture each. Passing false leaves them out.
    if (statusIcons) {
      for (const char* icon : {"ArrestedIcn", "CopArrestIcn", "CupIcn", "LoveIcn", "MoneyIcn"}) {
        const std::string picture = std::string(icon) + "pic";
        AddPicture(picture);
        AddIconRecord(std::string(icon) + ".lmq",
                      [this, picture] { return IconOf(*loader->GraphicList, {picture.c_str()}); });
      }
    }
    StartSpriteGame();
    look = MakeLook("Punter", 1, {{0, 1, false}}, kEmoticonLookColour);
  }

  // A shown unit and its emoticon.
  YGEmoticon* UnitEmoticon(int32_t id = 1) {
    // The unit always stands at cell 10,10. The record is kept so tests can change the unit's
    // state directly.
    unit = AddUnit(look, id, 10, 10);
    record = unit->Info->AsUnitInfo();
    EXPECT_NE(unit->Appearance, nullptr);
    return unit->Appearance != nullptr ? unit->Appearance->Emoticon : nullptr;
  }

  // Whether every picture of the icon is drawn keyed with the engine's
  // transparent colour.
  bool Keyed(const LumoSequenceList* icon) const {
    // A frame with no graphic, such as the blank closing frame of an emotion icon, is skipped, so
    // an empty list counts as keyed.
    const sRGB key = Engine->TransparentKeyColour();
    for (const LumoNode* node = icon->first; node != nullptr; node = node->next) {
      const auto* frame = dynamic_cast<const LumoSequenceNode*>(node);
      const LumoGraphicNode* graphic = frame != nullptr ? frame->Graphic() : nullptr;
      if (graphic != nullptr && (graphic->SourceKey.Mode != KeyColor || graphic->SourceKey.Low.Red != key.Red ||
                                 graphic->SourceKey.Low.Green != key.Green || graphic->SourceKey.Low.Blue != key.Blue)) {
        return false;
      }
    }
    return true;
  }

  static std::string FirstPicture(const LumoSequenceList* icon) {
    // Returns an empty string when there is no icon, the first node is not a sequence node, or its
    // graphic or name is missing, so the comparison simply fails.
    const auto* frame = icon != nullptr ? dynamic_cast<const LumoSequenceNode*>(icon->first) : nullptr;
    return frame != nullptr && frame->Graphic() != nullptr && frame->Graphic()->Name != nullptr
               ? frame->Graphic()->Name
               : "";
  }

  YGThingResource* look = nullptr;
  YGThing* unit = nullptr;
  UnitInfo* record = nullptr;
};

}  // namespace

TEST_F(EmoticonTest, TheIconsAreReadFromTheArchiveWithTheirExtraFrames) {
  StartWithIcons({0, 1, 2, 4, 5, 6, 7});
  for (int32_t emotion = 0; emotion < YGEmoticon::kEmotions; ++emotion) {
    SCOPED_TRACE(emotion);
    LumoSequenceList* icon = YGEmoticon::EmotionIcon(emotion);
    // Emotion 3 was left out of StartWithIcons, so its icon is null. The others each come from
    // their own file.
    if (emotion == 3) {
      EXPECT_EQ(icon, nullptr);
      continue;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(FirstPicture(icon), "emo" + std::to_string(emotion) + "a");
    EXPECT_TRUE(Keyed(icon));
    // The two pictures, then an empty frame of one frame.
    ASSERT_EQ(icon->Count, 3);
    // Loading appends a blank frame lasting one frame after the two pictures, and the icon plays
    // once (Repeats 1).
    const auto* blank = static_cast<const LumoSequenceNode*>(icon->last);
    EXPECT_EQ(blank->Graphic(), nullptr);
    EXPECT_EQ(blank->Duration, 1u);
    EXPECT_EQ(icon->Repeats, 1);
  }
  for (int32_t index = 0; index < YGEmoticon::kStatusIcons; ++index) {
    LumoSequenceList* icon = YGEmoticon::StatusIconList(index);
    ASSERT_NE(icon, nullptr) << index;
    EXPECT_EQ(icon->Count, 1) << index;
    EXPECT_TRUE(Keyed(icon)) << index;
    // State icons hold their single picture and repeat endlessly (Repeats -1).
    EXPECT_EQ(icon->Repeats, -1) << index;
  }
  EXPECT_EQ(FirstPicture(YGEmoticon::StatusIconList(YGEmoticon::kCupIcon)), "CupIcnpic");
  // The empty icon has no frames, repeats endlessly and runs at 24 frames per pulse. New emoticons
  // start on it.
  LumoSequenceList* empty = YGEmoticon::EmptyIcon();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Count, 0);
  EXPECT_EQ(empty->Repeats, -1);
  EXPECT_EQ(empty->FramesPerPulse, 24u);
}

TEST_F(EmoticonTest, AUnitsEmoticonStandsFortyPixelsAboveItAndStartsEmpty) {
  StartWithIcons({0});
  YGEmoticon* emoticon = UnitEmoticon();
  ASSERT_NE(emoticon, nullptr);
  // A new emoticon shows the empty icon, points back at its unit and stands 40 pixels above the
  // appearance. SetPlace moves it along with the unit.
  EXPECT_EQ(emoticon->SequenceList, YGEmoticon::EmptyIcon());
  EXPECT_EQ(emoticon->Thing, unit);
  EXPECT_EQ(emoticon->Left, unit->Appearance->Left);
  EXPECT_EQ(emoticon->Top, unit->Appearance->Top - 40);
  for (float counter : emoticon->Counters) {
    EXPECT_EQ(counter, 15.0f);
  }
  // It goes along when the unit moves.
  unit->Appearance->SetPlace(300, 200);
  EXPECT_EQ(emoticon->Left, 300);
  EXPECT_EQ(emoticon->Top, 160);
  // Things other than units carry none.
  YGThing* crate = AddView(MakeRecord(nullptr, 7, 4, 4), MakeLook("Crate", 2, {{0, 1, false}}, kEmoticonLookColour));
  ASSERT_NE(crate->Appearance, nullptr);
  EXPECT_EQ(crate->Appearance->Emoticon, nullptr);
}

TEST_F(EmoticonTest, AUnitAtFourTenthsHealthShowsItsHurtAfterFortyTwoFrames) {
  StartWithIcons({0, 1, 2, 3, 4, 5, 6, 7});
  YGEmoticon* emoticon = UnitEmoticon();
  ASSERT_NE(emoticon, nullptr);
  record->Hp = 0.4f;
  // Each of the first 41 pulses lowers the hurt counter by 0.36 and leaves every other counter at
  // 15, so after 41 pulses it stands at 15 − 14.76 = 0.24. The 42nd pulse takes it below zero
  // (15.12 > 15), which shows emotion 0's icon and sets the counter back to 15.
  for (int32_t frame = 1; frame <= 41; ++frame) {
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(emoticon->SequenceList, YGEmoticon::EmptyIcon()) << frame;
    ASSERT_NEAR(emoticon->Counters[0], 15.0f - 0.36f * static_cast<float>(frame), 1e-4f) << frame;
    for (int32_t other = 1; other < YGEmoticon::kEmotions; ++other) {
      ASSERT_EQ(emoticon->Counters[other], 15.0f) << other;
    }
  }
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(emoticon->SequenceList, YGEmoticon::EmotionIcon(0));
  EXPECT_EQ(FirstPicture(emoticon->SequenceList), "emo0a");
  EXPECT_EQ(emoticon->Counters[0], 15.0f);
  // Played once through, the empty icon comes back and the count starts
  // again.
  for (int32_t frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(emoticon->SequenceList, YGEmoticon::EmptyIcon());
  EXPECT_LT(emoticon->Counters[0], 15.0f);
}

TEST_F(EmoticonTest, AMissingIconFileDisablesOnlyItsEmotion) {
  StartWithIcons({0, 1, 2, 4, 5, 6, 7});
  YGEmoticon* emoticon = UnitEmoticon();
  ASSERT_NE(emoticon, nullptr);
  // Angry and afraid alike: the anger has no icon and never counts.
  record->Anger = 1.0f;
  record->Fear = 1.0f;
  for (int32_t frame = 0; frame < 10; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  // Emotion 3 has no icon, so its counter stays at 15. Fear at 1.0 lowers its counter by 0.25 a
  // frame, so after 10 pulses it stands at 12.5.
  EXPECT_EQ(emoticon->Counters[3], 15.0f);
  EXPECT_NEAR(emoticon->Counters[2], 15.0f - 10 * 0.25f, 1e-4f);
}

TEST_F(EmoticonTest, TheUrgesOfEachEmotion) {
  StartWithIcons({0});
  YGEmoticon* emoticon = UnitEmoticon();
  ASSERT_NE(emoticon, nullptr);
  // The table fixes each emotion's input. Hurt counts from half health, fear and tiredness count
  // only past their thresholds, dazed counts only on move 18, and emotion 6 never counts.
  const struct {
    const char* name;
    int32_t emotion;
    std::function<void(UnitInfo&)> set;
    int32_t lastMove;
    float urge;
  } cases[] = {
      {"hurt below half", 0, [](UnitInfo& u) { u.Hp = 0.6f; }, 0, 0.0f},
      {"hurt at half", 0, [](UnitInfo& u) { u.Hp = 0.5f; }, 0, 0.5f},
      {"dazed counts only on move 18", 1, [](UnitInfo& u) { u.Cons = 0.25f; }, 17, 0.0f},
      {"dazed", 1, [](UnitInfo& u) { u.Cons = 0.25f; }, 18, 1.0f},
      {"fear above half", 2, [](UnitInfo& u) { u.Fear = 0.75f; }, 0, 0.25f},
      {"fear below half is none", 2, [](UnitInfo& u) { u.Fear = 0.25f; }, 0, 0.0f},
      {"anger", 3, [](UnitInfo& u) { u.Anger = 0.9f; }, 0, 0.4f},
      {"dope", 4, [](UnitInfo& u) { u.Dope = 0.3f; }, 0, 0.3f},
      {"beer", 5, [](UnitInfo& u) { u.Beer = 0.7f; }, 0, 0.7f},
      {"the seventh never", 6, [](UnitInfo& u) { u.Beer = 1.0f; }, 18, 0.0f},
      {"tired from three quarters", 7, [](UnitInfo& u) { u.Stamina = 0.25f; }, 0, 0.375f},
      {"less tired is none", 7, [](UnitInfo& u) { u.Stamina = 0.3f; }, 0, 0.0f},
  };
  // Each case builds a new unit record so values set by one case do not carry over. Urge receives
  // the case's last move, which matters for the dazed emotion.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::unique_ptr<ThingInfo, tObjectDestroyer> fresh(CreateThingInfo(1, 1, 0, 0, 1, "Unit"));
    test.set(*fresh->AsUnitInfo());
    EXPECT_NEAR(YGEmoticon::Urge(test.emotion, *fresh, test.lastMove), test.urge, 1e-6f);
  }
}

TEST_F(EmoticonTest, StateIconsShowInTheirOrderWhileTheStateLasts) {
  StartWithIcons({0});
  YGEmoticon* emoticon = UnitEmoticon();
  ASSERT_NE(emoticon, nullptr);
  const uint32_t cup = YGEmoticon::kCupBit;
  const uint32_t money = YGEmoticon::kMoneyBit;
  const uint32_t arrested = YGEmoticon::kArrestedBit;
  const uint32_t love = YGEmoticon::kLoveBit;
  // The cases rank the state bits: cup over money over arrest over love. With the arrest bit, Gfx
  // 1 shows the arrested icon, while Gfx 5 or 6 shows the CopArrest icon.
  const struct {
    const char* name;
    uint32_t bits;
    int32_t gfx;
    int32_t icon;
  } cases[] = {
      {"the cup before all", cup | money | arrested | love, 1, YGEmoticon::kCupIcon},
      {"money before arrest", money | arrested, 1, YGEmoticon::kMoneyIcon},
      {"a punter arrested", arrested | love, 1, YGEmoticon::kArrestedIcon},
      {"the police arresting", arrested, 5, YGEmoticon::kCopArrestIcon},
      {"the riot squad arresting", arrested, 6, YGEmoticon::kCopArrestIcon},
      {"in love", love, 1, YGEmoticon::kLoveIcon},
  };
  // The unit's starting status is kept so each case adds only its own bits on top of it.
  const uint32_t alive = record->Status;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    record->Status = alive | test.bits;
    record->Gfx = test.gfx;
    ASSERT_TRUE(Pulse());
    EXPECT_EQ(emoticon->SequenceList, YGEmoticon::StatusIconList(test.icon));
    EXPECT_EQ(emoticon->StatusShown, 1);
  }
  // The state over, the emoticon is empty again.
  record->Status = alive;
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(emoticon->SequenceList, YGEmoticon::EmptyIcon());
  EXPECT_EQ(emoticon->StatusShown, 0);
}

TEST_F(EmoticonTest, ADeadUnitShowsNothing) {
  StartWithIcons({0});
  const struct {
    const char* name;
    float hp;
    uint32_t bits;
  } cases[] = {{"no health", 0.0f, YGEmoticon::kCupBit}, {"out of play", 0.7f, YGEmoticon::kGoneBit | YGEmoticon::kCupBit}};
  // A new unit is made for each case, with its own id. A first pulse must set it animating before
  // death is applied.
  int32_t id = 1;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    YGEmoticon* emoticon = UnitEmoticon(id++);
    ASSERT_NE(emoticon, nullptr);
    ASSERT_TRUE(Pulse());
    ASSERT_TRUE(emoticon->Animating);
    // Health 0, or the gone bit even with health left, stops the animation. The cup bit added at
    // the same time then shows no cup icon.
    record->Hp = test.hp;
    record->Status |= test.bits;
    ASSERT_TRUE(Pulse());
    EXPECT_FALSE(emoticon->Animating);
    EXPECT_NE(emoticon->SequenceList, YGEmoticon::StatusIconList(YGEmoticon::kCupIcon));
  }
}

TEST_F(EmoticonTest, AnIconFileHoldingAnythingButASequenceListIsRefused) {
  // These records go in before StartWithIcons, which then adds only emotions 0 and 5. Emo02 holds
  // a LumoList rather than a sequence list and Emo04 holds bytes that are no object, so emotions 2
  // and 4 load as null and each failure is logged.
  AddIconRecord("Emo02.lmq", [] { return new LumoList; });
  AddIconBytes("Emo04.lmq", "not an object at all");
  StartWithIcons({0, 5});
  EXPECT_NE(YGEmoticon::EmotionIcon(0), nullptr);
  EXPECT_NE(YGEmoticon::EmotionIcon(5), nullptr);
  EXPECT_EQ(YGEmoticon::EmotionIcon(2), nullptr);
  EXPECT_EQ(YGEmoticon::EmotionIcon(4), nullptr);
  EXPECT_TRUE(framework_testing::LogHas("(INT) Icon file Emo02.lmq holds a LumoList, not a sequence list"));
  EXPECT_TRUE(framework_testing::LogHas("(INT) Couldn't read icon file Emo04.lmq"));
}
