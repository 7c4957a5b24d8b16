#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/LumoCell.h"

class LumoFontNode;
class LumoPage;
class YGChatboxEdit;
class YGMTPage;

// The chat box of the extension panel: the players' chat lines, newest at
// the bottom, above a separator and the line the local player types; in the
// single-player season it shows the training tips as pictures with their
// spoken sound instead. Each line is a page of its own that moves up as
// newer ones come and goes once it has moved out of sight.
class YGChatbox : public LumoCell {
 public:
  // A received text is cut to this many bytes, its NUL included.
  static constexpr int32_t kLineBufferSize = 260;
  static constexpr int32_t kMaxLines = 3;
  static constexpr int32_t kLineHeight = 8;
  static constexpr int32_t kMaxLineWidth = 127;  // pixels
  // Pages moved above this top are disposed of.
  static constexpr int32_t kDisposeTop = -24;

  const char* GetClassName() const override { return "YGChatbox"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  void OnPopulate() override;

  void AddLine(const char* text, bool own, bool clearAll);
  void OpenInput();
  void AddTipLine(const char* graphicName, const char* soundName, bool hasSecondPoint);
  // Sends the typed text to every player as a chat order.
  static void SendLine(const char* text);

  // The text cut and wrapped into at most three lines of the font.
  static std::vector<std::string> WrapLines(const char* text, const LumoFontNode* font);
  // The chat line's payload for the player: "S %1d [%s] %s" with its NUL.
  static std::string ChatPayload(int32_t player, const char* name, const char* text);

  LumoFontNode* OwnFont = nullptr;
  LumoFontNode* OthersFont = nullptr;
  LumoPage* Separator = nullptr;   // referenced
  YGChatboxEdit* Edit = nullptr;   // referenced
  YGMTPage* TipPage = nullptr;     // referenced
  // The chat pages shown, oldest first (items of the box).
  std::vector<LumoPage*> LinePages;
  // The lines of the newest chat page, and whether they were the local
  // player's own.
  std::vector<std::string> LastLines;
  bool LastLineOwn = false;
};
