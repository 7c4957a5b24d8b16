// The menu level's save and load pages, the saves of a removed profile and
// the level lists of the server pages.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "base/TextUtils.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGLevel.h"
#include "game/menus/LevelListTitle.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGFileListPage.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuNotice.h"
#include "game/menus/YGMenuRLoadButton.h"
#include "game/menus/YGMenuRRemoveButton.h"
#include "game/menus/YGMenuSaveEdit.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGMenuWRemoveButton.h"
#include "game/menus/YGMenuWSaveButton.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGSavegameData.h"
#include "game/menus/YGSavegameList.h"
#include "game/menus/YGScrollBar.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

// Builds and runs the menu level's save and load pages, along with the file list cell used for
// level lists. Each page is a tSavePageWidgets group of a list, a scroll bar with two arrows, a
// remove button, a description field and an action button. ActiveSavePage points at the page on
// show, and the selection, typing and remove callbacks act on it and return at once while it is
// null. Saves live in the program's save folder named Save plus a three-digit profile index and a
// three-digit number. SaveSelected takes the lowest free number and LoadSelected hands the chosen
// file to the game. Removing a profile deletes its saves and renumbers later profiles' saves
// through a two-step rename.
constexpr int32_t kCompoundKind = 1;

// Where the pages' widgets lie (before the layout offset). The list's view
// lies left of its bar and holds ten rows.
constexpr int32_t kListLeft = 326;
constexpr int32_t kListTop = 81;
constexpr int32_t kListWidth = 212;
constexpr int32_t kListHeight = YGSavegameList::kVisibleRows * YGSavegameList::kRowPitch - YGSavegameList::kRangeLess;
constexpr int32_t kBarLeft = 541;
constexpr int32_t kBarTop = 81;
constexpr int32_t kBarHeight = 168;
constexpr int32_t kMenuLevelSavesRemoveLeft = 504;
constexpr int32_t kMenuLevelSavesRemoveTop = 62;
constexpr int32_t kMenuLevelSavesFieldLeft = 327;
constexpr int32_t kFieldTop = 262;
constexpr int32_t kMenuLevelSavesFieldWidth = 210;
constexpr int32_t kMenuLevelSavesFieldHeight = 13;
constexpr int32_t kActionLeft = 327;
constexpr int32_t kActionTop = 365;

// The level list's rows.
constexpr int32_t kLevelArchiveCount = 15;
// The list stops after seven rows even when more of the fifteen archives are valid; higher numbers
// are then never tried.
constexpr int32_t kLevelRowsShown = 7;
constexpr int32_t kLevelRowWidth = 290;
constexpr int32_t kLevelRowHeight = 11;
// Rows sit kLevelRowPitch apart but are only kLevelRowHeight tall. The third row (rows = 2) starts
// at 28 and ends at 39, leaving three pixels before the next.
constexpr int32_t kLevelRowPitch = 14;

// A page button on its face graphic and caption, cut from the page's
// header, with a disabled face; hidden.
void DefinePageButton(YGMenuPButton* button, int32_t left, int32_t top, const char* face, const char* caption,
                      LumoGraphicNode* header) {
  // The base LumoButton::Define runs first with only the face graphic. The page button's own
  // Define then adds the caption and the header it is cut from.
  button->ClickSound = kMenuClickSound;
  button->SetPosition(left, top);
  button->LumoButton::Define(left, top, true, face, nullptr, nullptr, nullptr, nullptr, nullptr);
  button->Define(face, caption, header, true);
  button->PreventAnimation();
}

// The save folder's name ("save" under the start-up folder); false (logged)
// when it does not fit.
bool SaveFolder(char* folder) {
  char program[kMaxPathSize] = "";
  // Fails when the start-up folder's name cannot be had, or when appending "save" to it overflows
  // kMaxPathSize.
  if (!GetFolderName(FolderProgram, program) || !AppendToPath(program, "save", folder)) {
    DebugPrint("(INT) The save folder's name is too long\n");
    return false;
  }
  return true;
}

