#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DiscoveryFixture.h"
#include "network/ConnectionLimits.h"
#include "network/Datagram.h"
#include "network/SocketEventSlots.h"

namespace network_testing {
namespace {

// A TCP port of the test that a wrongful connect-back would reach.
class Listener {
 public:
  explicit Listener(int backlog = 5, const char* bound = "127.0.0.1")
      : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, bound, &address.sin_addr), 1);
    EXPECT_EQ(bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(socket_.Get(), backlog), 0);
  }
  int Port() const { return LocalPort(socket_.Get()); }
  bool ConnectionWaits(std::chrono::milliseconds wait) const {
    pollfd polled = {socket_.Get(), POLLIN, 0};
    return poll(&polled, 1, static_cast<int>(wait.count())) == 1;
  }
  ScopedFd Accept() const { return ScopedFd(accept4(socket_.Get(), nullptr, nullptr, SOCK_CLOEXEC)); }

 private:
  ScopedFd socket_;
};

size_t FoundTimes(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Resized(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// Datagrams no server answers and no search keeps; "P" stands for a port
// where the test listens, which no connect-back may reach.
struct Hostile {
  const char* what;
  std::vector<uint8_t> bytes;
};

std::vector<Hostile> HostileDatagrams(int listeningPort) {
  const std::string port = std::to_string(listeningPort);
  const auto text = [&](const std::string& fields) { return "LumoConnection|0.01|" + fields; };
  std::string noEnd = text("0|" + port + "|");
  noEnd.resize(256, 'x');
  return {
      {"no NUL", Bytes(noEnd)},
      {"0 bytes", {}},
      {"255 bytes", Resized(Block(text("1|" + port)), 255)},
      {"257 bytes", Resized(Block(text("1|" + port)), 257)},
      {"1000 bytes", Resized(Block(text("1|" + port)), 1000)},
      {"no command", Block("LumoConnection|0.01")},
      {"empty command", Block(text("|" + port))},
      {"non-numeric command", Block(text("x|" + port))},
      {"command with a tail", Block(text("1x|" + port))},
      {"negative command", Block(text("-1|" + port))},
      {"command past 32 bits", Block(text("4294967297|" + port))},
      {"huge command", Block(text("99999999999999999999|" + port))},
      {"format directives", Block(text("%s%n|%s%n"))},
      {"connect without a port", Block(text("1"))},
      {"connect to port 0", Block(text("1|0"))},
      {"connect to port -1", Block(text("1|-1"))},
      {"connect to port 65536", Block(text("1|65536"))},
      {"connect to the port past 16 bits", Block(text("1|" + std::to_string(listeningPort + 65536)))},
      {"connect to the port past 32 bits", Block(text("1|" + std::to_string(listeningPort + 4294967296LL)))},
      {"connect to a non-numeric port", Block(text("1|" + port + "x"))},
      {"another command", Block(text("2|" + port))},
  };
}

class HostileDatagramTest : public DiscoveryTest {
 protected:
  // A server ended with the test, admitting its connections when asked;
  // null when it could not start.
  ServerData* KeptServer(bool admits = false) {
    ServerData* server = CreateServerEx("Terrace", "", nullptr, RecordingHandlers(), 0);
    if (server != nullptr) {
      servers_.push_back(server);
    }
    if (admits) {
      RequireAdmission(server);
    }
    return server;
  }
  // Marks the log's end and the time: what is written from here on, and
  // how much may be, count from the mark.
  void MarkLog() {
    logged_ = DebugLog().size();
    marked_ = std::chrono::steady_clock::now();
  }
  std::string WrittenSinceMark() { return DebugLog().substr(logged_); }
  // What may happen so many times a second since the mark: the refusals
  // are logged once a second (with a count of the rest), a host's
  // connect-backs start once a second once its allowance is spent.
  size_t AtMostPerSecond(size_t times) const {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - marked_);
    return times * (1 + static_cast<size_t>(seconds.count()));
  }

 private:
  size_t logged_ = 0;
  std::chrono::steady_clock::time_point marked_;
};

// A second host on loopback that asks the server to connect back to the
// port where it listens.
struct AskingHost {
  explicit AskingHost(const char* address = "127.0.0.2")
      : listener(16, address), asker(DatagramSocket(0, address)), request(FormatConnectRequest(listener.Port())) {}
  Listener listener;
  ScopedFd asker;
  Datagram request;
};

TEST_F(HostileDatagramTest, AServerAnswersNoneAndConnectsBackToNone) {
  ServerData* server = CreateServerEx("Terrace", "", nullptr, RecordingHandlers(), 0);
  servers_.push_back(server);
  ASSERT_NE(server, nullptr);
  Listener listener;
  ScopedFd asker = DatagramSocket();
  for (const Hostile& hostile : HostileDatagrams(listener.Port())) {
    SCOPED_TRACE(hostile.what);
    SendDatagram(asker.Get(), hostile.bytes.data(), hostile.bytes.size(), server->port);
    EXPECT_TRUE(ReceiveDatagram(asker.Get(), 30ms).empty());
  }
  EXPECT_TRUE(ReceiveDatagram(asker.Get(), 200ms).empty());
  EXPECT_FALSE(listener.ConnectionWaits(0ms));
  EXPECT_NE(DebugLog().find("dropped a datagram"), std::string::npos);

  // The server still answers, and connects back when asked rightly.
  const Datagram search = FormatSearchRequest();
  SendDatagram(asker.Get(), search.data(), search.size(), server->port);
  EXPECT_EQ(ReceiveDatagram(asker.Get(), 2000ms), Block("LumoConnection|0.01|Terrace|"));
  const Datagram request = FormatConnectRequest(listener.Port());
  SendDatagram(asker.Get(), request.data(), request.size(), server->port);
  EXPECT_TRUE(listener.ConnectionWaits(2000ms));
}

TEST_F(HostileDatagramTest, ASearchKeepsNoDatagramThatIsNotAWholeText) {
  ScopedFd server = DatagramSocket();
  searches_.push_back(OpenNetwork(kSearchMode, 0, "127.0.0.1", LocalPort(server.Get())));
  sockaddr_in searcher{};
  ASSERT_FALSE(ReceiveDatagram(server.Get(), 2000ms, &searcher).empty());
  for (const Hostile& hostile : HostileDatagrams(1)) {
    // What a search keeps is any whole text; here only the broken blocks.
    if (hostile.bytes.size() == 256 && hostile.bytes.back() == 0) {
      continue;
    }
    SCOPED_TRACE(hostile.what);
    sendto(server.Get(), hostile.bytes.data(), hostile.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&searcher),
           sizeof searcher);
  }
  const std::vector<uint8_t> answer = Block("LumoConnection|0.01|after|all");
  sendto(server.Get(), answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&searcher), sizeof searcher);
  const std::vector<HostData*> hosts = TakeAnswers(searches_.back(), 1);
  PumpFor(100ms);
  EXPECT_EQ(NetworkCount(searches_.back()), 0);
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_STREQ(hosts[0]->name, "after");
}

