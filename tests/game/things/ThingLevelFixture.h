#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GameLevelFixture.h"
#include "ThingRecordFixture.h"
#include "game/YGAppearance.h"
#include "game/YGBuilding.h"
#include "game/YGThing.h"
#include "game/YGThingLayer.h"
#include "logic/world/MoveInfo.h"

namespace thing_testing {

// The game level with a record of what the pointer rests on and what was
// clicked.
class ThingLevel : public level_testing::FixedLevel {
 public:
  const char* GetClassName() const override { return "ThingLevel"; }
  void PointThing(YGViewThing* thing, uint32_t flags) override { points.push_back({thing, flags}); }
  bool ClickedThing(YGViewThing* thing, uint32_t flags) override {
    clicks.push_back({thing, flags});
    return true;
  }
  struct Event {
    YGViewThing* thing;
    uint32_t flags;
  };
  std::vector<Event> points;
  std::vector<Event> clicks;
};

// The running game level over a loaded archive of 40 x 30 cells (1600 x 1200
// pixels, the screen 800 x 600 at the corner), with things made in code:
// records of the logic's classes, looks built with the resource classes and
// pictures drawn in code.
class ThingLevelTest : public level_testing::GameLevelTest {
 protected:
  void StartThingGame() {
    WriteArchives(40, 30);
    populate = [this](framework_testing::TestEngine& engine) {
      engine.SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
      loader = new YGLevel;
      engine.Append(loader);
      engine.RequestLevel(loader);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    Send({platform::MessageKind::Activate, 1});
    RTS().surfacesValid = true;
    loader->SetLevelFilePath("arena");
    ASSERT_TRUE(loader->LoadLevel("arena"));
    LevelLoader = loader;
    loader->LocalPlayer = kLocalPlayer;
    thingLevel = new ThingLevel;
    game = thingLevel;
    Engine->Append(thingLevel);
    loader->SetCloseMode(LumoEngine::ClosePause);
    Engine->RequestLevel(thingLevel);
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, thingLevel);
    ASSERT_EQ(YGYobbozerzLevel::Running(), thingLevel);
    YGThing::ResetLeaderNumbers();
  }

  void TearDown() override {
    GameLevelTest::TearDown();
    YGThing::ResetLeaderNumbers();
    records.clear();
    resources.clear();
    moves.clear();
    restMove = nullptr;
  }

  // A look of the type whose moves are given as (move id, sequences,
  // movement); every sequence shows frames of width x height pixels with
  // the thing's point at their centre (at the middle of their bottom row
  // with feet: a figure standing on its point), one frame per duration
  // given (or one frame of 1 when none), in the colour.
  struct MoveSpec {
    uint16_t id;
    int32_t sequences;
    bool movement;
    std::vector<uint32_t> durations = {1};
    int32_t repeats = -1;
  };
  YGThingResource* MakeLook(const char* name, int32_t type, std::initializer_list<MoveSpec> specs,
                            const sRGB& colour, int32_t width = 10, int32_t height = 10, bool feet = false) {
    resources.push_back(ResourceOwner(new YGThingResource(name, type)));
    YGThingResource* look = resources.back().get();
    for (const MoveSpec& spec : specs) {
      look->AddMove(new YGResourceMove(spec.id, spec.sequences, 1, 0, spec.movement));
      for (int32_t sequence = 0; sequence < spec.sequences; ++sequence) {
        auto* list = new LumoSequenceList;
        list->SetFramesPerPulse(YGYobbozerzLevel::kFramesPerPulse);
        list->SetRepeats(spec.repeats);
        for (uint32_t duration : spec.durations) {
          framework_testing::AddFrame(*list, framework_testing::MadeGraphic(width, height, colour), -width / 2,
                                      feet ? -height : -height / 2, duration);
        }
        list->ID = static_cast<uint32_t>(spec.id * 100 + sequence);
        look->SetSequence(spec.id, sequence, 0, list);
      }
    }
    return look;
  }

  // A record of the kind at a cell with its thing id.
  ThingInfo* MakeRecord(const char* kind, int32_t id, int32_t x, int32_t y, int32_t owner = kLocalPlayer) {
    records.push_back(InfoOwner(CreateThingInfo(x, y, 0, 4, owner, kind)));
    records.back()->Tid = id;
    return records.back().get();
  }

  // A view registered with the level (which owns it). As the event
  // listener does, the thing first takes up its resting action (move 0 of
  // no duration), so it shows a sequence from the moment it is shown.
  YGThing* AddView(ThingInfo* info, YGThingResource* look) {
    auto* view = new YGThing(info, look);
    if (restMove == nullptr) {
      restMove = MakeMove(0, 0, 0);
    }
    view->AnimateAction(0, info->X, info->Y, info->Ori, restMove);
    thingLevel->AddThing(view);
    return view;
  }

  // A move of the logic: its id, frames for every kind, one cell a step.
  MoveInfo* MakeMove(int32_t code, uint8_t frames, int8_t step = 1, int8_t turn = 0) {
    moves.push_back(std::unique_ptr<MoveInfo, tObjectDestroyer>(new MoveInfo));
    MoveInfo* move = moves.back().get();
    move->code = code;
    move->SetAllTimes(frames);
    move->step = step;
    move->turn = turn;
    return move;
  }

  static uint32_t PixelOf(const sRGB& colour) { return ConvertRGB(colour); }

  ThingLevel* thingLevel = nullptr;
  MoveInfo* restMove = nullptr;
  std::vector<InfoOwner> records;
  std::vector<ResourceOwner> resources;
  std::vector<std::unique_ptr<MoveInfo, tObjectDestroyer>> moves;
};

}  // namespace thing_testing
