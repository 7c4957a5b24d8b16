#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/Net.h"

struct ConnectionData;

// Takes a count byte n (n % 16 + 1 sizes) and then that many sizes from the
// input, each its byte plus `least`; once the input has run out, the count is
// 1 and every size `missing`.
std::vector<size_t> TakeSizes(const uint8_t*& data, size_t& size, size_t least, size_t missing);

// A connection of the network library over a socket pair, fed by a peer
// thread that sends a byte stream cut into the given lengths (used in turn)
// and then shuts its side, so the connection always comes to its close
// event. Events are posted to a queue this thread takes them from.
class SocketPairFeed {
 public:
  // Makes the connection; nothing is sent before Start.
  SocketPairFeed();
  // Shuts the peer's end (a send under way fails), waits for the peer, drops
  // the registration and closes the peer's end.
  ~SocketPairFeed();
  SocketPairFeed(const SocketPairFeed&) = delete;
  SocketPairFeed& operator=(const SocketPairFeed&) = delete;

  ConnectionData* Connection() const { return connection_; }
  // Registers the connection for its events and starts the peer.
  void Start(std::vector<uint8_t> stream, std::vector<size_t> cuts);
  // The next event of the connection (waits up to 10 s, then the input fails).
  uint32_t NextEvent();
  // The read handler has run: the connection's events go on.
  void HandlerDone();

 private:
  int ends_[2] = {-1, -1};
  ConnectionData* connection_ = nullptr;
  platform::SocketEvents events_;
  std::vector<uint8_t> stream_;
  std::vector<size_t> cuts_;
  std::thread peer_;
};
