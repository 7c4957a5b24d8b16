// The comms front end as players meet it: a served game and its clients in
// processes of their own, over loopback.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommsFixture.h"
#include "FrontEndProcesses.h"
#include "game/CommsBytes.h"
#include "network/Datagram.h"

namespace {

using namespace comms_testing;

class FrontEndTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetFlag("stop");
    for (const pid_t child : children_) {
      EXPECT_EQ(Reap(child), 0);
    }
  }
  pid_t Keep(pid_t child) {
    children_.push_back(child);
    return child;
  }
  int StartServer(const ServerScript& script = {}) {
    Keep(SpawnServer(script));
    const int port = ServerPort();
    EXPECT_NE(port, 0);
    return port;
  }

 private:
  std::vector<pid_t> children_;
};

TEST_F(FrontEndTest, PlayersMeetInTheLobbyAndTheServerStartsTheirGame) {
  const int port = StartServer();
  SetFlag("text");
  ASSERT_TRUE(WaitForText("server.log", "text 11 hello lobby"));  // the server's own text comes back to it
  Keep(SpawnClient("alice", port));
  ASSERT_TRUE(WaitForText("server.log", "join alice"));
  // A client that joins after a lobby text gets the last one at once.
  EXPECT_TRUE(WaitForText("alice.log", "text 11 hello lobby"));
  Keep(SpawnClient("bob", port));
  ASSERT_TRUE(WaitForText("alice.log", "join bob"));
  ASSERT_TRUE(WaitForText("server.log", "join bob"));
  // A text of length 0 arrives as an empty block.
  SetFlag("empty-text");
  EXPECT_TRUE(WaitForText("alice.log", "text 0 \n"));
  EXPECT_TRUE(WaitForText("bob.log", "text 0 \n"));
  // A client leaves: the server confirms it by the echo, which closes it.
  SetFlag("alice-leave");
  EXPECT_TRUE(WaitForText("alice.log", "closed"));
  EXPECT_TRUE(WaitForText("server.log", "leave alice"));
  EXPECT_TRUE(WaitForText("bob.log", "leave alice"));
  SetFlag("run");
  EXPECT_TRUE(WaitForText("server.log", "start"));
  EXPECT_TRUE(WaitForText("bob.log", "start"));
  EXPECT_TRUE(WaitForText("server.frame", "5"));
  // No client hears its own join, and the texts have their NUL after them.
  EXPECT_EQ(ReadText("alice.log").find("join alice"), std::string::npos);
  EXPECT_EQ(ReadText("bob.log").find("join bob"), std::string::npos);
  EXPECT_EQ(ReadText("alice.log").find("(no NUL)"), std::string::npos);
  EXPECT_EQ(CountOf(ReadText("server.log"), "leave alice"), 1);
}

TEST_F(FrontEndTest, EveryMessageWrittenByteByByteArrivesWholeAndOnce) {
  const int port = StartServer();
  RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  // Before any lobby text, the greeting is an empty text: 5 bytes.
  EXPECT_EQ(peer.Receive(300ms), (Bytes{3, 0, 0, 0, 0}));
  Bytes messages = JoinMessage(0, "slow", "127.0.0.1", 0);
  const Bytes text = TextMessageBytes("piece by piece");
  messages.insert(messages.end(), text.begin(), text.end());
  const Bytes emptyText = TextMessageBytes("");
  messages.insert(messages.end(), emptyText.begin(), emptyText.end());
  peer.SendSlowly(messages, 3ms);
  ASSERT_TRUE(WaitForText("server.log", "text 0 \n"));
  const std::string log = ReadText("server.log");
  EXPECT_EQ(CountOf(log, "join slow"), 1);
  EXPECT_EQ(CountOf(log, "text 14 piece by piece"), 1);
  EXPECT_FALSE(peer.ClosedWithin(100ms));
}