TEST_F(HostileDatagramTest, AConnectBackToADeadPortOrAFullBacklogDoesNotStopTheAnswers) {
  ServerData* server = CreateServerEx("Terrace", "", nullptr, RecordingHandlers(), 0);
  ASSERT_NE(server, nullptr);
  int deadPort = 0;
  {
    Listener closedAgain;
    deadPort = closedAgain.Port();
  }
  // A listener whose queue is full: further connections are not taken.
  Listener full(0);
  std::vector<ScopedFd> waiting;
  for (int index = 0; index < 4; ++index) {
    ScopedFd client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(full.Port()));
    connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    waiting.push_back(std::move(client));
  }
  ScopedFd asker = DatagramSocket();
  for (const int port : {deadPort, full.Port()}) {
    const Datagram request = FormatConnectRequest(port);
    SendDatagram(asker.Get(), request.data(), request.size(), server->port);
  }
  // Each connect-back that fails, refused or out of time, is reported.
  const auto failedConnectBacks = [&] { return FoundTimes(DebugLog(), "LumoConnection (OpenConnection1)"); };
  const Datagram search = FormatSearchRequest();
  SendDatagram(asker.Get(), search.data(), search.size(), server->port);
  EXPECT_EQ(ReceiveDatagram(asker.Get(), 5000ms), Block("LumoConnection|0.01|Terrace|"));
  // The answer did not wait for the connect-back to the full backlog: that
  // one has not run out of time, only the dead port may have refused.
  EXPECT_LE(failedConnectBacks(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return failedConnectBacks() == 1; }, 5000ms));
  // Nor does the server's end wait it out: it is dropped unreported.
  DestroyServer(server);
  EXPECT_EQ(failedConnectBacks(), 1u);
}

