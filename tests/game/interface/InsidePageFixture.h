#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "InterfaceFixture.h"
#include "runtime/Graphics.h"

struct COrderPackage;
class LumoSprite;
class YGThing;

namespace interface_testing {

// The pictures and fonts of the inside pages, handed to the fixture's
// adders before its SetUp.
void AddInsidePagePictures(const std::function<void(const std::string&, int32_t, int32_t, const sRGB&)>& picture,
                           const std::function<void(const std::string&, uint32_t, uint32_t, const sRGB&)>& font);
// The colour of a unit type's plain portrait, and of the first leader's.
sRGB PortraitColour(int32_t unitType);
// The colour of the building icon's plain picture of a building type.
sRGB BuildingIconColour(int32_t buildingType);
constexpr sRGB kLeaderColour{250, 120, 10};
// The colour of the inside pages' middle titles and of the hotel's left
// title.
constexpr sRGB kTitleColour{120, 0, 250};
// The beer slider's handle, 9 by 10 on a track 61 long.
constexpr sRGB kSliderHandleColour{240, 20, 200};

// A world with the five buildings that have inside pages, all on the
// screen, and the local player's units beside them, with the info panel's
// pictures: every button, arrow and caption of the inside pages a small
// box, the portraits of the unit types and of the first leader each a
// colour of its own.
class InsidePageTest : public InterfaceTest {
 public:
  // The frames a click's feedback lasts at most: two frames of a button's
  // look, which animates at a quarter of the game's rate.
  static constexpr int32_t kClickFrames = 9;
  // The placed things, by index.
  static constexpr int32_t kPub = 0;
  static constexpr int32_t kWeaponShop = 1;
  static constexpr int32_t kDopeHouse = 2;
  static constexpr int32_t kWhoreHouse = 3;
  static constexpr int32_t kHotel = 4;
  static constexpr int32_t kLeader = 5;
  static constexpr int32_t kRat = 6;
  static constexpr int32_t kYobbozer = 7;
  static constexpr int32_t kSuit = 8;
  static constexpr int32_t kChick = 9;
  static constexpr int32_t kBiker = 10;
  static constexpr int32_t kEnemyRat = 11;

 protected:
  void SetUp() override;
  void TearDown() override;

  YGThing* Thing(int32_t index) const { return ViewOf(ids[static_cast<size_t>(index)]); }
  // The unit goes into the building through the logic; false when the
  // logic refuses. A frame follows.
  bool Enter(int32_t unit, int32_t building);
  // The building's inside page, as its building icon opens it, built in
  // the next frame.
  void ShowInside(int32_t building);
  // The building's inside page opened as the player does: a click on the
  // building shows its outside page, whose building icon is pressed where
  // the presented frame shows it; then the frame that builds the page.
  void EnterThroughIcon(int32_t building);
  // The local player's money, set through the logic and shown after a
  // frame. Not 0 or 1: the logic's cheat would end the game with those.
  void SetMoney(int32_t amount);
  // A press and release of the left button on an item of the info panel,
  // two pixels into it, then the frames of the click's feedback.
  void Click(const LumoSprite* item, uint32_t modifiers = 0);
  // The press alone, and its release.
  void PressDown(const LumoSprite* item);
  void Release(const LumoSprite* item);
  // A pixel of the presented frame at a point of the info panel.
  static uint32_t PanelPixel(int32_t x, int32_t y);
  // The screen point two pixels into an item of the panel.
  static void PointOf(const LumoSprite* item, int32_t& x, int32_t& y);

  // The order a builder makes, as the logic would receive it; the package
  // is freed.
  static input_testing::Delivered Built(COrderPackage* package);
};

}  // namespace interface_testing
