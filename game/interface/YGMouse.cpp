#include "game/interface/YGMouse.h"

#include <algorithm>

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/interface/YGMessageWindow.h"
#include "runtime/Cursor.h"

YGMouse* MousePointer = nullptr;

namespace {

struct tPointerFrame {
  const char* Name;
  int32_t X;
  int32_t Y;
};

// The frames of the default, select and attack pointers with their offsets
// from the hot spot (pixels).
constexpr tPointerFrame kDefaultFrames[] = {{"mpdef00", 0, 0}};
constexpr tPointerFrame kSelectFrames[] = {{"mpsel00", 0, 0},   {"mpsel01", 0, -5}, {"mpsel02", -1, -10},
                                           {"mpsel03", -18, -8}, {"mpsel04", -20, 0}, {"mpsel05", -10, 0},
                                           {"mpsel06", 0, 0}};
constexpr tPointerFrame kAttackFrames[] = {{"mpatt00", -11, -5},  {"mpatt01", -16, -8},  {"mpatt02", -20, -9},
                                           {"mpatt03", -21, -10}, {"mpatt04", -22, -10}, {"mpatt05", -21, -10},
                                           {"mpatt06", -18, -8}};

constexpr uint32_t kFramesPerPulse = 24;
constexpr sRGB kBlack{0, 0, 0};
constexpr sRGB kWhite{255, 255, 255};

template <size_t Count>
LumoSequenceList* AppendPointer(LumoSprite& sprite, const tPointerFrame (&frames)[Count]) {
  LumoSequenceList* sequence = sprite.AppendSequence(kFramesPerPulse, -1);
  if (sequence == nullptr) {
    return nullptr;
  }
  // The pictures stand on the key colour: only the pointer itself shows.
  for (const tPointerFrame& frame : frames) {
    LumoSequenceNode* node = sequence->AppendNamedFrameAt(frame.Name, frame.X, frame.Y, 1, false);
    if (node != nullptr && node->Graphic() != nullptr) {
      node->Graphic()->SetTransparent();
    }
  }
  return sequence;
}

// The font's glyphs keep their own colour: the text is printed on black and
// the page turned over, so any glyph shows black on white. The page is
// turned in one pass over its locked pixels.
void TurnOver(LumoGraphicNode* graphic) {
  if (graphic != nullptr) {
    graphic->ReplacePaper(0, 0, graphic->Width, graphic->Height, kBlack, kWhite, kBlack);
  }
}

}  // namespace

YGMouse::YGMouse() = default;

YGMouse::~YGMouse() {
  if (MousePointer == this) {
    MousePointer = nullptr;
  }
}

