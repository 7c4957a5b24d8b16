/*
 * Keeps a text page: a canvas graphic with a font, a caret, and a text area whose width and height
 * may exceed the graphic, with scroll bars attached when they do. The printers feed each byte
 * through PutCode, which dispatches it to the tab, new-line, line-feed, blank or glyph step.
 * Glyphs are copied onto the graphic at the caret shifted by the scroll offsets, and the caret
 * advances by Spacing plus the glyph's width or the fixed width. Define and DefineWithGraphic
 * clear the page, set position and font, build the canvas, and then populate and activate it.
 * DoClear destroys the canvas the page made itself.
 */
#include "framework/LumoPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoScrollBar.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"

namespace {

// The codes PutCode handles itself: 10 moves to the left margin of the next line, 11 only moves
// down a line, and 0 is ignored; together with the blank these also end words.
constexpr uint8_t kTab = 9;
constexpr uint8_t kPageNewLine = 10;
constexpr uint8_t kLineFeed = 11;
constexpr uint8_t kBlank = 32;

// Canvas size used by CreatePageGraphicFrom when no background picture is found.
constexpr int32_t kDefaultCanvasWidth = 128;
constexpr int32_t kDefaultCanvasHeight = 64;

// Caret positions are kept in 32 bits and wrap as they do, so a forged font
// metric cannot make the arithmetic undefined.
int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Division rounding toward minus infinity (the divisor is positive).
int64_t FloorDivide(int64_t value, int64_t divisor) {
  // -5 / 4 gives -1 with remainder -1, so -2 is returned; PutTab needs this so that a caret left
  // of 0 still moves to the next stop on its right.
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

LumoPage::LumoPage() = default;

const char* LumoPage::GetClassName() const { return "LumoPage"; }

void LumoPage::OnAbortReferenceTo(LumoObject* other) {
  // After the base control has let go, each of the graphic, background and font that is the
  // departing object is cleared.
  LumoComplexControl::OnAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  if (other == Graphic) {
    Graphic = nullptr;
  }
  if (other == Background) {
    Background = nullptr;
  }
  if (static_cast<const void*>(other) == static_cast<const void*>(Font)) {
    Font = nullptr;
  }
}

// The drawing graphic is the page's own (made by CreateCanvas, shown by one
// of its frames): it is destroyed here once, and the frame hears of it and
// lets go. A named graphic set from outside belongs to its list and is only
// let go.
void LumoPage::DoClear() {
  if (LumoGraphicNode* graphic = Graphic) {
    SetGraphic(nullptr);
    if (graphic->Name == nullptr) {
      DestroyObject(graphic);
    }
  }
  // The background, the caret and word wrap are reset, while the font, margin, tab width and
  // proportional setting stay as they are.
  SetBackground(nullptr);
  SetCaretX(0);
  SetCaretY(0);
  WordWrap = false;
  LumoComplexControl::DoClear();
}

// ---- Plain setters ----

LumoGraphicNode* LumoPage::SetGraphic(LumoGraphicNode* graphic) {
  Keep(Graphic, graphic);
  return Graphic;
}

LumoGraphicNode* LumoPage::SetBackground(LumoGraphicNode* background) {
  Keep(Background, background);
  return Background;
}

LumoFontNode* LumoPage::SetFont(LumoFontNode* font) {
  // Null selects the engine's current font when there is an engine.
  if (font == nullptr && Engine != nullptr) {
    font = Engine->Font;
  }
  Keep(Font, font);
  return Font;
}

int32_t LumoPage::SetCaretX(int32_t x) { return CaretX = x; }
int32_t LumoPage::SetCaretY(int32_t y) { return CaretY = y; }

int32_t LumoPage::SetLeftMargin(int32_t x) {
  // Values of 0 or below are ignored and the current margin is returned.
  if (x > 0) {
    LeftMargin = x;
  }
  return LeftMargin;
}

int32_t LumoPage::SetTabWidth(int32_t cells) {
  // A tab width below one cell is ignored and the current one is returned.
  if (cells >= 1) {
    TabWidth = cells;
  }
  return TabWidth;
}

bool LumoPage::SetProportional(bool on) { return Proportional = on; }
bool LumoPage::SetWordWrap(bool on) { return WordWrap = on; }

// ---- Measuring ----

int32_t LumoPage::BlankWidth() const {
  if (Font == nullptr) {
    return 0;
  }
  // The advance of one blank is Spacing plus the space width, or plus the fixed width when the
  // page is not proportional.
  return Add(Font->Spacing, Proportional ? Font->SpaceWidth : Font->FixedWidth);
}

int32_t LumoPage::GraphicWidth() const { return Graphic != nullptr ? Graphic->Width : 0; }
int32_t LumoPage::GraphicHeight() const { return Graphic != nullptr ? Graphic->Height : 0; }

bool LumoPage::IsWordCharacter(uint8_t code) {
  return code != 0 && code != kTab && code != kPageNewLine && code != kLineFeed && code != kBlank;
}

bool LumoPage::HasGlyph(uint8_t code) {
  // Code 0 is never printable; the control codes and the blank count as available because PutCode
  // handles them without a glyph, and any other code needs a glyph in the font.
  if (code == 0) {
    return false;
  }
  if (!IsWordCharacter(code)) {
    return true;
  }
  return Font != nullptr && Font->Glyph(code) != nullptr;
}

int32_t LumoPage::AdvanceWidth(LumoGraphicNode* glyph, int32_t x) {
  // Returns x + Spacing + the glyph width, or the fixed width when not proportional; with a
  // missing glyph or font, x comes back unchanged.
  if (glyph == nullptr || Font == nullptr) {
    return x;
  }
  return Add(Add(x, Font->Spacing), Proportional ? glyph->Width : Font->FixedWidth);
}

bool LumoPage::OverrunsLine(uint8_t code, int32_t& x) {
  // Advances x in place past the glyph and reports whether it reached TextWidth; a code without a
  // glyph leaves x alone and reports false.
  LumoGraphicNode* glyph = Font != nullptr ? Font->Glyph(code) : nullptr;
  if (glyph == nullptr) {
    return false;
  }
  x = AdvanceWidth(glyph, x);
  return x >= TextWidth;
}

void LumoPage::OnCharacterPlaced(int32_t /*index*/, int32_t /*x*/, int32_t /*y*/) {}

int32_t LumoPage::GetLines() const {
  if (Font == nullptr || Font->LineHeight <= 0) {
    return 0;
  }
  // Counts whole lines only: TextHeight 100 with LineHeight 12 gives 8.
  return TextHeight / Font->LineHeight;
}

// ---- Text area ----

int32_t LumoPage::SetTextExtent(int32_t& extent, int32_t value, int32_t visible, bool allowBar, bool horizontal) {
  // bar refers to the member field itself, so a bar that the attach call stores in the field is
  // seen by the checks that follow.
  LumoScrollBar*& bar = horizontal ? HorizontalBar : VerticalBar;
  // An extent never falls below the visible size: a smaller value is raised to it and any bar gets
  // maximum 0. A larger value may attach a bar, but only when allowed, with a font, and when the
  // graphic is taller than one line. The bar's maximum is the overflow, so text 100 high on a
  // graphic 64 high gives 36.
  if (value <= visible) {
    extent = visible;
    if (bar != nullptr) {
      bar->SetMaximum(0);
    }
    return extent;
  }
  extent = value;
  if (bar == nullptr && allowBar && Font != nullptr && GraphicHeight() > Font->LineHeight) {
    if (horizontal) {
      AttachHorizontalBar();
    } else {
      AttachVerticalBar();
    }
  }
  if (bar != nullptr) {
    bar->SetMaximum(Sub(extent, visible));
  }
  return extent;
}

int32_t LumoPage::SetTextWidth(int32_t width, bool allowBar) {
  return SetTextExtent(TextWidth, width, GraphicWidth(), allowBar, true);
}

int32_t LumoPage::SetTextHeight(int32_t height, bool allowBar) {
  return SetTextExtent(TextHeight, height, GraphicHeight(), allowBar, false);
}

void LumoPage::InitializeBar(LumoScrollBar* bar) {
  if (bar == nullptr || Font == nullptr) {
    return;
  }
  // One step scrolls one line, and one page step scrolls two lines.
  bar->SetStep(Font->LineHeight);
  bar->SetPageStep(ClampToInt32(2 * int64_t{Font->LineHeight}));
}

void LumoPage::InitializeHorizontalBar() { InitializeBar(HorizontalBar); }
void LumoPage::InitializeVerticalBar() { InitializeBar(VerticalBar); }

void LumoPage::DoHorizontalScroll(int32_t position) {
  // Offsets are 0 or negative: scrolling to 30 draws everything 30 pixels further left, and a
  // position past TextWidth is limited to it.
  HorizontalOffset = position < 0 ? 0 : -std::min(position, TextWidth);
}

void LumoPage::DoVerticalScroll(int32_t position) {
  VerticalOffset = position < 0 ? 0 : -std::min(position, TextHeight);
}

int32_t LumoPage::SetLines(int32_t lines, bool allowBar) {
  if (Font == nullptr || Font->LineHeight <= 0) {
    return 0;
  }
  const int32_t lineHeight = Font->LineHeight;
  // Returns the lines that fit the resulting text height, which may exceed the request: 3 lines of
  // 10 on a graphic 64 high give height 64 and a result of 6.
  return RunGuarded(
      [&] {
        SetTextHeight(ClampToInt32(int64_t{lines} * lineHeight), allowBar);
        return TextHeight / lineHeight;
      },
      [&] {
        DebugPrint("LumoPage::SetLines() Unhandled exception (Control=%p:%s)\n", DebugAddress(this),
                   DebugText(Name));
      });
}

// ---- Layout primitives ----

uint8_t LumoPage::PutCharacter(uint8_t code) {
  LumoGraphicNode* glyph = Font != nullptr ? Font->Glyph(code) : nullptr;
  // A code without a glyph draws nothing and leaves the caret where it is.
  if (glyph == nullptr) {
    return code;
  }
  // With word wrap on, a glyph that would reach TextWidth breaks the line before it is drawn, and
  // its advance is recomputed from the left margin.
  int32_t x = AdvanceWidth(glyph, CaretX);
  if (WordWrap && x >= TextWidth) {
    NewLine();
    x = AdvanceWidth(glyph, CaretX);
  }
  if (Graphic != nullptr && Font != nullptr) {
    // The glyph sits one Spacing right of the caret, so the Spacing counted by AdvanceWidth lies
    // before the glyph.
    Graphic->Copy(glyph, Add(Add(HorizontalOffset, Font->Spacing), CaretX), Add(VerticalOffset, CaretY));
  }
  SetCaretX(x);
  SetCaretY(CaretY);
  return code;
}

void LumoPage::PutSpace() {
  if (Font == nullptr) {
    return;
  }
  // Unlike PutCharacter, the wrap test comes after the move, so the blank itself ends the line.
  SetCaretX(Add(CaretX, BlankWidth()));
  if (WordWrap && CaretX >= TextWidth) {
    NewLine();
  }
}

void LumoPage::PutTab() {
  // Stops fall at multiples of BlankWidth × TabWidth: a blank 6 wide and TabWidth 4 give stops
  // every 24, so carets at 30 and at 24 both move to 48. Without a font the stop is 0 and the tab
  // does nothing.
  const int64_t stop = int64_t{BlankWidth()} * TabWidth;
  if (stop <= 0) {
    return;
  }
  SetCaretX(ClampToInt32((FloorDivide(CaretX, stop) + 1) * stop));
  if (WordWrap && CaretX >= TextWidth) {
    NewLine();
  }
}

void LumoPage::LineFeed() {
  if (Font == nullptr) {
    return;
  }
  // Moves down one line and keeps x.
  SetCaretY(Add(CaretY, Font->LineHeight));
}

void LumoPage::NewLine() {
  if (Font == nullptr) {
    return;
  }
  // Returns to LeftMargin, not to 0, and moves down one line.
  SetCaretX(LeftMargin);
  SetCaretY(Add(CaretY, Font->LineHeight));
}

uint8_t LumoPage::PutCode(uint8_t code) {
  // The code is returned unchanged whether or not anything was drawn.
  switch (code) {
    case 0:
      break;
    case kTab:
      PutTab();
      break;
    case kPageNewLine:
      NewLine();
      break;
    case kLineFeed:
      LineFeed();
      break;
    case kBlank:
      PutSpace();
      break;
    default:
      PutCharacter(code);
      break;
  }
  return code;
}

// ---- Printers ----

int32_t LumoPage::PrintText(const char* text) {
  if (text == nullptr || Font == nullptr) {
    return 0;
  }
  int32_t index = 0;
  for (; text[index] != '\0'; ++index) {
    // OnCharacterPlaced sees each index with the caret before that character, and once more after
    // the loop with the length and the final caret; the length is returned.
    OnCharacterPlaced(index, CaretX, CaretY);
    PutCode(static_cast<uint8_t>(text[index]));
  }
  OnCharacterPlaced(index, CaretX, CaretY);
  return index;
}

int32_t LumoPage::PrintTextEx(const char* text, char escape) {
  if (text == nullptr || Font == nullptr) {
    return 0;
  }
  int32_t index = 0;
  while (text[index] != '\0') {
    // The escape itself is skipped and the next character printed as it is, so '&File' prints
    // 'File' and returns 5, and '&&' prints one '&'. An escape at the very end is dropped.
    if (text[index] == escape) {
      ++index;
      if (text[index] == '\0') {
        break;
      }
    }
    OnCharacterPlaced(index, CaretX, CaretY);
    PutCode(static_cast<uint8_t>(text[index]));
    ++index;
  }
  OnCharacterPlaced(index, CaretX, CaretY);
  return index;
}

// A word that would overrun the line starts a new one, unless the caret is
// at x = 0 already; a word longer than a line is then broken glyph by glyph
// by PutCharacter, since word wrap is on.
int32_t LumoPage::WrapText(const char* text) {
  if (text == nullptr || Font == nullptr) {
    return 0;
  }
  // Word wrap is forced on for the whole text and restored after, so PutCharacter can still break
  // a word longer than a line.
  const bool savedWordWrap = WordWrap;
  SetWordWrap(true);
  int32_t index = 0;
  while (text[index] != '\0') {
    const auto code = static_cast<uint8_t>(text[index]);
    if (!IsWordCharacter(code)) {
      OnCharacterPlaced(index, CaretX, CaretY);
      PutCode(code);
      ++index;
      continue;
    }
    // end becomes one past the last character of the word that starts at index.
    int32_t end = index;
    while (text[end] != '\0' && IsWordCharacter(static_cast<uint8_t>(text[end]))) {
      ++end;
    }
    // The word is measured on a copy of the caret x; the caret only moves when the word is
    // printed.
    int32_t x = CaretX;
    for (int32_t at = index; at < end; ++at) {
      if (OverrunsLine(static_cast<uint8_t>(text[at]), x)) {
        if (CaretX != 0) {
          NewLine();
        }
        break;
      }
    }
    for (; index < end; ++index) {
      OnCharacterPlaced(index, CaretX, CaretY);
      PutCharacter(static_cast<uint8_t>(text[index]));
    }
  }
  OnCharacterPlaced(index, CaretX, CaretY);
  SetWordWrap(savedWordWrap);
  return index;
}

int32_t LumoPage::PrintCentred(const char* text) {
  // Empty text returns 0 without moving the caret. Otherwise the caret starts at 0,0 and stays
  // there when centring is skipped.
  if (text == nullptr || text[0] == '\0' || Font == nullptr) {
    return 0;
  }
  SetCaretX(0);
  SetCaretY(0);
  int64_t sum = 0;
  bool centre = true;
  const size_t length = std::strlen(text);
  for (size_t index = 0; index < length; ++index) {
    const auto code = static_cast<uint8_t>(text[index]);
    // Any code other than a blank that has no glyph turns centring off.
    if (code == kBlank) {
      sum += Proportional ? Font->SpaceWidth : Font->FixedWidth;
    } else if (LumoGraphicNode* glyph = Font->Glyph(code)) {
      sum += Proportional ? glyph->Width : Font->FixedWidth;
    } else {
      centre = false;
    }
  }
  if (centre && sum != 0) {
    // Spacing is counted between characters only: 3 glyphs 6 wide with spacing 1 make 20, and
    // TextWidth 100 puts the caret at 40. The line is also centred in TextHeight.
    const int64_t total = length >= 2 ? sum + static_cast<int64_t>(length - 1) * Font->Spacing : sum;
    SetCaretX(ClampToInt32(int64_t{TextWidth / 2} - total / 2));
    SetCaretY(Sub(TextHeight / 2, Font->LineHeight / 2));
  }
  return PrintText(text);
}

void LumoPage::ClearPage() {
  // The caret goes back to the margin and the top even when there is no graphic to clear.
  SetCaretX(LeftMargin);
  SetCaretY(0);
  if (Graphic == nullptr) {
    return;
  }
  if (Background != nullptr) {
    Graphic->Copy(Background, 0, 0);
  } else {
    // Without a background the graphic is filled with its own fill colour, which DrawLook in
    // LumoOption sets beforehand.
    Graphic->Fill(Graphic->FillColor);
  }
}

// ---- Set-up ----

LumoGraphicNode* LumoPage::CreateCanvas(int32_t width, int32_t height, const sRGB& colour) {
  // The canvas is the graphic of one filled frame in a new sequence of this page; when the frame
  // or its picture data is missing, the sequence is destroyed and null is returned.
  LumoSequenceList* sequence = AppendSequence(0, -1);
  if (sequence == nullptr) {
    return nullptr;
  }
  LumoSequenceNode* frame = sequence->AppendFilledFrame(width, height, colour, 1);
  if (frame == nullptr || frame->Graphic() == nullptr || frame->Graphic()->Data == 0) {
    DestroyObject(sequence);
    return nullptr;
  }
  return frame->Graphic();
}

void LumoPage::SetUp(int32_t left, int32_t top, LumoFontNode* font, bool proportional, uint32_t framesPerPulse) {
  // Prepares a page without building a canvas. framesPerPulse is applied only when it is nonzero
  // and the default is still 1.
  Clear();
  SetPosition(left, top);
  SetFont(font);
  SetCaretX(0);
  SetCaretY(0);
  SetProportional(proportional);
  if (framesPerPulse != 0 && DefaultFramesPerPulse == 1) {
    SetDefaultFramesPerPulse(framesPerPulse);
  }
}

LumoGraphicNode* LumoPage::CreatePageGraphic(int32_t width, int32_t height, const sRGB& colour) {
  SetGraphic(CreateCanvas(width, height, colour));
  // The text area starts equal to the graphic, so any existing bars get a maximum of 0.
  SetTextWidth(GraphicWidth(), true);
  SetTextHeight(GraphicHeight(), true);
  return Graphic;
}

LumoGraphicNode* LumoPage::CreatePageGraphicFrom(const char* name) {
  // The graphic list is that of the level that is the parent of the page's cell; without one, or
  // without a name, no background is used.
  LumoCell* cell = Cell();
  auto* level = cell != nullptr ? dynamic_cast<LumoLevel*>(cell->parent) : nullptr;
  LumoGraphicList* graphics = level != nullptr ? level->GraphicList.get() : nullptr;
  LumoGraphicNode* background = nullptr;
  if (graphics != nullptr && name != nullptr) {
    // Checked before the lookup, so that a node created by the lookup can be told apart from one
    // already in the list.
    const bool known = graphics->FindByName(name) != nullptr;
    background = graphics->FindGraphic(name, 0, 0, false);
    // A name that yields no picture is no background; the node the lookup
    // made for it does not stay.
    if (background != nullptr && background->Data == 0) {
      if (!known && !background->HasReferrers()) {
        DestroyObject(background);
      }
      background = nullptr;
    }
  }
  SetBackground(background);
  // The canvas takes the background's size, or 128 by 64 without one. The background is copied
  // onto it with the caret at the left margin, while a page without a background starts at 0,0.
  const int32_t width = Background != nullptr ? Background->Width : kDefaultCanvasWidth;
  const int32_t height = Background != nullptr ? Background->Height : kDefaultCanvasHeight;
  SetGraphic(CreateCanvas(width, height, sRGB{}));
  SetTextWidth(GraphicWidth(), true);
  SetTextHeight(GraphicHeight(), true);
  if (Background != nullptr) {
    SetCaretX(LeftMargin);
    SetCaretY(0);
    if (Graphic != nullptr) {
      Graphic->Copy(Background, 0, 0);
    }
  } else {
    SetCaretX(0);
    SetCaretY(0);
  }
  return Graphic;
}

void LumoPage::PopulateSelf() {
  // The populate hooks run before the activate ones; for activation, OnActivate comes before
  // DoActivate.
  DoPopulate();
  OnPopulate();
  OnActivate();
  DoActivate();
}

void LumoPage::Define(int32_t left, int32_t top, int32_t width, int32_t height, const sRGB& colour,
                      LumoFontNode* font, bool proportional) {
  // The page is cleared first, so defining it again replaces the earlier canvas.
  Clear();
  SetPosition(left, top);
  SetFont(font);
  SetCaretX(0);
  SetCaretY(0);
  SetProportional(proportional);
  CreatePageGraphic(width, height, colour);
  PopulateSelf();
}

void LumoPage::DefineBlank(int32_t left, int32_t top, int32_t width, int32_t height, LumoFontNode* font) {
  // A proportional page on a canvas filled with the default-constructed sRGB colour.
  Define(left, top, width, height, sRGB{}, font, true);
}

void LumoPage::DefineWithGraphic(int32_t left, int32_t top, const char* name, LumoFontNode* font,
                                 bool proportional) {
  Clear();
  SetPosition(left, top);
  SetFont(font);
  SetCaretX(0);
  SetCaretY(0);
  SetProportional(proportional);
  CreatePageGraphicFrom(name);
  PopulateSelf();
}

// ---- Formatted printers ----

bool LumoPage::Format(const char* operation, char (&buffer)[kFormatBufferSize], const char* format,
                      va_list arguments) {
  // A null format yields nothing. Text longer than the buffer is reported and cut to
  // kFormatBufferSize - 1 characters but still counts as formatted; only a formatting error
  // returns false.
  if (format == nullptr) {
    return false;
  }
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (written < 0) {
    DebugPrint("LumoPage::%s() The text could not be formatted (Control=%p:%s)\n", operation, DebugAddress(this),
               DebugText(Name));
    return false;
  }
  if (written >= kFormatBufferSize) {
    DebugPrint("LumoPage::%s() The formatted text of %i characters was cut to %i (Control=%p:%s)\n", operation,
               written, kFormatBufferSize - 1, DebugAddress(this), DebugText(Name));
  }
  return true;
}

int32_t LumoPage::WriteFormatted(const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list arguments;
  // The argument list is started and ended around the one Format call that uses it; when
  // formatting fails, nothing is printed and 0 is returned.
  va_start(arguments, format);
  const bool formatted = Format("WriteFormatted", buffer, format, arguments);
  va_end(arguments);
  return formatted ? PrintText(buffer) : 0;
}

int32_t LumoPage::WrapFormatted(const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  const bool formatted = Format("WrapFormatted", buffer, format, arguments);
  va_end(arguments);
  // Same as WriteFormatted, but the text is word-wrapped.
  return formatted ? WrapText(buffer) : 0;
}

int32_t LumoPage::PrintFormatted(const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  const bool formatted = Format("PrintFormatted", buffer, format, arguments);
  va_end(arguments);
  // Same as WriteFormatted, but the text is printed centred in the text area.
  return formatted ? PrintCentred(buffer) : 0;
}
