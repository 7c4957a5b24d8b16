/*
 * Builds a menu's options on a page from a tree of items and keeps the menu's keyboard shortcuts.
 * PopulateMenu first records the page, alignment, pop-up position, frame style, font and
 * proportional setting, then runs DoPopulate and OnPopulate. PopulateChildren then walks the item
 * tree, appending each option to the page and sizing it as a bar entry or a column entry, and
 * frames the menu with a bevel. Last, the first child's sub-menu is laid out at PopUpX/PopUpY and
 * the menu is activated. Shortcuts live in a list whose nodes hold an option's address, a key and
 * modifiers, and DoAbortReferenceTo prunes them when an option goes away.
 */
#include "framework/LumoMenu.h"

#include <algorithm>
#include <new>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "framework/LumoBevel.h"
#include "framework/LumoCell.h"
#include "framework/LumoDesktop.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoOption.h"

namespace {

// Every character of a text counts for the width.
constexpr uint32_t kAllCharacters = UINT32_MAX;
// Passed with every caption to TextWidthEx, so captions are measured the same way in MeasureWidth
// and BarEntryWidth.
constexpr char kAcceleratorMark = '&';
// The font's palette entry the options are defined with (the activated
// look's paper).
constexpr int kOptionPaperEntry = 7;
// The sides of the menu's frame.
constexpr uint32_t kAllSides = 15;

// Answers null when the item has no children or its first child is not a LumoItem.
LumoItem* FirstChild(const LumoItem& item) { return dynamic_cast<LumoItem*>(item.first); }

// Answers OptionInvalid for a null item or an item without an option, so callers can compare the
// type without checking for null first.
int32_t OptionTypeOf(const LumoItem* item) {
  return item != nullptr && item->Option != nullptr ? item->Option->OptionType : LumoItem::OptionInvalid;
}

}  // namespace

LumoMenu::LumoMenu() = default;

const char* LumoMenu::GetClassName() const { return "LumoMenu"; }

// A problem found while populating is logged and population goes on. The
// error printer would end the game, which a misbuilt menu must not do.
void LumoMenu::ReportMenu(const char* text) const {
  DebugPrint(text, DebugAddress(this), DebugClassName(this));
}

// ---- Life ----

void LumoMenu::DoFree() {
  // The shortcut list is dropped before the base DoFree runs.
  Shortcuts.reset();
  // The frame is the menu's own: it leaves the page with the menu.
  if (LumoBevel* bevel = Bevel) {
    // The bevel is detached from the menu before it is destroyed, so the menu never holds a
    // pointer to a destroyed frame.
    SetBevel(nullptr);
    DestroyObject(bevel);
  }
  LumoItem::DoFree();
}

void LumoMenu::DoAbortReferenceTo(LumoObject* other) {
  LumoItem::DoAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  // Compared by address only, so each field is cleared just when it is the very object being
  // released, whatever its type.
  const void* gone = other;
  if (gone == static_cast<const void*>(FocusOption)) {
    FocusOption = nullptr;
  }
  if (gone == static_cast<const void*>(MenuPage)) {
    MenuPage = nullptr;
  }
  if (gone == static_cast<const void*>(MenuFont)) {
    MenuFont = nullptr;
  }
  if (Shortcuts != nullptr) {
    // Shortcut nodes store the option's address as an integer, so every node naming the released
    // object is destroyed. The next node is read first because destroying a node takes it out of
    // the list.
    const auto value = reinterpret_cast<uintptr_t>(gone);
    for (LumoNode* node = Shortcuts->first; node != nullptr;) {
      LumoNode* following = node->next;
      if (node->Data == value) {
        DestroyObject(node);
      }
      node = following;
    }
  }
}

// ---- Settings ----

