#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/tList.h"
#include "game/menus/YGScrollCell.h"
#include "runtime/Folders.h"

class YGSavegameData;
class YGSavegameListPage;

// The saved games of the current profile, newest first, ten rows at a time.
// Showing the list reads the save folder again; hiding it drops its rows.
// A scroll step reads the folder again only when the listing may have
// changed since it was read: the game wrote, removed or renamed a save, the
// current profile is another, a description was edited in place, or a save
// with a cut clock (listed at the time of reading) is listed. Reading every
// head of a thousand saves takes a large part of a frame even where the
// listing found them (one open and two reads each), so a reading opens only
// the saves that are new or changed since the last one (see Read).
class YGSavegameList : public YGScrollCell {
 public:
  static constexpr int32_t kVisibleRows = 10;
  static constexpr int32_t kRowPitch = 17;  // pixels
  static constexpr int32_t kRowTop = 2;
  static constexpr int32_t kRangeLess = 4;

  YGSavegameList();
  ~YGSavegameList() override;
  YGSavegameList(const YGSavegameList&) = delete;
  YGSavegameList& operator=(const YGSavegameList&) = delete;

  const char* GetClassName() const override;
  // Show: Read, Sort, the scroll range for the entries and the rows of the
  // window from TopIndex.
  void DoForceAnimation() override;
  // Hide: every row leaves the cell.
  void DoPreventAnimation() override;

  // Moves the window by rows (pages of ten rows), reading the folder again
  // when the listing may have changed.
  void ScrollBy(int32_t rows) override;
  void PageBy(int32_t pages) override;

  // Lists the current profile's saves of the save folder.
  void Read();
  // Newest first; equal stamps keep their order.
  void Sort();
  // The next reading opens every save again, as the first one does.
  void ForgetKnownHeads();
  // The saves whose heads the last reading opened.
  int32_t HeadsRead() const { return headsRead; }

  YGSavegameData* GetSelectedData() const;
  YGSavegameListPage* GetSelectedRow() const;
  // Among the rows, -1 when none is selected.
  int32_t IndexOfSelected() const;
  // Null when no row is selected.
  const char* GetSelectedFileName() const;
  const char* GetSelectedPath() const;
  // With a text the selected entry's description becomes it; without, the
  // row shows the stored description again. Nothing without a selection.
  void SetSelectedDescription(const char* text);
  // The selected row (if any) shows the text without storing it.
  void ShowSelectedText(const char* text);
  void DeselectAll();
  // Selects a row as a click does, and tells the menus.
  void SelectRow(YGSavegameListPage* row);

  int32_t Count() const { return Entries.count; }
  YGSavegameData* EntryAt(int32_t index) const;

  tList Entries;  // owns its YGSavegameData nodes
  int32_t TopIndex = 0;

 private:
  // The current profile's index, -1 when there is none.
  static int32_t CurrentProfileIndex();
  // The folder read again (always when showing, else only when the listing
  // may have changed) and the rows of the window built.
  void Refresh(bool showing);
  bool ListingCurrent() const;
  void BuildRows();
  void RemoveRows();
  void ClearEntries();
  void MoveWindow(int32_t rows, int32_t pixels);

  // The head of a save as last read, with what the listing saw of its file.
  struct tKnownHead {
    tFileStamp Stamp;
    std::unique_ptr<YGSavegameData> Data;
  };
  // The entry of a listed save: a copy of the known head while its file's
  // stamp is unchanged, else the file's head read again.
  YGSavegameData* EntryFor(FolderHandle folder, const char* name, const char* path, const tFileStamp* stamp,
                           std::map<std::string, tKnownHead>& seen);

  // By path; only the saves of the last reading, each read whole and with
  // its clock.
  std::map<std::string, tKnownHead> knownHeads;
  // What the entries were read for.
  bool entriesCurrent = false;
  int32_t headsRead = 0;
  int32_t readProfile = -1;
  uint64_t readChanges = 0;
};
