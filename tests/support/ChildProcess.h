#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A forked child shares its parent's open file descriptions, and with them
// the place in every file the parent has open: a read in one process moves
// the other's, and the run-time library's buffered reads, which keep their
// place to themselves, then take their bytes from wherever the other process
// left it (a game played in a child beside its parent loaded some of its
// sounds and pictures from the wrong place in the shared archive). The
// child opens each regular file its parent reads anew, at the same place and
// under the same number. Files open for writing stay shared: the parent and
// the child write one debug log, one after the other.
inline void TakeOwnReadingFiles() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) {
    return;
  }
  std::vector<int> descriptors;
  while (const dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long number = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0' && number != dirfd(folder)) {
      descriptors.push_back(static_cast<int>(number));
    }
  }
  closedir(folder);
  for (const int descriptor : descriptors) {
    struct stat status;
    const int flags = fcntl(descriptor, F_GETFL);
    const int descriptorFlags = fcntl(descriptor, F_GETFD);
    if (flags < 0 || descriptorFlags < 0 || (flags & O_ACCMODE) != O_RDONLY ||
        fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    const off_t place = lseek(descriptor, 0, SEEK_CUR);
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    const int own = open(path.c_str(), flags & ~(O_CREAT | O_EXCL | O_TRUNC));
    if (own < 0) {
      continue;
    }
    if (place >= 0 && lseek(own, place, SEEK_SET) == place && dup2(own, descriptor) == descriptor) {
      fcntl(descriptor, F_SETFD, descriptorFlags);
    }
    close(own);
  }
}

// Runs a function in a child process that shares the test's folder, for
// paths that end the process; answers its exit code (-1 when it did not exit
// normally, 99 when the function returned).
inline int RunInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    TakeOwnReadingFiles();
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
    TakeOwnReadingFiles();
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
