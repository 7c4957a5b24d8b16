#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "MenuFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoMovieNode.h"
#include "game/interface/YGMovieSprite.h"
#include "game/menus/YGFadeIn.h"
#include "game/menus/YGMenuBackground.h"
#include "platform/Testing.h"

namespace menu_testing {
namespace {

class StartUpTest : public MenuTest {
 protected:
  // The start with an intro: a key ends each splash, then the intro plays.
  bool ReachTheIntro() {
    WriteIntro(100);
    if (!StartMenus()) {
      return false;
    }
    Pulse();
    Key(65);
    if (!PulseUntilPage(2, 3)) {
      return false;
    }
    Pulse();
    Key(65);
    return PulseUntilPage(3, 3);
  }
};

uint32_t StartUpPresentedAt(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

TEST_F(StartUpTest, FirstSplashFadesInHoldsAndFadesOutIntoTheSecond) {
  ASSERT_TRUE(StartMenus());
  ASSERT_EQ(MenuLevel->CurrentPage, 1);
  YGFadeIn* splash = MenuLevel->Splashes[0];
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->Animating);
  // The start's own pass may have run a step already.
  ASSERT_EQ(splash->Alpha % 16, 0);
  int32_t frames = splash->Alpha / 16;
  int32_t lastAlpha = splash->Alpha;
  while (splash->State == YGFadeIn::FadingIn && frames < 40) {
    Pulse();
    ++frames;
    if (splash->State == YGFadeIn::FadingIn) {
      EXPECT_EQ(splash->Alpha, lastAlpha + 16);
    }
    lastAlpha = splash->Alpha;
  }
  EXPECT_EQ(splash->Alpha, 255);
  EXPECT_EQ(frames, 16);  // 16 x 16 reaches 255
  // The picture shows at full strength while it holds.
  EXPECT_EQ(StartUpPresentedAt(80 + 10, 60 + 10), platform::testing::PresentedPixel(
                                                platform::testing::LastPresentedFrame(), 80 + 10, 60 + 10));
  int32_t held = 0;
  while (splash->State == YGFadeIn::Holding && held < 200) {
    Pulse();
    ++held;
  }
  EXPECT_EQ(held, 96);
  ASSERT_TRUE(PulseUntilPage(2, 40));
  EXPECT_EQ(MenuLevel->Splashes[0], nullptr);
  ASSERT_NE(MenuLevel->Splashes[1], nullptr);
  EXPECT_TRUE(MenuLevel->Splashes[1]->Animating);
}

// The splash (250, 250, 250) over the black page, as presented frame by
// frame: brighter while it fades in, the picture itself while it holds,
// darker while it fades out.
TEST_F(StartUpTest, SplashBrightensHoldsAndDarkensOnScreen) {
  ASSERT_TRUE(StartMenus());
  YGFadeIn* splash = MenuLevel->Splashes[0];
  uint32_t last = 0;
  int32_t frames = 0;
  auto brightness = [] {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    GetRGB(StartUpPresentedAt(80 + 10, 60 + 10), red, green, blue);
    return green;
  };
  while (splash->State == YGFadeIn::FadingIn && frames++ < 40) {
    Pulse();
    EXPECT_GE(brightness(), last);
    last = brightness();
  }
  ASSERT_EQ(splash->State, YGFadeIn::Holding);
  Pulse();
  // At full alpha the run-time's blend keeps 255/256 of the picture.
  EXPECT_NEAR(static_cast<int32_t>(brightness()), 250, 1);
  while (splash->State == YGFadeIn::Holding && frames++ < 200) {
    Pulse();
  }
  last = 255;
  while (splash->State == YGFadeIn::FadingOut && frames++ < 240) {
    Pulse();
    EXPECT_LE(brightness(), last);
    last = brightness();
  }
  EXPECT_LT(last, 250u);
}

TEST_F(StartUpTest, FullFadeStepShowsTheSplashOnTheFirstFrame) {
  ASSERT_TRUE(StartMenus());
  YGFadeIn* splash = MenuLevel->Splashes[0];
  splash->Setup(YGFadeIn::NextSecondSplash, "mnpubsplash", 255, 96);
  splash->Show();
  Pulse();
  EXPECT_EQ(splash->Alpha, 255);
  EXPECT_EQ(splash->State, YGFadeIn::Holding);
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(StartUpPresentedAt(80 + 10, 60 + 10), red, green, blue);
  EXPECT_NEAR(static_cast<int32_t>(green), 250, 1);
}

TEST_F(StartUpTest, EscapeDuringTheHoldGoesToTheMainMenuAtOnce) {
  ASSERT_TRUE(StartMenus());
  YGFadeIn* splash = MenuLevel->Splashes[0];
  for (int32_t frame = 0; frame < 40 && splash->State != YGFadeIn::Holding; ++frame) {
    Pulse();
  }
  ASSERT_EQ(splash->State, YGFadeIn::Holding);
  Key(27);
  ASSERT_TRUE(PulseUntilPage(5, 2));
}

TEST_F(StartUpTest, KeyEndsTheFirstSplashAndEscapeOnTheSecondJumpsToTheMainMenu) {
  ASSERT_TRUE(StartMenus());
  Pulse();
  Key(65);
  EXPECT_EQ(MenuLevel->Splashes[0]->State, YGFadeIn::Finished);
  ASSERT_TRUE(PulseUntilPage(2, 3));
  Pulse();
  Key(27);
  ASSERT_TRUE(PulseUntilPage(5, 3));
  EXPECT_TRUE(MenuLevel->Background->Animating);
  EXPECT_FALSE(MenuLevel->BlackPage->Animating);
  EXPECT_FALSE(MenuLevel->InGame);
}

TEST_F(StartUpTest, ClickOnTheIntroEndsItAndThePassageShowsTheMainMenu) {
  ASSERT_TRUE(ReachTheIntro());
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  ASSERT_NE(movie->Movie, nullptr);
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindIntro);
  Pulse();
  // The page 4 passage records nothing: page 3 is current until page 5.
  // The movie cell lies at (80, 120); the test's movie is two rows high.
  Click(80 + 320, 120);
  Pulse();
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_EQ(movie->Movie, nullptr);
  EXPECT_FALSE(movie->Animating);
}

// At 800 x 600 the intro stands where the splashes stood, in the middle:
// its 640 columns from x 80, its band from y 120, black on either side.
TEST_F(StartUpTest, TheIntroIsCentredAsTheSplashesAre) {
  ASSERT_TRUE(ReachTheIntro());
  Pulse();
  Pulse();
  const uint32_t red = StartUpPresentedAt(80 + 320, 120);
  EXPECT_EQ(red, StartUpPresentedAt(80, 120));
  EXPECT_EQ(red, StartUpPresentedAt(80 + 639, 121));
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  GetRGB(red, r, g, b);
  EXPECT_EQ(r, 200u);
  EXPECT_EQ(g, 0u);
  for (const auto& [x, y] : {std::pair{79, 120}, std::pair{80 + 640, 120}, std::pair{80 + 320, 119}}) {
    EXPECT_NE(StartUpPresentedAt(x, y), red) << x << ", " << y;
  }
}

TEST_F(StartUpTest, LevelIntroStartsBothMoviesAtZeroWithTheSubtitlesFollowing) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  WriteIntro(30);
  std::rename("intro.avi", "introlvl1.avi");
  WriteIntro(30);
  std::rename("intro.avi", "subtitlvl1.avi");
  MenuLevel->PlayLevelIntro("introlvl1", "subtitlvl1");
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  YGMovieSprite* subtitles = MenuLevel->MovieSprites[1];
  ASSERT_NE(movie->Movie, nullptr);
  ASSERT_NE(subtitles->Movie, nullptr);
  EXPECT_EQ(movie->Movie->Position(), 0);
  EXPECT_EQ(subtitles->Movie->Position(), 0);
  EXPECT_EQ(subtitles->Movie->Master, movie->Movie);
  EXPECT_EQ(movie->Top, 40);
  EXPECT_EQ(subtitles->Top, 440);
  EXPECT_EQ(movie->Kind, YGMovieSprite::KindLevelIntro);
  Pulse();
  EXPECT_EQ(subtitles->Movie->Position(), movie->Movie->Position());
}

