/*
 * Maps the bar's positions to beer price steps: there are ten positions to a step, and n steps
 * mean a price of n × 50. OnPopulate sizes the bar from the logic's top price and adds the handle
 * thumb. OnSelectFrame checks Position every frame, and when the step count changes it writes the
 * price into the panel subject's ShopCounter and rebuilds the page. SetAmount goes the other way,
 * from a price to steps and a position. Presses and drags go through PositionAt, which spreads
 * screen x evenly across the track.
 */
#include "game/interface/YGBeerSlider.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "framework/LumoCell.h"
#include "framework/LumoSequenceList.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"

void YGBeerSlider::OnPopulate() {
  LumoScrollBar::OnPopulate();
  LumoSequenceList* look = AppendInterfaceLook(*this, "beersl", 0, 0, -1);
  SetNormalLook(look);
  SetPressedLook(look);
  SetHotLook(look);
  SetSequence(look);
  MakeHandle();
  // For example, a top price of 300 gives StepMaximum 5 and Maximum 50. A value under 50 falls
  // back to 500, which gives StepMaximum 9 and Maximum 90.
  const int32_t topPrice = GetBeerSlider() >= kPricePerStep ? GetBeerSlider() : kDefaultTopPrice;
  StepMaximum = topPrice / kPricePerStep - 1;
  Horizontal = true;
  SetMaximum(StepMaximum * kPositionsPerStep);
  SetStep(kPositionsPerStep);
  SetPageStep(kPositionsPerStep);
  SetInput(true);
}

// The handle is the bar's thumb: the bar places it along the track for the
// position whenever the position is set. It takes no input, so a press on it
// still reaches the track, which puts the price under the pointer.
void YGBeerSlider::MakeHandle() {
  LumoCell* cell = Cell();
  // A set Thumb means the handle already exists, so populating again adds no second one.
  if (cell == nullptr || Thumb != nullptr) {
    return;
  }
  auto* handle = new LumoScrollButton;
  if (cell->Append(handle) == nullptr) {
    // A handle the cell refused has no owner, so it is destroyed here.
    DestroyObject(handle);
    return;
  }
  LumoSequenceList* look = AppendInterfaceLook(*handle, kHandleName, 0, 0, -1);
  handle->SetNormalLook(look);
  handle->SetHotLook(look);
  handle->SetPressedLook(look);
  handle->SetDisabledLook(look);
  handle->SetSequence(look);
  handle->SetKind(LumoScrollButton::KindThumb);
  handle->SetScrollBar(this);
  handle->LumoSprite::SetPosition(Left, Top);
  Body->AttachSprite(handle);
  Keep(Thumb, handle);
}

// Adding 5 rounds to the nearest step: position 14 gives 19 / 10 + 1 = 2 steps, and position 15
// gives 20 / 10 + 1 = 3.
int32_t YGBeerSlider::StepsAt(int32_t position) { return (position + 5) / kPositionsPerStep + 1; }

int32_t YGBeerSlider::StepsFor(int32_t amount, int32_t maximum) {
  // With maximum 9, an amount of 275 gives 5 steps, 20 gives 0 raised to 1, and 2000 gives 40 cut
  // to 10. A negative maximum counts as 0, so the upper bound is never below 1.
  return std::clamp(amount / kPricePerStep, 1, std::max(maximum, 0) + 1);
}

void YGBeerSlider::OnSelectFrame() {
  LumoScrollBar::OnSelectFrame();
  const int32_t steps = StepsAt(Position);
  // Moving within one step changes nothing, so a drag does not rebuild the page every frame.
  if (steps == Steps) {
    return;
  }
  Steps = steps;
  if (InfoPanel == nullptr) {
    return;
  }
  if (YGThing* subject = InfoPanel->GetSubject()) {
    subject->ShopCounter = Steps * kPricePerStep;
  }
  InfoPanel->ShowSelection();
}

void YGBeerSlider::SetAmount(int32_t amount) {
  try {
    Steps = StepsFor(amount, StepMaximum);
    // n steps sit at position (n − 1) × 10; for example, 5 steps give position 40.
    SetLocation(Steps * kPositionsPerStep - kPositionsPerStep);
    YGThing* subject = InfoPanel != nullptr ? InfoPanel->GetSubject() : nullptr;
    if (Tutorial != nullptr) {
      // Asked for the script's sake (its conditions watch the slider); the
      // slider shows the pub's price either way.
      Tutorial->AllowBeerSlider(subject != nullptr && subject->Info != nullptr ? subject->Info->Tid : 0, amount);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGBeerSlider::SetAmount(%d)\n", static_cast<int>(amount));
    throw;
  }
}

int32_t YGBeerSlider::PositionAt(int32_t x) const {
  if (ActualWidth <= 1) {
    return 0;
  }
  const int64_t along = int64_t{ScreenToCellX(x)} - Left;
  // The position is rounded to the nearest one along the track's width. With width 101, Maximum 90
  // and x 50 pixels in, (4500 + 50) / 100 = 45. A pointer left of the track goes negative and is
  // clamped to 0.
  const int64_t position = (along * Maximum + (ActualWidth - 1) / 2) / (ActualWidth - 1);
  return static_cast<int32_t>(std::clamp<int64_t>(position, 0, Maximum));
}

bool YGBeerSlider::PageTowards(int32_t x, int32_t) {
  SetLocation(PositionAt(x));
  return false;
}

bool YGBeerSlider::DoMouseMove(tInputEvent* event) {
  const bool handled = LumoScrollBar::DoMouseMove(event);
  if (Pressed && event != nullptr) {
    // The position follows the pointer only after the base class has handled the move.
    SetLocation(PositionAt(event->X));
  }
  return handled;
}
