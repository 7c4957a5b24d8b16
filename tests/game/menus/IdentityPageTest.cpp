#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "SaveFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGGameNetwork.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGIconPage.h"
#include "game/menus/YGMenuIDColorButton.h"
#include "game/menus/YGMenuIDConfirmButton.h"
#include "game/menus/YGMenuIDCreateButton.h"
#include "game/menus/YGMenuIDEdit.h"
#include "game/menus/YGMenuIDIconButton.h"
#include "game/menus/YGMenuIDRemoveButton.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGProfileListPage.h"
#include "platform/Testing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/Graphics.h"
#include "runtime/Input.h"
#include "support/TempFolder.h"

namespace menu_testing {
namespace {

// The identity page at 800 x 600 on media of the test's own: the list
// font's glyphs (black blocks, 4 pixels wide), the page's button faces,
// 24 shirts and a "dteam" badge, and a "Logos" folder with the team
// bitmaps "Team00" to "Team03", of which "Team02" is 50 x 50.
class IdentityPageTest : public MenuTest {
 protected:
  static constexpr int32_t kArrowSide = 12;

  static void WriteIdentityMedia() {
    char name[32];
    for (uint32_t code = 37; code <= 96; ++code) {
      std::snprintf(name, sizeof name, "MFF7Z%02X", code);
      WritePicture(name, tPicture::Filled(4, 6, Rgb(0, 0, 0)));
    }
    tPicture face = tPicture::Filled(kFaceWidth, kFaceHeight, Rgb(255, 255, 255));
    for (const char* button : {"mnidcre", "mnidrem", "mnidbtconf"}) {
      WritePicture(button, face);
    }
    tPicture arrow = tPicture::Filled(kArrowSide, kArrowSide, Rgb(255, 255, 255));
    for (const char* button : {"mnmbtscrupC", "mnmbtscrdoC", "mnbscrl", "mnbscrr"}) {
      WritePicture(button, arrow);
    }
    for (int32_t shirt = 0; shirt < 24; ++shirt) {
      std::snprintf(name, sizeof name, "mnshirt%02d", static_cast<int>(shirt));
      WritePicture(name, tPicture::Filled(20, 20, Rgb(static_cast<uint8_t>(10 * shirt), 0, 0)));
    }
    WritePicture("dteam", tPicture::Filled(98, 98, Rgb(0, 0, 250)));
    std::filesystem::create_directories(testing_support::TestFolder() / "Logos");
    for (int32_t team = 0; team < 4; ++team) {
      const int32_t side = team == 2 ? 50 : 98;
      std::snprintf(name, sizeof name, "Logos/Team%02d", static_cast<int>(team));
      WritePicture(name, tPicture::Filled(side, side, Rgb(0, static_cast<uint8_t>(50 * team + 20), 0)));
    }
  }

  // The menus started with the profiles and shown on the identity page.
  bool OpenIdentityPage(int32_t profiles = 1) {
    WriteIdentityMedia();
    if (!StartMenus(800, profiles)) {
      return false;
    }
    Key(13);
    if (!PulseUntilPage(2, 5)) {
      return false;
    }
    Key(27);
    if (profiles > 0) {
      if (!PulseUntilPage(5, 5)) {
        return false;
      }
      MenuLevel->ShowPage(11);
    }
    return PulseUntilPage(11, 5);
  }

  static YGMenuLevel::tIdentityWidgets& Page() { return MenuLevel->Identity; }
  static YGProfileList& List() { return *MenuLevel->ProfileList; }
  static YGProfileData* Current() { return List().GetCurrent(); }
  static YGProfileData* ProfileAt(int32_t index) { return static_cast<YGProfileData*>(List().Profiles->At(index)); }

  // The middle of the widget on the screen.
  static void Centre(LumoSprite* sprite, int32_t& x, int32_t& y) {
    const LumoCell* cell = sprite->Cell();
    x = (cell != nullptr ? cell->Left - cell->OffsetX : 0) + sprite->Left + std::max(sprite->ActualWidth, 2) / 2;
    y = (cell != nullptr ? cell->Top - cell->OffsetY : 0) + sprite->Top + std::max(sprite->ActualHeight, 2) / 2;
  }

