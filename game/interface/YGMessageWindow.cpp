/*
 * Shows messages as pages appended to the window and stacked from the top. AddMessage wraps the
 * text and places the new page under the last one. It then grows the window upward by the page's
 * height and records the page with a reference. Discard moves the later pages up, shrinks the
 * window from the top and disposes of the page. Each frame, OnSelectFrame discards the expiring
 * messages whose pages have stopped animating. The window's font and pages are forgotten when they
 * are freed elsewhere.
 */
#include "game/interface/YGMessageWindow.h"

#include <cstdio>

#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGYobbozerzLevel.h"

YGMessageWindow* MessageWindow = nullptr;

namespace {

// The pages' transparent key colour, used both when they are defined and as their source key.
constexpr sRGB kMessageWindowPageKey{255, 0, 255};
// The first message lies one pixel below the window's top.
constexpr int32_t kFirstPageTop = 1;

int32_t TextWidth(const std::string& text, const LumoFontNode* font) {
  return font != nullptr ? font->TextWidth(text.c_str(), true) : 0;
}

// Disposal goes through the engine while one exists; otherwise the object is destroyed directly.
void MessageWindowDispose(LumoNode* node) {
  if (Engine != nullptr) {
    Engine->DisposeObject(node);
  } else {
    DestroyObject(node);
  }
}

}  // namespace

YGMessageWindow::YGMessageWindow() = default;

YGMessageWindow::~YGMessageWindow() {
  if (MessageWindow == this) {
    MessageWindow = nullptr;
  }
}

void YGMessageWindow::OnAbortReferenceTo(LumoObject* other) {
  if (other == MessageFont) {
    MessageFont = nullptr;
  }
  // A page freed elsewhere leaves the list, so later frames never touch it.
  std::erase_if(Messages, [other](const tMessage& message) { return message.Page == other; });
  LumoCell::OnAbortReferenceTo(other);
}

void YGMessageWindow::OnPopulate() {
  LumoCell::OnPopulate();
  // The window starts one pixel high, and AddMessage grows it from there.
  SetViewport(0, 0, GameScreenWidth, 1);
  if (Engine == nullptr || !Engine->FontList) {
    return;
  }
  MessageFont = Engine->FontList->ConfigureFont("MLFnt", kLineHeight, 3, 1, -1);
  if (MessageFont == nullptr) {
    return;
  }
  MessageFont->LoadFontCharacters(33, 96);
  // The font has capitals only: lower-case letters show as capitals.
  for (int32_t code = 'a'; code <= 'z'; ++code) {
    // Each lower-case code gets the glyph of its capital, for example 'q' takes the glyph of 'Q'.
    MessageFont->SetGlyph(static_cast<uint8_t>(code), MessageFont->Glyph(static_cast<uint8_t>(code - 'a' + 'A')));
  }
}