void LumoMenu::SetOptionTypeFor(LumoOption* option) {
  if (option == nullptr) {
    return;
  }
  // Pop-up menus get pop-up entries, left- and right-aligned menus get side entries, and every
  // other alignment (top, bottom or unknown) gets bar entries.
  switch (Alignment) {
    case AlignPopUp:
      option->SetOptionType(OptionPopUpEntry);
      break;
    case AlignLeft:
    case AlignRight:
      option->SetOptionType(OptionSideEntry);
      break;
    default:
      option->SetOptionType(OptionBarEntry);
      break;
  }
}

LumoCell* LumoMenu::SetMenuPage(LumoCell* page) {
  // Answers whatever KeepReference left in MenuPage, not the argument itself.
  KeepReference(MenuPage, page);
  return MenuPage;
}

int32_t LumoMenu::SetBevelStyle(int32_t style) {
  // Style 0 asks for the engine's default; with no engine the 0 is stored as it is.
  if (style == 0 && Engine != nullptr) {
    style = Engine->DefaultBevelStyle();
  }
  return BevelStyle = style;
}

void LumoMenu::SetPopUpPosition(int32_t x, int32_t y) {
  PopUpX = x;
  PopUpY = y;
}

int32_t LumoMenu::SetAlignment(int32_t alignment) { return Alignment = alignment; }

LumoFontNode* LumoMenu::SetMenuFont(LumoFontNode* font) {
  if (font == nullptr && Engine != nullptr) {
    // A null font falls back to the engine's DefaultFont, then to its Font; MenuFont can still end
    // up null, which PopulateMenu checks.
    font = Engine->DefaultFont != nullptr ? Engine->DefaultFont : Engine->Font;
  }
  KeepReference(MenuFont, font);
  return MenuFont;
}

bool LumoMenu::SetProportional(bool on) { return Proportional = on; }

LumoOption* LumoMenu::SetFocusOption(LumoOption* option) {
  KeepReference(FocusOption, option);
  return FocusOption;
}

void LumoMenu::OnPopulateHorizontal(LumoItem*, int32_t, int32_t) {}
void LumoMenu::OnPopulateVertical(LumoItem*, int32_t, int32_t) {}

// ---- Measures (each reads the menu font; none answers 0) ----

int32_t LumoMenu::MeasureWidth(LumoItem* item) {
  // The width of the widest pop-up, side or sub-menu child. For example, with Spacing 2 and margin
  // 4 the base is 14; a caption of 40 gives 54, and a shortcut text of 20 with SpaceWidth 5 adds
  // 30, for 84. It answers 0 when no counted child is wider than the base.
  if (item == nullptr || MenuFont == nullptr) {
    return 0;
  }
  const int64_t margin = Engine != nullptr ? Engine->ControlMargin() : 0;
  const int64_t base = 3 * int64_t{MenuFont->Spacing} + 2 * margin;
  int64_t widest = 0;
  for (LumoNode* node = item->first; node != nullptr; node = node->next) {
    auto* child = dynamic_cast<LumoItem*>(node);
    const int32_t type = OptionTypeOf(child);
    if (type != OptionPopUpEntry && type != OptionSideEntry && type != OptionSubMenuEntry) {
      continue;
    }
    int64_t width = MenuFont->TextWidthEx(child->Name, Proportional, kAcceleratorMark, kAllCharacters) + base;
    if (child->ShortcutText != nullptr) {
      width += MenuFont->TextWidth(child->ShortcutText, Proportional) + 2 * int64_t{MenuFont->SpaceWidth};
    }
    widest = std::max(widest, width);
  }
  return widest > base ? ClampToInt32(widest) : 0;
}

int32_t LumoMenu::ItemHeight() {
  if (MenuFont == nullptr) {
    return 0;
  }
  // One row is the line height plus a spacing above and below, e.g. 12 + 2*2 = 16.
  return ClampToInt32(int64_t{MenuFont->LineHeight} + 2 * int64_t{MenuFont->Spacing});
}

// ---- Shortcuts ----

