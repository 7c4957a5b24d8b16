#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGTileLayer.h"
#include "game/interface/TipLocations.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGMTPage.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/menus/YGMenuLevel.h"

namespace interface_testing {
namespace {

constexpr int32_t kTipSpeech = 20;

// The training level (level 0) played alone; the extension panel closed
// itself on the first frame, as nothing was chosen yet.
class TipTest : public InterfaceTest {
 protected:
  // Level 1's goal and third tip, in colours of their own.
  static constexpr sRGB kGoalColour{200, 40, 90};
  static constexpr sRGB kThirdTipColour{40, 200, 90};

  void SetUp() override {
    AddPicture("trlvl2-1", 120, 60, kGoalColour);
    AddPicture("trlvl2-3", 120, 60, kThirdTipColour);
    InterfaceTest::SetUp();
    PlayScreen();
    ASSERT_NE(ExtensionPanel, nullptr);
    ASSERT_NE(ExtensionPanel->Chatbox, nullptr);
    ASSERT_FALSE(ExtensionPanel->Opened);
    savedMode = MenuLevel->GameMode;
    MenuLevel->GameMode = 0;
  }
  void TearDown() override {
    if (MenuLevel != nullptr) {
      MenuLevel->GameMode = savedMode;
    }
    InterfaceTest::TearDown();
  }
  static void Speak(int32_t tip) { Game->EventListener->EventSpeech(0, 0, kTipSpeech, tip); }
  static bool MarkerShown(int32_t index) {
    return MiniMapPanel->Markers[index] != nullptr && MiniMapPanel->Markers[index]->Animating;
  }
  // Shows the tip with the panel's own frame step.
  static void ShowNow(int32_t tip) {
    ExtensionPanel->QueueTip(tip);
    ExtensionPanel->UpdateTips();
  }
  // The name of the picture the chat box's tip page shows; empty without one.
  static std::string TipPicture() {
    const YGMTPage* page = ExtensionPanel->Chatbox->TipPage;
    return page != nullptr && page->Background != nullptr && page->Background->Name != nullptr
               ? std::string(page->Background->Name)
               : std::string();
  }
  static bool SamePicture(const std::string& shown, const std::string& name) {
    return strcasecmp(shown.c_str(), name.c_str()) == 0;
  }
  // Presses the panel's closed strip, as a player opens it.
  static void OpenByHand() {
    ASSERT_FALSE(ExtensionPanel->Opened);
    LeftClick(440 + 10, 590);
    ASSERT_TRUE(ExtensionPanel->Opened);
  }
  int32_t savedMode = 0;
};

// Once a level's tips have passed, the panel goes back to the player's
// choice (shut here), and a player who opens it finds what wins the level,
// the level's first tip, not the last tip that passed; it is not spoken
// again, and marks nothing on the minimap.
TEST_F(TipTest, OnceTheTipsHavePassedThePanelShowsTheLevelsGoal) {
  struct Case {
    int32_t level;
    sRGB goal;
  };
  for (const Case& test : {Case{0, kTipColour}, Case{1, kGoalColour}}) {
    SCOPED_TRACE(test.level);
    MenuLevel->GameMode = test.level;
    const std::string goal = YGExtensionPanel::TipKey(test.level, 1);
    Speak(1);
    Speak(3);
    // Each tip: the frame that shows it and its 120 frames; then the frame
    // that finds no tip left.
    for (int32_t frame = 0; frame < 2 * (YGExtensionPanel::kTipFrames + 1) + 1; ++frame) {
      ExtensionPanel->UpdateTips();
    }
    ASSERT_EQ(ExtensionPanel->TipCountdown, -1);
    // Level 0's goal has a voice: heard as its tip came.
    auto* voice = dynamic_cast<LumoSoundNode*>(Level()->SoundList->FindByName(goal.c_str()));
    if (voice != nullptr) {
      voice->Stop();
    }
    OpenByHand();
    Frames(1);
    EXPECT_TRUE(SamePicture(TipPicture(), goal)) << TipPicture();
    EXPECT_EQ(ExtensionPanel->CurrentTip, 1);
    EXPECT_EQ(Presented(ExtensionPanel->Chatbox->Left + 20, ExtensionPanel->Chatbox->Top + 20),
              ConvertRGB(test.goal));
    EXPECT_TRUE(voice == nullptr || !voice->Started);
    EXPECT_FALSE(MarkerShown(0));
    // Shut and opened again, it still shows the goal.
    LeftClick(440 + 10, 500);
    Frames(1);
    OpenByHand();
    Frames(1);
    EXPECT_TRUE(SamePicture(TipPicture(), goal)) << TipPicture();
    LeftClick(440 + 10, 500);
    Frames(1);
  }
}

// A game whose tips came before it was saved speaks none after its load: a
// player who opens the panel, with no tip shown yet, finds the goal there.
TEST_F(TipTest, APlayerWhoOpensThePanelBeforeAnyTipFindsTheGoal) {
  MenuLevel->GameMode = 1;
  ASSERT_EQ(ExtensionPanel->Chatbox->TipPage, nullptr);
  Frames(2);
  // Shut, it is not filled: the goal comes with its voice or the opening.
  EXPECT_EQ(ExtensionPanel->Chatbox->TipPage, nullptr);
  OpenByHand();
  Frames(1);
  EXPECT_TRUE(SamePicture(TipPicture(), "trlvl2-1")) << TipPicture();
  EXPECT_EQ(Presented(ExtensionPanel->Chatbox->Left + 20, ExtensionPanel->Chatbox->Top + 20),
            ConvertRGB(kGoalColour));
  // A tip that comes still shows, with its voice, then the goal again.
  Speak(3);
  Frames(1);
  EXPECT_TRUE(SamePicture(TipPicture(), "trlvl2-3")) << TipPicture();
  for (int32_t frame = 0; frame < YGExtensionPanel::kTipFrames + 1; ++frame) {
    ExtensionPanel->UpdateTips();
  }
  EXPECT_TRUE(ExtensionPanel->Opened);
  EXPECT_TRUE(SamePicture(TipPicture(), "trlvl2-1")) << TipPicture();
}

TEST_F(TipTest, AQueuedTipOpensThePanelShowsAndSaysItAndMarksItsPointThenCloses) {
  Speak(1);
  Frames(1);
  EXPECT_TRUE(ExtensionPanel->Opened);
  EXPECT_TRUE(ExtensionPanel->WasClosedForTip);
  YGMTPage* page = ExtensionPanel->Chatbox->TipPage;
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->HasSecondPoint);
  auto* sound = dynamic_cast<LumoSoundNode*>(Level()->SoundList->FindByName("trlvl1-1"));
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->Started);
  EXPECT_EQ(sound->Volume(), static_cast<int32_t>(Level()->GetEffectsScale() * 100.0) - 100);
  ASSERT_TRUE(MarkerShown(0));
  EXPECT_FALSE(MarkerShown(1));
  EXPECT_EQ(MiniMapPanel->Markers[0]->Left, 72 - 2);
  EXPECT_EQ(MiniMapPanel->Markers[0]->Top, 72 + 4);
  Frames(1);
  // The tip's picture shows in the chat box over the open panel.
  EXPECT_EQ(Presented(ExtensionPanel->Chatbox->Left + 20, ExtensionPanel->Chatbox->Top + 20), ConvertRGB(kTipColour));
  // 120 frames of the tip, then the panel goes back to closed.
  for (int32_t frame = 0; frame < 119; ++frame) {
    ExtensionPanel->UpdateTips();
  }
  EXPECT_TRUE(ExtensionPanel->Opened);
  ExtensionPanel->UpdateTips();
  EXPECT_FALSE(ExtensionPanel->Opened);
  EXPECT_FALSE(MarkerShown(0));
}

