#pragma once

#include <atomic>
#include <thread>

namespace platform {

// ---- Stop signals ----

// Turns SIGINT and SIGTERM into the request the window's close box makes
// (a SystemClose message on the game queue, its value the signal), so the
// game ends through its normal exit on either back end: profiles written,
// the debug log closed. A second signal ends the process at once.
// Make it on the game thread before any other thread starts: the signals
// are blocked in the making thread and so in every thread made after it,
// and only the watch's own thread takes them.
class StopSignalWatch {
 public:
  StopSignalWatch();
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
  void Watch();

  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform
