/*
 * Builds one menu entry on top of a text page. It keeps a menu item, an optional check mark and a
 * sub-menu arrow, and draws the entry according to its option type. Populating registers the
 * item's shortcut with the menu root and enables or disables the option by type. Enabling and
 * disabling then cascade to the options of the item's sub-menu. Every look goes through DrawLook,
 * which clears the page, writes the entry and recolours ink and paper from a pair of font palette
 * entries chosen by ShowCurrentLook.
 */
#include "framework/LumoOption.h"

#include <algorithm>
#include <cstring>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoItem.h"
#include "framework/LumoLevel.h"
#include "framework/LumoMenu.h"
#include "runtime/Drawing.h"

// The option's fields, its looks and its drawing; LumoOptionInput.cpp holds
// the focus, the keys and the mouse.

namespace {

// Normal entries are the ones DoWrite lays out with a mark gutter, a caption, shortcut text and a
// sub-menu arrow.
bool IsNormalEntry(int32_t type) {
  return type == LumoOption::OptionPopUpEntry || type == LumoOption::OptionSideEntry ||
         type == LumoOption::OptionSubMenuEntry;
}

bool IsNeverSelectable(int32_t type) {
  return type == LumoOption::OptionBarFiller || type == LumoOption::OptionColumnFiller ||
         type == LumoOption::OptionSeparator;
}

}  // namespace

LumoOption::LumoOption() {
  if (Engine != nullptr) {
    // The engine's option gutter becomes MinimumSize, which DoWrite uses as the width of both the
    // mark column and the arrow column; the arrow is looked up in the current level's graphic list
    // by the engine's sub-menu look name.
    SetMinimumSize(Engine->OptionGutter());
    LumoLevel* level = Engine->Level;
    if (level != nullptr && level->GraphicList) {
      SetArrow(level->GraphicList->ProvideGraphic(Engine->SubMenuLookName()));
    }
  }
  SetInput(true);
  SetFocusable(true);
  SetDefaultFramesPerPulse(kDefaultFramesPerPulse);
}

const char* LumoOption::GetClassName() const { return "LumoOption"; }

void LumoOption::DoAbortReferenceTo(LumoObject* other) {
  // After the page has let go of its own references, each of the item, mark and arrow that points
  // at the departing object is cleared.
  LumoPage::DoAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  const void* gone = other;
  if (gone == static_cast<const void*>(Item)) {
    Item = nullptr;
  }
  if (gone == static_cast<const void*>(Mark)) {
    Mark = nullptr;
  }
  if (gone == static_cast<const void*>(Arrow)) {
    Arrow = nullptr;
  }
}

// ---- Fields ----

LumoItem* LumoOption::SetItem(LumoItem* item) {
  Keep(Item, item);
  return Item;
}

int32_t LumoOption::SetOptionType(int32_t type) {
  // A filler or separator type turns focus off and unloads the option before the type is stored;
  // setting a selectable type later does not turn focus back on here.
  if (IsNeverSelectable(type)) {
    SetFocusable(false);
    Unload();
  }
  OptionType = type;
  return OptionType;
}

LumoGraphicNode* LumoOption::SetMark(LumoGraphicNode* mark) {
  Keep(Mark, mark);
  return Mark;
}

LumoGraphicNode* LumoOption::SetArrow(LumoGraphicNode* arrow) {
  Keep(Arrow, arrow);
  return Arrow;
}

LumoMenu* LumoOption::MenuRoot() const { return Item != nullptr ? Item->MenuRoot : nullptr; }

LumoItem* LumoOption::RootItem() const { return Item != nullptr ? Item->MenuRoot : nullptr; }

bool LumoOption::HasSubMenu() const { return Item != nullptr && Item->first != nullptr; }

// ---- The menu's settings ----

LumoOption* LumoOption::MenuFocusOption() const {
  LumoMenu* root = MenuRoot();
  return root != nullptr ? root->FocusOption : nullptr;
}

LumoOption* LumoOption::MenuShortcut(uint32_t key, uint32_t modifiers) const {
  LumoMenu* root = MenuRoot();
  return root != nullptr ? root->FindShortcut(key, modifiers) : nullptr;
}

// A page is defined again by clearing and populating it: the shortcut is
// registered once.
void LumoOption::RegisterShortcut() {
  // Skipped when the item has no key, there is no menu root, or the root already maps this key and
  // modifiers to this very option.
  LumoMenu* root = MenuRoot();
  if (Item != nullptr && Item->ShortcutKey != 0 && root != nullptr &&
      root->FindShortcut(Item->ShortcutKey, Item->ShortcutModifiers) != this) {
    root->RegisterShortcut(this, Item->ShortcutKey, Item->ShortcutModifiers);
  }
}

// ---- Populating and enabling ----

void LumoOption::DoPopulate() {
  LumoPage::DoPopulate();
  RegisterShortcut();
  // An invalid type is only reported, and the option is then neither enabled nor disabled by this
  // step.
  if (OptionType == OptionInvalid) {
    DebugPrint("LumoOption() Unknown option type being populated (Control=%p:%s)\n", DebugAddress(this),
               DebugClassName(this));
  } else if (IsNeverSelectable(OptionType)) {
    Disable();
  } else {
    Enable();
  }
  if (Item != nullptr && Item->Hidden) {
    PreventAnimation();
  }
}

void LumoOption::DoEnable() {
  // Redraws the option in its current look, then enables the options of the item's direct children
  // that are LumoItems; other children and items without an option are skipped.
  ShowCurrentLook();
  if (Item == nullptr) {
    return;
  }
  // Fillers and separators of the sub-menu stay disabled: their type never
  // takes the focus.
  for (LumoNode* child = Item->first; child != nullptr; child = child->next) {
    auto* item = dynamic_cast<LumoItem*>(child);
    if (item != nullptr && item->Option != nullptr && !IsNeverSelectable(item->Option->OptionType)) {
      item->Option->Enable();
    }
  }
}

void LumoOption::DoDisable() {
  ShowCurrentLook();
  if (Item == nullptr) {
    return;
  }
  // Unlike DoEnable, every child option is disabled, fillers and separators included.
  for (LumoNode* child = Item->first; child != nullptr; child = child->next) {
    auto* item = dynamic_cast<LumoItem*>(child);
    if (item != nullptr && item->Option != nullptr) {
      item->Option->Disable();
    }
  }
}

// ---- Drawing ----

void LumoOption::DrawRow(int32_t left, int32_t width, int32_t y, const sRGB& colour) {
  // Draws one horizontal row of pixels in colour, clipped to the graphic; a row outside the
  // graphic or an empty span draws nothing.
  if (Graphic == nullptr || y < 0 || y >= Graphic->Height) {
    return;
  }
  // Clipped in 64 bits so left + width cannot overflow: left -3 and width 10 on a graphic 5 wide
  // give from 0 and to 5, a five-pixel line.
  const int64_t from = std::max<int64_t>(left, 0);
  const int64_t to = std::min<int64_t>(int64_t{left} + width, Graphic->Width);
  if (to <= from) {
    return;
  }
  if (LockedGraphic* lock = Graphic->CreateLock()) {
    PlotLine(lock, static_cast<int32_t>(from), y, static_cast<int32_t>(to - from), 0, ConvertRGB(colour));
    Graphic->ReleaseLock();
  }
}

// The letter's glyph width, under the letter: the caption's glyphs stand
// Spacing after the caret, and the name's width up to the letter counts
// every glyph with its Spacing (a "&" marks, "&&" shows one "&").
void LumoOption::UnderlineAccelerator(int32_t captionLeft) {
  if (Item == nullptr || Item->Accelerator == 0 || Item->AcceleratorIndex < 0 || Item->Caption == nullptr ||
      Item->Name == nullptr) {
    return;
  }
  // The glyph under the underline is the caption's character at the accelerator index, which must
  // lie inside the caption.
  const auto index = static_cast<size_t>(Item->AcceleratorIndex);
  if (index >= std::strlen(Item->Caption)) {
    return;
  }
  LumoGraphicNode* glyph = Font->Glyph(static_cast<uint8_t>(Item->Caption[index]));
  if (glyph == nullptr || glyph->Width < 1) {
    return;
  }
  const int64_t spacing = Font->Spacing;
  // The name is measured up to the index with '&' as escape: a prefix 20 wide, spacing 2 and
  // captionLeft 18 put the underline at x 40.
  const int64_t x = int64_t{Font->TextWidthEx(Item->Name, Proportional, '&', static_cast<uint32_t>(index))} +
                    spacing + captionLeft;
  // The last pixel row of the text line: LineHeight 12 and spacing 2 give y 13.
  DrawRow(ClampToInt32(x), glyph->Width, ClampToInt32(int64_t{Font->LineHeight} + spacing - 1), Font->InkColour);
}

void LumoOption::DoWrite() {
  // Only types in the numeric range from OptionPopUpEntry to OptionSeparator are drawn.
  if (Graphic == nullptr || Font == nullptr || OptionType < OptionPopUpEntry || OptionType > OptionSeparator) {
    return;
  }
  const int64_t spacing = Font->Spacing;
  const int64_t width = Graphic->Width;
  const int64_t height = Graphic->Height;
  const int64_t gutter = MinimumSize;
  const char* caption = Item != nullptr ? Item->Caption : nullptr;
  if (IsNormalEntry(OptionType)) {
    // The mark appears only while enabled and with picture data, centred vertically and on the
    // middle of the gutter, one Spacing in.
    if (Enabled && Mark != nullptr && Mark->Data != 0) {
      Graphic->Copy(Mark, ClampToInt32(gutter / 2 + spacing - Mark->Width / 2), ClampToInt32(height / 2 - Mark->Height / 2));
    }
    SetCaretX(ClampToInt32(spacing + gutter));
    SetCaretY(ClampToInt32(spacing));
    if (caption != nullptr) {
      PrintText(caption);
    }
    const char* shortcut = Item != nullptr ? Item->ShortcutText : nullptr;
    if (shortcut != nullptr && *shortcut != '\0') {
      // Right-aligns the shortcut before the arrow gutter: width 200, spacing 2, gutter 16 and
      // text 30 wide put the caret at x 150.
      SetCaretX(ClampToInt32(width - 2 * spacing - gutter - Font->TextWidth(shortcut, Proportional)));
      SetCaretY(ClampToInt32(spacing));
      PrintText(shortcut);
    }
    UnderlineAccelerator(ClampToInt32(spacing + gutter));
    // Centred in the right-hand gutter, one Spacing in from the edge, and only while enabled with
    // a non-empty sub-menu.
    if (Enabled && HasSubMenu() && Arrow != nullptr && Arrow->Data != 0) {
      Graphic->Copy(Arrow, ClampToInt32(width - spacing - gutter / 2 - Arrow->Width / 2),
                    ClampToInt32(height / 2 - Arrow->Height / 2));
    }
  } else if (OptionType == OptionBarEntry) {
    // A bar entry has no gutter: its caption starts one space width in, and its underline follows
    // it.
    SetCaretX(Font->SpaceWidth);
    SetCaretY(ClampToInt32(spacing));
    if (caption != nullptr) {
      PrintText(caption);
    }
    UnderlineAccelerator(Font->SpaceWidth);
  } else if (OptionType == OptionSeparator && Engine != nullptr) {
    // Two one-pixel rows across the whole width, the light colour on the middle row and the dark
    // colour just above it.
    const auto middle = static_cast<int32_t>(height / 2);
    DrawRow(0, static_cast<int32_t>(width), middle, Engine->LightControlColour());
    DrawRow(0, static_cast<int32_t>(width), middle - 1, Engine->DarkControlColour());
  }
}

void LumoOption::OnWrite() {}

void LumoOption::Write() {
  OptionGuarded("Write", "DoWrite", [&] { DoWrite(); });
  OptionGuarded("Write", "OnWrite", [&] { OnWrite(); });
}

// ---- Looks ----

void LumoOption::DrawLook(int inkEntry) {
  if (Graphic == nullptr || Font == nullptr) {
    return;
  }
  // Filling sets the graphic's fill colour, so ClearPage paints paper too.
  Graphic->Fill(Font->PaperColour);
  ClearPage();
  Write();
  // Drawn in the font's own ink and paper, which are then replaced by palette entries inkEntry and
  // inkEntry + 1, so each look needs the entry after its own.
  Graphic->ReplaceInkAndPaper(0, 0, Graphic->Width, Graphic->Height, Font->InkColour, Font->Palette[inkEntry],
                              Font->PaperColour, Font->Palette[inkEntry + 1]);
}

void LumoOption::DoShowActivated() { DrawLook(kActivatedInk); }
void LumoOption::DoShowSelected() { DrawLook(kSelectedInk); }
void LumoOption::DoShowHilited() { DrawLook(kHilitedInk); }
void LumoOption::DoShowDimmed() { DrawLook(kDimmedInk); }
void LumoOption::OnShowActivated() {}
void LumoOption::OnShowSelected() {}
void LumoOption::OnShowHilited() {}
void LumoOption::OnShowDimmed() {}

void LumoOption::ShowActivated() {
  OptionGuarded("ShowActivated", "DoShowActivated", [&] { DoShowActivated(); });
  OptionGuarded("ShowActivated", "OnShowActivated", [&] { OnShowActivated(); });
}

void LumoOption::ShowSelected() {
  OptionGuarded("ShowSelected", "DoShowSelected", [&] { DoShowSelected(); });
  OptionGuarded("ShowSelected", "OnShowSelected", [&] { OnShowSelected(); });
}

void LumoOption::ShowHilited() {
  OptionGuarded("ShowHilited", "DoShowHilited", [&] { DoShowHilited(); });
  OptionGuarded("ShowHilited", "OnShowHilited", [&] { OnShowHilited(); });
}

void LumoOption::ShowDimmed() {
  OptionGuarded("ShowDimmed", "DoShowDimmed", [&] { DoShowDimmed(); });
  OptionGuarded("ShowDimmed", "OnShowDimmed", [&] { OnShowDimmed(); });
}

void LumoOption::ShowCurrentLook() {
  // Disabled wins, then focus, then an open item; an enabled, unfocused option whose item is
  // closed or missing shows the activated look.
  if (!Enabled) {
    ShowDimmed();
  } else if (Focused) {
    ShowHilited();
  } else if (Item != nullptr && Item->Open) {
    ShowSelected();
  } else {
    ShowActivated();
  }
}

void LumoOption::ReportOptionFault(const char* operation, const char* hook) const {
  DebugPrint("LumoOption::%s() Unhandled exception during %s() (Control=%p:%s)\n", operation, hook,
             DebugAddress(this), DebugClassName(this));
}
