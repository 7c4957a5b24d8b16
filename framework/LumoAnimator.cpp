/*
 * Drives a tree of animators, in which each list item that carries the animator kind is itself
 * animated, through three per-frame passes and a start/stop/pause/resume/prevent/force protocol.
 * Each public operation checks the Animating and AnimationPrevented flags, runs its virtual hooks
 * through Guarded, and the default Do hooks repeat the same operation on every animator item,
 * first to last, so a call on the root reaches the whole tree. Timer, SelectFrame and AnimateFrame
 * must be called in that order each frame for frame selection to see the counters that the timer
 * pass has just advanced.
 */
#include "framework/LumoAnimator.h"

#include "base/LumoClass.h"
#include "framework/LumoEngine.h"

namespace {

// Registers the class under its name with LumoList as its parent class, and then the four stored
// fields with their property kinds and type names.
LumoClassOf<LumoAnimator> classOfLumoAnimator(kVersion_1_4_0_0, "LumoAnimator", "LumoList");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoAnimator, FrameCounter, PropertyInteger, "tCardinal");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoAnimator, Frame, PropertyInteger, "tCardinal");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoAnimator, Animating, PropertyBool, "tBool");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoAnimator, AnimationPrevented, PropertyBool, "tBool");

}  // namespace

// The kind tag is what ForEachAnimator's KindCast tests, so an object takes part in the passes
// only while this tag is set; the destructor removes it again.
LumoAnimator::LumoAnimator() { AddKind(kAnimatorKind); }

LumoAnimator::~LumoAnimator() { RemoveKind(kAnimatorKind); }

const char* LumoAnimator::GetClassName() const { return "LumoAnimator"; }

LUMO_GENERIC_FIELD(LumoAnimator, FrameCounter)
LUMO_GENERIC_FIELD(LumoAnimator, Frame)
LUMO_GENERIC_FIELD(LumoAnimator, Animating)
LUMO_GENERIC_FIELD(LumoAnimator, AnimationPrevented)

bool LumoAnimator::DoAssign(LumoObject* other) {
  // A failed list assignment returns false with the four fields untouched; a source that is not an
  // animator copies only the list part and still returns true.
  if (!LumoList::DoAssign(other)) {
    return false;
  }
  if (const auto* source = dynamic_cast<const LumoAnimator*>(other)) {
    FrameCounter = source->FrameCounter;
    Frame = source->Frame;
    Animating = source->Animating;
    AnimationPrevented = source->AnimationPrevented;
  }
  return true;
}

void LumoAnimator::DoFree() {
  // Setting the prevented flag before the list is freed means a later StartAnimation on this
  // object does nothing until ForceAnimation clears the flag.
  Animating = false;
  AnimationPrevented = true;
  LumoList::DoFree();
}

void LumoAnimator::DoClear() {
  LumoList::DoClear();
  FrameCounter = 0;
  Frame = 0;
  Animating = false;
  AnimationPrevented = false;
}

// ---- Default hooks ----

void LumoAnimator::DoTimer() {
  ForEachAnimator([](LumoAnimator* item) { item->Timer(); });
}

// An animator outside an engine counts its frames by the engine's frame rate
// at construction, so Frame still cycles and nothing divides by zero.
uint32_t LumoAnimator::UpdateTimer() {
  // Falls back to the default both without an engine and when the engine reports zero, so the
  // modulo and division below never see zero.
  uint32_t framesPerPulse = Engine != nullptr ? Engine->FramesPerPulse : LumoEngine::kDefaultFramesPerPulse;
  if (framesPerPulse == 0) {
    framesPerPulse = LumoEngine::kDefaultFramesPerPulse;
  }
  // Example with 4 frames per pulse: Frame 3 gives next 4, so Frame becomes 0 and the result is 1;
  // Frame 1 gives next 2, so Frame becomes 2 and the result is 0.
  ++FrameCounter;
  const uint32_t next = Frame + 1;
  Frame = next % framesPerPulse;
  return next / framesPerPulse;
}

bool LumoAnimator::IsFrameDue() { return true; }

void LumoAnimator::DoSelectFrame() {
  ForEachAnimator([](LumoAnimator* item) { item->SelectFrame(); });
}

void LumoAnimator::DoPrepareFrame() {}

