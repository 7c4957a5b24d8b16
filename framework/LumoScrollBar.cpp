/*
 * Implements a scroll bar whose track is itself a button, with two step buttons and a draggable
 * thumb attached as sprites, plus an optional home button placed where a vertical and a horizontal
 * bar meet. The position stays in 0..Maximum. SetPosition clamps it and tells the Receiver control
 * to scroll; SetLocation adds LayoutThumb and OnChange, and LayoutThumb places the thumb and
 * enables or disables each part to match. Input arrives three ways: step buttons call Increment or
 * Decrement, presses on the track page by PageStep with repeating motion, and dragging the thumb
 * calls Touch, which turns the thumb's place back into a position. Define must run before any of
 * this, since it wires the buttons and sets orientation and range.
 */
#include "framework/LumoScrollBar.h"

#include <algorithm>
#include <new>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "framework/LumoCell.h"
#include "framework/LumoCheckButton.h"
#include "framework/LumoComplexControl.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "runtime/Cursor.h"
#include "runtime/Graphics.h"
#include "runtime/Modules.h"

namespace {

}  // namespace

LumoScrollBar::LumoScrollBar() { UseDefaultBevel(); }

const char* LumoScrollBar::GetClassName() const { return "LumoScrollBar"; }

// Returns the graphic of the sprite's first sequence frame, or null when the sprite, its list or
// that frame is missing; every length measured below comes from this first frame.
LumoGraphicNode* LumoScrollBar::FirstFrameGraphic(const LumoSprite* sprite) {
  if (sprite == nullptr || sprite->SequenceList == nullptr) {
    return nullptr;
  }
  auto* frame = dynamic_cast<LumoSequenceNode*>(sprite->SequenceList->first);
  return frame != nullptr ? frame->Graphic() : nullptr;
}

// Length of a graphic along the bar's axis: width for a horizontal bar, height for a vertical one,
// and 0 for null.
int32_t LumoScrollBar::Along(const LumoGraphicNode* graphic) const {
  return graphic == nullptr ? 0 : (Horizontal ? graphic->Width : graphic->Height);
}

// ---- Life ----

void LumoScrollBar::DoClear() {
  // Drops every kept reference before the base clear; the home button goes through SetHomeButton
  // so its back-pointer to this bar is unlinked too.
  SetReceiver(nullptr);
  Keep(DecrementButton, static_cast<LumoScrollButton*>(nullptr));
  Keep(IncrementButton, static_cast<LumoScrollButton*>(nullptr));
  Keep(Thumb, static_cast<LumoScrollButton*>(nullptr));
  SetHomeButton(nullptr);
  LumoButton::DoClear();
}

void LumoScrollBar::DoAbortReferenceTo(LumoObject* other) {
  LumoButton::DoAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  // The other object is going away, so matching pointers are simply nulled rather than released
  // through Keep.
  if (other == Receiver) {
    Receiver = nullptr;
  }
  for (LumoScrollButton** button : {&DecrementButton, &IncrementButton, &Thumb}) {
    if (*button == other) {
      *button = nullptr;
    }
  }
  if (other == HomeButton) {
    HomeButton = nullptr;
  }
}

void LumoScrollBar::SetReceiver(LumoComplexControl* receiver) { Keep(Receiver, receiver); }

// Only this bar's own thumb may be dropped on it, which is what lets the thumb be dragged along
// the track.
bool LumoScrollBar::AcceptsDrop(LumoSprite* dragged) { return dragged != nullptr && dragged == Thumb; }

bool LumoScrollBar::SetHorizontal(bool on) { return Horizontal = on; }
LumoScrollButton* LumoScrollBar::CreateScrollButton() { return new (std::nothrow) LumoScrollButton; }
LumoHomeButton* LumoScrollBar::CreateHomeButton() { return new (std::nothrow) LumoHomeButton; }

