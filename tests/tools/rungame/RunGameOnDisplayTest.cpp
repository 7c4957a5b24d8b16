#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProgram.h"
#include "platform/sdl/DisplayLossWatch.h"
#include "support/TempFolder.h"
#include "tools/ArchiveWriter.h"

// Xlib's macros (Status, Bool, None, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace rungame_testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWindowTitle = "Yobbozers - Terrace rampage";
// The screen is the size of the game's window, so the grab of the root
// window is the game's picture.
constexpr const char* kScreen = "800x600x24";

// Bounds of the waits. The script first writes the data (under the
// sanitizers that takes the better part of a minute), then the game shows
// two splashes and the intro.
constexpr auto kDisplayBound = 20s;
constexpr auto kWindowBound = 300s;
constexpr auto kStartPageBound = 180s;
constexpr auto kGrabInterval = 250ms;
constexpr auto kCloseBound = 5s;
constexpr auto kDisplayStopBound = 5s;
// A game that has lost its display ends at once; one that hangs never does.
constexpr auto kDisplayLossBound = 15s;

std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

// An X server of the test's own (Xvfb) on a display number it picks itself
// among the free ones.
class VirtualDisplay {
 public:
  ~VirtualDisplay() { Stop(); }

  // Ends the server, and with it every connection to it; false when it still
  // runs after its bound.
  bool Stop() {
    if (!server_) {
      return true;
    }
    // Asked to end, the server removes its lock and socket files.
    server_->Signal(SIGTERM);
    const bool ended = server_->WaitFor(kDisplayStopBound).has_value();
    server_.reset();
    return ended;
  }

  // Starts the server; false with the reason when it does not start.
  bool Start(const std::filesystem::path& folder, std::string& failure) {
    const std::optional<std::filesystem::path> program = FindOnPath("Xvfb");
    if (!program) {
      failure = "Xvfb is not installed (package xvfb); `make deps` installs it";
      return false;
    }
    int numberPipe[2] = {-1, -1};
    if (::pipe2(numberPipe, O_CLOEXEC) != 0) {
      failure = "no pipe for Xvfb's display number";
      return false;
    }
    const std::filesystem::path log = folder / "xvfb.log";
    server_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{program->string(), "-displayfd", std::to_string(numberPipe[1]),
                                 "-screen", "0", kScreen, "-br", "-nolisten", "tcp"},
        ChangedEnvironment({}), log, numberPipe[1]);
    ::close(numberPipe[1]);
    const std::string number = ReadNumber(numberPipe[0]);
    ::close(numberPipe[0]);
    if (number.empty()) {
      failure = "Xvfb (" + program->string() +
                ") started no display (it ended, or said nothing for " +
                std::to_string(kDisplayBound.count()) +
                " s); `make deps` installs it (package xvfb). Its output:\n" + FileText(log);
      return false;
    }
    name_ = ":" + number;
    return true;
  }

  const std::string& Name() const { return name_; }

 private:
  // The digits the server writes once it accepts connections; empty when it
  // ends or stays silent.
  static std::string ReadNumber(int descriptor) {
    std::string number;
    const auto end = std::chrono::steady_clock::now() + kDisplayBound;
    while (std::chrono::steady_clock::now() < end) {
      pollfd wait{descriptor, POLLIN, 0};
      if (::poll(&wait, 1, 100) <= 0) {
        continue;
      }
      char character = 0;
      if (::read(descriptor, &character, 1) != 1) {
        return "";
      }
      if (character == '\n') {
        return number;
      }
      if (character < '0' || character > '9') {
        return "";
      }
      number += character;
    }
    return "";
  }

  std::unique_ptr<ChildProgram> server_;
  std::string name_;
};

// The games of these tests run in the one sample data folder, which the
// script writes when it is missing, and each starts its log "Debug.txt"
// there afresh: a test holds the folder (a lock on a file beside it) for
// as long as its game runs, so games of tests run in parallel take turns.
class SampleDataLock {
 public:
  SampleDataLock() : descriptor_(::open(RUNGAME_DATA ".lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    while (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~SampleDataLock() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  SampleDataLock(const SampleDataLock&) = delete;
  SampleDataLock& operator=(const SampleDataLock&) = delete;

 private:
  int descriptor_;
};

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// The first window below the parent whose name is the title; 0 when none.
Window FindWindowTitled(Display* display, Window parent, const std::string& title) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
    return 0;
  }
  const std::unique_ptr<Window, int (*)(void*)> ownedChildren(children, XFree);
  for (unsigned int index = 0; index < count; ++index) {
    char* name = nullptr;
    if (XFetchName(display, children[index], &name) != 0 && name != nullptr) {
      const bool found = title == name;
      XFree(name);
      if (found) {
        return children[index];
      }
    }
    if (const Window below = FindWindowTitled(display, children[index], title)) {
      return below;
    }
  }
  return 0;
}