TEST_F(TipTest, ThePlayersOwnChoiceIsWhatATipReturnsTo) {
  ExtensionPanel->Open();
  ExtensionPanel->UpdateTips();
  ExtensionPanel->UpdateTips();
  EXPECT_TRUE(ExtensionPanel->RestoreOpen);
  ShowNow(1);
  for (int32_t frame = 0; frame < 121; ++frame) {
    ExtensionPanel->UpdateTips();
  }
  EXPECT_TRUE(ExtensionPanel->Opened);
}

TEST_F(TipTest, TheRingHoldsTenTipsAndAnEleventhTakesTheNextSlot) {
  for (int32_t tip = 0; tip < 11; ++tip) {
    ExtensionPanel->QueueTip(tip);
  }
  EXPECT_EQ(ExtensionPanel->TipRing[0], 10);
  for (int32_t slot = 1; slot < 10; ++slot) {
    EXPECT_EQ(ExtensionPanel->TipRing[static_cast<size_t>(slot)], slot);
  }
  EXPECT_EQ(ExtensionPanel->TipWrite, 1);
  // The read index starts at the overwritten slot: 10 shows first.
  ExtensionPanel->UpdateTips();
  EXPECT_EQ(ExtensionPanel->CurrentTip, 10);
}

TEST_F(TipTest, ClickingATipScrollsToTheHalfOfItsPointsClicked) {
  ShowNow(3);
  YGMTPage* page = ExtensionPanel->Chatbox->TipPage;
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->HasSecondPoint);
  EXPECT_TRUE(MarkerShown(0));
  EXPECT_TRUE(MarkerShown(1));
  EXPECT_EQ(MiniMapPanel->Markers[1]->Left, 10 - 2);
  EXPECT_EQ(MiniMapPanel->Markers[1]->Top, 48 + 4);
  Frames(1);
  const int32_t left = ExtensionPanel->Chatbox->Left + page->Left;
  const int32_t top = ExtensionPanel->Chatbox->Top + page->Top + 10;
  // Right of the middle: the second point (10, 48) at a scale of 0.5 is
  // the view point (400, 960), the view's corner (0, 660).
  LeftClick(left + 100, top);
  EXPECT_EQ(TileLayer->OffsetX, 0);
  EXPECT_EQ(TileLayer->OffsetY, 960 - 300);
  // Left of it: the first point (30, 6), the view point (1200, 120).
  LeftClick(left + 10, top);
  EXPECT_EQ(TileLayer->OffsetX, 1200 - 400);
  EXPECT_EQ(TileLayer->OffsetY, 0);
}