void LumoAnimator::DoAnimateFrame() {
  ForEachAnimator([](LumoAnimator* item) { item->AnimateFrame(); });
}

void LumoAnimator::DoNextFrame() {}

void LumoAnimator::SetAnimating(bool flag) { Animating = flag; }

void LumoAnimator::BeforeStartAnimation() {}
bool LumoAnimator::CanStartAnimation() { return true; }

void LumoAnimator::DoStartAnimation() {
  ForEachAnimator([](LumoAnimator* item) { item->StartAnimation(); });
}

void LumoAnimator::AfterStartAnimation() {}
void LumoAnimator::BeforeStopAnimation() {}
bool LumoAnimator::CanStopAnimation() { return true; }

void LumoAnimator::DoStopAnimation() {
  ForEachAnimator([](LumoAnimator* item) { item->StopAnimation(); });
}

void LumoAnimator::AfterStopAnimation() {}

void LumoAnimator::DoPauseAnimation() {
  ForEachAnimator([](LumoAnimator* item) { item->PauseAnimation(); });
}

void LumoAnimator::DoResumeAnimation() {
  ForEachAnimator([](LumoAnimator* item) { item->ResumeAnimation(); });
}

bool LumoAnimator::CanPreventAnimation() { return true; }
void LumoAnimator::DoPreventAnimation() {}
bool LumoAnimator::CanForceAnimation() { return true; }
void LumoAnimator::DoForceAnimation() {}
void LumoAnimator::OnStartAnimation() {}
void LumoAnimator::OnStopAnimation() {}
void LumoAnimator::OnPreventAnimation() {}
void LumoAnimator::OnForceAnimation() {}
void LumoAnimator::OnTimer() {}
void LumoAnimator::OnSelectFrame() {}

// ---- The three passes ----

void LumoAnimator::Timer() {
  // Items run their timer pass before this animator's OnTimer and UpdateTimer, so the children's
  // counters have already advanced when the parent counts its own pass.
  if (!Animating) {
    return;
  }
  Guarded("LumoAnimator::Timer() Unhandled exception during DoTimer()", [&] { DoTimer(); });
  Guarded("LumoAnimator::Timer() Unhandled exception during OnTimer()", [&] { OnTimer(); });
  Guarded("LumoAnimator::Timer() Unhandled exception during UpdateTimer()", [&] { UpdateTimer(); });
}

void LumoAnimator::SelectFrame() {
  if (!Animating || !IsFrameDue()) {
    return;
  }
  Guarded("LumoAnimator::SelectFrame() Unhandled exception during OnSelectFrame()", [&] { OnSelectFrame(); });
  // OnSelectFrame may stop or pause this animator, so Animating is read again before the items
  // select, and once more before DoPrepareFrame.
  if (Animating) {
    Guarded("LumoAnimator::SelectFrame() Unhandled exception during DoSelectFrame()", [&] { DoSelectFrame(); });
  }
  if (Animating) {
    Guarded("LumoAnimator::SelectFrame() Unhandled exception during DoPrepareFrame()", [&] { DoPrepareFrame(); });
  }
}

void LumoAnimator::AnimateFrame() {
  if (!Animating) {
    return;
  }
  // The items animate before this animator advances its own frame with DoNextFrame, and that
  // advance happens only when IsFrameDue agrees.
  Guarded("LumoAnimator::AnimateFrame() Unhandled exception during DoAnimateFrame()", [&] { DoAnimateFrame(); });
  if (IsFrameDue()) {
    Guarded("LumoAnimator::AnimationFrame() Unhandled exception during DoNextFrame()", [&] { DoNextFrame(); });
  }
}

// ---- Start, stop, pause, resume, prevent, force ----

