/*
 * Builds and drives one server row. The row is an input area, and its text and picture pages are
 * separate items of the same cell. Each page is referenced and kept in Parts by tPart. Show, hide,
 * free and aborted references are all passed on to these pages. Pointing at the row or selecting
 * it recolours every part except the status icon, and Lit keeps recolouring to actual changes.
 * Releasing goes through the engine's disposal list when there is an engine.
 */
#include "game/menus/YGServerListPage.h"

#include <algorithm>
#include <cstdio>

#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/ServerInfoText.h"
#include "game/menus/YGGameTypeTable.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerRecord.h"

namespace {

// Column offsets in pixels from the row's left edge.
constexpr int32_t kServerListPageNameWidth = 99;
constexpr int32_t kLevelLeft = 101;
constexpr int32_t kLevelWidth = 100;
constexpr int32_t kContestLeft = 217;
constexpr int32_t kTimeLeft = 229;
constexpr int32_t kTimeWidth = 27;
constexpr int32_t kPlayersLeft = 260;
constexpr int32_t kPlayersWidth = 25;
constexpr int32_t kIconRise = 2;           // the pictures lie this much higher than the texts
constexpr uint32_t kServerListPageMostAnswerTime = 999;  // milliseconds: three characters

// The rows write in the menus' second font.
LumoFontNode* ServerListPageRowFont() {
  // With no engine or font list there is no font to look up.
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  return dynamic_cast<LumoFontNode*>(Engine->FontList->FindByName("IFF7Z"));
}

LumoPage* PicturePart(int32_t left, int32_t top, const char* name) {
  auto* page = new LumoPage;
  // The named picture, with its key colour made transparent so the row shows through.
  page->DefineWithGraphic(left, top, name, nullptr, false);
  if (page->Graphic != nullptr) {
    page->Graphic->SetTransparent();
  }
  return page;
}

// Handed to the engine's disposal list when there is an engine: the page
// may be the one an input handler runs on.
void DisposeOrDestroy(LumoNode* object) {
  if (Engine != nullptr) {
    Engine->DisposeObject(object);
  } else {
    DestroyObject(object);
  }
}

}  // namespace

const char* YGServerListPage::GetClassName() const {
  return "YGServerListPage";
}

YGServerListCell* YGServerListPage::List() const {
  // Null when the row's cell is not a server list.
  return dynamic_cast<YGServerListCell*>(Cell());
}

bool YGServerListPage::ShowsDetails() const {
  // Only records that carry search answers have details to show.
  return Record != nullptr && !(Record->TypedIn && !Record->Seen);
}

LumoPage* YGServerListPage::AddPart(int32_t part, LumoPage* page) {
  // Without a cell the page is not appended, but it is still kept and referenced.
  if (LumoCell* cell = Cell()) {
    cell->Append(page);
  }
  // Clicks go through the parts to the row under them.
  page->SetInput(false);
  // The reference makes the page's destruction reach OnAbortReferenceTo, which clears the slot.
  AddReference(page);
  Parts[part] = page;
  return page;
}

void YGServerListPage::AddText(int32_t part, int32_t left, int32_t top, int32_t width,
                               const std::string& text) {
  auto* page = new LumoPage;
  // The text height of 11 matches the list's row pitch of 11.
  page->Define(left, top, width, kHeight, kMenuMagenta, ServerListPageRowFont(), true);
  if (page->Graphic != nullptr) {
    page->Graphic->SetTransparent();
  }
  page->PrintText(text.c_str());
  Shown[part] = text;
  AddPart(part, page);
}

void YGServerListPage::Build(YGServerRecord* record, int32_t row) {
  Record = record;
  const int32_t left = kLeft;
  // For example, row 2 gives top = 2 * 11 + 5 = 27.
  const int32_t top = row * kHeight + kTopMargin;
  DefineMenuInputArea(this, left, top, kWidth, kHeight, kMenuMagenta);
  // With no record or no cell, the row stays a bare input area with no parts.
  if (record == nullptr || Cell() == nullptr) {
    return;
  }
  const bool details = ShowsDetails();
  // One icon for a server that was not typed in. For a typed-in server, one icon when it answered
  // and another when it did not.
  StatusIcon = !record->TypedIn ? "mnmbtLAN" : record->Seen ? "mnmbtavail" : "mnmbtnotavial";
  if (!details) {
    AddText(PartName, left, top, kServerListPageNameWidth, record->Address);
    // Because left is kLeft, the icon sits at the cell's left edge, 2 pixels higher than the text.
    AddPart(PartStatus, PicturePart(left - kLeft, top - kIconRise, StatusIcon));
    return;
  }
  const tServerInfo info = ParseServerInfo(record->Search.name, sizeof record->Search.name);
  // An answered server shows its search info as its name, not its address.
  AddText(PartName, left, top, kServerListPageNameWidth, record->Search.info);
  AddPart(PartStatus, PicturePart(left - kLeft, top - kIconRise, StatusIcon));
  AddText(PartLevel, left + kLevelLeft, top, kLevelWidth, info.LevelName);
  // A game type the table does not hold shows no picture.
  if (info.Contest >= 0) {
    // The table is built once, on first use.
    static const YGGameTypeTable kTable;
    ContestPicture = kTable[info.Contest].SmallIcon;
    // Game type 1 moves its picture one pixel right, and type 2 moves it one pixel left.
    const int32_t nudge = info.Contest == 1 ? 1 : info.Contest == 2 ? -1 : 0;
    AddPart(PartContest, PicturePart(left + kContestLeft + nudge, top - kIconRise, ContestPicture));
  }
  char text[32] = "";
  // The answer time is capped, so 1500 prints "999" and 42 prints " 42".
  std::snprintf(text, sizeof text, "%3d",
                static_cast<int>(std::min(record->Search.ping, kServerListPageMostAnswerTime)));
  AddText(PartTime, left + kTimeLeft, top - kIconRise, kTimeWidth, text);
  // For example, players "3" shows as "3/4".
  AddText(PartPlayers, left + kPlayersLeft, top, kPlayersWidth, info.Players + "/4");
}

