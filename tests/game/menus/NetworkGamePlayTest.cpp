// A network game played to its end between processes on loopback, each a
// whole program: the host (the test's own process) serves the multiplayer
// level, a client found in the server list joins, a computer player takes
// the third seat, and the host launches. Both sides play with orders and
// chat typed and clicked in; each side saves its logic after every frame and
// writes the state's hash to a file, and the test compares the files. The
// client is killed mid-game: the host sees it go and plays on, and a third
// program that tries to join the running game is turned away.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "NetworkProcessFixture.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGResourceList.h"
#include "game/YGResourceMove.h"
#include "game/YGResourceSet.h"
#include "game/YGThingResource.h"
#include "runtime/Graphics.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGThing.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "game/menus/YGServerListPage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/YLThing.h"
#include "network/HostData.h"
#include "network/NetworkLibrary.h"
#include "network/ServerData.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "support/DebugLogReader.h"
#include "support/FramePictures.h"
#include "support/LogicStateHash.h"
#include "tools/LevelArchiveWriter.h"

namespace menu_testing {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kFrames = 2000;
constexpr uint32_t kClientKilledAt = 1500;
// Frames at which each side gives its orders and types its chat line.
constexpr uint32_t kOrderFrame = 100;
// The chat lines are typed at frames of their own: a box shows the line
// that came last.
constexpr uint32_t kHostChatFrame = 300;
constexpr uint32_t kClientChatFrame = 400;
// Logic cells the ordered unit is sent to the right of where it stands.
constexpr int32_t kMoveCells = 8;
// The logic things of the test level: a supporter of player 1 and one of
// player 2 (GameTest::MakeCogito).
constexpr int32_t kHostUnit = 1;
constexpr int32_t kClientUnit = 2;
constexpr int32_t kSlotBot = 2;
constexpr int32_t kEnterKey = 13;
constexpr const char* kUnitKinds[] = {"UnitSupporter", "UnitLeader", "UnitRat",    "UnitRaver",
                                     "UnitBiker",     "UnitRozav",  "UnitYobbozer"};

// The frame-by-frame hashes a side wrote: frame -> hash.
std::map<uint32_t, std::string> ReadHashes(const std::string& path) {
  std::map<uint32_t, std::string> hashes;
  std::ifstream file(path);
  uint32_t frame = 0;
  std::string hash;
  while (file >> frame >> hash) {
    hashes[frame] = hash;
  }
  return hashes;
}

class NetworkGamePlayTest : public NetworkProcessTest {
 protected:
  const char* PortBase() const override { return "27213"; }

  // A picture of the presented frame at a named step of a side, kept in
  // the build tree.
  void Picture(const std::string& step) const {
    EXPECT_TRUE(testing_support::SavePresentedFrame(NETWORK_GAME_PICTURES, side_ + "-" + step)) << step;
  }

  // One pass; each new frame of the logic has its state's hash written.
  void Step() override {
    NetworkProcessTest::Step();
    if (!playing_) {
      return;
    }
    if (ExtensionPanel != nullptr && ExtensionPanel->Chatbox != nullptr) {
      chatLines_.insert(ExtensionPanel->Chatbox->LastLines.begin(), ExtensionPanel->Chatbox->LastLines.end());
    }
    const uint32_t frame = GetFrame();
    if (frame != lastFrame_) {
      // A pass runs one frame of the logic at most: every frame's state is
      // seen.
      if (frame != lastFrame_ + 1) {
        Log("skipped from " + std::to_string(lastFrame_) + " to " + std::to_string(frame));
      }
      lastFrame_ = frame;
      // The two sides' states are compared while both play: the host's
      // later frames are only counted.
      std::ofstream hashes(Shared(side_ + ".hashes"), std::ios::app);
      hashes << frame << " ";
      if (frame <= kClientKilledAt) {
        hashes << std::hex << testing_support::LogicStateHash() << "\n";
      } else {
        hashes << "-\n";
      }
    }
  }

  // The multiplayer level, players 1 and 2 with a supporter each, and the
  // looks of their units.
  static void WritePlayedLevel() {
    WriteUnitLooks();
    // The chat box's fonts: the own lines' and the others'.
    char glyph[16];
    for (const char* font : {"IFF7W", "IFF7O"}) {
      for (uint32_t code = 33; code <= 96; ++code) {
        std::snprintf(glyph, sizeof glyph, "%s%02X", font, code);
        WritePicture(glyph, tPicture::Filled(3, 5, Rgb(255, 255, 255)));
      }
    }
    tLevelArchive level = DefaultLevel();
    std::unique_ptr<YGResourceSet, tObjectDestroyer> set(new YGResourceSet);
    for (const char* kind : kUnitKinds) {
      ASSERT_NE(set->Things->FindOrCreate(kind), nullptr);
    }
    level.ResourceSet = set.get();
    // Seat 3 of the lobby plays logic player 4 (3 is the police's): its
    // crew starts where the level's group 4 says.
    level.Players.push_back({"Police", 0, 0, 7, ""});
    level.Players.push_back({"Bot", 600, 600, 1000, ""});
    WriteNetworkLevel(level);
  }

