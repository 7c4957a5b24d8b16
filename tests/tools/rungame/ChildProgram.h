#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rungame_testing {

// The test's own environment with some variables changed: a value sets the
// variable, nullopt removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes);

// A program started from the test, its output (standard output and error)
// going to a file. A program still running when this goes is killed and
// reaped, so a failed test leaves no process behind.
class ChildProgram {
 public:
  // passedDescriptor, when not -1, is left open in the program under its
  // own number, though it was opened close-on-exec.
  ChildProgram(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::filesystem::path& output,
               int passedDescriptor = -1);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Started() const { return id_ > 0; }
  // Whether the program still runs (a program that ended is reaped here).
  bool Running();
  // Waits up to the bound for the program to end; answers its exit status,
  // 128 + the signal for one ended by a signal, nullopt when it still runs.
  std::optional<int> WaitFor(std::chrono::milliseconds bound);
  void Signal(int signal);
  // The exit status once the program has ended.
  std::optional<int> ExitStatus() const { return status_; }

 private:
  void Reap(int waitStatus);

  pid_t id_ = -1;
  std::optional<int> status_;
};

// Everything in the file, for failure messages.
std::string FileText(const std::filesystem::path& path);

}  // namespace rungame_testing
