#include "platform/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "platform/Message.h"
#include "platform/MessageQueue.h"

namespace platform {
namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

StopSignalWatch::StopSignalWatch() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  thread_ = std::thread([this] { Watch(); });
}

StopSignalWatch::~StopSignalWatch() {
  stopping_ = true;
  if (thread_.joinable()) {
    thread_.join();
  }
}

void StopSignalWatch::Watch() {
  const sigset_t signals = StopSignals();
  // The wait runs in short steps, so the watch ends soon after it is asked to.
  const timespec step{0, 100 * 1000 * 1000};
  bool asked = false;
  while (!stopping_) {
    const int signal = sigtimedwait(&signals, nullptr, &step);
    if (signal <= 0) {
      continue;
    }
    if (asked) {
      // The game did not end on the first request: the user means it.
      static constexpr char kLine[] = "Yobbozers: stopped at once by a second signal\n";
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
      ::_exit(128 + signal);
    }
    asked = true;
    GameQueue().Post({MessageKind::SystemClose, static_cast<uint32_t>(signal)});
  }
}

}  // namespace platform
