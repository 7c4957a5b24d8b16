#pragma once

#include <cstdint>

#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/Testing.h"
#include "runtime/RTSWindowProc.h"

// The player's mouse and keys on the game window: each event goes through
// the headless back end's queue and is dispatched at once, as the program's
// message pump would.
namespace testing_support {

inline void SendInput(const platform::Message& message) {
  platform::testing::InjectMessage(message);
  platform::Message taken;
  while (platform::GameQueue().Take(taken)) {
    DispatchRTSMessage(taken);
  }
}

inline void MouseTo(int32_t x, int32_t y, uint32_t buttons = 0) {
  SendInput({platform::MessageKind::MouseMove, 0, x, y, buttons});
}

// A press and release of the left button at the point; modifiers are
// button-state bits (kButtonShift, kButtonControl).
inline void LeftClick(int32_t x, int32_t y, uint32_t modifiers = 0) {
  MouseTo(x, y);
  SendInput({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft | modifiers});
  SendInput({platform::MessageKind::LeftButtonUp, 0, x, y, modifiers});
}

inline void RightClick(int32_t x, int32_t y, uint32_t modifiers = 0) {
  MouseTo(x, y);
  SendInput({platform::MessageKind::RightButtonDown, 0, x, y, platform::kButtonRight | modifiers});
  SendInput({platform::MessageKind::RightButtonUp, 0, x, y, modifiers});
}

// The right button held down at a point, and let go at another.
inline void RightPress(int32_t x, int32_t y, uint32_t modifiers = 0) {
  MouseTo(x, y);
  SendInput({platform::MessageKind::RightButtonDown, 0, x, y, platform::kButtonRight | modifiers});
}

inline void RightRelease(int32_t x, int32_t y, uint32_t modifiers = 0) {
  MouseTo(x, y, platform::kButtonRight | modifiers);
  SendInput({platform::MessageKind::RightButtonUp, 0, x, y, modifiers});
}

// A key pressed or let go (a virtual-key code); with Alt held the system
// kinds carry it, as the window receives them.
inline void Key(int32_t key, bool down, bool alt = false) {
  const platform::MessageKind kind = alt ? (down ? platform::MessageKind::SystemKeyDown
                                                 : platform::MessageKind::SystemKeyUp)
                                         : (down ? platform::MessageKind::KeyDown : platform::MessageKind::KeyUp);
  SendInput({kind, static_cast<uint32_t>(key), 0, 0, 0});
}

}  // namespace testing_support
