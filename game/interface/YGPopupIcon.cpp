/*
 * Builds the command pop-up's parts. Each part gets a plain and a lit one-frame sequence and
 * switches between them as the pointer enters and leaves. Each part also answers hit tests against
 * its on-screen rectangle and the picture's see-through pixels. Icons take their picture names
 * from given strings; arrows build theirs from their direction number.
 */
#include "game/interface/YGPopupIcon.h"

#include <cstdio>

#include "framework/LumoSequenceList.h"
#include "game/interface/InterfaceLooks.h"

// ---- Any part ----

void YGPopupPart::MakeLooks(const char* plain, const char* lit, int32_t left, int32_t top) {
  PlainSequence = AppendInterfaceLook(*this, plain, left, top, -1);
  LitSequence = AppendInterfaceLook(*this, lit, left, top, -1);
  SetSequence(PlainSequence);
  SetInvisible(true);
  SetInput(true);
}

bool YGPopupPart::OnMouseEnter(tInputEvent*) {
  if (LitSequence != nullptr && SequenceList != LitSequence) {
    SetSequence(LitSequence);
  }
  return false;
}

bool YGPopupPart::OnMouseLeave(tInputEvent*) {
  if (PlainSequence != nullptr && SequenceList != PlainSequence) {
    SetSequence(PlainSequence);
  }
  return false;
}

bool YGPopupPart::Hits(int32_t x, int32_t y) {
  // An invisible, paused or empty part is never hit.
  if (Invisible || !Animating || ActualWidth <= 0 || ActualHeight <= 0) {
    return false;
  }
  // Right and bottom are summed in 64 bits, so a part near the int32 limit cannot wrap. The
  // rectangle includes left and top and excludes right and bottom.
  const int64_t right = int64_t{ActualLeft} + ActualWidth;
  const int64_t bottom = int64_t{ActualTop} + ActualHeight;
  if (x < ActualLeft || y < ActualTop || x >= right || y >= bottom) {
    return false;
  }
  return !IsTransparentAt(x, y);
}

// ---- Icons ----

YGPopupIcon::YGPopupIcon(int32_t commandCode, const char* plain, const char* lit)
    : CommandCode(commandCode), PlainName(plain != nullptr ? plain : ""), LitName(lit != nullptr ? lit : "") {}

void YGPopupIcon::OnPopulate() {
  LumoSprite::OnPopulate();
  MakeLooks(PlainName.c_str(), LitName.c_str(), 0, 0);
}

// ---- Arrows ----

YGPushPopupArrow::YGPushPopupArrow(int32_t direction) : Direction(direction) {}

void YGPushPopupArrow::OnPopulate() {
  LumoSprite::OnPopulate();
  char plain[24] = "";
  char lit[24] = "";
  // Direction 3 gives the names ifpusharrow3 and ifpusharrow3h. The 24-byte buffers fit any int,
  // sign and suffix included.
  std::snprintf(plain, sizeof plain, "ifpusharrow%d", static_cast<int>(Direction));
  std::snprintf(lit, sizeof lit, "ifpusharrow%dh", static_cast<int>(Direction));
  MakeLooks(plain, lit, kFrameOffset, kFrameOffset);
}