  // "resource.lmp" with a look for every unit of the level and of the
  // crews the game places (a block in every direction of every move they
  // play), so they are drawn and can be picked out on the screen.
  static void WriteUnitLooks() {
    constexpr int32_t kLookSize = 20;
    constexpr int32_t kLookMoves = 64;
    std::unique_ptr<LumoGraphicList, tObjectDestroyer> graphics(new LumoGraphicList);
    char folder[kMaxPathSize] = "";
    ASSERT_TRUE(GetFolderName(FolderCompound, folder));
    ArchiveWriter writer((std::string(folder) + "resource.lmp").c_str());
    for (const char* kind : kUnitKinds) {
      const std::string pictureName = std::string(kind) + "Picture";
      LumoGraphicNode* picture = graphics->ProvideGraphicAt(pictureName.c_str(), -kLookSize / 2, -kLookSize / 2);
      picture->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(kLookSize, kLookSize, Rgb(220, 40, 40))));
      std::unique_ptr<YGThingResource, tObjectDestroyer> look(new YGThingResource(kind, 1));
      for (int32_t move = 0; move < kLookMoves; ++move) {
        ASSERT_TRUE(look->AddMove(new YGResourceMove(static_cast<uint16_t>(move), 8, 1, -1, false)));
        for (int32_t direction = 0; direction < 8; ++direction) {
          auto* sequence = new LumoSequenceList;
          auto* frame = static_cast<LumoSequenceNode*>(sequence->CreateItem());
          frame->SetGraphic(picture);
          sequence->Append(frame);
          ASSERT_TRUE(look->SetSequence(move, direction, 0, sequence));
        }
      }
      ASSERT_TRUE(writer.AddObject((std::string(kind) + ".ygt").c_str(), *look));
      ASSERT_TRUE(writer.AddPicture(pictureName.c_str(), tPicture::Filled(kLookSize, kLookSize, Rgb(220, 40, 40))));
    }
    ASSERT_TRUE(writer.Close());
  }

  // Selects the unit with a box dragged around its cell and sends it
  // kMoveCells to the right with a right click, on the presented screen.
  bool OrderUnit(int32_t id) {
    const auto* unit = static_cast<const YLThing*>(DebugGetThing(id));
    if (unit == nullptr || View == nullptr || View->ViewPort == nullptr) {
      Log("no unit " + std::to_string(id));
      return false;
    }
    const int32_t cellX = unit->Info->X;
    const int32_t cellY = unit->Info->Y;
    const int32_t x = cellX * 20 + 10 - View->ViewPort->origin.x;
    const int32_t y = cellY * 10 + 5 - View->ViewPort->origin.y;
    if (x < 20 || y < 20 || x + kMoveCells * 20 + 20 > kScreenWidth || y + 20 > kScreenHeight * 2 / 3) {
      Log("unit " + std::to_string(id) + " off the screen at " + std::to_string(x) + "," + std::to_string(y));
      return false;
    }
    MouseTo(x - 12, y - 12);
    Send({platform::MessageKind::LeftButtonDown, 0, x - 12, y - 12, platform::kButtonLeft});
    Step();
    MouseTo(x + 12, y + 12);
    Step();
    Send({platform::MessageKind::LeftButtonUp, 0, x + 12, y + 12, 0});
    Step();
    const int32_t toX = x + kMoveCells * 20;
    MouseTo(toX, y);
    Send({platform::MessageKind::RightButtonDown, 0, toX, y, platform::kButtonRight});
    Send({platform::MessageKind::RightButtonUp, 0, toX, y, 0});
    return true;
  }

  // Whether this side's logic ran the move orders that both players' right
  // clicks gave, as its debug log tells.
  static bool OrdersExecuted() {
    const std::string log = testing_support::ReadDebugLog();
    return log.find("goto::Execute(1)") != std::string::npos && log.find("goto::Execute(2)") != std::string::npos;
  }

  // Opens the chat line with "T" and sends the text with Enter.
  void Chat(const std::string& text) {
    Key('T');
    Send({platform::MessageKind::Character, 'T', 0, 0, 0});
    Log(std::string("chat line ") +
        (ExtensionPanel == nullptr ? "no panel" : ExtensionPanel->ChatInputOpen() ? "open" : "closed"));
    Type(text);
    Key(kEnterKey);
  }

  // Whether the chat box has shown the line since the game began.
  bool ChatShowed(const std::string& line) const { return chatLines_.count(line) != 0; }

  // Plays up to the frame, giving the orders at their frame and the chat
  // line (when there is one) at its own; false when the game stops
  // advancing or leaves the game level.
  bool PlayUntil(uint32_t last, int32_t ownUnit, const std::string& chat, uint32_t chatFrame = 0) {
    while (GetFrame() < last) {
      const uint32_t before = GetFrame();
      if (!PumpUntil([&] { return GetFrame() != before || Engine->Level != GameLevel; }, 60s) ||
          Engine->Level != GameLevel) {
        Log("stopped at frame " + std::to_string(GetFrame()) + " on page " +
            std::to_string(MenuLevel->CurrentPage) + (Engine->Level == GameLevel ? " in the game" : " out of it"));
        return false;
      }
      // A loaded machine may run two frames in one pump: each is given at
      // the first frame at or past its own.
      const uint32_t frame = GetFrame();
      if (!ordered_ && frame >= kOrderFrame) {
        ordered_ = true;
        if (!OrderUnit(ownUnit)) {
          return false;
        }
        Picture("3-ordered");
      }
      if (!chat.empty() && !chatted_ && frame >= chatFrame) {
        chatted_ = true;
        Chat(chat);
      }
    }
    return true;
  }

  bool playing_ = false;
  bool ordered_ = false;
  bool chatted_ = false;
  uint32_t lastFrame_ = 0;
  std::set<std::string> chatLines_;
};

