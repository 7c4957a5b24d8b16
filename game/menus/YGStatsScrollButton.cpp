/*
 * Builds and runs the statistics page's arrow buttons. Build places the button on its face. It
 * then inserts a hot page and a pressed page right after it in its cell and keeps both. HotAt
 * decides where the pointer counts: inside the 89 by 40 hot area, inside the hot face's picture,
 * and on a pixel that is not the key colour. The mouse handlers use HotAt to choose which face
 * shows. A press on a hot pixel shows the pressed face and turns the statistics page by Amount.
 * Showing or hiding the button hides both faces.
 */
#include "game/menus/YGStatsScrollButton.h"

#include "framework/LumoCell.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"

const char* YGStatsScrollButton::GetClassName() const { return "YGStatsScrollButton"; }

void YGStatsScrollButton::Build(int32_t left, int32_t top, const char* face, const char* hotFace,
                                const char* pressedFace, int32_t amount) {
  Amount = amount;
  SetPosition(left, top);
  Define(left, top, true, face, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The faces' rounded corners are of the key colour.
  if (auto* frame = NormalLook != nullptr ? dynamic_cast<LumoSequenceNode*>(NormalLook->first) : nullptr) {
    if (frame->Graphic() != nullptr) {
      frame->Graphic()->SetTransparent();
    }
  }
  SetInput(true);
  SetMouseInput(true);
  if (LumoCell* cell = Cell()) {
    LumoPage* pages[2] = {};
    const char* names[2] = {hotFace, pressedFace};
    // Each page is inserted right after the button, going from index 1 down to 0. The item order
    // then ends as button, hot face, pressed face.
    for (int32_t index = 1; index >= 0; --index) {
      auto* page = new LumoPage;
      cell->InsertAfter(this, page);
      page->DefineWithGraphic(left, top, names[index], nullptr, false);
      SeeThroughMenuPage(page);
      page->PreventAnimation();
      pages[index] = page;
    }
    Keep(HotFace, pages[0]);
    Keep(PressedFace, pages[1]);
  }
  PreventAnimation();
}

bool YGStatsScrollButton::HotAt(int32_t x, int32_t y) const {
  // Screen point to face coordinates. For example, with the button at 100,50 and the pointer at
  // 150,60, the face point is 50,10, which is inside 89 by 40.
  const int32_t faceX = x - Left;
  const int32_t faceY = y - Top;
  if (faceX < 0 || faceY < 0 || faceX >= kHotWidth || faceY >= kHotHeight || HotFace == nullptr ||
      HotFace->Background == nullptr || HotFace->Background->Graphic() == nullptr) {
    return false;
  }
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(HotFace->Background->Graphic(), width, height);
  // The picture may be smaller than the hot area. Points past its edge are not hot.
  if (faceX >= width || faceY >= height) {
    return false;
  }
  return GetGraphicPixel(HotFace->Background->Graphic(), faceX, faceY) != ConvertRGB(kMenuMagenta);
}

void YGStatsScrollButton::ShowFaces(bool hot, bool pressed) {
  ShowMenuWidget(HotFace, hot);
  ShowMenuWidget(PressedFace, pressed);
}

void YGStatsScrollButton::DoForceAnimation() {
  LumoButton::DoForceAnimation();
  ShowFaces(false, false);
}

void YGStatsScrollButton::DoPreventAnimation() {
  ShowFaces(false, false);
  LumoButton::DoPreventAnimation();
}

bool YGStatsScrollButton::DoMouseMove(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseMove(event);
  if (event != nullptr) {
    ShowMenuWidget(HotFace, HotAt(event->X, event->Y));
  }
  return handled;
}

bool YGStatsScrollButton::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseDown(event);
  // A press off the hot pixels hides both faces and returns the base result.
  if (event == nullptr || !HotAt(event->X, event->Y)) {
    ShowFaces(false, false);
    return handled;
  }
  ShowFaces(false, true);
  if (MenuLevel != nullptr) {
    MenuLevel->ShowStatisticsPage(Amount);
  }
  // A press on a hot pixel is always reported as handled.
  return true;
}

bool YGStatsScrollButton::DoMouseUp(tInputEvent* event) {
  const bool handled = LumoButton::DoMouseUp(event);
  const bool hot = event != nullptr && HotAt(event->X, event->Y);
  // On release, the hot face shows again if the pointer is still on a hot pixel.
  ShowFaces(hot, false);
  return handled;
}

bool YGStatsScrollButton::DoMouseLeave(tInputEvent* event) {
  ShowFaces(false, false);
  return LumoButton::DoMouseLeave(event);
}

void YGStatsScrollButton::OnAbortReferenceTo(LumoObject* other) {
  // A destroyed face is forgotten, so ShowFaces and HotAt skip it.
  if (other == HotFace) {
    HotFace = nullptr;
  }
  if (other == PressedFace) {
    PressedFace = nullptr;
  }
  LumoButton::OnAbortReferenceTo(other);
}
