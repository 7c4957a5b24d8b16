/*
 * A hidden input sprite whose one canvas frame serves as its hit area. Pointer entry and exit set
 * and clear the ScrollCode flag on the running level, and SetSize resizes that canvas.
 */
#include "game/YGScroll.h"

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGYobbozerzLevel.h"

namespace {

YGYobbozerzLevel* RunningLevel() {
  // Null when there is no engine or the current level is not a YGYobbozerzLevel, so both pointer
  // handlers then do nothing.
  return Engine != nullptr ? dynamic_cast<YGYobbozerzLevel*>(Engine->Level) : nullptr;
}

}  // namespace

YGScroll::YGScroll() {
  Invisible = true;
  // If either append fails, Canvas stays null and SetSize does nothing.
  if (LumoSequenceList* sequence = AppendSequence(0, -1)) {
    if (LumoSequenceNode* frame = sequence->AppendCanvasFrame(1, 1, 1)) {
      Canvas = frame->Graphic();
    }
  }
  ResetSequence(false);
  SetInput(true);
}

bool YGScroll::OnMouseEnter(tInputEvent*) {
  if (YGYobbozerzLevel* level = RunningLevel()) {
    level->SetLevelFlag(ScrollCode);
  }
  return false;
}

bool YGScroll::OnMouseLeave(tInputEvent*) {
  if (YGYobbozerzLevel* level = RunningLevel()) {
    level->ClearLevelFlag(ScrollCode);
  }
  return false;
}

void YGScroll::SetSize(int32_t width, int32_t height) {
  if (Canvas != nullptr) {
    Canvas->SetCanvasSize(width, height);
  }
}