  // A click apart from any earlier one (two close clicks are a double
  // click), after a pulse that gives widgets shown since their place.
  void ClickOn(LumoSprite* sprite) {
    Pulse();
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    int32_t x = 0;
    int32_t y = 0;
    Centre(sprite, x, y);
    MouseTo(x, y);
    Click(x, y);
  }

  // A press button's action runs after its click's feedback.
  void Press(LumoSprite* button, const std::function<bool()>& done) {
    ClickOn(button);
    for (int32_t pulse = 0; pulse < 20 && !done(); ++pulse) {
      Pulse();
    }
  }

  // A repeat button held down for that many frames, then let go.
  void Hold(LumoSprite* button, int32_t frames) {
    Pulse();
    int32_t x = 0;
    int32_t y = 0;
    Centre(button, x, y);
    MouseTo(x, y);
    Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
    for (int32_t frame = 0; frame < frames; ++frame) {
      Pulse();
    }
    Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
    MouseTo(20, 580);
  }

  static void Type(const std::string& text) {
    for (char character : text) {
      Send({platform::MessageKind::Character, static_cast<uint8_t>(character), 0, 0, 0});
    }
  }

  // Clears the box and types into it.
  void TypeInto(YGMenuIDEdit* field, const std::string& text) {
    ClickOn(field);
    ASSERT_TRUE(field->Focused);
    field->SetText(nullptr);
    Type(text);
  }

  // The "Profiles" file as a list read back from it.
  static std::unique_ptr<YGProfileList, tObjectDestroyer> ReadProfilesFile() {
    std::unique_ptr<YGProfileList, tObjectDestroyer> read(new YGProfileList);
    std::string name = "C:" + (testing_support::TestFolder() / "Profiles").string();
    for (char& character : name) {
      character = character == '/' ? '\\' : character;
    }
    read->SetFileName(name);
    read->Load();
    return read;
  }

  static std::string GraphicFolder() {
    char folder[kMaxPathSize] = "";
    GetFolderName(FolderGraphic, folder);
    return folder;
  }