// Setting the same button is a no-op. The old button is unlinked only if it still points back to
// this bar, then the new one is kept and pointed at this bar, so each side refers to the other.
LumoHomeButton* LumoScrollBar::SetHomeButton(LumoHomeButton* button) {
  if (HomeButton == button) {
    return HomeButton;
  }
  if (HomeButton != nullptr && HomeButton->ScrollBar == this) {
    HomeButton->SetScrollBar(nullptr);
  }
  Keep(HomeButton, button);
  if (HomeButton != nullptr) {
    HomeButton->SetScrollBar(this);
  }
  return HomeButton;
}

// Only a vertical bar with no home button yet, whose receiver also has a horizontal bar, offers a
// place: the corner at this bar's left and the horizontal bar's top, where the two bars meet.
bool LumoScrollBar::GetHomeButtonPlace(int32_t& left, int32_t& top) {
  if (Horizontal || HomeButton != nullptr || Receiver == nullptr || Receiver->HorizontalBar == nullptr) {
    return false;
  }
  left = Left;
  top = Receiver->HorizontalBar->Top;
  return true;
}

void LumoScrollBar::DoComplete() {
  int32_t left = 0;
  int32_t top = 0;
  LumoCell* cell = Cell();
  // The home button is created here, at completion, when the engine, a cell and a place are all
  // available; if the cell refuses it, it is unlinked and destroyed so no half-attached part
  // remains.
  if (Engine != nullptr && cell != nullptr && GetHomeButtonPlace(left, top)) {
    LumoHomeButton* button = CreateHomeButton();
    if (button != nullptr) {
      SetHomeButton(button);
      if (cell->Append(button) == nullptr) {
        SetHomeButton(nullptr);
        DestroyObject(button);
      } else {
        const auto look = [](LumoEngine::tLookKind kind, LumoEngine::tLookState state) {
          return Engine->ButtonLookName(kind, state);
        };
        // Unchecked looks come from LookTop and checked looks from LookBottom; the button starts
        // enabled only with a non-empty range, and checked only when the bar sits at position 0.
        constexpr LumoEngine::tLookKind kUnchecked = LumoEngine::LookTop;
        constexpr LumoEngine::tLookKind kChecked = LumoEngine::LookBottom;
        button->SetDefaultFramesPerPulse(kStandardFramesPerPulse);
        button->Define(left, top, Maximum != 0, look(kUnchecked, LumoEngine::LookStateA),
                       look(kUnchecked, LumoEngine::LookStateH), look(kUnchecked, LumoEngine::LookStateD),
                       look(kUnchecked, LumoEngine::LookStateP), look(kChecked, LumoEngine::LookStateA),
                       look(kChecked, LumoEngine::LookStateH), look(kChecked, LumoEngine::LookStateD),
                       look(kChecked, LumoEngine::LookStateP), nullptr, nullptr, Position == 0);
        button->Complete();
        if (Maximum != 0) {
          button->Enable();
        } else {
          button->Disable();
        }
        // Copies the bar's animation state so the new button animates in step with it.
        if (AnimationPrevented) {
          button->PreventAnimation();
        } else if (Animating) {
          button->StartAnimation();
        }
        // Brings the new button's enabled and checked state in line with the current position.
        LayoutThumb();
      }
    }
  }
  LumoButton::DoComplete();
}

// A step below 1 becomes 1 so that increments always move; for example, SetStep(0) gives 1.
int32_t LumoScrollBar::SetStep(int32_t step) { return Step = step < 1 ? 1 : step; }
// A page step below 1 falls back to kDefaultPageStep rather than to 1.
int32_t LumoScrollBar::SetPageStep(int32_t step) { return PageStep = step < 1 ? kDefaultPageStep : step; }

