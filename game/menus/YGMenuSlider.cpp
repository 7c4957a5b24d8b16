/*
 * Turns a page into a slider. Build makes the slider an input area over the track and adds a
 * separate knob page after it in the same cell. A press on the knob starts a drag; a press to
 * either side steps the knob by kStep. MoveKnob clamps the offset, places the knob and, for moves
 * made by the player, reports Value to the level. Showing or hiding the slider shows or hides the
 * knob. The Knob pointer is cleared when the framework aborts references to it.
 */
#include "game/menus/YGMenuSlider.h"

#include <algorithm>

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/Input.h"
#include "runtime/Keyboard.h"

const char* YGMenuSlider::GetClassName() const { return "YGMenuSlider"; }

void YGMenuSlider::Build(int32_t left, int32_t top, int32_t width, int32_t height, int32_t setting) {
  Setting = setting;
  TrackWidth = width;
  // The track is drawn on the page's picture: the slider only takes the
  // presses, on every one of its pixels.
  const sRGB transparent = Engine != nullptr ? Engine->TransparentKeyColour() : kMenuMagenta;
  DefineMenuInputArea(this, left, top, width, height, transparent);
  // Without a cell no knob is made, and Knob stays null; every later use checks for that.
  if (LumoCell* cell = Cell()) {
    auto* knob = new LumoPage;
    cell->InsertAfter(this, knob);
    knob->DefineWithGraphic(left + kKnobStart, top, "mnslide", nullptr, false);
    SeeThroughMenuPage(knob);
    knob->PreventAnimation();
    Keep(Knob, static_cast<LumoPage*>(knob));
  }
  KnobOffset = kKnobStart;
  PreventAnimation();
}

int32_t YGMenuSlider::Range() const { return TrackWidth - kEndMargin; }

int32_t YGMenuSlider::Value() const {
  const int32_t range = Range();
  // Example: width 217 gives range 200, so offset 100 reads 50. A range of zero or less reads 0.
  return range > 0 ? KnobOffset * 100 / range : 0;
}

void YGMenuSlider::MoveKnob(int32_t offset, bool report) {
  // The upper bound never drops below kKnobStart, so on a track whose range is under 9 the knob
  // stays at 9.
  KnobOffset = std::clamp(offset, kKnobStart, std::max(kKnobStart, Range()));
  if (Knob != nullptr) {
    Knob->SetPosition(Left + KnobOffset, Top);
  }
  if (report && MenuLevel != nullptr) {
    MenuLevel->SliderChanged(Setting, Value());
  }
}

void YGMenuSlider::SetPercent(int32_t percent) {
  // Example: range 200 at 50 percent gives offset 100. At 0 percent the offset is 0, which
  // MoveKnob raises to kKnobStart.
  MoveKnob(static_cast<int32_t>(static_cast<float>(Range()) * 0.01f * static_cast<float>(percent)), false);
}

void YGMenuSlider::DoForceAnimation() {
  LumoPage::DoForceAnimation();
  ShowMenuWidget(Knob, true);
}

void YGMenuSlider::DoPreventAnimation() {
  // Hiding the slider ends any drag.
  Dragging = false;
  ShowMenuWidget(Knob, false);
  LumoPage::DoPreventAnimation();
}

bool YGMenuSlider::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDown(event);
  if (event == nullptr) {
    return handled;
  }
  const int32_t x = event->X - Left;
  int32_t offset = KnobOffset;
  // Example: with the knob at offset 40, x from 40 to 48 grabs it, x from 49 up steps it to 60,
  // and x below 40 steps it to 20.
  if (x >= KnobOffset && x < KnobOffset + kKnobWidth) {
    Dragging = true;
    GrabOffset = x - KnobOffset;
  } else if (x >= KnobOffset + kKnobWidth) {
    offset += kStep;
  } else {
    offset -= kStep;
  }
  MoveKnob(offset, true);
  return true;
}

bool YGMenuSlider::DoMouseMove(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseMove(event);
  if (!Dragging || event == nullptr) {
    return handled;
  }
  // A button found released here ends the drag without moving the knob.
  if (!KeyPressed(InputLeftButton)) {
    Dragging = false;
    return handled;
  }
  // GrabOffset keeps the pointer at the same spot on the knob throughout the drag.
  MoveKnob(event->X - Left - GrabOffset, true);
  return true;
}

bool YGMenuSlider::DoMouseLeave(tInputEvent* event) {
  Dragging = false;
  return LumoPage::DoMouseLeave(event);
}

void YGMenuSlider::OnAbortReferenceTo(LumoObject* other) {
  if (other == Knob) {
    Knob = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}
