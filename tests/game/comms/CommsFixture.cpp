/*
 * Helpers shared by the comms tests: they start and stop the run-time system headless with the
 * network up, pump the game queue until a condition holds, and drive raw sockets that play one
 * side of the connect-back handshake. RawPeer asks a server by datagram for a connection, listens
 * until the server connects back, then reads the fixed-size greeting before any raw bytes flow.
 * RawServer plays the other side: it reads one request datagram, connects to the port that request
 * names and greets. ConnectionHoarder repeats the request and keeps every connection it gets. The
 * byte builders at the end lay out messages with StoreU16/StoreU32 as peers write them.
 * StartRuntime must come before any pumping or network call, and StopRuntime undoes it.
 */
#include "CommsFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/CommsBytes.h"
#include "network/ConnectionLimits.h"
#include "network/Datagram.h"
#include "network/NetworkLibrary.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/DebugLog.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "runtime/RTSWindowProc.h"
#include "support/DebugLogReset.h"

namespace comms_testing {

namespace {

const tStartRecord kStartRecord = {
    nullptr, "", 1, "Yobbozers", "Yobbozers - Terrace rampage", "LumoYobbieDemo.ini", DebugModeOverwrite,
};

// Port and address are both in network byte order; port 0 lets bind pick any free port.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

sockaddr_in Bound(const char* address, int port) {
  sockaddr_in bound = Loopback(port);
  inet_pton(AF_INET, address, &bound.sin_addr);
  return bound;
}

// A limit already past waits not at all: poll takes a negative time as
// "for ever", and a deadline checked just before can pass on a busy machine.
bool WaitFor(int fd, short events, std::chrono::milliseconds limit) {
  pollfd polled = {fd, events, 0};
  // A negative limit is clamped to 0, which checks once without waiting. Only a ready descriptor
  // (poll returning 1) gives true; a timeout (0) or an error (-1) gives false.
  return poll(&polled, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(limit.count(), 0))) == 1;
}

}  // namespace

// The environment is set before anything is started.
void StartRuntime() {
  // These tests' servers take ports of their own, clear of the network
  // library's tests running beside them.
  setenv("YOB_NET_PORT_BASE", "23613", 1);
  // Broadcasts go to the loopback network's broadcast address, so searches stay on this machine.
  setenv("YOB_NET_BROADCAST", "127.255.255.255", 1);
  platform::testing::Reset();
  platform::testing::UseBackend("headless");
  platform::testing::ReleaseClock();
  // ASSERT_EQ returns from this void function on failure, which leaves the debug level and the
  // network unstarted.
  ASSERT_EQ(InitRTS(&kStartRecord, nullptr), RTSSuccess);
  SetDebugLevel(DebugLevelMaximum);
  WSA_Startup();
}

// Teardown runs in the reverse order of StartRuntime. The connection time limits go back to
// value-initialised defaults, and the run-time is shut down only when it holds a window or an
// instance lock, so a start that failed partway can still be stopped.
void StopRuntime() {
  WSA_Cleanup();
  ConnectionTimeLimits() = {};
  if (RTS().mainWindow || RTS().instanceLock) {
    ShutdownRTS("", RTSSuccess);
  }
  testing_support::ResetDebugLog();
  platform::testing::Reset();
}

// The condition is checked before each wait, so one that already holds returns true without
// dispatching anything. Each wake drains every queued message. The deadline is checked only
// between waits, so it can be overrun by one wait plus one batch of dispatches.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    if (platform::GameQueue().Wait(5)) {
      platform::Message message;
      while (platform::GameQueue().Take(message)) {
        DispatchRTSMessage(message);
      }
    }
  }
  return true;
}

void PumpFor(std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  // The condition here is the clock itself. The limit is a second longer than the time, so the
  // condition ends the loop before PumpUntil's own deadline can; PumpFor(5ms) pumps until 5 ms
  // have passed, under a limit of 1005 ms.
  PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, time + 1000ms);
}

HostData LoopbackHost(int port) {
  HostData host{};
  std::strcpy(host.name, "NETWORK ERROR");
  std::strcpy(host.info, "NETWORK ERROR");
  host.address = Loopback(port);
  return host;
}

// -1 marks a peer with no socket, so only an open one is closed.
RawPeer::~RawPeer() {
  if (socket_ >= 0) {
    close(socket_);
  }
}

bool RawPeer::Connect(int serverPort) { return Connect(serverPort, "127.0.0.1", 0); }

