/*
 * Tests LumoCell inside a running engine. Each test first starts the engine with one current level
 * through the fixture, then appends cells to that level. It drives geometry, scrolling, capture,
 * loading, animation start and stop, command scripts, printing, dumping and the focus list,
 * checking fields, viewport bounds, surface page-lock counts and the debug log. Helper subclasses
 * record hook calls and can be told to throw, so the tests can check that a hook's exception is
 * both logged and passed on. Cells appended to the level are freed with DestroyObject; cells made
 * outside it are held by unique_ptr owners with tObjectDestroyer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoCommandNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "platform/Display.h"
#include "platform/Printer.h"
#include "platform/Testing.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"
#include "runtime/Viewports.h"
#include "support/DebugLogReader.h"
#include "support/DeviceFakes.h"

namespace framework_testing {
namespace {

using testing_support::PrintedPages;

using CellOwner = std::unique_ptr<LumoCell, tObjectDestroyer>;
using SpriteOwner = std::unique_ptr<LumoSprite, tObjectDestroyer>;
using GraphicOwner = std::unique_ptr<LumoGraphicNode, tObjectDestroyer>;

// kRed fills the viewport and kWhite fills the background and fresh graphics, so the capture test
// can tell copied pixels from untouched ones.
constexpr sRGB kRed{0, 0, 255};
constexpr sRGB kWhite{255, 255, 255};

// A cell whose scroll hook records the old offsets, answers as told and
// throws when asked; its print error hook counts and may throw too.
class ScriptedCell : public LumoCell {
 public:
  const char* GetClassName() const override { return "ScriptedCell"; }
  // The old offsets are recorded before the throw check, so a throwing call still shows up in
  // scrolls; the answer is returned only when the hook does not throw.
  bool OnVirtualScroll(int32_t oldX, int32_t oldY) override {
    scrolls.push_back({oldX, oldY});
    if (scrollThrows) {
      throw std::runtime_error("scroll");
    }
    return scrollAnswer;
  }
  void OnPrintError() override {
    ++printErrors;
    if (printErrorThrows) {
      throw std::runtime_error("print error");
    }
  }
  // Each entry is {oldX, oldY}, kept as a vector so gtest can compare and print whole histories.
  std::vector<std::vector<int32_t>> scrolls;
  bool scrollAnswer = true;
  bool scrollThrows = false;
  int printErrors = 0;
  bool printErrorThrows = false;
};

// A user command that counts its runs.
class CountingCommand : public LumoCommandNode {
 public:
  // The counter belongs to the test; the command only increments it, so it must not run after that
  // int is gone.
  explicit CountingCommand(int* runs) : runs(runs) {}
  void DoUserCommand() override { ++*runs; }
  int* runs;
};

// A frame of a graphic node at the offset.
LumoSequenceNode* AddCellFrame(LumoSequenceList& sequence, LumoGraphicNode* graphic, int32_t left, int32_t top) {
  // The sequence's CreateItem is taken to make sequence nodes; the frame gets its graphic and
  // offset before it is appended.
  auto* frame = static_cast<LumoSequenceNode*>(sequence.CreateItem());
  frame->SetGraphic(graphic);
  frame->SetOffset(left, top);
  sequence.Append(frame);
  return frame;
}

// A nameless graphic node of its own, which the frame showing it frees.
LumoGraphicNode* MadeCellGraphic(int32_t width, int32_t height) {
  // The graphic handle is stored as an integer in the node's data field.
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, kWhite)));
  return node;
}

// The format with the object's address in its one "%p".
std::string CellLine(const char* format, const void* object) {
  // Output longer than 255 characters is cut off by snprintf, and a log search for it would then
  // fail.
  char text[256];
  std::snprintf(text, sizeof text, format, object);
  return text;
}

// Reads the whole debug log each time, so it also matches lines written earlier in the same test.
bool LogHas(const std::string& text) { return testing_support::ReadDebugLog().find(text) != std::string::npos; }

// The running engine with one current level; cells are made in it.
class CellTest : public FrameworkTest {
 protected:
  // The printer is reset before the fixture's own teardown, so printer settings made by one test
  // do not reach the next.
  void TearDown() override {
    platform::testing::ResetPrinter();
    FrameworkTest::TearDown();
  }

  void StartWithLevel() {
    // Start runs this populate callback. The level request takes effect only after a pulse, which
    // is why the current level is checked after Pulse.
    populate = [this](TestEngine& engine) {
      level = AppendLevel(engine, "level");
      engine.RequestLevel(level);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Pulse());
    ASSERT_EQ(Engine->Level, level);
  }

  // A cell of the level with that viewport.
  template <typename Cell = LumoCell>
  Cell* AddCell(int32_t left, int32_t top, int32_t width, int32_t height) {
    // The cell is already in the level when its viewport is set.
    auto* cell = new Cell;
    level->Append(cell);
    cell->SetViewport(left, top, width, height);
    return cell;
  }

  TestLevel* level = nullptr;
};

// ---- Geometry ----

struct Geometry {
  // The field order matches the braced lists in the cases and the order used by GeometryOf.
  int32_t left, top, width, height, virtualWidth, virtualHeight, offsetX, offsetY;
  bool operator==(const Geometry&) const = default;
};

Geometry GeometryOf(const LumoCell& cell) {
  return {cell.Left, cell.Top, cell.Width, cell.Height, cell.VirtualWidth, cell.VirtualHeight, cell.OffsetX,
          cell.OffsetY};
}

// Lets gtest print a Geometry readably in failure messages.
void PrintTo(const Geometry& g, std::ostream* out) {
  *out << "{" << g.left << ", " << g.top << ", " << g.width << ", " << g.height << ", virtual " << g.virtualWidth
       << " x " << g.virtualHeight << ", offset " << g.offsetX << ", " << g.offsetY << "}";
}

TEST_F(CellTest, ViewportVirtualSizeAndOffsetFollowTheirRules) {
  StartWithLevel();
  struct Case {
    const char* name;
    std::function<void(LumoCell&)> change;
    Geometry expected;
    bool itemsChanged;  // the items were marked to work out their bounds again
  };
  // Every case starts from a viewport of 100 x 50 at (10, 20).
  const Case cases[] = {
      {"zero width does nothing", [](LumoCell& c) { c.SetViewport(0, 0, 0, 50); },
       {10, 20, 100, 50, 100, 50, 0, 0}, false},
      {"negative height does nothing", [](LumoCell& c) { c.SetViewport(0, 0, 100, -1); },
       {10, 20, 100, 50, 100, 50, 0, 0}, false},
      {"the same size only moves", [](LumoCell& c) { c.SetViewport(30, 40, 100, 50); },
       {30, 40, 100, 50, 100, 50, 0, 0}, false},
      {"MoveTo keeps the size", [](LumoCell& c) { c.MoveTo(-5, 7); }, {-5, 7, 100, 50, 100, 50, 0, 0}, false},
      {"a new size makes a new viewport", [](LumoCell& c) { c.SetViewport(0, 0, 200, 80); },
       {0, 0, 200, 80, 200, 80, 0, 0}, true},
      {"a smaller size keeps the virtual area", [](LumoCell& c) { c.SetViewport(0, 0, 60, 40); },
       {0, 0, 60, 40, 100, 50, 0, 0}, true},
      {"a virtual size below the viewport is raised", [](LumoCell& c) { c.SetVirtualSize(50, 20); },
       {10, 20, 100, 50, 100, 50, 0, 0}, false},
      {"the offset is clamped to the area",
       [](LumoCell& c) {
         // The offset range is the virtual size minus the viewport: X 0..300-100=200 and Y
         // 0..200-50=150, so -5 becomes 0 and 1000 becomes 150.
         c.SetVirtualSize(300, 200);
         c.SetOffsetXY(-5, 1000);
       },
       {10, 20, 100, 50, 300, 200, 0, 150}, false},
      {"an offset inside the area is taken",
       [](LumoCell& c) {
         c.SetVirtualSize(300, 200);
         c.SetOffsetXY(120, 30);
       },
       {10, 20, 100, 50, 300, 200, 120, 30}, false},
      {"no offset without a virtual area",
       [](LumoCell& c) {
         // The virtual width is written directly, bypassing SetVirtualSize, so the offset has no
         // area to move in and stays at (0, 0).
         c.VirtualWidth = 0;
         c.SetOffsetXY(5, 5);
       },
       {10, 20, 100, 50, 0, 50, 0, 0}, false},
      // The offset stays inside the area whatever changes its bounds.
      {"a shrunk virtual area brings the offset back",
       [](LumoCell& c) {
         // After shrinking to 150 x 100 the range is X 0..50 and Y 0..50, so the offset (200, 150)
         // is pulled back to (50, 50).
         c.SetVirtualSize(300, 200);
         c.SetOffsetXY(200, 150);
         c.SetVirtualSize(150, 100);
       },
       {10, 20, 100, 50, 150, 100, 50, 50}, false},
      {"the viewport's own size can be asked for again",
       [](LumoCell& c) {
         c.SetVirtualSize(300, 200);
         c.SetOffsetXY(10, 10);
         c.SetVirtualSize(100, 50);
       },
       {10, 20, 100, 50, 100, 50, 0, 0}, false},
      {"a grown viewport widens the area and keeps the offset inside",
       [](LumoCell& c) {
         // The 400-wide viewport raises the virtual width to 400 and leaves the height at 200. The
         // range becomes X 0..0 and Y 0..100, so (200, 150) becomes (0, 100).
         c.SetVirtualSize(300, 200);
         c.SetOffsetXY(200, 150);
         c.SetViewport(10, 20, 400, 100);
       },
       {10, 20, 400, 100, 400, 200, 0, 100}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh cell per case keeps earlier changes from leaking into later cases; it is destroyed
    // at the end of the round.
    LumoCell* cell = AddCell(10, 20, 100, 50);
    LumoSprite* item = cell->AddSpriteAt(0, 0);
    ASSERT_NE(item, nullptr);
    // The item's actual bounds are set before the change, so its Changed flag afterwards tells
    // whether the change marked it to be measured again.
    item->SetActualBounds(0, 0, 0, 0);
    test.change(*cell);
    EXPECT_EQ(GeometryOf(*cell), test.expected);
    EXPECT_EQ(item->Changed, test.itemsChanged);
    // The viewport on the screen is the stored rectangle, cut to the screen.
    int32_t left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(GetViewportBounds(cell->Viewport(), left, top, width, height));
    // The left edge is compared against the stored Left cut at 0, which matters for the MoveTo(-5,
    // 7) case; the top is compared unchanged.
    EXPECT_EQ(left, std::max(cell->Left, 0));
    EXPECT_EQ(top, cell->Top);
    DestroyObject(cell);
  }
}

TEST_F(CellTest, AfterAScrollTheItemsShowingAFrameGetTheirActualBounds) {
  StartWithLevel();
  // The cell is 100 x 50 over a 400 x 300 area. One sprite shows a 20 x 10 frame; the other has a
  // sequence with no frames.
  auto* cell = AddCell<ScriptedCell>(0, 0, 100, 50);
  cell->SetVirtualSize(400, 300);
  LumoSprite* showing = cell->AddSpriteAt(30, 40);
  LumoGraphicNode* graphic = MadeCellGraphic(20, 10);
  graphic->SetOrigin(1, 2);
  AddCellFrame(*showing->AppendSequence(0, -1), graphic, 5, 6);
  showing->ResetSequence(false);  // shows the frame added after the sequence
  LumoSprite* blank = cell->AddSpriteAt(70, 80);
  blank->AppendSequence(0, -1);

  // A hook that answers false leaves the items alone.
  cell->scrollAnswer = false;
  // The hook receives the old offset (0, 0). Because it answers false, the showing sprite is left
  // marked as changed.
  cell->SetOffsetXY(10, 10);
  EXPECT_TRUE(showing->Changed);
  EXPECT_EQ(cell->scrolls, (std::vector<std::vector<int32_t>>{{0, 0}}));

  cell->scrollAnswer = true;
  cell->SetOffsetXY(50, 60);
  // The old offset is (10, 10) even though the previous hook answered false, so the offset was
  // taken anyway.
  EXPECT_EQ(cell->scrolls.back(), (std::vector<int32_t>{10, 10}));
  // The expected 36 = 30 + 5 + 1 and 48 = 40 + 6 + 2 match the sprite's place plus the frame
  // offset plus the graphic origin; the scroll offset does not enter.
  EXPECT_EQ((std::vector<int32_t>{showing->ActualLeft, showing->ActualTop, showing->ActualWidth,
                                  showing->ActualHeight}),
            (std::vector<int32_t>{36, 48, 20, 10}));
  EXPECT_FALSE(showing->Changed);
  // The sprite without a frame gets no bounds: it stays marked as changed, with width 0.
  EXPECT_TRUE(blank->Changed);
  EXPECT_EQ(blank->ActualWidth, 0);

  // A throwing hook is reported and passed on; the offset is taken already.
  cell->scrollThrows = true;
  // The offset is stored before the hook runs, so OffsetX is already 0 when the exception escapes.
  // The log line shows FrameCounter=0 because the cell was never started.
  EXPECT_THROW(cell->SetOffsetXY(0, 0), std::runtime_error);
  EXPECT_EQ(cell->OffsetX, 0);
  EXPECT_TRUE(LogHas(CellLine("LumoCell::SetOffsetXY() Unhandled exception during OnVirtualScroll() (FrameCounter=0, "
                          "Cell=%p:ScriptedCell)\n",
                          cell)));
}

TEST_F(CellTest, CaptureIntoCopiesTheViewportsPicture) {
  StartWithLevel();
  // The viewport is 40 x 30. Captured at (10, 5) into a 60 x 40 picture, the red area covers x
  // 10..49 and y 5..34; the checks probe its corners and the white pixels just outside.
  LumoCell* cell = AddCell(100, 100, 40, 30);
  FillGraphic(GetBackground(), kWhite);
  FillViewport(cell->Viewport(), kRed);
  GraphicOwner picture(MadeCellGraphic(60, 40));
  cell->CaptureInto(picture.get(), 10, 5);
  // A null target must be accepted without touching the earlier picture.
  cell->CaptureInto(nullptr, 0, 0);

  const uint32_t red = ConvertRGB(kRed);
  const uint32_t white = ConvertRGB(kWhite);
  EXPECT_EQ(picture->GetPixel(10, 5), red);
  EXPECT_EQ(picture->GetPixel(49, 34), red);
  EXPECT_EQ(picture->GetPixel(9, 5), white);
  EXPECT_EQ(picture->GetPixel(10, 4), white);
  EXPECT_EQ(picture->GetPixel(50, 20), white);
  EXPECT_EQ(picture->GetPixel(20, 35), white);
}

TEST_F(CellTest, LoadingMakesTheViewportAndUnloadingStopsTheCellAndDestroysIt) {
  StartWithLevel();
  LumoCell* cell = AddCell(20, 30, 40, 50);
  cell->StartAnimation();
  ASSERT_TRUE(cell->Animating);

  // Unloading stops the animation and drops the viewport handle kept in Data.
  cell->Unload();
  EXPECT_FALSE(cell->Animating);
  EXPECT_EQ(cell->Data, 0u);

  // Load returns the new handle, and the viewport is rebuilt from the stored rectangle (20, 30,
  // 40, 50).
  ASSERT_NE(cell->Load(), 0u);
  int32_t left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(GetViewportBounds(cell->Viewport(), left, top, width, height));
  EXPECT_EQ((std::vector<int32_t>{left, top, width, height}), (std::vector<int32_t>{20, 30, 40, 50}));

  // A cell assigned over another gives its own viewport back.
  const int32_t viewports = LiveViewportCount();
  CellOwner copy(level->CreateCell());
  copy->SetViewport(0, 0, 10, 10);
  ASSERT_EQ(LiveViewportCount(), viewports + 1);
  ASSERT_TRUE(copy->Assign(cell));
  EXPECT_EQ(copy->Data, 0u);
  EXPECT_EQ(LiveViewportCount(), viewports);
}

// ---- Starting ----

TEST_F(CellTest, ACellOutsideALevelOrWithoutASizeRefusesToStartAndActivationReportsIt) {
  StartWithLevel();
  const std::string outside = "The cell is not appended to a level (Cell=%p:LumoCell)\n";
  // Both messages are compared exactly as the log writes them, with the cell's address filled in
  // for %p.
  const std::string unsized = "The cell is has an invalid size (Cell=%p:LumoCell, Width=0, Height=0)\n";
  struct Case {
    const char* name;
    bool inLevel;
    int32_t width;
    std::vector<std::string> activationFaults;  // after the operation's name
    std::vector<std::string> startFaults;
  };
  // With both faults, activation reports each one, but the start check reports only the first,
  // "outside".
  const Case cases[] = {
      {"outside a level", false, 40, {outside}, {outside}},
      {"without a size", true, 0, {unsized}, {unsized}},
      {"outside a level without a size", false, 0, {outside, unsized}, {outside}},
      {"in a level with a size", true, 40, {}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto* cell = new LumoCell;
    CellOwner owner(cell);
    if (test.inLevel) {
      // Once appended, the level owns the cell and it is freed by DestroyObject below; a cell
      // outside a level stays with the unique_ptr.
      level->Append(owner.release());
    }
    if (test.width > 0) {
      cell->SetViewport(0, 0, test.width, 30);
    }
    // The log size is captured when the lambda is made, so newLines returns only what Populate
    // writes.
    const auto newLines = [logBefore = testing_support::ReadDebugLog().size()] {
      return testing_support::ReadDebugLog().substr(logBefore);
    };
    const auto expectFaults = [&](const std::string& operation, const std::vector<std::string>& faults) {
      std::string expected;
      for (const std::string& fault : faults) {
        // The operation name and the fault together form the format string, and the cell's address
        // fills its %p.
        expected += CellLine((operation + fault).c_str(), cell);
      }
      EXPECT_EQ(newLines(), expected);
    };
    cell->Populate();
    expectFaults("LumoCell::DoActivate() ", test.activationFaults);
    const auto startLines = [logBefore = testing_support::ReadDebugLog().size()] {
      return testing_support::ReadDebugLog().substr(logBefore);
    };
    cell->StartAnimation();
    // The cell animates exactly when no start fault is expected.
    EXPECT_EQ(cell->Animating, test.startFaults.empty());
    std::string expected;
    for (const std::string& fault : test.startFaults) {
      expected += CellLine(("LumoCell::CanStartAnimation() " + fault).c_str(), cell);
    }
    EXPECT_EQ(startLines(), expected);
    if (test.inLevel) {
      DestroyObject(cell);
    }
  }
}

TEST_F(CellTest, AStartSelectsEveryFrameGraphicOnceAndAStopUnselectsThem) {
  platform::DisplayCapabilities capabilities;
  // With page locking required and enabled in the profile, selecting a frame graphic locks its
  // surface, so the lock counts show which graphics were selected.
  capabilities.pageLockRequired = true;
  platform::testing::SetDisplayCapabilities(capabilities);
  Profile()["DirectDraw/PageLocking"] = "1";
  StartWithLevel();

  LumoCell* cell = AddCell(0, 0, 100, 100);
  // The shared graphic appears in frames of two sprites, yet its lock count must reach only 1, not
  // 2.
  LumoGraphicNode* shared = level->GraphicList->GetGeneratedGraphic(8, 8, kRed, true);
  ASSERT_NE(shared, nullptr);
  LumoGraphicNode* own = MadeCellGraphic(4, 4);
  LumoGraphicNode* other = MadeCellGraphic(4, 4);
  LumoSprite* first = cell->AddSpriteAt(0, 0);
  LumoSequenceList* walking = first->AppendSequence(0, -1);
  AddCellFrame(*walking, shared, 0, 0);
  AddCellFrame(*walking, own, 0, 0);
  AddCellFrame(*first->AppendSequence(0, -1), other, 0, 0);
  AddCellFrame(*cell->AddSpriteAt(5, 5)->AppendSequence(0, -1), shared, 0, 0);

  const auto locks = [&] {
    return std::vector<int32_t>{SurfaceOf(shared->Graphic())->PageLockCount(),
                                SurfaceOf(own->Graphic())->PageLockCount(),
                                SurfaceOf(other->Graphic())->PageLockCount()};
  };
  ASSERT_EQ(locks(), (std::vector<int32_t>{0, 0, 0}));
  // A second round checks that a stop fully undoes a start, leaving no locks behind to add up.
  for (int round = 0; round < 2; ++round) {
    cell->StartAnimation();
    ASSERT_TRUE(cell->Animating);
    EXPECT_EQ(locks(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(shared->Selection, shared->Graphic());
    EXPECT_EQ(other->Selection, other->Graphic());
    cell->StopAnimation();
    EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(shared->Selection, nullptr);
    EXPECT_EQ(own->Selection, nullptr);
  }
}

// ---- Commands and printing ----

TEST_F(CellTest, TheCellRunsItsCommandsAtItsFrameCounterAndAStartRewindsThem) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 50, 50);
  int runs = 0;
  // The command is due at frame 2. The first pulse brings the frame counter to 1 and runs nothing;
  // the second pulse runs it, and a third does not run it again.
  ASSERT_NE(cell->CommandList->InsertAtFrame(2, new CountingCommand(&runs)), nullptr);
  cell->StartAnimation();

  ASSERT_TRUE(Pulse());
  EXPECT_EQ(cell->FrameCounter, 1u);
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(runs, 1);

  // Starting again rewinds the script: the command, past due, runs at once.
  cell->StopAnimation();
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(runs, 2);
}

TEST_F(CellTest, ADeferredPrintWritesItsPageTwoFramesLaterAndNoneWhileLocked) {
  platform::PrinterCapabilities printer;
  // The printer is given a resolution and DPI so the page can be written.
  printer.horizontalResolution = 120;
  printer.verticalResolution = 160;
  printer.dotsPerInchX = 96;
  printer.dotsPerInchY = 96;
  platform::testing::SetPrinterCapabilities(printer);
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 64, 48);
  cell->StartAnimation();

  cell->Print(true);
  ASSERT_EQ(cell->CommandList->Count, 1);
  auto* command = static_cast<LumoCommandNode*>(cell->CommandList->first);
  EXPECT_EQ(command->Kind, LumoCommandNode::kPrint);
  // A deferred print is queued two frames ahead, with the cell as PrintA and PrintB as 0, so the
  // page appears on the second pulse and not the first.
  EXPECT_EQ(command->Frame, cell->FrameCounter + 2);
  EXPECT_EQ(command->PrintA, cell);
  EXPECT_EQ(command->PrintB, 0);
  ASSERT_TRUE(Pulse());
  EXPECT_TRUE(PrintedPages().empty());
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(PrintedPages().size(), 1u);

  Engine->SetCommandsLocked(true);
  cell->Print(true);
  // While commands are locked, Print adds no command: the count stays at the one print already
  // run, and no page follows in the three pulses.
  EXPECT_EQ(cell->CommandList->Count, 1);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(PrintedPages().size(), 1u);
}

TEST_F(CellTest, AFailedPrintRunsThePrintErrorHook) {
  // An empty default printer entry makes printing fail, which is what brings in the error hook.
  platform::testing::SetDefaultPrinterEntry("");
  StartWithLevel();
  auto* cell = AddCell<ScriptedCell>(0, 0, 64, 48);
  cell->Print(false);
  EXPECT_EQ(cell->printErrors, 1);
  EXPECT_TRUE(PrintedPages().empty());

  cell->printErrorThrows = true;
  // A throwing hook is written to the log and the exception still reaches the caller.
  EXPECT_THROW(cell->Print(false), std::runtime_error);
  EXPECT_TRUE(LogHas(
      CellLine("LumoCell::Print() Unhandled exception during OnPrintError() (FrameCounter=0, Cell=%p:ScriptedCell)\n",
           cell)));
}

TEST_F(CellTest, APrintCommandForgetsACellFreedFirst) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 64, 48);
  // This command list belongs to the test, not to the cell, so destroying the cell must clear the
  // command's reference to it.
  std::unique_ptr<LumoCommandList, tObjectDestroyer> commands(new LumoCommandList);
  LumoCommandNode* command = commands->AddPrint(5, cell);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->PrintA, cell);
  DestroyObject(cell);
  EXPECT_EQ(command->PrintA, nullptr);
  // Execute at the due frame still returns true, even though there is no cell left to print.
  EXPECT_TRUE(command->Execute(5));  // prints nothing
  EXPECT_TRUE(PrintedPages().empty());
}

TEST_F(CellTest, TheDumpShowsTheRectangleTheItemsAndTheCommandScript) {
  StartWithLevel();
  LumoCell* cell = AddCell(10, 20, 100, 50);
  cell->SetVirtualSize(300, 200);
  cell->SetOffsetXY(7, 8);
  LumoSprite* sprite = cell->AddSpriteAt(0, 0);
  LumoCommandNode* command = cell->CommandList->AddUser(4);
  // Only log text written after this mark is searched, so older lines cannot match.
  const size_t logBefore = testing_support::ReadDebugLog().size();
  cell->DebugDump(false);
  const std::string dump = testing_support::ReadDebugLog().substr(logBefore);

  const size_t cellLine = dump.find(CellLine("DUMP: LumoCell (Object=%p", cell));
  const size_t spriteLine = dump.find(CellLine("DUMP: LumoSprite (Object=%p", sprite));
  const size_t commandLine =
      dump.find(CellLine("DUMP: LumoCommandNode (Object=%p", command));
  ASSERT_NE(cellLine, std::string::npos) << dump;
  // The geometry fields are searched from the cell's own dump line onward; the order checks then
  // require cell, then sprite, then command.
  EXPECT_NE(dump.find(", Left=10, Top=20, Width=100, Height=50, VirtualWidth=300, VirtualHeight=200, OffsetX=7, "
                      "OffsetY=8",
                      cellLine),
            std::string::npos)
      << dump;
  EXPECT_LT(cellLine, spriteLine);
  ASSERT_NE(commandLine, std::string::npos) << dump;
  EXPECT_LT(spriteLine, commandLine);
}

// ---- Items and the focus list ----

TEST_F(CellTest, TheLevelMakesCellsAndCellsMakeSpritesAtAPlace) {
  StartWithLevel();
  // The level's CreateItem makes cells and the cell's CreateItem makes sprites. Items made this
  // way are not appended, so the test frees them itself.
  LumoNode* item = level->CreateItem();
  EXPECT_NE(dynamic_cast<LumoCell*>(item), nullptr);
  DestroyObject(item);
  CellOwner made(level->CreateCell());
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetClassName(), "LumoCell");

  LumoNode* cellItem = made->CreateItem();
  EXPECT_NE(dynamic_cast<LumoSprite*>(cellItem), nullptr);
  DestroyObject(cellItem);
  LumoSprite* sprite = made->AddSpriteAt(5, 7);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->parent, made.get());
  EXPECT_EQ((std::vector<int32_t>{sprite->Left, sprite->Top}), (std::vector<int32_t>{5, 7}));
}

TEST_F(CellTest, TheFocusListForgetsAControlDeletedElsewhereAndLetsGoWhenCleared) {
  StartWithLevel();
  CellOwner cell(level->CreateCell());
  // Controls join the focus list as they are attached; a referenced sprite
  // in a node stands in for one here.
  const auto join = [&](LumoSprite* control) {
    LumoNode* node = cell->FocusList->CreateItem();
    // The control is cast to LumoObject before it becomes an integer, and the expectation below
    // compares it the same way.
    node->Data = reinterpret_cast<uintptr_t>(static_cast<LumoObject*>(control));
    cell->FocusList->Append(node);
    // The reference is what allows destroying the sprite elsewhere to remove its node from the
    // focus list, as the count drop to 1 shows.
    cell->AddReference(control);
  };
  SpriteOwner kept(new LumoSprite);
  auto* deleted = new LumoSprite;
  join(kept.get());
  join(deleted);
  ASSERT_EQ(cell->FocusList->Count, 2);
  DestroyObject(deleted);
  ASSERT_EQ(cell->FocusList->Count, 1);
  EXPECT_EQ(cell->FocusList->first->Data, reinterpret_cast<uintptr_t>(static_cast<LumoObject*>(kept.get())));

  // Clear empties the focus list and drops the cell's references, so the kept sprite has no
  // referrers left.
  cell->Clear();
  EXPECT_EQ(cell->FocusList->Count, 0);
  EXPECT_FALSE(kept->HasReferrers());

  // Freeing the cell lets go of the controls too.
  join(kept.get());
  // Freeing the cell drops the references it took after the Clear as well.
  cell.reset();
  EXPECT_FALSE(kept->HasReferrers());
}

}  // namespace
}  // namespace framework_testing
