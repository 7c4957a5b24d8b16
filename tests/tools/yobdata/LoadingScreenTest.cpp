// The loading screen of a season level in the running game program, read
// back from the frames the headless back end presented while the level
// loaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SampleGameFixture.h"
#include "game/ResourceForms.h"
#include "game/YGLevel.h"
#include "platform/Testing.h"

namespace {

class LoadingScreen : public yobdata_testing::SampleGame {
 protected:
  size_t LevelIndex() const override { return IndexOf("Level3"); }

  void TearDown() override {
    platform::testing::SetPresentObserver(nullptr);
    SampleGame::TearDown();
  }
};

// The menus fill the 800 x 600 window with their backdrop; the loading
// screen that follows them fills it too (its picture once stood 640 x 480 in
// the middle of a black window). The window's edges are read in a frame the
// loading presented with the gauge part way.
TEST_F(LoadingScreen, FillsTheWindowWhileTheLevelLoads) {
  constexpr int32_t kStep = 25;  // pixels between the edge points read
  int32_t frames = 0;
  std::string blackEdges;
  platform::testing::SetPresentObserver([&] {
    const int64_t share = LoaderGaugeShare(1000);
    if (frames > 0 || GameLevel == nullptr || share <= 100 || share >= 900) {
      return;
    }
    ++frames;
    const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
    const auto read = [&](int32_t x, int32_t y) {
      if (platform::testing::PresentedPixel(frame, x, y) == 0 && blackEdges.size() < 200) {
        blackEdges += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    };
    for (int32_t x = 0; x < frame.width; x += kStep) {
      read(x, 0);
      read(x, frame.height - 1);
    }
    for (int32_t y = 0; y < frame.height; y += kStep) {
      read(0, y);
      read(frame.width - 1, y);
    }
  });
  ASSERT_TRUE(PlayLevel());
  ASSERT_EQ(frames, 1) << "no frame was presented with the loading gauge part way";
  EXPECT_EQ(blackEdges, "") << "black at the window's edges";
}

}  // namespace