  static const char* TeamPicture() {
    const YGIconPage* page = Page().TeamPage;
    return page != nullptr && page->Background != nullptr ? page->Background->Name : "";
  }
};

TEST_F(IdentityPageTest, FirstStartMakesAProfileOnTheIdentityPageWithTheNameBoxFocused) {
  ASSERT_TRUE(OpenIdentityPage(0));
  ASSERT_EQ(List().Profiles->Count, 1);
  YGProfileData* profile = ProfileAt(0);
  EXPECT_EQ(Current(), profile);
  EXPECT_STREQ(profile->PlayerName, "ROZAV");
  EXPECT_STREQ(profile->TeamName, "FC YOBBOZERS");
  EXPECT_TRUE(Page().PlayerField->Focused);
  EXPECT_FALSE(Page().TeamField->Focused);
  EXPECT_TRUE(MenuLevel->TypingFocused());
  EXPECT_STREQ(Page().PlayerField->Text.data(), "ROZAV");
  EXPECT_STREQ(Page().TeamField->Text.data(), "FC YOBBOZERS");
  // The page is up, the way on is open and the main menu bar is not.
  EXPECT_TRUE(Page().Confirm->Animating);
  EXPECT_TRUE(Page().Confirm->Enabled);
  EXPECT_TRUE(Page().Remove->Enabled);
  EXPECT_TRUE(Page().ShirtPage->Animating);
  EXPECT_TRUE(Page().TeamPage->Animating);
  EXPECT_TRUE(MenuLevel->MenuBar[BarIdentify]->Held);
  EXPECT_FALSE(MenuLevel->MenuBar[BarLoad]->Enabled);
  int32_t rows = 0;
  List().VisitItems([&rows](LumoNode* item) {
    rows += dynamic_cast<YGProfileListPage*>(item) != nullptr ? 1 : 0;
    return false;
  });
  EXPECT_EQ(rows, 1);
  // Leaving the page hides its widgets.
  MenuLevel->ShowPage(5);
  EXPECT_FALSE(Page().PlayerField->Animating);
  EXPECT_FALSE(Page().TeamPage->Animating);
  EXPECT_FALSE(List().Animating);
  EXPECT_FALSE(MenuLevel->TypingFocused());
}

// The identity page shows which of the menu bar's buttons work on it: those
// that do nothing there (every one but the held identity button, until the
// page is confirmed) show their disabled face, the face's black in the menu
// colour at the disabled alpha over the backdrop, not the bare backdrop a
// working button shows; a click on one leaves the page as it is. The main
// menu shows them again as working buttons.
TEST_F(IdentityPageTest, TheMenuBarsButtonsThatDoNothingOnThePageLookDisabled) {
  ASSERT_TRUE(OpenIdentityPage(0));
  MouseTo(20, 580);
  Pulse();
  const auto presented = [](const YGMenuPButton& button) {
    // The face's black half, away from its magenta corner.
    return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), button.Left + 10,
                                             button.Top + kFaceHeight - 3);
  };
  const uint32_t backdrop = GetColor(0, 0, 120);
  int32_t inert = 0;
  for (int32_t index = kMainBarFirst; index < kMainBarFirst + kBarSetSize; ++index) {
    YGMenuPButton* button = MenuLevel->MenuBar[index];
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->FaceName);
    ASSERT_TRUE(button->Animating);
    if (index == BarIdentify) {
      EXPECT_TRUE(button->Held);
      continue;
    }
    EXPECT_FALSE(button->Enabled);
    ++inert;
    EXPECT_EQ(button->SequenceList, button->Faces[YGMenuPButton::FaceDisabled]);
    EXPECT_NE(presented(*button), backdrop);
    ClickOn(button);
    for (int32_t pulse = 0; pulse < 10; ++pulse) {
      Pulse();
    }
    EXPECT_EQ(MenuLevel->CurrentPage, 11);
  }
  EXPECT_EQ(inert, kBarSetSize - 1);
  // Confirmed, the page leads to the main menu, where the bar works.
  Press(Page().Confirm, [] { return MenuLevel->CurrentPage == 5; });
  ASSERT_EQ(MenuLevel->CurrentPage, 5);
  MouseTo(20, 580);
  Pulse();
  for (const int32_t index : {BarRumble, BarLoad, BarOptions, BarExit}) {
    EXPECT_TRUE(MenuLevel->MenuBar[index]->Enabled) << index;
    EXPECT_EQ(presented(*MenuLevel->MenuBar[index]), backdrop) << index;
  }
  // The riot button never works: it looks so on every page.
  EXPECT_FALSE(MenuLevel->MenuBar[BarRiot]->Enabled);
  EXPECT_NE(presented(*MenuLevel->MenuBar[BarRiot]), backdrop);
}

// An Escape lets the name box go (one pressed too many to skip the start,
// say), and a click on a button of the menu bar that does nothing on the
// page takes no focus: what the player types then still goes to the name
// box, whose offered name it replaces, whichever inert button was clicked.
// With a box focused, typing stays in it.
TEST_F(IdentityPageTest, TypingAfterAnEscapeAndAClickOnAnInertButtonReplacesTheOfferedName) {
  ASSERT_TRUE(OpenIdentityPage(0));
  YGMenuIDEdit* field = Page().PlayerField;
  for (int32_t index = kMainBarFirst; index < kMainBarFirst + kBarSetSize; ++index) {
    YGMenuPButton* button = MenuLevel->MenuBar[index];
    ASSERT_NE(button, nullptr);
    if (index == BarIdentify) {
      continue;
    }
    SCOPED_TRACE(button->FaceName);
    field->SetText("ROZAV");
    if (!field->Focused) {
      MenuLevel->FocusNameField(false);
    }
    ASSERT_TRUE(field->WholeSelected);
    Key(27);
    ASSERT_FALSE(field->Focused);
    ClickOn(button);
    for (int32_t pulse = 0; pulse < 5; ++pulse) {
      Pulse();
    }
    Type("ann");
    EXPECT_TRUE(field->Focused);
    EXPECT_STREQ(field->Text.data(), "ANN");
  }
  EXPECT_FALSE(Page().TeamField->Focused);
  // The team box focused takes what is typed.
  TypeInto(Page().TeamField, "reds");
  EXPECT_STREQ(Page().TeamField->Text.data(), "REDS");
  EXPECT_STREQ(field->Text.data(), "ANN");
}