// Negative maximums are ignored and the old one is returned. Otherwise the position is pulled back
// into range and the thumb laid out again; for example, Position 80 followed by SetMaximum(50)
// moves to 50 and runs OnChange.
int32_t LumoScrollBar::SetMaximum(int32_t maximum) {
  if (maximum >= 0) {
    Maximum = maximum;
    SetLocation(std::min(Position, maximum));
  }
  return Maximum;
}

// ---- Position ----

int32_t LumoScrollBar::SetPosition(int32_t position) {
  // Changed is reset first so that, after this call, it reports only whether this call moved the
  // position.
  SetChanged(false);
  // Clamps to 0..Maximum; with Maximum 50, for example, 70 becomes 50 and -3 becomes 0.
  position = std::clamp(position, 0, std::max(Maximum, 0));
  if (position != Position) {
    Position = position;
    // The receiver scrolls before Change marks the bar changed; an unchanged position scrolls
    // nothing.
    if (Receiver != nullptr) {
      if (Horizontal) {
        Receiver->HorizontalScroll(position);
      } else {
        Receiver->VerticalScroll(position);
      }
    }
    Change();
  }
  return Position;
}

// The public way to move the bar: set the clamped position, lay out the thumb and parts, then run
// OnChange only if the position really moved, with a debug message if it fails.
int32_t LumoScrollBar::SetLocation(int32_t position) {
  SetPosition(position);
  LayoutThumb();
  if (Changed) {
    RunGuarded([&] { OnChange(); }, [&] {
      DebugPrint("LumoControl::SetLocation() Unhandled exception during OnChange() (Control=%p:%s)\n",
                 DebugAddress(this), DebugClassName(this));
    });
  }
  return Position;
}

// Moves the thumb offset pixels from the bar's start along its axis. It works through screen
// coordinates because the thumb and the bar may use different cells, and the 64-bit sums are
// clamped to int32. Callers must ensure Thumb is set.
void LumoScrollBar::PlaceThumb(int64_t offset) {
  const int64_t screenLeft = int64_t{CellToScreenX(Left)} + (Horizontal ? offset : 0);
  const int64_t screenTop = int64_t{CellToScreenY(Top)} + (Horizontal ? 0 : offset);
  Thumb->LumoSprite::SetPosition(Thumb->ScreenToCellX(ClampToInt32(screenLeft)),
                                 Thumb->ScreenToCellY(ClampToInt32(screenTop)));
}

// A bar that loses its range is disabled and noted so; when the range comes
// back it is enabled again. A bar its owner disabled stays disabled.
void LumoScrollBar::LayoutThumb() {
  if (Thumb != nullptr && Maximum == 0) {
    PlaceThumb(0);
    if (Enabled) {
      Disable();
      RangeDisabled = true;
    }
  } else if (Thumb != nullptr && Maximum > 0) {
    const LumoGraphicNode* track = FirstFrameGraphic(this);
    const LumoGraphicNode* thumb = FirstFrameGraphic(Thumb);
    if (track != nullptr && thumb != nullptr) {
      // free is the room the thumb can travel; a 100-pixel track and a 20-pixel thumb, for
      // example, give 80. The mapped offset is capped at free so the thumb never passes the
      // track's end.
      const int32_t free = std::max(Along(track) - Along(thumb), 0);
      const int32_t offset = std::min(MatrixInt(Position, free, Maximum), free);
      PlaceThumb(offset);
    }
    if (RangeDisabled) {
      RangeDisabled = false;
      Enable();
    }
  }
  // The step buttons follow the position: decrement is off at 0, increment is off at Maximum, and
  // both are off whenever the bar itself is disabled.
  if (DecrementButton != nullptr) {
    if (!Enabled || Position < 1) {
      DecrementButton->Disable();
    } else {
      DecrementButton->Enable();
    }
  }
  if (IncrementButton != nullptr) {
    if (!Enabled || Maximum <= Position) {
      IncrementButton->Disable();
    } else {
      IncrementButton->Enable();
    }
  }
  // The home button is checked only at position 0, and it needs Maximum above 1 to be usable at
  // all.
  if (HomeButton != nullptr) {
    if (Enabled && Maximum > 1) {
      HomeButton->Enable();
      HomeButton->SetChecked(Position == 0);
    } else {
      HomeButton->SetChecked(false);
      HomeButton->Disable();
    }
  }
}

