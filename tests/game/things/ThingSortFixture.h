#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "SpriteFixture.h"
#include "ThingRecordFixture.h"
#include "game/YGAppearance.h"
#include "game/YGThingSort.h"
#include "logic/core/GroundMap.h"

namespace thing_testing {

// A cell that keeps its sprites in the thing layer's draw order, frame by
// frame, as the level's thing layer does.
class SortingLayer : public LumoCell {
 public:
  void OnSelectFrame() override {
    LumoCell::OnSelectFrame();
    sort.Sort();
    sort.DetachAll(*this);
    sort.AppendInOrder(*this);
  }
  YGThingSort sort;
};

// A running level with a sorting cell over the whole screen, and things made
// in code: each an appearance of a record showing one filled frame.
class ThingSortTest : public framework_testing::SpriteFixture {
 protected:
  void StartWithLayer() {
    StartWithLevel();
    layer = AddCell<SortingLayer>(0, 0, 800, 600);
    layer->StartAnimation();
  }

  // A thing at (x, y) with Z z whose frame of width x height pixels lies at
  // (frameLeft, frameTop) from its point, in one colour.
  YGAppearance* AddThing(int32_t x, int32_t y, int32_t z, const sRGB& colour, int32_t width = 6,
                         int32_t height = 6, int32_t frameLeft = 0, int32_t frameTop = 0,
                         const char* kind = "Unit") {
    records.push_back(InfoOwner(CreateThingInfo(x / 20, y / 10, z, 0, 1, kind)));
    auto* appearance = new YGAppearance(nullptr, records.back().get(), nullptr);
    appearance->Flags |= YGAppearance::kThingAppearanceFlag;
    layer->Append(appearance);
    appearance->SetPosition(x, y);
    framework_testing::AddFrame(*appearance->AppendSequence(Engine->FramesPerPulse, -1),
                                framework_testing::MadeGraphic(width, height, colour), frameLeft, frameTop);
    appearance->ResetSequence(false);
    appearance->StartAnimation();
    return appearance;
  }

  // A vehicle at (x, y) whose footprint (facing 0) holds the cells given as
  // offsets from its own cell; its picture spans width x height pixels from
  // (frameLeft, frameTop).
  YGAppearance* AddVehicle(int32_t x, int32_t y, std::initializer_list<std::pair<int32_t, int32_t>> cells,
                           const sRGB& colour, int32_t width, int32_t height, int32_t frameLeft, int32_t frameTop) {
    YGAppearance* vehicle = AddThing(x, y, 0, colour, width, height, frameLeft, frameTop, "Vehicle");
    GiveFootprint(*vehicle->Info, cells);
    return vehicle;
  }

  static void GiveFootprint(ThingInfo& info, std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    info.Ori = 0;
    info.Ground.reset(new GroundMap);
    info.Ground->Points[0].Clear();
    for (const auto& [cx, cy] : cells) {
      info.Ground->AddPoint(0, cx, cy);
    }
  }

  void TearDown() override {
    SpriteFixture::TearDown();
    records.clear();
  }

  static sRGB Colour(uint8_t red, uint8_t green, uint8_t blue) { return sRGB{blue, green, red}; }
  static uint32_t PixelOf(const sRGB& colour) { return ConvertRGB(colour); }

  SortingLayer* layer = nullptr;
  std::vector<InfoOwner> records;
};

}  // namespace thing_testing
