#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoSprite.h"

class LumoFontNode;
class LumoPage;
class LumoSequenceList;

// The in-game mouse pointer: a sprite that follows the cursor every frame
// and shows one of three pointers (each an endless animation whose frames
// carry their own offsets from the hot spot), with a tooltip that names
// what the pointer rests on. The tooltip is a page of the pointer's cell,
// black text on white, a little right of and below the pointer (left of or
// above it near the right or bottom edge, and above the message window's
// lines) and always wholly on the screen.
class YGMouse : public LumoSprite {
 public:
  static constexpr int32_t kDefaultPointer = 0;
  static constexpr int32_t kSelectPointer = 1;
  static constexpr int32_t kAttackPointer = 2;
  static constexpr int32_t kPointerCount = 3;
  // The tooltip's corner lies this far right of and below the pointer.
  static constexpr int32_t kTooltipOffset = 12;  // pixels
  static constexpr int32_t kTooltipMargin = 2;   // pixels round the text

  YGMouse();
  ~YGMouse() override;

  const char* GetClassName() const override { return "YGMouse"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The three pointers, the default one shown, and the hidden tooltip. The
  // sprite must be an item of its cell by then.
  void OnPopulate() override;
  // Moves to the cursor; the tooltip follows.
  void OnSelectFrame() override;

  // Another index than 0, 1 or 2 changes nothing.
  void SetPointer(int32_t index);
  // Null or an empty text hides the tooltip.
  void SetTooltip(const char* text);

  int32_t Pointer = kDefaultPointer;   // the pointer shown
  LumoSequenceList* Pointers[kPointerCount] = {};  // items of the sprite
  LumoPage* Tooltip = nullptr;         // referenced
  LumoFontNode* TooltipFont = nullptr;
  std::string TooltipText;             // empty while hidden
  std::string PrintedText;             // the text the tooltip page holds

 private:
  // Prints TooltipText on the tooltip page, sized to it.
  void PrintTooltip();
  void PlaceTooltip();
  // The tooltip's top at y, or moved up clear of the message window's
  // lines.
  int32_t KeptOffMessages(int32_t y, int32_t height) const;
};

// The running level's mouse pointer, while one lives.
extern YGMouse* MousePointer;
