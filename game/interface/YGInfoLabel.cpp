/*
 * Runs a caption with several frames. Define puts the label on the panel, hidden, and adds its
 * first frame. AddFrame appends either a named look or an empty sequence, so each index stays the
 * frame's place in the order. SetFrame shows the sequence stored at an index.
 */
#include "game/interface/YGInfoLabel.h"

#include "framework/LumoSequenceList.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGInfoFiller.h"

bool YGInfoLabel::Define(int32_t left, int32_t top, const char* first) {
  // On failure AddItem has destroyed the label, so Define returns before touching it.
  if (!YGInfoFiller::AddItem(this)) {
    return false;
  }
  Populate();
  SetPosition(left, top);
  PreventAnimation();
  AddFrame(first);
  SetFrame(0);
  return true;
}

int32_t YGInfoLabel::AddFrame(const char* name) {
  LumoSequenceList* frame = nullptr;
  // A null or empty name still appends an empty sequence, so the indices of later frames don't
  // shift.
  if (name != nullptr && name[0] != '\0') {
    frame = AppendInterfaceLook(*this, name, 0, 0, -1);
  } else {
    frame = AppendSequence(kInterfaceFramesPerPulse, -1);
  }
  Frames.push_back(frame);
  return static_cast<int32_t>(Frames.size()) - 1;
}

void YGInfoLabel::SetFrame(int32_t index) {
  Frame = index;
  // An index out of range is still stored in Frame, but the sprite shows no sequence.
  LumoSequenceList* frame = index >= 0 && index < FrameCount() ? Frames[static_cast<size_t>(index)] : nullptr;
  if (frame != SequenceList) {
    SetSequence(frame);
  }
}
