#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Graphics.h"

class LumoSequenceList;
class LumoSprite;
class UnitInfo;

namespace interface_testing {

// The info panel in the played level: every portrait (a colour of its own
// per unit type, leader number and chick level, plain and emphasised), the
// meters, the marks and the unit page's captions are pictures; the panel's
// fonts are blocks. The test's things are placed by the test.
class InfoPanelTest : public InterfaceTest {
 protected:
  static constexpr sRGB kMarkColours[3] = {{255, 10, 10}, {10, 255, 10}, {10, 10, 255}};  // arrest, cup, flirt
  static constexpr sRGB kGlyphColour{255, 255, 255};

  void SetUp() override;

  static sRGB PortraitColour(int32_t type, int32_t variant);
  static sRGB LeaderColour(int32_t number, int32_t variant);
  // The unit page's class captions by frame (1-7).
  static sRGB ClassColour(int32_t frame);
  // The name of the graphic of a sequence's first frame; "" for none.
  static std::string GraphicName(const LumoSequenceList* sequence);
  static std::string ShownGraphic(const LumoSprite* sprite);
  // Whether the sprite takes part in drawing.
  static bool Shown(const LumoSprite* sprite);
  // A pixel of the presented frame at a point of the info panel.
  static uint32_t PanelPixel(int32_t x, int32_t y);

  // Clicks a thing as the player does and lets the order reach the logic.
  void ClickUnit(int32_t index, uint32_t modifiers = 0);
  // Drags over the logic cells' centres from the first to the last cell.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t keys = 0);
  // Clicks a point of the info panel with a button and keys; then a frame.
  void ClickPanel(int32_t x, int32_t y, bool right, uint32_t keys = 0);

  YGThing* Thing(int32_t index) const { return ViewOf(ids[static_cast<size_t>(index)]); }
  UnitInfo& Unit(int32_t index) const;
  YGInfoFiller* Current() const { return InfoPanel->GetCurrentPage(); }
  YGInfoFiller* PageOf(YGInfoPanel::tPage page) const { return InfoPanel->Page(page); }
  // The test's things (their indexes) that the logic has selected.
  std::vector<int32_t> Selected() const;
};

}  // namespace interface_testing
