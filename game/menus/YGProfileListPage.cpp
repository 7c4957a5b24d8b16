/*
 * Draws and drives one row of the profile list. DefineRow places a transparent page that takes the
 * pointer. Showing the row builds two child pages, the name text and the season picture, in the
 * list's cell. Hiding or freeing the row disposes of them. Lighting swaps those pages' black for
 * the menu's accent colour. Hot follows the pointer and Selected follows clicks. A click goes
 * through List, which unselects every row and then makes this row's profile current.
 */
#include "game/menus/YGProfileListPage.h"

#include <cstdio>
#include <string>

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"

namespace {

constexpr sRGB kProfileListPageBlack{0, 0, 0};
constexpr sRGB kMagentaKey{255, 0, 255};
constexpr const char* kRowFont = "MFF7Z";

// The menu's accent colour is its main colour, as the menu shows it now,
// written as ink on the header's plate.
sRGB AccentColour() { return MenuLevel != nullptr ? MenuInkOnPlate(MenuLevel->OldInk) : kProfileListPageBlack; }

// Null when there is no engine or font list, or when the found object is not a font node; the name
// page is then defined with no font.
LumoFontNode* RowFont() {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  return dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName(kRowFont));
}

// Swaps oldInk for newInk across the whole graphic, from 0,0 to its width and height, and leaves
// the black paper as it is; a page without a graphic is skipped.
void Recolour(LumoPage* page, const sRGB& oldInk, const sRGB& newInk) {
  if (page == nullptr || page->Graphic == nullptr) {
    return;
  }
  LumoGraphicNode* graphic = page->Graphic;
  graphic->ReplaceInkAndPaper(0, 0, graphic->Width, graphic->Height, oldInk, newInk, kProfileListPageBlack, kProfileListPageBlack);
}

}  // namespace

const char* YGProfileListPage::GetClassName() const { return "YGProfileListPage"; }

void YGProfileListPage::DefineRow(YGProfileList* list, YGProfileData* profile, int32_t index) {
  List = list;
  Profile = profile;
  // Rows stack downward from the list's inner corner; index 3 gives a top of 3 × 11 + 2 = 35.
  Define(kLeft, index * kHeight + kTop, kWidth, kHeight, kMagentaKey, nullptr, false);
  if (Graphic != nullptr) {
    Graphic->SetTransparent();
  }
  // The row itself draws nothing: the pointer is on it wherever it is.
  SetTransparencyCheck(false);
  SetInput(true);
  SetMouseInput(true);
  Enable();
}

void YGProfileListPage::OnForceAnimation() {
  LumoPage::OnForceAnimation();
  BuildPages();
}

void YGProfileListPage::OnPreventAnimation() {
  LumoPage::OnPreventAnimation();
  ReleasePages();
}

void YGProfileListPage::DoFree() {
  ReleasePages();
  LumoPage::DoFree();
}

