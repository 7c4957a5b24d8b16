/*
 * Checks what the running game level does frame by frame once a single-player game of the default
 * level plays: a client whose server's orders stop, the pop-up that tells of the wait, a lost
 * server, and when CD tracks start and follow each other. The fixture starts the program, writes
 * and plays the level, and keeps the running game level in `level`. BecomeWaitingClient turns that
 * game into a client with a latency of two frames and runs three frames, so orders are overdue.
 * The last test builds a bare level, checks its track table under several seeds and puts the
 * program's random seed back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "framework/LumoEngine.h"
#include "framework/ProgramRandom.h"
#include "game/CommsFrontEnd.h"
#include "game/YClientComms.h"
#include "logic/core/LogicQueries.h"
#include "runtime/CdAudio.h"

namespace game_testing {
namespace {

class GameFrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure here ends SetUp, and gtest then skips the test body, so `level` is never
    // used while null.
    ASSERT_TRUE(StartProgram());
    WriteLevel(DefaultLevel());
    ASSERT_TRUE(PlayLevel());
    level = Running();
  }

  // The game goes on as a client of a server whose orders stopped coming:
  // no order list waits, and the latency of two frames has run out.
  void BecomeWaitingClient() {
    Game->SinglePlayer = false;
    Game->Client = true;
    CommsCreateClient(nullptr);
    // CommsCreateClient must leave a YClientComms as the comms object; an ASSERT in this void
    // helper only returns from the helper, so the calling test goes on running.
    auto* client = dynamic_cast<YClientComms*>(CommsObject());
    ASSERT_NE(client, nullptr);
    client->SetLatency(2);
    Frames(3);
  }

  YGGameLevel* level = nullptr;
};

TEST_F(GameFrameTest, ClientWithoutOrdersRunsNoLogicAndCountsWaitingFrames) {
  Frames(3);
  BecomeWaitingClient();
  // The logic frame, the level's frame and the waiting count are taken after the wait began; four
  // more frames must add exactly four waiting frames and move neither frame counter.
  const uint32_t logicFrame = GetFrame();
  const uint32_t levelFrame = level->FrameNumber;
  const int32_t waiting = level->WaitingFrames;
  ASSERT_GT(waiting, 0);
  Frames(4);
  EXPECT_EQ(GetFrame(), logicFrame);
  EXPECT_EQ(level->FrameNumber, levelFrame);
  EXPECT_EQ(level->WaitingFrames, waiting + 4);
  // The first waiting frame of the level shows the pop-up at once.
  EXPECT_TRUE(level->WaitingShown);
  // WaitingAtOnce is expected to be cleared once it has shown the pop-up.
  EXPECT_FALSE(level->WaitingAtOnce);
}

TEST_F(GameFrameTest, WaitingPopupShowsFromTheTwentyFifthWaitingFrame) {
  // With WaitingAtOnce off and WaitingShown reset, only the waiting count can bring the pop-up.
  level->WaitingAtOnce = false;
  BecomeWaitingClient();
  level->WaitingShown = false;
  // Runs just enough frames to leave the count one short of kWaitingPopupFrame, whatever
  // BecomeWaitingClient already counted: with 25 and 2 counted, 22 frames.
  Frames(YGGameLevel::kWaitingPopupFrame - 1 - level->WaitingFrames);
  EXPECT_EQ(level->WaitingFrames, YGGameLevel::kWaitingPopupFrame - 1);
  EXPECT_FALSE(level->WaitingShown);
  Frames(1);
  EXPECT_TRUE(level->WaitingShown);
}

TEST_F(GameFrameTest, LostServerReturnsToItsPage) {
  Game->SinglePlayer = false;
  // One frame must show the server-lost page, clear the flag and drop GameLevel; the engine
  // reaches the menu level only over later pulses.
  level->SetServerDown(true);
  Frames(1);
  EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kServerLostPage);
  EXPECT_FALSE(level->ServerDown);
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_TRUE(PulseUntilCurrent(MenuLevel));
}

TEST_F(GameFrameTest, FirstTrackStartsOnTheSeventeenthFrame) {
  ASSERT_TRUE(level->MusicPending);
  ASSERT_LE(level->MusicPendingFrames, 16);
  // MusicPendingFrames counts up to 16 while nothing plays: at 3 after PlayLevel, 13 frames bring
  // it to 16, and the next frame starts TrackTable[1].
  Frames(16 - level->MusicPendingFrames);
  EXPECT_TRUE(level->MusicPending);
  EXPECT_EQ(level->MusicPendingFrames, 16);
  EXPECT_NE(PlayingCDAudio(), level->TrackTable[1]);
  Frames(1);
  EXPECT_FALSE(level->MusicPending);
  EXPECT_TRUE(level->MusicState);
  EXPECT_EQ(level->TrackIndex, 1);
  EXPECT_EQ(level->CurrentTrack, level->TrackTable[1]);
  EXPECT_EQ(PlayingCDAudio(), level->TrackTable[1]);
}

TEST_F(GameFrameTest, EndedTrackIsFollowedAtTheTwentySecondFrameCheck) {
  Frames(17 - level->MusicPendingFrames);
  ASSERT_FALSE(level->MusicPending);
  ASSERT_EQ(PlayingCDAudio(), level->TrackTable[1]);
  // Stopping the CD stands for the track ending; 21 frames pass with no check, and the 22nd moves
  // to TrackIndex 2.
  StopCDAudio();  // the track ended
  Frames(21);
  EXPECT_EQ(PlayingCDAudio(), 0u);
  Frames(1);
  EXPECT_EQ(level->TrackIndex, 2);
  EXPECT_EQ(PlayingCDAudio(), level->TrackTable[2]);
  // A track still playing is left alone at the next check.
  Frames(22);
  EXPECT_EQ(level->TrackIndex, 2);
  EXPECT_EQ(PlayingCDAudio(), level->TrackTable[2]);
}

TEST(TrackTableTest, TracksFiveToNineWithNoEqualNeighbours) {
  const uint32_t seedBefore = ProgramRandom().GetSeed();
  // A level of its own, outside the fixture; the seed is saved first so other tests draw the same
  // numbers.
  std::unique_ptr<YGGameLevel, tObjectDestroyer> level(new YGGameLevel);
  for (uint32_t seed : {0u, 1u, 4711u, 16777258u}) {
    ProgramRandom().SetSeed(seed);
    // Any non-zero index shows that BuildTrackTable starts the index at 0 again.
    level->TrackIndex = 55;
    level->BuildTrackTable();
    EXPECT_EQ(level->TrackIndex, 0);
    for (int32_t index = 0; index < YGGameLevel::kTrackCount; ++index) {
      EXPECT_GE(level->TrackTable[index], 5u) << seed << " " << index;
      EXPECT_LE(level->TrackTable[index], 9u) << seed << " " << index;
      if (index > 0) {
        EXPECT_NE(level->TrackTable[index], level->TrackTable[index - 1]) << seed << " " << index;
      }
    }
  }
  ProgramRandom().SetSeed(seedBefore);
}

}  // namespace
}  // namespace game_testing
