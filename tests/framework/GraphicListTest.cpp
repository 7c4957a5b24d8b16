/*
 * Tests LumoGraphicList and the engine features built on it: shared and unshared generated fills,
 * the sorted name index, reuse and release of scratch graphics, and lookups by name. It also
 * covers switching a level's background graphic and colour, the centred graphic shown while busy,
 * backing up volatile graphics across a lost surface, and file type icons taken from the engine's
 * graphics. Each fixture starts the framework through Start(), either in SetUp or at the head of
 * the test. GraphicListTest also owns a standalone list, which it must destroy in TearDown before
 * the framework stops.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FrameworkFixture.h"
#include "framework/LumoGraphicList.h"
#include "platform/Testing.h"
#include "runtime/Display.h"
#include "runtime/FileTypes.h"

namespace framework_testing {
namespace {

// The colours the tests share; each is turned into a pixel value with ConvertRGB before it is
// compared with what GetPixel or a presented frame returns.
constexpr sRGB kGraphicListWhite{255, 255, 255};
constexpr sRGB kGraphicListRed{0, 0, 255};
constexpr sRGB kGraphicListBlue{255, 0, 0};

class GraphicListTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // An ASSERT in SetUp stops the test at once if the framework fails to start, so no test body
    // runs against a half-started engine.
    ASSERT_TRUE(Start());
  }

  // The list's graphics go before the run-time system stops.
  void TearDown() override {
    owner.reset();
    FrameworkTest::TearDown();
  }

  // The list is built by the member initializer, before SetUp runs, and is freed through
  // tObjectDestroyer rather than plain delete.
  std::unique_ptr<LumoGraphicList, tObjectDestroyer> owner{new LumoGraphicList};
  // This reference points into owner, so it dangles once TearDown resets owner; nothing may use it
  // after that.
  LumoGraphicList& list = *owner;
};

TEST_F(GraphicListTest, SharedFillsAreFoundByTheirKeyAndUnsharedOnesAreNew) {
  // The last argument true asks for a shared fill, which is stored under a name built from its
  // size and colour so later requests can find it.
  LumoGraphicNode* first = list.GetGeneratedGraphic(8, 8, kGraphicListWhite, true);
  ASSERT_NE(first, nullptr);
  // The exact name is pinned here; changing how the key is built breaks this line and the lookups
  // that follow.
  EXPECT_STREQ(first->Name, "=00080008ffffff00000000");
  EXPECT_EQ(list.GetGeneratedGraphic(8, 8, kGraphicListWhite, true), first);
  // FindGeneratedGraphic matches on the leading key character as well: '=' finds the shared fill
  // and '$' with the same size and colour finds nothing.
  EXPECT_EQ(list.FindGeneratedGraphic('=', 8, 8, kGraphicListWhite), first);
  EXPECT_EQ(list.FindGeneratedGraphic('$', 8, 8, kGraphicListWhite), nullptr);
  // Changing only the height, or only the colour, gives a different node, so every part of the key
  // counts.
  EXPECT_NE(list.GetGeneratedGraphic(8, 9, kGraphicListWhite, true), first);
  EXPECT_NE(list.GetGeneratedGraphic(8, 8, kGraphicListRed, true), first);
  // (7,7) is the last pixel of the 8 by 8 fill, so the colour reaches the far corner.
  EXPECT_EQ(first->GetPixel(7, 7), ConvertRGB(kGraphicListWhite));
  EXPECT_NE(first->Flags & LumoGraphicNode::kMadeFlag, 0u);

  // Unshared requests get no name and a fresh node on every call, even with identical arguments.
  LumoGraphicNode* unshared = list.GetGeneratedGraphic(8, 8, kGraphicListWhite, false);
  LumoGraphicNode* another = list.GetGeneratedGraphic(8, 8, kGraphicListWhite, false);
  EXPECT_NE(unshared, another);
  EXPECT_NE(unshared, first);
  EXPECT_EQ(unshared->Name, nullptr);
  // For a 2 by 3 blank graphic, (1,2) is its last pixel; it holds the value of a default sRGB.
  LumoGraphicNode* blank = list.GetBlankGraphic(2, 3);
  EXPECT_EQ(blank->GetPixel(1, 2), ConvertRGB(sRGB{}));
  EXPECT_EQ(blank->Width, 2);
  EXPECT_EQ(blank->Height, 3);
}

TEST_F(GraphicListTest, KeysAreFoundByBinarySearchAmongAThousandNames) {
  // Names are inserted from 999 down to 0, so each new one sorts before all the others and the
  // index must insert at its front every time.
  for (int index = 999; index >= 0; --index) {
    char name[16];
    std::snprintf(name, sizeof name, "name%04d", index);
    list.ProvideGraphicAt(name, index, 0);
  }
  LumoGraphicNode* shared = list.GetGeneratedGraphic(4, 4, kGraphicListBlue, true);
  // 1000 named nodes plus the one shared fill.
  ASSERT_EQ(list.index->count, 1001);
  // Each adjacent pair must compare strictly less under strcasecmp, so the index is sorted
  // case-insensitively and holds no duplicates.
  for (int index = 1; index < list.index->count; ++index) {
    const auto* before = static_cast<const LumoNode*>(list.index->items[index - 1]);
    const auto* after = static_cast<const LumoNode*>(list.index->items[index]);
    EXPECT_LT(strcasecmp(before->Name, after->Name), 0);
  }

  EXPECT_EQ(list.FindGeneratedGraphic('=', 4, 4, kGraphicListBlue), shared);
  // "NAME0500" differs from "name0500" only in case, so the existing node is found and moved to
  // (1,2), and the count stays at 1001.
  EXPECT_EQ(list.ProvideGraphicAt("NAME0500", 1, 2)->Left, 1);
  EXPECT_EQ(list.Count, 1001);
}

TEST_F(GraphicListTest, ScratchGraphicsAreReusedWhenBigEnough) {
  // A named node that is not scratch, kept so the end of the test can show DeleteScratch leaves it
  // alone.
  list.ProvideGraphicAt("named", 0, 0);
  LumoGraphicNode* big = list.AcquireScratchGraphic(20, 20);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(list.first, big);  // scratch graphics stand first
  // Releasing keeps the node in the list and clears only its in-use flag.
  list.ReleaseScratchGraphic(big);
  EXPECT_EQ(big->Flags & LumoGraphicNode::kInUseFlag, 0u);

  // The released 20 by 20 graphic is big enough for 10 by 10, so it is handed out again; it is
  // then in use, so the next request needs a new one of the exact size.
  EXPECT_EQ(list.AcquireScratchGraphic(10, 10), big);
  LumoGraphicNode* small = list.AcquireScratchGraphic(10, 10);
  EXPECT_NE(small, big);
  EXPECT_EQ(small->Width, 10);
  EXPECT_EQ(list.ScratchCount(), 2);

  // A node of another list comes back as a scratch graphic of this one.
  {
    // A local list destroyed at the end of this block; the node is moved out of it before then.
    LumoGraphicList other;
    LumoGraphicNode* handed = other.GetGeneratedGraphic(5, 5, kGraphicListRed, true);
    list.ReleaseScratchGraphic(handed);
    // Releasing a foreign node moves it into this list: its parent changes, its name is cleared
    // and its old list no longer finds it.
    EXPECT_EQ(handed->parent, &list);
    EXPECT_EQ(handed->Name, nullptr);
    EXPECT_EQ(other.FindGeneratedGraphic('=', 5, 5, kGraphicListRed), nullptr);
  }
  // big, small and the node handed over.
  EXPECT_EQ(list.ScratchCount(), 3);

  // Without a graphic a released node is destroyed.
  auto* empty = new LumoGraphicNode;
  list.Append(empty);
  const int32_t count = list.Count;
  list.ReleaseScratchGraphic(empty);
  EXPECT_EQ(list.Count, count - 1);

  // All three scratch graphics go, leaving the named node as the only node and the first.
  list.DeleteScratch();
  EXPECT_EQ(list.ScratchCount(), 0);
  EXPECT_EQ(list.Count, 1);
  EXPECT_STREQ(list.first->Name, "named");
}

TEST_F(GraphicListTest, NamedLookupsLoadOnlyWhenAsked) {
  // A null name yields null rather than a node.
  EXPECT_EQ(list.ProvideGraphic(nullptr), nullptr);
  // No such file exists, yet a node is still made at (3,4), holding no graphic.
  LumoGraphicNode* placed = list.ProvideGraphicAt("missing.bmp", 3, 4);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Data, 0u);
  EXPECT_EQ(placed->Top, 4);
  // An unknown name still gives a node; its graphic could not be loaded.
  LumoGraphicNode* found = list.FindGraphic("other.bmp", 1, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Data, 0u);
  // The one-argument FindGraphic and ProvideGraphic return the node already made rather than
  // adding a second.
  EXPECT_EQ(list.FindGraphic("other.bmp"), found);
  EXPECT_EQ(list.ProvideGraphic("other.bmp"), found);
}

TEST_F(GraphicListTest, RemovingTheBackgroundGraphicKeepsTheBackgroundColour) {
  TestLevel* level = AppendLevel(*Engine, "level");
  Engine->RequestLevel(level);
  Engine->StartAnimation();
  // The pulse starts the requested level, which gives it a graphic list.
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(level->GraphicList);
  LumoGraphicNode* picture = level->GraphicList->GetGeneratedGraphic(10, 10, kGraphicListBlue, true);

  level->SetBackgroundColour(kGraphicListRed);
  // A graphic set over a colour gives BackgroundKind 3.
  level->SetBackgroundGraphic(picture, 5, 5);
  EXPECT_EQ(level->BackgroundKind, 3u);
  ASSERT_TRUE(Pulse());
  auto frame = platform::testing::LastPresentedFrame();
  // (6,6) lies inside the 10 by 10 picture placed at (5,5), and (1,1) lies outside it, where the
  // red colour shows.
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 6, 6), ConvertRGB(kGraphicListBlue));
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 1, 1), ConvertRGB(kGraphicListRed));

  level->SetBackgroundGraphic(nullptr, 0, 0);

  // Removing the graphic keeps the colour, leaving kind 1.
  EXPECT_EQ(level->BackgroundKind, 1u);
  // The screen is painted white by hand so that red in the next frame proves the background colour
  // was drawn again.
  BeginScreenUpdate();
  FillViewport(Engine->ScreenViewport, kGraphicListWhite);  // what the last frame left
  EndScreenUpdate();
  ASSERT_TRUE(Pulse());
  frame = platform::testing::LastPresentedFrame();
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 6, 6), ConvertRGB(kGraphicListRed));

  // ClearBackground removes the colour too, giving kind 0.
  level->ClearBackground();
  EXPECT_EQ(level->BackgroundKind, 0u);
}

TEST_F(GraphicListTest, CentredGraphicShowsOnlyWhileBusy) {
  LumoGraphicNode* splash = Engine->GraphicList->ProvideGraphicAt("Splash", 0, 0);
  // The node is given a 10 by 20 red graphic directly, so no file is needed.
  splash->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(10, 20, kGraphicListRed)));

  // While the engine is not busy nothing is shown, and null is returned.
  EXPECT_EQ(Engine->ShowCentredGraphic("Splash"), nullptr);
  Engine->SetBusy(true);
  EXPECT_EQ(Engine->ShowCentredGraphic("Unknown"), nullptr);
  // When busy, a known name is drawn over the fill colour and its node is returned.
  EXPECT_EQ(Engine->ShowCentredGraphicOnFill("Splash", kGraphicListWhite), splash);
  Engine->SetBusy(false);

  const auto frame = platform::testing::LastPresentedFrame();
  // The asserted corners fit a 10 by 20 graphic centred on an 800 by 600 screen: (800-10)/2 = 395
  // and (600-20)/2 = 290, so it spans 395 to 404 and 290 to 309.
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 395, 290), ConvertRGB(kGraphicListRed));
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 404, 309), ConvertRGB(kGraphicListRed));
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 405, 310), ConvertRGB(kGraphicListWhite));
  EXPECT_EQ(platform::testing::PresentedPixel(frame, 394, 290), ConvertRGB(kGraphicListWhite));
}

}  // namespace
}  // namespace framework_testing

namespace framework_testing {
namespace {

// Only display surfaces can be lost; the render buffer of a full-screen
// display that draws straight into its back buffer (the default) is one.
class MemoryBackupTest : public FrameworkTest {
 protected:
  // Each test starts with a running level whose MemoryBackup can be stored and restored.
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(Start());
    level = AppendLevel(*Engine, "level");
    Engine->RequestLevel(level);
    Engine->StartAnimation();
    ASSERT_TRUE(Pulse());
  }

  TestLevel* level = nullptr;
};

TEST_F(MemoryBackupTest, VolatileGraphicsAreKeptAndCopiedBackOnceLost) {
  // A generated graphic lives in system memory and cannot be lost, so storing finds nothing to
  // keep.
  level->GraphicList->GetGeneratedGraphic(4, 4, kGraphicListRed, true);  // system memory
  level->RestoreMemory();  // nothing stored: nothing to do
  level->StoreMemory();
  EXPECT_EQ(level->MemoryBackup->count, 0);

  ASSERT_TRUE(VolatileGraphic(GetBackground()));
  // A node that holds the background makes the level's StoreMemory back it up.
  LumoGraphicNode* screen = Engine->GraphicList->ProvideGraphicAt("screen", 0, 0);
  screen->SetData(reinterpret_cast<uintptr_t>(GetBackground()));
  FillGraphic(GetBackground(), kGraphicListBlue);
  // The backup holds the blue contents.
  StoreLevelMemory();
  EXPECT_EQ(level->MemoryBackup->count, 1);
  // Overwriting with white after the store, then losing the surface, means only the backup can
  // bring blue back.
  FillGraphic(GetBackground(), kGraphicListWhite);
  platform::testing::MakeSurfaceLost(*RenderBuffer());
  ASSERT_TRUE(LostGraphic(GetBackground()));

  // Restoring copies the stored blue back and empties the backup.
  RestoreLevelMemory();

  EXPECT_EQ(GetGraphicPixel(GetBackground(), 10, 10), ConvertRGB(kGraphicListBlue));
  EXPECT_EQ(level->MemoryBackup->count, 0);
  RestoreLevelMemory();  // a second restore finds nothing
  screen->Data = 0;      // the render buffer is the display's, not the node's
}

}  // namespace
}  // namespace framework_testing

namespace framework_testing {
namespace {

class FileIconTest : public FrameworkTest {};

TEST_F(FileIconTest, FileTypesTakeTheirIconsFromTheEnginesGraphics) {
  ASSERT_TRUE(Start());
  // As the checks below show, "_UnknownFile" feeds icon 0 and "_TextFile" feeds icon 4.
  LumoGraphicNode* unknown = Engine->GraphicList->ProvideGraphicAt("_UnknownFile", 0, 0);
  unknown->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(16, 16, kGraphicListRed)));
  LumoGraphicNode* text = Engine->GraphicList->ProvideGraphicAt("_TextFile", 0, 0);
  text->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(16, 16, kGraphicListBlue)));

  // With false, icons are only loaded when needed.
  Engine->LoadFileIcons(false);

  EXPECT_EQ(GetIconData(0), unknown->Graphic());
  EXPECT_EQ(GetIconData(4), text->Graphic());
  EXPECT_EQ(GetIconData(1), nullptr);  // "_CompoundFile" could not be loaded
  // Loading also gives the text icon a colour key, set from its graphic.
  EXPECT_EQ(text->SourceKey.Mode, KeyColor);
  EXPECT_EQ(text->SourceKey.Low.Red, 255);
  EXPECT_EQ(text->SourceKey.Low.Green, 0);

  SetIconData(4, nullptr);
  Engine->LoadFileIcons(false);  // the first type has its icon: nothing
  EXPECT_EQ(GetIconData(4), nullptr);
  // true forces the icons to load again, refilling icon 4.
  Engine->LoadFileIcons(true);
  EXPECT_EQ(GetIconData(4), text->Graphic());

  // Destroying the engine clears the icon data it handed out.
  DestroyEngine();
  EXPECT_EQ(GetIconData(0), nullptr);
  EXPECT_EQ(GetIconData(4), nullptr);
}

}  // namespace
}  // namespace framework_testing