// Converts the thumb's current place back into a position, the reverse of LayoutThumb. It measures
// the thumb's screen offset from the bar's start, clamps that into 0..free, and maps it with
// Maximum and free in swapped roles. Returns 0 when a part is missing or the thumb fills the
// track.
int32_t LumoScrollBar::UpdateThumb() {
  const LumoGraphicNode* track = FirstFrameGraphic(this);
  const LumoGraphicNode* thumb = FirstFrameGraphic(Thumb);
  if (Thumb == nullptr || track == nullptr || thumb == nullptr) {
    return 0;
  }
  const int64_t offset =
      Horizontal ? int64_t{Thumb->CellToScreenX(Thumb->Left)} - CellToScreenX(Left)
                 : int64_t{Thumb->CellToScreenY(Thumb->Top)} - CellToScreenY(Top);
  const int32_t free = Along(track) - Along(thumb);
  if (free <= 0) {
    return 0;
  }
  return MatrixInt(Maximum, ClampToInt32(std::clamp<int64_t>(offset, 0, free)), free);
}

// Runs while the thumb is dragged. It first pins the thumb inside the track along the axis, since
// a drag may move it anywhere, then sets the position from where the thumb now sits; with free 80,
// for example, an offset of -12 is put back at 0 and 95 at 80.
void LumoScrollBar::DoTouch() {
  const LumoGraphicNode* track = FirstFrameGraphic(this);
  const LumoGraphicNode* thumb = FirstFrameGraphic(Thumb);
  if (Thumb == nullptr || track == nullptr || thumb == nullptr) {
    return;
  }
  const int64_t free = std::max(Along(track) - Along(thumb), 0);
  const int64_t offset =
      Horizontal ? int64_t{Thumb->CellToScreenX(Thumb->Left)} - CellToScreenX(Left)
                 : int64_t{Thumb->CellToScreenY(Thumb->Top)} - CellToScreenY(Top);
  PlaceThumb(std::clamp<int64_t>(offset, 0, free));
  SetLocation(UpdateThumb());
}

// Widened to 64 bits so that Position plus a large Step cannot overflow; SetLocation then clamps
// the result into range.
void LumoScrollBar::DoIncrement() { SetLocation(ClampToInt32(int64_t{Position} + Step)); }
void LumoScrollBar::DoDecrement() { SetLocation(ClampToInt32(int64_t{Position} - Step)); }

// These wrappers run the Do method through RunGuarded and print a debug message naming the control
// if it fails.
void LumoScrollBar::Increment() {
  RunGuarded([&] { DoIncrement(); }, [&] {
    DebugPrint("LumoScrollBar::Increment() Unhandled exception during DoIncrement() (Control=%p:%s)\n",
               DebugAddress(this), DebugClassName(this));
  });
}

void LumoScrollBar::Decrement() {
  RunGuarded([&] { DoDecrement(); }, [&] {
    DebugPrint("LumoScrollBar::Decrement() Unhandled exception during DoDecrement() (Control=%p:%s)\n",
               DebugAddress(this), DebugClassName(this));
  });
}

void LumoScrollBar::Touch() {
  RunGuarded([&] { DoTouch(); }, [&] {
    DebugPrint("LumoScrollBar::Touch() Unhandled exception during DoTouch() (Control=%p:%s)\n", DebugAddress(this),
               DebugClassName(this));
  });
}