// Sets up a listening socket on `from` and `listenPort`, sends the request datagram from the same
// address, accepts the one connection back, then reads the greeting.
bool RawPeer::Connect(int serverPort, const char* from, int listenPort) {
  const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A port in use by a connection of another address is taken all the same.
  const int reuse = 1;
  setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in local = Bound(from, listenPort);
  socklen_t length = sizeof local;
  // getsockname reads back the port the kernel chose when listenPort is 0; the request names that
  // port.
  if (bind(listening, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || listen(listening, 1) != 0 ||
      getsockname(listening, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    close(listening);
    return false;
  }
  // The request comes from the same address: the server connects back to
  // the address it came from.
  // As the network library's client does, the ask goes again while the
  // connect-back does not come: after 250 ms, then twice as long each
  // time up to a second, for 3 s in all.
  const int datagram = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in datagramFrom = Bound(from, 0);
  // Bound to `from` with any port, so the request's source address is the listening socket's
  // address.
  bind(datagram, reinterpret_cast<const sockaddr*>(&datagramFrom), sizeof datagramFrom);
  const Datagram request = FormatConnectRequest(ntohs(local.sin_port));
  const sockaddr_in server = Loopback(serverPort);
  const auto deadline = std::chrono::steady_clock::now() + 3000ms;
  bool reached = false;
  // With the interval doubling and capped at 1000 ms, the waits run 250, 500, 1000 and 1000 ms
  // (2750 ms), then the last one gets the 250 ms left before the deadline.
  for (auto interval = 250ms; !reached && std::chrono::steady_clock::now() < deadline;
       interval = std::min(interval * 2, std::chrono::milliseconds(1000))) {
    sendto(datagram, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Each wait is the shorter of the interval and the time left, so the last one ends at the
    // deadline.
    reached = WaitFor(listening, POLLIN, std::min(interval, left));
  }
  close(datagram);
  if (!reached) {
    close(listening);
    return false;
  }
  // Only one connection is taken; the listening socket is closed right after.
  socket_ = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  close(listening);
  if (socket_ < 0) {
    return false;
  }
  // A read can return part of the greeting, so the counts are summed until exactly kDatagramSize
  // bytes have come. Each wait may last up to 3 s. Each recv is capped at what is still missing,
  // so bytes sent after the greeting stay queued for Receive.
  size_t greeted = 0;
  char greeting[kDatagramSize];
  while (greeted < sizeof greeting && WaitFor(socket_, POLLIN, 3000ms)) {
    const ssize_t got = recv(socket_, greeting + greeted, sizeof greeting - greeted, 0);
    if (got <= 0) {
      return false;
    }
    greeted += static_cast<size_t>(got);
  }
  return greeted == sizeof greeting;
}

// send may take fewer bytes than asked, so it loops on the rest and stops silently on an error.
// MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
// test process.
void RawPeer::Send(const Bytes& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t result = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (result <= 0) {
      return;
    }
    sent += static_cast<size_t>(result);
  }
}

// Each byte goes in its own send, so the server sees the message split across many reads; send
// results are not checked.
void RawPeer::SendSlowly(const Bytes& bytes, std::chrono::milliseconds pause) {
  for (const uint8_t byte : bytes) {
    send(socket_, &byte, 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(pause);
  }
}

// Quiet time does not end the read early: it stops only at the deadline, at the end of the stream
// or on an error. The time bounds the whole call, not each read.
Bytes RawPeer::Receive(std::chrono::milliseconds time) {
  Bytes received;
  const auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitFor(socket_, POLLIN, left)) {
      return received;
    }
    uint8_t chunk[4096];
    const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      return received;
    }
    received.insert(received.end(), chunk, chunk + got);
  }
}

// A recv of 0 (orderly close) or an error counts as closed. Data that arrives is dropped and the
// loop goes on; false means the socket was still open at the deadline.
bool RawPeer::ClosedWithin(std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitFor(socket_, POLLIN, left)) {
      return false;
    }
    uint8_t chunk[4096];
    if (recv(socket_, chunk, sizeof chunk, 0) <= 0) {
      return true;
    }
  }
}

// The reset to -1 keeps the destructor from closing the descriptor a second time.
void RawPeer::Close() {
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
}