void YGProfileListPage::OnAbortReferenceTo(LumoObject* other) {
  if (other == NamePage) {
    NamePage = nullptr;
  }
  if (other == SeasonPage) {
    SeasonPage = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}

void YGProfileListPage::BuildPages() {
  LumoCell* cell = Cell();
  // A row that already has its pages returns here, so showing it twice does not append a second
  // pair.
  if (cell == nullptr || Profile == nullptr || NamePage != nullptr) {
    return;
  }
  NamePage = new LumoPage;
  cell->Append(NamePage);
  NamePage->Define(Left, Top + kNameDrop, kNameWidth, kHeight, kMagentaKey, RowFont(), true);
  if (NamePage->Graphic != nullptr) {
    NamePage->Graphic->SetTransparent();
  }
  // ShownName records the printed text, so ShowName can skip reprinting the same name.
  ShownName = Profile->PlayerName != nullptr ? Profile->PlayerName : "";
  NamePage->PrintText(ShownName.c_str());
  // Clicks go through the pages to the row under them.
  NamePage->SetInput(false);
  // The reference makes OnAbortReferenceTo clear NamePage if the page is destroyed elsewhere.
  AddReference(NamePage);

  char seasonName[32];
  // The picture's name is built from the season count plus one; MaximumSeason 2 gives "MNMIDLVL3".
  std::snprintf(seasonName, sizeof seasonName, "MNMIDLVL%d", static_cast<int>(Profile->MaximumSeason + 1));
  SeasonPage = new LumoPage;
  cell->Append(SeasonPage);
  SeasonPage->DefineWithGraphic(Left + kSeasonLeft, Top, seasonName, nullptr, false);
  if (SeasonPage->Graphic != nullptr) {
    SeasonPage->Graphic->SetTransparent();
  }
  SeasonPage->SetInput(false);
  AddReference(SeasonPage);

  // New pages are drawn black, so Lit must start false; a row that is selected or under the
  // pointer is then lit again at once.
  Lit = false;
  if (Selected || Hot) {
    DrawLit(true);
  }
  NamePage->ForceAnimation();
  SeasonPage->ForceAnimation();
}

void YGProfileListPage::ReleasePages() {
  // Both pointers and Lit are cleared before disposal, so the row never points at a page being let
  // go, and the next build starts unlit.
  LumoPage* pages[2] = {NamePage, SeasonPage};
  NamePage = nullptr;
  SeasonPage = nullptr;
  Lit = false;
  for (LumoPage* page : pages) {
    if (page == nullptr) {
      continue;
    }
    RemoveReference(page);
    // With an engine the page goes to its disposal; without one it is destroyed at once.
    if (Engine != nullptr) {
      Engine->DisposeObject(page);
    } else {
      DestroyObject(page);
    }
  }
}

void YGProfileListPage::DrawLit(bool lit) {
  // Skipping an unchanged state keeps the pages from being recoloured twice, or recoloured with an
  // accent colour the pages do not hold.
  if (lit == Lit) {
    return;
  }
  if (lit) {
    // The colour is kept so unlighting replaces exactly what was drawn, even if the menu's colours
    // changed since.
    LitColour = AccentColour();
    Recolour(NamePage, kProfileListPageBlack, LitColour);
    Recolour(SeasonPage, kProfileListPageBlack, LitColour);
  } else {
    Recolour(NamePage, LitColour, kProfileListPageBlack);
    Recolour(SeasonPage, LitColour, kProfileListPageBlack);
  }
  // With no pages nothing was recoloured, so the row does not count as lit.
  Lit = lit && (NamePage != nullptr || SeasonPage != nullptr);
}

void YGProfileListPage::ShowName(const char* name) {
  const std::string text = name != nullptr ? name : "";
  // The box draws itself again at every blink of its caret.
  if (NamePage == nullptr || text == ShownName) {
    return;
  }
  ShownName = text;
  // The old text is unlit, the new text is printed in black, and the row is restored to its former
  // lit state.
  const bool lit = Lit;
  DrawLit(false);
  NamePage->ClearPage();
  NamePage->PrintText(text.c_str());
  DrawLit(lit);
}

bool YGProfileListPage::DoMouseEnter(tInputEvent* event) {
  // A selected row stays lit whatever the pointer does; only an unselected row follows enter and
  // leave.
  if (!Selected && !Hot) {
    Hot = true;
    DrawLit(true);
  }
  return LumoPage::DoMouseEnter(event);
}

bool YGProfileListPage::DoMouseLeave(tInputEvent* event) {
  if (!Selected && Hot) {
    Hot = false;
    DrawLit(false);
  }
  return LumoPage::DoMouseLeave(event);
}

bool YGProfileListPage::DoMouseDown(tInputEvent* event) {
  if (!Selected) {
    if (MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
      MenuLevel->MenuSound->PlayEntry(kClickSound);
    }
    // The lit look shows before the selection runs.
    if (Engine != nullptr) {
      Engine->Timer();
    }
  }
  return LumoPage::DoMouseDown(event);
}

bool YGProfileListPage::DoMouseClick(tInputEvent* event) {
  // A release with the pointer off the row selects nothing.
  if (MouseOver && !Selected) {
    Select();
  }
  return LumoPage::DoMouseClick(event);
}

bool YGProfileListPage::DoMouseDoubleClick(tInputEvent* event) {
  // The base handling runs first; the host then moves the focus, and nothing happens when the row
  // has no list or host.
  const bool handled = LumoPage::DoMouseDoubleClick(event);
  YGProfileHost* host = List != nullptr ? List->GetHost() : nullptr;
  if (MouseOver && host != nullptr) {
    host->FocusPlayerName();
  }
  return handled;
}

void YGProfileListPage::Unselect() {
  Selected = false;
  Hot = false;
  DrawLit(false);
}

// All rows are unselected first, this one included, and only then is it lit and marked; the
// reverse order would leave it unlit.
void YGProfileListPage::Select() {
  if (List != nullptr) {
    List->UnselectRows();
  }
  DrawLit(true);
  Selected = true;
  if (List != nullptr && Profile != nullptr) {
    List->SelectProfile(Profile);
  }
}
