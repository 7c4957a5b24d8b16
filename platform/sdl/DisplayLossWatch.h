#pragma once

namespace platform::sdl {

// ---- Loss of the X display ----
// When the connection to the X server breaks (the server ended, the user's
// session closed), Xlib's own handler ends the process with exit(1). The
// static destructors that run then would destroy the window through the
// dead connection, and SDL waits there for ever for an answer that never
// comes. While a watch is kept, a loss is logged on standard error, marked
// (DisplayLost), and the process ends with kDisplayLostStatus; the SDL back
// end asks DisplayLost before it touches the display, so nothing on the way
// out goes near the connection again.
class DisplayLossWatch {
 public:
  // Takes over Xlib's handler of lost connections when SDL's video runs on
  // X; does nothing on any other video driver.
  DisplayLossWatch();
  // Gives the handler that was in place back.
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

 private:
  bool watching_ = false;
};

// The status the process ends with once its display is lost.
constexpr int kDisplayLostStatus = 1;

// Whether a display connection of the process was lost. Once it was, the
// process is ending: no call may reach the display any more.
bool DisplayLost();

}  // namespace platform::sdl
