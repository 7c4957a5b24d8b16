/*
 * Tests OpenConnection against a FakeServer whose server side, when it answers at all, runs on a
 * thread because the open blocks. Cases cover no connect-back, the request's exact bytes, bad or
 * unfinished greetings, a stranger connecting first and a lost ask. Failing cases check the timing
 * bounds set by the fixture's 600 ms limit. They also check that descriptor, socket and connection
 * counts return to those noted after the fake server was made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "NetworkFixture.h"
#include "network/Datagram.h"
#include "network/Sockets.h"

namespace network_testing {
namespace {

// Nothing of a failed open stays behind: no descriptor, no socket, no record.
class OpenConnectionTest : public NetworkTest {
 protected:
  // Counts the descriptors open before a join (the fake server's included).
  void NoteDescriptors() { descriptorsBefore_ = OpenDescriptorCount(); }
  // The descriptor count must match the one taken by NoteDescriptors, and the library must report
  // no sockets or connections.
  void ExpectNothingLeftOpen() {
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore_);
    EXPECT_EQ(OpenSocketCount(), 0u);
    EXPECT_EQ(ConnectionCount(), 0u);
  }
  int descriptorsBefore_ = 0;
};

// With limits of 600 ms, the open must fail after at least 550 ms and well before 1500 ms. The
// request is already queued by then, so a zero wait finds it.
TEST_F(OpenConnectionTest, NoConnectBackGivesNullInTime) {
  FakeServer fake;  // takes the request and never connects back
  HostData host = fake.Host();
  NoteDescriptors();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenConnection(&host, RecordingHandlers()), nullptr);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 550ms);
  EXPECT_LT(took, 1500ms);
  EXPECT_NE(fake.ReceiveRequest(0ms), 0);
  ExpectNothingLeftOpen();
}

// The request is 256 bytes: its text, whose last field is the port the fake server parsed, then
// zero padding.
TEST_F(OpenConnectionTest, TheConnectRequestIsTwoHundredFiftySixBytesWithZerosAfterItsText) {
  FakeServer fake;
  HostData host = fake.Host();
  EXPECT_EQ(OpenConnection(&host, RecordingHandlers()), nullptr);
  const int port = fake.ReceiveRequest(0ms);
  ASSERT_NE(port, 0);
  const std::vector<uint8_t>& request = fake.Request();
  ASSERT_EQ(request.size(), 256u);
  const std::string text = "LumoConnection|0.01|1|" + std::to_string(port);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data())), text);
  for (size_t index = text.size(); index < request.size(); ++index) {
    ASSERT_EQ(request[index], 0) << index;
  }
}

// Each block is padded to 256 bytes but only size bytes are sent, so "cut short" sends 100 and
// "nothing" sends none. SHUT_WR gives the client end of stream, and the blocking recv lasts until
// the client closes its end.
TEST_F(OpenConnectionTest, ABadGreetingGivesNullLeavingNothingOpen) {
  struct Case {
    const char* what;
    std::string text;
    size_t size;
  };
  const Case cases[] = {
      {"another third field", "LumoConnection|0.01|ServerToClient", 256},
      {"a longer third field", "LumoConnection|0.01|ServerToClientConnectX", 256},
      {"only two fields", "LumoConnection|ServerToClientConnect", 256},
      {"cut short", "LumoConnection|0.01|ServerToClientConnect", 100},
      {"nothing", "", 0},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    FakeServer fake;
    HostData host = fake.Host();
    NoteDescriptors();
    std::thread side([&] {
      const int port = fake.ReceiveRequest();
      ASSERT_NE(port, 0);
      ScopedFd fd = ConnectTo(port);
      std::vector<uint8_t> block(256, 0);
      std::memcpy(block.data(), one.text.data(), one.text.size());
      SendAll(fd.Get(), block.data(), one.size);
      shutdown(fd.Get(), SHUT_WR);
      char byte;
      recv(fd.Get(), &byte, 1, 0);  // until the client gave up
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenConnection(&host, RecordingHandlers()), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    side.join();
    ExpectNothingLeftOpen();
  }
}

// Only 24 bytes of the greeting arrive and the stream stays open, so only the time limit ends the
// open. kept is reset before counting so the test's own descriptor is not counted.
TEST_F(OpenConnectionTest, AGreetingThatNeverCompletesGivesNullInTime) {
  FakeServer fake;
  HostData host = fake.Host();
  NoteDescriptors();
  ScopedFd kept;
  std::thread side([&] {
    const int port = fake.ReceiveRequest();
    ASSERT_NE(port, 0);
    kept = ConnectTo(port);
    SendAll(kept.Get(), "LumoConnection|0.01|Serv", 24);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenConnection(&host, RecordingHandlers()), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  side.join();
  kept.Reset();
  ExpectNothingLeftOpen();
}

TEST_F(OpenConnectionTest, AStrangerConnectingFirstIsClosedAndTheServerStillTaken) {
  FakeServer fake;
  HostData host = fake.Host();
  ScopedFd stranger;
  ScopedFd serverEnd;
  std::thread side([&] {
    const int port = fake.ReceiveRequest();
    ASSERT_NE(port, 0);
    stranger = ConnectTo(port, "127.0.0.2");
    // The stranger is turned away before the server is let in.
    char byte;
    EXPECT_LE(recv(stranger.Get(), &byte, 1, 0), 0);
    serverEnd = ConnectTo(port);
    const std::vector<uint8_t> greeting = Greeting();
    SendAll(serverEnd.Get(), greeting.data(), greeting.size());
  });
  ConnectionData* client = OpenConnection(&host, RecordingHandlers());
  side.join();
  ASSERT_NE(client, nullptr);
  int32_t remotePort = 0;
  ASSERT_TRUE(GetRemotePort(client, &remotePort));
  EXPECT_EQ(remotePort, LocalPort(serverEnd.Get()));
  SendAll(serverEnd.Get(), "hello", 5);
  EXPECT_TRUE(PumpUntil([&] { return Log().received[client] == "hello"; }));
  EXPECT_NE(DebugLog().find("not the server"), std::string::npos);
}

// The ask is one datagram, which a server's full queue drops: the client
// used to send it once and wait its whole limit for nothing. It now asks
// again within its wait, for the same port, so that the server takes the
// repeat for the same ask.
TEST_F(OpenConnectionTest, AnAskThatIsLostGoesAgainWithinTheWait) {
  // The first ask is ignored. The second must come within 500 ms with the same port, and the open
  // must succeed before the 600 ms limit.
  FakeServer fake;
  HostData host = fake.Host();
  ScopedFd serverEnd;
  int firstPort = 0;
  int secondPort = 0;
  std::thread side([&] {
    firstPort = fake.ReceiveRequest();  // dropped, as by a full queue
    secondPort = fake.ReceiveRequest(500ms);
    if (secondPort == 0) {
      return;
    }
    serverEnd = ConnectTo(secondPort);
    const std::vector<uint8_t> greeting = Greeting();
    SendAll(serverEnd.Get(), greeting.data(), greeting.size());
  });
  const auto start = std::chrono::steady_clock::now();
  ConnectionData* client = OpenConnection(&host, RecordingHandlers());
  const auto took = std::chrono::steady_clock::now() - start;
  side.join();
  ASSERT_NE(firstPort, 0);
  EXPECT_EQ(secondPort, firstPort);
  ASSERT_NE(client, nullptr);
  EXPECT_LT(took, 600ms);
  SendAll(serverEnd.Get(), "again", 5);
  EXPECT_TRUE(PumpUntil([&] { return Log().received[client] == "again"; }));
}

// A null host fails at once with null.
TEST_F(OpenConnectionTest, NoHostGivesNull) { EXPECT_EQ(OpenConnection(nullptr, RecordingHandlers()), nullptr); }

}  // namespace
}  // namespace network_testing
