#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "game/menus/YGProfileList.h"

namespace menu_testing {

// The menus at 800 x 600 on media of the test's own for the pages a
// campaign level passes through: the season map, the identity and options
// pages, the statistics pages (each base picture of its own colour) and
// the objectives, with their sounds, and the test level as the campaign
// levels "Level1" and "Level11". The mixer's faders run 0..100, at 100.
class StatisticsTest : public MenuTest {
 public:
  static constexpr int32_t kLeft = 80;  // the layout offset at 800 x 600
  static constexpr int32_t kTop = 60;
  static constexpr int32_t kSpotSize = 10;
  // The glyphs of the statistics values' font.
  static constexpr int32_t kValueGlyphWidth = 6;
  static constexpr int32_t kValueGlyphHeight = 10;

 protected:

  void SetUp() override;

  static sRGB BaseColour(int32_t base);  // victory, defeat, police
  static sRGB SpotColour() { return Rgb(200, 0, 0); }
  static sRGB KnobColour() { return Rgb(10, 250, 10); }
  static sRGB MarkColour() { return Rgb(250, 10, 10); }

  // A movie of one colour, a frame a second.
  static void WriteMovie(const char* name, int32_t seconds, int32_t width = 640, int32_t height = 20);
  // The test level as the campaign level of that folder, and as "Level1"
  // and "Level11" (once the program runs: the folder is its start-up
  // folder's).
  static void WriteCampaignLevel(const char* folder);
  static void WriteCampaignLevels();
  // StartMenus with the campaign levels written.
  bool StartWithLevels(int32_t profiles = 1);
  static std::string ProgramFile(const std::string& name);
  // "Profiles" of the start-up folder, read back.
  static std::unique_ptr<YGProfileList, tObjectDestroyer> ReadProfilesFile();

  static uint32_t PresentedAt(int32_t x, int32_t y);
  // A click apart from any earlier one (two close clicks are a double
  // click), after a pulse that shows what was placed since.
  void ClickApart(int32_t x, int32_t y);
  // A click, then frames until the condition holds (a press button acts
  // once its click has been heard); false when it does not.
  bool Press(int32_t x, int32_t y, const std::function<bool()>& done, int32_t pulses = 40);
  template <typename Condition>
  bool PulseUntil(Condition condition, int32_t pulses = 400) {
    for (int32_t pulse = 0; pulse < pulses && !condition(); ++pulse) {
      Pulse();
    }
    return condition();
  }
  // Keys pressed with Control held.
  void TypeWithControl(const char* letters);
  // From the main menu through the season page into campaign level index
  // (without its movies the level starts at once); true when it runs.
  bool StartCampaignLevel(int32_t index);
  // The running level ended for the local player (won or lost) as the
  // logic ends it; true when the statistics page shows.
  bool EndLevel(bool won);

  // The widgets' places on the screen.
  static void MenuBarButton(int32_t left, int32_t top, int32_t& x, int32_t& y) {
    x = left + kLeft + kFaceWidth / 2;
    y = top + kTop + kFaceHeight - 2;
  }
  static constexpr int32_t kContinueX = 505 + kLeft + kFaceWidth / 2;
  static constexpr int32_t kContinueY = 390 + kTop + kFaceHeight - 2;
  static constexpr int32_t kRestartX = kContinueX;
  static constexpr int32_t kRestartY = 364 + kTop + kFaceHeight - 2;
  // On the opaque left half of the arrows' hot faces.
  static constexpr int32_t kPriorX = 286 + kLeft + 10;
  static constexpr int32_t kNextX = 386 + kLeft + 10;
  static constexpr int32_t kArrowY = 398 + kTop + 12;
};

}  // namespace menu_testing
