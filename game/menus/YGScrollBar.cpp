/*
 * Builds the scroll bar's parts and routes their input to the cell. Place makes the two arrows
 * once, moves them on later calls, and replaces the track and thumb each time. Every part is
 * attached to the bar's body and referenced, so OnAbortReferenceTo nulls the pointer of a part
 * that goes away. Parts start hidden and are shown or hidden with the bar. The arrows call Scroll
 * and the track calls TrackClick, which forward to the cell's ScrollBy and PageBy. The cell's
 * ScrollByPixels then calls SetThumb, which needs a thumb that Place has made.
 */
#include "game/menus/YGScrollBar.h"

#include "framework/LumoBody.h"
#include "framework/LumoCell.h"
#include "game/menus/YGMenuClickPage.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGScrollCell.h"

namespace {

constexpr sRGB kTrackColour{250, 0, 255};  // blue 250, green 0, red 255
constexpr sRGB kThumbColour{0, 0, 0};
constexpr int32_t kDownArrowRise = 7;  // the down arrow's top above the bar's bottom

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
  // The bar is shown before its parts and, below, hidden after them, so the parts never show
  // without the bar.
  LumoPage::DoForceAnimation();
  ShowPart(UpArrow, true);
  ShowPart(DownArrow, true);
  ShowPart(Track, true);
  ShowPart(Thumb, true);
}

void YGScrollBar::DoPreventAnimation() {
  ShowPart(UpArrow, false);
  ShowPart(DownArrow, false);
  ShowPart(Track, false);
  ShowPart(Thumb, false);
  LumoPage::DoPreventAnimation();
}

// Each pointer that matches the object is cleared, so later ShowPart, SetThumb and TrackClick
// calls see null rather than a destroyed part.
void YGScrollBar::OnAbortReferenceTo(LumoObject* other) {
  if (other == UpArrow) {
    UpArrow = nullptr;
  }
  if (other == DownArrow) {
    DownArrow = nullptr;
  }
  if (other == Track) {
    Track = nullptr;
  }
  if (other == Thumb) {
    Thumb = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}

template <typename T>
T* YGScrollBar::AddPart(T* part) {
  // The part joins the bar's cell first so it draws there. If the body refuses it, the part is
  // destroyed and null returned, so callers check the result; only attached parts are referenced.
  if (LumoCell* cell = LumoSprite::Cell()) {
    cell->Append(part);
  }
  if (Body->AttachSprite(part) == nullptr) {
    DestroyObject(part);
    return nullptr;
  }
  AddReference(part);
  return part;
}

YGMenuScrollButton* YGScrollBar::MakeArrow(const char* face, const char* mask, int32_t direction, int32_t left,
                                           int32_t top) {
  auto* arrow = AddPart(new YGMenuScrollButton);
  if (arrow == nullptr) {
    return nullptr;
  }
  // The base button define places the arrow at left, top; the derived define then sets face and
  // mask with BackdropGraphic. Direction is -1 for up and 1 for down, and Scroll passes it to the
  // cell.
  arrow->LumoButton::Define(left, top, true, face, nullptr, nullptr, nullptr, nullptr, nullptr);
  arrow->Define(face, mask, BackdropGraphic, false);
  arrow->Bind(this, direction);
  // The threshold is copied once, so a later change to the bar's RepeatThreshold misses existing
  // arrows.
  arrow->RepeatThreshold = RepeatThreshold;
  arrow->PreventAnimation();
  return arrow;
}

void YGScrollBar::Place(int32_t left, int32_t top, int32_t height) {
  BarHeight = height;
  // The parts are placed once the bar stands where it ends: moving the bar
  // moves what is attached to it.
  SetPosition(left, top + kArrowHeight);
  // For example, top 20 and height 100 put the down arrow's top at 20 + 100 − 7 = 113.
  if (LumoSprite::Cell() != nullptr && UpArrow == nullptr && DownArrow == nullptr) {
    UpArrow = MakeArrow("mnmbtscrupC", "mnmbtscrup", -1, left, top);
    DownArrow = MakeArrow("mnmbtscrdoC", "mnmbtscrdo", 1, left, top + height - kDownArrowRise);
  } else {
    if (UpArrow != nullptr) {
      UpArrow->SetPosition(left, top);
    }
    if (DownArrow != nullptr) {
      DownArrow->SetPosition(left, top + height - kDownArrowRise);
    }
  }
  // Old track and thumb are unreferenced, detached and destroyed before new ones are made, so the
  // bar keeps one of each.
  for (LumoPage* old : {static_cast<LumoPage*>(Track), Thumb}) {
    if (old != nullptr) {
      RemoveReference(old);
      Body->DetachSprite(old);
      DestroyObject(old);
    }
  }
  Track = AddPart(new YGMenuClickPage);
  if (Track != nullptr) {
    Track->ScrollBar = this;
    // With height 100 the track runs 100 − 2 × 9 = 82 pixels, from top + 9, one pixel right of the
    // arrows.
    Track->Define(left + 1, top + kArrowHeight, kThumbWidth, height - 2 * kArrowHeight, kTrackColour, nullptr, false);
    // Outside an engine there is no canvas: the track still has its size.
    Track->ActualWidth = kThumbWidth;
    Track->ActualHeight = height - 2 * kArrowHeight;
    Track->SetInput(true);
    Track->SetMouseInput(true);
    Track->Enable();
    Track->PreventAnimation();
  }
  Thumb = AddPart(new LumoPage);
  if (Thumb != nullptr) {
    Thumb->Define(left + 1, top + kArrowHeight, kThumbWidth, kThumbHeight, kThumbColour, nullptr, false);
    Thumb->ActualWidth = kThumbWidth;
    Thumb->ActualHeight = kThumbHeight;
    Thumb->PreventAnimation();
  }
}

void YGScrollBar::SetThumb(double fraction) {
  if (Thumb == nullptr) {
    return;
  }
  // The offset is truncated and measured from the bar's own Top, which is top + 9. BarHeight 100
  // at fraction 0.5 gives (100 − 28) × 0.5 = 36.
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
  // A click on the thumb itself, from its Top through nine pixels below it, pages neither way.
  if (y < Thumb->Top) {
    Cell->PageBy(-1);
  } else if (y >= Thumb->Top + kThumbHeight) {
    Cell->PageBy(1);
  }
}
