#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "CommsFixture.h"
#include "FrontEndProcesses.h"
#include "MultiplayerFixture.h"
#include "framework/LumoCommandNode.h"
#include "game/CommsFrontEnd.h"
#include "game/YGFindServerCommand.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "network/ServerData.h"

namespace multiplayer_testing {
namespace {

using comms_testing::ReadText;
using comms_testing::Reap;

// Holds the first datagram port of the search range, as another program
// on the machine would.
class PortHolder {
 public:
  explicit PortHolder(int port) : socket_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bound_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~PortHolder() { close(socket_); }
  bool Bound() const { return bound_; }

 private:
  int socket_;
  bool bound_ = false;
};

// The client's search in a child: the command of the search runs when its
// frame comes, some time after the search began.
bool Search(const std::function<void()>& start, uint32_t frames, const std::string& log) {
  using namespace comms_testing;
  setenv("YOB_NET_PORT_BASE", std::to_string(kSearchPortBase).c_str(), 1);
  GameSetup setup;
  setup.Menu().sink = [log](const std::string& line) { AppendLine(Shared(log), line); };
  setup.Menu().FrameCounter = 100;
  Game->StartClient("Ann");
  // The server is up once the test says so.
  const auto waitUntil = std::chrono::steady_clock::now() + 20s;
  while (!FlagSet("serving")) {
    if (std::chrono::steady_clock::now() > waitUntil) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  start();
  auto* command = dynamic_cast<YGFindServerCommand*>(Game->SearchCommand);
  if (command == nullptr || command->Frame != 100 + frames) {
    AppendLine(Shared(log), "no command at frame " + std::to_string(100 + frames));
    return false;
  }
  PumpFor(500ms);
  if (command->Execute(99 + frames)) {
    return false;  // not due yet
  }
  command->Execute(100 + frames);
  if (Game->SearchCommand != nullptr) {
    AppendLine(Shared(log), "the game still keeps its search");
  }
  return true;
}

// The server in the test on the search's port base, whose first port is
// taken; the searching client's game, made first, starts when the server
// is up.
class ServerSearchTest : public MultiplayerTest {
 protected:
  void Serve(const std::string& name, const std::function<void()>& start, uint32_t frames) {
    child_ = comms_testing::Spawn(name, [name, start, frames] {
      try {
        return Search(start, frames, name + ".log");
      } catch (...) {
        return false;
      }
    });
    StartRuntime(kSearchPortBase);
    holder_ = std::make_unique<PortHolder>(kSearchPortBase);
    ASSERT_TRUE(holder_->Bound());
    setup_ = std::make_unique<GameSetup>();
    ASSERT_TRUE(Game->StartServer("search server", "Host"));
    ASSERT_EQ(CommsServer()->port, kSearchPortBase + 1);
    comms_testing::SetFlag("serving");
  }
  void TearDown() override {
    if (child_ != 0) {
      comms_testing::SetFlag("serving");
      Reap(child_);
    }
    setup_.reset();
    holder_.reset();
    MultiplayerTest::TearDown();
  }
  std::unique_ptr<PortHolder> holder_;
  std::unique_ptr<GameSetup> setup_;
  pid_t child_ = 0;
};

const std::string kFound = "server search server " + std::to_string(kSearchPortBase + 1) + " ";

TEST_F(ServerSearchTest, BroadcastScanFindsAServerOnTheSecondPort) {
  Serve("scan", [] { Game->ScanForServers(); }, 48);
  EXPECT_EQ(Reap(std::exchange(child_, 0)), 0);
  const std::string log = ReadText("scan.log");
  EXPECT_NE(log.find(kFound), std::string::npos) << log;
  EXPECT_NE(log.find("refresh\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("still keeps"), std::string::npos) << log;
}

TEST_F(ServerSearchTest, SearchByAddressFindsAServerOnTheSecondPort) {
  Serve("find", [] { Game->FindServer("127.0.0.1"); }, 24);
  EXPECT_EQ(Reap(std::exchange(child_, 0)), 0);
  const std::string log = ReadText("find.log");
  EXPECT_NE(log.find(kFound), std::string::npos) << log;
  EXPECT_NE(log.find("prune\n"), std::string::npos) << log;
  EXPECT_NE(log.find("refresh\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace multiplayer_testing
