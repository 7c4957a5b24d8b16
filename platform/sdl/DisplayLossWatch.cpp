#include "platform/sdl/DisplayLossWatch.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Xlib's macros (Status, Bool, None, ...) stay in this file.
#include <X11/Xlib.h>

namespace platform::sdl {
namespace {

using LostConnectionHandler = int (*)(Display*);

// Xlib keeps one handler for every connection of the process, and calls it
// without a context: the mark is the process's.
std::atomic<bool> displayLost{false};
LostConnectionHandler previousHandler = nullptr;

// Never returns: were it to return, Xlib would end the process itself, and
// the destructors run by its exit would hang on the dead connection.
int EndOnLostConnection(Display* display) {
  if (displayLost.exchange(true)) {
    // A second loss while the process is already ending (another connection
    // of the process, or a call that got through anyway): end at once, as
    // exit may not be called twice.
    ::_exit(kDisplayLostStatus);
  }
  // Xlib's errno at this point says little (often EAGAIN from the last
  // read); the display's name says which connection went.
  std::fprintf(stderr, "The connection to the X display \"%s\" was lost; the program ends\n",
               DisplayString(display));
  std::fflush(stderr);
  std::exit(kDisplayLostStatus);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
    return;
  }
  previousHandler = XSetIOErrorHandler(EndOnLostConnection);
  watching_ = true;
}

DisplayLossWatch::~DisplayLossWatch() {
  if (watching_) {
    XSetIOErrorHandler(previousHandler);
    previousHandler = nullptr;
  }
}

bool DisplayLost() { return displayLost.load(); }

}  // namespace platform::sdl
