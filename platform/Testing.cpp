/*
 * Implements the test hooks. Most of them write into the headless back end's shared state under
 * its mutex, so a test can set up events, answers, joysticks and observers before or while that
 * back end runs. The getters return copies of frames, shown boxes and window state. Refused device
 * starts and the extra device-context count live here instead, and the rest of the layer reads
 * them through DeviceStartRefused and OpenDeviceContexts. Reset clears both kinds of state, then
 * the other hook sections, so each test starts from an untouched layer.
 */
#include "platform/Testing.h"

#include <algorithm>
#include <mutex>

#include "platform/DeviceContexts.h"
#include "platform/DeviceFaults.h"
#include "platform/Keyboard.h"
#include "platform/MessageQueue.h"
#include "platform/Surface.h"
#include "platform/headless/HeadlessState.h"

namespace platform {
namespace {

std::mutex faultMutex;
// Only whether a name appears matters, so naming a device twice has no further effect.
std::vector<std::string> refusedDevices;
// Added to what the surfaces report; Reset sets it back to 0.
int32_t presetDeviceContexts = 0;

}  // namespace

// A linear search of the refused names. For example, the headless back end asks about "audio
// output" before it opens its output.
bool DeviceStartRefused(const std::string& device) {
  std::lock_guard lock(faultMutex);
  return std::find(refusedDevices.begin(), refusedDevices.end(), device) != refusedDevices.end();
}

int32_t OpenDeviceContexts() { return Surface::OpenDeviceContexts() + presetDeviceContexts; }

namespace testing {

using headless::State;

void InjectMessage(const Message& message) {
  {
    std::lock_guard lock(State().mutex);
    State().pendingEvents.push_back(message);
  }
  // The notify comes after the lock is released, so a WaitForEvents waiting on a non-empty
  // pendingEvents can wake and take the mutex at once.
  State().wakeSignal.notify_all();
}

void IgnorePointerWarps(bool ignore) {
  std::lock_guard lock(State().mutex);
  State().ignorePointerWarps = ignore;
}

void SetIdleHandler(std::function<void()> handler) {
  std::lock_guard lock(State().mutex);
  State().idleHandler = std::move(handler);
}

void PresetMessageBoxAnswer(MessageBoxAnswer answer) {
  std::lock_guard lock(State().mutex);
  // Each shown box takes the front answer, so answers are used in the order they were preset.
  State().presetAnswers.push_back(answer);
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  std::lock_guard lock(State().mutex);
  return State().shownBoxes;
}

PresentedFrame LastPresentedFrame() {
  std::lock_guard lock(State().mutex);
  return State().lastFrame;
}

void SetPresentObserver(std::function<void()> observer) {
  std::lock_guard lock(State().mutex);
  State().presentObserver = std::move(observer);
}

bool HeadlessWindowOpen() {
  std::lock_guard lock(State().mutex);
  return State().windowOpen;
}

bool HeadlessWindowVisible() {
  std::lock_guard lock(State().mutex);
  return State().windowVisible;
}

WindowSettings HeadlessWindowSettings() {
  std::lock_guard lock(State().mutex);
  return State().window;
}

void FailDeviceStart(const std::string& device) {
  std::lock_guard lock(faultMutex);
  refusedDevices.push_back(device);
}

void SetOpenDeviceContexts(int32_t count) { presetDeviceContexts = count; }

void AddFakeJoystick(int32_t slot, const JoystickCapabilities& capabilities) {
  // Out-of-range slots are ignored, since they would index past the fixed joystick array.
  if (slot < 0 || slot >= kJoystickSlots) {
    return;
  }
  FakeJoystick joystick;
  joystick.present = true;
  joystick.capabilities = capabilities;
  // Each axis starts at the midpoint of its range, using integer division. For example, minimum 0
  // and maximum 65535 give 32767.
  joystick.state.x = capabilities.minimumX + (capabilities.maximumX - capabilities.minimumX) / 2;
  joystick.state.y = capabilities.minimumY + (capabilities.maximumY - capabilities.minimumY) / 2;
  joystick.state.z = capabilities.minimumZ + (capabilities.maximumZ - capabilities.minimumZ) / 2;
  std::lock_guard lock(State().mutex);
  // Replaces the whole slot, which also makes it readable again.
  State().joysticks[static_cast<size_t>(slot)] = joystick;
}

void SetFakeJoystickState(int32_t slot, const JoystickState& state) {
  if (slot >= 0 && slot < kJoystickSlots) {
    std::lock_guard lock(State().mutex);
    // This leaves present untouched, so a slot that was never added still reads as absent.
    State().joysticks[static_cast<size_t>(slot)].state = state;
  }
}

void SetFakeJoystickReadable(int32_t slot, bool readable) {
  if (slot >= 0 && slot < kJoystickSlots) {
    std::lock_guard lock(State().mutex);
    State().joysticks[static_cast<size_t>(slot)].readable = readable;
  }
}

void Reset() {
  SetSyncObserver(nullptr);
  {
    std::lock_guard lock(faultMutex);
    refusedDevices.clear();
  }
  presetDeviceContexts = 0;
  {
    std::lock_guard lock(State().mutex);
    State().pendingEvents.clear();
    State().idleHandler = nullptr;
    State().presentObserver = nullptr;
    State().presetAnswers.clear();
    State().shownBoxes.clear();
    State().lastFrame = PresentedFrame{};
    // Clearing woken keeps a wake left over from the last test from ending the next test's first
    // wait at once.
    State().woken = false;
    State().joysticks.fill(FakeJoystick{});
    State().ignorePointerWarps = false;
  }
  // Messages already delivered to the game's queue are dropped as well, not only pending device
  // events.
  GameQueue().Clear();
  ResetKeyStates();
  ReleaseKeyboardHook();
  ReleaseClock();
  ResetAudioHooks();
}

}  // namespace testing
}  // namespace platform
