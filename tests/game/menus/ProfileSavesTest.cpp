#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fstream>
#include <iterator>
#include <optional>

#include "SaveFixture.h"
#include "platform/FileSystem.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"

namespace menu_testing {
namespace {

// Saves numbered 0, 7 and 150 for each of three profiles; each describes
// its owner and number.
class ProfileSavesTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeProfiles(3, 1);
    for (int32_t profile = 0; profile < 3; ++profile) {
      for (int32_t number : {0, 7, 150}) {
        WriteSaveFile(Name(profile, number), SaveHeadBytes("arena", 0, Owner(profile, number), ClockAt(10, 0)));
      }
    }
  }

  static std::string Name(int32_t profile, int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "Save%03d%03d.lmp", profile, number);
    return name;
  }
  static std::string Owner(int32_t profile, int32_t number) {
    return "P" + std::to_string(profile) + " N" + std::to_string(number);
  }
};

TEST_F(ProfileSavesTest, RemovingProfileOneDeletesItsSavesAndMovesProfileTwosDown) {
  // As the identity page removes the current profile.
  profiles->RemoveAt(1);
  EXPECT_TRUE(MenuLevel->DeleteProfileSaves(1));
  EXPECT_TRUE(MenuLevel->RenumberSaves(2));
  const std::vector<std::string> expected = {Name(0, 0), Name(0, 7), Name(0, 150),
                                             Name(1, 0), Name(1, 7), Name(1, 150)};
  EXPECT_EQ(SaveFolderNames(), expected);
  for (int32_t number : {0, 7, 150}) {
    EXPECT_EQ(SavedDescription(Name(0, number)), Owner(0, number));
    EXPECT_EQ(SavedDescription(Name(1, number)), Owner(2, number));
  }
}

// Without a current profile the identity page would pass -1, and its
// renumbering would start at 0.
TEST_F(ProfileSavesTest, IndexesNoProfileCanHaveMoveNothing) {
  const std::vector<std::string> before = SaveFolderNames();
  struct tCase {
    bool Delete;
    int32_t Index;
  };
  const tCase cases[] = {{true, -1}, {false, 0}, {false, -1}, {true, 4}, {false, 5}};
  for (const tCase& c : cases) {
    const bool done = c.Delete ? MenuLevel->DeleteProfileSaves(c.Index) : MenuLevel->RenumberSaves(c.Index);
    EXPECT_FALSE(done) << c.Delete << " " << c.Index;
    EXPECT_EQ(SaveFolderNames(), before) << c.Delete << " " << c.Index;
  }
  EXPECT_TRUE(game_testing::LogHas("Saves of profile -1 not deleted: no such profile"));
  EXPECT_TRUE(game_testing::LogHas("Saves not renumbered from profile 0: no such profile"));
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Removing profile 1 stopped by a kill at each step; the next start (the
// profiles read again, then the removal finished) leaves either the
// removal whole or nothing of it, and no profile owns another's saves.
TEST_F(ProfileSavesTest, RemovalCutShortByAKillIsPutRightAtTheNextStart) {
  ASSERT_TRUE(profiles->Save());
  const std::vector<std::string> before = SaveFolderNames();
  const std::vector<std::string> after = {Name(0, 0), Name(0, 7), Name(0, 150),
                                          Name(1, 0), Name(1, 7), Name(1, 150)};
  enum Step { NoteOnly, ProfilesWritten, SavesDeleted, HalfMoved, AllMoved, NoteRemoved };
  for (const Step step : {NoteOnly, ProfilesWritten, SavesDeleted, HalfMoved, AllMoved, NoteRemoved}) {
    SCOPED_TRACE(step);
    MakeProfiles(3, 1);
    profiles->RenameCurrent("SECOND", "TEAM");
    ASSERT_TRUE(profiles->Save());
    const std::optional<std::string> profilesFile = platform::MapFileName(profiles->GetFileName().c_str());
    ASSERT_TRUE(profilesFile);
    const std::string profilesBefore = FileText(*profilesFile);
    profiles->RemoveAt(1);
    ASSERT_TRUE(profiles->CommitRemoval(1));
    if (step == NoteOnly) {
      // Killed after the note, before "Profiles" was replaced.
      std::ofstream(*profilesFile, std::ios::binary | std::ios::trunc) << profilesBefore;
    }
    if (step >= SavesDeleted) {
      ASSERT_TRUE(MenuLevel->DeleteProfileSaves(1));
    }
    if (step == HalfMoved) {
      // One of profile 2's saves moved, the others not yet.
      ASSERT_TRUE(RenameFile(SaveFilePath(Name(2, 0)).c_str(), SaveFilePath("Move001000.lmp").c_str()));
    }
    if (step >= AllMoved) {
      ASSERT_TRUE(MenuLevel->MoveSavesDown(2));
    }
    if (step >= NoteRemoved) {
      profiles->EndRemoval();
    }
    // The next start.
    profiles->Load();
    MenuLevel->FinishProfileRemoval();
    if (step == NoteOnly) {
      EXPECT_EQ(profiles->Profiles->Count, 3);
      EXPECT_EQ(SaveFolderNames(), before);
    } else {
      EXPECT_EQ(profiles->Profiles->Count, 2);
      EXPECT_EQ(SaveFolderNames(), after);
      for (int32_t number : {0, 7, 150}) {
        EXPECT_EQ(SavedDescription(Name(1, number)), Owner(2, number)) << number;
      }
    }
    EXPECT_FALSE(CheckFile(profiles->GetRemovalNoteName().c_str()));
    // The saves as they were, for the next step.
    for (const std::string& name : SaveFolderNames()) {
      RemoveFile(SaveFilePath(name).c_str());
    }
    for (int32_t profile = 0; profile < 3; ++profile) {
      for (int32_t number : {0, 7, 150}) {
        WriteSaveFile(Name(profile, number), SaveHeadBytes("arena", 0, Owner(profile, number), ClockAt(10, 0)));
      }
    }
  }
  // The identity page's remove: "Profiles" holds the removal at once, so a
  // kill right after it changes nothing.
  MakeProfiles(3, 1);
  ASSERT_TRUE(profiles->Save());
  MenuLevel->RemoveProfile();
  profiles->Load();
  MenuLevel->FinishProfileRemoval();
  EXPECT_EQ(profiles->Profiles->Count, 2);
  EXPECT_EQ(SaveFolderNames(), after);
  EXPECT_FALSE(CheckFile(profiles->GetRemovalNoteName().c_str()));
}

}  // namespace
}  // namespace menu_testing
