#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace testing_support {

// Runs a function in a child process that shares the test's folder, for
// paths that end the process; answers its exit code (-1 when it did not exit
// normally, 99 when the function returned).
inline int RunInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    std::_Exit(99);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// The same in two halves, so that the test goes on while the child runs:
// StartInChild answers the child's process id (-1 when none could be
// made), WaitForChild its exit code as RunInChild gives it.
inline pid_t StartInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    std::_Exit(99);
  }
  return child;
}

inline int WaitForChild(pid_t child) {
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// Waits for a child to end, killing it once the limit has passed; answers
// its exit code (-1 when it did not exit normally or had to be killed).
// killed, when given, tells whether SIGKILL ended it.
inline int ReapWithin(pid_t child, std::chrono::milliseconds limit, bool* killed = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (killed != nullptr) {
    *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