// On a first start the Space that ends the intro leads to the identity
// page with the new profile's name box focused: its character is not typed
// there. The default name shows selected, and what the player types
// replaces it.
TEST_F(IdentityPageTest, TheKeyThatEndsTheIntroIsNotTypedAndTypingReplacesTheDefaultName) {
  WriteIdentityMedia();
  WriteIntro(100);
  ASSERT_TRUE(StartMenus(800, 0));
  Key(13);
  ASSERT_TRUE(PulseUntilPage(2, 5));
  Pulse();
  Key(13);
  ASSERT_TRUE(PulseUntilPage(3, 5));
  Pulse();
  constexpr uint32_t kSpace = 32;
  Send({platform::MessageKind::KeyDown, kSpace, 0, 0, 0});
  Send({platform::MessageKind::Character, kSpace, 0, 0, 0});
  Pulse();
  Send({platform::MessageKind::KeyUp, kSpace, 0, 0, 0});
  ASSERT_TRUE(PulseUntilPage(11, 5));
  YGMenuIDEdit* field = Page().PlayerField;
  ASSERT_TRUE(field->Focused);
  EXPECT_STREQ(field->Text.data(), "ROZAV");
  EXPECT_TRUE(field->WholeSelected);
  Type("ann");
  EXPECT_STREQ(field->Text.data(), "ANN");
  EXPECT_FALSE(field->WholeSelected);
  Key(13);
  EXPECT_STREQ(Current()->PlayerName, "ANN");
  // A press that gives the box the focus selects the default name again; a
  // second one places the caret, and typing then appends.
  field->SetText("ROZAV");
  ClickOn(field);
  ASSERT_TRUE(field->Focused);
  EXPECT_TRUE(field->WholeSelected);
  ClickOn(field);
  EXPECT_FALSE(field->WholeSelected);
  Key(35);  // End
  Type("X");
  EXPECT_STREQ(field->Text.data(), "ROZAVX");
}

// On a first start the page offers a profile, listed under the default
// name, whose name is the player's to type: the name typed shows in its row
// as it is typed, so the row is seen to be the profile being made. The
// profile takes the name when the names are applied.
TEST_F(IdentityPageTest, TheOfferedProfilesRowShowsTheNameAsItIsTyped) {
  ASSERT_TRUE(OpenIdentityPage(0));
  YGMenuIDEdit* field = Page().PlayerField;
  ASSERT_TRUE(field->Focused);
  // The list font's glyphs are 4 pixels wide: where the row's caret ends
  // tells how long the name it shows is.
  const auto shown = [this] {
    // The box draws its text anew at its next frame.
    for (int32_t pulse = 0; pulse < 5; ++pulse) {
      Pulse();
    }
    YGProfileListPage* row = List().RowOf(Current());
    EXPECT_NE(row, nullptr);
    EXPECT_TRUE(row == nullptr || row->NamePage != nullptr);
    return row != nullptr && row->NamePage != nullptr ? row->NamePage->CaretX : -1;
  };
  const int32_t offered = shown();  // "ROZAV"
  Type("yo");
  const int32_t two = shown();
  EXPECT_LT(two, offered);
  Type("bbo");
  EXPECT_EQ(shown(), offered);
  EXPECT_STREQ(Current()->PlayerName, "ROZAV");
  // Nothing typed: the row shows the name the profile would be given.
  for (int32_t character = 0; character < 5; ++character) {
    Send({platform::MessageKind::Character, YGMenuIDEdit::kBackspaceCode, 0, 0, 0});
  }
  EXPECT_STREQ(field->Text.data(), "");
  EXPECT_EQ(shown(), offered);
  Type("yob");
  const int32_t three = shown();
  EXPECT_GT(three, two);
  EXPECT_LT(three, offered);
  Key(13);
  EXPECT_STREQ(Current()->PlayerName, "YOB");
  EXPECT_EQ(shown(), three);
}

