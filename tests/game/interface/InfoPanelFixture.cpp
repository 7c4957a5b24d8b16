/*
 * Implements the InfoPanelTest helpers. SetUp registers, by name, every picture and font the info
 * panel looks up. Each picture is a solid colour computed from its unit type, leader number, step
 * or variant, so a test can tell from a single pixel which picture was drawn. The base fixture's
 * SetUp runs only after all of these are added. The other helpers read sprite graphics and
 * panel-relative pixels. They also act as the player: clicks and drags are sent as platform
 * messages, then followed by frames so the resulting orders reach the logic.
 */
#include "InfoPanelFixture.h"

#include <cstdio>

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "game/YGThing.h"
#include "game/interface/YGInfoPose.h"
#include "logic/core/UnitInfo.h"
#include "platform/Message.h"

namespace interface_testing {

namespace {

// The format must consume an int and then a string. The suffix defaults to "" so plain names still
// fill the %s. For example, "HI%02d%s" with 3 and "S" gives "HI03S". Names longer than 31
// characters are cut by snprintf.
std::string Format(const char* format, int32_t value, const char* suffix = "") {
  char name[32] = "";
  std::snprintf(name, sizeof name, format, static_cast<int>(value), suffix);
  return name;
}

}  // namespace

// The red channel encodes the unit type and the green channel the variant. Type 1 emphasised gives
// {35, 160, 90}, while plain gives {35, 60, 90}.
sRGB InfoPanelTest::PortraitColour(int32_t type, int32_t variant) {
  return sRGB{static_cast<uint8_t>(20 + 15 * type), static_cast<uint8_t>(variant == 0 ? 60 : 160), 90};
}

// The red channel separates the variants and the green channel encodes the number. Leader 3 plain
// is {70, 80, 200}.
sRGB InfoPanelTest::LeaderColour(int32_t number, int32_t variant) {
  return sRGB{static_cast<uint8_t>(variant == 0 ? 70 : 170), static_cast<uint8_t>(20 + 20 * number), 200};
}

// Frame 7 gives a red of 210. Each caption thus differs from the next by 30 in red.
sRGB InfoPanelTest::ClassColour(int32_t frame) {
  return sRGB{static_cast<uint8_t>(30 * frame), 30, 30};
}

void InfoPanelTest::SetUp() {
  AddPicture("IFBM", 110, 116, kFrameColour);
  for (int32_t type = 0; type < YGInfoPanel::kUnitTypes; ++type) {
    AddPicture(Format("HI%02d%s", type), 26, 26, PortraitColour(type, 0));
    AddPicture(Format("HI%02d%s", type, "S"), 26, 26, PortraitColour(type, 1));
  }
  for (int32_t number = 0; number < YGInfoPanel::kLeaderNumbers; ++number) {
    AddPicture(Format("leader%d%s", number), 26, 26, LeaderColour(number, 0));
    AddPicture(Format("leader%d%s", number, "s"), 26, 26, LeaderColour(number, 1));
  }
  for (const char* chick : {"hi11a", "hi11b", "hi11c", "hi11as", "hi11bs", "hi11cs"}) {
    AddPicture(chick, 26, 26, sRGB{200, 20, 200});
  }
  for (int32_t step = 0; step < YGInfoPanel::kMeterSteps; ++step) {
    AddPicture(Format("MTRVER%02d%s", step), 4, 30, sRGB{0, static_cast<uint8_t>(20 * step), 0});
    AddPicture(Format("MTRHOR%02d%s", step), 30, 4, sRGB{0, 0, static_cast<uint8_t>(20 * step)});
  }
  for (const char* look : {"BTTSela", "BTTSelb", "BTTSelc"}) {
    AddPicture(look, 32, 24, sRGB{90, 90, 90});
  }
  // The unit page's poses all shirt: the page paints them whole.
  for (int32_t entry = 0; entry < YGInfoPose::kPoses; ++entry) {
    // PoseName writes the entry's picture name into this 16-character buffer.
    char name[16] = "";
    YGInfoPose::PoseName(entry, name);
    AddPicture(name, 36, 52, YGInfoPose::kShirtLight);
  }
  AddPicture("siarrest", 12, 12, kMarkColours[0]);
  AddPicture("sicup", 12, 12, kMarkColours[1]);
  AddPicture("siflirt", 12, 12, kMarkColours[2]);
  const char* const captions[] = {"IFUICLASSSUPPORTER", "IFUICLASSENEMY",   "IFUICLASSPOLICE", "IFUICLASSHARDCORE",
                                   "IFUICLASSLEADER",    "IFUICLASSELEADER", "IFUICLASSSPECIAL"};
  // Frames count from 1, so frame - 1 indexes the seven captions in order.
  for (int32_t frame = 1; frame <= 7; ++frame) {
    AddPicture(captions[frame - 1], 96, 12, ClassColour(frame));
  }
  AddFont("IFF9W", 33, 96, kGlyphColour);
  AddFont("IFF9O", 33, 96, kGlyphColour);
  AddFont("IGFF8ZW", 33, 95, kGlyphColour);
  InterfaceTest::SetUp();
}

std::string InfoPanelTest::GraphicName(const LumoSequenceList* sequence) {
  // A null list, an empty list, or a first frame without a graphic all yield "".
  const auto* frame = sequence != nullptr ? static_cast<const LumoSequenceNode*>(sequence->first) : nullptr;
  return frame != nullptr && frame->Graphic() != nullptr ? frame->Graphic()->Name : "";
}

std::string InfoPanelTest::ShownGraphic(const LumoSprite* sprite) {
  return sprite != nullptr ? GraphicName(sprite->SequenceList) : "";
}

bool InfoPanelTest::Shown(const LumoSprite* sprite) {
  // A sprite counts as drawn only while it animates and its animation is not prevented. Either
  // flag alone hides it.
  return sprite != nullptr && sprite->Animating && !sprite->AnimationPrevented;
}

// The panel's current Left and Top are added at each call, so a point keeps following the panel as
// it opens or closes.
uint32_t InfoPanelTest::PanelPixel(int32_t x, int32_t y) { return Presented(InfoPanel->Left + x, InfoPanel->Top + y); }

// The index must name a unit: the AsUnitInfo result is dereferenced unchecked.
UnitInfo& InfoPanelTest::Unit(int32_t index) const { return *Thing(index)->Info->AsUnitInfo(); }

void InfoPanelTest::ClickUnit(int32_t index, uint32_t modifiers) {
  int32_t x = 0;
  int32_t y = 0;
  // The thing's logic cell is mapped to a screen point. Two frames let the click become an order
  // and reach the logic.
  ScreenPointOf(Thing(index)->Info->X, Thing(index)->Info->Y, x, y);
  LeftClick(x, y, modifiers);
  Frames(2);
}

void InfoPanelTest::Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t keys) {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  ScreenPointOf(fromX, fromY, left, top);
  ScreenPointOf(toX, toY, right, bottom);
  // The rectangle is widened by 5 pixels on every side, so things on the end cells fall inside it.
  // The button flag is held on the down and move messages and dropped on the up.
  left -= 5;
  top -= 5;
  right += 5;
  bottom += 5;
  MouseTo(left, top);
  Send({platform::MessageKind::LeftButtonDown, 0, left, top, platform::kButtonLeft | keys});
  MouseTo((left + right) / 2, (top + bottom) / 2);
  Send({platform::MessageKind::MouseMove, 0, right, bottom, platform::kButtonLeft | keys});
  Send({platform::MessageKind::LeftButtonUp, 0, right, bottom, keys});
  Frames(2);
}