// Every name of the save folder of the "Save" + six digits form.
struct tListedSave {
  std::string Name;
  int32_t Profile;
  int32_t Number;
};
// A folder that cannot be opened gives an empty list. OpenFolder hands back the first name itself,
// hence the do-while, which handles that name before ReadFolder fetches the next. Names for which
// SaveFileProfile returns a negative profile are skipped.
std::vector<tListedSave> ListSaves() {
  std::vector<tListedSave> saves;
  char name[kMaxPathSize] = "";
  SetFileMask(kCompoundKind);
  FolderHandle folder = OpenFolder(FolderProgram, "save", name);
  if (folder == nullptr) {
    return saves;
  }
  do {
    int32_t number = 0;
    const int32_t profile = SaveFileProfile(name, &number);
    if (profile >= 0) {
      saves.push_back({name, profile, number});
    }
  } while (ReadFolder(folder, name));
  CloseFolder(folder);
  return saves;
}

// The saves part-way through a renumbering: "Move" + six digits + ".lmp".
constexpr const char* kMovedSavePrefix = "Move";
std::vector<std::string> ListMovedSaves() {
  std::vector<std::string> moved;
  char name[kMaxPathSize] = "";
  SetFileMask(kCompoundKind);
  FolderHandle folder = OpenFolder(FolderProgram, "save", name);
  if (folder == nullptr) {
    return moved;
  }
  do {
    const size_t length = std::strlen(name);
    const size_t prefix = std::strlen(kMovedSavePrefix);
    // Matches only names of exactly 4 + 6 + 4 = 14 characters, such as Move002005.lmp. The first
    // four must equal "Move" and the last four ".lmp", both compared without regard to case, and
    // the six between must all be decimal digits.
    if (length == prefix + 6 + 4 && CompareNoCase(std::string(name, prefix).c_str(), kMovedSavePrefix) == 0 &&
        CompareNoCase(name + prefix + 6, ".lmp") == 0 &&
        std::all_of(name + prefix, name + prefix + 6, [](char digit) { return digit >= '0' && digit <= '9'; })) {
      moved.emplace_back(name);
    }
  } while (ReadFolder(folder, name));
  CloseFolder(folder);
  return moved;
}

// Whether a shown menu edit box of the list, or of a cell in it, has the
// keyboard focus.
bool HasFocusedMenuEdit(const LumoList& list) {
  // Recurses into every nested LumoCell, so an edit box at any depth counts. VisitItems is not
  // const, hence the const_cast.
  return const_cast<LumoList&>(list).VisitItems([](LumoNode* item) {
    if (const auto* box = dynamic_cast<const YGMenuEdit*>(item)) {
      return box->Animating && box->Focused;
    }
    const auto* cell = dynamic_cast<const LumoCell*>(item);
    return cell != nullptr && HasFocusedMenuEdit(*cell);
  });
}

}  // namespace

// ---- Building ----

void YGMenuLevel::BuildSavePages() {
  FileListCell = new YGFileListCell;
  // The file list cell is appended to the level itself, like the save lists, while the other page
  // widgets go to RootCell.
  Append(FileListCell);
  FileListCell->SetViewport(YGFileListCell::kLeft + Layout.Left, YGFileListCell::kTop + Layout.Top,
                            YGFileListCell::kWidth, YGFileListCell::kHeight);
  FileListCell->Populate();
  FileListCell->PreventAnimation();
  // The save page is built before the load page. Both go through BuildSavePage, whose flag picks
  // the button classes and faces and decides whether the field takes typing.
  BuildSavePage(SavePage, true);
  BuildSavePage(LoadPage, false);
}

