#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoList.h"
#include "base/LumoObject.h"
#include "game/menus/YGScrollCell.h"

class YGProfileData;
class YGProfileListPage;

// What the profile list hands to and asks of the menus around it: the
// player-name text, the menu colours, the shirt and team pictures, and the
// list of servers the player typed in (4 bytes a, b, c, d per address).
class YGProfileHost {
 public:
  virtual ~YGProfileHost() = default;
  virtual std::vector<uint8_t> GetTypedAddresses() = 0;
  virtual void SetTypedAddresses(const std::vector<uint8_t>& addressBytes) = 0;
  virtual void SetPlayerNameText(const char* text) = 0;
  virtual void SetMenuColours(int32_t mainColour, int32_t menuColour) = 0;
  virtual void SetIconPictures(int32_t playerIcon, int32_t teamIcon) = 0;
  virtual void MarkProfileChanged() = 0;
  // The identity page around the list (a host without one does nothing):
  // its two name boxes emptied, or showing a profile's names (none: empty);
  // the page shown again after a selection; its confirm button usable; the
  // keyboard focus on the player-name or the team-name box.
  virtual void ClearNameFields() {}
  virtual void ShowProfileNames(const YGProfileData* /*profile*/) {}
  virtual void ShowIdentityAgain() {}
  virtual void EnableConfirm() {}
  virtual void FocusPlayerName() {}
  virtual void FocusTeamName() {}
};

// The player profiles, kept in the file "Profiles" of the start-up folder
// together with the index of the profile current at exit.
class YGProfileList : public YGScrollCell {
 public:
  static constexpr int32_t kRowHeight = 11;  // pixels
  static constexpr int32_t kRowsLess = 5;    // the list's height is rows × 11 less this
  // The name a new profile gets, and an empty name becomes.
  static constexpr const char* kDefaultPlayerName = "ROZAV";

  YGProfileList();
  ~YGProfileList() override;
  YGProfileList(const YGProfileList&) = delete;
  YGProfileList& operator=(const YGProfileList&) = delete;

  const char* GetClassName() const override;
  void DoFree() override;
  // Showing the list builds one row per profile (making a first profile
  // when there is none); hiding it hands every row to the disposal list.
  void OnForceAnimation() override;
  void OnPreventAnimation() override;
  // Populating the list reads "Profiles"; freeing it writes the file when
  // SaveWhenFreed is set.
  void OnPopulate() override;
  void OnFree() override;

  // Reads "Profiles". A file that exists, is not empty and does not load (or
  // cannot be opened) is first copied to its backup name, so the save at
  // exit cannot lose it; when no copy can be made, Save leaves the file.
  // Takes the place of the node's resource loading; answers 1 when a list
  // came from the file, 0 when the list starts empty.
  uintptr_t Load() override;
  // What the player must be told of the last Load (a file that may not be
  // read, or a damaged one set aside or left), empty when all went well.
  std::string StartNotice;
  // Writes the list and the current index through "Profiles.tmp", put over
  // "Profiles" in one step; a failure leaves "Profiles" as it was.
  bool Save();
  // The file's bytes: the list as one object, then the current index.
  bool SaveToStream(LumoStream* stream);
  // After RemoveAt(index): writes the removal note, then "Profiles". False
  // (logged) when either could not be written: the saves must then stay as
  // they are, and "Profiles" is not written again.
  bool CommitRemoval(int32_t index);
  // At start, after Load: the index of a removed profile whose saves may
  // not all be deleted and renamed yet, or -1 (a note that "Profiles" never
  // followed is dropped).
  int32_t PendingRemoval();
  // The saves are done: the removal note goes.
  void EndRemoval();
  std::string GetRemovalNoteName() const;
  // Appends a profile with the values a new player starts with, and makes
  // it current.
  YGProfileData* CreateProfile();
  // Makes a profile current; a call made while one runs does nothing.
  void SelectProfile(YGProfileData* profile);
  // Applies two edited texts to the current profile (copies are kept).
  void RenameCurrent(const char* name, const char* team);
  // The current profile's row shows the player name being typed for it
  // (the default name for none), so the row is seen to be the one named:
  // on a first start the list offers a profile, whose name is the player's
  // to type. The profile keeps its name until the names are applied.
  void ShowTypedName(const char* name);
  // Removes the profile at a zero-based index and makes the first one left
  // current (none when the list is empty).
  void RemoveAt(int32_t index);
  int32_t IndexOfCurrent() const;
  YGProfileData* GetCurrent() const { return Current; }
  void SetColours(int32_t mainColour, int32_t menuColour);
  void SetIcons(int32_t playerIcon, int32_t teamIcon);

  // The rows as the list shows them.
  void Show();
  void Hide();
  // Draws every row unselected.
  void UnselectRows();
  // The row of a profile, or null (none while the list is hidden).
  YGProfileListPage* RowOf(const YGProfileData* profile);

  // Gives a profile the values CreateProfile gives (the mixer's volumes
  // read now, as 0..100).
  static void SetCreatedValues(YGProfileData& profile);

  // The file's game name; empty: "Profiles" in the start-up folder.
  void SetFileName(const std::string& name) { FileName = name; }
  std::string GetFileName() const;
  void SetHost(YGProfileHost* host) { Host = host; }
  YGProfileHost* GetHost() const { return Host; }

  bool SaveWhenFreed = false;  // the menus' list; a list of a tool or test is not
  int32_t RowCount = 0;
  std::unique_ptr<LumoList, tObjectDestroyer> Profiles;
  YGProfileData* Current = nullptr;

 private:
  // Takes the loaded object when it is a list of profiles only.
  bool TakeLoadedList(LumoObject* loaded);
  bool LoadFile(const std::string& name, bool& damaged, bool& denied);
  // Copies the file to its backup name; false (logged) when it could not.
  // The backup's name goes to kept.
  bool KeepBackup(const std::string& name, std::string& kept);
  // The bytes of "Profiles" as Save writes them.
  bool FileBytes(std::vector<uint8_t>& bytes);
  // Writes through name + ".tmp", put over name in one step.
  static bool WriteFileWhole(const std::string& name, const std::vector<uint8_t>& bytes);
  void HandCurrentToHost();
  YGProfileListPage* BuildRow(YGProfileData* profile);
  void DisposeRow(YGProfileListPage* row);

  std::string FileName;
  YGProfileHost* Host = nullptr;
  bool RowsShown = false;
  // Set when the last Load found a file it could neither read nor back up:
  // Save then leaves that file as it is.
  bool KeepUnreadFile = false;
};