TEST_F(IdentityPageTest, NamesAreStoredWithoutTrailingBlanks) {
  ASSERT_TRUE(OpenIdentityPage());
  TypeInto(Page().PlayerField, "yob  ");
  Key(13);
  EXPECT_STREQ(Current()->PlayerName, "YOB");
  TypeInto(Page().TeamField, "ultras ");
  Key(13);
  EXPECT_STREQ(Current()->TeamName, "ULTRAS");
}

TEST_F(IdentityPageTest, TypedNamesAreUpperCasedAndStoredAsTheProfilesRulesSay) {
  ASSERT_TRUE(OpenIdentityPage());
  YGMenuIDEdit* field = Page().PlayerField;
  TypeInto(field, "rozav");
  EXPECT_STREQ(field->Text.data(), "ROZAV");
  // Drawn one pixel down in its one line, the text stays whole frame after
  // frame.
  Pulse();
  Pulse();
  EXPECT_STREQ(field->Text.data(), "ROZAV");
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"", "ROZAV"}, {"AB", "LAMER"}, {" ABC", "LAMER"}, {"A B C", "A B C"}, {"yob 1", "YOB 1"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("typed \"") + test.typed + "\"");
    TypeInto(field, test.typed);
    Key(13);
    EXPECT_STREQ(Current()->PlayerName, test.stored);
    EXPECT_STREQ(Current()->TeamName, "FC YOBBOZERS");
    EXPECT_FALSE(field->Focused);
  }
  // 31 characters at most: the names travel in chat lines.
  TypeInto(field, std::string(40, 'x'));
  EXPECT_EQ(field->TextLength(), YGMenuIDEdit::kNameLength);
  Key(27);
  EXPECT_FALSE(field->Focused);
  EXPECT_STREQ(Current()->PlayerName, "YOB 1");
}

TEST_F(IdentityPageTest, AChangedNameMovesTheFocusToTheTeamBoxAndTheTeamBoxThenLetsGo) {
  ASSERT_TRUE(OpenIdentityPage());
  TypeInto(Page().PlayerField, "NEWNAME");
  Key(13);
  EXPECT_STREQ(Current()->PlayerName, "NEWNAME");
  EXPECT_FALSE(Page().PlayerField->Focused);
  EXPECT_TRUE(Page().TeamField->Focused);
  Type("X");
  Key(13);
  EXPECT_STREQ(Current()->TeamName, "FC YOBBOZERSX");
  EXPECT_FALSE(Page().TeamField->Focused);
  // The same name again is no change: the box just lets go.
  TypeInto(Page().PlayerField, "NEWNAME");
  Key(13);
  EXPECT_FALSE(Page().PlayerField->Focused);
  EXPECT_FALSE(Page().TeamField->Focused);
}

// The box applies the names to the profile it was focused for, and only
// while that one is still current.
TEST_F(IdentityPageTest, EnterAppliesNothingOnceAnotherProfileIsCurrent) {
  ASSERT_TRUE(OpenIdentityPage(2));
  TypeInto(Page().PlayerField, "KEPT");
  List().Current = ProfileAt(0);
  Key(13);
  EXPECT_FALSE(Page().PlayerField->Focused);
  EXPECT_STREQ(ProfileAt(0)->PlayerName, "PLAYER1");
  EXPECT_STREQ(ProfileAt(1)->PlayerName, "PLAYER2");
}

