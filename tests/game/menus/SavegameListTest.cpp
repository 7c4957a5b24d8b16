/*
 * Tests the saved-game list behind the load page. The tests cover which save-folder files it takes
 * (by name, current profile and a sound head), how it orders, scrolls and selects them, when it
 * reads the folder again, and that it neither lists nor blocks on files that are not ordinary
 * saves. Listed and Described turn a list into comparable strings, and LinuxSavePath gives the
 * host path of a save file. WaitForSettledSaves holds a test until file stamps are stable.
 * HadToBeFreed runs a read under a watchdog thread that can free a reader blocked on a named pipe.
 * Each test makes its own profiles on the SaveTest fixture and writes saves with SaveHeadBytes and
 * WriteSaveFile.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveFixture.h"
#include "game/menus/YGSavegameData.h"
#include "game/menus/YGSavegameList.h"
#include "game/menus/YGSavegameListPage.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGScrollBar.h"
#include "platform/FileSystem.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/tClock.h"

namespace menu_testing {
namespace {

using SavegameListTest = SaveTest;

// Each byte goes through unsigned char because passing a negative char to toupper is undefined.
// This matches the list's upper-cased file names and paths.
std::string Upper(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

// The file names of the entries as listed.
std::vector<std::string> Listed(const YGSavegameList& list) {
  std::vector<std::string> names;
  for (int32_t index = 0; index < list.Count(); ++index) {
    names.push_back(list.EntryAt(index)->FileName);
  }
  return names;
}

// One save file, the profile current while the folder is read, and what
// the list then holds.
TEST_F(SavegameListTest, ReadsTheCurrentProfilesSavesWithSoundHeadsOnly) {
  // Each case writes one file, selects a profile, reads the list and removes the file again, so
  // every case sees a folder holding only its own file. The three digits after "Save" must equal
  // the current profile exactly (0 and 10 both miss 001). The name must have all its digits, and
  // its case does not matter.
  struct tCase {
    const char* What;
    const char* FileName;
    std::string Head;  // empty: no "save" member
    int32_t Profile;
    bool Listed;
    const char* LogLine;  // a line naming the file, or null
  };
  const tClock ten = ClockAt(10, 0);
  const std::string sound = SaveHeadBytes("arena", 3, "A DAY OUT", ten);
  // Holds only the level name and its line end, so the head runs out before the level number and
  // is logged as cut short.
  std::string cutAfterName = "arena\r\n";
  const tCase cases[] = {
      {"profile 1 while 1 is current", "Save001000.lmp", sound, 1, true, nullptr},
      {"profile 1 while 0 is current", "Save001000.lmp", sound, 0, false, nullptr},
      {"profile 1 while 10 is current", "Save001000.lmp", sound, 10, false, nullptr},
      {"a short name", "Save1.lmp", sound, 1, false, nullptr},
      {"a letter among the digits", "Save001x00.lmp", sound, 1, false, nullptr},
      {"another case", "save001000.LMP", sound, 1, true, nullptr},
      {"no head", "Save001000.lmp", "", 1, false, "Saved game Save001000.lmp has no head"},
      {"a head cut after the name", "Save001000.lmp", cutAfterName, 1, false,
       "Saved game Save001000.lmp has a head cut short"},
      {"level 11", "Save001000.lmp", SaveHeadBytes("arena", 11, "X", ten), 1, false,
       "Saved game Save001000.lmp has level number 11"},
      {"a level name leaving the folder", "Save001000.lmp", SaveHeadBytes("..\\x", 2, "X", ten), 1, false,
       "Saved game Save001000.lmp has a level name that is no folder name"},
  };
  // Eleven profiles, so that profile 10 exists for the third case.
  MakeProfiles(11, 1);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  ASSERT_NE(list, nullptr);
  for (const tCase& c : cases) {
    WriteSaveFile(c.FileName, c.Head);
    SelectProfile(c.Profile);
    list->Read();
    // ASSERT rather than EXPECT, because the checks below read EntryAt(0) and need the count
    // right.
    ASSERT_EQ(list->Count(), c.Listed ? 1 : 0) << c.What;
    if (c.Listed) {
      const YGSavegameData* data = list->EntryAt(0);
      // The head was written as "arena", but the list upper-cases it. The path is also
      // upper-cased.
      EXPECT_EQ(data->SaveName, "ARENA") << c.What;
      EXPECT_EQ(data->LevelNumber, 3) << c.What;
      EXPECT_EQ(data->Description, "A DAY OUT") << c.What;
      EXPECT_EQ(data->SavedAt.Hour, 10) << c.What;
      EXPECT_EQ(data->Path, Upper(SaveFilePath(c.FileName))) << c.What;
    }
    if (c.LogLine != nullptr) {
      EXPECT_TRUE(game_testing::LogHas(c.LogLine)) << c.What;
    }
    ASSERT_TRUE(RemoveFile(SaveFilePath(c.FileName).c_str())) << c.What;
  }
}

TEST_F(SavegameListTest, ACutClockListsAtTheCurrentTimeAndTextsAreUpperCased) {
  MakeProfiles(2, 1);
  // Only 6 of the clock's bytes are written (default 10), so the stored time cannot be read whole.
  WriteSaveFile("Save001004.lmp", SaveHeadBytes("arena", 0, "lower case", ClockAt(3, 4), 6));
  tClock before{};
  GetLocalClock(&before);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  list->Read();
  ASSERT_EQ(list->Count(), 1);
  const YGSavegameData* data = list->EntryAt(0);
  EXPECT_EQ(data->Description, "LOWER CASE");
  EXPECT_EQ(data->FileName, "SAVE001004.LMP");
  // Not the stored 03:04 of 2026-12-12, but now.
  uint32_t beforeTime = 0, beforeDate = 0, savedTime = 0, savedDate = 0;
  ClockToStamp(&before, beforeTime, beforeDate);
  ClockToStamp(&data->SavedAt, savedTime, savedDate);
  // The date sits in the high 32 bits, so a later day compares larger whatever the time of day.
  // The saved stamp must be no earlier than the one taken just before Read.
  EXPECT_GE(static_cast<uint64_t>(savedDate) << 32 | savedTime, static_cast<uint64_t>(beforeDate) << 32 | beforeTime);
}

TEST_F(SavegameListTest, NewestFirstAndEqualStampsKeepTheFolderOrder) {
  MakeProfiles(2, 1);
  WriteSaveFile("Save001000.lmp", SaveHeadBytes("arena", 0, "TEN", ClockAt(10, 0)));
  WriteSaveFile("Save001001.lmp", SaveHeadBytes("arena", 0, "TWELVE", ClockAt(12, 0)));
  WriteSaveFile("Save001002.lmp", SaveHeadBytes("arena", 0, "ELEVEN", ClockAt(11, 0)));
  WriteSaveFile("Save001003.lmp", SaveHeadBytes("arena", 0, "NINE A", ClockAt(9, 0)));
  WriteSaveFile("Save001004.lmp", SaveHeadBytes("arena", 0, "NINE B", ClockAt(9, 0)));
  YGSavegameList* list = MenuLevel->LoadPage.List;
  list->Read();
  // Sort puts the newest first: 12:00, 11:00, 10:00. The two 9:00 saves keep their folder order,
  // 003 before 004.
  list->Sort();
  const std::vector<std::string> expected = {"SAVE001001.LMP", "SAVE001002.LMP", "SAVE001000.LMP", "SAVE001003.LMP",
                                             "SAVE001004.LMP"};
  EXPECT_EQ(Listed(*list), expected);
}

// The load page's list with 25, 10 and 5 saves; its bar is 168 pixels high
// and the view 166.
TEST_F(SavegameListTest, ScrollingMovesTheWindowWithinTheSaves) {
  MakeProfiles(2, 1);
  struct tCase {
    int32_t Saves;
    int32_t Rows;
    int32_t TopAfterDown;
  };
  // Ten rows fit in the window. With 25 saves, scrolling down 20 clamps at 25 − 10 = 15. With 10
  // or 5 saves nothing can scroll, so the top stays at 0.
  const tCase cases[] = {{25, 20, 15}, {10, 3, 0}, {5, 3, 0}};
  for (const tCase& c : cases) {
    // Empties the folder so that each case holds exactly its own saves.
    for (const std::string& name : SaveFolderNames()) {
      RemoveFile(SaveFilePath(name).c_str());
    }
    for (int32_t index = 0; index < c.Saves; ++index) {
      char name[32];
      std::snprintf(name, sizeof name, "Save001%03d.lmp", index);
      WriteSaveFile(name, SaveHeadBytes("arena", 0, "SAVE", ClockAt(10, index)));
    }
    // Showing page 5 and then page 9 opens the load page anew, so the list reads the folder
    // written for this case.
    MenuLevel->ShowPage(5);
    MenuLevel->ShowPage(9);
    YGSavegameList* list = MenuLevel->LoadPage.List;
    YGScrollBar* bar = MenuLevel->LoadPage.Bar;
    ASSERT_EQ(list->Count(), c.Saves);
    list->ScrollBy(c.Rows);
    EXPECT_EQ(list->TopIndex, c.TopAfterDown) << c.Saves;
    // room is how far the content can scroll. The thumb's expected top is the integer formula
    // below, and it sits at the bar's top when nothing can scroll.
    const int32_t room = list->VirtualHeight - list->Height;
    if (room > 0) {
      EXPECT_EQ(bar->Thumb->Top, bar->Top + (bar->BarHeight - 28) * list->OffsetY / room) << c.Saves;
    } else {
      EXPECT_EQ(bar->Thumb->Top, bar->Top) << c.Saves;
    }
    // Scrolling up by 30 clamps at the first row, and a page down followed by a page up returns
    // there with no pixel offset left.
    list->ScrollBy(-30);
    EXPECT_EQ(list->TopIndex, 0) << c.Saves;
    list->PageBy(1);
    list->PageBy(-1);
    EXPECT_EQ(list->TopIndex, 0) << c.Saves;
    EXPECT_EQ(list->OffsetY, 0) << c.Saves;
  }
}

TEST_F(SavegameListTest, TheWindowShowsTenRowsFromTheTopIndex) {
  MakeProfiles(2, 1);
  for (int32_t index = 0; index < 25; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "Save001%03d.lmp", index);
    // Minutes run 59 down to 35, so save 0 is newest and the sorted order equals the index order.
    WriteSaveFile(name, SaveHeadBytes("arena", 0, "SAVE " + std::to_string(index), ClockAt(10, 59 - index)));
  }
  MenuLevel->ShowPage(9);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  list->ScrollBy(20);
  ASSERT_EQ(list->TopIndex, 15);
  std::vector<std::string> shown;
  for (LumoNode* item = list->first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGSavegameListPage*>(item)) {
      shown.push_back(row->Data->Description);
      // Row tops are in list coordinates: the k-th entry of the listing sits at k·17+2. The first
      // shown row, entry 15, is at 15·17+2 = 257.
      EXPECT_EQ(row->Top, (15 + static_cast<int32_t>(shown.size()) - 1) * 17 + 2);
    }
  }
  // Only the ten visible rows exist as nodes, entries 15 through 24.
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown.front(), "SAVE 15");
  EXPECT_EQ(shown.back(), "SAVE 24");
}

// A scroll step keeps the listing it has while nothing the game does could
// have changed it (a save written outside the game is not seen yet), and
// reads the folder again once the game changed its saves, the current
// profile changed, or a description was edited in place.
TEST_F(SavegameListTest, ScrollStepsReadTheFolderAgainOnlyWhenTheListingMayHaveChanged) {
  MakeProfiles(3, 1);
  // The profile and number go into the file name (Save001012.lmp), and the number also becomes the
  // minute of the save's clock.
  const auto write = [](int32_t profile, int32_t number, const char* description) {
    char name[32];
    std::snprintf(name, sizeof name, "Save%03d%03d.lmp", profile, number);
    WriteSaveFile(name, SaveHeadBytes("arena", 0, description, ClockAt(10, number)));
  };
  for (int32_t index = 0; index < 12; ++index) {
    write(1, index, "SAVE");
  }
  write(2, 0, "OTHER");
  MenuLevel->ShowPage(9);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  ASSERT_EQ(list->Count(), 12);

  // A save written outside the game is not picked up by a scroll step. NoteSavesChanged marks the
  // saves as changed, as the game does after saving, so the next step reads the folder and finds
  // 13.
  write(1, 12, "OUTSIDE");
  list->ScrollBy(1);
  EXPECT_EQ(list->Count(), 12);
  NoteSavesChanged();
  list->ScrollBy(-1);
  EXPECT_EQ(list->Count(), 13);

  // A change of current profile also makes the next scroll step read the folder again: 1 save for
  // profile 2, then 13 for profile 1.
  SelectProfile(2);
  list->ScrollBy(1);
  EXPECT_EQ(list->Count(), 1);
  SelectProfile(1);
  list->ScrollBy(1);
  ASSERT_EQ(list->Count(), 13);

  list->SelectRow(dynamic_cast<YGSavegameListPage*>(list->first));
  ASSERT_NE(list->GetSelectedData(), nullptr);
  // The edit only changes the list's copy. The file keeps its own description, so once the folder
  // is read again no entry shows "EDITED".
  list->SetSelectedDescription("EDITED");
  list->ScrollBy(-1);
  for (int32_t index = 0; index < list->Count(); ++index) {
    EXPECT_NE(list->EntryAt(index)->Description, "EDITED");
  }
}

TEST_F(SavegameListTest, HoldingTheDownArrowKeepsScrolling) {
  MakeProfiles(2, 1);
  for (int32_t index = 0; index < 25; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "Save001%03d.lmp", index);
    WriteSaveFile(name, SaveHeadBytes("arena", 0, "SAVE", ClockAt(10, index)));
  }
  MenuLevel->ShowPage(9);
  YGScrollBar* bar = MenuLevel->LoadPage.Bar;
  ASSERT_NE(bar->DownArrow, nullptr);
  // A pulse first, so the just-shown arrow has its place for the pointer before its coordinates
  // are used.
  Pulse();
  const int32_t x = bar->DownArrow->Left + 4;
  const int32_t y = bar->DownArrow->Top + 4;
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  for (int32_t pulse = 0; pulse < 40; ++pulse) {
    Pulse();
  }
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
  // A single click would move by one step, so a top index beyond 1 shows that the held button kept
  // repeating.
  EXPECT_GT(MenuLevel->LoadPage.List->TopIndex, 1);
  EXPECT_TRUE(bar->DownArrow->Animating);
}

TEST_F(SavegameListTest, OneRowAtATimeIsSelectedAndTheLoadPageFollows) {
  MakeProfiles(2, 1);
  WriteSaveFile("Save001000.lmp", SaveHeadBytes("arena", 0, "OLDER", ClockAt(10, 0)));
  WriteSaveFile("Save001001.lmp", SaveHeadBytes("arena", 0, "NEWER", ClockAt(11, 0)));
  MenuLevel->ShowPage(9);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  // Nothing selected: the accessors answer none.
  EXPECT_EQ(list->IndexOfSelected(), -1);
  EXPECT_EQ(list->GetSelectedRow(), nullptr);
  EXPECT_EQ(list->GetSelectedFileName(), nullptr);
  EXPECT_EQ(list->GetSelectedPath(), nullptr);
  // With nothing selected, setting a description changes no entry.
  list->SetSelectedDescription("NOTHING");
  EXPECT_EQ(list->EntryAt(0)->Description, "NEWER");

  std::vector<YGSavegameListPage*> rows;
  for (LumoNode* item = list->first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGSavegameListPage*>(item)) {
      rows.push_back(row);
    }
  }
  ASSERT_EQ(rows.size(), 2u);
  // Rows are in sorted order, so rows[0] is the newer save and rows[1] the older.
  ClickOn(rows[0]);
  EXPECT_TRUE(rows[0]->Selected);
  EXPECT_EQ(list->IndexOfSelected(), 0);
  EXPECT_TRUE(MenuLevel->LoadPage.Action->Animating);
  // Selecting a second row clears the first, so at most one row is selected at a time.
  ClickOn(rows[1]);
  EXPECT_FALSE(rows[0]->Selected);
  EXPECT_TRUE(rows[1]->Selected);
  EXPECT_EQ(list->IndexOfSelected(), 1);
  EXPECT_EQ(list->GetSelectedData()->Description, "OLDER");
  list->SetSelectedDescription("RENAMED");
  EXPECT_EQ(list->GetSelectedData()->Description, "RENAMED");
  list->DeselectAll();
  EXPECT_EQ(list->IndexOfSelected(), -1);
}

// The Linux path of a file of the save folder.
std::string LinuxSavePath(const std::string& fileName) {
  // Gives an empty string when the game name has no host path.
  return platform::MapFileName(SaveFilePath(fileName).c_str()).value_or("");
}

// Waits until the listing calls every save's stamp settled, so that an
// unchanged save may be taken from the last reading.
bool WaitForSettledSaves() {
  // Tries up to 1000 times, 10 ms apart, reopening the save folder each time. OpenFolder fills
  // name with the first entry and ReadFolder with each next one. Once one stamp is unsettled, the
  // && stops calling GetFileStamp for the rest. A missing or empty folder counts as settled.
  for (int32_t attempt = 0; attempt < 1000; ++attempt) {
    char name[kMaxPathSize] = "";
    bool settled = true;
    FolderHandle folder = OpenFolder(FolderProgram, "save", name);
    for (bool more = folder != nullptr; more; more = ReadFolder(folder, name)) {
      tFileStamp stamp;
      settled = settled && GetFileStamp(folder, stamp) && stamp.Settled;
    }
    if (folder != nullptr) {
      CloseFolder(folder);
    }
    if (settled) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Runs a reading that might wait on a named pipe. Should it still run after
// five seconds, the pipe is opened for writing and closed again, so the
// reader sees its end and the test fails instead of hanging; answers
// whether that was needed.
bool HadToBeFreed(const std::string& pipe, const std::function<void()>& reading) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool freed = false;
  // The watchdog waits up to five seconds for finished. Past that, it opens the pipe for writing
  // without blocking, which releases a reader blocked opening the FIFO, and closes it so the
  // reader sees end of file. An open that fails on a path that is not a pipe is ignored.
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) {
      return;
    }
    freed = true;
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
      close(writer);
    }
  });
  // freed, written by the watchdog, is read only after join, which orders the two threads'
  // accesses.
  reading();
  {
    std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_one();
  watchdog.join();
  return freed;
}

// A line of the log that holds both texts, the file name in any case.
bool LogLineHas(const std::string& text, const std::string& fileName) {
  std::istringstream log(game_testing::Log());
  for (std::string line; std::getline(log, line);) {
    // The text must match exactly, while the file name matches in any case.
    if (line.find(text) != std::string::npos && Upper(line).find(Upper(fileName)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Files of the save folder that no save opens beside one that does: the
// list shows exactly the saves that open, and no file makes it wait.
TEST_F(SavegameListTest, ListsExactlyTheSavesThatOpenAndWaitsOnNoFileThatIsNotRegular) {
  struct tCase {
    const char* What;
    std::function<void(const std::string& path)> Make;
    const char* LogLine;
  };
  const std::string sound = SaveHeadBytes("arena", 3, "A DAY OUT", ClockAt(10, 0));
  const char* odd = "Save001001.lmp";
  const tCase cases[] = {
      {"a save over 2 GiB, the rest of it never written",
       [&](const std::string& path) {
         WriteSaveFile(odd, sound);
         // (1 << 31) + 4096 is 2147487744 bytes, just past 2 GiB. truncate extends the file
         // without writing its contents.
         ASSERT_EQ(truncate(path.c_str(), (int64_t{1} << 31) + 4096), 0);
       },
       "OpenCompound() PACK file is larger than 2 GiB"},
      {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
       "OpenCompound() Not a regular file"},
      {"a symbolic link to a device",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
       "OpenCompound() Not a regular file"},
  };
  MakeProfiles(2, 1);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  ASSERT_NE(list, nullptr);
  WriteSaveFile("Save001000.lmp", sound);
  const std::string path = LinuxSavePath("Save001000.lmp");
  // Works because "Save001000.lmp" and "Save001001.lmp" have the same length, 14. Cutting that
  // many characters off the mapped path and appending odd gives the odd file's host path in the
  // same folder.
  const std::string oddPath = path.substr(0, path.size() - std::strlen(odd)) + odd;
  for (const tCase& c : cases) {
    c.Make(oddPath);
    // The list read must not block on the odd file and must list only the sound save beside it.
    EXPECT_FALSE(HadToBeFreed(oddPath, [list] { list->Read(); })) << c.What;
    EXPECT_EQ(Listed(*list), std::vector<std::string>{"SAVE001000.LMP"}) << c.What;
    CompoundHandle opened = nullptr;
    // Opening the odd file directly must also return at once, with null and a log line naming the
    // file.
    EXPECT_FALSE(HadToBeFreed(oddPath, [&] { opened = OpenCompound(SaveFilePath(odd).c_str(), false); })) << c.What;
    EXPECT_EQ(opened, nullptr) << c.What;
    CloseCompound(opened);
    EXPECT_TRUE(LogLineHas(c.LogLine, odd)) << c.What;
    // unlink removes the link or pipe itself, never the link's target, which leaves the next case
    // a clean slot.
    ASSERT_EQ(unlink(oddPath.c_str()), 0) << c.What;
  }
}

// The fields a row shows or loads from, entry by entry.
std::vector<std::string> Described(const YGSavegameList& list) {
  // One line per entry joining every field a row shows or loads from, including the stamp as
  // date:time and whether the clock was cut. Two lists compare equal only when their entries agree
  // field for field.
  std::vector<std::string> lines;
  for (int32_t index = 0; index < list.Count(); ++index) {
    const YGSavegameData* data = list.EntryAt(index);
    uint32_t time = 0;
    uint32_t date = 0;
    ClockToStamp(&data->SavedAt, time, date);
    lines.push_back(data->FileName + " " + data->Path + " " + data->SaveName + " " +
                    std::to_string(data->LevelNumber) + " " + data->Description + " " + std::to_string(date) +
                    ":" + std::to_string(time) + (data->ClockCut ? " cut" : ""));
  }
  return lines;
}

// The page opened, the folder changed behind the game's back, the page
// opened again: the list is the one a first reading gives, and only new or
// changed saves were opened.
TEST_F(SavegameListTest, OpeningAgainShowsWhatChangedAsAFirstReadingWould) {
  // HeadsRead is how many save heads the list opened on its latest reading.
  struct tCase {
    const char* What;
    std::function<void()> Change;
    int32_t Listed;
    int32_t HeadsRead;
  };
  const auto replace = [](const char* description) {
    WriteSaveFile("Save001001.lmp", SaveHeadBytes("arena", 1, description, ClockAt(11, 0)));
  };
  const tCase cases[] = {
      {"nothing changed", [] {}, 3, 0},
      {"a save written", [] { WriteSaveFile("Save001003.lmp", SaveHeadBytes("moor", 4, "ADDED", ClockAt(9, 0))); },
       4, 1},
      {"a save deleted", [] { std::filesystem::remove(LinuxSavePath("Save001002.lmp")); }, 2, 0},
      {"a save replaced, same name and size", [&replace] { replace("SECOND!"); }, 3, 1},
      {"a save replaced, its times put back",
       [&replace] {
         struct stat before;
         const std::string path = LinuxSavePath("Save001001.lmp");
         ASSERT_EQ(stat(path.c_str(), &before), 0);
         replace("SECOND?");
         // utimensat can put back only the access and modification times. Even with name, size and
         // those times all as before, the list still has to open the replaced save (HeadsRead 1).
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       3, 1},
      {"a save of another profile written",
       [] { WriteSaveFile("Save000005.lmp", SaveHeadBytes("moor", 4, "OTHER", ClockAt(9, 0))); }, 3, 0},
  };
  MakeProfiles(2, 1);
  YGSavegameList* list = MenuLevel->LoadPage.List;
  ASSERT_NE(list, nullptr);
  for (const tCase& c : cases) {
    for (const std::string& name : SaveFolderNames()) {
      std::filesystem::remove(LinuxSavePath(name));
    }
    WriteSaveFile("Save001000.lmp", SaveHeadBytes("arena", 0, "FIRST", ClockAt(10, 0)));
    WriteSaveFile("Save001001.lmp", SaveHeadBytes("arena", 1, "SECOND", ClockAt(11, 0)));
    WriteSaveFile("Save001002.lmp", SaveHeadBytes("arena", 2, "THIRD", ClockAt(12, 0)));
    // Waits for the stamps to settle before the first reading, so that the list can reuse
    // unchanged saves on later readings.
    ASSERT_TRUE(WaitForSettledSaves()) << c.What;
    MenuLevel->ShowPage(9);
    ASSERT_EQ(list->Count(), 3) << c.What;
    // Hiding and re-showing the list reads the folder again. With nothing changed, no head may be
    // opened.
    list->PreventAnimation();
    list->ForceAnimation();
    ASSERT_EQ(list->HeadsRead(), 0) << c.What << ": an unchanged save was opened again";
    list->PreventAnimation();
    c.Change();
    // A change older than the file system's tick, told by the stamp alone.
    ASSERT_TRUE(WaitForSettledSaves()) << c.What;
    list->ForceAnimation();
    // A new list, read and sorted once, is the reference the reopened list must match.
    std::unique_ptr<YGSavegameList, tObjectDestroyer> fresh(new YGSavegameList);
    fresh->Read();
    fresh->Sort();
    EXPECT_EQ(list->Count(), c.Listed) << c.What;
    EXPECT_EQ(Described(*list), Described(*fresh)) << c.What;
    EXPECT_EQ(list->HeadsRead(), c.HeadsRead) << c.What;
    // Leaving to page 0 makes the next case's ShowPage(9) open the page anew.
    MenuLevel->ShowPage(0);
  }
}

}  // namespace
}  // namespace menu_testing