// A listener on the address whose queue is full: connections towards it
// are neither taken nor refused, so a connect-back to it waits its whole
// time limit.
struct FullListener {
  explicit FullListener(const char* bound) : listener(0, bound) {
    for (int index = 0; index < 4; ++index) {
      ScopedFd client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      sockaddr_in address{};
      address.sin_family = AF_INET;
      inet_pton(AF_INET, bound, &address.sin_addr);
      address.sin_port = htons(static_cast<uint16_t>(listener.Port()));
      connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
      waiting.push_back(std::move(client));
    }
  }
  Listener listener;
  std::vector<ScopedFd> waiting;
};

TEST_F(HostileDatagramTest, OneHostAskingForManyConnectBacksLeavesRoomForOthersToJoin) {
  ServerData* server = CreateServerEx("Terrace", "", nullptr, RecordingHandlers(), 0);
  ASSERT_NE(server, nullptr);
  servers_.push_back(server);
  // Another host asks for as many connect-backs as the server runs at once,
  // each towards a port that never answers.
  const char* hostile = "127.0.0.2";
  FullListener stalled(hostile);
  ScopedFd asker = DatagramSocket(0, hostile);
  const Datagram request = FormatConnectRequest(stalled.listener.Port());
  for (int index = 0; index < 16; ++index) {
    SendDatagram(asker.Get(), request.data(), request.size(), server->port);
  }
  // The server answers in the order the datagrams came: once this answer
  // is here, every request above was handled.
  const Datagram search = FormatSearchRequest();
  SendDatagram(asker.Get(), search.data(), search.size(), server->port);
  ASSERT_FALSE(ReceiveDatagram(asker.Get(), 1000ms).empty());

  searches_.push_back(OpenNetwork(kSearchMode, 0, nullptr, 0));
  const std::vector<HostData*> hosts = TakeAnswers(searches_.back(), 1);
  ASSERT_EQ(hosts.size(), 1u);
  ConnectionData* client = OpenConnection(hosts[0], RecordingHandlers());
  EXPECT_NE(client, nullptr);
  EXPECT_NE(DebugLog().find("too many connections under way from this host"), std::string::npos);
}

// Every request sent, and handled: the server answers in the order the
// datagrams came, so the answer to a search sent last says so.
void AskAndWaitForTheAnswer(ServerData* server, int asker, const Datagram& request, int times) {
  for (int index = 0; index < times; ++index) {
    SendDatagram(asker, request.data(), request.size(), server->port);
  }
  const Datagram search = FormatSearchRequest();
  SendDatagram(asker, search.data(), search.size(), server->port);
  EXPECT_FALSE(ReceiveDatagram(asker, 10000ms).empty());
}

