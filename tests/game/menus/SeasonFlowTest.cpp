/*
 * Tests for the menus' season page, driven by clicks, keys and pulses against menus started with
 * pictures and movies that the tests write themselves. SeasonTest writes the page's pictures
 * before the menus start, then skips to the main menu; its helpers click at page positions moved
 * by the (80, 60) offset and pulse until a frame count or a condition is reached. The tests check
 * several things: which spots show and how a level is chosen, and how the profile's maximum sets
 * the level. They follow the briefing, intro and game start, closing movies, credits and level
 * load failure through to the page and game state that results, and check that the marker follows
 * the main colour.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoMovieNode.h"
#include "framework/LumoPage.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/interface/YGMovieSprite.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/YGCampaignTables.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSRumbleButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGMenuSeasonPage.h"
#include "game/menus/YGSubtitlingNode.h"
#include "platform/FileSystem.h"
#include "platform/Testing.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "support/MediaWriters.h"

namespace menu_testing {
namespace {

namespace media = testing_support;

// The season page at 800 x 600: every menu position moves by (80, 60).
constexpr int32_t kSeasonFlowLeft = 80;
constexpr int32_t kSeasonFlowTop = 60;
// Side of the spot picture; clicks aim at its middle, kSpotSize / 2 past the spot's corner.
constexpr int32_t kSpotSize = 10;
// Side of the marker picture; pixel checks at 2 or 5 past the marker's corner stay inside it.
constexpr int32_t kMarkerSize = 12;

// Positions passed here are screen positions, so callers add kSeasonFlowLeft and kSeasonFlowTop
// themselves.
uint32_t SeasonFlowPresentedAt(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

// A null page, background or name yields "", so EXPECT_STREQ can compare a hidden or empty label
// without dereferencing null.
const char* BackgroundName(const LumoPage* page) {
  return page != nullptr && page->Background != nullptr && page->Background->Name != nullptr ? page->Background->Name
                                                                                            : "";
}

// A null text counts as empty; the size check comes first so the compare's start never underflows,
// e.g. "a" against ".avi" is false at once.
bool EndsWith(const char* text, const std::string& end) {
  const std::string whole = text != nullptr ? text : "";
  return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

// No separator is added between the folder and the name; if the lookup fails the failure is
// recorded and, the buffer staying "", the name comes back alone.
std::string ProgramFile(const std::string& name) {
  char folder[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderProgram, folder));
  return std::string(folder) + name;
}

// The menus on their main page, with the season page's pictures written
// by the test: spots, the white marker with a see-through corner, a name
// and information picture per level, each of its own colour, and the start
// button's face.
class SeasonTest : public MenuTest {
 protected:
  // The pictures are on disk before StartMenus and SkipToMainMenu run; a fatal failure in SetUp
  // keeps the test body from running.
  void SetUp() override {
    MenuTest::SetUp();
    WritePicture("mnsspot", tPicture::Filled(kSpotSize, kSpotSize, Rgb(200, 0, 0)));
    tPicture marker = tPicture::Filled(kMarkerSize, kMarkerSize, Rgb(255, 255, 255));
    // The first pixel differs from the white fill; MarkerFollowsTheMainColour checks that it keeps
    // its colour when the rest is recoloured.
    marker.Pixels[0] = Rgb(255, 0, 255);
    WritePicture("mnsspotselec", marker);
    // Pictures are numbered from 1, so the level at index i uses number i + 1: selecting index 1
    // expects "mnslvln2" and "mnsinf2".
    for (int32_t level = 1; level <= kCampaignLevelCount; ++level) {
      WritePicture(("mnslvln" + std::to_string(level)).c_str(), tPicture::Filled(30, 7, NameColour(level)));
      WritePicture(("mnsinf" + std::to_string(level)).c_str(), tPicture::Filled(40, 20, InfoColour(level)));
    }
    // The briefing pictures: one name picture and two info pictures, each with its own colour so a
    // presented pixel tells which is shown.
    WritePicture("mnslvlnbrf", tPicture::Filled(30, 7, Rgb(1, 2, 3)));
    WritePicture("mnsinfbrf1A", tPicture::Filled(40, 20, Rgb(11, 0, 0)));
    WritePicture("mnsinfbrf1B", tPicture::Filled(40, 20, Rgb(12, 0, 0)));
    tPicture face = tPicture::Filled(kFaceWidth, kFaceHeight, Rgb(255, 255, 255));
    WritePicture("mnsbrumble", face);
    ASSERT_TRUE(StartMenus());
    ASSERT_TRUE(SkipToMainMenu());
  }

  // Each level's colour differs in one channel by 10 * level, e.g. level 2 gives name (0, 20, 50)
  // and info (0, 50, 20), so no two levels share a colour.
  static sRGB NameColour(int32_t level) { return Rgb(0, static_cast<uint8_t>(10 * level), 50); }
  static sRGB InfoColour(int32_t level) { return Rgb(0, 50, static_cast<uint8_t>(10 * level)); }

  // A movie of one colour, a frame a second.
  static void WriteMovie(const char* name, int32_t seconds, int32_t width = 40, int32_t height = 20) {
    // At a rate of one frame a second, seconds frames make a movie that many seconds long.
    media::TestMovie movie;
    movie.width = width;
    movie.height = height;
    movie.rate = 1;
    for (int32_t frame = 0; frame < seconds; ++frame) {
      movie.frames.push_back(media::SolidFrame(width, height, 0, 0, 200));
    }
    // Only the base name is given; later checks compare movie names by their ending.
    media::WriteBytes(std::string(name) + ".avi", media::AviFile(movie));
  }

  // The test level as the campaign level of that folder, in the "level"
  // folder of the start-up folder.
  static void WriteCampaignLevel(const char* folder) {
    // The game-side path is mapped to a disk path only to create the folder; the archive itself is
    // written through the game-side path. An ASSERT here only returns from this helper, so callers
    // go on even when it fails.
    const std::string levels = ProgramFile("level");
    const auto onDisk = platform::MapFileName(levels.c_str());
    ASSERT_TRUE(onDisk.has_value());
    std::filesystem::create_directories(*onDisk);
    ASSERT_TRUE(WriteLevelArchive((levels + "\\" + folder + ".lmp").c_str(), DefaultLevel()));
  }

  // The season button of the main menu bar, clicked.
  void OpenSeasonPage() {
    // The click lands at the face's horizontal middle and two pixels above its bottom; CurrentPage
    // 12 is the page the rest of the fixture expects, and the pulse draws it.
    Click(45 + kSeasonFlowLeft + kFaceWidth / 2, 127 + kSeasonFlowTop + kFaceHeight - 2);
    ASSERT_EQ(MenuLevel->CurrentPage, 12);
    Pulse();
  }
  void ClickSpot(int32_t index) {
    // kCampaignLevels is indexed unchecked, so index must lie within the table; the click aims at
    // the spot's middle.
    const tCampaignLevel& level = kCampaignLevels[index];
    Click(253 + level.SpotX + kSeasonFlowLeft + kSpotSize / 2, 41 + level.SpotY + kSeasonFlowTop + kSpotSize / 2);
  }
  void ClickStart() {
    Click(328 + kSeasonFlowLeft + kFaceWidth / 2, 364 + kSeasonFlowTop + kFaceHeight / 2);
  }
  // Pulses until the menus' frame counter reaches the frame.
  void PulseToFrame(uint32_t frame) {
    // At most 2000 pulses; the assertion then fails both when the frame was never reached and when
    // a pulse carried the counter past it.
    for (int32_t pulse = 0; pulse < 2000 && MenuLevel->FrameCounter < frame; ++pulse) {
      Pulse();
    }
    ASSERT_EQ(MenuLevel->FrameCounter, frame);
  }
  // Pulses until the condition holds; false when it does not in time.
  template <typename Condition>
  bool PulseUntil(Condition condition, int32_t pulses = 400) {
    // The condition is checked once more after the loop, so the result reflects the last pulse.
    for (int32_t pulse = 0; pulse < pulses && !condition(); ++pulse) {
      Pulse();
    }
    return condition();
  }
};

// A maximum of 2 shows the spots and numbers at indices 0, 1 and 2 only, and each spot carries its
// own index.
TEST_F(SeasonTest, PageShowsTheSpotsUpToTheMaximumAndAClickSelectsALevel) {
  MenuLevel->SeasonMaximum = 2;
  OpenSeasonPage();
  for (int32_t index = 0; index < kCampaignLevelCount; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(MenuLevel->SeasonSpots[index]->Animating, index <= 2);
    EXPECT_EQ(MenuLevel->SeasonNumbers[index]->Animating, index <= 2);
    EXPECT_EQ(MenuLevel->SeasonSpots[index]->SeasonNumber, index);
  }
  // The number labels lie left of their spots: 15 pixels, 12 from the
  // eleventh on.
  EXPECT_EQ(MenuLevel->SeasonNumbers[1]->Left, MenuLevel->SeasonSpots[1]->Left - 15);
  EXPECT_EQ(MenuLevel->SeasonNumbers[10]->Left, MenuLevel->SeasonSpots[10]->Left - 12);
  EXPECT_EQ(MenuLevel->SeasonNumbers[1]->Top, MenuLevel->SeasonSpots[1]->Top);
  EXPECT_TRUE(MenuLevel->SeasonMarker->Animating);
  EXPECT_TRUE(MenuLevel->SeasonStartButton->Animating);
  EXPECT_TRUE(MenuLevel->SeasonStartButton->Enabled);
  EXPECT_TRUE(MenuLevel->MenuBar[BarRumble]->Held);
  EXPECT_TRUE(Game->SinglePlayer);

  // Spot 1 selects game mode 1; the marker moves onto it and the labels take picture number 2.
  ClickSpot(1);
  EXPECT_EQ(MenuLevel->GameMode, 1);
  EXPECT_EQ(MenuLevel->SeasonMarker->Left, 253 + 141 + kSeasonFlowLeft);
  EXPECT_EQ(MenuLevel->SeasonMarker->Top, 32 + 115 + kSeasonFlowTop);
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelNameLabel), "mnslvln2");
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), "mnsinf2");
  // A pulse presents a frame before the pixel checks.
  Pulse();
  EXPECT_EQ(SeasonFlowPresentedAt(328 + kSeasonFlowLeft + 1, 270 + kSeasonFlowTop + 1), ConvertRGB(NameColour(2)));
  EXPECT_EQ(SeasonFlowPresentedAt(313 + kSeasonFlowLeft + 1, 289 + kSeasonFlowTop + 1), ConvertRGB(InfoColour(2)));
  // Past the picture the label shows what lies below it.
  EXPECT_NE(SeasonFlowPresentedAt(313 + kSeasonFlowLeft + 100, 289 + kSeasonFlowTop + 1), ConvertRGB(InfoColour(2)));
  // With the colours untouched the marker shows the first main colour.
  EXPECT_EQ(SeasonFlowPresentedAt(253 + 141 + kSeasonFlowLeft + 2, 32 + 115 + kSeasonFlowTop + 2), ConvertRGB(kMainColours[0]));

  // The fourth spot is hidden: a click there selects nothing.
  ClickSpot(3);
  // Spot 3 lies past the maximum of 2.
  EXPECT_EQ(MenuLevel->GameMode, 1);
}

TEST_F(SeasonTest, SelectLevelTakesOnlyTheElevenLevels) {
  struct Case {
    int32_t index;
    int32_t selected;
    bool refused;
  };
  // Traced in order from a selection of 4: -1 is refused and 4 stays; 0 and 10 are taken; 11 is
  // refused and 10 stays. Only refused indices write the log line.
  const Case cases[] = {{-1, 4, true}, {0, 0, false}, {10, 10, false}, {11, 10, true}};
  MenuLevel->SelectLevel(4);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.index);
    MenuLevel->SelectLevel(test.index);
    EXPECT_EQ(MenuLevel->GameMode, test.selected);
    const tCampaignLevel& level = kCampaignLevels[test.selected];
    EXPECT_EQ(MenuLevel->SeasonMarker->Left, 253 + level.SpotX + kSeasonFlowLeft);
    EXPECT_EQ(MenuLevel->SeasonMarker->Top, 32 + level.SpotY + kSeasonFlowTop);
    EXPECT_STREQ(BackgroundName(MenuLevel->LevelNameLabel), level.NamePicture);
    EXPECT_EQ(game_testing::LogHas("Season level " + std::to_string(test.index) + " refused"), test.refused);
  }
  // A maximum past the table shows the eleven spots and no more.
  MenuLevel->SeasonMaximum = 15;
  MenuLevel->ShowPage(12);
  // Every one of the table's spots shows, though the maximum is 15.
  for (YGMenuSeasonPage* spot : MenuLevel->SeasonSpots) {
    EXPECT_TRUE(spot->Animating);
  }
  // The selection is still 10 after the page shows again.
  EXPECT_EQ(MenuLevel->GameMode, 10);
}

TEST_F(SeasonTest, SeasonLevelIsTheCurrentProfilesMaximum) {
  // letGo is declared after profiles, so it is destroyed first and clears ProfileList before the
  // list is destroyed.
  std::unique_ptr<YGProfileList, tObjectDestroyer> profiles(new YGProfileList);
  MenuLevel->ProfileList = profiles.get();
  // The menus only use the list: they let go of it before it goes.
  const std::unique_ptr<YGMenuLevel, void (*)(YGMenuLevel*)> letGo(MenuLevel,
                                                                   [](YGMenuLevel* menus) { menus->ProfileList = nullptr; });
  // A maximum and selection of 6, so the reset below is visible.
  MenuLevel->SeasonMaximum = 6;
  MenuLevel->SelectLevel(6);
  // Without a current profile: the first level.
  MenuLevel->SelectSeasonLevel();
  EXPECT_EQ(MenuLevel->SeasonMaximum, 0);
  EXPECT_EQ(MenuLevel->GameMode, 0);
  // A newly created profile becomes the current one, which the next line asserts.
  YGProfileData* profile = profiles->CreateProfile();
  ASSERT_EQ(profiles->GetCurrent(), profile);
  // A profile maximum of 4 gives SeasonMaximum 4, game mode 4 and info picture number 5.
  profile->MaximumSeason = 4;
  MenuLevel->SelectSeasonLevel();
  EXPECT_EQ(MenuLevel->SeasonMaximum, 4);
  EXPECT_EQ(MenuLevel->GameMode, 4);
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), "mnsinf5");
}

TEST_F(SeasonTest, SubtitleShowsOnlyForTheBriefingPlaying) {
  MenuLevel->ShowPage(12);
  // "%s" with the buffer's size copies the name, cut to fit and terminated.
  std::snprintf(MenuLevel->BriefingName, sizeof MenuLevel->BriefingName, "%s", "BRFLVL1");
  // With the label's animation prevented, only a subtitling node that applies can show it.
  MenuLevel->LevelInfoLabel->PreventAnimation();
  struct Case {
    const char* picture;
    const char* briefing;
    bool shown;
    const char* infoPicture;
  };
  const Case cases[] = {
      {"mnsinfbrf1B", "BRFLVL2", false, "mnsinf1"},  // another briefing: nothing
      {"mnsinfbrf1A", "BRFLVL1", true, "mnsinfbrf1A"},
      {"", "BRFLVL1", false, "mnsinfbrf1A"},  // no picture: the label hides
  };
  // The cases share the label and run in order: a node for another briefing leaves the first
  // level's picture, the matching one shows 1A, and an empty picture hides the label but keeps 1A
  // as its background.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.picture);
    YGSubtitlingNode node(test.picture, test.briefing);
    node.DoUserCommand();
    EXPECT_EQ(MenuLevel->LevelInfoLabel->Animating, test.shown);
    EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), test.infoPicture);
  }
}

// A 25-second briefing and 30-second intro and subtitle movies, all for the first level.
TEST_F(SeasonTest, StartBriefsTheLevelAndTheIntroStartsTheGame) {
  WriteCampaignLevel("Level1");
  WriteMovie("BRFLVL1", 25);
  WriteMovie("introlvl1", 30, 640, 20);
  WriteMovie("subtitlvl1", 30, 640, 20);
  OpenSeasonPage();
  ASSERT_EQ(MenuLevel->GameMode, 0);
  // A report value set here must read -1 once the game starts.
  MenuLevel->SetReportValue(2, 5);
  // Sprite 0 plays the movie, sprite 1 its subtitles.
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  YGMovieSprite* subtitles = MenuLevel->MovieSprites[1];

  ClickStart();
  // Frame counts below are measured from the click.
  const uint32_t start = MenuLevel->FrameCounter;
  ASSERT_NE(movie->Movie, nullptr);
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindBriefing);
  EXPECT_EQ(movie->Left, 274);
  EXPECT_EQ(movie->Top, 63);
  EXPECT_TRUE(MenuLevel->MovieCell->Animating);
  EXPECT_STREQ(MenuLevel->BriefingName, "BRFLVL1");
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelNameLabel), "mnslvlnbrf");
  EXPECT_FALSE(MenuLevel->LevelInfoLabel->Animating);
  // While the briefing plays, the start button's next action is 2; after the second click it is 0.
  EXPECT_EQ(MenuLevel->SeasonStartButton->NextAction, 2);
  EXPECT_FALSE(MenuLevel->MenuBar[BarIdentify]->Enabled);
  EXPECT_FALSE(MenuLevel->MenuSound->Animating);
  // The game's level name and file are set at the first click, before any movie ends, with no
  // saved game.
  EXPECT_STREQ(Game->LevelName, "Level1");
  EXPECT_EQ(std::string(Game->LevelFile), ProgramFile("level\\Level1"));
  EXPECT_STREQ(Game->SavedGame, "");

  // The info label stays hidden one frame after the start and shows 1A from the second frame.
  PulseToFrame(start + 1);
  EXPECT_FALSE(MenuLevel->LevelInfoLabel->Animating);
  PulseToFrame(start + 2);
  EXPECT_TRUE(MenuLevel->LevelInfoLabel->Animating);
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), "mnsinfbrf1A");
  // The info picture is still 1A at start + 431 and becomes 1B at start + 432.
  PulseToFrame(start + 431);
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), "mnsinfbrf1A");
  PulseToFrame(start + 432);
  EXPECT_STREQ(BackgroundName(MenuLevel->LevelInfoLabel), "mnsinfbrf1B");
  Pulse();
  EXPECT_EQ(SeasonFlowPresentedAt(313 + kSeasonFlowLeft + 1, 289 + kSeasonFlowTop + 1), ConvertRGB(Rgb(12, 0, 0)));
  ASSERT_NE(movie->Movie, nullptr);

  // The start button again skips the rest of the briefing: the intro and
  // its subtitles play, the subtitles following the intro.
  ClickStart();
  ASSERT_NE(movie->Movie, nullptr);
  ASSERT_NE(subtitles->Movie, nullptr);
  EXPECT_TRUE(EndsWith(movie->Movie->Name, "\\introlvl1.avi")) << movie->Movie->Name;
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindLevelIntro);
  EXPECT_EQ(subtitles->Kind, YGMovieSprite::KindLevelIntro);
  // The subtitles follow the intro as their master; after two pulses both stand at the same
  // position.
  EXPECT_EQ(subtitles->Movie->Master, movie->Movie);
  EXPECT_EQ(MenuLevel->SeasonStartButton->NextAction, 0);
  EXPECT_FALSE(MenuLevel->SeasonStartButton->Enabled);
  // The command list is emptied and the black page is shown.
  EXPECT_EQ(MenuLevel->CommandList->Count, 0);
  EXPECT_TRUE(MenuLevel->BlackPage->Animating);
  Pulse();
  Pulse();
  EXPECT_EQ(subtitles->Movie->Position(), movie->Movie->Position());

  // A click on the intro starts the game at once.
  Click(kSeasonFlowLeft + 320, kSeasonFlowTop + 40 + 5);
  // Starting the game stops both sprites, drops the subtitle movie and hides the movie cell.
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindNone);
  EXPECT_EQ(subtitles->Kind, YGMovieSprite::KindNone);
  EXPECT_FALSE(movie->Animating);
  EXPECT_FALSE(subtitles->Animating);
  EXPECT_EQ(subtitles->Movie, nullptr);
  EXPECT_FALSE(MenuLevel->MovieCell->Animating);
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  // Every report value reads -1, including the one set to 5.
  for (int32_t value : MenuLevel->ReportValues) {
    EXPECT_EQ(value, -1);
  }
  EXPECT_STREQ(Game->LevelName, "Level1");
  EXPECT_EQ(std::string(Game->LevelFile), ProgramFile("level\\Level1"));
  EXPECT_STREQ(Game->SavedGame, "");
  ASSERT_NE(PubMarkers(), nullptr);
  ASSERT_NE(PubMarkers()->Emblem(2), nullptr);
  EXPECT_STREQ(PubMarkers()->Emblem(2)->Name, "botlogo1");
  // The game must reach its running state within the helper's pulses.
  EXPECT_TRUE(PulseUntilRunning());
}

// A three-second briefing, so it runs out quickly.
TEST_F(SeasonTest, KeyLeavesTheBriefingPlayingAndItsEndDisablesStartUntilThePageShowsAgain) {
  WriteCampaignLevel("Level1");
  WriteMovie("BRFLVL1", 3);
  OpenSeasonPage();
  ClickStart();
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  ASSERT_NE(movie->Movie, nullptr);
  Pulse();
  // Enter and Escape leave the briefing playing: its sprite, its kind and the button's next action
  // are unchanged.
  Key(13);
  Key(27);
  EXPECT_NE(movie->Movie, nullptr);
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindBriefing);
  EXPECT_EQ(MenuLevel->SeasonStartButton->NextAction, 2);

  // The briefing runs out. The level has no intro movie, so the game
  // starts at once.
  ASSERT_TRUE(PulseUntil([&] { return movie->Movie == nullptr; }));
  EXPECT_EQ(MenuLevel->SeasonStartButton->NextAction, 0);
  EXPECT_FALSE(MenuLevel->SeasonStartButton->Enabled);
  EXPECT_EQ(MenuLevel->CommandList->Count, 0);
  EXPECT_TRUE(game_testing::LogHas("Intro introlvl1 cannot be played"));
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  ASSERT_TRUE(PulseUntilRunning());

  // Back from the game to the season page: the button works again.
  MenuLevel->LeaveGame();
  Game->StartMenu(false, 0, 0, 12);
  EXPECT_EQ(MenuLevel->CurrentPage, 12);
  EXPECT_TRUE(MenuLevel->SeasonStartButton->Enabled);
  EXPECT_TRUE(MenuLevel->SeasonStartButton->Animating);
}

TEST_F(SeasonTest, IntroThatRunsOutStartsTheGame) {
  WriteCampaignLevel("Level2");
  WriteMovie("introlvl2", 2, 640, 20);
  WriteMovie("subtitlvl2", 2, 640, 20);
  // A maximum of 1 shows spot 1, whose movies carry the number 2.
  MenuLevel->SeasonMaximum = 1;
  OpenSeasonPage();
  ClickSpot(1);
  // The level has no briefing movie: its intro follows at once.
  ClickStart();
  EXPECT_TRUE(game_testing::LogHas("Briefing BRFLVL2 cannot be played"));
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  ASSERT_NE(movie->Movie, nullptr);
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindLevelIntro);
  // The two-second intro runs out by itself and leads to page 6.
  ASSERT_TRUE(PulseUntil([&] { return MenuLevel->CurrentPage == 6; }));
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindNone);
  EXPECT_FALSE(MenuLevel->MovieCell->Animating);
  EXPECT_STREQ(Game->LevelName, "Level2");
  EXPECT_TRUE(PulseUntilRunning());
}

TEST_F(SeasonTest, LevelThatCannotLoadReturnsToTheMenusWithTheCursor) {
  // No level file is written: the level's path leads nowhere.
  OpenSeasonPage();
  // The cursor is shown before the start.
  ASSERT_GT(Engine->CursorCount, 0u);
  ClickStart();
  ASSERT_TRUE(PulseUntil([&] { return game_testing::LogHas("Couldn't start game"); }));
  // After the failed load the menus return to page 5.
  ASSERT_TRUE(PulseUntil([&] { return MenuLevel->CurrentPage == 5; }));
  // One more pulse lets the menus become the engine's level again.
  Pulse();
  EXPECT_EQ(Engine->Level, MenuLevel);
  // Shown once: the next game's start hides it again.
  EXPECT_EQ(Engine->CursorCount, 1u);
}

// Four two-second movies: the closing movie and its subtitles, then the credits and theirs.
TEST_F(SeasonTest, ClosingMovieThenTheCreditsThenTheMainMenu) {
  WriteMovie("outtro", 2, 640, 20);
  WriteMovie("outtrotit", 2, 640, 20);
  WriteMovie("Credits", 2, 640, 20);
  WriteMovie("subtitcredits", 2, 640, 20);
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  YGMovieSprite* subtitles = MenuLevel->MovieSprites[1];
  // As after the last level's statistics: the menus came from a game.
  MenuLevel->InGame = true;
  MenuLevel->ShowBackground(0, true);
  MenuLevel->ShowPage(14);
  ASSERT_FALSE(MenuLevel->MenuSound->Animating);

  MenuLevel->PlayClosing();
  ASSERT_NE(movie->Movie, nullptr);
  ASSERT_NE(subtitles->Movie, nullptr);
  EXPECT_TRUE(EndsWith(movie->Movie->Name, "\\outtro.avi"));
  EXPECT_TRUE(EndsWith(subtitles->Movie->Name, "\\outtrotit.avi"));
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindClosing);
  EXPECT_EQ(subtitles->Kind, YGMovieSprite::KindClosing);
  EXPECT_TRUE(MenuLevel->BlackPage->Animating);
  EXPECT_TRUE(MenuLevel->MovieCell->Animating);

  // Once the closing movies end, the credits take both sprites.
  ASSERT_TRUE(PulseUntil([&] { return movie->Kind == YGMovieSprite::KindCredits; }));
  ASSERT_NE(movie->Movie, nullptr);
  ASSERT_NE(subtitles->Movie, nullptr);
  EXPECT_TRUE(EndsWith(movie->Movie->Name, "\\Credits.avi"));
  EXPECT_TRUE(EndsWith(subtitles->Movie->Name, "\\subtitcredits.avi"));
  EXPECT_EQ(subtitles->Kind, YGMovieSprite::KindCredits);
  EXPECT_TRUE(movie->Animating);

  // When the credits end, the main menu, page 5, shows with its background, header, sound loop and
  // ambience, and InGame is cleared.
  ASSERT_TRUE(PulseUntil([&] { return MenuLevel->CurrentPage == 5; }));
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindNone);
  EXPECT_EQ(subtitles->Kind, YGMovieSprite::KindNone);
  EXPECT_EQ(movie->Movie, nullptr);
  EXPECT_EQ(subtitles->Movie, nullptr);
  EXPECT_FALSE(MenuLevel->MovieCell->Animating);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
  EXPECT_TRUE(MenuLevel->Background->Animating);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(MenuLevel->BackgroundInGame);
  EXPECT_TRUE(MenuLevel->Headers[HeaderHome]->Animating);
  // The main menu sounds again: its loop and the crowd.
  EXPECT_TRUE(MenuLevel->MenuSound->Animating);
  EXPECT_TRUE(MenuAmbienceOn);
}

// No movies are written: both failures are logged and the main menu shows within the PlayClosing
// call.
TEST_F(SeasonTest, ClosingWithoutItsMoviesReturnsToTheMainMenuAtOnce) {
  MenuLevel->ShowPage(14);
  MenuLevel->PlayClosing();
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_TRUE(game_testing::LogHas("Closing movie cannot be played"));
  EXPECT_TRUE(game_testing::LogHas("Credits cannot be played"));
  EXPECT_FALSE(MenuLevel->MovieCell->Animating);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
}

TEST_F(SeasonTest, GameReadsTheSelectedLevelAsItsGameMode) {
  struct Case {
    int32_t spot;
    const char* folder;
    bool scoreBoard;
  };
  // Spot i reads the archive of folder "Level" i + 1; only spot 3 is expected to show the score
  // board.
  const Case cases[] = {{3, "Level4", true}, {0, "Level1", false}};
  // A maximum of 3 makes spot 3 clickable.
  MenuLevel->SeasonMaximum = 3;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.spot);
    WriteCampaignLevel(test.folder);
    MenuLevel->ShowPage(12);
    Pulse();
    ClickSpot(test.spot);
    // Without the level's movies the game starts at once.
    ClickStart();
    ASSERT_TRUE(PulseUntilRunning());
    // Two frames let the running game settle before its state is read.
    Frames(2);
    EXPECT_EQ(MenuLevel->GameMode, test.spot);
    EXPECT_STREQ(Game->LevelName, test.folder);
    EXPECT_EQ(Running()->ScoreBoardShown, test.scoreBoard);
    // Each case returns to page 5 and waits until the menus are the current level again, so the
    // next case starts from the menus.
    MenuLevel->LeaveGame();
    Game->StartMenu(false, 0, 0, 5);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  }
}

TEST_F(SeasonTest, MarkerFollowsTheMainColour) {
  LumoGraphicNode* marker = MenuLevel->SeasonMarker->Graphic;
  ASSERT_NE(marker, nullptr);
  // Drawn white, shown in the main colour; the see-through corner stays.
  EXPECT_EQ(marker->GetPixel(5, 5), ConvertRGB(kMainColours[MenuLevel->MainColourIndex]));
  EXPECT_EQ(marker->GetPixel(0, 0), ConvertRGB(Rgb(255, 0, 255)));
  // The first argument sets the main colour index to 3; stepping it by 1 gives 4.
  MenuLevel->SetColours(3, 5);
  EXPECT_EQ(marker->GetPixel(5, 5), ConvertRGB(kMainColours[3]));
  MenuLevel->StepColour(0, 1);
  EXPECT_EQ(MenuLevel->MainColourIndex, 4);
  EXPECT_EQ(marker->GetPixel(5, 5), ConvertRGB(kMainColours[4]));
  EXPECT_EQ(marker->GetPixel(0, 0), ConvertRGB(Rgb(255, 0, 255)));
  // After the page shows, the presented pixel 5 past the marker's corner, at the selected spot,
  // shows main colour 4.
  MenuLevel->ShowPage(12);
  Pulse();
  const tCampaignLevel& level = kCampaignLevels[MenuLevel->GameMode];
  EXPECT_EQ(SeasonFlowPresentedAt(253 + level.SpotX + kSeasonFlowLeft + 5, 32 + level.SpotY + kSeasonFlowTop + 5), ConvertRGB(kMainColours[4]));
}

}  // namespace
}  // namespace menu_testing