void YGMouse::OnAbortReferenceTo(LumoObject* other) {
  if (other == Tooltip) {
    Tooltip = nullptr;
  }
  for (LumoSequenceList*& pointer : Pointers) {
    if (other == pointer) {
      pointer = nullptr;
    }
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGMouse::OnPopulate() {
  LumoSprite::OnPopulate();
  Pointers[kDefaultPointer] = AppendPointer(*this, kDefaultFrames);
  Pointers[kSelectPointer] = AppendPointer(*this, kSelectFrames);
  Pointers[kAttackPointer] = AppendPointer(*this, kAttackFrames);
  Pointer = -1;
  SetPointer(kDefaultPointer);
  if (Engine != nullptr && Engine->FontList) {
    TooltipFont = Engine->FontList->ConfigureFont("IFF7W", 8, 3, 1, -1);
    if (TooltipFont != nullptr) {
      TooltipFont->LoadFontCharacters(33, 96);
      // Capitals only: lower-case letters show as capitals.
      for (int32_t code = 'a'; code <= 'z'; ++code) {
        TooltipFont->SetGlyph(static_cast<uint8_t>(code), TooltipFont->Glyph(static_cast<uint8_t>(code - 'a' + 'A')));
      }
    }
  }
  LumoCell* cell = Cell();
  if (cell == nullptr) {
    return;
  }
  auto* tooltip = new LumoPage;
  cell->Append(tooltip);
  if (AddReference(tooltip) == nullptr) {
    DestroyObject(tooltip);
    return;
  }
  Tooltip = tooltip;
  Tooltip->Define(0, 0, 1, 1, kWhite, TooltipFont, true);
  Tooltip->PreventAnimation();
}

void YGMouse::SetPointer(int32_t index) {
  if (index < 0 || index >= kPointerCount || index == Pointer) {
    return;
  }
  Pointer = index;
  SetSequence(Pointers[index]);
}

void YGMouse::SetTooltip(const char* text) {
  if (Tooltip == nullptr) {
    return;
  }
  if (text == nullptr || text[0] == '\0') {
    TooltipText.clear();
    Tooltip->PreventAnimation();
    return;
  }
  TooltipText = text;
  // The page keeps its picture while it is hidden and while it moves, and
  // the same text printed in the same font on a page of the same size gives
  // the same pixels: a text the page already holds is only placed and shown
  // again, which shows the same picture as a reprint would.
  if (TooltipText != PrintedText) {
    PrintTooltip();
  }
  PlaceTooltip();
  Tooltip->ForceAnimation();
}

void YGMouse::PrintTooltip() {
  const char* text = TooltipText.c_str();
  const int32_t textWidth = TooltipFont != nullptr ? TooltipFont->TextWidth(text, true) : 0;
  const int32_t lineHeight = TooltipFont != nullptr ? TooltipFont->LineHeight : 0;
  Tooltip->Define(Tooltip->Left, Tooltip->Top, textWidth + 2 * kTooltipMargin, lineHeight + 2 * kTooltipMargin,
                  kBlack, TooltipFont, true);
  Tooltip->SetWordWrap(false);
  Tooltip->SetCaretX(kTooltipMargin);
  Tooltip->SetCaretY(kTooltipMargin);
  Tooltip->WriteFormatted("%s", text);
  TurnOver(Tooltip->Graphic);
  PrintedText = TooltipText;
}

void YGMouse::PlaceTooltip() {
  if (Tooltip == nullptr || Tooltip->Graphic == nullptr) {
    return;
  }
  const LumoCell* cell = Cell();
  const int32_t screenWidth = cell != nullptr ? cell->Width : 0;
  const int32_t screenHeight = cell != nullptr ? cell->Height : 0;
  const int32_t width = Tooltip->Graphic->Width;
  const int32_t height = Tooltip->Graphic->Height;
  // Right of and below the pointer; where that runs past the right or the
  // bottom edge, left of or above it instead. Only pushed back inside, the
  // tooltip would slide under the pointer, which is drawn over it and hid
  // its right side at the right edge.
  int32_t x = Left + kTooltipOffset;
  if (x + width > screenWidth) {
    x = Left - kTooltipOffset - width;
  }
  int32_t y = Top + kTooltipOffset;
  if (y + height > screenHeight) {
    y = Top - kTooltipOffset - height;
  }
  x = std::max(0, std::min(x, screenWidth - width));
  y = std::max(0, std::min(y, screenHeight - height));
  Tooltip->SetPosition(x, KeptOffMessages(y, height));
}

int32_t YGMouse::KeptOffMessages(int32_t y, int32_t height) const {
  // The message window's lines run across the whole screen; a name laid
  // over them hid the lesson's words under it. The tooltip goes above the
  // pointer then, or above the lines where the pointer rests on them.
  if (MessageWindow == nullptr || MessageWindow->Pages().empty()) {
    return y;
  }
  const int32_t linesTop = MessageWindow->Top;
  const int32_t linesBottom = MessageWindow->Top + MessageWindow->Height;
  const auto overlaps = [&](int32_t top) { return top < linesBottom && linesTop < top + height; };
  if (!overlaps(y)) {
    return y;
  }
  const int32_t above = Top - kTooltipOffset - height;
  return std::max(0, overlaps(above) ? linesTop - height : above);
}

void YGMouse::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  int32_t x = 0;
  int32_t y = 0;
  GetCursorPosition(x, y);
  SetPosition(x, y);
  if (!TooltipText.empty()) {
    PlaceTooltip();
  }
}
