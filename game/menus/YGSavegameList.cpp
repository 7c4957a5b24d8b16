#include "game/menus/YGSavegameList.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGSavegameData.h"
#include "game/menus/YGSavegameListPage.h"
#include "game/menus/YGScrollBar.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

constexpr int32_t kSavegameListCompoundKind = 1;

// A free entry with the fields of another, never its links.
std::unique_ptr<YGSavegameData> CopyOfEntry(const YGSavegameData& entry) {
  auto copy = std::make_unique<YGSavegameData>();
  copy->FileName = entry.FileName;
  copy->Path = entry.Path;
  copy->SaveName = entry.SaveName;
  copy->Description = entry.Description;
  copy->LevelNumber = entry.LevelNumber;
  copy->SavedAt = entry.SavedAt;
  copy->ClockCut = entry.ClockCut;
  return copy;
}

}  // namespace

YGSavegameList::YGSavegameList() = default;

YGSavegameList::~YGSavegameList() { ClearEntries(); }

const char* YGSavegameList::GetClassName() const { return "YGSavegameList"; }

void YGSavegameList::ClearEntries() { Entries.DeleteAll(); }

int32_t YGSavegameList::CurrentProfileIndex() {
  if (MenuLevel == nullptr || MenuLevel->ProfileList == nullptr) {
    return -1;
  }
  return MenuLevel->ProfileList->IndexOfCurrent();
}

YGSavegameData* YGSavegameList::EntryAt(int32_t index) const {
  return dynamic_cast<YGSavegameData*>(Entries.At(index));
}

void YGSavegameList::Read() {
  ClearEntries();
  const int32_t profile = CurrentProfileIndex();
  readProfile = profile;
  readChanges = SavesChangeCount();
  entriesCurrent = false;
  headsRead = 0;
  if (profile < 0) {
    return;
  }
  char programFolder[kMaxPathSize] = "";
  char saveFolder[kMaxPathSize] = "";
  if (!GetFolderName(FolderProgram, programFolder) || !AppendToPath(programFolder, "save", saveFolder)) {
    DebugPrint("(INT) The save folder's name is too long, no saved games listed\n");
    return;
  }
  char name[kMaxPathSize] = "";
  SetFileMask(kSavegameListCompoundKind);
  FolderHandle folder = OpenFolder(FolderProgram, "save", name);
  if (folder == nullptr) {
    return;
  }
  // Heads known from the last reading whose saves are no longer listed are
  // dropped with it.
  std::map<std::string, tKnownHead> seen;
  do {
    if (SaveFileProfile(name) != profile) {
      continue;
    }
    char path[kMaxPathSize] = "";
    if (!AppendToPath(saveFolder, name, path)) {
      DebugPrint("(INT) The name of saved game %s is too long, the listing stops\n", name);
      break;
    }
    tFileStamp stamp;
    const bool stamped = GetFileStamp(folder, stamp);
    if (YGSavegameData* data = EntryFor(folder, name, path, stamped ? &stamp : nullptr, seen)) {
      Entries.Append(data);
    }
  } while (ReadFolder(folder, name));
  CloseFolder(folder);
  knownHeads = std::move(seen);
  entriesCurrent = true;
  // A cut clock lists at the time of reading, which moves on.
  for (tNode* node = Entries.first; node != nullptr; node = node->next) {
    if (static_cast<YGSavegameData*>(node)->ClockCut) {
      entriesCurrent = false;
    }
  }
}

YGSavegameData* YGSavegameList::EntryFor(FolderHandle folder, const char* name, const char* path,
                                         const tFileStamp* stamp, std::map<std::string, tKnownHead>& seen) {
  // Every head is read each time the list is shown, but a save whose file
  // has the same size, times and identity as at the last reading holds the
  // same head, so its entry is copied from that reading: the list is the
  // one a reading of every head gives, without opening a thousand files.
  // A stamp taken within a tick of the file's last change, a cut clock and
  // a refused head (logged again) are never kept.
  const auto known = knownHeads.find(path);
  if (stamp != nullptr && stamp->Settled && known != knownHeads.end() && known->second.Stamp == *stamp) {
    YGSavegameData* copy = CopyOfEntry(*known->second.Data).release();
    seen.emplace(path, std::move(known->second));
    return copy;
  }
  ++headsRead;
  // Opened where the listing found it, by the name found there.
  YGSavegameData* data = YGSavegameData::ReadListed(folder, name, path);
  if (data != nullptr && stamp != nullptr && stamp->Settled && !data->ClockCut) {
    seen.emplace(path, tKnownHead{*stamp, CopyOfEntry(*data)});
  }
  return data;
}

void YGSavegameList::ForgetKnownHeads() { knownHeads.clear(); }

bool YGSavegameList::ListingCurrent() const {
  return entriesCurrent && readProfile == CurrentProfileIndex() && readChanges == SavesChangeCount();
}