LumoNode* LumoMenu::RegisterShortcut(LumoOption* option, uint32_t key, uint32_t modifiers) {
  // A key of 0 is refused, so it never takes a slot in the list.
  if (option == nullptr || key == 0) {
    return nullptr;
  }
  // Stored as a LumoObject address, so FindShortcut and DoAbortReferenceTo can compare it and cast
  // it back through LumoObject.
  const auto value = reinterpret_cast<uintptr_t>(static_cast<LumoObject*>(option));
  if (Shortcuts == nullptr) {
    Shortcuts.reset(new (std::nothrow) LumoList);
    if (Shortcuts == nullptr) {
      return nullptr;
    }
  }
  // An option populated again keeps its one shortcut.
  for (LumoNode* node = Shortcuts->first; node != nullptr; node = node->next) {
    // Duplicates are matched on the whole option, key and modifiers triple. The same option with a
    // different key gets a second node.
    if (node->Data == value && node->ID == key && static_cast<uint32_t>(node->Tag) == modifiers) {
      return node;
    }
  }
  auto* node = new (std::nothrow) LumoNode;
  if (node == nullptr) {
    return nullptr;
  }
  // The menu refers to the option, so a destroyed option takes its
  // shortcut along.
  if (AddReference(option) == nullptr) {
    DestroyObject(node);
    return nullptr;
  }
  // If the append fails, both the reference and the node are undone, so no reference is left
  // without a list entry.
  if (Shortcuts->Append(node) == nullptr) {
    RemoveReference(option);
    DestroyObject(node);
    return nullptr;
  }
  // The fields are filled only after the node is safely in the list.
  node->SetData(value);
  node->SetID(key);
  node->SetTag(static_cast<int32_t>(modifiers));
  return node;
}

LumoOption* LumoMenu::FindShortcut(uint32_t key, uint32_t modifiers) const {
  if (Shortcuts == nullptr) {
    return nullptr;
  }
  for (LumoNode* node = Shortcuts->first; node != nullptr; node = node->next) {
    // The first match in list order wins. If two options share a key and modifiers, the one
    // registered earlier is answered.
    if (node->ID == key && static_cast<uint32_t>(node->Tag) == modifiers) {
      return static_cast<LumoOption*>(reinterpret_cast<LumoObject*>(node->Data));
    }
  }
  return nullptr;
}

// ---- Populating ----

void LumoMenu::PopulateHorizontal(LumoItem* item, int32_t width, int32_t height) {
  // Each step runs through RunGuarded with its own log message: first the Do step, then the
  // OnPopulateHorizontal hook.
  RunGuarded([&] { DoPopulateHorizontal(item, width, height); }, [&] {
    DebugPrint("LumoMenu::PopulateHorizontal() Unhandled exception during DoPopulateHorizontal() (Object=%p:%s "
               "Menu=%p:%s)\n",
               DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this));
  });
  RunGuarded([&] { OnPopulateHorizontal(item, width, height); }, [&] {
    DebugPrint("LumoMenu::PopulateHorizontal() Unhandled exception during OnPopulateHorizontal() (Object=%p:%s "
               "Menu=%p:%s)\n",
               DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this));
  });
}

void LumoMenu::PopulateVertical(LumoItem* item, int32_t width, int32_t height) {
  RunGuarded([&] { DoPopulateVertical(item, width, height); }, [&] {
    DebugPrint("LumoSubMenu::PopulateVertical() Unhandled exception during DoPopulateVertical() (Object=%p:%s "
               "Menu=%p:%s)\n",
               DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this));
  });
  RunGuarded([&] { OnPopulateVertical(item, width, height); }, [&] {
    DebugPrint("LumoSubMenu::PopulateVertical() Unhandled exception during OnPopulateVertical() (Object=%p:%s "
               "Menu=%p:%s)\n",
               DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this));
  });
}

