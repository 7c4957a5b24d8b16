/*
 * Checks how the menu level lists level archives. WriteLevelListArchive puts "mp" archives into
 * the program folder's "mplevels" folder, and FillLevelList, called only after they exist, builds
 * rows in the file list cell. Rows reads those rows back in order so their titles, numbers, file
 * names, places and click selection can be checked.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGFileListPage.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace menu_testing {
namespace {

std::string LevelsFolder() {
  char path[kMaxPathSize] = "";
  // A failed lookup is recorded as a failure, but the test goes on with "mplevels" returned alone.
  EXPECT_TRUE(GetFolderName(FolderProgram, path));
  return std::string(path) + "mplevels";
}

void WriteLevelListArchive(int32_t number, const std::vector<std::pair<std::string, std::string>>& members) {
  CreateFolder(LevelsFolder().c_str());
  ArchiveWriter writer((LevelsFolder() + "\\mp" + std::to_string(number) + ".lmp").c_str());
  // A fatal assertion in a void helper only returns from the helper, so a failed open or member
  // leaves the archive unfinished while the test carries on.
  ASSERT_TRUE(writer.IsOpen());
  for (const auto& [name, bytes] : members) {
    ASSERT_TRUE(writer.AddBytes(name.c_str(), bytes));
  }
  ASSERT_TRUE(writer.Close());
}

std::vector<YGFileListPage*> Rows() {
  std::vector<YGFileListPage*> rows;
  // Only YGFileListPage children count, taken in the cell's own order through first and next.
  for (LumoNode* item = MenuLevel->FileListCell->first; item != nullptr; item = item->next) {
    if (auto* row = dynamic_cast<YGFileListPage*>(item)) {
      rows.push_back(row);
    }
  }
  return rows;
}

using LevelListTest = SaveTest;

TEST_F(LevelListTest, ListsSevenArchivesWithTheirTitles) {
  const std::string longTitle(2000, 'a');
  WriteLevelListArchive(0, {{"save", SaveHeadBytes("Saved one", 2, "X", ClockAt(1, 0))}, {"cogito", "x"}});
  WriteLevelListArchive(1, {{"level", "Title\r\n\r\n128 128 128\r\n"}});
  WriteLevelListArchive(2, {{"map", "no title here"}});
  WriteLevelListArchive(3, {{"level", "Title\r\n" + longTitle + "\r\n"}});
  for (int32_t number = 4; number <= 9; ++number) {
    WriteLevelListArchive(number, {{"level", "Title\r\nLevel " + std::to_string(number) + "\r\n"}});
  }
  MenuLevel->FillLevelList("mplevels", "mp");
  const std::vector<YGFileListPage*> rows = Rows();
  ASSERT_EQ(rows.size(), 7u);
  // Archive 1's empty title line gives "<NO NAME>", and archive 2, with no "level" member, shows
  // its file name without ".lmp". Archives 7 to 9 are left out.
  const std::string expected[7] = {"SAVED ONE", "<NO NAME>", "mp2", longTitle, "LEVEL 4", "LEVEL 5", "LEVEL 6"};
  for (size_t index = 0; index < rows.size(); ++index) {
    std::string title = expected[index];
    for (char& character : title) {
      character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    // The cut matters only for row 3, whose 2000-character title is expected as its first 259
    // characters.
    EXPECT_EQ(rows[index]->ThirdText, title.substr(0, 259)) << index;
    EXPECT_EQ(rows[index]->Number, static_cast<int32_t>(index));
    EXPECT_EQ(rows[index]->SecondText, "mp" + std::to_string(index) + ".lmp");
    // Rows stack 14 pixels apart, so row 3 sits at 42.
    EXPECT_EQ(rows[index]->Top, static_cast<int32_t>(index) * 14);
  }
  EXPECT_EQ(std::string(rows[3]->ThirdText).size(), 259u);
  EXPECT_TRUE(MenuLevel->FileListCell->Animating);

  // Filled again, the old rows go.
  MenuLevel->FillLevelList("mplevels", "mp");
  EXPECT_EQ(Rows().size(), 7u);
}

TEST_F(LevelListTest, AClickOnTheServersLevelPageSelectsAndShowsTheSettingsPage) {
  WriteLevelListArchive(0, {{"level", "Title\r\nFirst\r\n"}});
  WriteLevelListArchive(1, {{"level", "Title\r\nSecond\r\n"}});
  MenuLevel->ShowPage(16);
  MenuLevel->FillLevelList("mplevels", "mp");
  // Nothing is selected before a click, so the cell gives a null text.
  EXPECT_EQ(MenuLevel->FileListCell->GetSelectedSecondText(), nullptr);
  ClickOn(Rows()[1]);
  EXPECT_EQ(MenuLevel->CurrentPage, 17);
  EXPECT_TRUE(Rows()[1]->Selected);
  EXPECT_STREQ(MenuLevel->GetSelectedFileName(), "mp1.lmp");
  EXPECT_STREQ(MenuLevel->GetSelectedPath(), (LevelsFolder() + "\\mp1.lmp").c_str());
  EXPECT_EQ(MenuLevel->FileListCell->GetSelectedNumber(), 1);
  EXPECT_STREQ(MenuLevel->FileListCell->GetSelectedThirdText(), "SECOND");
}

}  // namespace
}  // namespace menu_testing