TEST_F(IdentityPageTest, ColourArrowsStepPastTheOtherColourStoreBothAndShowThePageAgain) {
  ASSERT_TRUE(OpenIdentityPage());
  YGMenuIDColorButton* mainUp = Page().Colours[0];
  struct Case {
    int32_t menu;
    int32_t main;
  };
  // From main colour 0 one step up (-1) gives 8, unless 8 is the menu's.
  const Case cases[] = {{4, 8}, {8, 7}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.menu);
    MenuLevel->SetColours(0, test.menu);
    Hold(mainUp, 1);
    EXPECT_EQ(MenuLevel->MainColourIndex, test.main);
    EXPECT_EQ(Current()->MainColor, test.main);
    EXPECT_EQ(Current()->MenuColor, test.menu);
    // Shown again: the boxes' accent follows the new colours.
    EXPECT_EQ(MenuLevel->CurrentPage, 11);
    EXPECT_TRUE(Page().PlayerField->Animating);
    const sRGB accent = MenuAccentColour();
    EXPECT_EQ(ConvertRGB(Page().PlayerField->AccentColour), ConvertRGB(accent));
  }
  // Held, the arrow steps on the next frame and then every fourth: three
  // steps in nine frames, the other colour skipped.
  MenuLevel->SetColours(4, 3);
  Hold(Page().Colours[3], 9);  // menu colour down (+1): 5, 6, 7
  EXPECT_EQ(MenuLevel->MenuColourIndex, 7);
  Hold(Page().Colours[1], 9);  // main colour down: 5, 6, 8
  EXPECT_EQ(MenuLevel->MainColourIndex, 8);
  EXPECT_EQ(Current()->MainColor, 8);
  EXPECT_EQ(Current()->MenuColor, 7);
}

TEST_F(IdentityPageTest, ShirtArrowsStopAtTheEnds) {
  ASSERT_TRUE(OpenIdentityPage());
  YGMenuIDIconButton* left = Page().Badges[0];
  YGMenuIDIconButton* right = Page().Badges[1];
  EXPECT_EQ(MenuLevel->ShirtIndex, 0);
  EXPECT_FALSE(left->Enabled);
  MenuLevel->StepBadge(0, -1);
  EXPECT_EQ(MenuLevel->ShirtIndex, 0);
  EXPECT_FALSE(left->Enabled);
  Hold(right, 1);
  EXPECT_EQ(MenuLevel->ShirtIndex, 1);
  EXPECT_TRUE(left->Enabled);
  EXPECT_EQ(Current()->PlayerIcon, 1);
  EXPECT_STREQ(Page().ShirtPage->Background->Name, "mnshirt01");
  MenuLevel->ShowBadges(22, MenuLevel->TeamIndex);
  List().SetIcons(22, MenuLevel->TeamIndex);
  Hold(right, 1);
  EXPECT_EQ(MenuLevel->ShirtIndex, 23);
  EXPECT_FALSE(right->Enabled);
  MenuLevel->StepBadge(1, 1);
  EXPECT_EQ(MenuLevel->ShirtIndex, 23);
  EXPECT_STREQ(Page().ShirtPage->Background->Name, "mnshirt23");
}

// A quick click, let go before the frame after the press, steps the badge
// once, as a hold of one frame does.
TEST_F(IdentityPageTest, AQuickClickOnAnArrowStepsOnce) {
  ASSERT_TRUE(OpenIdentityPage());
  ASSERT_EQ(MenuLevel->ShirtIndex, 0);
  ClickOn(Page().Badges[1]);
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_EQ(MenuLevel->ShirtIndex, 1);
  EXPECT_EQ(Current()->PlayerIcon, 1);
  const int32_t colour = MenuLevel->MainColourIndex;
  ClickOn(Page().Colours[1]);  // main colour down
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_NE(MenuLevel->MainColourIndex, colour);
}