void YGServerListPage::OnForceAnimation() {
  // The parts are separate items, so they need their own show after the row's.
  LumoPage::OnForceAnimation();
  for (LumoPage* part : Parts) {
    if (part != nullptr) {
      part->ForceAnimation();
    }
  }
}

void YGServerListPage::OnPreventAnimation() {
  LumoPage::OnPreventAnimation();
  for (LumoPage* part : Parts) {
    if (part != nullptr) {
      part->PreventAnimation();
    }
  }
}

void YGServerListPage::DoFree() {
  // The parts go before the row is freed, so none outlives it.
  ReleaseParts();
  LumoPage::DoFree();
}

void YGServerListPage::OnAbortReferenceTo(LumoObject* other) {
  for (LumoPage*& part : Parts) {
    if (part == other) {
      part = nullptr;
    }
  }
  LumoPage::OnAbortReferenceTo(other);
}

void YGServerListPage::ReleaseParts() {
  for (LumoPage*& part : Parts) {
    // The slot is emptied first, so a second release finds nothing to free.
    LumoPage* page = part;
    part = nullptr;
    if (page == nullptr) {
      continue;
    }
    RemoveReference(page);
    if (LumoCell* cell = page->Cell()) {
      cell->Remove(page);
    }
    DisposeOrDestroy(page);
  }
  // No parts remain, so none is drawn lit.
  Lit = false;
}

void YGServerListPage::Detach() {
  // The order is parts, then record and selection, then the row leaves its cell and goes to
  // disposal.
  ReleaseParts();
  Record = nullptr;
  Selected = false;
  if (LumoCell* cell = Cell()) {
    cell->Remove(this);
  }
  DisposeOrDestroy(this);
}

void YGServerListPage::DrawLit(bool lit) {
  // The colour is picked only when the row turns lit. Unlit recolours from that same colour back
  // to black, so the two stay paired.
  if (lit == Lit) {
    return;
  }
  if (lit) {
    LitColour = MenuAccentColour();
  }
  // The status icon keeps its own colours.
  for (int32_t part = 0; part < kPartCount; ++part) {
    if (part == PartStatus) {
      continue;
    }
    if (lit) {
      // Lit swaps black for the accent colour, and unlit swaps it back.
      RecolourPage(Parts[part], kMenuBlack, LitColour, kMenuBlack, kMenuBlack);
    } else {
      RecolourPage(Parts[part], LitColour, kMenuBlack, kMenuBlack, kMenuBlack);
    }
  }
  Lit = lit;
}

bool YGServerListPage::DoMouseEnter(tInputEvent* event) {
  // A selected row stays lit while the pointer comes and goes.
  if (!Selected && !Hot) {
    Hot = true;
    DrawLit(true);
  }
  return LumoPage::DoMouseEnter(event);
}

bool YGServerListPage::DoMouseLeave(tInputEvent* event) {
  if (!Selected && Hot) {
    Hot = false;
    DrawLit(false);
  }
  return LumoPage::DoMouseLeave(event);
}

bool YGServerListPage::DoMouseClick(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseClick(event);
  // Selection follows the base handling, and only while the pointer is still over the row.
  if (MouseOver && !Selected) {
    Select();
  }
  return handled;
}

bool YGServerListPage::DoMouseDoubleClick(tInputEvent* event) {
  // A double click acts as a single click.
  return DoMouseClick(event);
}

void YGServerListPage::Unselect() {
  Selected = false;
  // Hot is cleared too, so the next pointer entry lights the row again.
  Hot = false;
  DrawLit(false);
}

void YGServerListPage::Select() {
  if (YGServerListCell* list = List()) {
    // DeselectAll also unlights this row. Selected is set afterwards so that Unselect does not
    // clear it.
    list->DeselectAll();
  }
  DrawLit(true);
  Selected = true;
  if (MenuLevel != nullptr) {
    MenuLevel->ShowPage(20);
  }
}
