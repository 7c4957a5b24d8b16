// Things registered off screen: their appearances stay out of the thing
// layer and its sort until the view shows them, and a crowd scrolled off
// and back on looks frame by frame as it did when every registered
// appearance stood in the layer from the start.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "ThingLevelFixture.h"

using namespace thing_testing;

namespace {

const sRGB kOffScreenUnitColour{60, 160, 220};
const sRGB kOffScreenBusColour{30, 30, 200};
// The walkers' frames, two due frames each, in turn: a frame shown out of
// its turn shows in the picture.
const sRGB kStripes[] = {{200, 60, 60}, {60, 200, 60}, {220, 220, 40}};

constexpr int32_t kStepFrames = 6;  // pulses a walker takes for one cell

class OffScreenThings : public ThingLevelTest {
 protected:
  YGThingResource* Figure() {
    return MakeLook("Punter", 1, {{0, 8, false}}, kOffScreenUnitColour, 8, 14, true);
  }

  // Rest and walk (move 1, gliding) in the striped frames.
  YGThingResource* Walker() {
    resources.push_back(ResourceOwner(new YGThingResource("Walker", 1)));
    YGThingResource* look = resources.back().get();
    for (const uint16_t move : {uint16_t{0}, uint16_t{1}}) {
      look->AddMove(new YGResourceMove(move, 8, 1, 0, move == 1));
      for (int32_t sequence = 0; sequence < 8; ++sequence) {
        auto* list = new LumoSequenceList;
        list->SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
        list->SetRepeats(-1);
        for (const sRGB& colour : kStripes) {
          framework_testing::AddFrame(*list, framework_testing::MadeGraphic(10, 16, colour), -5,
                                      -16, 2);
        }
        list->ID = static_cast<uint32_t>(move * 100 + sequence);
        look->SetSequence(move, sequence, 0, list);
      }
    }
    return look;
  }

  YGThing* AddBus(int32_t id, int32_t x, int32_t y) {
    ThingInfo* record = MakeRecord("Vehicle", id, x, y, 0);
    record->Ori = 0;
    record->Ground.reset(new GroundMap);
    record->Ground->Points[0].Clear();
    for (const auto& [cx, cy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, -1}, {1, -1}, {2, -1}}) {
      record->Ground->AddPoint(0, cx, cy);
    }
    return AddView(record, MakeLook("Bus", 3, {{0, 8, false}}, kOffScreenBusColour, 80, 30));
  }

  // A bus among standing and walking figures, most of them right of the
  // screen: the walkers pace east and west a row at a time, a cell every
  // kStepFrames pulses, as the logic's actions would move them. No two
  // sprites ever stand at one place: their order would follow their
  // addresses, which differ from one game to the next.
  void BuildCrowd(bool everyAppearanceInTheLayer) {
    YGThingResource* figure = Figure();
    YGThingResource* walker = Walker();
    walk = MakeMove(1, kStepFrames);
    views.clear();
    walkers.clear();
    views.push_back(AddBus(1, 50, 30));
    int32_t id = 2;
    for (int32_t row = 0; row < 6; ++row) {
      const bool walks = row % 2 == 0;
      for (int32_t column = 0; column < 8; ++column) {
        YGThing* view = AddView(MakeRecord("Unit", id++, 36 + column * 3 + row % 3, 18 + row * 5),
                                walks ? walker : figure);
        views.push_back(view);
        if (walks) {
          walkers.push_back(view);
        }
      }
    }
    // Close behind the bus and just left of it, where its zone claims them.
    for (const auto& [x, y] : {std::pair{49, 27}, {50, 27}, {52, 26}, {48, 29}, {47, 27}}) {
      views.push_back(AddView(MakeRecord("Unit", id++, x, y), figure));
    }
    if (everyAppearanceInTheLayer) {
      for (YGThing* view : views) {
        ThingLayer->AddVisible(view);
      }
    }
  }

