/*
 * Runs a network-library connection over a Unix stream socket pair. The constructor empties the
 * shared event queue and wraps one end as the connection. Start registers the connection with
 * PostEvent as its callback and starts a peer thread that writes the stream into the other end.
 * NextEvent then takes posted events, in order, from the one process-wide queue.
 */
#include "fuzz/SocketPairFeed.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "fuzz/FuzzCheck.h"
#include "network/ConnectionData.h"
#include "network/NetworkLibrary.h"

namespace {

using namespace std::chrono_literals;

struct Events {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<uint32_t> events;
};

Events& Posted() {
  static Events events;
  return events;
}

// Only the event code is kept; callbacks may come from another thread, hence the mutex.
void PostEvent(uint32_t, uint32_t, uint32_t event, uint32_t) {
  {
    std::lock_guard lock(Posted().mutex);
    Posted().events.push_back(event);
  }
  Posted().posted.notify_all();
}

}  // namespace

std::vector<size_t> TakeSizes(const uint8_t*& data, size_t& size, size_t least, size_t missing) {
  // For bytes {5, 10, 20} and least 1: count is 5 % 16 + 1 = 6, giving sizes 11 and 21, then four
  // of `missing`.
  const size_t count = size > 0 ? data[0] % 16 + 1 : 1;
  if (size > 0) {
    ++data;
    --size;
  }
  std::vector<size_t> sizes;
  for (size_t index = 0; index < count; ++index) {
    sizes.push_back(size > 0 ? data[0] + least : missing);
    if (size > 0) {
      ++data;
      --size;
    }
  }
  return sizes;
}

SocketPairFeed::SocketPairFeed() {
  {
    std::lock_guard lock(Posted().mutex);
    Posted().events.clear();
  }
  FuzzRequire(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) == 0, "no socket pair");
  connection_ = MakeConnection(AdoptSocket(ends_[0]), sockaddr_in{}, nullptr, nullptr);
}

SocketPairFeed::~SocketPairFeed() {
  // The connection's close can come before the peer has sent it all, and a
  // closed connection's socket is read no more: a peer blocked in send
  // would be waited for forever. Its end shut first, every send it makes
  // from here on fails at once.
  shutdown(ends_[1], SHUT_RDWR);
  if (peer_.joinable()) {
    peer_.join();
  }
  events_.Clear();
  close(ends_[1]);
}

void SocketPairFeed::Start(std::vector<uint8_t> stream, std::vector<size_t> cuts) {
  stream_ = std::move(stream);
  cuts_ = std::move(cuts);
  FuzzRequire(events_.Register(connection_->channel, 1024, 1, PostEvent), "registration failed");
  peer_ = std::thread([this] {
    size_t sent = 0;
    for (size_t cut = 0; sent < stream_.size(); ++cut) {
      // Cuts are used cyclically: cuts {3, 5} over 10 bytes send 3, 5, then 2. An empty cuts list
      // would divide by zero.
      const size_t length = std::min(cuts_[cut % cuts_.size()], stream_.size() - sent);
      // MSG_NOSIGNAL turns a send on the shut end into an error, not SIGPIPE.
      if (send(ends_[1], stream_.data() + sent, length, MSG_NOSIGNAL) <= 0) {
        break;
      }
      sent += length;
      std::this_thread::yield();
    }
    // The end of file this gives the connection brings on its close event.
    shutdown(ends_[1], SHUT_WR);
  });
}

uint32_t SocketPairFeed::NextEvent() {
  std::unique_lock lock(Posted().mutex);
  // False only if the queue is still empty after ten seconds.
  FuzzRequire(Posted().posted.wait_for(lock, 10s, [] { return !Posted().events.empty(); }),
              "no event came for the connection");
  const uint32_t event = Posted().events.front();
  Posted().events.pop_front();
  return event;
}

void SocketPairFeed::HandlerDone() { events_.HandlerDone(*connection_->channel); }