// The getsockname result is not checked; if it fails, the address stays zeroed and the port reads
// as 0.
int RawPeer::LocalPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// The request socket is bound to loopback port 0, and the port the kernel chose is kept for
// clients to send to.
RawServer::RawServer() : datagram_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  bind(datagram_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  getsockname(datagram_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

RawServer::~RawServer() {
  close(datagram_);
  if (connection_ >= 0) {
    close(connection_);
  }
}

// Handles exactly one request datagram per call.
bool RawServer::AcceptClient(std::chrono::milliseconds limit) {
  if (!WaitFor(datagram_, POLLIN, limit)) {
    return false;
  }
  uint8_t request[1024] = {};
  // Reading one byte less than the zeroed buffer leaves a zero after any request. A failed recv
  // (-1) is passed on as an empty request.
  const ssize_t size = recv(datagram_, request, sizeof request - 1, 0);
  const std::vector<std::string> fields = SplitDatagram(request, size > 0 ? static_cast<size_t>(size) : 0);
  if (fields.size() < 4 || fields[2] != "1") {
    return false;
  }
  // connection_ is kept even when connect fails, so the destructor still closes it.
  connection_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in client = Loopback(std::stoi(fields[3]));
  if (connect(connection_, reinterpret_cast<const sockaddr*>(&client), sizeof client) != 0) {
    return false;
  }
  const Datagram greeting = FormatGreeting();
  Send(Bytes(greeting.begin(), greeting.end()));
  return true;
}

void RawServer::Send(const Bytes& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t result = send(connection_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (result <= 0) {
      return;
    }
    sent += static_cast<size_t>(result);
  }
}

Bytes RawServer::Receive(std::chrono::milliseconds time) {
  Bytes received;
  const auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitFor(connection_, POLLIN, left)) {
      return received;
    }
    uint8_t chunk[4096];
    const ssize_t got = recv(connection_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      return received;
    }
    received.insert(received.end(), chunk, chunk + got);
  }
}

// Both sockets are bound to the same address, each on its own free port. The backlog of 128 lets
// the server's connections queue while they wait to be accepted.
ConnectionHoarder::ConnectionHoarder(const char* from)
    : listening_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), datagram_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  const sockaddr_in local = Bound(from, 0);
  bind(listening_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  listen(listening_, 128);
  bind(datagram_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

ConnectionHoarder::~ConnectionHoarder() {
  for (const int fd : taken_) {
    close(fd);
  }
  close(listening_);
  close(datagram_);
}

// For example, with requests = 10 and a server that stops answering after two: two connections are
// accepted, then three 50 ms waits pass unanswered, so the loop stops after five sends and returns
// 2. A failed accept4 still resets the unanswered count but is not counted as made.
int ConnectionHoarder::Hoard(int serverPort, int requests) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getsockname(listening_, reinterpret_cast<sockaddr*>(&local), &length);
  const Datagram request = FormatConnectRequest(ntohs(local.sin_port));
  const sockaddr_in server = Loopback(serverPort);
  int made = 0;
  int unanswered = 0;
  for (int index = 0; index < requests && unanswered < 3; ++index) {
    sendto(datagram_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    if (!WaitFor(listening_, POLLIN, 50ms)) {
      ++unanswered;
      continue;
    }
    unanswered = 0;
    const int taken = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (taken >= 0) {
      taken_.push_back(taken);
      ++made;
    }
  }
  return made;
}

// The 38 bytes start zeroed: the type at 0, the name in 1..14 (cut to 14 bytes, with no NUL when
// full), the address in 15..29 (cut to 15), the port in 30..33, and 34..37 left zero.
Bytes JoinMessage(uint8_t type, const std::string& name, const std::string& address, uint32_t port) {
  Bytes bytes(38, 0);
  bytes[0] = type;
  std::memcpy(bytes.data() + 1, name.data(), std::min<size_t>(name.size(), 14));
  std::memcpy(bytes.data() + 15, address.data(), std::min<size_t>(address.size(), 15));
  StoreU32(bytes.data() + 30, port);
  return bytes;
}

Bytes TextMessageBytes(const std::string& text) {
  // Type 3 with the length field set to the text's size, then the text without a NUL; "hi" gives 5
  // + 2 = 7 bytes.
  Bytes bytes = LengthFieldMessage(3, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

Bytes LengthFieldMessage(uint8_t type, uint32_t value) {
  // All five bytes start as the type, and bytes 1..4 are then overwritten by the value.
  Bytes bytes(5, type);
  StoreU32(bytes.data() + 1, value);
  return bytes;
}

// The 9-byte header holds type 5, the frame and the order count. Each order follows with a 6-byte
// header (16-bit kind, 32-bit payload length) and its payload, so one order "ab" makes 9 + 6 + 2 =
// 17 bytes.
Bytes FrameBytes(uint32_t frame, const std::vector<std::pair<uint16_t, std::string>>& orders) {
  Bytes bytes(9, 5);
  StoreU32(bytes.data() + 1, frame);
  StoreU32(bytes.data() + 5, static_cast<uint32_t>(orders.size()));
  for (const auto& [kind, payload] : orders) {
    uint8_t header[6];
    StoreU16(header, kind);
    StoreU32(header + 2, static_cast<uint32_t>(payload.size()));
    bytes.insert(bytes.end(), header, header + 6);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
  }
  return bytes;
}

}  // namespace comms_testing