// The asker's request handled, and the connect-back it started (if any)
// become one of the server's connections: the number it holds then. The
// server answers in the order the datagrams came, so the answer to a search
// sent after the request says it was handled; each connect-back the server
// started holds a socket of the library from then on, first as a
// connect-back and then as a connection (sockets counted past `held`, the
// library's sockets before the first request).
size_t ConnectionsAfterRequest(ServerData* server, int asker, const Datagram& request, size_t held) {
  AskAndWaitForTheAnswer(server, asker, request, 1);
  const size_t started = OpenSocketCount() - held;
  const auto deadline = std::chrono::steady_clock::now() + 10000ms;
  for (;;) {
    {
      std::lock_guard lock(server->lock);
      if (server->connections.size() >= started || std::chrono::steady_clock::now() >= deadline) {
        return server->connections.size();
      }
    }
    std::this_thread::sleep_for(5ms);
  }
}

TEST_F(HostileDatagramTest, AServerThatAdmitsCountsAHostsConnectionsNotYetAdmitted) {
  ServerData* server = KeptServer(true);
  ASSERT_NE(server, nullptr);
  AskingHost host;
  const size_t held = OpenSocketCount();
  // Each request once the one before has become a connection: what holds
  // the host back is its connections not yet admitted, not connect-backs
  // under way.
  const auto requestConnections = [&](int count) {
    size_t connections = 0;
    for (int index = 0; index < count; ++index) {
      connections = ConnectionsAfterRequest(server, host.asker.Get(), host.request, held);
    }
    return connections;
  };
  EXPECT_EQ(requestConnections(6), 2u);
  EXPECT_NE(DebugLog().find("too many connections under way from this host"), std::string::npos);
  // One of them joined: the host may make one more.
  {
    std::lock_guard lock(server->lock);
    AdmitConnection(server->connections.front());
  }
  EXPECT_EQ(requestConnections(3), 3u);
}

// A player who left, whose connection the server's owner closes: the peer
// keeps its end open, so the close takes its whole time limit.
TEST_F(HostileDatagramTest, AnAdmittedConnectionBeingClosedCountsAgainstItsHostUntilItIsGone) {
  ServerData* server = KeptServer(true);
  ASSERT_NE(server, nullptr);
  AskingHost host;
  const size_t held = OpenSocketCount();
  ConnectionsAfterRequest(server, host.asker.Get(), host.request, held);
  ASSERT_EQ(ConnectionsAfterRequest(server, host.asker.Get(), host.request, held), 2u);
  std::vector<ConnectionData*> leaving;
  {
    std::lock_guard lock(server->lock);
    leaving = server->connections;
  }
  for (ConnectionData* connection : leaving) {
    AdmitConnection(connection);
    CloseConnection(connection);
  }
  // No event is handled here, so both are still closing.
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(ConnectionsAfterRequest(server, host.asker.Get(), host.request, held), 2u);
  }
  // Once they are gone the host may join again.
  ASSERT_TRUE(PumpUntil([&] { return leaving[0]->closed && leaving[1]->closed; }));
  EXPECT_EQ(ConnectionsAfterRequest(server, host.asker.Get(), host.request, held), 1u);
}

TEST_F(HostileDatagramTest, AHostAskingAgainWhileEverySlotIsTakenOpensNoSocketAndLogsAtMostALineASecond) {
  std::vector<ScopedFd> peers(kSocketSlotCount);
  for (ScopedFd& peer : peers) {
    ASSERT_NE(JoinRaw(peer), nullptr);
  }
  ServerData* server = KeptServer();
  ASSERT_NE(server, nullptr);
  AskingHost host;
  MarkLog();
  // Each ask used to open a socket and connect back (two lines), then fail
  // to register (a third): a megabyte of log a second. In bursts the
  // server's receive queue holds.
  for (int burst = 0; burst < 20; ++burst) {
    AskAndWaitForTheAnswer(server, host.asker.Get(), host.request, 25);
  }
  const std::string written = WrittenSinceMark();
  EXPECT_EQ(FoundTimes(written, "++++"), 0u);
  EXPECT_EQ(FoundTimes(written, "No more socket descriptors available!"), 0u);
  EXPECT_FALSE(host.listener.ConnectionWaits(0ms));
  EXPECT_GE(FoundTimes(written, "no free connection slot"), 1u);
  EXPECT_LE(FoundTimes(written, "\n"), AtMostPerSecond(1));
}