// The screen as 0xRRGGBB pixels, rows from the top.
struct ScreenGrab {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// XDestroyImage is a macro.
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

ScreenGrab GrabRoot(Display* display) {
  ScreenGrab grab;
  XWindowAttributes attributes{};
  const Window root = DefaultRootWindow(display);
  if (XGetWindowAttributes(display, root, &attributes) == 0) {
    return grab;
  }
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned int>(attributes.width),
                            static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return grab;
  }
  const std::unique_ptr<XImage, ImageDestroyer> ownedImage(image);
  // The server runs at depth 24, where a pixel is its red, green and blue
  // bytes under the image's masks.
  if (image->red_mask != 0xFF0000 || image->green_mask != 0xFF00 || image->blue_mask != 0xFF) {
    return grab;
  }
  grab.width = image->width;
  grab.height = image->height;
  grab.pixels.reserve(static_cast<size_t>(grab.width) * static_cast<size_t>(grab.height));
  for (int32_t y = 0; y < grab.height; ++y) {
    for (int32_t x = 0; x < grab.width; ++x) {
      grab.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
  }
  return grab;
}

struct ColourCount {
  size_t colours = 0;
  size_t mostCommonPixels = 0;
};

ColourCount CountColours(const ScreenGrab& grab) {
  std::map<uint32_t, size_t> pixelsOfColour;
  for (const uint32_t pixel : grab.pixels) {
    ++pixelsOfColour[pixel];
  }
  ColourCount count;
  count.colours = pixelsOfColour.size();
  for (const auto& [colour, pixels] : pixelsOfColour) {
    count.mostCommonPixels = std::max(count.mostCommonPixels, pixels);
  }
  return count;
}

// A page drawn from pictures and text, not a blank or a fading screen: more
// than 16 colours, none covering more than 90% of the screen.
bool ShowsAPage(const ScreenGrab& grab) {
  const ColourCount count = CountColours(grab);
  return !grab.pixels.empty() && count.colours > 16 &&
         count.mostCommonPixels * 10 <= grab.pixels.size() * 9;
}

std::string Describe(const ScreenGrab& grab) {
  const ColourCount count = CountColours(grab);
  return std::to_string(grab.width) + " x " + std::to_string(grab.height) + " pixels, " +
         std::to_string(count.colours) + " colours, the commonest on " +
         std::to_string(count.mostCommonPixels) + " pixels";
}

bool SaveGrab(const ScreenGrab& grab, const std::filesystem::path& path) {
  tPicture picture;
  picture.Width = grab.width;
  picture.Height = grab.height;
  for (const uint32_t pixel : grab.pixels) {
    // sRGB holds blue first: name the fields so red stays red.
    picture.Pixels.push_back(sRGB{.Blue = static_cast<uint8_t>(pixel), .Green = static_cast<uint8_t>(pixel >> 8),
                                  .Red = static_cast<uint8_t>(pixel >> 16)});
  }
  const std::string bytes = BitmapBytes(picture);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && file.good();
}

// The game's debug log (which the game starts afresh before it opens its
// window) says when the intro movie, the last step before the start-up
// page, is closed.
bool IntroHasEnded() {
  std::ifstream log(std::filesystem::path(RUNGAME_DATA) / "Debug.txt");
  std::string line;
  while (std::getline(log, line)) {
    if (line.rfind("CloseMovie() Movie closed (Name=", 0) == 0 &&
        line.find("\\intro.avi)") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// What a window manager sends when the user closes the window.
void SendClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The game's window once it is shown on the display; 0 when none is within
// the bound, or the game ended first.
Window WaitForWindow(Display* display, ChildProgram& game) {
  for (const auto end = std::chrono::steady_clock::now() + kWindowBound;
       game.Running() && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(100ms);
    if (const Window window = FindWindowTitled(display, DefaultRootWindow(display), kWindowTitle)) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display, window, &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        return window;
      }
    }
  }
  return 0;
}

// For failure messages: whether the game ended before its time.
std::string Ended(ChildProgram& game) {
  return game.Running() || !game.ExitStatus()
             ? ""
             : " (the game ended, status " + std::to_string(*game.ExitStatus()) + ")";
}

// The leak checker's options for the game (when it is built with it): the
// test's own, and the suppressions of system libraries' leaks.
std::string LeakOptions() {
  const char* options = std::getenv("LSAN_OPTIONS");
  const std::string suppressions = "suppressions=" RUNGAME_LEAK_SUPPRESSIONS;
  return options != nullptr && options[0] != '\0' ? std::string(options) + ":" + suppressions
                                                  : suppressions;
}

// The test build's game on the sample data, started by the script on the
// display, its output going to the log.
std::unique_ptr<ChildProgram> StartGame(const VirtualDisplay& display,
                                        const std::filesystem::path& folder,
                                        const std::filesystem::path& log) {
  return std::make_unique<ChildProgram>(
      std::vector<std::string>{RUNGAME_SCRIPT, RUNGAME_GAME, RUNGAME_DATA_TOOL, RUNGAME_DATA},
      ChangedEnvironment({{"DISPLAY", display.Name()},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"YOB_HEADLESS", std::nullopt},
                          {"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"YOB_RUNTIME_DIR", folder.string()},
                          {"LSAN_OPTIONS", LeakOptions()}}),
      log);
}

// ---- Input through the X server ----

// The menu bar's buttons at 800 x 600, in the window: the season button
// (the start of a season) and the exit button, at their faces' middles.
constexpr int32_t kSeasonButtonX = 215;
constexpr int32_t kSeasonButtonY = 213;
constexpr int32_t kExitButtonX = 216;
constexpr int32_t kExitButtonY = 466;
// The identity page's confirm button, which a first start shows with the
// menu bar shut until the player confirms.
constexpr int32_t kConfirmButtonX = 455;
constexpr int32_t kConfirmButtonY = 437;
constexpr auto kXdotoolBound = 10s;
constexpr auto kScreenChangeBound = 30s;
constexpr auto kExitBound = 30s;
constexpr auto kSettleBound = 120s;
constexpr auto kSettleInterval = 1s;

// Runs xdotool on the display with the given arguments; false with the
// reason when xdotool is missing or fails.
bool RunXdotool(const VirtualDisplay& display, const std::vector<std::string>& arguments,
                const std::filesystem::path& log, std::string& failure) {
  const std::optional<std::filesystem::path> program = FindOnPath("xdotool");
  if (!program) {
    failure = "xdotool is not installed (package xdotool); `make deps` installs it";
    return false;
  }
  std::vector<std::string> command{program->string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildProgram run(command, ChangedEnvironment({{"DISPLAY", display.Name()}}), log);
  const std::optional<int> status = run.WaitFor(kXdotoolBound);
  if (!status || *status != 0) {
    failure = "xdotool did not run (" + (status ? "status " + std::to_string(*status) : "no end") +
              "); its output:\n" + FileText(log);
    return false;
  }
  return true;
}

// Moves the pointer to a point of the window, through the X server as a
// mouse would.
bool MoveInWindow(const VirtualDisplay& display, Window window, int32_t x, int32_t y,
                  const std::filesystem::path& log, std::string& failure) {
  return RunXdotool(display, {"mousemove", "--sync", "--window", std::to_string(window), std::to_string(x),
                              std::to_string(y)},
                    log, failure);
}

// A left click where the pointer is.
bool ClickHere(const VirtualDisplay& display, const std::filesystem::path& log, std::string& failure) {
  return RunXdotool(display, {"click", "1"}, log, failure);
}

// The share of pixels, in thousandths, that differ between two grabs of
// the same size (1000 when the sizes differ).
int32_t ChangedThousandths(const ScreenGrab& before, const ScreenGrab& after) {
  if (before.pixels.size() != after.pixels.size() || before.pixels.empty()) {
    return 1000;
  }
  size_t changed = 0;
  for (size_t index = 0; index < before.pixels.size(); ++index) {
    changed += before.pixels[index] != after.pixels[index] ? 1 : 0;
  }
  return static_cast<int32_t>(changed * 1000 / before.pixels.size());
}

// The screen once it holds still: two grabs a second apart that differ in
// under 2 thousandths, so the page's fade, its buttons' slide and the
// pointer's hover are drawn. The game's pace on a loaded machine decides how
// long that takes; the bound only stops a game that never settles. Empty when
// it did not settle.
ScreenGrab WaitForStillScreen(Display* display, ChildProgram& game, ScreenGrab last) {
  for (const auto end = std::chrono::steady_clock::now() + kSettleBound;
       game.Running() && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(kSettleInterval);
    ScreenGrab next = GrabRoot(display);
    if (ChangedThousandths(last, next) < 2) {
      return next;
    }
    last = std::move(next);
  }
  return {};
}

std::filesystem::file_time_type WrittenAt(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  return error ? std::filesystem::file_time_type::min() : written;
}

// A kept screenshot shows the screen's colours: an orange pixel is stored
// as blue 0x00, green 0x80, red 0xFF where the file's pixels begin.
TEST(RunGameOnDisplayTest, AKeptScreenshotKeepsRedAndBlueInPlace) {
  const std::filesystem::path path = testing_support::TestFolder() / "grab.bmp";
  ScreenGrab grab;
  grab.width = 1;
  grab.height = 1;
  grab.pixels = {0xFF8000};
  ASSERT_TRUE(SaveGrab(grab, path));
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 14u);
  uint32_t pixelsAt = 0;
  for (int32_t index = 3; index >= 0; --index) {
    pixelsAt = pixelsAt << 8 | static_cast<uint8_t>(bytes[10 + static_cast<size_t>(index)]);
  }
  ASSERT_GE(bytes.size(), static_cast<size_t>(pixelsAt) + 3);
  EXPECT_EQ(static_cast<uint8_t>(bytes[pixelsAt]), 0x00);
  EXPECT_EQ(static_cast<uint8_t>(bytes[pixelsAt + 1]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(bytes[pixelsAt + 2]), 0xFF);
}

TEST(RunGameOnDisplayTest, TheWindowShowsTheStartPageAndClosingItEndsTheGame) {
  const std::filesystem::path& folder = testing_support::TestFolder();
  const SampleDataLock dataLock;
  VirtualDisplay display;
  std::string failure;
  ASSERT_TRUE(display.Start(folder, failure)) << failure;

  const std::filesystem::path log = folder / "run.log";
  const std::unique_ptr<ChildProgram> runningGame = StartGame(display, folder, log);
  ChildProgram& game = *runningGame;
  ASSERT_TRUE(game.Started());

  const DisplayConnection connection(XOpenDisplay(display.Name().c_str()));
  ASSERT_NE(connection, nullptr) << "no connection to the test's display " << display.Name();

  const Window window = WaitForWindow(connection.get(), game);
  ASSERT_NE(window, 0u) << "no window \"" << kWindowTitle << "\" within " << kWindowBound.count()
                        << " s" << Ended(game) << "; the script's output:\n"
                        << FileText(log);
  // The script found a display: it says nothing of running headless.
  EXPECT_EQ(FileText(log).find("headless"), std::string::npos) << FileText(log);

  ScreenGrab grab;
  for (const auto end = std::chrono::steady_clock::now() + kStartPageBound;
       game.Running() && std::chrono::steady_clock::now() < end;) {
    // The splashes are pages of many colours too: only a grab taken once
    // the intro has ended counts.
    const bool introEnded = IntroHasEnded();
    grab = GrabRoot(connection.get());
    if (introEnded && ShowsAPage(grab)) {
      break;
    }
    std::this_thread::sleep_for(kGrabInterval);
  }
  const std::filesystem::path picture =
      std::filesystem::path(RUNGAME_OUTPUT) / "RunGameStartPage.bmp";
  EXPECT_TRUE(SaveGrab(grab, picture)) << picture;
  ASSERT_TRUE(IntroHasEnded()) << "the intro did not end within " << kStartPageBound.count()
                               << " s";
  ASSERT_TRUE(ShowsAPage(grab)) << "no start-up page within " << kStartPageBound.count() << " s"
                                << Ended(game) << "; the last grab (" << picture
                                << "): " << Describe(grab) << "; the script's output:\n"
                                << FileText(log);

  SendClose(connection.get(), window);
  const std::optional<int> status = game.WaitFor(kCloseBound);
  ASSERT_TRUE(status) << "the game still runs " << kCloseBound.count()
                      << " s after its window's close";
  EXPECT_EQ(*status, 0) << FileText(log);
}

// The X server going away (the session ends, the server is killed) ends
// the game at once, with a line that says why and a failed status, rather
// than leaving it hung on the dead connection.
TEST(RunGameOnDisplayTest, LosingTheDisplayEndsTheGameWithALoggedLine) {
  const std::filesystem::path& folder = testing_support::TestFolder();
  const SampleDataLock dataLock;
  VirtualDisplay display;
  std::string failure;
  ASSERT_TRUE(display.Start(folder, failure)) << failure;

  const std::filesystem::path log = folder / "run.log";
  const std::unique_ptr<ChildProgram> game = StartGame(display, folder, log);
  ASSERT_TRUE(game->Started());
  {
    // The test's own connection goes before the server: Xlib would end the
    // test itself when the server went under it.
    const DisplayConnection connection(XOpenDisplay(display.Name().c_str()));
    ASSERT_NE(connection, nullptr) << "no connection to the test's display " << display.Name();
    ASSERT_NE(WaitForWindow(connection.get(), *game), 0u)
        << "no window \"" << kWindowTitle << "\" within " << kWindowBound.count() << " s"
        << Ended(*game) << "; the script's output:\n"
        << FileText(log);
  }

  ASSERT_TRUE(display.Stop()) << "Xvfb still runs " << kDisplayStopBound.count()
                              << " s after it was asked to end";
  const std::optional<int> status = game->WaitFor(kDisplayLossBound);
  ASSERT_TRUE(status) << "the game still runs " << kDisplayLossBound.count()
                      << " s after its display was lost; its output:\n"
                      << FileText(log);
  EXPECT_EQ(*status, platform::sdl::kDisplayLostStatus) << FileText(log);
  const std::string expectedLine =
      "The connection to the X display \"" + display.Name() + "\" was lost; the program ends\n";
  EXPECT_NE(FileText(log).find(expectedLine), std::string::npos)
      << "no line \"" << expectedLine << "\" in the output:\n"
      << FileText(log);
}

// `make run` on a display as a player meets it: the script starts the game
// in a window, the menus show, a click on the season button through the X
// server changes the screen, and the exit button ends the program, which
// writes its configuration (the window's place) and its profiles back.
TEST(RunGameOnDisplayTest, AClickOnTheSeasonButtonChangesTheScreenAndTheExitButtonQuits) {
  ASSERT_TRUE(FindOnPath("Xvfb") && FindOnPath("xdotool"))
      << "Xvfb or xdotool is not installed (packages xvfb and xdotool); `make deps` installs them";
  const std::filesystem::path& folder = testing_support::TestFolder();
  const SampleDataLock dataLock;
  VirtualDisplay display;
  std::string failure;
  ASSERT_TRUE(display.Start(folder, failure)) << failure;

  // Every run is a first start, whatever the other tests of the shared data
  // folder left: the profiles they wrote would skip the identity page.
  std::filesystem::remove(std::filesystem::path(RUNGAME_DATA) / "Profiles");
  const std::filesystem::path log = folder / "run.log";
  const std::unique_ptr<ChildProgram> runningGame = StartGame(display, folder, log);
  ChildProgram& game = *runningGame;
  ASSERT_TRUE(game.Started());
  const DisplayConnection connection(XOpenDisplay(display.Name().c_str()));
  ASSERT_NE(connection, nullptr) << "no connection to the test's display " << display.Name();
  const Window window = WaitForWindow(connection.get(), game);
  ASSERT_NE(window, 0u) << "no window \"" << kWindowTitle << "\" within " << kWindowBound.count() << " s"
                        << Ended(game) << "; the script's output:\n"
                        << FileText(log);

  ScreenGrab menus;
  for (const auto end = std::chrono::steady_clock::now() + kStartPageBound;
       game.Running() && std::chrono::steady_clock::now() < end;) {
    const bool introEnded = IntroHasEnded();
    menus = GrabRoot(connection.get());
    if (introEnded && ShowsAPage(menus)) {
      break;
    }
    std::this_thread::sleep_for(kGrabInterval);
  }
  const std::filesystem::path output(RUNGAME_OUTPUT);
  EXPECT_TRUE(SaveGrab(menus, output / "RunGameMenus.bmp"));
  ASSERT_TRUE(IntroHasEnded() && ShowsAPage(menus))
      << "no menus within " << kStartPageBound.count() << " s" << Ended(game) << "; the last grab: " << Describe(menus);
  // The click goes in only when the page is ready for it: the page settled,
  // then the pointer over the button and its hover drawn. A click sent while
  // the page still faded in was lost on a loaded machine.
  menus = WaitForStillScreen(connection.get(), game, menus);
  ASSERT_FALSE(menus.pixels.empty()) << "the menu page did not settle within " << kSettleBound.count() << " s"
                                     << Ended(game);
  // The first start's identity page: its confirm opens the menu bar.
  ASSERT_TRUE(MoveInWindow(display, window, kConfirmButtonX, kConfirmButtonY, folder / "confirm-move.log", failure))
      << failure;
  menus = WaitForStillScreen(connection.get(), game, menus);
  ASSERT_FALSE(menus.pixels.empty()) << "the page did not settle with the pointer on the confirm button"
                                     << Ended(game);
  ASSERT_TRUE(ClickHere(display, folder / "confirm.log", failure)) << failure;
  menus = WaitForStillScreen(connection.get(), game, menus);
  ASSERT_FALSE(menus.pixels.empty()) << "the page did not settle after the confirm" << Ended(game);
  ASSERT_TRUE(MoveInWindow(display, window, kSeasonButtonX, kSeasonButtonY, folder / "move.log", failure))
      << failure;
  menus = WaitForStillScreen(connection.get(), game, menus);
  ASSERT_FALSE(menus.pixels.empty()) << "the page did not settle with the pointer on the season button"
                                     << Ended(game);
  ASSERT_TRUE(ClickHere(display, folder / "click.log", failure)) << failure;
  ScreenGrab season;
  int32_t changed = 0;
  for (const auto end = std::chrono::steady_clock::now() + kScreenChangeBound;
       game.Running() && std::chrono::steady_clock::now() < end && changed < 50;) {
    std::this_thread::sleep_for(kGrabInterval);
    season = GrabRoot(connection.get());
    changed = ChangedThousandths(menus, season);
  }
  EXPECT_TRUE(SaveGrab(season, output / "RunGameSeasonPage.bmp"));
  EXPECT_GE(changed, 50) << "the click on the season button changed " << changed
                         << " thousandths of the screen" << Ended(game);

  const std::filesystem::path data(RUNGAME_DATA);
  const auto beforeExit = std::filesystem::file_time_type::clock::now();
  season = WaitForStillScreen(connection.get(), game, season);
  ASSERT_FALSE(season.pixels.empty()) << "the season page did not settle" << Ended(game);
  ASSERT_TRUE(MoveInWindow(display, window, kExitButtonX, kExitButtonY, folder / "exit-move.log", failure))
      << failure;
  ASSERT_FALSE(WaitForStillScreen(connection.get(), game, season).pixels.empty())
      << "the page did not settle with the pointer on the exit button" << Ended(game);
  ASSERT_TRUE(ClickHere(display, folder / "exit.log", failure)) << failure;
  const std::optional<int> status = game.WaitFor(kExitBound);
  ASSERT_TRUE(status) << "the game still runs " << kExitBound.count() << " s after the exit button";
  EXPECT_EQ(*status, 0) << FileText(log);
  EXPECT_NE(FileText(data / "Debug.txt").find("(INT) Yobbozers is exiting"), std::string::npos);
  // Written back as the program ended.
  EXPECT_GE(WrittenAt(data / "LumoYobbieDemo.ini"), beforeExit);
  EXPECT_NE(FileText(data / "LumoYobbieDemo.ini").find("ScreenLeft="), std::string::npos);
  EXPECT_GE(WrittenAt(data / "Profiles"), beforeExit);
}

}  // namespace
}  // namespace rungame_testing

namespace rungame_testing {
namespace {

// The test build's game on the sample data, started by the script with no
// display: it runs headless.
std::unique_ptr<ChildProgram> StartHeadlessGame(const std::filesystem::path& folder,
                                                const std::filesystem::path& log) {
  return std::make_unique<ChildProgram>(
      std::vector<std::string>{RUNGAME_SCRIPT, RUNGAME_GAME, RUNGAME_DATA_TOOL, RUNGAME_DATA},
      ChangedEnvironment({{"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"YOB_HEADLESS", "1"},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"YOB_RUNTIME_DIR", folder.string()},
                          {"LSAN_OPTIONS", LeakOptions()}}),
      log);
}

// Waits until the headless game shows its menus (the intro has ended);
// false when it ended first or the bound ran out. The log of an earlier run
// is removed before the game starts, so only this run's counts.
bool WaitForMenus(ChildProgram& game) {
  for (const auto end = std::chrono::steady_clock::now() + kWindowBound + kStartPageBound;
       game.Running() && std::chrono::steady_clock::now() < end;) {
    if (IntroHasEnded()) {
      return true;
    }
    std::this_thread::sleep_for(kGrabInterval);
  }
  return false;
}

// The program takes the logic, the run-time system and the network from the
// three shipped libraries, each found beside it.
TEST(RunGameProgramTest, TheProgramLoadsTheThreeLibraries) {
  const std::optional<std::filesystem::path> ldd = FindOnPath("ldd");
  ASSERT_TRUE(ldd) << "ldd is not installed";
  const std::filesystem::path log = testing_support::TestFolder() / "ldd.log";
  ChildProgram listing({ldd->string(), RUNGAME_GAME}, ChangedEnvironment({}), log);
  const std::optional<int> status = listing.WaitFor(kXdotoolBound);
  ASSERT_TRUE(status && *status == 0) << FileText(log);
  const std::string libraries = FileText(log);
  for (const char* library : {"libCogito.so", "libLumoGame.so", "libLumoConnection.so"}) {
    const size_t at = libraries.find(library);
    ASSERT_NE(at, std::string::npos) << library << " is not loaded:\n" << libraries;
    const std::string line = libraries.substr(at, libraries.find('\n', at) - at);
    EXPECT_NE(line.find("=> /"), std::string::npos) << line;
  }
}

// Ctrl+C (or kill) on the headless game, which runs until it is stopped:
// the game ends through its normal exit, writing its profiles back and
// closing its log; a second signal ends it at once.
TEST(RunGameHeadlessTest, AStopSignalEndsTheGameThroughItsExitAndASecondOneAtOnce) {
  const std::filesystem::path& folder = testing_support::TestFolder();
  const SampleDataLock dataLock;
  const std::filesystem::path data(RUNGAME_DATA);
  {
    const std::filesystem::path log = folder / "once.log";
    std::filesystem::remove(data / "Debug.txt");
    const std::unique_ptr<ChildProgram> game = StartHeadlessGame(folder, log);
    ASSERT_TRUE(game->Started());
    ASSERT_TRUE(WaitForMenus(*game)) << "no menus" << Ended(*game) << "; the output:\n" << FileText(log);
    const auto beforeSignal = std::filesystem::file_time_type::clock::now();
    game->Signal(SIGINT);
    const std::optional<int> status = game->WaitFor(kExitBound);
    ASSERT_TRUE(status) << "the game still runs " << kExitBound.count() << " s after the signal";
    EXPECT_EQ(*status, 0) << FileText(log);
    const std::string debugLog = FileText(data / "Debug.txt");
    EXPECT_NE(debugLog.find("Signal " + std::to_string(SIGINT) + ": the game ends"), std::string::npos);
    EXPECT_NE(debugLog.find("RTS exit code 0: Success"), std::string::npos);
    EXPECT_GE(WrittenAt(data / "Profiles"), beforeSignal);
  }

  // Two signals as soon as the game runs: the second does not wait for the
  // exit.
  const std::filesystem::path log = folder / "twice.log";
  std::filesystem::remove(data / "Debug.txt");
  const std::unique_ptr<ChildProgram> game = StartHeadlessGame(folder, log);
  ASSERT_TRUE(game->Started());
  for (const auto end = std::chrono::steady_clock::now() + kWindowBound;
       game->Running() && !std::filesystem::exists(data / "Debug.txt") && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  game->Signal(SIGTERM);
  game->Signal(SIGINT);
  const std::optional<int> status = game->WaitFor(kCloseBound);
  ASSERT_TRUE(status) << "the game still runs " << kCloseBound.count() << " s after two signals";
  EXPECT_TRUE(*status == 128 + SIGINT || *status == 128 + SIGTERM) << *status << "\n" << FileText(log);
  EXPECT_NE(FileText(log).find("stopped at once by a second signal"), std::string::npos) << FileText(log);
}

}  // namespace
}  // namespace rungame_testing