// After the base enable, the step buttons follow the position, and the thumb and home button
// follow whether the range is non-empty.
void LumoScrollBar::DoEnable() {
  LumoButton::DoEnable();
  if (DecrementButton != nullptr) {
    if (Position < 1) {
      DecrementButton->Disable();
    } else {
      DecrementButton->Enable();
    }
  }
  if (IncrementButton != nullptr) {
    if (Maximum <= Position) {
      IncrementButton->Disable();
    } else {
      IncrementButton->Enable();
    }
  }
  for (LumoButton* part : {static_cast<LumoButton*>(Thumb), static_cast<LumoButton*>(HomeButton)}) {
    if (part == nullptr) {
      continue;
    }
    if (Maximum != 0) {
      part->Enable();
    } else {
      part->Disable();
    }
  }
}

void LumoScrollBar::DoDisable() {
  LumoButton::DoDisable();
  if (HomeButton != nullptr) {
    HomeButton->Disable();
  }
}

// ---- Paging ----

bool LumoScrollBar::PageTowards(int32_t x, int32_t y) {
  // Pages one PageStep towards a screen point, compared with the thumb in the thumb's own cell
  // coordinates: before the thumb it pages back, on it nothing happens, and after it it pages
  // forward. Returns true while more paging that way is possible, which keeps the repeat running.
  // For example, with thumb top 40 and length 20, y 30 pages back, 50 returns false and 70 pages
  // forward.
  const LumoGraphicNode* thumb = FirstFrameGraphic(Thumb);
  if (Thumb == nullptr || thumb == nullptr) {
    return false;
  }
  const int64_t point = Horizontal ? Thumb->ScreenToCellX(x) : Thumb->ScreenToCellY(y);
  const int64_t start = Horizontal ? Thumb->Left : Thumb->Top;
  if (point < start) {
    SetLocation(ClampToInt32(int64_t{Position} - PageStep));
    return Position > 0;
  }
  if (point < start + Along(thumb)) {
    return false;
  }
  SetLocation(ClampToInt32(int64_t{Position} + PageStep));
  return Position < Maximum;
}

// Starts repeated paging after a delay of half the track's FramesPerPulse, or 0 without a
// sequence; DoMove does the later pages.
void LumoScrollBar::StartRepeat() {
  SetMotionDelay(SequenceList != nullptr ? SequenceList->FramesPerPulse / 2 : 0);
  SetMotionDuration(-1);
  StartMotion();
}

void LumoScrollBar::FocusReceiver() {
  if (Receiver != nullptr && !Receiver->Focused) {
    Receiver->Focus();
  }
}

// The base handler runs first. Paging starts only for an enabled bar under the pointer, and
// repeats only when PageTowards reports more to do. The receiver gains focus on any press.
bool LumoScrollBar::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseDown(event);
  if (Enabled && MouseOver && event != nullptr && PageTowards(event->X, event->Y)) {
    StartRepeat();
  }
  FocusReceiver();
  return handled;
}

// Each repeat pages towards the cursor's current place, so moving the pointer steers the paging;
// it stops once the cursor is over the thumb or an end of the range is reached.
void LumoScrollBar::DoMove() {
  int32_t x = 0;
  int32_t y = 0;
  GetCursorPosition(x, y);
  if (!PageTowards(x, y)) {
    StopMotion();
  }
}

// Releasing the mouse or leaving the bar finishes any thumb drag and ends repeated paging.
bool LumoScrollBar::DoMouseUp(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseUp(event);
  if (Thumb != nullptr && Thumb->Dragging) {
    Thumb->Drop();
  }
  StopMotion();
  return handled;
}

bool LumoScrollBar::DoMouseLeave(tInputEvent* event) {
  if (Thumb != nullptr && Thumb->Dragging) {
    Thumb->Drop();
  }
  StopMotion();
  return LumoButton::DoMouseLeave(event);
}

// ---- Definition ----

