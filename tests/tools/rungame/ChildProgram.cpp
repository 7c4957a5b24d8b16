/*
 * Starts a program with fork and execve, its standard output and error going to a file and its
 * input read from /dev/null, then follows it with non-blocking waitpid calls. Running reaps the
 * child once it has ended and keeps its status, which WaitFor and ExitStatus then report. The
 * destructor kills a child that still runs, along with its process group. ChangedEnvironment
 * builds the environment list the constructor takes.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace rungame_testing {

// Kept entries stay in environ's order and set values come after them, so {"A": nullopt, "B": "1"}
// drops A and appends "B=1".
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // An entry without '=' counts whole as its name, since find gives npos and substr then takes
    // the rest.
    const std::string name = variable.substr(0, variable.find('='));
    if (changes.count(name) == 0) {
      environment.push_back(variable);
    }
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      environment.push_back(name + "=" + *value);
    }
  }
  return environment;
}

namespace {

// The pointers point into the strings' buffers, so texts must outlive them and must not change
// size; the closing null ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output, int passedDescriptor) {
  // Everything the child needs is made before the fork: between fork and
  // exec only async-signal-safe calls are allowed.
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = environment;
  const std::vector<char*> argumentPointers = Pointers(argumentTexts);
  const std::vector<char*> environmentPointers = Pointers(environmentTexts);
  const int outputDescriptor =
      ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // On this return id_ stays -1, so Started is false and the destructor does nothing.
  if (outputDescriptor < 0 || argumentTexts.empty()) {
    if (outputDescriptor >= 0) {
      ::close(outputDescriptor);
    }
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(outputDescriptor, STDOUT_FILENO);
    ::dup2(outputDescriptor, STDERR_FILENO);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input >= 0) {
      ::dup2(input, STDIN_FILENO);
    }
    // Setting the descriptor flags to 0 clears FD_CLOEXEC, so the descriptor stays open across
    // execve.
    if (passedDescriptor >= 0) {
      ::fcntl(passedDescriptor, F_SETFD, 0);
    }
    // A process group of its own, so that what it starts (the data tool
    // under the script) goes with it when the test kills it.
    ::setpgid(0, 0);
    ::execve(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  ::close(outputDescriptor);
  id_ = child;
}

ChildProgram::~ChildProgram() {
  // Running reaps a child that has already ended, so only a live one is killed and waited for.
  if (Running()) {
    ::kill(-id_, SIGKILL);
    ::kill(id_, SIGKILL);  // in case it had not made its group yet
    int waitStatus = 0;
    ::waitpid(id_, &waitStatus, 0);
  }
}

// A stopped child matches neither case and leaves status_ empty; SIGKILL (9) gives 128 + 9 = 137.
void ChildProgram::Reap(int waitStatus) {
  if (WIFEXITED(waitStatus)) {
    status_ = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    status_ = 128 + WTERMSIG(waitStatus);
  }
}

bool ChildProgram::Running() {
  // Once status_ is set the child is reaped and its id may belong to another process, so it is
  // never waited on again.
  if (id_ <= 0 || status_) {
    return false;
  }
  int waitStatus = 0;
  const pid_t result = ::waitpid(id_, &waitStatus, WNOHANG);
  if (result == id_) {
    Reap(waitStatus);
    return false;
  }
  // A waitpid failure (-1) also counts as not running.
  return result == 0;
}

std::optional<int> ChildProgram::WaitFor(std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (Running() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A last check catches an end that came during the final sleep or just after the bound.
  Running();
  return status_;
}

void ChildProgram::Signal(int signal) {
  if (Running()) {
    ::kill(id_, signal);
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace rungame_testing