TEST_F(HostileDatagramTest, AHostWhoseConnectBackFailedGetsTheNextOnlyASecondLater) {
  ServerData* server = KeptServer();
  ASSERT_NE(server, nullptr);
  const char* host = "127.0.0.2";
  int deadPort = 0;
  {
    Listener closedAgain(5, host);
    deadPort = closedAgain.Port();
  }
  ScopedFd asker = DatagramSocket(0, host);
  MarkLog();
  // Asks in bursts, each burst handled before the next: the cap of two
  // connect-backs under way alone would let each burst make two more.
  for (int burst = 0; burst < 20; ++burst) {
    AskAndWaitForTheAnswer(server, asker.Get(), FormatConnectRequest(deadPort), 10);
  }
  const std::string written = WrittenSinceMark();
  // A line for each connect-back started: the first failed at once, and
  // spent the host's allowance.
  EXPECT_LE(FoundTimes(written, "++++ lConnectionData"), 1 + AtMostPerSecond(1));
  // The host waits, the others do not.
  AskingHost other("127.0.0.1");
  SendDatagram(other.asker.Get(), other.request.data(), other.request.size(), server->port);
  EXPECT_TRUE(other.listener.ConnectionWaits(2000ms));
}

// Each connection the host takes and closes again at once, and the server
// tears down, before the next ask.
TEST_F(HostileDatagramTest, AHostTakingAndClosingConnectionsAsFastAsItCanGetsOneASecondOnceItsAllowanceIsSpent) {
  ServerData* server = KeptServer();
  ASSERT_NE(server, nullptr);
  AskingHost host;
  MarkLog();
  for (int ask = 0; ask < 30; ++ask) {
    SendDatagram(host.asker.Get(), host.request.data(), host.request.size(), server->port);
    if (!host.listener.ConnectionWaits(1000ms)) {
      break;
    }
    // Greeted: the server has made the connection its own.
    ScopedFd taken = host.listener.Accept();
    ASSERT_EQ(ReceiveUntilClosed(taken.Get(), kDatagramSize).size(), kDatagramSize);
    taken.Reset();
    ASSERT_TRUE(PumpUntil([&] {
      std::lock_guard lock(server->lock);
      return server->connections.empty();
    }));
  }
  const std::string written = WrittenSinceMark();
  // Eight at once, then one a second.
  EXPECT_LE(FoundTimes(written, "++++ lConnectionData"), 8 + AtMostPerSecond(1));
  EXPECT_NE(written.find("this host asks too often"), std::string::npos);
}


