#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoSprite.h"

class LumoSequenceList;

// A part of the command pop-up that the mouse button is released on: lit
// while the pointer rests on it, plain otherwise. Hidden marks a part the
// current opening leaves out: the end of a fold shows only the others.
class YGPopupPart : public LumoSprite {
 public:
  bool OnMouseEnter(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;

  // Visible, animating, and a pixel of its picture that is not
  // see-through at the cell point.
  bool Hits(int32_t x, int32_t y);

  LumoSequenceList* PlainSequence = nullptr;  // items
  LumoSequenceList* LitSequence = nullptr;
  bool Hidden = true;

 protected:
  // The plain and the lit sequence, each one frame at (left, top); the
  // plain one shows, the part takes input and starts invisible.
  void MakeLooks(const char* plain, const char* lit, int32_t left, int32_t top);
};

// The icon of one command code.
class YGPopupIcon : public YGPopupPart {
 public:
  YGPopupIcon(int32_t commandCode, const char* plain, const char* lit);

  const char* GetClassName() const override { return "YGPopupIcon"; }
  void OnPopulate() override;

  int32_t CommandCode = 0;
  std::string PlainName;
  std::string LitName;
};

// The arrow of one push direction (0 to 7, clockwise from up), its frames
// centred on its place.
class YGPushPopupArrow : public YGPopupPart {
 public:
  static constexpr int32_t kFrameOffset = -14;

  explicit YGPushPopupArrow(int32_t direction);

  const char* GetClassName() const override { return "YGPushPopupArrow"; }
  void OnPopulate() override;

  int32_t Direction = 0;
};