void LumoAnimator::StartAnimation() {
  // A prevented animator ignores the start entirely, including the stop of a running animation
  // below.
  if (AnimationPrevented) {
    return;
  }
  // Starting a running animator restarts it: the stop hooks run first, and when CanStopAnimation
  // refuses, Animating stays true and the start ends here.
  Guarded("LumoAnimator::StartAnimation() Unhandled exception during StopStartAnimation()",
          [&] { StopAnimation(); });
  if (Animating) {
    return;
  }
  Guarded("LumoAnimator::StartAnimation() Unhandled exception during BeforeStartAnimation()",
          [&] { BeforeStartAnimation(); });
  if (!Guarded("LumoAnimator::StartAnimation() Unhandled exception during CanStartStartAnimation()",
               [&] { return CanStartAnimation(); })) {
    return;
  }
  // Animating is set before the items start and before the On and After hooks run, so every one of
  // them already sees this animator as running.
  Animating = true;
  Guarded("LumoAnimator::StartAnimation() Unhandled exception during DoStartAnimation()",
          [&] { DoStartAnimation(); });
  Guarded("LumoAnimator::StartAnimation() Unhandled exception during OnStartAnimation()",
          [&] { OnStartAnimation(); });
  Guarded("LumoAnimator::StartAnimation() Unhandled exception during AfterStartAnimation()",
          [&] { AfterStartAnimation(); });
}

void LumoAnimator::StopAnimation() {
  if (!Animating) {
    return;
  }
  Guarded("LumoAnimator::StopAnimation() Unhandled exception during BeforeStopAnimation()",
          [&] { BeforeStopAnimation(); });
  if (!Guarded("LumoAnimator::StopAnimation() Unhandled exception during CanStopStopAnimation()",
               [&] { return CanStopAnimation(); })) {
    return;
  }
  // The flag is cleared before the items stop, so OnStopAnimation and AfterStopAnimation see a
  // stopped animator.
  Animating = false;
  Guarded("LumoAnimator::StopAnimation() Unhandled exception during DoStopAnimation()", [&] { DoStopAnimation(); });
  Guarded("LumoAnimator::StopAnimation() Unhandled exception during OnStopAnimation()", [&] { OnStopAnimation(); });
  Guarded("LumoAnimator::StopAnimation() Unhandled exception during AfterStopAnimation()",
          [&] { AfterStopAnimation(); });
}

void LumoAnimator::PauseAnimation() {
  if (!Animating) {
    return;
  }
  // Only Animating changes; AnimationPrevented is kept, and it decides whether a later
  // ResumeAnimation actually runs again.
  Animating = false;
  Guarded("LumoAnimator::PauseAnimation() Unhandled exception during DoPauseAnimation()",
          [&] { DoPauseAnimation(); });
}

void LumoAnimator::ResumeAnimation() {
  if (Animating) {
    return;
  }
  // A prevented animator stays stopped, yet its items are still resumed, and each item applies its
  // own flags: with this animator prevented and an item not prevented, only the item runs again.
  Animating = !AnimationPrevented;
  Guarded("LumoAnimator::ResumeAnimation() Unhandled exception during DoResumeAnimation()",
          [&] { DoResumeAnimation(); });
}

void LumoAnimator::PreventAnimation() {
  if (!Guarded("LumoAnimator::PreventAnimation() Unhandled exception during CanPreventAnimation()",
               [&] { return CanPreventAnimation(); })) {
    return;
  }
  // DoPreventAnimation does not recurse, so only this animator is marked; StopAnimation then stops
  // the items too, and a refused stop leaves this animator running while prevented.
  AnimationPrevented = true;
  Guarded("LumoAnimator::PreventAnimation() Unhandled exception during DoPreventAnimation()",
          [&] { DoPreventAnimation(); });
  Guarded("LumoAnimator::PreventAnimation() Unhandled exception during OnPreventAnimation()",
          [&] { OnPreventAnimation(); });
  Guarded("LumoAnimator::PreventAnimation() Unhandled exception during StopAnimation()", [&] { StopAnimation(); });
}

void LumoAnimator::ForceAnimation() {
  if (!Guarded("LumoAnimator::ForceAnimation() Unhandled exception during CanForceAnimation()",
               [&] { return CanForceAnimation(); })) {
    return;
  }
  // Because StartAnimation restarts a running animator, forcing one that is already running stops
  // and starts it again.
  AnimationPrevented = false;
  Guarded("LumoAnimator::ForceAnimation() Unhandled exception during DoForceAnimation()",
          [&] { DoForceAnimation(); });
  Guarded("LumoAnimator::ForceAnimation() Unhandled exception during OnForceAnimation()",
          [&] { OnForceAnimation(); });
  Guarded("LumoAnimator::ForceAnimation() Unhandled exception during StartAnimation()", [&] { StartAnimation(); });
}