TEST_F(NetworkGamePlayTest, TwoProgramsPlayTheSameGameAndTheHostPlaysOnWhenTheClientDies) {
  const pid_t client = Spawn("client", [this] {
    // Each program plays the level from its own folder.
    WritePlayedLevel();
    if (!AwaitFlag("server-ready") || !JoinThroughTheList([this] { Picture("1-server-list"); })) {
      return false;
    }
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 21 && std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no lobby");
      return false;
    }
    // The host's bot is seen here too.
    if (!PumpUntil([&] { return MenuLevel->SlotNames[kSlotBot][0] != '\0'; })) {
      Log("no bot in the lobby");
      return false;
    }
    Picture("2-lobby");
    Log(std::string("lobby ") + MenuLevel->SlotNames[0] + " " + MenuLevel->SlotNames[1] + " " +
        MenuLevel->SlotNames[kSlotBot]);
    playing_ = true;
    if (!UntilRunning()) {
      Log("no game");
      return false;
    }
    Log("playing as " + std::to_string(LevelLoader->LocalPlayer));
    if (!PlayUntil(kClientKilledAt, kClientUnit, "HELLO-FROM-CLIENT", kClientChatFrame)) {
      return false;
    }
    Log(std::string("orders ") + (OrdersExecuted() ? "executed" : "missing"));
    Log(std::string("chat ") + (ChatShowed("[HOST] HELLO-FROM-HOST") ? "heard" : "not heard"));
    for (const std::string& line : chatLines_) {
      Log("chat shown [" + line + "]");
    }
    Picture("4-playing");
    Log("at " + std::to_string(kClientKilledAt));
    // Killed here by the test.
    for (;;) {
      std::this_thread::sleep_for(100ms);
    }
  });

  // The third program, which tries to join once the game runs; forked
  // before this process starts its own program.
  Spawn(
      "late",
      [this] {
    Log("late started");
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Client);
    // A game that runs is not offered: the scan finds none, and a server
    // that never answered cannot be joined from the list. The list takes
    // the answers once, when the scan's time is up. The join is tried all
    // the same, as the connect button would make it, on the host's address
    // and port.
    if (Game->SearchCommand == nullptr) {
      Log("no scan");
      return false;
    }
    if (!PumpUntil([&] { return Game->SearchCommand == nullptr; }, 60s)) {
      Log("the scan did not end");
      return false;
    }
    Log(Rows().empty() ? "not listed" : "listed");
    Picture("6-server-list");
    HostData host{};
    host.address.sin_family = AF_INET;
    host.address.sin_port = htons(static_cast<uint16_t>(std::atoi(ReadShared("host.port").c_str())));
    host.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ycServerRecord record;
    record.host = &host;
    JoinServer(&record);
    // The host closes the connection at once: the menus show the server's
    // end (page 22) and the list again.
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 22; }, 60s)) {
      Log("not turned away, page " + std::to_string(MenuLevel->CurrentPage));
      return false;
    }
    Picture("6-turned-away");
    Log("turned away");
    return AwaitFlag("stop");
  },
      "late-go");

  StartPlayer("HOST");
  WritePlayedLevel();
  ServeFirstLevel();
  SetFlag("server-ready");

  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 60s)) << LogOf("client");
  // The lobby keeps its bot button disabled, so no click reaches it: the
  // computer player is added by the button's own operation.
  EXPECT_FALSE(MenuLevel->Multiplayer.Bot->Enabled);
  MenuLevel->AddComputerPlayer();
  ASSERT_NE(MenuLevel->SlotNames[kSlotBot][0], '\0');
  EXPECT_EQ(MenuLevel->Multiplayer.Slots[0]->Text, "HOST");
  EXPECT_EQ(MenuLevel->Multiplayer.Slots[1]->Text, "CLIENT");
  EXPECT_EQ(MenuLevel->Multiplayer.Slots[kSlotBot]->Text, MenuLevel->SlotNames[kSlotBot]);
  ASSERT_TRUE(Logs("client", std::string("lobby HOST CLIENT ") + MenuLevel->SlotNames[kSlotBot])) << LogOf("client");
  Picture("2-lobby");

  ASSERT_TRUE(MenuLevel->Multiplayer.Go->Enabled);
  playing_ = true;
  ClickOn(MenuLevel->Multiplayer.Go);
  ASSERT_TRUE(UntilRunning()) << testing_support::ReadDebugLog();
  ASSERT_TRUE(Logs("client", "playing as 2")) << LogOf("client");
  EXPECT_EQ(LevelLoader->LocalPlayer, 1);

  ASSERT_TRUE(PlayUntil(kClientKilledAt, kHostUnit, "HELLO-FROM-HOST", kHostChatFrame)) << LogOf("host") << LogOf("client");
  ASSERT_TRUE(Logs("client", "at " + std::to_string(kClientKilledAt))) << LogOf("client");
  EXPECT_TRUE(OrdersExecuted());
  EXPECT_TRUE(ChatShowed("[CLIENT] HELLO-FROM-CLIENT"));
  Picture("4-playing");
  ASSERT_EQ(kill(client, SIGKILL), 0);
  bool killed = false;
  Reap(client, 10s, &killed);
  EXPECT_TRUE(killed);
  children_.clear();

  // The host sees the client go and plays on alone.
  ASSERT_TRUE(PumpUntil([&] { return ChatShowed("*** CLIENT DISCONNECTED"); }, 60s)) << LogOf("host");
  Picture("5-client-gone");

  // A third program finds the running game and is turned away.
  std::ofstream(Shared("host.port")) << CommsServer()->port;
  SetFlag("late-go");
  ASSERT_TRUE(PlayUntil(kFrames, kHostUnit, "")) << LogOf("host");
  EXPECT_TRUE(Logs("late", "turned away")) << LogOf("late");
  EXPECT_NE(LogOf("late").find("not listed"), std::string::npos) << LogOf("late");
  EXPECT_EQ(Engine->Level, GameLevel);
  EXPECT_EQ(MenuLevel->SlotNames[1][0], '\0');
  Picture("7-frame-2000");

  StopChildren(30s);

  const std::map<uint32_t, std::string> host = ReadHashes(Shared("host.hashes"));
  const std::map<uint32_t, std::string> joined = ReadHashes(Shared("client.hashes"));
  EXPECT_EQ(LogOf("host").find("skipped"), std::string::npos) << LogOf("host");
  EXPECT_EQ(LogOf("client").find("skipped"), std::string::npos) << LogOf("client");
  ASSERT_GE(host.size(), kFrames);
  ASSERT_GE(joined.size(), kClientKilledAt);
  for (uint32_t frame = 1; frame <= kClientKilledAt; ++frame) {
    ASSERT_EQ(host.count(frame), 1u) << frame;
    ASSERT_EQ(joined.count(frame), 1u) << frame;
    ASSERT_EQ(host.at(frame), joined.at(frame)) << "the logics differ at frame " << frame;
  }
  EXPECT_NE(LogOf("client").find("orders executed"), std::string::npos) << LogOf("client");
  EXPECT_NE(LogOf("client").find("chat heard"), std::string::npos) << LogOf("client");
}

}  // namespace
}  // namespace menu_testing
