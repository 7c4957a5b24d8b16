// The game program: the run-time system runs the game until it ends.

#include "game/YGEngine.h"
#include "runtime/RTS.h"
#include "platform/Version.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

int main(int argc, char** argv) {
  // Ctrl+C and kill end the game through its normal exit.
  WatchStopSignals();
  const std::string commandLine = JoinCommandLine(argc, argv);
  return static_cast<int>(WinMain(nullptr, nullptr, commandLine.c_str(), 1));
}
