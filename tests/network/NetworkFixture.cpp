/*
 * Helpers and a gtest fixture for the network tests. A FakeServer takes the client's connect
 * request on a loopback datagram socket and reports the port it names. ConnectTo, Greeting and
 * SendAll then play the server side that connects back. RecordingHandlers log each read and close
 * of a connection into the shared HandlerLog. NetworkTest starts the run-time system with short
 * connection limits and pumps the game queue so the handlers run. Join and JoinRaw run the server
 * side on a thread, because OpenConnection blocks until the connect-back and greeting arrive.
 */
#include "NetworkFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "network/ConnectionLimits.h"
#include "network/Datagram.h"
#include "network/NetworkLibrary.h"
#include "network/SocketEventSlots.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "support/DebugLogReset.h"

namespace network_testing {

// Release empties other before Reset closes whatever this held, so the descriptor ends up owned by
// exactly one of the two.
ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  if (this != &other) {
    Reset(other.Release());
  }
  return *this;
}

// Hands the descriptor over without closing it; -1 marks this as empty.
int ScopedFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// Closes only a held descriptor (non-negative); Reset(-1) just empties.
void ScopedFd::Reset(int fd) {
  if (fd_ >= 0) {
    close(fd_);
  }
  fd_ = fd;
}

// Function-local static: one log shared by every handler and test, created on first use; SetUp and
// TearDown clear it by assigning a fresh HandlerLog.
HandlerLog& Log() {
  static HandlerLog log;
  return log;
}

namespace {

// Labels are set by Join and JoinRaw after the handshake; an unlabelled connection shows as "?".
std::string Label(ConnectionData* connection) {
  const auto found = Log().labels.find(connection);
  return found != Log().labels.end() ? found->second : "?";
}

// Counts the read, appends e.g. "read client" to the order, then calls the test's onRead hook if
// one is set, else drains the bytes into received.
void RecordRead(ConnectionData* connection) {
  ++Log().reads[connection];
  Log().order.push_back("read " + Label(connection));
  if (Log().onRead) {
    Log().onRead(connection);
  } else {
    ReadAllWaiting(connection);
  }
}

// Like RecordRead, but with no default action when onRead's counterpart hook is unset.
void RecordClose(ConnectionData* connection) {
  ++Log().closes[connection];
  Log().order.push_back("close " + Label(connection));
  if (Log().onClose) {
    Log().onClose(connection);
  }
}

// Port 0 lets bind pick a free port.
sockaddr_in LoopbackAddress(const char* dotted, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

}  // namespace

// Static table, so every call returns the same pointer; only the close and read slots are filled.
ConnectionHandlers* RecordingHandlers() {
  static ConnectionHandlers handlers = {{nullptr, RecordClose, RecordRead}};
  return &handlers;
}

// Reads one byte at a time until Read reports nothing more, appending to received, so received
// grows across calls.
void ReadAllWaiting(ConnectionData* connection) {
  char byte = 0;
  while (Read(connection, &byte, 1)) {
    Log().received[connection] += byte;
  }
}

// Binding to port 0 and then calling getsockname stores the chosen port in address_, which Host
// hands to the client.
FakeServer::FakeServer() : socket_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  address_ = LoopbackAddress("127.0.0.1", 0);
  EXPECT_EQ(bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address_), sizeof address_), 0);
  socklen_t length = sizeof address_;
  getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address_), &length);
}

// Name and info get fixed text; the address is the fake server's bound datagram address.
HostData FakeServer::Host() const {
  HostData host{};
  std::strcpy(host.name, "NETWORK ERROR");
  std::strcpy(host.info, "NETWORK ERROR");
  host.address = address_;
  return host;
}

// Returns 0 when no datagram arrives within wait. A recv error leaves request_ empty. A request of
// at least four fields whose third is "1" gives the fourth as the port:
// "LumoConnection|0.01|1|40000" gives 40000.
int FakeServer::ReceiveRequest(std::chrono::milliseconds wait) {
  pollfd polled = {socket_.Get(), POLLIN, 0};
  if (poll(&polled, 1, static_cast<int>(wait.count())) != 1) {
    return 0;
  }
  request_.assign(1024, 0);
  const ssize_t size = recv(socket_.Get(), request_.data(), request_.size(), 0);
  request_.resize(size > 0 ? static_cast<size_t>(size) : 0);
  const std::vector<std::string> fields = SplitDatagram(request_.data(), request_.size());
  return fields.size() >= 4 && fields[2] == "1" ? std::stoi(fields[3]) : 0;
}

ScopedFd ConnectTo(int port, const char* from) {
  ScopedFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_in source = LoopbackAddress(from, 0);
  EXPECT_EQ(bind(fd.Get(), reinterpret_cast<const sockaddr*>(&source), sizeof source), 0);
  const sockaddr_in target = LoopbackAddress("127.0.0.1", port);
  EXPECT_EQ(connect(fd.Get(), reinterpret_cast<const sockaddr*>(&target), sizeof target), 0);
  return fd;
}

std::vector<uint8_t> Greeting() {
  const Datagram greeting = FormatDatagram("LumoConnection|0.01|%s", kGreetingField);
  return {greeting.begin(), greeting.end()};
}