void InfoPanelTest::ClickPanel(int32_t x, int32_t y, bool right, uint32_t keys) {
  // Panel coordinates are turned into screen coordinates from the panel's present place.
  const int32_t screenX = InfoPanel->Left + x;
  const int32_t screenY = InfoPanel->Top + y;
  MouseTo(screenX, screenY);
  if (right) {
    Send({platform::MessageKind::RightButtonDown, 0, screenX, screenY, platform::kButtonRight | keys});
    Send({platform::MessageKind::RightButtonUp, 0, screenX, screenY, keys});
  } else {
    Send({platform::MessageKind::LeftButtonDown, 0, screenX, screenY, platform::kButtonLeft | keys});
    Send({platform::MessageKind::LeftButtonUp, 0, screenX, screenY, keys});
  }
  Frames(2);
}

// Indexes come in the order of ids, not the order of selection. Things that have no view are
// skipped.
std::vector<int32_t> InfoPanelTest::Selected() const {
  std::vector<int32_t> selected;
  for (size_t index = 0; index < ids.size(); ++index) {
    YGThing* thing = ViewOf(ids[index]);
    if (thing != nullptr && thing->IsSelected()) {
      selected.push_back(static_cast<int32_t>(index));
    }
  }
  return selected;
}

}  // namespace interface_testing