// Team badges up to "Team03"; "Team02" is not 98 x 98: it shows "dteam",
// names the team "YOBBOZERS INC." and is stepped past.
TEST_F(IdentityPageTest, TeamArrowsStepThroughTheLogosFolderAndNameTheTeam) {
  ASSERT_TRUE(OpenIdentityPage());
  const std::string graphicFolder = GraphicFolder();
  EXPECT_EQ(MenuLevel->TeamMaximum, 3);
  EXPECT_EQ(MenuLevel->TeamIndex, 0);
  YGMenuIDIconButton* left = Page().Badges[2];
  YGMenuIDIconButton* right = Page().Badges[3];
  EXPECT_FALSE(left->Enabled);
  // The profile keeps the badge asked for: shown again, it is none again.
  struct Step {
    int32_t team;
    int32_t stored;
    const char* picture;
    const char* teamName;
  };
  const Step steps[] = {
      {1, 1, "team01", "ROZAV BOYS"}, {-1, 2, "dteam", "YOBBOZERS INC."}, {3, 3, "team03", "EVIL SIDE"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.picture);
    Hold(right, 1);
    EXPECT_EQ(MenuLevel->TeamIndex, step.team);
    EXPECT_EQ(Current()->TeamIcon, step.stored);
    EXPECT_STREQ(TeamPicture(), step.picture);
    EXPECT_STREQ(Current()->TeamName, step.teamName);
    EXPECT_STREQ(Page().TeamField->Text.data(), step.teamName);
    EXPECT_EQ(MenuLevel->OwnPicture, Page().TeamPage->Graphic);
    EXPECT_EQ(GraphicFolder(), graphicFolder);
    EXPECT_TRUE(left->Enabled);
  }
  EXPECT_FALSE(right->Enabled);
  Hold(left, 1);
  EXPECT_EQ(MenuLevel->TeamIndex, -1);
  Hold(left, 1);
  EXPECT_EQ(MenuLevel->TeamIndex, 1);
  EXPECT_STREQ(Current()->TeamName, "ROZAV BOYS");
  EXPECT_EQ(GraphicFolder(), graphicFolder);
}

TEST_F(IdentityPageTest, WithoutTeamBitmapsTheBadgeIsNoneAndBothTeamArrowsAreOff) {
  WriteIdentityMedia();
  std::filesystem::remove_all(testing_support::TestFolder() / "Logos");
  ASSERT_TRUE(StartMenus(800, 1));
  const std::string graphicFolder = GraphicFolder();
  MenuLevel->ShowPage(11);
  EXPECT_EQ(MenuLevel->TeamMaximum, -1);
  EXPECT_EQ(MenuLevel->TeamIndex, -1);
  EXPECT_STREQ(TeamPicture(), "dteam");
  EXPECT_FALSE(Page().Badges[2]->Enabled);
  EXPECT_FALSE(Page().Badges[3]->Enabled);
  EXPECT_EQ(GraphicFolder(), graphicFolder);
}

TEST_F(IdentityPageTest, ConfirmWritesTheProfilesSelectsTheSeasonAndShowsTheMainMenu) {
  ASSERT_TRUE(OpenIdentityPage());
  Current()->MaximumSeason = 3;
  TypeInto(Page().PlayerField, "CONFIRMED");
  Press(Page().Confirm, [] { return MenuLevel->CurrentPage == 5; });
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_EQ(MenuLevel->SeasonMaximum, 3);
  EXPECT_EQ(MenuLevel->GameMode, 3);
  auto read = ReadProfilesFile();
  ASSERT_NE(read->GetCurrent(), nullptr);
  EXPECT_STREQ(read->GetCurrent()->PlayerName, "CONFIRMED");
  EXPECT_EQ(read->GetCurrent()->MaximumSeason, 3);
  // The team badge is the player's own picture of a game.
  ShowBotLogo(0);
  ASSERT_NE(PubMarkers(), nullptr);
  ASSERT_NE(Page().TeamPage, nullptr);
  EXPECT_EQ(PubMarkers()->Emblem(1), Page().TeamPage->Graphic);
  EXPECT_EQ(MenuLevel->OwnPicture, Page().TeamPage->Graphic);
}