TEST_F(FrontEndTest, AFifthPlayerIsClosedWithoutCallback) {
  const int port = StartServer();
  RawPeer peers[4];
  for (int index = 0; index < 4; ++index) {
    ASSERT_TRUE(peers[index].Connect(port));
    peers[index].Send(JoinMessage(0, "p" + std::to_string(index), "127.0.0.1", 0));
    if (index < 3) {
      ASSERT_TRUE(WaitForText("server.log", "join p" + std::to_string(index)));
    }
  }
  EXPECT_TRUE(peers[3].ClosedWithin(3s));
  EXPECT_EQ(ReadText("server.log").find("join p3"), std::string::npos);
}

TEST_F(FrontEndTest, AJoinAfterTheGameStartedIsClosedWithoutCallback) {
  const int port = StartServer();
  SetFlag("run");
  ASSERT_TRUE(WaitForText("server.log", "start"));
  RawPeer late;
  ASSERT_TRUE(late.Connect(port));
  late.Send(JoinMessage(0, "late", "127.0.0.1", 0));
  EXPECT_TRUE(late.ClosedWithin(3s));
  EXPECT_EQ(ReadText("server.log").find("join late"), std::string::npos);
}

TEST_F(FrontEndTest, AClientDroppedMidGameLeavesOnceAndTheOthersPlayOn) {
  const int port = StartServer({2, 10000ms});
  RawPeer dropper;
  ASSERT_TRUE(dropper.Connect(port));
  dropper.Send(JoinMessage(0, "dropper", "127.0.0.1", 0));
  ASSERT_TRUE(WaitForText("server.log", "join dropper"));
  SetFlag("run");
  ASSERT_TRUE(WaitForText("server.log", "start"));
  for (uint32_t frame = 0; frame < 4; ++frame) {
    dropper.Send(FrameBytes(frame, {{0, ""}}));
  }
  // Frames up to 3 + latency run; the next waits for the dropper.
  ASSERT_TRUE(WaitForText("server.frame", "6"));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(ReadText("server.frame"), "6");
  dropper.Close();
  EXPECT_TRUE(WaitForText("server.log", "leave dropper"));
  EXPECT_TRUE(WaitForText("server.frame", "10"));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(CountOf(ReadText("server.log"), "leave dropper"), 1);
}

TEST_F(FrontEndTest, AnImpostorOfAnotherPlayersAddressCannotMakeItLeave) {
  const int port = StartServer();
  Keep(SpawnClient("victim", port));
  ASSERT_TRUE(WaitForText("victim.log", "own port "));
  ASSERT_TRUE(WaitForText("server.log", "join victim"));
  const std::string log = ReadText("victim.log");
  const int victimPort = std::atoi(log.substr(log.find("own port ") + 9).c_str());
  // A second host listens on the victim's port number and joins claiming
  // the victim's address: the server's record of it must still be its own.
  RawPeer impostor;
  ASSERT_TRUE(impostor.Connect(port, "127.0.0.2", victimPort));
  impostor.Send(JoinMessage(0, "impostor", "127.0.0.1", static_cast<uint32_t>(victimPort)));
  ASSERT_TRUE(WaitForText("server.log", "join impostor"));
  EXPECT_TRUE(WaitForText("victim.log", "join impostor"));
  impostor.Close();
  ASSERT_TRUE(WaitForText("server.log", "leave impostor"));
  EXPECT_TRUE(WaitForText("victim.log", "leave impostor"));
  SetFlag("text");
  EXPECT_TRUE(WaitForText("victim.log", "text 11 hello lobby"));
  EXPECT_EQ(ReadText("victim.log").find("down"), std::string::npos);
}

TEST_F(FrontEndTest, OneHostAskingForConnectionsAgainAndAgainLeavesRoomForAnotherToJoin) {
  const int port = StartServer();
  ConnectionHoarder hoarder("127.0.0.2");
  const int made = hoarder.Hoard(port, 80);
  // Connections under way and those not yet joined count together.
  EXPECT_LE(made, 2);
  RawPeer other;
  ASSERT_TRUE(other.Connect(port));
  other.Send(JoinMessage(0, "other", "127.0.0.1", 0));
  EXPECT_TRUE(WaitForText("server.log", "join other"));
}