TEST_F(TipTest, TipsOutsideTheTableShowWithoutMarkersOrScrolling) {
  for (const int32_t tip : {21, -1}) {
    SCOPED_TRACE(tip);
    ShowNow(tip);
    ASSERT_NE(ExtensionPanel->Chatbox->TipPage, nullptr);
    EXPECT_TRUE(ExtensionPanel->Opened);
    EXPECT_EQ(ExtensionPanel->CurrentTip, tip);
    EXPECT_FALSE(MarkerShown(0));
    EXPECT_FALSE(MarkerShown(1));
    const int32_t x = TileLayer->OffsetX;
    const int32_t y = TileLayer->OffsetY;
    ExtensionPanel->ScrollToTip(false);
    ExtensionPanel->ScrollToTip(true);
    EXPECT_EQ(TileLayer->OffsetX, x);
    EXPECT_EQ(TileLayer->OffsetY, y);
    ExtensionPanel->TipCountdown = 0;
  }
}

TEST_F(TipTest, TipPointsOutsideTheTablesRangeAreMissing) {
  struct Case {
    int32_t level, tip;
    bool first, second;
  };
  const Case cases[] = {{0, 1, true, false}, {0, 3, true, true}, {0, 2, false, false}, {-1, 1, false, false},
                        {11, 1, false, false}, {0, 21, false, false}, {0, -1, false, false}};
  for (const Case& test : cases) {
    const tTipPoints points = GetTipPoints(test.level, test.tip);
    EXPECT_EQ(points.HasFirst(), test.first) << test.level << " " << test.tip;
    EXPECT_EQ(points.HasSecond(), test.second) << test.level << " " << test.tip;
  }
}