namespace {

// A bar entry's width: the caption between a spacing and two blanks.
int64_t BarEntryWidth(const LumoFontNode& font, const LumoItem& item, bool proportional) {
  // For example, with Spacing 2, a caption of 30 and SpaceWidth 5, the width is 2 + 30 + 10 = 42.
  return int64_t{font.Spacing} + font.TextWidthEx(item.Name, proportional, kAcceleratorMark, kAllCharacters) +
         2 * int64_t{font.SpaceWidth};
}

}  // namespace

void LumoMenu::DoPopulateHorizontal(LumoItem* item, int32_t width, int32_t height) {
  LumoOption* option = item != nullptr ? item->Option : nullptr;
  if (option == nullptr || MenuFont == nullptr) {
    return;
  }
  // A margin of 0 counts as unset and takes the engine's control margin.
  if (option->Margin == 0 && Engine != nullptr) {
    option->SetMargin(Engine->ControlMargin());
  }
  int64_t size = width;
  switch (option->OptionType) {
    case OptionBarFiller: {
      // What the page leaves beside the bar entries (each measured, so a
      // filler placed before them counts them too).
      size = (MenuPage != nullptr ? int64_t{MenuPage->Width} : 0) -
             (Engine != nullptr ? Engine->MenuFillerAllowance() : 0);
      const LumoList* siblings = item->parent;
      for (LumoNode* node = siblings != nullptr ? siblings->first : nullptr; node != nullptr; node = node->next) {
        const auto* sibling = dynamic_cast<const LumoItem*>(node);
        if (sibling != nullptr && OptionTypeOf(sibling) == OptionBarEntry) {
          size -= BarEntryWidth(*MenuFont, *sibling, Proportional);
        }
      }
      // For example, a page width of 320 minus an allowance of 16 minus bar entries of 42 and 50
      // leaves 212. A result of 0 or less becomes 1.
      size = std::max<int64_t>(size, 1);
      break;
    }
    case OptionBarEntry:
      size = BarEntryWidth(*MenuFont, *item, Proportional);
      break;
    default:
      DebugPrint(
          "LumoMenu::DoPopulateHorizontal() Invalid option type (Object=%p:%s, Menu=%p:%s, Option=%p:%s, Type=%X)\n",
          DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this), DebugAddress(option),
          DebugClassName(option), static_cast<unsigned>(option->OptionType));
      return;
  }
  // Every option is defined at the origin with the font's palette entry 7 as paper; only its width
  // is computed here.
  option->Define(0, 0, ClampToInt32(size), height, MenuFont->Palette[kOptionPaperEntry], MenuFont, Proportional);
}

void LumoMenu::DoPopulateVertical(LumoItem* item, int32_t width, int32_t height) {
  LumoOption* option = item != nullptr ? item->Option : nullptr;
  if (option == nullptr || MenuFont == nullptr) {
    return;
  }
  if (option->Margin == 0 && Engine != nullptr) {
    option->SetMargin(Engine->ControlMargin());
  }
  int64_t size = height;
  switch (option->OptionType) {
    case OptionColumnFiller: {
      // The page height, less the allowance, less one row per side entry; e.g. 200 - 16 - 3*16 =
      // 136, and at least 1.
      size = (MenuPage != nullptr ? int64_t{MenuPage->Height} : 0) -
             (Engine != nullptr ? Engine->MenuFillerAllowance() : 0);
      const LumoList* siblings = item->parent;
      for (LumoNode* node = siblings != nullptr ? siblings->first : nullptr; node != nullptr; node = node->next) {
        if (OptionTypeOf(dynamic_cast<const LumoItem*>(node)) == OptionSideEntry) {
          size -= height;
        }
      }
      size = std::max<int64_t>(size, 1);
      break;
    }
    case OptionPopUpEntry:
    case OptionSideEntry:
    case OptionSubMenuEntry:
      // These entries keep the row height they were given.
      break;
    case OptionSeparator:
      // A separator is half a row, e.g. 16 becomes 8 (integer division).
      size = height / 2;
      break;
    default:
      DebugPrint(
          "LumoMenu::DoPopulateVertical() Invalid option type (Object=%p:%s, Menu=%p:%s, Option=%p:%s, Type=%X)\n",
          DebugAddress(item), DebugClassName(item), DebugAddress(this), DebugClassName(this), DebugAddress(option),
          DebugClassName(option), static_cast<unsigned>(option->OptionType));
      return;
  }
  option->Define(0, 0, width, ClampToInt32(size), MenuFont->Palette[kOptionPaperEntry], MenuFont, Proportional);
}

