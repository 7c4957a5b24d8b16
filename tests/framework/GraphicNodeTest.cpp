/*
 * Tests LumoGraphicNode through the engine's own graphic list. The areas covered are drawing with
 * key colours, blending on both render buffer paths, clipping of blended blocks, copying, pen
 * drawing under a lock, canvas size and alpha rules, a save and load round trip, ink and paper
 * replacement, writing picture files, and Assign. StartWith writes the video drawing setting to
 * the profile before starting the engine, then takes the engine's list. MakeNode puts a
 * single-colour graphic into a named node. DrawFrame clears the screen to black, runs the draw
 * callback and returns the frame presented, so any pixel the node did not touch reads black.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoGraphicList.h"
#include "platform/Display.h"
#include "platform/Testing.h"
#include "runtime/Alpha.h"
#include "runtime/AlphaFile.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"
#include "support/DebugLogReader.h"

namespace framework_testing {
namespace {

constexpr sRGB kGraphicNodeBlack{0, 0, 0};
constexpr sRGB kGraphicNodeRed{0, 0, 255};
constexpr sRGB kGraphicNodeGreen{0, 255, 0};
constexpr sRGB kGraphicNodeWhite{255, 255, 255};
constexpr sRGB kGraphicNodeMagenta{255, 0, 255};

// A running engine (no level) whose engine-wide graphic list holds the
// test's nodes; frames are drawn by hand between BeginScreenUpdate and
// EndScreenUpdate onto a black screen.
class GraphicNodeTest : public FrameworkTest {
 protected:
  void StartWith(bool videoDrawing) {
    // The setting must be written before Start, because the engine reads it at startup; it decides
    // whether blending locks the render buffer.
    Profile()["DirectDraw/VideoDrawing"] = videoDrawing ? "True" : "False";
    ASSERT_TRUE(Start());
    // Borrowed from the engine, which keeps ownership.
    list = Engine->GraphicList.get();
    ASSERT_NE(list, nullptr);
  }

  // A node of the engine's list holding a new graphic of one colour.
  LumoGraphicNode* MakeNode(const char* name, int32_t width, int32_t height, const sRGB& colour) {
    LumoGraphicNode* node = list->ProvideGraphicAt(name, 0, 0);
    node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, colour)));
    return node;
  }

  template <typename Draw>
  platform::testing::PresentedFrame DrawFrame(Draw&& draw) {
    // Drawing is only valid between BeginScreenUpdate and EndScreenUpdate; the black fill comes
    // first so the callback draws over a known background.
    BeginScreenUpdate();
    FillViewport(Engine->ScreenViewport, kGraphicNodeBlack);
    draw();
    EndScreenUpdate();
    return platform::testing::LastPresentedFrame();
  }

  static uint32_t At(const platform::testing::PresentedFrame& frame, int32_t x, int32_t y) {
    return platform::testing::PresentedPixel(frame, x, y);
  }

  LumoGraphicList* list = nullptr;
};

TEST_F(GraphicNodeTest, KeyedNodeLeavesItsKeyColourOut) {
  StartWith(false);
  LumoGraphicNode* node = MakeNode("keyed", 4, 4, kGraphicNodeRed);
  // A single magenta pixel at (1,1) in a red 4 by 4 graphic.
  node->SetPixel(1, 1, ConvertRGB(kGraphicNodeMagenta));
  // The check at (13,14) shows that SetTransparent makes magenta the key colour.
  node->SetTransparent();
  node->SetOrigin(2, 3);

  // The origin is added to the draw position, so node pixel (0,0) lands at (12,13), the key pixel
  // at (13,14) and the last pixel (3,3) at (15,16).
  const auto frame = DrawFrame([&] { node->RenderTo(Engine->ScreenViewport, 10, 10); });

  EXPECT_EQ(At(frame, 12, 13), ConvertRGB(kGraphicNodeRed));
  EXPECT_EQ(At(frame, 13, 14), ConvertRGB(kGraphicNodeBlack));  // the key pixel
  EXPECT_EQ(At(frame, 15, 16), ConvertRGB(kGraphicNodeRed));
  EXPECT_EQ(At(frame, 16, 17), ConvertRGB(kGraphicNodeBlack));  // past the node
}

// Blending must give the same frame whether it locks the render buffer
// (video drawing on) or works on a scratch copy of the target block.
class GraphicNodeBlendTest : public GraphicNodeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GraphicNodeBlendTest, BlendedNodeHalfOutsideItsViewportDrawsTheShiftedInside) {
  StartWith(GetParam());
  // Video drawing on is exactly the case in which the background may be locked.
  EXPECT_EQ(SafeToLockGraphic(GetBackground()), GetParam());
  // Left half red, right half green.
  LumoGraphicNode* node = MakeNode("halves", 20, 10, kGraphicNodeRed);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 10; x < 20; ++x) {
      node->SetPixel(x, y, ConvertRGB(kGraphicNodeGreen));
    }
  }
  // A factor of 255 is the full value, so the drawn pixels are checked only as nearly pure green.
  node->SetAlphaFactor(255);
  // A 50 by 50 viewport at screen (100,100).
  ViewportHandle viewport = CreateViewport(100, 100, 50, 50);

  // Drawn at x = -10 in viewport coordinates, the red columns 0-9 fall left of the viewport and
  // the green columns 10-19 land on screen x 100-109.
  const auto frame = DrawFrame([&] { node->RenderTo(viewport, -10, 0); });

  // Only the right half shows, from the viewport's left edge on.
  EXPECT_GT(GetGreen(At(frame, 100, 100)), 200u);
  EXPECT_LT(GetRed(At(frame, 100, 100)), 16u);
  EXPECT_GT(GetGreen(At(frame, 109, 109)), 200u);
  EXPECT_EQ(At(frame, 110, 105), ConvertRGB(kGraphicNodeBlack));
  EXPECT_EQ(At(frame, 99, 105), ConvertRGB(kGraphicNodeBlack));
  // The lock path uses no scratch graphic; the copy path leaves one behind in the list, released
  // and ready for reuse.
  EXPECT_EQ(list->ScratchCount(), GetParam() ? 0 : 1);
  DestroyViewport(viewport);
}

TEST_P(GraphicNodeBlendTest, BlendModesMixTheNodeIntoTheScreen) {
  StartWith(GetParam());
  struct Case {
    const char* name;
    // In mode 2 the key range holds a single colour, yet the node is blended as if plain.
    int mode;  // 0 plain, 1 key colour, 2 key range (blended plain), 3 alpha map
    uint32_t expectedAtKey;  // what the pixel of the key colour becomes
  };
  LumoGraphicNode* node = MakeNode("blended", 4, 4, kGraphicNodeWhite);
  node->SetPixel(0, 0, ConvertRGB(kGraphicNodeMagenta));
  // An alpha map of 16 values of 128, one for each pixel of the 4 by 4 node.
  const std::vector<uint8_t> half(16, 128);
  const Case cases[] = {{"plain", 0, 1}, {"keyed", 1, 0}, {"range keyed", 2, 1}, {"alpha map", 3, 1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Key, alpha map and factor are reset on each pass so no mode carries over into the next case.
    node->ClearSourceKey();
    node->DisableAlpha();
    node->SetAlphaFactor(128);
    if (test.mode == 1) {
      node->SetSourceKey(kGraphicNodeMagenta);
    } else if (test.mode == 2) {
      node->SetSourceKeyRange(kGraphicNodeMagenta, kGraphicNodeMagenta);
    } else if (test.mode == 3) {
      node->SetAlpha(CreateAlpha(4, 4, half.data(), 4, 0, 0));
    }

    const auto frame = DrawFrame([&] { node->RenderTo(Engine->ScreenViewport, 0, 0); });

    // Half of white over black.
    EXPECT_NEAR(static_cast<int>(GetRed(At(frame, 1, 1))), 128, 12);
    EXPECT_NEAR(static_cast<int>(GetGreen(At(frame, 3, 3))), 128, 12);
    // (4,4) is just past the 4 by 4 node.
    EXPECT_EQ(At(frame, 4, 4), ConvertRGB(kGraphicNodeBlack));
    // The magenta pixel at (0,0) is left black only when the key colour is applied, as in the
    // keyed case.
    EXPECT_EQ(At(frame, 0, 0) != ConvertRGB(kGraphicNodeBlack), test.expectedAtKey == 1u);
  }
}

// Runs each blend test with false and then true, that is, once on each lock path.
INSTANTIATE_TEST_SUITE_P(BothLockPaths, GraphicNodeBlendTest, ::testing::Bool());

TEST_F(GraphicNodeTest, BlendedBlockStaysInsideAGraphicSmallerThanItsAlphaMap) {
  StartWith(false);
  LumoGraphicNode* node = MakeNode("small", 8, 8, kGraphicNodeWhite);
  const std::vector<uint8_t> opaque(16 * 16, 255);
  // An opaque 16 by 16 alpha map on an 8 by 8 graphic, with the node's size set to match the map
  // rather than the graphic.
  node->SetAlpha(CreateAlpha(16, 16, opaque.data(), 16, 0, 0));
  node->Width = 16;  // as a stored node or the alpha's size would say
  node->Height = 16;

  const auto frame = DrawFrame([&] { node->RenderTo(Engine->ScreenViewport, 100, 100); });

  // (107,107) is the graphic's last pixel drawn at (100,100); (108,108) is within the map's 16 by
  // 16 but past the graphic, and stays black.
  EXPECT_GT(GetRed(At(frame, 107, 107)), 200u);
  EXPECT_EQ(At(frame, 108, 108), ConvertRGB(kGraphicNodeBlack));
  // The scratch copy of the target was only as big as the graphic.
  LumoGraphicNode* scratch = list->AcquireScratchGraphic(1, 1);
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(scratch->Width, 8);
  EXPECT_EQ(scratch->Height, 8);
  list->ReleaseScratchGraphic(scratch);
}

TEST_F(GraphicNodeTest, CopyHandsOverTheSourcesBlitData) {
  StartWith(false);
  LumoGraphicNode* target = MakeNode("target", 10, 10, kGraphicNodeBlack);
  // A 3 by 3 red source whose magenta centre is its key, with origin (1,2).
  LumoGraphicNode* source = MakeNode("source", 3, 3, kGraphicNodeRed);
  source->SetPixel(1, 1, ConvertRGB(kGraphicNodeMagenta));
  source->SetTransparent();
  source->SetOrigin(1, 2);

  // The origin is applied, so source (0,0) lands on target (5,6) and the key pixel at (6,7) is
  // skipped.
  EXPECT_TRUE(target->Copy(source, 4, 4));

  EXPECT_EQ(target->GetPixel(5, 6), ConvertRGB(kGraphicNodeRed));
  EXPECT_EQ(target->GetPixel(6, 7), ConvertRGB(kGraphicNodeBlack));  // the key
  EXPECT_EQ(target->GetPixel(4, 4), ConvertRGB(kGraphicNodeBlack));
  // A node holding no graphic cannot be copied.
  EXPECT_FALSE(target->Copy(list->ProvideGraphicAt("empty", 0, 0), 0, 0));
  // Source (1,1) arrives on target (1,1) still magenta, so this CopyPart call neither leaves out
  // the key colour nor shifts by the origin.
  EXPECT_TRUE(target->CopyPart(source, 0, 0, 0, 0, 2, 2));
  EXPECT_EQ(target->GetPixel(1, 1), ConvertRGB(kGraphicNodeMagenta));
}

TEST_F(GraphicNodeTest, PenDrawingNeedsALockAndUsesThePenColour) {
  StartWith(false);
  LumoGraphicNode* node = MakeNode("canvas", 10, 10, kGraphicNodeBlack);
  // With no lock held, drawing has no effect.
  node->DrawBox(3, 3);  // no lock: nothing
  EXPECT_EQ(node->GetPixel(0, 0), ConvertRGB(kGraphicNodeBlack));

  LockedGraphic* lock = node->CreateLock();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(node->PenColor, 0u);
  node->PenColor = ConvertRGB(kGraphicNodeWhite);
  // SelectPixelAt sets where the next pen shape starts.
  SelectPixelAt(lock, 1, 1);
  // The outline reaches (1+3, 1+2) = (4,3): (4,2) on its right edge and (1,3) on its bottom edge
  // are white, while (2,2) inside is not.
  node->DrawBox(3, 2);
  SelectPixelAt(lock, 6, 6);
  // The 2 by 2 fill from (6,6) covers (7,7) but stops before (8,8).
  node->FillBox(2, 2);
  // The lock is released before GetPixel reads the results.
  node->ReleaseLock();

  EXPECT_EQ(node->GetPixel(1, 1), ConvertRGB(kGraphicNodeWhite));
  EXPECT_EQ(node->GetPixel(4, 2), ConvertRGB(kGraphicNodeWhite));
  EXPECT_EQ(node->GetPixel(1, 3), ConvertRGB(kGraphicNodeWhite));
  EXPECT_EQ(node->GetPixel(2, 2), ConvertRGB(kGraphicNodeBlack));  // inside the box
  EXPECT_EQ(node->GetPixel(7, 7), ConvertRGB(kGraphicNodeWhite));
  EXPECT_EQ(node->GetPixel(8, 8), ConvertRGB(kGraphicNodeBlack));
}

TEST_F(GraphicNodeTest, CanvasSizeAlphaAndRestoreFollowTheirRules) {
  StartWith(false);
  LumoGraphicNode* node = list->ProvideGraphicAt("made", 0, 0);
  // A node holding no graphic takes a canvas size and fill colour, and Restore then makes a
  // graphic of that size.
  node->SetCanvasSize(5, 6);
  node->SetFillColour(kGraphicNodeGreen);
  EXPECT_NE(node->Restore(), 0u);
  // (4,5) is the last pixel of the 5 by 6 canvas.
  EXPECT_EQ(node->GetPixel(4, 5), ConvertRGB(kGraphicNodeGreen));
  node->SetCanvasSize(9, 9);  // has a graphic: ignored
  EXPECT_EQ(node->Width, 5);
  EXPECT_EQ(node->Height, 6);

  // A factor alone turns blending on without an alpha map.
  node->SetAlphaFactor(10);
  EXPECT_TRUE(node->AlphaBlending);
  EXPECT_FALSE(node->AlphaInfo);
  // Setting a null alpha map turns blending off again.
  node->SetAlpha(nullptr);
  EXPECT_FALSE(node->AlphaBlending);
  // Unload drops the graphic and the size that came with it.
  node->Unload();
  EXPECT_EQ(node->Data, 0u);
  EXPECT_EQ(node->Width, 0);
}

TEST_F(GraphicNodeTest, StoredFieldsKeepAnAlphaFactorOfAByte) {
  StartWith(false);
  // A node on the stack belonging to no list, so only its own fields are saved.
  LumoGraphicNode source;
  source.SetAlphaFactor(128);
  source.SetSourceKeyRange(kGraphicNodeRed, kGraphicNodeGreen);
  source.SetOrigin(-3, 7);
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenNew(16, 1, 0));
  // Lets the stream grow past its first size while the node is written.
  stream.SetGrowth(1024);
  ASSERT_TRUE(source.SaveObject(&stream, 0));
  // Rewind, so the load reads from the start of what was written.
  stream.SetPosition(0);

  // LoadObject builds an object of the stored type; the cast shows it came back as a graphic node.
  LumoObject* loaded = LoadObject(&stream, nullptr);
  auto* node = dynamic_cast<LumoGraphicNode*>(loaded);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->AlphaFactor, 128);
  EXPECT_TRUE(node->AlphaBlending);
  EXPECT_EQ(node->SourceKey.Mode, KeyRange);
  EXPECT_EQ(node->SourceKey.High.Green, 255);
  EXPECT_EQ(node->Left, -3);
  EXPECT_EQ(node->Top, 7);
  // The loaded object is owned by the test and must be destroyed here.
  DestroyObject(loaded);
}

}  // namespace
}  // namespace framework_testing

namespace framework_testing {
namespace {

TEST_F(GraphicNodeTest, ReplacementsWorkInTheRectangleCutToTheGraphic) {
  StartWith(false);
  LumoGraphicNode* node = MakeNode("inks", 6, 4, kGraphicNodeBlack);
  // Red at the far corner (5,3) and at the origin (0,0); every other pixel is black.
  node->SetPixel(5, 3, ConvertRGB(kGraphicNodeRed));
  node->SetPixel(0, 0, ConvertRGB(kGraphicNodeRed));

  // The rectangle runs past the 6 by 4 graphic and is cut to x 3-5 and y 2-3. Inside it, red
  // becomes green and black becomes white.
  node->ReplaceInkAndPaper(3, 2, 10, 10, kGraphicNodeRed, kGraphicNodeGreen, kGraphicNodeBlack, kGraphicNodeWhite);

  EXPECT_EQ(node->GetPixel(5, 3), ConvertRGB(kGraphicNodeGreen));
  EXPECT_EQ(node->GetPixel(3, 2), ConvertRGB(kGraphicNodeWhite));
  EXPECT_EQ(node->GetPixel(2, 2), ConvertRGB(kGraphicNodeBlack));  // outside the rectangle
  EXPECT_EQ(node->GetPixel(0, 0), ConvertRGB(kGraphicNodeRed));

  // The rectangle from (-5,-5) with size 7 is cut to x 0-1 and y 0-1.
  node->ReplacePaper(-5, -5, 7, 7, kGraphicNodeRed, kGraphicNodeMagenta, kGraphicNodeBlack);

  EXPECT_EQ(node->GetPixel(0, 0), ConvertRGB(kGraphicNodeMagenta));
  EXPECT_EQ(node->GetPixel(1, 1), ConvertRGB(kGraphicNodeBlack));
  EXPECT_EQ(node->GetPixel(3, 2), ConvertRGB(kGraphicNodeWhite));  // outside the cut rectangle
  // x = 6 equals the width, so the rectangle is empty once cut.
  node->ReplacePaper(6, 0, 3, 3, kGraphicNodeRed, kGraphicNodeMagenta, kGraphicNodeBlack);  // empty once cut: nothing
}

TEST_F(GraphicNodeTest, SavingWritesPictureFilesAndRefusesWithoutAGraphic) {
  StartWith(false);
  LumoGraphicNode* node = MakeNode("part.bmp", 8, 8, kGraphicNodeRed);
  // Save writes under the name it is given and keeps the node's name.
  EXPECT_TRUE(node->Save("whole.bmp"));
  // Without a file name, SavePart writes to the node's own name, "part.bmp".
  EXPECT_TRUE(node->SavePart(2, 2, 4, 4));
  // SavePartAs also renames the node, and the list's lookup by name follows the new name.
  EXPECT_TRUE(node->SavePartAs("other.bmp", 0, 0, 2, 2));
  EXPECT_STREQ(node->Name, "other.bmp");
  EXPECT_EQ(list->FindByName("other.bmp"), node);
  EXPECT_EQ(list->FindByName("part.bmp"), nullptr);
  for (const char* file : {"whole.bmp", "part.bmp", "other.bmp"}) {
    EXPECT_TRUE(std::ifstream(file).good()) << file;
  }
  // A node holding no graphic can neither save nor print, and no file is created.
  LumoGraphicNode* empty = list->ProvideGraphicAt("empty", 0, 0);
  EXPECT_FALSE(empty->Save("never.bmp"));
  EXPECT_FALSE(empty->Print());
  EXPECT_FALSE(std::ifstream("never.bmp").good());
}

// ---- Assignment ----

std::string Text(const sRGB& colour) {
  // Renders a colour as text so a field comparison can print the values that differ.
  return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," + std::to_string(colour.Blue);
}

std::string Text(const tKeyData& key) {
  // Renders the key mode followed by its low and high colours.
  return std::to_string(key.Mode) + ":" + Text(key.Low) + "-" + Text(key.High);
}

TEST_F(GraphicNodeTest, AnAssignedNodeKeepsItsOwnGraphicAndEachGraphicIsDestroyedOnce) {
  StartWith(false);
  // Graphics that already exist are counted first, so the test checks only the change.
  const int32_t before = LiveGraphicCount();
  LumoGraphicNode* source = MakeNode("source", 3, 2, kGraphicNodeRed);
  LumoGraphicNode* target = MakeNode("target", 5, 4, kGraphicNodeGreen);
  const GraphicHandle sourceGraphic = source->Graphic();
  const GraphicHandle targetGraphic = target->Graphic();
  ASSERT_EQ(LiveGraphicCount(), before + 2);

  // Assign gives the target the source's fields but not its graphic, so the target keeps its own
  // graphic.
  ASSERT_TRUE(target->Assign(source));

  EXPECT_EQ(source->Graphic(), sourceGraphic);
  EXPECT_EQ(target->Graphic(), targetGraphic);
  EXPECT_EQ(target->Width, 5);  // the size of the graphic it holds
  EXPECT_EQ(target->Height, 4);
  EXPECT_EQ(target->parent, nullptr);  // it left its list to be renamed
  EXPECT_EQ(LiveGraphicCount(), before + 2);

  // Destroying the source frees only its own graphic; the target's still holds green.
  DestroyObject(source);
  EXPECT_EQ(LiveGraphicCount(), before + 1);
  EXPECT_EQ(target->GetPixel(4, 3), ConvertRGB(kGraphicNodeGreen));
  DestroyObject(target);
  EXPECT_EQ(LiveGraphicCount(), before);
  // The log has no message about destroying an unknown graphic, so no graphic was destroyed twice.
  EXPECT_EQ(testing_support::ReadDebugLog().find("DestroyGraphic() Unknown graphic specified"), std::string::npos);
}

TEST_F(GraphicNodeTest, AssignmentCopiesTheNodeAndDrawingFieldsOfTheSource) {
  StartWith(false);
  LumoGraphicNode* source = MakeNode("source", 3, 2, kGraphicNodeRed);
  source->Tag = 5;
  source->ID = 6;
  // Every field is set to differ from the target's, so each comparison below can show a change.
  source->SetEmbedded(true);
  source->SetOrigin(-3, 4);
  source->SetSourceKeyRange(kGraphicNodeRed, kGraphicNodeGreen);
  source->SetDestKey(kGraphicNodeMagenta);
  source->SetFillColour(kGraphicNodeGreen);
  source->PenColor = 7;
  source->SetAlphaFactor(90);
  source->SetStretch(true);
  LumoGraphicNode* target = MakeNode("target", 5, 4, kGraphicNodeGreen);
  target->SetTransparent();
  target->SetOrigin(1, 1);

  struct Field {
    const char* name;
    std::function<std::string(const LumoGraphicNode&)> value;
  };
  const Field fields[] = {
      {"name", [](const LumoGraphicNode& node) { return std::string(node.Name); }},
      {"flags", [](const LumoGraphicNode& node) { return std::to_string(node.Flags); }},
      {"tag", [](const LumoGraphicNode& node) { return std::to_string(node.Tag); }},
      {"ID", [](const LumoGraphicNode& node) { return std::to_string(node.ID); }},
      {"origin", [](const LumoGraphicNode& node) { return std::to_string(node.Left) + "," + std::to_string(node.Top); }},
      {"source key", [](const LumoGraphicNode& node) { return Text(node.SourceKey); }},
      {"destination key", [](const LumoGraphicNode& node) { return Text(node.DestKey); }},
      {"fill colour", [](const LumoGraphicNode& node) { return Text(node.FillColor); }},
      {"pen colour", [](const LumoGraphicNode& node) { return std::to_string(node.PenColor); }},
      {"blending",
       [](const LumoGraphicNode& node) {
         // The blending text combines both flags with the factor, so any of the three differing is
         // caught.
         return std::to_string(node.AlphaBlending) + std::to_string(node.AlphaInfo) + "/" +
                std::to_string(node.AlphaFactor);
       }},
      {"stretch", [](const LumoGraphicNode& node) { return std::to_string(node.Stretch); }},
  };
  // Precondition: each field differs before Assign, otherwise an equal result would prove nothing.
  for (const Field& field : fields) {
    ASSERT_NE(field.value(*target), field.value(*source)) << field.name;
  }

  ASSERT_TRUE(target->Assign(source));

  for (const Field& field : fields) {
    EXPECT_EQ(field.value(*target), field.value(*source)) << field.name;
  }
  DestroyObject(target);
}

TEST_F(GraphicNodeTest, ANodeWithoutAGraphicTakesTheSizeAndLoadsTheAlphaMapByName) {
  StartWith(false);
  const std::vector<uint8_t> values(6 * 5, 200);
  // A 6 by 5 map of value 200, saved under "mask" so that it can be loaded by that name.
  AlphaHandle saved = CreateAlpha(6, 5, values.data(), 6, 0, 0);
  ASSERT_TRUE(SaveAlpha(saved, "mask"));
  // The source is named "mask" and holds the saved map.
  LumoGraphicNode* source = MakeNode("mask", 3, 3, kGraphicNodeRed);
  source->SetAlpha(saved);
  LumoGraphicNode* sized = MakeNode("sized", 9, 8, kGraphicNodeRed);
  // The factor turns blending on without an alpha map.
  sized->SetAlphaFactor(10);

  struct Case {
    const char* what;
    LumoGraphicNode* from;
    int32_t width;
    int32_t height;
  };
  // The alpha map's size counts; without one, a node holding no graphic
  // takes the source's size as its canvas size.
  for (const Case& test : {Case{"alpha map", source, 6, 5}, Case{"canvas", sized, 9, 8}}) {
    SCOPED_TRACE(test.what);
    LumoGraphicNode* target = list->ProvideGraphicAt(test.what, 0, 0);
    // Each target holds no graphic, so it takes a size: from the alpha map when there is one (6 by
    // 5), otherwise the source's own size (9 by 8).
    ASSERT_TRUE(target->Assign(test.from));
    EXPECT_EQ(target->Data, 0u);
    EXPECT_EQ(target->Width, test.width);
    EXPECT_EQ(target->Height, test.height);
    EXPECT_EQ(target->AlphaInfo, test.from->AlphaInfo);
    // A map is present exactly when the source has one, and it is a separate copy loaded by name.
    EXPECT_EQ(target->Alpha != nullptr, test.from->AlphaInfo);
    if (target->Alpha != nullptr) {
      EXPECT_NE(target->Alpha, test.from->Alpha);  // a map of its own
    }
    DestroyObject(target);
  }

  // From a node that is no graphic node only the node's fields are taken.
  LumoNode plain;
  plain.SetName("plain");
  plain.Tag = 3;
  LumoGraphicNode* target = MakeNode("target", 4, 4, kGraphicNodeGreen);
  const GraphicHandle graphic = target->Graphic();
  // Assigning from a plain LumoNode takes its name and tag, while the target keeps its graphic and
  // size.
  ASSERT_TRUE(target->Assign(&plain));
  EXPECT_STREQ(target->Name, "plain");
  EXPECT_EQ(target->Tag, 3);
  EXPECT_EQ(target->Graphic(), graphic);
  EXPECT_EQ(target->Width, 4);
  DestroyObject(target);
}

TEST_F(GraphicNodeTest, AssignmentSelectsTheOwnGraphicExactlyWhenTheSourcesIsSelected) {
  platform::DisplayCapabilities capabilities;
  // Page locking is required by the display and switched on in the profile, so Select takes a page
  // lock.
  capabilities.pageLockRequired = true;
  platform::testing::SetDisplayCapabilities(capabilities);
  Profile()["DirectDraw/PageLocking"] = "1";
  StartWith(false);

  struct Case {
    bool sourceSelected;
    bool targetSelected;
  };
  // Every pairing of selected and unselected for the source and the target.
  for (const Case& test : {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(test.sourceSelected) + std::to_string(test.targetSelected));
    LumoGraphicNode* source = MakeNode("source", 3, 3, kGraphicNodeRed);
    LumoGraphicNode* target = MakeNode("target", 4, 4, kGraphicNodeGreen);
    if (test.sourceSelected) {
      source->Select();
      ASSERT_EQ(source->Selection, source->Graphic());
    }
    if (test.targetSelected) {
      target->Select();
    }

    ASSERT_TRUE(target->Assign(source));

    // The target ends up selected exactly when the source was, whatever its own state was before.
    EXPECT_EQ(target->Selection, test.sourceSelected ? target->Graphic() : nullptr);
    // Each surface holds one page lock when the source was selected and none otherwise, so a
    // target that was selected on its own gives its lock up.
    EXPECT_EQ(SurfaceOf(target->Graphic())->PageLockCount(), test.sourceSelected ? 1 : 0);
    EXPECT_EQ(SurfaceOf(source->Graphic())->PageLockCount(), test.sourceSelected ? 1 : 0);
    DestroyObject(target);
    DestroyObject(source);
  }
}

}  // namespace
}  // namespace framework_testing