TEST_F(TipTest, SharedTipsUseTheirCommonKey) {
  EXPECT_EQ(YGExtensionPanel::TipKey(0, 1), "trlvl1-1");
  EXPECT_EQ(YGExtensionPanel::TipKey(3, 1), "trlvl2-12");
  EXPECT_EQ(YGExtensionPanel::TipKey(4, 12), "trlvl4-15");
  EXPECT_EQ(YGExtensionPanel::TipKey(6, 15), "trlvl3-14");
  EXPECT_EQ(YGExtensionPanel::TipKey(6, 16), "trlvl7-16");
}

TEST_F(TipTest, NoTipsOutsideASinglePlayerGame) {
  Game->SinglePlayer = false;
  Speak(1);
  ExtensionPanel->UpdateTips();
  Game->SinglePlayer = true;
  EXPECT_FALSE(ExtensionPanel->Opened);
  EXPECT_EQ(ExtensionPanel->Chatbox->TipPage, nullptr);
}

// Space hides the panels; a tip then opens the objective panel by itself.
// The next Space brings back every panel it hid, and from then on Space
// hides and shows all three, whether the objective panel was open or closed
// when Space first hid them.
TEST_F(TipTest, SpaceBringsBackEveryPanelItHidAfterATipOpenedOneMeanwhile) {
  ASSERT_NE(InfoPanel, nullptr);
  ASSERT_NE(MiniMapPanel, nullptr);
  const auto opened = [] {
    return std::vector<bool>{InfoPanel->Opened, MiniMapPanel->Opened, ExtensionPanel->Opened};
  };
  const std::vector<bool> all{true, true, true};
  const std::vector<bool> none{false, false, false};
  for (const bool objectiveOpen : {false, true}) {
    SCOPED_TRACE(objectiveOpen ? "the objective panel open" : "the objective panel closed");
    if (objectiveOpen) {
      ExtensionPanel->Open();
    }
    ASSERT_TRUE(InfoPanel->Opened);
    ASSERT_TRUE(MiniMapPanel->Opened);
    ASSERT_EQ(ExtensionPanel->Opened, objectiveOpen);
    KeyDown(32);
    Frames(1);
    ASSERT_EQ(opened(), none);
    Speak(objectiveOpen ? 3 : 1);
    Frames(1);
    ASSERT_EQ(opened(), (std::vector<bool>{false, false, true}));
    KeyDown(32);
    Frames(1);
    EXPECT_EQ(opened(), all);
    for (int32_t round = 0; round < 2; ++round) {
      KeyDown(32);
      Frames(1);
      EXPECT_EQ(opened(), none) << round;
      KeyDown(32);
      Frames(1);
      EXPECT_EQ(opened(), all) << round;
    }
    // The tip ends and closes the objective panel again.
    for (int32_t frame = 0; frame < 130; ++frame) {
      ExtensionPanel->UpdateTips();
    }
    ASSERT_FALSE(ExtensionPanel->Opened);
  }
}

// Hidden by Space, the panels come back with the next Space however they
// were opened meanwhile: a strip clicked open brings the others back too.
TEST_F(TipTest, SpaceAfterAPanelWasClickedOpenWhileHiddenShowsThemAllThenHidesThemAll) {
  ExtensionPanel->Open();
  KeyDown(32);
  Frames(1);
  ASSERT_FALSE(MiniMapPanel->Opened);
  MiniMapPanel->Open();
  ASSERT_FALSE(ExtensionPanel->Opened);
  KeyDown(32);
  Frames(1);
  EXPECT_TRUE(InfoPanel->Opened);
  EXPECT_TRUE(MiniMapPanel->Opened);
  EXPECT_TRUE(ExtensionPanel->Opened);
  KeyDown(32);
  Frames(1);
  EXPECT_FALSE(InfoPanel->Opened);
  EXPECT_FALSE(MiniMapPanel->Opened);
  EXPECT_FALSE(ExtensionPanel->Opened);
}

}  // namespace
}  // namespace interface_testing