void LumoMenu::PopulateLevel(LumoItem* item, bool horizontal) {
  // Bar entries measure their own widths, so a horizontal level passes 0; a column shares the
  // widest entry's width.
  const int32_t width = horizontal ? 0 : MeasureWidth(item);
  const int32_t height = ItemHeight();
  item->VisitItems([&](LumoNode* node) {
    auto* child = dynamic_cast<LumoItem*>(node);
    LumoOption* option = child != nullptr ? child->Option : nullptr;
    if (option == nullptr) {
      return false;
    }
    // Only options that are not yet on a page are appended, so populating again does not append
    // them twice.
    if (option->parent == nullptr && MenuPage != nullptr) {
      MenuPage->Append(option);
    }
    if (horizontal) {
      PopulateHorizontal(child, width, height);
    } else {
      PopulateVertical(child, width, height);
    }
    return false;
  });
  // Every sub-menu is a column.
  item->VisitItems([&](LumoNode* node) {
    auto* child = dynamic_cast<LumoItem*>(node);
    if (child != nullptr && child->Count > 0) {
      PopulateLevel(child, false);
    }
    return false;
  });
}

void LumoMenu::PopulateChildren(bool horizontal) {
  PopulateLevel(this, horizontal);
  // A frame is made only when there are items, an engine with a nonzero control margin, and a
  // page; any earlier frame is destroyed first.
  if (Count == 0 || Engine == nullptr || Engine->ControlMargin() == 0 || MenuPage == nullptr) {
    return;
  }
  if (LumoBevel* old = Bevel) {
    SetBevel(nullptr);
    DestroyObject(old);
  }
  LumoBevel* bevel = CreateBevel();
  if (bevel == nullptr) {
    return;
  }
  SetBevel(bevel);
  // If the frame cannot join the page, it is detached and destroyed, leaving the menu without a
  // bevel.
  if (MenuPage->Append(bevel) == nullptr) {
    SetBevel(nullptr);
    DestroyObject(bevel);
    return;
  }
  bevel->Define(this, static_cast<uint32_t>(BevelStyle), kAllSides);
}