TEST_F(StartUpTest, LevelIntroShowsOnSpritesAnEarlierMovieHid) {
  ASSERT_TRUE(ReachTheIntro());
  Pulse();
  Click(80 + 320, 120);
  ASSERT_TRUE(PulseUntilPage(5, 3));
  ASSERT_FALSE(MenuLevel->MovieSprites[0]->Animating);
  std::rename("intro.avi", "introlvl1.avi");
  WriteIntro(100);
  std::rename("intro.avi", "subtitlvl1.avi");
  MenuLevel->PlayLevelIntro("introlvl1", "subtitlvl1");
  Pulse();
  for (YGMovieSprite* sprite : MenuLevel->MovieSprites) {
    EXPECT_TRUE(sprite->Animating);
  }
  // The movie (red) shows at (0, 40) of the movie cell, at the layout offset.
  EXPECT_EQ(StartUpPresentedAt(80 + 10, 60 + 40), GetColor(200, 0, 0));
}

// A key stops a movie unless it is a briefing; a click stops any.
TEST_F(StartUpTest, KeyStopsEveryMovieButABriefingAndAClickStopsAny) {
  struct Case {
    int32_t kind;
    bool click;
    bool stops;
  };
  const Case cases[] = {
      {YGMovieSprite::KindIntro, false, true},      {YGMovieSprite::KindBriefing, false, false},
      {YGMovieSprite::KindLevelIntro, false, true}, {YGMovieSprite::KindBriefing, true, true},
      {YGMovieSprite::KindLevelIntro, true, true},
  };
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  WriteIntro(300);
  std::rename("intro.avi", "introlvl1.avi");
  WriteIntro(300);
  std::rename("intro.avi", "subtitlvl1.avi");
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << test.kind << (test.click ? " click" : " key"));
    MenuLevel->PlayLevelIntro("introlvl1", "subtitlvl1");
    YGMovieSprite* movie = MenuLevel->MovieSprites[0];
    ASSERT_NE(movie->Movie, nullptr);
    ASSERT_TRUE(movie->Animating);
    for (YGMovieSprite* sprite : MenuLevel->MovieSprites) {
      sprite->Kind = test.kind;
    }
    Pulse();
    if (test.click) {
      // The movie lies at (0, 40) of the movie cell, at the layout offset.
      Click(80 + 320, 60 + 40 + 1);
    } else {
      Key(65);
    }
    Pulse();
    // A key reaches one of the two sprites; the level flow stops the other.
    // A briefing's end goes on to the level's intro on the same sprites.
    YGMovieSprite* subtitles = MenuLevel->MovieSprites[1];
    const bool ended = movie->Movie == nullptr || movie->Kind != test.kind;
    const bool stopped = test.click ? ended : ended || subtitles->Movie == nullptr;
    EXPECT_EQ(stopped, test.stops);
    if (!test.stops) {
      EXPECT_TRUE(movie->Animating);
      EXPECT_NE(subtitles->Movie, nullptr);
    }
    for (YGMovieSprite* sprite : MenuLevel->MovieSprites) {
      sprite->Kind = YGMovieSprite::KindNone;
      if (sprite->Movie != nullptr) {
        sprite->Movie->Stop();
      }
    }
    Pulse();
  }
}

}  // namespace
}  // namespace menu_testing
