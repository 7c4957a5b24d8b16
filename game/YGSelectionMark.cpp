/*
 * A sprite that shows a circle taken from the shared selection resource, chosen by a hit point
 * fraction. OnPopulate shows the circle and starts animating it. Each frame compares the thing's
 * current hit points with the kept copy and picks a new circle only on a change.
 */
#include "game/YGSelectionMark.h"

#include "base/DebugFormat.h"
#include "game/YGSelectionResource.h"
#include "logic/core/ThingInfo.h"

YGSelectionMark::YGSelectionMark(const ThingInfo* thing, const YGSelectionResource* circles)
    : Thing(thing), Circles(circles), Hp(thing != nullptr ? thing->Hp : 1.0f) {}

const char* YGSelectionMark::GetClassName() const { return "YGSelectionMark"; }

void YGSelectionMark::DoFree() {
  SetSequence(nullptr);
  LumoSprite::DoFree();
}

void YGSelectionMark::ShowCircle() {
  LumoSequenceList* circle =
      Circles != nullptr ? Circles->GetSequence(kCircleColour, kCircleSize, Hp) : nullptr;
  // A missing circle leaves the current sequence in place.
  if (circle != nullptr) {
    SetSequence(circle);
  }
}

void YGSelectionMark::OnPopulate() {
  try {
    LumoSprite::OnPopulate();
    ShowCircle();
    StartAnimation();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGSelectionMark::OnPopulate()\n");
    throw;
  }
}

void YGSelectionMark::OnSelectFrame() {
  try {
    LumoSprite::OnSelectFrame();
    if (Thing == nullptr || Thing->Hp == Hp) {
      return;
    }
    Hp = Thing->Hp;
    ShowCircle();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGSelectionMark::OnSelectFrame()\n");
    throw;
  }
}