TEST_F(IdentityPageTest, CreateSelectsANewProfileAndRowsSelectAndFocus) {
  ASSERT_TRUE(OpenIdentityPage(2));
  Press(Page().Create, [] { return List().Profiles->Count == 3; });
  ASSERT_EQ(List().Profiles->Count, 3);
  EXPECT_EQ(Current(), ProfileAt(2));
  EXPECT_TRUE(Page().PlayerField->Focused);
  EXPECT_STREQ(Page().PlayerField->Text.data(), "ROZAV");
  YGProfileListPage* first = List().RowOf(ProfileAt(0));
  ASSERT_NE(first, nullptr);
  Page().PlayerField->Leave(nullptr);
  // A click selects the row's profile and shows its names.
  ClickOn(first);
  EXPECT_EQ(Current(), ProfileAt(0));
  EXPECT_STREQ(Page().PlayerField->Text.data(), "PLAYER1");
  EXPECT_FALSE(Page().PlayerField->Focused);
  // A double click sends the player to the name box.
  first = List().RowOf(ProfileAt(0));
  ASSERT_NE(first, nullptr);
  int32_t x = 0;
  int32_t y = 0;
  Pulse();
  Centre(first, x, y);
  Click(x, y);
  Click(x, y);
  EXPECT_TRUE(Page().PlayerField->Focused);
}

// Selecting a profile shows its own badges and names: a team name the
// player typed is not replaced by the badge's.
TEST_F(IdentityPageTest, SelectingAProfileShowsItsBadgesAndKeepsItsTeamName) {
  ASSERT_TRUE(OpenIdentityPage(2));
  YGProfileData* first = ProfileAt(0);
  first->PlayerIcon = 5;
  first->TeamIcon = 3;
  first->SetTeamName("MY CREW");
  ClickOn(List().RowOf(first));
  ASSERT_EQ(Current(), first);
  EXPECT_EQ(MenuLevel->ShirtIndex, 5);
  EXPECT_EQ(MenuLevel->TeamIndex, 3);
  EXPECT_STREQ(Page().ShirtPage->Background->Name, "mnshirt05");
  EXPECT_STREQ(TeamPicture(), "team03");
  EXPECT_STREQ(first->TeamName, "MY CREW");
  EXPECT_STREQ(Page().TeamField->Text.data(), "MY CREW");
  EXPECT_EQ(MenuLevel->OwnPicture, Page().TeamPage->Graphic);
}

class IdentitySavesTest : public IdentityPageTest {};

TEST_F(IdentitySavesTest, RemovingTheSecondOfThreeGivesTheThirdsSavesToTheSecond) {
  ASSERT_TRUE(OpenIdentityPage(3));
  WriteSaveFile("Save000000.lmp", "");
  WriteSaveFile("Save001000.lmp", "");
  WriteSaveFile("Save002000.lmp", "");
  WriteSaveFile("Save002001.lmp", "");
  YGProfileData* third = ProfileAt(2);
  List().SelectProfile(ProfileAt(1));
  Press(Page().Remove, [] { return List().Profiles->Count == 2; });
  ASSERT_EQ(List().Profiles->Count, 2);
  EXPECT_EQ(ProfileAt(1), third);
  const std::vector<std::string> expected = {"Save000000.lmp", "Save001000.lmp", "Save001001.lmp"};
  EXPECT_EQ(SaveFolderNames(), expected);
  EXPECT_EQ(Current(), ProfileAt(0));
  EXPECT_FALSE(Page().Remove->Held);
  EXPECT_TRUE(Page().PlayerField->Focused);
}

// A loaded index outside the list leaves no profile current: nothing can
// be removed, and no profile's saves move to another.
TEST_F(IdentitySavesTest, WithoutACurrentProfileTheRemoveButtonIsOffAndDoesNothing) {
  ASSERT_TRUE(OpenIdentityPage(3));
  WriteSaveFile("Save001000.lmp", "");
  WriteSaveFile("Save002000.lmp", "");
  List().Current = nullptr;
  MenuLevel->ShowPage(11);
  Pulse();
  EXPECT_FALSE(Page().Remove->Enabled);
  EXPECT_FALSE(Page().Confirm->Enabled);
  ClickOn(Page().Remove);
  for (int32_t pulse = 0; pulse < 10; ++pulse) {
    Pulse();
  }
  MenuLevel->RemoveProfile();
  EXPECT_EQ(List().Profiles->Count, 3);
  const std::vector<std::string> expected = {"Save001000.lmp", "Save002000.lmp"};
  EXPECT_EQ(SaveFolderNames(), expected);
}

}  // namespace
}  // namespace menu_testing
