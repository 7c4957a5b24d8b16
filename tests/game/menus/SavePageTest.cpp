/*
 * Drives the in-game save and load pages through clicks and typed keys over a running
 * single-player level, then checks both the widgets' states and the files left in the save folder.
 * The fixture starts a level from page 6, lets it run one frame, keeps it in `level` and goes back
 * to the menu, so every test starts on the in-game menu with profile 1 of three current.
 * OpenSavePage, PressUntil and RowOf build on the SaveTest helpers ClickOn and Type. page() and
 * FieldText read the save page's widgets. Saves of profile 1 come out as Save001…, with the last
 * three digits taken from the first free number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/menus/YGMenuNotice.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSaveEdit.h"
#include "game/menus/YGSavegameData.h"
#include "game/menus/YGSavegameList.h"
#include "game/menus/YGSavegameListPage.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "tools/LevelArchiveWriter.h"

namespace menu_testing {
namespace {

// The in-game menu over a running single-player level, profile 1 of three
// current.
class SavePageTest : public SaveTest {
 protected:
  // Profiles are made before the level plays so that a profile is current when a test saves.
  // Frames(1) makes the level's FrameCounter non-zero, which the load test relies on to tell this
  // level from a freshly loaded one. Running() is read before BackToMenu, while the level is still
  // the one running.
  void SetUp() override {
    SaveTest::SetUp();
    MakeProfiles(3, 1);
    WriteLevel(DefaultLevel());
    MenuLevel->ShowPage(6);
    ASSERT_TRUE(PlayLevel());
    Frames(1);
    level = Running();
    BackToMenu();
  }

  void BackToMenu() {
    // ExitGame(0) only puts the menu in front: later tests resume this same level with
    // PulseUntilCurrent(level), so it must outlive the trip to the menu.
    MenuLevel->ExitGame(0);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  }

  void OpenSavePage() {
    // Opens the save page from the menu bar and waits for page 10, the page the save tests work
    // on.
    ClickOn(MenuLevel->MenuBar[BarSave]);
    ASSERT_TRUE(PulseUntilPage(10, 20));
  }

  // A button acts once its pressed look has shown.
  template <typename Done>
  bool PressUntil(LumoSprite* button, Done done) {
    // The click alone does not act, so the loop pulses up to 20 times and stops early once done
    // holds. done is checked again on return, so a condition met on the last pulse still counts. A
    // condition that never holds gives false.
    ClickOn(button);
    for (int32_t pulse = 0; pulse < 20 && !done(); ++pulse) {
      Pulse();
    }
    return done();
  }

  // Walks every child of the page's list, skipping nodes that are not rows and rows with no data.
  // FileName is compared exactly, so callers pass the upper-cased name the list stores
  // (SAVE001003.LMP, not Save001003.lmp). Gives null when no shown row matches.
  YGSavegameListPage* RowOf(const char* fileName) {
    for (LumoNode* item = page().List->first; item != nullptr; item = item->next) {
      auto* row = dynamic_cast<YGSavegameListPage*>(item);
      if (row != nullptr && row->Data != nullptr && row->Data->FileName == fileName) {
        return row;
      }
    }
    return nullptr;
  }

  static YGMenuLevel::tSavePageWidgets& page() { return MenuLevel->SavePage; }
  static std::string FieldText() {
    // The buffer starts empty and is turned into a std::string before it goes out of scope.
    char text[LumoEditBox::kTextSize] = "";
    return page().Field->GetText(text);
  }

  YGGameLevel* level = nullptr;
};

// The Action button only animates once the field holds text. Enter saves into the first free
// number of the current profile: Save001000.lmp first, Save001001.lmp on the second round.
TEST_F(SavePageTest, TypingUpperCasesAndEnterSavesIntoTheFirstFreeNumbers) {
  OpenSavePage();
  EXPECT_TRUE(page().Field->Focused);
  EXPECT_FALSE(page().Action->Animating);
  Type("ab 1");
  EXPECT_EQ(FieldText(), "AB 1");
  EXPECT_TRUE(page().Action->Animating);
  EXPECT_TRUE(page().Action->Enabled);
  // The menu switches back to page 6 at once, before any pulse, and the level becomes current a
  // few pulses later.
  Key(13);
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  ASSERT_TRUE(PulseUntilCurrent(level));
  EXPECT_EQ(SavedDescription("Save001000.lmp"), "AB 1");

  // Reopening the page starts with an empty field: typing "x" saves "X", not "AB 1X".
  BackToMenu();
  OpenSavePage();
  Type("x");
  Key(13);
  ASSERT_TRUE(PulseUntilCurrent(level));
  const std::vector<std::string> expected = {"Save001000.lmp", "Save001001.lmp"};
  EXPECT_EQ(SaveFolderNames(), expected);
  EXPECT_EQ(SavedDescription("Save001001.lmp"), "X");
}

// A selected row puts its description in the field and enables Remove. Saving then rewrites that
// row's file instead of taking a new number, and leaves the other save untouched.
TEST_F(SavePageTest, ASelectedRowSavesUnderItsNameAndReplacesTheSaveWhole) {
  WriteSaveFile("Save001000.lmp", SaveHeadBytes("arena", 0, "OLD A", ClockAt(10, 0)));
  WriteSaveFile("Save001003.lmp", SaveHeadBytes("arena", 0, "OLD B", ClockAt(11, 0)));
  OpenSavePage();
  YGSavegameListPage* row = RowOf("SAVE001003.LMP");
  ASSERT_NE(row, nullptr);
  ClickOn(row);
  EXPECT_TRUE(row->Selected);
  EXPECT_EQ(FieldText(), "OLD B");
  EXPECT_TRUE(page().Field->Focused);
  EXPECT_TRUE(page().Remove->Animating);
  EXPECT_TRUE(page().Remove->Enabled);
  EXPECT_TRUE(page().Action->Animating);
  // Five backspaces erase exactly the five characters of "OLD B" before "new" is typed, and the
  // field upper-cases what is typed.
  Type("\b\b\b\b\bnew");
  EXPECT_EQ(FieldText(), "NEW");
  Key(13);
  ASSERT_TRUE(PulseUntilCurrent(level));
  const std::vector<std::string> expected = {"Save001000.lmp", "Save001003.lmp"};
  EXPECT_EQ(SaveFolderNames(), expected);
  EXPECT_EQ(SavedDescription("Save001003.lmp"), "NEW");
  EXPECT_EQ(SavedDescription("Save001000.lmp"), "OLD A");
  // The whole game is in it now, not the old member.
  CompoundHandle archive = OpenCompound(SaveFilePath("Save001003.lmp").c_str(), false);
  ASSERT_NE(archive, nullptr);
  uint32_t offset = 0;
  uint32_t size = 0;
  // LookupCompound gives non-null when the member exists and fills offset and size. A size above 5
  // tells the game's written state apart from the test's small cogito member.
  EXPECT_NE(LookupCompound(archive, "cogito", offset, size), nullptr);
  EXPECT_GT(size, 5u);
  CloseCompound(archive);
}

// The first Escape only empties the field and stays on page 10 with the focus kept. After a pulse
// the menu is still the engine's level. Only a second Escape, with the field already empty,
// resumes the game, and nothing is saved.
TEST_F(SavePageTest, EscapeClearsTheTextThenResumesTheGame) {
  OpenSavePage();
  Type("a");
  Key(27);
  EXPECT_EQ(FieldText(), "");
  EXPECT_TRUE(page().Field->Focused);
  EXPECT_EQ(MenuLevel->CurrentPage, 10);
  Pulse();
  EXPECT_EQ(Engine->Level, MenuLevel);
  Key(27);
  EXPECT_TRUE(PulseUntilCurrent(level));
  EXPECT_TRUE(SaveFolderNames().empty());
}

TEST_F(SavePageTest, RemoveDeletesTheSelectedSaveAndRedrawsTheList) {
  WriteSaveFile("Save001000.lmp", SaveHeadBytes("arena", 0, "FIRST", ClockAt(10, 0)));
  WriteSaveFile("Save001001.lmp", SaveHeadBytes("arena", 0, "SECOND", ClockAt(11, 0)));
  OpenSavePage();
  EXPECT_FALSE(page().Remove->Enabled);
  ClickOn(RowOf("SAVE001000.LMP"));
  // The folder is polled because the delete happens only after the button's pressed look, a few
  // pulses after the click.
  ASSERT_TRUE(PressUntil(page().Remove, [] { return SaveFolderNames().size() == 1; }));
  const std::vector<std::string> expected = {"Save001001.lmp"};
  EXPECT_EQ(SaveFolderNames(), expected);
  EXPECT_EQ(page().List->Count(), 1);
  EXPECT_EQ(RowOf("SAVE001000.LMP"), nullptr);
  EXPECT_NE(RowOf("SAVE001001.LMP"), nullptr);
  EXPECT_FALSE(page().Remove->Animating);
  EXPECT_EQ(page().List->GetSelectedData(), nullptr);
}

TEST_F(SavePageTest, WithoutACurrentProfileNothingIsSaved) {
  // With no current profile, Enter stays on page 10 and only logs. No file name can be formed
  // without a profile.
  profiles->Current = nullptr;
  OpenSavePage();
  Type("a");
  Key(13);
  EXPECT_EQ(MenuLevel->CurrentPage, 10);
  EXPECT_TRUE(SaveFolderNames().empty());
  EXPECT_TRUE(game_testing::LogHas("No current profile: the game is not saved"));
}

TEST_F(SavePageTest, LoadingInAGameLoadsTheSaveIntoIt) {
  // Writes the save directly through the game, bypassing the save page. The load page (page 9)
  // then lists that one file, with its field disabled and its Action idle until a row is chosen.
  ASSERT_TRUE(Game->SaveGame(4, "LOAD ME", "Save001000"));
  ClickOn(MenuLevel->MenuBar[BarInGameLoad]);
  ASSERT_TRUE(PulseUntilPage(9, 20));
  YGMenuLevel::tSavePageWidgets& load = MenuLevel->LoadPage;
  EXPECT_FALSE(load.Action->Animating);
  EXPECT_FALSE(load.Field->Enabled);
  ASSERT_EQ(load.List->Count(), 1);
  auto* row = dynamic_cast<YGSavegameListPage*>(load.List->first);
  ClickOn(row);
  char text[LumoEditBox::kTextSize] = "";
  EXPECT_STREQ(load.Field->GetText(text), "LOAD ME");
  EXPECT_TRUE(load.Action->Animating);
  // The save goes into a new level, one that has not played yet (the level
  // before it played some frames).
  ASSERT_GT(level->FrameCounter, 0u);
  // A running level with FrameCounter 0 can only be a new one, because `level` has already counted
  // frames.
  ASSERT_TRUE(PressUntil(load.Action, [] { return Running() != nullptr && Running()->FrameCounter == 0; }));
  EXPECT_NE(std::string(Game->SavedGame).find("SAVE001000.LMP"), std::string::npos);
  EXPECT_NE(std::string(Game->LevelFile).find("level\\ARENA"), std::string::npos);
  EXPECT_EQ(MenuLevel->ReportValues[0], -1);
  EXPECT_TRUE(PulseUntilRunning());
}

// A save whose file does not read whole (its orders damaged), loaded in a
// game: the game goes on as it was, under the load page, which shows again
// and says so. It was left on the black page it showed for the load.
TEST_F(SavePageTest, ASaveThatDoesNotReadLeavesTheGameAsItWasAndTheLoadPageSaysSo) {
  // WriteSaveFile is called first so that the save folder exists. The ArchiveWriter then rewrites
  // the same path with a sound head, so the list still shows the file. The one-byte "orders"
  // member is the part that does not read.
  WriteSaveFile("Save001000", "");
  {
    ArchiveWriter writer(SaveFilePath("Save001000").c_str());
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.AddBytes("save", SaveHeadBytes("arena", 0, "BROKEN", ClockAt(10, 0))));
    ASSERT_TRUE(writer.AddBytes("cogito", std::string("state")));
    ASSERT_TRUE(writer.AddBytes("orders", std::string("x")));
    ASSERT_TRUE(writer.Close());
  }
  ClickOn(MenuLevel->MenuBar[BarInGameLoad]);
  ASSERT_TRUE(PulseUntilPage(9, 20));
  YGMenuLevel::tSavePageWidgets& load = MenuLevel->LoadPage;
  ASSERT_EQ(load.List->Count(), 1);
  ClickOn(dynamic_cast<YGSavegameListPage*>(load.List->first));
  ASSERT_TRUE(load.Action->Animating);
  // The frame count is recorded before the load so that the test can show the old level did not
  // advance while the load failed.
  const uint32_t frames = level->FrameCounter;
  // Waits for the notice to show, then pulses once more before its text and the page state are
  // checked.
  ASSERT_TRUE(PressUntil(load.Action, [] { return YGMenuNotice::Current()->Shown(); }));
  Pulse();
  EXPECT_NE(YGMenuNotice::Current()->Text().find("saved game could not be loaded"), std::string::npos);
  EXPECT_EQ(MenuLevel->CurrentPage, 9);
  EXPECT_TRUE(load.List->Animating);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
  EXPECT_EQ(Running(), level);
  EXPECT_EQ(level->FrameCounter, frames);
}

TEST_F(SavePageTest, LoadingFromTheMainMenuStartsTheSavesLevelAndContinuesIt) {
  ASSERT_TRUE(Game->SaveGame(2, "FROM MENU", "Save001000"));
  // LeaveGame drops the played level. StartMenu(false, 0, 0, 5) then restarts the menus, which
  // must come up on page 5.
  MenuLevel->LeaveGame();
  // The played level is gone; the one that runs at the end is the save's.
  ASSERT_EQ(GameLevel, nullptr);
  Game->StartMenu(false, 0, 0, 5);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  ASSERT_EQ(MenuLevel->CurrentPage, 5);
  // The level as the season keeps it: "level\<name>" under the start-up
  // folder.
  char program[kMaxPathSize] = "";
  ASSERT_TRUE(GetFolderName(FolderProgram, program));
  CreateFolder((std::string(program) + "level").c_str());
  ASSERT_TRUE(WriteLevelArchive((std::string(program) + "level\\arena.lmp").c_str(), DefaultLevel()));

  ClickOn(MenuLevel->MenuBar[BarLoad]);
  ASSERT_TRUE(PulseUntilPage(9, 20));
  YGMenuLevel::tSavePageWidgets& load = MenuLevel->LoadPage;
  ASSERT_EQ(load.List->Count(), 1);
  ClickOn(dynamic_cast<YGSavegameListPage*>(load.List->first));
  // Loading from the main menu ends on page 6, in single-player mode 2.
  ASSERT_TRUE(PressUntil(load.Action, [] { return MenuLevel->CurrentPage == 6; }));
  EXPECT_EQ(MenuLevel->GameMode, 2);
  EXPECT_TRUE(Game->SinglePlayer);
  // The game reads the level's name back from the save as it was written.
  EXPECT_STREQ(Game->LevelName, "arena");
  EXPECT_EQ(std::string(Game->LevelFile), std::string(program) + "level\\ARENA");
  EXPECT_NE(std::string(Game->SavedGame).find("SAVE001000.LMP"), std::string::npos);
  ASSERT_TRUE(PulseUntilRunning(40));
}

}  // namespace
}  // namespace menu_testing