// A client sends its join the moment it is greeted, and the game admits it
// when it has read the join. Until then its connection counts with the
// others not yet admitted, which a burst of asks from a crowd of addresses
// closed to make room, all of them at times: a real player was greeted and
// never admitted. A connection whose peer has begun to speak is now kept a
// while, and then goes only when no silent one is left.
TEST_F(HostileDatagramTest, AGreetedPeerThatHasSpokenIsNotClosedToMakeRoomForACrowd) {
  ServerData* server = KeptServer(true);
  ASSERT_NE(server, nullptr);
  // More addresses than the server has slots, each asking once a round.
  std::vector<std::unique_ptr<AskingHost>> crowd;
  for (int index = 0; index < 200; ++index) {
    const std::string address = "127.0.3." + std::to_string(index + 1);
    crowd.push_back(std::make_unique<AskingHost>(address.c_str()));
  }
  const auto crowdAsks = [&] {
    for (const auto& member : crowd) {
      SendDatagram(member->asker.Get(), member->request.data(), member->request.size(), server->port);
    }
    PumpFor(100ms);
  };
  crowdAsks();
  AskingHost player("127.0.0.3");
  // The player asks again while no connect-back comes, as the library's
  // connect does: a datagram may be lost. The game's thread runs meanwhile:
  // it tears down the connections closed to make room, whose slots the
  // player's takes.
  bool connectedBack = false;
  for (int ask = 0; ask < 12 && !connectedBack; ++ask) {
    SendDatagram(player.asker.Get(), player.request.data(), player.request.size(), server->port);
    connectedBack = PumpUntil([&] { return player.listener.ConnectionWaits(0ms); }, 250ms);
  }
  ASSERT_TRUE(connectedBack);
  ScopedFd taken = player.listener.Accept();
  std::vector<uint8_t> greeting(kDatagramSize);
  size_t greeted = 0;
  while (greeted < greeting.size()) {
    ASSERT_TRUE(PumpUntil(
        [&] {
          pollfd polled = {taken.Get(), POLLIN, 0};
          return poll(&polled, 1, 0) == 1;
        },
        2000ms));
    const ssize_t got = recv(taken.Get(), greeting.data() + greeted, greeting.size() - greeted, 0);
    ASSERT_GT(got, 0);
    greeted += static_cast<size_t>(got);
  }
  SendAll(taken.Get(), "j", 1);  // a join that waits for the game
  PumpFor(50ms);
  // Half a second of a game that has not yet read the join.
  for (int round = 0; round < 5; ++round) {
    crowdAsks();
  }
  // More of the crowd were connected to than the server has slots: theirs
  // were closed to make room, the player's not.
  const auto served = std::count_if(crowd.begin(), crowd.end(),
                                    [](const auto& member) { return member->listener.ConnectionWaits(0ms); });
  EXPECT_GT(served, static_cast<std::ptrdiff_t>(kSocketSlotCount));
  char byte = 0;
  errno = 0;
  EXPECT_EQ(recv(taken.Get(), &byte, 1, MSG_DONTWAIT), -1);
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << errno;
}

// Many addresses asking again and again closed one another's connections
// to make room without end, faster than a loaded game tore them down: a
// real player's ask then found every slot closing, and was refused. A host
// whose connection was closed to make room is now held back: its asks take
// a free slot, but close no other's.
TEST_F(HostileDatagramTest, AHostWhoseConnectionWasClosedToMakeRoomClosesNoOtherInTurn) {
  ServerData* server = KeptServer(true);
  ASSERT_NE(server, nullptr);
  const auto hosts = [&] {
    std::lock_guard lock(server->lock);
    std::vector<in_addr_t> held;
    for (ConnectionData* connection : server->connections) {
      held.push_back(connection->peerAddress.sin_addr.s_addr);
    }
    return held;
  };
  const auto connected = [&](const AskingHost& host) {
    SendDatagram(host.asker.Get(), host.request.data(), host.request.size(), server->port);
    return PumpUntil([&] { return host.listener.ConnectionWaits(0ms); }, 2000ms);
  };
  // Every slot taken by a silent connection, one host each.
  std::vector<std::unique_ptr<AskingHost>> crowd;
  while (FreeSocketSlots() > 0 && crowd.size() < 2 * kSocketSlotCount) {
    const std::string address = "127.0.4." + std::to_string(crowd.size() + 1);
    crowd.push_back(std::make_unique<AskingHost>(address.c_str()));
    ASSERT_TRUE(connected(*crowd.back())) << address;
    ASSERT_TRUE(PumpUntil([&] { return hosts().size() == crowd.size(); }, 2000ms)) << address;
  }
  ASSERT_EQ(FreeSocketSlots(), 0u);
  // A newcomer's ask closes the oldest to make room.
  AskingHost newcomer("127.0.5.1");
  ASSERT_TRUE(connected(newcomer));
  in_addr_t first{};
  inet_pton(AF_INET, "127.0.4.1", &first);
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<in_addr_t> now = hosts();
    return std::find(now.begin(), now.end(), first) == now.end() && now.size() == crowd.size();
  }, 2000ms));
  const std::vector<in_addr_t> before = hosts();
  MarkLog();
  // The host closed to make room asks again: no slot is free, and it may
  // close none.
  AskingHost again("127.0.4.1");
  SendDatagram(again.asker.Get(), again.request.data(), again.request.size(), server->port);
  EXPECT_FALSE(PumpUntil([&] { return again.listener.ConnectionWaits(0ms); }, 500ms));
  PumpFor(100ms);
  EXPECT_EQ(hosts(), before);
  EXPECT_EQ(WrittenSinceMark().find("closed a connection that had not joined"), std::string::npos);
  // A newcomer still gets in.
  AskingHost another("127.0.5.2");
  EXPECT_TRUE(connected(another));
}