void YGSavegameList::Sort() {
  // Newest first, equal stamps in the folder's order: the order of a
  // bubble sort that swaps only an older entry before a newer one, made by
  // a stable sort so a thousand saves do not cost a million comparisons.
  struct tKeyed {
    uint64_t Stamp;
    YGSavegameData* Data;
  };
  std::vector<tKeyed> keyed;
  keyed.reserve(static_cast<size_t>(Entries.count));
  for (tNode* node = Entries.first; node != nullptr; node = node->next) {
    auto* data = static_cast<YGSavegameData*>(node);
    uint32_t time = 0;
    uint32_t date = 0;
    ClockToStamp(&data->SavedAt, time, date);
    keyed.push_back({uint64_t{date} << 32 | time, data});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const tKeyed& first, const tKeyed& second) { return first.Stamp > second.Stamp; });
  for (const tKeyed& entry : keyed) {
    Entries.Remove(entry.Data);
    Entries.Append(entry.Data);
  }
}

void YGSavegameList::DoForceAnimation() {
  YGScrollCell::DoForceAnimation();
  Refresh(true);
}

void YGSavegameList::Refresh(bool showing) {
  // The selection survives a new reading when its row is still in view.
  const std::string selected = GetSelectedFileName() != nullptr ? GetSelectedFileName() : "";
  RemoveRows();
  if (showing || !ListingCurrent()) {
    Read();
    Sort();
  }
  SetRange(Width, Count(), kRowPitch, kRangeLess);
  BuildRows();
  if (!selected.empty()) {
    for (LumoNode* item = first; item != nullptr; item = item->next) {
      auto* row = dynamic_cast<YGSavegameListPage*>(item);
      if (row != nullptr && row->Data != nullptr && row->Data->FileName == selected) {
        row->Select();
        return;
      }
    }
    if (MenuLevel != nullptr) {
      MenuLevel->OnSaveSelection(false);
    }
  }
}

void YGSavegameList::DoPreventAnimation() {
  RemoveRows();
  YGScrollCell::DoPreventAnimation();
}

void YGSavegameList::BuildRows() {
  for (int32_t index = TopIndex; index < TopIndex + kVisibleRows && index < Count(); ++index) {
    auto* row = new YGSavegameListPage;
    Append(row);
    row->Build(EntryAt(index), index * kRowPitch + kRowTop);
    if (Animating) {
      row->ForceAnimation();
    }
  }
}

void YGSavegameList::RemoveRows() {
  for (LumoNode* item = first; item != nullptr;) {
    LumoNode* following = item->next;
    if (auto* row = dynamic_cast<YGSavegameListPage*>(item)) {
      row->PreventAnimation();
      if (Engine != nullptr) {
        Engine->DisposeObject(row);
      } else {
        Remove(row);
        DestroyObject(row);
      }
    }
    item = following;
  }
}

void YGSavegameList::MoveWindow(int32_t rows, int32_t pixels) {
  TopIndex += rows;
  if (TopIndex > Count() - kVisibleRows) {
    TopIndex = Count() - kVisibleRows;
  }
  if (TopIndex < 0) {
    TopIndex = 0;
  }
  // The bar shows the offset over the room there is; with rows that fit
  // there is none, and the thumb stays at the top.
  ScrollByPixels(pixels);
  // Read and built again as hiding and showing the list would, but the bar
  // stays shown: its arrow may be the one scrolling, held down.
  if (Animating) {
    Refresh(false);
  }
}

void YGSavegameList::ScrollBy(int32_t rows) { MoveWindow(rows, rows * kRowPitch); }

void YGSavegameList::PageBy(int32_t pages) { MoveWindow(pages * kVisibleRows, pages * kVisibleRows * kRowPitch); }

YGSavegameListPage* YGSavegameList::GetSelectedRow() const {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* row = dynamic_cast<YGSavegameListPage*>(item);
    if (row != nullptr && row->Selected) {
      return row;
    }
  }
  return nullptr;
}

YGSavegameData* YGSavegameList::GetSelectedData() const {
  YGSavegameListPage* row = GetSelectedRow();
  return row != nullptr ? row->Data : nullptr;
}

int32_t YGSavegameList::IndexOfSelected() const {
  int32_t index = 0;
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* row = dynamic_cast<YGSavegameListPage*>(item);
    if (row == nullptr) {
      continue;
    }
    if (row->Selected) {
      return index;
    }
    ++index;
  }
  return -1;
}

const char* YGSavegameList::GetSelectedFileName() const {
  YGSavegameData* data = GetSelectedData();
  return data != nullptr ? data->FileName.c_str() : nullptr;
}

const char* YGSavegameList::GetSelectedPath() const {
  YGSavegameData* data = GetSelectedData();
  return data != nullptr ? data->Path.c_str() : nullptr;
}

void YGSavegameList::SetSelectedDescription(const char* text) {
  YGSavegameListPage* row = GetSelectedRow();
  if (row == nullptr) {
    return;
  }
  if (text != nullptr && row->Data != nullptr) {
    row->Data->Description = text;
    // The stored description comes back with the next reading.
    entriesCurrent = false;
  }
  row->ShowText(nullptr);
}

void YGSavegameList::ShowSelectedText(const char* text) {
  if (YGSavegameListPage* row = GetSelectedRow()) {
    row->ShowText(text != nullptr ? text : "");
  }
}

void YGSavegameList::DeselectAll() {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGSavegameListPage*>(item)) {
      row->Unselect();
    }
  }
}

void YGSavegameList::SelectRow(YGSavegameListPage* row) {
  if (row == nullptr || row->Cell() != this) {
    return;
  }
  DeselectAll();
  row->Select();
  if (MenuLevel != nullptr) {
    MenuLevel->OnSaveSelection(true);
  }
}