void LumoMenu::PopulateMenu(LumoCell* page, int32_t alignment, int32_t x, int32_t y, int32_t bevelStyle,
                            LumoFontNode* font, bool proportional, bool popUp) {
  // The item list is cleared first, so each populate starts empty.
  LumoList::Clear();
  // The entries' arrow graphic is ready in the page's level before any
  // option looks for it.
  auto* level = page != nullptr ? dynamic_cast<LumoLevel*>(page->parent) : nullptr;
  if (level != nullptr && level->GraphicList != nullptr && Engine != nullptr) {
    level->GraphicList->ProvideGraphic(Engine->SubMenuLookName());
  }
  SetAlignment(popUp ? AlignPopUp : alignment);
  SetMenuPage(page);
  const int32_t margin = Engine != nullptr ? Engine->ControlMargin() : 0;
  if (popUp) {
    // A pop-up's requested position is moved in by the control margin, clamped to 32 bits.
    SetPopUpPosition(ClampToInt32(int64_t{x} + margin), ClampToInt32(int64_t{y} + margin));
  } else {
    SetPopUpPosition(0, 0);
  }
  SetBevelStyle(bevelStyle);
  SetMenuFont(font);
  SetProportional(proportional);
  // Every measure of a menu reads its font: without one (and without an
  // engine font to fall back on) nothing can be sized, so nothing is made.
  if (MenuFont == nullptr) {
    ReportMenu("LumoMenu::Populate() The menu has no font (Menu=%p:%s)\n");
    return;
  }
  if (MenuPage == nullptr) {
    ReportMenu("LumoMenu::Populate() The menu has no page (Menu=%p:%s)\n");
    return;
  }
  DoPopulate();
  OnPopulate();

  // Mismatches between the variant used and the menu's kind are only logged; population goes on.
  if (popUp && !IsPopUp()) {
    ReportMenu("LumoMenu::Populate() This variant of Populate() is reserved for pop-menus only (Menu=%p:%s)\n");
  }
  if (!popUp && IsPopUp()) {
    ReportMenu("LumoMenu::Populate() This variant of Populate() cannot be used by pop-menus (Menu=%p:%s)\n");
  }
  LumoItem* firstChild = FirstChild(*this);
  if (Count == 0) {
    ReportMenu("LumoMenu::Populate() No menu items (Menu=%p:%s)\n");
  } else if (!popUp && firstChild != nullptr) {
    if ((Alignment == AlignLeft || Alignment == AlignRight) && firstChild->Horizontal) {
      ReportMenu("LumoMenu::Populate() Invalid alignment for horizontal menus (Menu=%p:%s)\n");
    }
    if ((Alignment == AlignTop || Alignment == AlignBottom) && !firstChild->Horizontal) {
      ReportMenu("LumoMenu::Populate() Invalid alignment for vertical menus (Menu=%p:%s)\n");
    }
  }

  // The top level is a bar only for a top- or bottom-aligned menu that is not a pop-up; everything
  // else is populated as columns.
  PopulateChildren(!popUp && (Alignment == AlignTop || Alignment == AlignBottom));

  LumoOption* firstOption = firstChild != nullptr ? firstChild->Option : nullptr;
  if (!popUp && firstOption != nullptr) {
    const int64_t m = firstOption->Margin;
    switch (Alignment) {
      case AlignLeft:
      case AlignTop:
        // Right and bottom alignments place the first option against the far edge. For example, a
        // page width of 320, a TextWidth of 100 and a margin of 4 give x = 216.
        SetPopUpPosition(ClampToInt32(m), ClampToInt32(m));
        break;
      case AlignRight:
        SetPopUpPosition(ClampToInt32(int64_t{MenuPage->Width} - firstOption->TextWidth - m), ClampToInt32(m));
        break;
      case AlignBottom:
        SetPopUpPosition(ClampToInt32(m), ClampToInt32(int64_t{MenuPage->Height} - firstOption->TextHeight - m));
        break;
      default:
        break;
    }
  }
  if (firstChild != nullptr) {
    LayOutSubMenu(firstChild, PopUpX, PopUpY);
  }
  // A complex page is told which menu it shows.
  if (auto* complex = dynamic_cast<LumoComplexCell*>(MenuPage)) {
    complex->SetMenu(this);
  }
  // OnActivate runs before DoActivate here, the reverse of the Do-then-On order used while
  // populating.
  OnActivate();
  DoActivate();
}

void LumoMenu::Populate(LumoCell* page, int32_t alignment, int32_t bevelStyle, LumoFontNode* font,
                        bool proportional) {
  PopulateMenu(page, alignment, 0, 0, bevelStyle, font, proportional, false);
}

void LumoMenu::Populate(LumoCell* page, int32_t x, int32_t y, int32_t bevelStyle, LumoFontNode* font,
                        bool proportional) {
  PopulateMenu(page, AlignPopUp, x, y, bevelStyle, font, proportional, true);
}

void LumoMenu::PopUpAt(int32_t x, int32_t y) {
  // The stored position is changed and the first child's sub-menu is laid out again there before
  // focus goes to the first option. Without an earlier populate there is no child to lay out.
  SetPopUpPosition(x, y);
  if (LumoItem* firstChild = FirstChild(*this)) {
    LayOutSubMenu(firstChild, PopUpX, PopUpY);
  }
  FocusFirst();
}