// Asks as forged datagrams do, at a steady rate, each from the next of many
// addresses and for a connect-back to a port whose queue is full there: the
// connect-back is neither taken nor refused and would wait out its whole
// limit, as one towards a sender that never sent anything does.
class ForgedAsks {
 public:
  ForgedAsks(int addresses, uint16_t serverPort, int perSecond) {
    for (int index = 0; index < addresses; ++index) {
      auto sender = std::make_unique<Sender>("127.0.2." + std::to_string(index + 1));
      senders_.push_back(std::move(sender));
    }
    thread_ = std::thread([this, serverPort, perSecond] {
      const auto interval = std::chrono::microseconds(1000000 / perSecond);
      auto next = std::chrono::steady_clock::now();
      for (size_t ask = 0; !stop_; ++ask) {
        const Sender& sender = *senders_[ask % senders_.size()];
        SendDatagram(sender.asker.Get(), sender.request.data(), sender.request.size(), serverPort);
        next += interval;
        std::this_thread::sleep_until(next);
      }
    });
  }
  ~ForgedAsks() {
    stop_ = true;
    thread_.join();
  }
  ForgedAsks(const ForgedAsks&) = delete;
  ForgedAsks& operator=(const ForgedAsks&) = delete;

 private:
  struct Sender {
    explicit Sender(const std::string& address)
        : name(address),
          stalled(name.c_str()),
          asker(DatagramSocket(0, name.c_str())),
          request(FormatConnectRequest(stalled.listener.Port())) {}
    std::string name;
    FullListener stalled;
    ScopedFd asker;
    Datagram request;
  };
  std::vector<std::unique_ptr<Sender>> senders_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// Forged asks used to hold every place for connect-backs for their whole
// limit, so that above about eight a second every other ask was turned
// away, a real player's too.
TEST_F(HostileDatagramTest, ARealPlayerGetsInAtEveryAskWhileForgedAsksArrive) {
  // The player waits as the game's client does.
  ConnectionTimeLimits().connect = 3000ms;
  for (const int perSecond : {20, 100, 1000}) {
    SCOPED_TRACE(std::to_string(perSecond) + " forged asks a second");
    ServerData* server = KeptServer();
    ASSERT_NE(server, nullptr);
    searches_.push_back(OpenNetwork(kSearchMode, 0, "127.0.0.1", server->port));
    const std::vector<HostData*> hosts = TakeAnswers(searches_.back(), 1);
    ASSERT_EQ(hosts.size(), 1u);
    MarkLog();
    ForgedAsks forged(40, server->port, perSecond);
    // Every place taken before the player asks.
    std::this_thread::sleep_for(1000ms);
    int admitted = 0;
    constexpr int kAsks = 4;
    for (int ask = 0; ask < kAsks; ++ask) {
      ConnectionData* player = OpenConnection(hosts[0], RecordingHandlers());
      if (player != nullptr) {
        ++admitted;
        CloseConnection(player);
      }
      PumpFor(500ms);
    }
    // Before, no ask got in above about eight forged asks a second.
    EXPECT_EQ(admitted, kAsks);
    // The connect-backs' lines, refusals and drops stay within a few
    // hundred bytes a second.
    EXPECT_LE(WrittenSinceMark().size(), AtMostPerSecond(2048));
  }
}

}  // namespace
}  // namespace network_testing