bool LumoScrollBar::Define(int32_t left, int32_t top, int32_t length, bool horizontal, LumoScrollButton* decrement,
                           LumoScrollButton* increment, LumoScrollButton* thumb, const char* track, int32_t maximum,
                           int32_t step, int32_t pageStep) {
  // All three buttons need first-frame graphics, since their lengths set the layout. The track
  // length is what remains of length after the two arrows, or the length of the named track
  // graphic, which must be loaded; either way it must exceed the thumb. For example, a vertical
  // bar of length 200 with 16-pixel arrows has a 168-pixel track starting at top+16, with the
  // increment button at top+184.
  const LumoGraphicNode* decrementGraphic = FirstFrameGraphic(decrement);
  const LumoGraphicNode* incrementGraphic = FirstFrameGraphic(increment);
  const LumoGraphicNode* thumbGraphic = FirstFrameGraphic(thumb);
  if (decrementGraphic == nullptr || incrementGraphic == nullptr || thumbGraphic == nullptr) {
    return false;
  }
  // Set before measuring, because Along reads Horizontal.
  SetHorizontal(horizontal);
  const int64_t decrementLength = Along(decrementGraphic);
  const int64_t incrementLength = Along(incrementGraphic);
  int64_t trackLength = int64_t{length} - decrementLength - incrementLength;
  if (track != nullptr && *track != '\0') {
    LumoGraphicList* graphics =
        Engine != nullptr && Engine->Level != nullptr ? Engine->Level->GraphicList.get() : nullptr;
    const LumoGraphicNode* named = graphics != nullptr ? graphics->FindGraphic(track) : nullptr;
    if (named == nullptr || named->Data == 0) {
      return false;
    }
    trackLength = Along(named);
  }
  if (trackLength <= Along(thumbGraphic)) {
    return false;
  }
  const auto across = [&](const LumoGraphicNode* graphic) { return horizontal ? graphic->Height : graphic->Width; };
  const int32_t thickness = across(thumbGraphic);
  const int32_t trackLeft = ClampToInt32(horizontal ? left + decrementLength : left);
  const int32_t trackTop = ClampToInt32(horizontal ? top : top + decrementLength);

  // The track: the bar set up as a button (which clears it first).
  if (track != nullptr && *track != '\0') {
    LumoButton::Define(trackLeft, trackTop, true, track, nullptr, nullptr, nullptr, nullptr, nullptr);
  } else {
    DefineWithCanvas(trackLeft, trackTop, true, ClampToInt32(horizontal ? trackLength : thickness),
                     ClampToInt32(horizontal ? thickness : trackLength), nullptr, nullptr);
  }
  // Set again because the definition above cleared the bar, and both Along and LayoutThumb read
  // it.
  SetHorizontal(horizontal);

  const int64_t end = decrementLength + trackLength;
  decrement->LumoSprite::SetPosition(left, top);
  decrement->SetKind(horizontal ? LumoScrollButton::KindLeft : LumoScrollButton::KindUp);
  increment->LumoSprite::SetPosition(ClampToInt32(horizontal ? left + end : left), ClampToInt32(horizontal ? top : top + end));
  increment->SetKind(horizontal ? LumoScrollButton::KindRight : LumoScrollButton::KindDown);
  thumb->LumoSprite::SetPosition(trackLeft, trackTop);
  thumb->SetKind(LumoScrollButton::KindThumb);
  // Buttons that share the bar's parent are moved to just after it, in the order decrement, thumb,
  // increment, and every button is attached to the bar's body.
  LumoNode* after = this;
  for (LumoScrollButton* button : {decrement, thumb, increment}) {
    button->SetScrollBar(this);
    if (button->parent != nullptr && button->parent == parent) {
      button->MoveAfter(after);
      after = button;
    }
    Body->AttachSprite(button);
  }
  Keep(DecrementButton, decrement);
  Keep(IncrementButton, increment);
  Keep(Thumb, thumb);
  // Range and steps go through their setters, so a zero step becomes 1 and a zero page step
  // becomes the default; SetLocation(0) then lays out the thumb and parts.
  SetAcceptsDrops(true);
  SetMaximum(maximum);
  SetStep(step);
  SetPageStep(pageStep);
  SetLocation(0);
  return true;
}