// A host joins and leaves again and again, never closing a connection it
// left on, while another host comes in each time: what the first holds
// counts against its cap until it is closed.
TEST_F(FrontEndTest, AHostJoiningAndLeavingInALoopStaysWithinItsCapAndAnotherIsGreetedEachTime) {
  const int port = StartServer();
  std::vector<std::unique_ptr<RawPeer>> left;
  int made = 0;
  for (int cycle = 0; cycle < 5; ++cycle) {
    RawPeer other;
    EXPECT_TRUE(other.Connect(port)) << cycle;
    other.Close();
    auto looper = std::make_unique<RawPeer>();
    if (!looper->Connect(port, "127.0.0.2", 0)) {
      break;
    }
    ++made;
    const std::string name = "loop" + std::to_string(cycle);
    const auto ownPort = static_cast<uint32_t>(looper->LocalPort());
    looper->Send(JoinMessage(0, name, "127.0.0.2", ownPort));
    ASSERT_TRUE(WaitForText("server.log", "join " + name));
    // A leave is the same record under type 1.
    looper->Send(JoinMessage(1, name, "127.0.0.2", ownPort));
    ASSERT_TRUE(WaitForText("server.log", "leave " + name));
    left.push_back(std::move(looper));
  }
  EXPECT_EQ(made, 2);
  RawPeer last;
  EXPECT_TRUE(last.Connect(port));
}

// Addresses 127.0.1.1 and on (250 to a third number), each asking the server again and again to
// connect back, taking every connection it makes and never joining on it:
// what a crowd of hostile hosts on the LAN can do to hold the lobby's slots.
class AskingCrowd {
 public:
  AskingCrowd(int addresses, int serverPort) {
    for (int index = 0; index < addresses; ++index) {
      const std::string address =
          "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
      Member member;
      member.listening = Open(SOCK_STREAM, address);
      member.asking = Open(SOCK_DGRAM, address);
      sockaddr_in bound{};
      socklen_t length = sizeof bound;
      listen(member.listening, 16);
      getsockname(member.listening, reinterpret_cast<sockaddr*>(&bound), &length);
      member.request = FormatConnectRequest(ntohs(bound.sin_port));
      members_.push_back(std::move(member));
    }
    server_.sin_family = AF_INET;
    server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server_.sin_port = htons(static_cast<uint16_t>(serverPort));
    thread_ = std::thread([this] { Run(); });
  }
  ~AskingCrowd() {
    stop_ = true;
    thread_.join();
    for (Member& member : members_) {
      close(member.listening);
      close(member.asking);
      for (const int held : member.held) {
        close(held);
      }
    }
  }
  AskingCrowd(const AskingCrowd&) = delete;
  AskingCrowd& operator=(const AskingCrowd&) = delete;

  // Connections the crowd was given.
  int Taken() const { return taken_; }

 private:
  struct Member {
    int listening = -1;
    int asking = -1;
    Datagram request;
    std::vector<int> held;
  };

