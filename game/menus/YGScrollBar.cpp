#include "game/menus/YGScrollBar.h"

#include "game/menus/YGMenuClickPage.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGScrollCell.h"

namespace {

// Shows or hides a part of the bar that may not exist yet.
void ShowPart(LumoAnimator* part, bool show) {
  if (part == nullptr) {
    return;
  }
  if (show) {
    part->ForceAnimation();
  } else {
    part->PreventAnimation();
  }
}

}  // namespace

YGScrollBar::YGScrollBar() = default;

YGScrollBar::~YGScrollBar() = default;

const char* YGScrollBar::GetClassName() const { return "YGScrollBar"; }

void YGScrollBar::DoForceAnimation() {
  LumoPage::DoForceAnimation();
  ShowPart(UpArrow, true);
  ShowPart(DownArrow, true);
  ShowPart(Track.get(), true);
  ShowPart(Thumb.get(), true);
}

void YGScrollBar::DoPreventAnimation() {
  ShowPart(UpArrow, false);
  ShowPart(DownArrow, false);
  ShowPart(Track.get(), false);
  ShowPart(Thumb.get(), false);
  LumoPage::DoPreventAnimation();
}

void YGScrollBar::Place(int32_t left, int32_t top, int32_t height) {
  BarHeight = height;
  if (UpArrow != nullptr) {
    UpArrow->SetPosition(left, top);
  }
  if (DownArrow != nullptr) {
    DownArrow->SetPosition(left, top + height - 7);
  }
  Track.reset(new YGMenuClickPage);
  Track->ScrollBar = this;
  Track->SetPosition(left + 1, top + kArrowHeight);
  Track->ActualWidth = kThumbWidth;
  Track->ActualHeight = height - 2 * kArrowHeight;
  Track->PreventAnimation();
  Thumb.reset(new LumoPage);
  Thumb->SetPosition(left + 1, top + kArrowHeight);
  Thumb->ActualWidth = kThumbWidth;
  Thumb->ActualHeight = kThumbHeight;
  Thumb->PreventAnimation();
  SetPosition(left, top + kArrowHeight);
}

void YGScrollBar::SetThumb(double fraction) {
  if (Thumb == nullptr) {
    return;
  }
  const auto travel = static_cast<int32_t>((BarHeight - kThumbTravelLess) * fraction);
  Thumb->SetPosition(Left + 1, Top + travel);
}

void YGScrollBar::Scroll(int32_t direction) {
  if (Cell != nullptr) {
    Cell->ScrollBy(direction);
  }
}

void YGScrollBar::TrackClick(int32_t y) {
  if (Cell == nullptr || Thumb == nullptr) {
    return;
  }
  if (y < Thumb->Top) {
    Cell->PageBy(-1);
  } else if (y >= Thumb->Top + kThumbHeight) {
    Cell->PageBy(1);
  }
}