bool LumoScrollBar::DefineDefault(int32_t left, int32_t top, int32_t length, bool horizontal,
                                  LumoScrollButton* decrement, LumoScrollButton* increment, LumoScrollButton* thumb,
                                  const char* track) {
  // Zero maximum, step and page step give an empty range, which leaves the bar disabled until
  // SetMaximum gives it one.
  return Define(left, top, length, horizontal, decrement, increment, thumb, track, 0, 0, 0);
}

bool LumoScrollBar::DefineFilled(int32_t left, int32_t top, int32_t length, bool horizontal,
                                 LumoScrollButton* decrement, LumoScrollButton* increment, LumoScrollButton* thumb,
                                 int32_t maximum, int32_t step, int32_t pageStep, const sRGB& colour) {
  // Defines a canvas track, then fills that frame's graphic with colour only if it has no picture
  // data yet.
  if (!Define(left, top, length, horizontal, decrement, increment, thumb, nullptr, maximum, step, pageStep)) {
    return false;
  }
  auto* frame = SequenceList != nullptr ? dynamic_cast<LumoSequenceNode*>(SequenceList->first) : nullptr;
  LumoGraphicNode* graphic = frame != nullptr ? frame->Graphic() : nullptr;
  if (graphic != nullptr && graphic->Data == 0) {
    graphic->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(graphic->Width, graphic->Height, colour)));
  }
  return true;
}

bool LumoScrollBar::MakeStandard(int32_t left, int32_t top, int32_t length, bool horizontal, int32_t maximum,
                                 int32_t step, int32_t pageStep, const sRGB* colour) {
  // Builds all three buttons in the bar's cell from the engine's standard looks. If any creation,
  // append or the definition itself fails, every button made so far is destroyed and false is
  // returned.
  LumoCell* cell = Cell();
  if (cell == nullptr || Engine == nullptr) {
    return false;
  }
  LumoScrollButton* buttons[3] = {};
  for (LumoScrollButton*& button : buttons) {
    button = CreateScrollButton();
    if (button == nullptr || cell->Append(button) == nullptr) {
      for (LumoScrollButton* made : buttons) {
        if (made != nullptr) {
          DestroyObject(made);
        }
      }
      return false;
    }
  }
  // The order matters: Define takes the first as decrement, the second as increment and the third
  // as thumb.
  const LumoEngine::tLookKind kinds[3] = {horizontal ? LumoEngine::LookLeft : LumoEngine::LookUp,
                                          horizontal ? LumoEngine::LookRight : LumoEngine::LookDown,
                                          LumoEngine::LookThumb};
  SetDefaultFramesPerPulse(kStandardFramesPerPulse);
  for (int index = 0; index < 3; ++index) {
    LumoScrollButton* button = buttons[index];
    button->SetDefaultFramesPerPulse(kStandardFramesPerPulse);
    const LumoEngine::tLookKind kind = kinds[index];
    // Each button is defined at 0,0 with its four looks; Define later moves it into place.
    button->LumoButton::Define(0, 0, true, Engine->ButtonLookName(kind, LumoEngine::LookStateA),
                               Engine->ButtonLookName(kind, LumoEngine::LookStateH),
                               Engine->ButtonLookName(kind, LumoEngine::LookStateD),
                               Engine->ButtonLookName(kind, LumoEngine::LookStateP), nullptr, nullptr);
  }
  const bool defined =
      colour != nullptr
          ? DefineFilled(left, top, length, horizontal, buttons[0], buttons[1], buttons[2], maximum, step, pageStep,
                         *colour)
          : Define(left, top, length, horizontal, buttons[0], buttons[1], buttons[2], nullptr, maximum, step,
                   pageStep);
  if (!defined) {
    for (LumoScrollButton* made : buttons) {
      DestroyObject(made);
    }
  }
  return defined;
}