  static int Open(int type, const std::string& address) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0) << address;
    return fd;
  }

  // Each member asks every 100 ms, more often than its allowance lets it
  // be served, so that a slot freed is asked for at once.
  void Run() {
    for (int pass = 0; !stop_; ++pass) {
      for (Member& member : members_) {
        for (int taken; (taken = accept4(member.listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
          member.held.push_back(taken);
          ++taken_;
        }
        // What the server sends is read and dropped; a connection it
        // closed is let go.
        std::erase_if(member.held, [](int held) {
          char bytes[512];
          const ssize_t got = recv(held, bytes, sizeof bytes, 0);
          if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            close(held);
            return true;
          }
          return false;
        });
        if (pass % 5 == 0) {
          sendto(member.asking, member.request.data(), member.request.size(), 0,
                 reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
        }
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  std::vector<Member> members_;
  sockaddr_in server_{};
  std::atomic<bool> stop_ = false;
  std::atomic<int> taken_ = 0;
  std::thread thread_;
};

// Many addresses asking without end used to hold all 64 slots: two each
// with connections that never join, kept for the join deadline and taken
// again the moment they were freed. Later, with 1,000 addresses asking, the
// server's datagram queue overflowed and lost a player's one ask, and a
// player greeted could have his connection closed to make room before his
// join was read. A player asking from an address of its own, as the game's
// client does (asking again while no connect-back comes, 3 s to be greeted,
// the join at once), now gets in at every ask, however many addresses ask.
// On a loaded machine he was still turned away now and then: his
// connect-back reached him, but the slot freed for it by closing another's
// connection still read as taken once that connection read as closed, and
// the server gave his connection up; and the crowd's asks, each closing
// another's connection, kept the slots closing. The slot is now free before
// the connection reads as closed, a connection that reached its client
// makes room itself when the room counted for it went to another, and a
// host whose connection was closed to make room is held back.
TEST_F(FrontEndTest, ARealPlayerGetsInAtEveryAskWhileManyAddressesKeepAsking) {
  // Each address asking holds two descriptors here.
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
  ASSERT_GE(files.rlim_cur, 2200u) << "too few descriptors allowed for 1,000 addresses asking";
  ServerScript script;
  script.joinLimit = 0ms;  // the game's own
  const int port = StartServer(script);
  ASSERT_NE(port, 0);
  const auto serverLogSize = [] {
    std::error_code error;
    const auto size = std::filesystem::file_size("server/Debug.txt", error);
    return error ? 0 : static_cast<size_t>(size);
  };
  int player = 0;
  for (const int addresses : {64, 200, 1000}) {
    SCOPED_TRACE(std::to_string(addresses) + " addresses asking");
    AskingCrowd crowd(addresses, port);
    // Every slot the crowd can take is taken before the player asks.
    std::this_thread::sleep_for(1500ms);
    const size_t logged = serverLogSize();
    const auto started = std::chrono::steady_clock::now();
    constexpr int kAsks = 4;
    for (int ask = 0; ask < kAsks; ++ask) {
      SCOPED_TRACE("ask " + std::to_string(ask));
      const std::string name = "real" + std::to_string(player++);
      RawPeer real;
      const bool greeted = real.Connect(port);
      EXPECT_TRUE(greeted);
      if (greeted) {
        real.Send(JoinMessage(0, name, "127.0.0.1", static_cast<uint32_t>(real.LocalPort())));
        // Admitted is what counts, not how soon: a server that reads 1,000
        // addresses' asks in a sanitizer build on a busy machine may log the
        // join late; one that closed the player never logs it.
        EXPECT_TRUE(WaitForText("server.log", "join " + name, 10000ms));
      }
      real.Close();
      std::this_thread::sleep_for(500ms);
    }
    EXPECT_GT(crowd.Taken(), 64);
    // A few KB of log a second at most, however many ask.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count() + 1;
    EXPECT_LE(serverLogSize() - logged, static_cast<size_t>(seconds) * 4096);
  }
}

// A client sends its join the moment it is greeted: a connection that stays
// silent is closed after the game's own join deadline of 2 s, not the 10 s
// it once held its slot.
TEST_F(FrontEndTest, AGreetedConnectionThatSendsNoJoinIsClosedAfterTwoSeconds) {
  ServerScript script;
  script.joinLimit = 0ms;  // the game's own
  const int port = StartServer(script);
  RawPeer silent;
  ASSERT_TRUE(silent.Connect(port));
  EXPECT_TRUE(silent.ClosedWithin(6000ms));
}

// One frame that every per-order cap takes: 4,096 orders of 4,000 bytes of
// a kind that names no player. Multicast, it would overflow every client's
// send queue; only its sender goes.
TEST_F(FrontEndTest, AFrameLargerThanAPlayerMayHandInClosesOnlyItsSender) {
  const int port = StartServer();
  RawPeer good;
  ASSERT_TRUE(good.Connect(port));
  good.Send(JoinMessage(0, "good", "127.0.0.1", 0));
  ASSERT_TRUE(WaitForText("server.log", "join good"));
  RawPeer big;
  ASSERT_TRUE(big.Connect(port));
  big.Send(JoinMessage(0, "big", "127.0.0.1", 0));
  ASSERT_TRUE(WaitForText("server.log", "join big"));
  SetFlag("run");
  ASSERT_TRUE(WaitForText("server.log", "start"));
  good.Send(FrameBytes(0, {{0, ""}}));
  std::vector<std::pair<uint16_t, std::string>> orders(4096, {63, std::string(4000, 'x')});
  const Bytes frame = FrameBytes(0, orders);
  std::thread sender([&big, &frame] { big.Send(frame); });
  EXPECT_TRUE(big.ClosedWithin(5s));
  // The rest of the frame is never read: the send that waits for room ends.
  shutdown(big.Socket(), SHUT_RDWR);
  sender.join();
  EXPECT_TRUE(WaitForText("server.log", "leave big"));
  for (uint32_t next = 1; next < 4; ++next) {
    good.Send(FrameBytes(next, {{0, ""}}));
  }
  EXPECT_TRUE(WaitForText("server.frame", "6"));
  EXPECT_FALSE(good.ClosedWithin(100ms));
  EXPECT_EQ(ReadText("server.log").find("leave good"), std::string::npos);
}

// ---- Hostile peers ----

struct FrontEndHostileCase {
  const char* name;
  bool joinFirst;            // the hostile peer joins as "hostile" first
  bool closed;               // the server closes the hostile connection
  std::function<Bytes(const RawPeer& good, const RawPeer& hostile)> bytes;
  const char* neverLogged;   // a server log line that must not appear
};

void PrintTo(const FrontEndHostileCase& hostileCase, std::ostream* out) { *out << hostileCase.name; }

class FrontEndHostileTest : public FrontEndTest, public ::testing::WithParamInterface<FrontEndHostileCase> {};

TEST_P(FrontEndHostileTest, ClosesOrIgnoresWhileTheOthersPlayOn) {
  const FrontEndHostileCase& hostileCase = GetParam();
  const bool silent = std::string(hostileCase.name) == "SilentAfterGreeting";
  const int port = StartServer({2, silent ? 300ms : 10000ms});
  RawPeer good;
  ASSERT_TRUE(good.Connect(port));
  good.Send(JoinMessage(0, "good", "127.0.0.1", 0));
  ASSERT_TRUE(WaitForText("server.log", "join good"));
  RawPeer hostile;
  ASSERT_TRUE(hostile.Connect(port));
  if (hostileCase.joinFirst) {
    hostile.Send(JoinMessage(0, "hostile", "127.0.0.1", 0));
    ASSERT_TRUE(WaitForText("server.log", "join hostile"));
  }
  hostile.Send(hostileCase.bytes(good, hostile));
  if (hostileCase.closed) {
    EXPECT_TRUE(hostile.ClosedWithin(3s));
  } else {
    EXPECT_FALSE(hostile.ClosedWithin(500ms));
  }
  // The good player plays on.
  good.Send(TextMessageBytes("still here"));
  EXPECT_TRUE(WaitForText("server.log", "text 10 still here"));
  EXPECT_FALSE(good.ClosedWithin(100ms));
  const std::string log = ReadText("server.log");
  EXPECT_EQ(log.find(hostileCase.neverLogged), std::string::npos) << log;
  EXPECT_LE(CountOf(log, "join hostile"), 1);
}

Bytes FrontEndFrameWithPayloadLength(uint32_t length) {
  Bytes bytes = FrameBytes(0, {{5, ""}});
  StoreU32(bytes.data() + 11, length);
  return bytes;
}

Bytes Concatenate(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, FrontEndHostileTest,
    ::testing::Values(
        FrontEndHostileCase{"TextLengthAllOnes", true, true,
                    [](const RawPeer&, const RawPeer&) { return LengthFieldMessage(3, 0xFFFFFFFFu); },
                    "text 4294967295"},
        FrontEndHostileCase{"CountOfABillion", true, true,
                    [](const RawPeer&, const RawPeer&) {
                      Bytes bytes = FrameBytes(0, {});
                      StoreU32(bytes.data() + 5, 1000000000u);
                      return bytes;
                    },
                    "order"},
        FrontEndHostileCase{"PayloadOfTwoGigabytes", true, true,
                    [](const RawPeer&, const RawPeer&) { return FrontEndFrameWithPayloadLength(0x80000000u); }, "order"},
        FrontEndHostileCase{"RepeatedFrame", true, true,
                    [](const RawPeer&, const RawPeer&) {
                      return Concatenate(FrameBytes(0, {}), FrameBytes(0, {}));
                    },
                    "order"},
        FrontEndHostileCase{"SkippedFrame", true, true, [](const RawPeer&, const RawPeer&) { return FrameBytes(1, {}); },
                    "order"},
        FrontEndHostileCase{"SecondJoin", true, false,
                    [](const RawPeer&, const RawPeer&) { return JoinMessage(0, "hostile", "127.0.0.1", 0); },
                    "join hostile\njoin hostile"},
        // A frame taken before the join would make the same frame after it
        // a repeat, and the connection would close.
        FrontEndHostileCase{"FrameBeforeJoining", false, false,
                    [](const RawPeer&, const RawPeer&) {
                      return Concatenate(Concatenate(FrameBytes(0, {{5, "xxxx"}}),
                                                     JoinMessage(0, "hostile", "127.0.0.1", 0)),
                                         FrameBytes(0, {}));
                    },
                    "order"},
        FrontEndHostileCase{"TextBeforeJoining", false, false,
                    [](const RawPeer&, const RawPeer&) { return TextMessageBytes("sneaky"); }, "sneaky"},
        FrontEndHostileCase{"LatencyToServer", true, false,
                    [](const RawPeer&, const RawPeer&) {
                      return Concatenate(LengthFieldMessage(4, 6), TextMessageBytes("after latency"));
                    },
                    "leave"},
        FrontEndHostileCase{"LeaveNamingAnotherClient", true, false,
                    [](const RawPeer& good, const RawPeer&) {
                      return JoinMessage(1, "good", "127.0.0.1", static_cast<uint32_t>(good.LocalPort()));
                    },
                    "leave good"},
        // In the lobby no frame runs: a client may not pile frames up
        // beyond the latency window and a margin.
        FrontEndHostileCase{"FramesFarAheadOfTheServer", true, true,
                    [](const RawPeer&, const RawPeer&) {
                      Bytes frames;
                      for (uint32_t frame = 0; frame < 40; ++frame) {
                        frames = Concatenate(frames, FrameBytes(frame, {}));
                      }
                      return frames;
                    },
                    "order"},
        // A leave under another name removes no player: the connection
        // stays joined and cannot join a second time.
        FrontEndHostileCase{"LeaveUnderAnotherNameThenJoinAgain", true, false,
                    [](const RawPeer&, const RawPeer& hostile) {
                      return Concatenate(
                          JoinMessage(1, "other", "127.0.0.1", static_cast<uint32_t>(hostile.LocalPort())),
                          JoinMessage(0, "hostile", "127.0.0.1", 0));
                    },
                    "leave other"},
        FrontEndHostileCase{"SilentAfterGreeting", false, true, [](const RawPeer&, const RawPeer&) { return Bytes{}; },
                    "join hostile"}),
    [](const ::testing::TestParamInfo<FrontEndHostileCase>& info) { return std::string(info.param.name); });

}  // namespace
