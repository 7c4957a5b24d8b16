/*
 * Supplies helpers for the discovery tests: loopback UDP sockets that bind, send, and receive with
 * a poll timeout, a fixed 256-byte block builder, and a stream reader that stops when the peer
 * closes or falls silent. DiscoveryTest::SetUp picks a free port range for each test and exports
 * it together with a loopback broadcast address. TearDown closes the searches and destroys the
 * servers the test left open, runs the base teardown, and then clears both environment variables.
 */
#include "DiscoveryFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "network/NetworkSettings.h"

namespace network_testing {

namespace {

sockaddr_in Address(const char* dotted, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, dotted, &address.sin_addr);
  return address;
}

// Tries to bind a UDP socket on all addresses to each port of the range in turn, and returns false
// at the first port that cannot be bound.
bool RangeIsFree(uint16_t base) {
  for (int index = 0; index < kServerPortCount; ++index) {
    ScopedFd probe(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Address("0.0.0.0", static_cast<uint16_t>(base + index));
    if (bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

ScopedFd DatagramSocket(uint16_t port, const char* bound) {
  ScopedFd fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const sockaddr_in address = Address(bound, port);
  // Port 0 lets the system choose a free port.
  EXPECT_EQ(bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

void SendDatagram(int fd, const void* bytes, size_t size, uint16_t port, const char* to) {
  const sockaddr_in address = Address(to, port);
  EXPECT_EQ(sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address),
            static_cast<ssize_t>(size));
}

std::vector<uint8_t> ReceiveDatagram(int fd, std::chrono::milliseconds wait, sockaddr_in* sender) {
  pollfd polled = {fd, POLLIN, 0};
  // A timeout or a poll error returns an empty vector, so callers cannot tell "nothing came" apart
  // from a failure.
  if (poll(&polled, 1, static_cast<int>(wait.count())) != 1) {
    return {};
  }
  // A datagram longer than 2048 bytes is cut to that size by recvfrom.
  std::vector<uint8_t> bytes(2048);
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t size = recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
  // A failed recvfrom returns -1, which is mapped to an empty result instead of being cast to a
  // huge size.
  bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
  if (sender != nullptr) {
    *sender = from;
  }
  return bytes;
}

std::vector<uint8_t> Block(const std::string& text) {
  std::vector<uint8_t> block(256, 0);
  // Text longer than 256 bytes is cut, and in that case no terminating zero remains; "abc" gives 3
  // bytes followed by 253 zeros.
  std::memcpy(block.data(), text.data(), std::min<size_t>(text.size(), 256));
  return block;
}

void DiscoveryTest::SetUp() {
  NetworkTest::SetUp();
  // Tests run side by side: each starts from a range picked by its name.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The ports from 20000 up to 32768 are split into whole blocks of kServerPortCount; with 19
  // ports per block that gives 12768 / 19 = 672 blocks.
  const size_t blocks = (32768 - 20000) / kServerPortCount;
  // Hashing "Suite.Name" gives each test a stable starting block, so tests running side by side
  // rarely pick the same one.
  size_t block = std::hash<std::string>{}(std::string(test->test_suite_name()) + "." + test->name()) % blocks;
  // A taken block moves the search to the next one, wrapping around, and every block is tried at
  // most once.
  for (size_t tried = 0; tried < blocks && !RangeIsFree(static_cast<uint16_t>(20000 + block * kServerPortCount));
       ++tried) {
    block = (block + 1) % blocks;
  }
  portBase_ = static_cast<uint16_t>(20000 + block * kServerPortCount);
  // If no block was free, the loop stops on a taken one and this assertion fails the test.
  ASSERT_TRUE(RangeIsFree(portBase_));
  setenv("YOB_NET_PORT_BASE", std::to_string(portBase_).c_str(), 1);
  setenv("YOB_NET_BROADCAST", "127.255.255.255", 1);
}

void DiscoveryTest::TearDown() {
  // The loop variable is a reference, so CloseNetwork receives the address of the pointer stored
  // in the vector itself.
  for (NetworkData*& search : searches_) {
    CloseNetwork(&search);
  }
  for (ServerData* server : servers_) {
    DestroyServer(server);
  }
  NetworkTest::TearDown();
  unsetenv("YOB_NET_PORT_BASE");
  unsetenv("YOB_NET_BROADCAST");
}

std::vector<HostData*> DiscoveryTest::TakeAnswers(NetworkData* network, int count, std::chrono::milliseconds limit) {
  // The result of PumpUntil is ignored: on a timeout the caller gets whatever has arrived, and a
  // count of 0 with a limit of 0 simply drains the search.
  PumpUntil([&] { return NetworkCount(network) >= count; }, limit);
  std::vector<HostData*> hosts;
  HostData* host = nullptr;
  while (ReadNetwork(network, &host)) {
    hosts.push_back(host);
  }
  return hosts;
}

// What the server sends until it closes, at most `most` bytes, waiting up
// to a second for each part.
std::vector<uint8_t> ReceiveUntilClosed(int fd, size_t most) {
  std::vector<uint8_t> received;
  uint8_t chunk[512];
  while (received.size() < most) {
    pollfd polled = {fd, POLLIN, 0};
    if (poll(&polled, 1, 1000) != 1) {
      break;
    }
    // Each read is capped so the total never exceeds most; a result of zero or less means the peer
    // closed or the read failed.
    const ssize_t got = recv(fd, chunk, std::min(sizeof chunk, most - received.size()), 0);
    if (got <= 0) {
      break;
    }
    received.insert(received.end(), chunk, chunk + got);
  }
  return received;
}

}  // namespace network_testing
