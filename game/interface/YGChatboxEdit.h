#pragma once

#include <cstdint>

#include "framework/LumoEditBox.h"

class YGChatbox;

// The line the local player types a chat line into. Enter sends it, Escape
// drops it; both close the line again. The key that opened the line does
// not type its character into it.
class YGChatboxEdit : public LumoEditBox {
 public:
  static constexpr int32_t kMaxCharacters = 128;

  explicit YGChatboxEdit(YGChatbox* owner);

  const char* GetClassName() const override { return "YGChatboxEdit"; }
  void OnPopulate() override;
  bool OnKeyDown(tInputEvent* event) override;
  uint8_t InsertCharacter(uint8_t code) override;

  // Clears the line, gives the focus away and stops taking input.
  void CloseInput();

  YGChatbox* Owner = nullptr;
  int32_t CaretTopLine = 0;
  bool SkipNext = false;
};
