#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/LumoCell.h"

class LumoFontNode;
class LumoPage;

// The cell above the minimap panel where the training level's messages
// stack up, oldest at the top. Each message is a page of its own; the window
// grows upward as messages come, so its bottom edge stays where the minimap
// panel put it, and shrinks again as they expire or are removed.
class YGMessageWindow : public LumoCell {
 public:
  // A message stays until it is removed.
  static constexpr int32_t kForever = -1;
  static constexpr int32_t kLineHeight = 10;  // pixels, the font's
  // A line of a message takes this many pixels: its glyphs fill the font's
  // line, and the rows below it keep two lines (and the last line and the
  // panel under the window) apart.
  static constexpr int32_t kLinePitch = 12;
  // A message's text is cut to this many bytes, its NUL included: the size
  // of the training level's lines.
  static constexpr int32_t kTextBufferSize = 1024;
  static constexpr uint32_t kFramesPerPulse = 24;

  YGMessageWindow();
  ~YGMessageWindow() override;

  const char* GetClassName() const override { return "YGMessageWindow"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The width of the screen, one pixel high at the top left, and the font.
  void OnPopulate() override;
  // Removes every message whose lifetime ran out, oldest first.
  void OnSelectFrame() override;

  // A new message at the bottom; the lifetime is in frames, or kForever.
  // Answers its page, the handle RemoveMessage takes.
  LumoPage* AddMessage(const char* text, int32_t lifetime);
  // Takes the message away at once; the messages below it move up and the
  // window shrinks from the top. A page that is not a message of the window
  // changes nothing.
  void RemoveMessage(LumoPage* page);

  // The text broken at blanks into lines no wider than the width in the
  // font; a piece that has no blank left to break at stays on one line.
  static std::vector<std::string> WrapText(const char* text, const LumoFontNode* font, int32_t width);
  // The pages of the messages shown, oldest first.
  std::vector<LumoPage*> Pages() const;
  // The page showing this very text, or null.
  LumoPage* FindMessage(const std::string& text) const;

  LumoFontNode* MessageFont = nullptr;

 private:
  struct tMessage {
    LumoPage* Page;  // referenced
    int32_t Height;  // pixels
    bool Expires;
    std::string Text;
  };

  void Grow(int32_t height);
  // Forgets the message (its reference dropped) and disposes of its page.
  void Discard(size_t index);

  // Oldest first, as they stack from the top.
  std::vector<tMessage> Messages;
};

// The running level's message window, while one lives.
extern YGMessageWindow* MessageWindow;