void YGMenuLevel::BuildSavePage(tSavePageWidgets& page, bool save) {
  const int32_t left = Layout.Left;
  const int32_t top = Layout.Top;
  page.List = new YGSavegameList;
  Append(page.List);
  page.List->SetViewport(kListLeft + left, kListTop + top, kListWidth, kListHeight);
  page.List->Populate();

  page.Bar = new YGScrollBar;
  RootCell->Append(page.Bar);
  auto* up = new YGMenuScrollButton;
  auto* down = new YGMenuScrollButton;
  const char* faces[2] = {"mnmbtscrupC", "mnmbtscrdoC"};
  const char* masks[2] = {"mnmbtscrup", "mnmbtscrdo"};
  YGMenuScrollButton* arrows[2] = {up, down};
  // Index 0 is the up arrow, bound to move the bar by -1, and index 1 the down arrow, bound to +1.
  // Both are defined at the bar's top-left and take the bar's repeat threshold.
  for (int32_t index = 0; index < 2; ++index) {
    YGMenuScrollButton* arrow = arrows[index];
    RootCell->Append(arrow);
    arrow->LumoButton::Define(kBarLeft + left, kBarTop + top, true, faces[index], nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    arrow->Define(faces[index], masks[index], page.Bar->BackdropGraphic, false);
    arrow->Bind(page.Bar, index == 0 ? -1 : 1);
    arrow->RepeatThreshold = page.Bar->RepeatThreshold;
    arrow->PreventAnimation();
  }
  // The arrows and the list are attached to the bar before Place runs. The list gets the bar only
  // afterwards, so each ends up referring to the other.
  page.Bar->UpArrow = up;
  page.Bar->DownArrow = down;
  page.Bar->Cell = page.List;
  page.Bar->Place(kBarLeft + left, kBarTop + top, kBarHeight);
  page.List->SetScrollBar(page.Bar);
  page.List->PreventAnimation();
  page.Bar->PreventAnimation();

  // The cast gives both arms of the conditional one type. The save page gets the W buttons and the
  // load page the R ones, and one header graphic serves both of a page's buttons.
  page.Remove = save ? static_cast<YGMenuPButton*>(new YGMenuWRemoveButton) : new YGMenuRRemoveButton;
  RootCell->Append(page.Remove);
  LumoGraphicNode* header = HeaderGraphic(save ? HeaderSave : HeaderLoad);
  DefinePageButton(page.Remove, kMenuLevelSavesRemoveLeft + left, kMenuLevelSavesRemoveTop + top, "mnsbtrem", "mnsbtremC", header);

  page.Field = new YGMenuSaveEdit;
  RootCell->Append(page.Field);
  page.Field->Build(kMenuLevelSavesFieldLeft + left, kFieldTop + top, kMenuLevelSavesFieldWidth, kMenuLevelSavesFieldHeight, 0,
                    YGMenuSaveEdit::kDescriptionLength);
  // On the load page the field only shows the selected save's description and cannot be typed
  // into.
  if (!save) {
    page.Field->Disable();
  }

  page.Action = save ? static_cast<YGMenuPButton*>(new YGMenuWSaveButton) : new YGMenuRLoadButton;
  RootCell->Append(page.Action);
  DefinePageButton(page.Action, kActionLeft + left, kActionTop + top, save ? "mnsbtsave" : "mnlbtload",
                   save ? "mnsbtsaveC" : "mnlbtloadC", header);
}

void YGMenuLevel::HideSavePages() {
  // Clearing ActiveSavePage makes the selection, typing and remove callbacks return at once while
  // neither page is shown.
  ActiveSavePage = nullptr;
  for (tSavePageWidgets* page : {&SavePage, &LoadPage}) {
    ShowMenuWidget(page->List, false);
    ShowMenuWidget(page->Remove, false);
    ShowMenuWidget(page->Field, false);
    ShowMenuWidget(page->Action, false);
  }
  ShowMenuWidget(FileListCell, false);
}

// ---- The pages ----

void YGMenuLevel::EnterSavePage() { ShowSavePage(); }

void YGMenuLevel::EnterLoadPage() { ShowLoadPage(); }

void YGMenuLevel::ShowSavePage() {
  ShowHeader(Headers[HeaderSave], "mnsave");
  ShowForced(Headers[HeaderSave]);
  ActiveSavePage = &SavePage;
  if (SavePage.List != nullptr) {
    // Each showing scrolls the list back to its first row and zero offset and empties the field.
    // Remove is shown disabled and the action button stays hidden until a save is selected or text
    // is typed.
    SavePage.List->TopIndex = 0;
    SavePage.List->SetOffsetXY(0, 0);
    ShowMenuWidget(SavePage.List, true);
  }
  if (YGMenuSaveEdit* field = SavePage.Field) {
    field->SetText(nullptr);
    ShowMenuWidget(field, true);
    // Only the save page focuses its field, so typing goes straight into a new description.
    field->Focus();
  }
  ShowMenuWidget(SavePage.Remove, true);
  EnableMenuControl(SavePage.Remove, false);
  ShowMenuWidget(SavePage.Action, false);
}

void YGMenuLevel::ShowLoadPage() {
  ShowHeader(Headers[HeaderLoad], "mnload");
  ShowForced(Headers[HeaderLoad]);
  ActiveSavePage = &LoadPage;
  if (LoadPage.List != nullptr) {
    LoadPage.List->TopIndex = 0;
    LoadPage.List->SetOffsetXY(0, 0);
    ShowMenuWidget(LoadPage.List, true);
  }
  if (YGMenuSaveEdit* field = LoadPage.Field) {
    field->SetText(nullptr);
    ShowMenuWidget(field, true);
  }
  ShowMenuWidget(LoadPage.Remove, true);
  EnableMenuControl(LoadPage.Remove, false);
  ShowMenuWidget(LoadPage.Action, false);
}

void YGMenuLevel::OnSaveSelection(bool hasSelection) {
  tSavePageWidgets* page = ActiveSavePage;
  if (page == nullptr || page->Field == nullptr) {
    return;
  }
  // Which page is active is told by its address, not by a stored flag.
  const bool saving = page == &SavePage;
  page->Field->SetText(nullptr);
  YGSavegameData* data = hasSelection && page->List != nullptr ? page->List->GetSelectedData() : nullptr;
  // With no selection both buttons hide. The save page's field shows the text <noname>, while the
  // load page's field stays empty.
  if (data == nullptr) {
    ShowMenuWidget(page->Action, false);
    ShowMenuWidget(page->Remove, false);
    page->Field->SetText(saving ? "<noname>" : "");
    return;
  }
  // A selected save fills the field with its description. Only the save page takes focus, so the
  // description can be edited before the save is overwritten.
  page->Field->SetText(data->Description.c_str());
  if (saving) {
    page->Field->Focus();
  }
  EnableMenuControl(page->Remove, true);
  ShowMenuWidget(page->Remove, true);
  EnableMenuControl(page->Action, true);
  ShowMenuWidget(page->Action, true);
}

void YGMenuLevel::OnDescriptionTyped(const char* text) {
  tSavePageWidgets* page = ActiveSavePage;
  if (page == nullptr) {
    return;
  }
  // A null text counts as empty. The text is mirrored into the selected row, and the action button
  // stays shown but is enabled only while at least one character is typed.
  const char* typed = text != nullptr ? text : "";
  if (page->List != nullptr) {
    page->List->ShowSelectedText(typed);
  }
  EnableMenuControl(page->Action, typed[0] != '\0');
  ShowMenuWidget(page->Action, true);
}

// Searches the whole level, not only the save pages, for a shown and focused edit box.
bool YGMenuLevel::TypingFocused() const { return HasFocusedMenuEdit(*this); }

void YGMenuLevel::CancelSaveName() {
  YGMenuSaveEdit* field = SavePage.Field;
  if (field == nullptr) {
    return;
  }
  // With an empty field, cancelling goes back into the game. With text typed, cancelling clears
  // the selection and the text and stays on the page.
  if (field->TextLength() == 0) {
    ResumeGame();
    return;
  }
  if (SavePage.List != nullptr) {
    SavePage.List->DeselectAll();
  }
  RunMenuTimerPass();
  field->SetText(nullptr);
  field->Focus();
  // Nothing is selected or typed any more: nothing to remove or save.
  ShowMenuWidget(SavePage.Remove, false);
  EnableMenuControl(SavePage.Action, false);
}

void YGMenuLevel::ConfirmSaveName(const char* text) {
  if (SavePage.List != nullptr) {
    // The row's description is set from the confirmed text before saving, while SaveSelected
    // itself reads the description from the field.
    SavePage.List->SetSelectedDescription(text);
  }
  SaveSelected();
}

// ---- Saving, loading, removing ----

void YGMenuLevel::SaveSelected() {
  if (Game == nullptr || GameLevel == nullptr) {
    DebugPrint("(INT) No game runs: nothing to save\n");
    return;
  }
  // A save is named after its profile's index: without a current profile
  // it would carry an index no profile has.
  const int32_t profile = ProfileList != nullptr ? ProfileList->IndexOfCurrent() : -1;
  if (profile < 0 || profile >= kSaveProfileLimit) {
    DebugPrint("(INT) No current profile: the game is not saved\n");
    return;
  }
  char name[kMaxPathSize] = "";
  const char* selected = SavePage.List != nullptr ? SavePage.List->GetSelectedFileName() : nullptr;
  // Overwriting a selected save keeps its name up to the first dot: Save001004.lmp becomes
  // Save001004.
  if (selected != nullptr) {
    std::snprintf(name, sizeof name, "%s", selected);
    if (char* dot = std::strchr(name, '.')) {
      *dot = '\0';
    }
  } else {
    // A new save takes the lowest number this profile does not use. If profile 1 has saves 0, 1
    // and 3, number 2 is free and the name is Save001002.
    std::vector<bool> taken(kSaveNumberLimit, false);
    for (const tListedSave& save : ListSaves()) {
      if (save.Profile == profile) {
        taken[static_cast<size_t>(save.Number)] = true;
      }
    }
    int32_t number = 0;
    while (number < kSaveNumberLimit && taken[static_cast<size_t>(number)]) {
      ++number;
    }
    if (number == kSaveNumberLimit) {
      DebugPrint("(INT) Every save of profile %d is taken: the game is not saved\n", profile);
      return;
    }
    std::snprintf(name, sizeof name, "Save%03d%03d", profile, number);
  }
  char description[LumoEditBox::kTextSize] = "";
  if (SavePage.Field != nullptr) {
    // With no field the description stays empty.
    SavePage.Field->GetText(description);
  }
  // A save that fails leaves the player on the page, where the old file
  // (if any) is still listed.
  if (!Game->SaveGame(static_cast<uint32_t>(GameMode), description, name)) {
    DebugPrint("(INT) The game could not be saved as %s\n", name);
    return;
  }
  // The menu leaves only after a successful save: page 6 shows, the menu sound pauses, the engine
  // is set to close by pausing, and the game level is requested again.
  ShowPage(6);
  PauseMenuSound(3);
  SetCloseMode(LumoEngine::ClosePause);
  if (Engine != nullptr && GameLevel != nullptr) {
    Engine->RequestLevel(GameLevel);
  }
}

void YGMenuLevel::LoadSelected() {
  YGSavegameData* data = LoadPage.List != nullptr ? LoadPage.List->GetSelectedData() : nullptr;
  if (data == nullptr || Game == nullptr) {
    ResetReportTable();
    return;
  }
  // The row's name, path and level number are copied out first, so every step below works on these
  // copies.
  const std::string saveName = data->SaveName;
  const std::string savePath = data->Path;
  const int32_t levelNumber = data->LevelNumber;
  char program[kMaxPathSize] = "";
  char levels[kMaxPathSize] = "";
  char levelPath[kMaxPathSize] = "";
  // The level file is looked for as level/<save name> under the start-up folder. Only the save
  // path is checked against SavedGame; the level name and level file are cut to their fields by
  // snprintf if they are longer.
  if (!GetFolderName(FolderProgram, program) || !AppendToPath(program, "level", levels) ||
      !AppendToPath(levels, saveName.c_str(), levelPath) || savePath.size() >= sizeof Game->SavedGame) {
    DebugPrint("(INT) The level of saved game %s cannot be named, nothing loaded\n", savePath.c_str());
    ResetReportTable();
    return;
  }
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", saveName.c_str());
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", levelPath);
  std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", savePath.c_str());
  ShowBotLogo(levelNumber);
  SelectLevel(levelNumber);
  ShowMenuWidget(LoadPage.List, false);
  ShowForced(BlackPage);
  RunMenuTimerPass();
  RunMenuTimerPass();
  // In a running game the save loads in place, and a refused load brings back the load page.
  // Outside a game, page 6 shows and a single-player game starts with SavedGame already filled in.
  if (InGame) {
    if (!Game->LoadGame(savePath.c_str())) {
      // Nothing of it was read into the game, which is as it was: the load
      // page shows again, and says so.
      ShowMenuWidget(BlackPage, false);
      ShowMenuWidget(LoadPage.List, true);
      YGMenuNotice::TellGameRefused(true);
      ResetReportTable();
      return;
    }
  } else {
    ShowPage(6);
    Game->StartSinglePlayer();
    RunLevelAction(8);
  }
  PauseMenuSound(3);
  // ResetReportTable runs on every way out of this method.
  ResetReportTable();
}

void YGMenuLevel::RemoveSelected() {
  tSavePageWidgets* page = ActiveSavePage;
  if (page == nullptr || page->List == nullptr) {
    return;
  }
  const char* path = page->List->GetSelectedPath();
  if (path == nullptr) {
    return;
  }
  if (!RemoveFile(path)) {
    DebugPrint("(INT) Saved game %s could not be removed\n", path);
  }
  // Whether or not the file was removed, the list is told of a change and the selection is
  // cleared, which hides both buttons. The list's animation is then stopped and started again.
  NoteSavesChanged();
  OnSaveSelection(false);
  page->List->PreventAnimation();
  page->List->ForceAnimation();
}

// ---- The saves of removed profiles ----

bool YGMenuLevel::DeleteProfileSaves(int32_t profileIndex) {
  const int32_t profiles = ProfileList != nullptr && ProfileList->Profiles ? ProfileList->Profiles->Count : 0;
  // The index must lie between 0 and the profile count inclusive, and below kSaveProfileLimit.
  if (profileIndex < 0 || profileIndex > profiles || profileIndex >= kSaveProfileLimit) {
    DebugPrint("(INT) Saves of profile %d not deleted: no such profile\n", profileIndex);
    return false;
  }
  char folder[kMaxPathSize] = "";
  if (!SaveFolder(folder)) {
    return false;
  }
  for (const tListedSave& save : ListSaves()) {
    if (save.Profile != profileIndex) {
      continue;
    }
    char path[kMaxPathSize] = "";
    // A path that does not fit stops the deleting with false, and saves already removed stay gone.
    // A RemoveFile failure is not checked and the loop goes on.
    if (!AppendToPath(folder, save.Name.c_str(), path)) {
      DebugPrint("(INT) The name of saved game %s is too long, deleting stops\n", save.Name.c_str());
      return false;
    }
    RemoveFile(path);
    NoteSavesChanged();
  }
  return true;
}

// Finishing runs only if every save was moved to its Move name.
bool YGMenuLevel::RenumberSaves(int32_t fromIndex) { return MoveSavesDown(fromIndex) && FinishMovedSaves(); }

// The saves move in two steps: first each to the name of its new number
// under "Move", then every "Move" name back to "Save". A step cut short by
// a kill is simply run again: no save is ever renamed onto another's name,
// and none is moved twice.
bool YGMenuLevel::MoveSavesDown(int32_t fromIndex) {
  const int32_t profiles = ProfileList != nullptr && ProfileList->Profiles ? ProfileList->Profiles->Count : 0;
  // fromIndex runs from 1 up to the profile count plus one, and no further than kSaveProfileLimit.
  // Index 0 is refused because there is no profile -1 to move to.
  if (fromIndex < 1 || fromIndex > profiles + 1 || fromIndex > kSaveProfileLimit) {
    DebugPrint("(INT) Saves not renumbered from profile %d: no such profile\n", fromIndex);
    return false;
  }
  char folder[kMaxPathSize] = "";
  if (!SaveFolder(folder)) {
    return false;
  }
  for (const tListedSave& save : ListSaves()) {
    if (save.Profile < fromIndex) {
      continue;
    }
    char newName[32] = "";
    // With fromIndex 2, a save of profile 3 with number 5 becomes Move002005.lmp; its number
    // within the profile stays the same.
    std::snprintf(newName, sizeof newName, "%s%03d%03d.lmp", kMovedSavePrefix, save.Profile - 1, save.Number);
    char oldPath[kMaxPathSize] = "";
    char newPath[kMaxPathSize] = "";
    if (!AppendToPath(folder, save.Name.c_str(), oldPath) || !AppendToPath(folder, newName, newPath)) {
      DebugPrint("(INT) The name of saved game %s is too long, renumbering stops\n", save.Name.c_str());
      return false;
    }
    // RenameFile's result is not checked.
    RenameFile(oldPath, newPath);
    NoteSavesChanged();
  }
  return true;
}

bool YGMenuLevel::FinishMovedSaves() {
  char folder[kMaxPathSize] = "";
  if (!SaveFolder(folder)) {
    return false;
  }
  for (const std::string& moved : ListMovedSaves()) {
    // Move002005.lmp turns back into Save002005.lmp: only the four-letter prefix is swapped.
    const std::string newName = "Save" + moved.substr(std::strlen(kMovedSavePrefix));
    char oldPath[kMaxPathSize] = "";
    char newPath[kMaxPathSize] = "";
    if (!AppendToPath(folder, moved.c_str(), oldPath) || !AppendToPath(folder, newName.c_str(), newPath)) {
      DebugPrint("(INT) The name of saved game %s is too long, renumbering stops\n", moved.c_str());
      return false;
    }
    RenameFile(oldPath, newPath);
  }
  return true;
}

void YGMenuLevel::FinishProfileRemoval() {
  if (ProfileList == nullptr) {
    return;
  }
  const int32_t removed = ProfileList->PendingRemoval();
  // The removed profile's saves go first, so the saves moved down onto its index meet no file of
  // the same name. With profile 1 removed, profile 2's saves become profile 1's.
  if (removed >= 0) {
    DeleteProfileSaves(removed);
    MoveSavesDown(removed + 1);
    ProfileList->EndRemoval();
  }
  // Runs even with no removal pending, turning back any Move names left by an earlier run that was
  // cut short. The results of all three steps are ignored.
  FinishMovedSaves();
}

// ---- Selections ----

const char* YGMenuLevel::GetSelectedFileName() const {
  // On pages 17 and 18 the name comes from the file list cell's second text, otherwise from the
  // save page's list. With neither selected, the stored SelectedFileName is returned.
  if (CurrentPage == 17 || CurrentPage == 18) {
    const char* name = FileListCell != nullptr ? FileListCell->GetSelectedSecondText() : nullptr;
    if (name != nullptr) {
      return name;
    }
  } else if (const char* name = SavePage.List != nullptr ? SavePage.List->GetSelectedFileName() : nullptr) {
    return name;
  }
  return SelectedFileName;
}

const char* YGMenuLevel::GetSelectedPath() const {
  const char* path = nullptr;
  if (CurrentPage == 17 || CurrentPage == 18) {
    path = FileListCell != nullptr ? FileListCell->GetSelectedFirstText() : nullptr;
  } else {
    path = SavePage.List != nullptr ? SavePage.List->GetSelectedPath() : nullptr;
  }
  // Never returns null; with nothing selected the result is an empty string.
  return path != nullptr ? path : "";
}

// ---- Level lists ----

void YGMenuLevel::FillLevelList(const char* folder, const char* prefix) {
  if (FileListCell == nullptr) {
    return;
  }
  // Old rows are disposed first, so a folder name that does not fit leaves the list empty and with
  // no forced animation.
  FileListCell->DisposeRows();
  char program[kMaxPathSize] = "";
  char levels[kMaxPathSize] = "";
  if (!GetFolderName(FolderProgram, program) || !AppendToPath(program, folder != nullptr ? folder : "", levels)) {
    DebugPrint("(INT) The level folder's name is too long, no levels listed\n");
    return;
  }
  int32_t rows = 0;
  for (int32_t number = 0; number < kLevelArchiveCount && rows < kLevelRowsShown; ++number) {
    char archiveName[kMaxPathSize] = "";
    char path[kMaxPathSize] = "";
    char validated[kMaxPathSize] = "";
    // Archives are tried as the prefix plus 0 through 14 with no padding, so a prefix P gives P0,
    // P1 and so on up to P14.
    std::snprintf(archiveName, sizeof archiveName, "%s%d", prefix != nullptr ? prefix : "", number);
    if (!AppendToPath(levels, archiveName, path)) {
      DebugPrint("(INT) The name of level archive %s is too long, the level list stops\n", archiveName);
      break;
    }
    // An archive that fails validation, or whose title cannot be read, is skipped without using up
    // a row.
    if (!ValidateFileName(kCompoundKind, true, path, validated)) {
      continue;
    }
    std::string title;
    if (!ReadLevelListTitle(validated, archiveName, title)) {
      continue;
    }
    char fileName[kMaxPathSize] = "";
    GetFileName(validated, fileName);
    // Only the shown text is uppercased and cut to kTextSize - 1 characters. The row itself keeps
    // the validated path, the file name, the archive number and the title as read.
    std::string shown = std::string(fileName) + " - " + title;
    for (char& character : shown) {
      character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    auto* row = new YGFileListPage(validated, fileName, number, title.c_str());
    FileListCell->Append(row);
    row->Build(0, rows * kLevelRowPitch, kLevelRowWidth, kLevelRowHeight,
               shown.substr(0, YGFileListPage::kTextSize - 1).c_str());
    ++rows;
  }
  // Forced after the loop even when no row was built.
  FileListCell->ForceAnimation();
}