std::vector<std::string> YGMessageWindow::WrapText(const char* text, const LumoFontNode* font, int32_t width) {
  // The text is copied into a fixed buffer, so a longer text is cut to kTextBufferSize - 1 bytes.
  // A null text becomes one empty line.
  char buffer[kTextBufferSize] = "";
  if (text != nullptr) {
    std::snprintf(buffer, sizeof buffer, "%s", text);
  }
  std::vector<std::string> lines;
  std::string rest = buffer;
  // Each pass cuts off one line at the last blank whose prefix fits. If no blank fits, the loop
  // stops and the too-wide rest stays on one line.
  while (TextWidth(rest, font) > width) {
    // The last blank whose piece before it fits, walking back blank by blank.
    size_t cut = rest.rfind(' ');
    while (cut != std::string::npos && TextWidth(rest.substr(0, cut), font) > width) {
      // A blank at position 0 ends the search, because searching back from cut - 1 would
      // underflow.
      cut = cut == 0 ? std::string::npos : rest.rfind(' ', cut - 1);
    }
    if (cut == std::string::npos) {
      break;
    }
    lines.push_back(rest.substr(0, cut));
    // Only the blank at the cut is removed, so a run of blanks leaves the extra ones at the start
    // of the next line.
    rest.erase(0, cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

LumoPage* YGMessageWindow::AddMessage(const char* text, int32_t lifetime) {
  const std::vector<std::string> lines = WrapText(text, MessageFont, Width);
  // For example, three wrapped lines give a page 36 pixels high.
  const auto height = static_cast<int32_t>(lines.size()) * kLinePitch;
  int32_t top = kFirstPageTop;
  if (!Messages.empty()) {
    const tMessage& last = Messages.back();
    // The new page starts right under the last message, at that page's top plus its height.
    top = last.Page->Top + last.Height;
  }
  auto* page = new LumoPage;
  Append(page);
  page->Define(0, top, Width, height, kMessageWindowPageKey, MessageFont, true);
  if (page->Graphic != nullptr) {
    page->Graphic->SetSourceKey(kMessageWindowPageKey);
  }
  page->SetWordWrap(false);
  for (size_t index = 0; index < lines.size(); ++index) {
    page->SetCaretX(0);
    page->SetCaretY(static_cast<int32_t>(index) * kLinePitch);
    page->WriteFormatted("%s", lines[index].c_str());
  }
  // Any lifetime other than kForever expires. A lifetime of 0 or below is held for one frame.
  const bool expires = lifetime != kForever;
  if (LumoSequenceList* sequence = page->SequenceList) {
    sequence->SetFramesPerPulse(kFramesPerPulse);
    if (expires) {
      // One pass of the single frame, held for the lifetime: the page stops
      // animating when it runs out.
      sequence->SetRepeats(1);
      if (auto* frame = dynamic_cast<LumoSequenceNode*>(sequence->first)) {
        frame->SetDuration(static_cast<uint32_t>(lifetime > 0 ? lifetime : 1));
      }
    } else {
      // Repeats of -1 keep a permanent message animating, so OnSelectFrame never discards it.
      sequence->SetRepeats(-1);
    }
  }
  // If the reference fails, the page is disposed, null is returned and the window keeps its size.
  if (AddReference(page) == nullptr) {
    MessageWindowDispose(page);
    return nullptr;
  }
  // The text is kept for FindMessage; a null text is stored as empty.
  Messages.push_back({page, height, expires, text != nullptr ? text : ""});
  // Grow raises the top by the height and adds the height, so the window's bottom edge stays put.
  Grow(height);
  // A page added while the window is not animating is left unstarted.
  if (Animating) {
    page->StartAnimation();
  }
  return page;
}

void YGMessageWindow::Grow(int32_t height) {
  SetViewport(Left, Top - height, Width, Height + height);
}

std::vector<LumoPage*> YGMessageWindow::Pages() const {
  std::vector<LumoPage*> pages;
  for (const tMessage& message : Messages) {
    pages.push_back(message.Page);
  }
  return pages;
}

LumoPage* YGMessageWindow::FindMessage(const std::string& text) const {
  for (const tMessage& message : Messages) {
    if (message.Text == text) {
      return message.Page;
    }
  }
  return nullptr;
}

void YGMessageWindow::RemoveMessage(LumoPage* page) {
  for (size_t index = 0; index < Messages.size(); ++index) {
    if (Messages[index].Page == page) {
      Discard(index);
      return;
    }
  }
}

void YGMessageWindow::Discard(size_t index) {
  LumoPage* page = Messages[index].Page;
  const int32_t height = Messages[index].Height;
  for (size_t later = index + 1; later < Messages.size(); ++later) {
    LumoPage* below = Messages[later].Page;
    // Every later message moves up by the discarded message's height, which closes the gap.
    below->SetPosition(below->Left, below->Top - height);
  }
  Messages.erase(Messages.begin() + static_cast<std::ptrdiff_t>(index));
  // The top moves down by the same height as the window shrinks, so the bottom stays fixed.
  SetViewport(Left, Top + height, Width, Height - height);
  RemoveReference(page);
  MessageWindowDispose(page);
}

void YGMessageWindow::OnSelectFrame() {
  LumoCell::OnSelectFrame();
  // The index advances only past kept messages, because Discard erases the entry at the index.
  for (size_t index = 0; index < Messages.size();) {
    const tMessage& message = Messages[index];
    // An expiring page stops animating once its single held frame has run through its one pass.
    if (message.Expires && !message.Page->Animating) {
      Discard(index);
    } else {
      ++index;
    }
  }
}