  void StepWalkers(int32_t pulse) {
    for (size_t index = 0; index < walkers.size(); ++index) {
      ThingInfo& info = *walkers[index]->Info;
      if (pulse % kStepFrames != 0) {
        ++info.Time;
        continue;
      }
      const int32_t row = static_cast<int32_t>(index) / 8;
      const bool east = ((pulse / kStepFrames + row) / 4) % 2 == 0;
      const int32_t direction = east ? 2 : 6;
      info.X += east ? 1 : -1;
      info.Ori = static_cast<uint8_t>(direction);
      info.Move = walk;
      info.Time = 0;
      walkers[index]->UpdatePosition(info.X, info.Y, direction, walk);
    }
  }

  // The view's corner sweeps right over the crowd, back to the start and
  // half way right again; a hash of the presented frame after every pulse.
  std::vector<uint64_t> PlayTheSweep() {
    std::vector<int32_t> corners;
    for (int32_t x = 0; x <= 800; x += 40) {
      corners.push_back(x);
    }
    for (int32_t x = 760; x >= 0; x -= 40) {
      corners.push_back(x);
    }
    for (int32_t x = 40; x <= 400; x += 40) {
      corners.push_back(x);
    }
    for (int32_t hold = 0; hold < 12; ++hold) {
      corners.push_back(400);
    }
    std::vector<uint64_t> hashes;
    for (size_t pulse = 0; pulse < corners.size(); ++pulse) {
      StepWalkers(static_cast<int32_t>(pulse));
      thingLevel->ScrollTo(corners[pulse] + kScreenWidth / 2, kScreenHeight / 2);
      EXPECT_TRUE(Pulse());
      hashes.push_back(FrameHash());
    }
    return hashes;
  }

  static uint64_t FrameHash() {
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : platform::testing::LastPresentedFrame().pixels) {
      hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
  }

  MoveInfo* walk = nullptr;
  std::vector<YGThing*> views;
  std::vector<YGThing*> walkers;
};

}  // namespace

TEST_F(OffScreenThings, AThingRegisteredOffScreenJoinsTheLayerWhenShownAndLeavesWhenHidden) {
  StartThingGame();
  YGThingResource* look = Figure();
  YGThing* near = AddView(MakeRecord("Unit", 1, 10, 10), look);
  YGThing* far = AddView(MakeRecord("Unit", 2, 60, 10), look);
  ASSERT_TRUE(Pulse());
  EXPECT_TRUE(ThingLayer->Sort.Contains(near->Appearance));
  EXPECT_EQ(far->InView, 0);
  EXPECT_EQ(far->Appearance->parent, nullptr);
  EXPECT_FALSE(ThingLayer->Sort.Contains(far->Appearance));

  thingLevel->ScrollTo(60 * 20, kScreenHeight / 2);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(far->InView, 1);
  EXPECT_EQ(far->Appearance->parent, ThingLayer);
  EXPECT_TRUE(ThingLayer->Sort.Contains(far->Appearance));
  EXPECT_FALSE(ThingLayer->Sort.Contains(near->Appearance));

  thingLevel->ScrollTo(kScreenWidth / 2, kScreenHeight / 2);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(far->Appearance->parent, nullptr);
  EXPECT_FALSE(ThingLayer->Sort.Contains(far->Appearance));
}

TEST_F(OffScreenThings, ACrowdScrolledOffAndBackLooksAsWhenEveryAppearanceStoodInTheLayer) {
  std::vector<uint64_t> frames[2];
  size_t sorted[2] = {};
  for (const bool everyAppearanceInTheLayer : {true, false}) {
    SCOPED_TRACE(everyAppearanceInTheLayer ? "every appearance in the layer"
                                           : "shown appearances in the layer");
    StartThingGame();
    BuildCrowd(everyAppearanceInTheLayer);
    sorted[everyAppearanceInTheLayer] = ThingLayer->Sort.SortList().size();
    frames[everyAppearanceInTheLayer] = PlayTheSweep();
    TearDown();
    SetUp();
  }
  EXPECT_GT(sorted[true], sorted[false] + 40);
  ASSERT_EQ(frames[true].size(), frames[false].size());
  for (size_t frame = 0; frame < frames[true].size(); ++frame) {
    EXPECT_EQ(frames[false][frame], frames[true][frame]) << "frame " << frame;
  }
  // The sweep shows the crowd in many pictures.
  EXPECT_GT(std::set<uint64_t>(frames[false].begin(), frames[false].end()).size(), 40u);
}