// send may take fewer bytes than asked, so it loops. MSG_NOSIGNAL turns a closed peer into an
// error instead of SIGPIPE, and ASSERT_GT then returns from this function.
void SendAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
    ASSERT_GT(sent, 0);
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
}

// Returns the bound port in host byte order.
int LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Counts this process's open descriptors; tests compare two calls rather than relying on the
// absolute number.
int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Threads exit asynchronously, so this polls every 5 ms for up to 5 s. It returns the last count
// seen, which lets the caller's check show the real number on timeout.
int ThreadCountSettlingAt(int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int count = ThreadCount();
  while (count != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    count = ThreadCount();
  }
  return count;
}

// Each entry of /proc/self/task is one thread of this process.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

namespace {

// Start record passed to InitRTS by every SetUp.
const tStartRecord kStartRecord = {
    nullptr, "", 1, "Yobbozers", "Yobbozers - Terrace rampage", "LumoYobbieDemo.ini", DebugModeOverwrite,
};

}  // namespace

// Platform hooks are reset and the headless backend chosen before the run-time system starts.
// ReleaseClock lets real time pass for the timeouts. The 600 ms, 300 ms, 300 ms limits keep failed
// opens well inside the tests' 1500 ms bounds.
void NetworkTest::SetUp() {
  platform::testing::Reset();
  platform::testing::UseBackend("headless");
  platform::testing::ReleaseClock();
  Log() = HandlerLog{};
  ASSERT_EQ(InitRTS(&kStartRecord, nullptr), RTSSuccess);
  WSA_Startup();
  ConnectionTimeLimits() = {600ms, 300ms, 300ms};
}

// Undoes SetUp in reverse. ShutdownRTS runs only while the run-time system still holds its window
// or instance lock, so a test that already shut it down is not shut down twice.
void NetworkTest::TearDown() {
  WSA_Cleanup();
  ConnectionTimeLimits() = {};
  if (RTS().mainWindow || RTS().instanceLock) {
    ShutdownRTS("", RTSSuccess);
  }
  testing_support::ResetDebugLog();
  Log() = HandlerLog{};
  platform::testing::Reset();
}

// Checks the condition before each wait, waits up to 10 ms for messages and dispatches everything
// queued. It returns false once limit passes with the condition still false.
bool NetworkTest::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    if (platform::GameQueue().Wait(10)) {
      platform::Message message;
      while (platform::GameQueue().Take(message)) {
        DispatchRTSMessage(message);
      }
    }
  }
  return true;
}

// The extra 1000 ms margin keeps PumpUntil from giving up before the deadline is reached.
void NetworkTest::PumpFor(std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, time + 1000ms);
}

// The thread takes the ask, connects back and greets while OpenConnection blocks here. When
// serverEnd is wanted, the thread adopts its end as a recording connection and adds it to server
// under its lock. If no ask arrives, accepted stays null.
ConnectionData* NetworkTest::Join(ConnectionData** serverEnd, ServerData* server) {
  FakeServer fake;
  HostData host = fake.Host();
  ConnectionData* accepted = nullptr;
  // The thread captures locals by reference; side.join() below keeps them alive until it ends.
  std::thread side([&] {
    const int port = fake.ReceiveRequest();
    if (port == 0) {
      return;
    }
    ScopedFd fd = ConnectTo(port);
    const std::vector<uint8_t> greeting = Greeting();
    SendAll(fd.Get(), greeting.data(), greeting.size());
    if (serverEnd == nullptr) {
      return;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    getpeername(fd.Get(), reinterpret_cast<sockaddr*>(&peer), &length);
    accepted = MakeConnection(AdoptSocket(fd.Release()), peer, RecordingHandlers(), server);
    if (server != nullptr) {
      std::lock_guard lock(server->lock);
      server->connections.push_back(accepted);
    }
    EXPECT_TRUE(SyncSelect(accepted));
  });
  ConnectionData* client = OpenConnection(&host, RecordingHandlers());
  side.join();
  Log().labels[client] = "client";
  if (serverEnd != nullptr) {
    *serverEnd = accepted;
    Log().labels[accepted] = "server";
  }
  return client;
}

// Like Join, but the server end stays a raw descriptor owned by the caller, for tests that write
// bytes straight to the stream.
ConnectionData* NetworkTest::JoinRaw(ScopedFd& serverEnd) {
  FakeServer fake;
  HostData host = fake.Host();
  std::thread side([&] {
    const int port = fake.ReceiveRequest();
    if (port == 0) {
      return;
    }
    serverEnd = ConnectTo(port);
    const std::vector<uint8_t> greeting = Greeting();
    SendAll(serverEnd.Get(), greeting.data(), greeting.size());
  });
  ConnectionData* client = OpenConnection(&host, RecordingHandlers());
  side.join();
  Log().labels[client] = "client";
  return client;
}

// Reads Debug.txt from the current folder whole; if the file is absent, the result is an empty
// string.
std::string NetworkTest::DebugLog() {
  std::ifstream file("Debug.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace network_testing
