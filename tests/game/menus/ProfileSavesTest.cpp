#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SaveFixture.h"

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

}  // namespace
}  // namespace menu_testing