bool LumoScrollBar::DefineStandard(int32_t left, int32_t top, int32_t length, bool horizontal, int32_t maximum,
                                   int32_t step, int32_t pageStep) {
  return MakeStandard(left, top, length, horizontal, maximum, step, pageStep, nullptr);
}

bool LumoScrollBar::DefineStandardFilled(int32_t left, int32_t top, int32_t length, bool horizontal, int32_t maximum,
                                         int32_t step, int32_t pageStep, const sRGB& colour) {
  return MakeStandard(left, top, length, horizontal, maximum, step, pageStep, &colour);
}

// ---- Scroll buttons ----

const char* LumoScrollButton::GetClassName() const { return "LumoScrollButton"; }

// Nulls the back-pointer when its bar goes away, so StepBar and the input handlers see no bar.
void LumoScrollButton::DoAbortReferenceTo(LumoObject* other) {
  LumoButton::DoAbortReferenceTo(other);
  if (other != nullptr && other == ScrollBar) {
    ScrollBar = nullptr;
  }
}

LumoScrollBar* LumoScrollButton::SetScrollBar(LumoScrollBar* bar) {
  Keep(ScrollBar, bar);
  return ScrollBar;
}

// Only the thumb can be dragged; every other kind has dragging disarmed.
int32_t LumoScrollButton::SetKind(int32_t kind) {
  if (kind != KindThumb) {
    DisarmDragging();
  } else {
    ArmDragging(1);
  }
  return Kind = kind;
}

// Steps the owning bar by one Step in this button's direction; does nothing without a bar.
void LumoScrollButton::StepBar() {
  if (ScrollBar == nullptr) {
    return;
  }
  if (Decrements()) {
    ScrollBar->Decrement();
  } else if (Increments()) {
    ScrollBar->Increment();
  }
}

// An arrow steps once straight away, then starts repeating only if it is still enabled, since
// reaching an end disables it through LayoutThumb. Any press focuses the bar's receiver.
bool LumoScrollButton::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseDown(event);
  if (Enabled && MouseOver && Kind != KindThumb) {
    StepBar();
    if (Enabled) {
      SetMotionDelay(SequenceList != nullptr ? SequenceList->FramesPerPulse / 2 : 0);
      SetMotionDuration(-1);
      StartMotion();
    }
  }
  LumoComplexControl* receiver = ScrollBar != nullptr ? ScrollBar->Receiver : nullptr;
  if (receiver != nullptr && !receiver->Focused) {
    receiver->Focus();
  }
  return handled;
}

// One repeat step; the motion stops once the button becomes disabled at an end of the range.
void LumoScrollButton::DoMove() {
  StepBar();
  if (!Enabled) {
    StopMotion();
  }
}

bool LumoScrollButton::DoMouseUp(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseUp(event);
  StopMotion();
  return handled;
}

// Leaving stops an arrow's repeat, but not a thumb's motion.
bool LumoScrollButton::DoMouseLeave(tInputEvent* event) {
  if (Kind != KindThumb) {
    StopMotion();
  }
  return LumoButton::DoMouseLeave(event);
}

// Each drag step lets the bar pin the thumb into the track and update the position.
void LumoScrollButton::DoDragging(int32_t x, int32_t y) {
  LumoButton::DoDragging(x, y);
  if (Kind == KindThumb && ScrollBar != nullptr) {
    ScrollBar->Touch();
  }
}

// On drop the position is set once more from the thumb's final place, then the button is unpressed
// and its look refreshed for the cursor.
void LumoScrollButton::DoDrop() {
  LumoButton::DoDrop();
  if (Kind == KindThumb && ScrollBar != nullptr) {
    ScrollBar->SetLocation(ScrollBar->UpdateThumb());
  }
  SetPressed(false);
  UpdateLookAtCursor();
}
