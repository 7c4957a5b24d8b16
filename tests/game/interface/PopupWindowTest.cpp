/*
 * Checks the pop-up window drawn over the game level: its hidden build, the checkerboard that
 * darkens the level, the waiting, paused and exit pictures with their answer buttons, how keys act
 * in each state, and how answering the exit question leaves a client or server game. The fixture
 * adds plain pictures in colours of their own before the screen is played, so Presented can tell
 * which part shows at a point. Multiplayer tests set the game's Client, Server and SinglePlayer
 * flags, and TearDown puts two of them back before the base fixture's own teardown. The last test
 * feeds a client's order frames by hand to show how waiting follows the frames that arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YClientComms.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/YGGameNetwork.h"
#include "game/interface/YGPopupWindow.h"
#include "game/menus/YGMenuLevel.h"
#include "network/ConnectionData.h"
#include "platform/Message.h"
#include "runtime/Input.h"

namespace interface_testing {
namespace {

// Each picture and answer has a colour of its own, so a presented pixel tells which part shows
// there.
constexpr sRGB kWaitingColour{200, 40, 40};
constexpr sRGB kPausedColour{40, 200, 40};
constexpr sRGB kExitColour{40, 40, 200};
constexpr sRGB kOkColour{240, 160, 0};
constexpr sRGB kCancelColour{0, 160, 240};
constexpr int32_t kPopupWindowEscape = 27;
// The pictures' corner and the buttons' on the 800 x 600 screen.
constexpr int32_t kPictureLeft = 250;
constexpr int32_t kPictureTop = 280;
constexpr int32_t kOkLeft = 274;
constexpr int32_t kCancelLeft = 463;
constexpr int32_t kButtonTop = 305;
constexpr int32_t kButtonWidth = 60;
constexpr int32_t kButtonHeight = 20;

class PopupWindowTest : public InterfaceTest {
 protected:
  void SetUp() override {
    // The pictures are added before the base SetUp and PlayScreen run, so they are there when the
    // window is built.
    AddPicture("mnigwaiting", 300, 20, kWaitingColour);
    AddPicture("mnigpaused", 300, 20, kPausedColour);
    AddPicture("mnigexit", 300, 20, kExitColour);
    // The answers have rounded corners of the key colour, as the data
    // draws them.
    AddCorneredPicture("mnigok", kOkColour);
    AddCorneredPicture("mnigcancel", kCancelColour);
    InterfaceTest::SetUp();
    PlayScreen();
    ASSERT_NE(PopupWindow, nullptr);
    window = PopupWindow;
  }
  void TearDown() override {
    // Game is checked for null first; otherwise the flags a test changed are put back to a
    // single-player game.
    if (Game != nullptr) {
      Game->Client = false;
      Game->SinglePlayer = true;
    }
    InterfaceTest::TearDown();
  }
  // A key pressed as the player presses it; whether anything on the screen
  // took the press.
  static bool Press(int32_t key) {
    // Only the key-down's result is returned; the key-up follows so that no key stays held into
    // later presses.
    const bool handled = HandleInputMessage({platform::MessageKind::KeyDown, static_cast<uint32_t>(key), 0, 0, 0});
    HandleInputMessage({platform::MessageKind::KeyUp, static_cast<uint32_t>(key), 0, 0, 0});
    return handled;
  }
  static bool Showing(const LumoAnimator* part) { return part != nullptr && part->Animating; }
  void AddCorneredPicture(const std::string& name, const sRGB& colour) {
    // Only the four corner pixels are turned magenta; index y * width + x reads the picture row by
    // row.
    tPicture picture = tPicture::Filled(kButtonWidth, kButtonHeight, colour);
    for (const int32_t x : {0, kButtonWidth - 1}) {
      for (const int32_t y : {0, kButtonHeight - 1}) {
        picture.Pixels[static_cast<size_t>(y * kButtonWidth + x)] = sRGB{255, 0, 255};
      }
    }
    // The bitmap is stored under the name with .bmp added, among the fixture's other pictures.
    globalMembers.emplace_back(name + ".bmp", BitmapBytes(picture));
  }

  YGPopupWindow* window = nullptr;
};

TEST_F(PopupWindowTest, ItIsBuiltHiddenWithItsPartsInPlace) {
  EXPECT_FALSE(Showing(window));
  EXPECT_EQ(window->Width, kScreenWidth);
  EXPECT_EQ(window->Height, kScreenHeight);
  EXPECT_FALSE(window->Background->Input);
  EXPECT_EQ(window->WaitingPicture->Left, kPictureLeft);
  EXPECT_EQ(window->ExitPicture->Top, kPictureTop);
  EXPECT_EQ(window->YesButton->Left, kOkLeft);
  EXPECT_EQ(window->NoButton->Left, kCancelLeft);
  EXPECT_EQ(window->NoButton->Top, kButtonTop);
  // The OK button stays disabled while no question is asked.
  EXPECT_FALSE(window->YesButton->Enabled);
}

TEST_F(PopupWindowTest, TheCheckerboardDarkensTheLevelBehindThePicture) {
  // The pointer is moved off the points checked below.
  MouseTo(700, 100);
  Frames(1);
  // The minimap panel's frame, before.
  const uint32_t frame = ConvertRGB(kFrameColour);
  ASSERT_EQ(Presented(30, 590), frame);
  window->ShowWaiting();
  Frames(1);
  const uint32_t black = ConvertRGB(sRGB{0, 0, 0});
  // At these four points the black falls where x + y is even, and the level shows where it is odd.
  EXPECT_EQ(Presented(30, 590), black);
  EXPECT_EQ(Presented(31, 590), frame);
  EXPECT_EQ(Presented(30, 591), frame);
  EXPECT_EQ(Presented(31, 591), black);
  EXPECT_EQ(Presented(kPictureLeft + 1, kPictureTop + 1), ConvertRGB(kWaitingColour));
  window->HideWaiting();
  Frames(1);
  // Hiding brings the level back and takes the picture away.
  EXPECT_EQ(Presented(30, 590), frame);
  EXPECT_NE(Presented(kPictureLeft + 1, kPictureTop + 1), ConvertRGB(kWaitingColour));
}

// The answers' corners show the checkerboard behind them, not the key
// colour of their pictures.
TEST_F(PopupWindowTest, TheAnswersCornersShowWhatLiesBehindThem) {
  MouseTo(700, 100);
  window->AskExit();
  Frames(1);
  const uint32_t magenta = ConvertRGB(sRGB{255, 0, 255});
  for (const int32_t left : {kOkLeft, kCancelLeft}) {
    // Inside, each button shows its own colour; its four corners must show something other than
    // the magenta drawn into them.
    EXPECT_EQ(Presented(left + 1, kButtonTop + 1), ConvertRGB(left == kOkLeft ? kOkColour : kCancelColour));
    for (const int32_t x : {left, left + kButtonWidth - 1}) {
      for (const int32_t y : {kButtonTop, kButtonTop + kButtonHeight - 1}) {
        EXPECT_NE(Presented(x, y), magenta) << x << "," << y;
      }
    }
  }
}

struct PopupCase {
  const char* what;
  std::function<void(YGPopupWindow&)> before;
  int32_t key;  // 0: none pressed
  bool handled;
  // Afterwards: the three states, whether the window shows, and the
  // pictures and buttons that show.
  bool paused, asked, waiting;
  bool window, waitingPicture, pausedPicture, exitPicture, buttons;
};

TEST_F(PopupWindowTest, StatesAndKeys) {
  const auto waiting = [](YGPopupWindow& popup) { popup.ShowWaiting(); };
  const auto paused = [](YGPopupWindow& popup) { popup.ShowPaused(); };
  const auto askedOverPaused = [](YGPopupWindow& popup) {
    popup.ShowPaused();
    popup.AskExit();
  };
  const auto askedOverWaiting = [](YGPopupWindow& popup) {
    popup.ShowWaiting();
    popup.AskExit();
  };
  // Each case starts from the hidden window. For example, Escape on the paused picture is handled
  // and asks: Paused and ExitAsked are both set, the exit picture takes the paused one's place and
  // the buttons show. Note that after HidePaused while waiting, Waiting stays set though the
  // window hides.
  const std::vector<PopupCase> cases = {
      {"hidden: keys are the level's", nullptr, 'X', false, false, false, false, false, false, false, false, false},
      {"a second ShowWaiting changes nothing",
       [](YGPopupWindow& popup) {
         popup.ShowWaiting();
         popup.ShowWaiting();
       },
       0, false, false, false, true, true, true, false, false, false},
      {"HidePaused hides the whole window while waiting",
       [](YGPopupWindow& popup) {
         popup.ShowWaiting();
         popup.ShowPaused();
         popup.HidePaused();
       },
       0, false, false, false, true, false, false, false, false, false},
      {"Escape on the waiting picture asks", waiting, kPopupWindowEscape, true, false, true, true, true, true, false, true,
       true},
      {"Escape on the paused picture asks", paused, kPopupWindowEscape, true, true, true, false, true, false, false, true, true},
      {"P on the paused picture goes to the level", paused, 'P', false, true, false, false, true, false, true, false,
       false},
      {"other keys on the paused picture are swallowed", paused, 'X', true, true, false, false, true, false, true,
       false, false},
      {"P with the question open goes to the level", askedOverPaused, 'P', false, true, true, false, true, false,
       false, true, true},
      {"C cancels back to the paused picture", askedOverPaused, 'C', true, true, false, false, true, false, true,
       false, false},
      {"Escape cancels back to the waiting picture", askedOverWaiting, kPopupWindowEscape, true, false, false, true, true, true,
       false, false, false},
      {"other keys with the question open are swallowed", askedOverPaused, 'Q', true, true, true, false, true, false,
       false, true, true},
      {"the question blocks hiding; cancelling then hides all",
       [](YGPopupWindow& popup) {
         popup.ShowWaiting();
         popup.AskExit();
         popup.HideWaiting();
       },
       'C', true, false, false, false, false, false, false, false, false},
  };
  for (const PopupCase& test : cases) {
    SCOPED_TRACE(test.what);
    if (test.before) {
      test.before(*window);
    }
    Frames(1);
    // Without a key nothing is pressed and handled is taken as false.
    EXPECT_EQ(test.key == 0 ? false : Press(test.key), test.handled);
    EXPECT_EQ(window->Paused, test.paused);
    EXPECT_EQ(window->ExitAsked, test.asked);
    EXPECT_EQ(window->Waiting, test.waiting);
    EXPECT_EQ(Showing(window), test.window);
    EXPECT_EQ(Showing(window->Background), test.window);
    EXPECT_EQ(window->Background->Input, test.window);
    EXPECT_EQ(Showing(window->WaitingPicture), test.waitingPicture);
    EXPECT_EQ(Showing(window->PausedPicture), test.pausedPicture);
    EXPECT_EQ(Showing(window->ExitPicture), test.exitPicture);
    EXPECT_EQ(Showing(window->YesButton), test.buttons);
    EXPECT_EQ(Showing(window->NoButton), test.buttons);
    EXPECT_EQ(window->YesButton->Enabled, test.buttons);
    // Back to hidden for the next case.
    window->CancelExit();
    window->HideWaiting();
    window->HidePaused();
    ASSERT_FALSE(Showing(window));
  }
}

TEST_F(PopupWindowTest, EscapeInASinglePlayerGameGoesToTheInGameMenu) {
  // In a single-player game Escape asks nothing; the menus come up on page 8.
  KeyDown(kPopupWindowEscape);
  EXPECT_FALSE(window->ExitAsked);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(MenuLevel->CurrentPage, 8);
}

TEST_F(PopupWindowTest, OkInAClientGameStopsTheClientAndLeavesTheGameOnceTheMenusContinue) {
  Game->SinglePlayer = false;
  Game->Client = true;
  KeyDown(kPopupWindowEscape);
  ASSERT_TRUE(window->ExitAsked);
  Frames(1);
  EXPECT_EQ(Presented(kPictureLeft + 1, kPictureTop + 1), ConvertRGB(kExitColour));
  EXPECT_EQ(Presented(kOkLeft + 2, kButtonTop + 2), ConvertRGB(kOkColour));
  EXPECT_EQ(Presented(kCancelLeft + 2, kButtonTop + 2), ConvertRGB(kCancelColour));
  // Cancel first: the question goes, the game goes on.
  LeftClick(kCancelLeft + 5, kButtonTop + 5);
  // Three frames give the Cancel button time to act after its pressed look.
  Frames(3);
  EXPECT_FALSE(window->ExitAsked);
  EXPECT_FALSE(Showing(window));
  KeyDown(kPopupWindowEscape);
  ASSERT_TRUE(window->ExitAsked);
  Frames(1);
  LeftClick(kOkLeft + 5, kButtonTop + 5);
  // The button acts after its pressed look; the game level goes with the
  // pop-up once the menus continue.
  for (int32_t frame = 0; frame < 5 && Game->Client; ++frame) {
    Frames(1);
  }
  EXPECT_FALSE(Game->Client);
  EXPECT_TRUE(Game->Leaving);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(MenuLevel->CurrentPage, 15);
  // The menus continued: the pending return left the game.
  EXPECT_FALSE(MenuLevel->PendingReturn);
  EXPECT_FALSE(MenuLevel->InGame);
  // Both the game level and the pop-up are gone once the menus continue.
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(PopupWindow, nullptr);
}

TEST_F(PopupWindowTest, OInAServerGameStopsTheServerAndClearsTheInGameFlag) {
  Game->SinglePlayer = false;
  Game->Server = true;
  // InGame is set so that its clearing can be seen.
  MenuLevel->InGame = true;
  KeyDown(kPopupWindowEscape);
  ASSERT_TRUE(window->ExitAsked);
  Frames(1);
  // In a server game O answers the question: the press is handled, the server stops, InGame is
  // cleared and the window hides before the menus reach page 15.
  EXPECT_TRUE(Press('O'));
  EXPECT_FALSE(Game->Server);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(Showing(window));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(MenuLevel->CurrentPage, 15);
  EXPECT_EQ(GameLevel, nullptr);
}

TEST_F(PopupWindowTest, APausedClientShowsAndHidesThePausedPicture) {
  Game->SinglePlayer = false;
  Game->Client = true;
  // The server's "5 P" and "5 R", with their NUL.
  for (const auto& [text, shown] : std::vector<std::pair<std::string, bool>>{{"5 P", true}, {"5 R", false}}) {
    // The length given to the block counts the NUL.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    ycTextBlock block{static_cast<uint32_t>(bytes.size()), bytes.data()};
    // "5 P" pauses and "5 R" resumes; the paused picture follows the flag.
    ReceiveTextMessage(&block);
    EXPECT_EQ(window->Paused, shown) << text;
    EXPECT_EQ(Showing(window->PausedPicture), shown) << text;
  }
}

TEST_F(PopupWindowTest, APauseOrderShowsThePausedPictureToEveryoneButPlayerOne) {
  Game->SinglePlayer = false;
  Game->Client = true;
  const int32_t local = LevelLoader->LocalPlayer;
  // Player 2 is made local for the order only, since player one gets no picture, and is put back
  // straight after.
  LevelLoader->LocalPlayer = 2;
  const char pause[] = "P";
  // The size passed is 2: the letter and its NUL.
  Game->EventListener->EventUnknownOrder(static_cast<int32_t>(sizeof pause), pause);
  LevelLoader->LocalPlayer = local;
  EXPECT_TRUE(window->Paused);
  EXPECT_TRUE(Showing(window->PausedPicture));
  // The game level stays current: the pause brings up no menu.
  EXPECT_EQ(Engine->Level, GameLevel);
}

// A client's game whose server stops sending: the order frames arrive by
// hand, each due at the level's frame it names plus the latency.
TEST_F(PopupWindowTest, WaitingShowsFromThe25thIncompleteFrameAndHidesOnTheNextCompleteOne) {
  Game->SinglePlayer = false;
  Game->Client = true;
  ConnectionData connection;  // never opened: what the client sends goes nowhere
  CommsCreateClient(&connection);
  auto* client = dynamic_cast<YClientComms*>(CommsObject());
  ASSERT_NE(client, nullptr);
  // The server's frame 0 is due at the level's next frame.
  const uint32_t due = Level()->FrameNumber;
  // Frame n falls due at n plus the latency, so with the latency at the current frame number the
  // server's frame 0 is due at the level's next frame and each later one a frame after that.
  client->SetLatency(due);
  uint32_t nextServerFrame = 0;
  const auto serverSends = [&] {
    ycOrderFrame frame;
    frame.frame = nextServerFrame++;
    // Each call hands the client the next numbered order frame as if the server had sent it.
    ASSERT_TRUE(client->Receive(&connection, frame));
  };
  // Showing needs the flag, the window and picture animating, and the picture's colour presented
  // at its corner.
  const auto waitingShows = [&] {
    return window->Waiting && Showing(window) && Showing(window->WaitingPicture) &&
           Presented(kPictureLeft + 1, kPictureTop + 1) == ConvertRGB(kWaitingColour);
  };

  // The level's first wait shows the pop-up at once.
  Frames(1);
  // No order frame has come yet, so the first frame waits, and the pop-up is presented a frame
  // later.
  EXPECT_EQ(Level()->WaitingFrames, 1);
  Frames(1);
  EXPECT_TRUE(waitingShows());
  serverSends();
  Frames(1);
  // With frame 0 in, one level frame runs and the wait count goes back to 0.
  EXPECT_EQ(Level()->FrameNumber, due + 1);
  EXPECT_EQ(Level()->WaitingFrames, 0);
  EXPECT_FALSE(window->Waiting);
  EXPECT_FALSE(Showing(window));

  // From then on the 25th incomplete frame in a row shows it.
  for (int32_t frame = 1; frame < YGGameLevel::kWaitingPopupFrame; ++frame) {
    Frames(1);
    ASSERT_FALSE(window->Waiting) << "incomplete frame " << frame;
  }
  EXPECT_EQ(Level()->WaitingFrames, YGGameLevel::kWaitingPopupFrame - 1);
  Frames(1);
  EXPECT_TRUE(window->Waiting);
  Frames(1);
  EXPECT_TRUE(waitingShows());
  EXPECT_EQ(Level()->FrameNumber, due + 1) << "no frame ran while waiting";
  // The next complete frame hides it.
  serverSends();
  // The next server frame lets the level run again, which clears Waiting and the count; the
  // picture goes a frame later.
  Frames(1);
  EXPECT_FALSE(window->Waiting);
  EXPECT_EQ(Level()->WaitingFrames, 0);
  Frames(1);
  EXPECT_NE(Presented(kPictureLeft + 1, kPictureTop + 1), ConvertRGB(kWaitingColour));
  // The client made for this test is destroyed before it ends.
  CommsDestroy();
}

}  // namespace
}  // namespace interface_testing
