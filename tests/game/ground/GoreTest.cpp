#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GroundFixture.h"
#include "base/LumoMemoryStream.h"
#include "game/YGCleanPatch.h"
#include "game/YGGore.h"
#include "game/YGSavedGore.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"
#include "game/YGLevel.h"
#include "runtime/Blend.h"
#include "support/DebugLogReader.h"

namespace ground_testing {
namespace {

using Tree = std::unique_ptr<YGGoreMap, tObjectDestroyer>;

struct Box {
  int32_t x, y, width, height;
  bool operator==(const Box&) const = default;
};
Box BoxOf(const LumoBSPBounds<2, int32_t>& object) {
  return {object.origin.x, object.origin.y, object.size.x, object.size.y};
}

// Every decal of a tree, node by node from the root, first child first.
void CollectDecals(const LumoBSPNode<2, int32_t>* node, std::vector<const YGGore*>& decals) {
  for (const LumoBSPObject<2, int32_t>* object = node->objects; object != nullptr; object = object->next) {
    if (const auto* decal = dynamic_cast<const YGGore*>(object)) {
      decals.push_back(decal);
    }
  }
  for (const LumoBSPNode<2, int32_t>* child : {node->firstChild, node->secondChild}) {
    if (child != nullptr) {
      CollectDecals(child, decals);
    }
  }
}
std::vector<const YGGore*> DecalsOf(const LumoBSPNode<2, int32_t>* root) {
  std::vector<const YGGore*> decals;
  if (root != nullptr) {
    CollectDecals(root, decals);
  }
  return decals;
}

// A gore decal's size for step s of the gore set: 9 x size truncated.
float SizeOfStep(int32_t step) { return (static_cast<float>(step) + 0.5f) / 9.0f; }

TEST_F(GroundTest, ADecalIsCentredOnItsPoint) {
  StartGround(30, 20);
  // Step 5: 21 x 11.
  YGGore decal(7, 100, 50, 1, 0.6f);
  EXPECT_EQ(BoxOf(decal), (Box{90, 45, 21, 11}));
  EXPECT_EQ(decal.Age, 7u);
  EXPECT_EQ(decal.Type, 1);
  // Even sizes and odd ones: the half is rounded toward zero.
  YGGore small(1, -3, 0, 2, 0.0f);  // 11 x 1
  EXPECT_EQ(BoxOf(small), (Box{-8, 0, 11, 1}));
  // A type the set lacks is refused, logged with its arguments.
  EXPECT_ANY_THROW(YGGore(3, 10, 20, 3, 0.5f));
  EXPECT_TRUE(framework_testing::LogHas("(INT) Unhandled exception during YGGore::YGGore(3,10,20,3,0.500000)\n"));
}

TEST_F(GroundTest, GrowingPicksABiggerGraphicAroundTheSameCentre) {
  StartGround(30, 20);
  struct Case {
    float from, by, to;
    bool changed;
    Box box;
  };
  const Case cases[] = {
      // Step 7 (25 x 15) to step 9 (29 x 19), capped at 1.
      {0.8f, 0.5f, 1.0f, true, {100 - 14, 50 - 9, 29, 19}},
      // Step 5 stays step 5: box and answer unchanged.
      {0.6f, 0.01f, 0.61f, false, {90, 45, 21, 11}},
      // Step 0 (11 x 1) to step 4 (19 x 9).
      {0.0f, 0.5f, 0.5f, true, {100 - 9, 50 - 4, 19, 9}},
  };
  for (const Case& test : cases) {
    YGGore decal(1, 100, 50, 1, test.from);
    const Box before = BoxOf(decal);
    EXPECT_EQ(decal.Grow(test.by), test.changed) << test.from;
    EXPECT_FLOAT_EQ(decal.GoreSize, test.to);
    EXPECT_EQ(BoxOf(decal), test.changed ? test.box : before) << test.from;
  }
}

TEST_F(GroundTest, ANewDecalOnAnOldOneGrowsTheOldOneAndWidensItsOwnBox) {
  StartGround(30, 20);
  Tree tree(new YGGoreMap);
  tree->SetSize(1200, 800);
  auto* old = new YGGore(3, 100, 50, 1, SizeOfStep(1));  // 13 x 3 at (94, 49)
  tree->Insert(old);
  YGGore incoming(9, 105, 52, 1, 0.3f);  // step 2: 15 x 5 at (98, 50)
  ASSERT_EQ(BoxOf(incoming), (Box{98, 50, 15, 5}));
  EXPECT_TRUE(tree->NotifyOverlapped(&incoming));
  // The old one: 0.17 + 0.3 is step 4, 19 x 9 around its centre (100, 50).
  EXPECT_EQ(BoxOf(*old), (Box{94 + 6 - 9, 49 + 1 - 4, 19, 9}));
  EXPECT_EQ(old->Age, 9u);
  // The new one reaches over both: from (91, 46) to (113, 55).
  EXPECT_EQ(BoxOf(incoming), (Box{91, 46, 22, 9}));
  // A patch is no decal: it is not merged.
  YGCleanPatch patch(2, 1, 1, 1, 0, 0);
  EXPECT_FALSE(old->OnOverlappedBy(&patch));
}

TEST_F(GroundTest, APatchsBoxReachesFortyPixelsPastItsTiles) {
  StartGround(30, 20);
  struct Case {
    int32_t column, row, columns, rows;
    Box box;
  };
  const Case cases[] = {{3, 2, 1, 1, {80, 40, 120, 120}}, {0, 0, 2, 3, {-40, -40, 160, 200}}};
  for (const Case& test : cases) {
    YGCleanPatch patch(test.column, test.row, test.columns, test.rows, 5, 6);
    EXPECT_EQ(BoxOf(patch), test.box);
    ASSERT_NE(patch.Graphic(), nullptr);
    EXPECT_EQ(patch.Graphic()->Width, test.box.width);
    EXPECT_EQ(patch.SourceA, 5);
    EXPECT_EQ(patch.SourceB, 6);
  }
  // A patch of no tiles has no graphic to make.
  EXPECT_ANY_THROW(YGCleanPatch(0, 0, 0, 1, 0, 0));
  EXPECT_TRUE(framework_testing::LogHas("(INT) Unhandled exception during YGCleanPatch::YGCleanPatch()\n"));
}

// The colour a blend of the decal colour over the ground gives at alpha.
uint32_t Blended(uint32_t ground, const sRGB& decal, uint8_t alpha) {
  GraphicHandle below = CreateGraphic(1, 1, sRGB{});
  GraphicHandle above = CreateGraphic(1, 1, decal);
  SetGraphicPixel(below, 0, 0, ground);
  AlphaHandle map = CreateAlpha(1, 1, &alpha, 1, AlphaKindBytes, kAlphaOriginTopDown);
  LockedGraphic* destination = LockGraphic(below);
  LockedGraphic* source = LockGraphic(above);
  SelectPixelAt(destination, 0, 0);
  SelectPixelAt(source, 0, 0);
  BlendAlpha(destination, source, map, 1, 1);
  UnlockGraphic(source);
  UnlockGraphic(destination);
  const uint32_t result = GetGraphicPixel(below, 0, 0);
  DestroyAlpha(map);
  DestroyGraphic(above);
  DestroyGraphic(below);
  return result;
}

TEST_F(GroundTest, GoreShowsItsDecalOnTheCellAndLeavesTheRestOfTheGround) {
  StartGround(60, 45);
  const std::vector<uint32_t> before = SurfacePixels();
  const int32_t surfaceWidth = ground->Columns * 40;
  // The offsets the level will draw.
  ProgramRandom().SetSeed(777);
  const int32_t offsetX = ProgramRandom().Range(-10, 10);
  const int32_t offsetY = ProgramRandom().Range(-5, 5);
  ProgramRandom().SetSeed(777);
  game->FrameNumber = 41;
  // Cell (20, 40) of the logic: its pixel centre is (410, 405). Step 5 of
  // kind 1: 21 x 11, opaque on its left 10 columns.
  game->AddGore(20, 40, 1, 0.6f);
  const std::vector<const YGGore*> decals = DecalsOf(GoreMap);
  ASSERT_EQ(decals.size(), 1u);
  const Box box{410 + offsetX - 10, 405 + offsetY - 5, 21, 11};
  EXPECT_EQ(BoxOf(*decals[0]), box);
  EXPECT_EQ(decals[0]->Age, 41u);
  EXPECT_TRUE(GoreMap->PendingPatches.empty());
  EXPECT_EQ(GoreMap->CurrentPatch, nullptr);
  const std::vector<uint32_t> after = SurfacePixels();
  for (int32_t y = 0; y < ground->Rows * 40; ++y) {
    for (int32_t x = 0; x < surfaceWidth; ++x) {
      const size_t index = static_cast<size_t>(y) * surfaceWidth + x;
      const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      uint32_t expected = before[index];
      if (inside && x < box.x + 10) {
        expected = Blended(before[index], kBlendedGore, 255);
      }
      ASSERT_EQ(after[index], expected) << x << "," << y;
    }
  }
  // On the screen too, once the frame is shown.
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Presented(box.x, box.y), after[static_cast<size_t>(box.y) * surfaceWidth + box.x]);
  EXPECT_NE(Presented(box.x, box.y), before[static_cast<size_t>(box.y) * surfaceWidth + box.x]);
}

// A building mended whole again takes its debris off the ground: the debris
// decals whose middles lie on its footprint, one row lower, go and the
// ground there is as it was; blood, and debris by another building, stay.
TEST_F(GroundTest, AMendedBuildingTakesItsDebrisOffTheGround) {
  StartGround(60, 45);
  std::unique_ptr<ThingInfo, tObjectDestroyer> building(CreateThingInfo(20, 40, 0, 0, 0, "Building"));
  ASSERT_NE(building, nullptr);
  building->Ground.reset(new GroundMap);
  building->Ground->AddPoint(0, 0, 0);
  building->Ground->AddPoint(0, 1, 0);
  game->AddGore(40, 20, 1, 0.6f);  // blood
  game->AddGore(30, 30, 2, 0.6f);  // another building's debris
  const std::vector<uint32_t> before = SurfacePixels();
  game->AddGore(20, 41, 2, 0.6f);
  game->AddGore(21, 41, 2, 0.3f);
  ASSERT_FALSE(SurfacePixels() == before);
  game->ClearDebrisOf(*building);
  const std::vector<const YGGore*> left = DecalsOf(GoreMap);
  ASSERT_EQ(left.size(), 2u);
  for (const YGGore* decal : left) {
    EXPECT_TRUE(decal->Type == 1 || decal->X() > 500) << decal->Type << " at " << decal->X();
  }
  EXPECT_TRUE(SurfacePixels() == before);
}

TEST_F(GroundTest, AKeyedDecalLeavesItsTransparentPixelsOut) {
  StartGround(60, 45);
  const std::vector<uint32_t> before = SurfacePixels();
  const int32_t surfaceWidth = ground->Columns * 40;
  ProgramRandom().SetSeed(5);
  const int32_t offsetX = ProgramRandom().Range(-10, 10);
  const int32_t offsetY = ProgramRandom().Range(-5, 5);
  ProgramRandom().SetSeed(5);
  game->AddGore(30, 30, 2, 0.0f + 1e-6f);  // step 0 of kind 2: 11 x 1
  const int32_t left = 610 + offsetX - 5;
  const int32_t top = 305 + offsetY;
  for (int32_t x = left - 1; x <= left + 11; ++x) {
    const size_t index = static_cast<size_t>(top) * surfaceWidth + x;
    const bool decal = x >= left && x < left + 10;
    EXPECT_EQ(SurfacePixel(x, top), decal ? ConvertRGB(kKeyedGore) : before[index]) << x;
  }
}

TEST_F(GroundTest, GoreOfNoAmountMakesNothing) {
  StartGround(30, 20);
  const std::vector<uint32_t> before = SurfacePixels();
  for (const float amount : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    game->AddGore(10, 10, 1, amount);
  }
  EXPECT_TRUE(DecalsOf(GoreMap).empty());
  EXPECT_TRUE(SurfacePixels() == before);
}

TEST_F(GroundTest, GoreWhoseGraphicIsEmptyLeavesNoDecal) {
  StartGround(30, 20);
  // A set whose graphics were never made: every step is 0 x 0.
  // The set goes first, as the fixture's does.
  std::vector<std::unique_ptr<LumoGraphicNode, tObjectDestroyer>> graphics;
  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> empty(new YGGoreResourceSet(1));
  for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
    graphics.emplace_back(new LumoGraphicNode);
    empty->Append(new YGGoreResource(graphics.back().get()));
  }
  YGGoreResourceSet* made = GoreResourceSet;
  GoreResourceSet = empty.get();
  const std::vector<uint32_t> before = SurfacePixels();
  for (int32_t hurt = 0; hurt < 20; ++hurt) {
    game->AddGore(10, 10, 1, 0.05f * static_cast<float>(hurt + 1));
  }
  GoreResourceSet = made;
  EXPECT_TRUE(DecalsOf(GoreMap).empty());
  EXPECT_TRUE(SurfacePixels() == before);
}

// A logic larger than its tile map splashes past the map's edges.
TEST_F(GroundTest, GoreOffTheMapRedrawsNoGroundAndLogsNothing) {
  StartGround(30, 20);  // 60 x 80 logic cells
  const std::vector<uint32_t> before = SurfacePixels();
  struct Case {
    const char* what;
    int32_t cellX, cellY;
  };
  const Case cases[] = {{"right of the map", 65, 10},
                        {"below the map", 10, 90},
                        {"left of the map", -5, 10},
                        {"above the map", 10, -5},
                        {"past a corner", 100, 100}};
  for (const Case& test : cases) {
    game->AddGore(test.cellX, test.cellY, 1, 0.6f);
    EXPECT_FALSE(framework_testing::LogHas("cleanpatch")) << test.what;
  }
  EXPECT_TRUE(SurfacePixels() == before);
}

TEST_F(GroundTest, GoreAcrossTheMapsCornerRedrawsTheTileOnTheMap) {
  StartGround(30, 20);
  const std::vector<uint32_t> before = SurfacePixels();
  const int32_t surfaceWidth = ground->Columns * 40;
  // A seed whose offsets put the 21 x 11 decal of cell (0, 0) across the
  // top-left corner, its opaque part over pixel (0, 0).
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t seed = 1;
  for (;; ++seed) {
    ProgramRandom().SetSeed(seed);
    offsetX = ProgramRandom().Range(-10, 10);
    offsetY = ProgramRandom().Range(-5, 5);
    if (offsetX < 0 && offsetX > -10 && offsetY < 0) {
      break;
    }
  }
  ProgramRandom().SetSeed(seed);
  game->AddGore(0, 0, 1, 0.6f);
  EXPECT_FALSE(framework_testing::LogHas("cleanpatch"));
  EXPECT_EQ(SurfacePixel(0, 0), Blended(before[0], kBlendedGore, 255));
  // Past the decal the corner tile shows its ground again.
  const int32_t clear = 10 + offsetX;
  EXPECT_EQ(SurfacePixel(clear, 0), before[static_cast<size_t>(clear)]);
  EXPECT_EQ(SurfacePixel(0, 11 + offsetY), before[static_cast<size_t>(11 + offsetY) * surfaceWidth]);
}

TEST_F(GroundTest, GoreOnTheMapWithoutTilesStillReportsThePatch) {
  StartGround(30, 20);
  YGLevel* loader = LevelLoader;
  LevelLoader = nullptr;  // no tile set: the patch cannot be made
  game->AddGore(10, 10, 1, 0.6f);
  LevelLoader = loader;
  EXPECT_TRUE(framework_testing::LogHas("(INT) Couldn't create cleanpatch"));
}

TEST_F(GroundTest, ASecondSplashOnTheFirstMakesItBigger) {
  StartGround(60, 45);
  // 27 x 17: two splashes on one cell overlap whatever their offsets.
  game->AddGore(20, 40, 1, 0.9f);
  game->AddGore(20, 40, 1, 0.05f);
  const std::vector<const YGGore*> decals = DecalsOf(GoreMap);
  ASSERT_EQ(decals.size(), 1u);
  EXPECT_FLOAT_EQ(decals[0]->GoreSize, 0.95f);
  // Grown and moved: still in a node whose box holds it.
  ASSERT_NE(decals[0]->node, nullptr);
  using Bounds = LumoBSPBounds<2, int32_t>;
  EXPECT_TRUE(Bounds::IsInside(*decals[0], *decals[0]->node));
}

// Every splash and every scroll step takes a clean patch of the ground: in
// steady play, with its fights and its scrolling, the patches take the
// graphics of the finished ones again and make none (the log, which keeps a
// line for each graphic made, stays quiet).
TEST_F(GroundTest, SplashesAndScrollsMakeNoNewGraphic) {
  Profile()["Debug/Level"] = "1";
  StartGround(60, 45);
  ground->SetViewPosition(20 * 40, 15 * 40);
  // The view's first column and row of logic cells: 40 and 60.
  game->AddGore(44, 70, 1, 0.6f);
  ground->Pan(1, 1);
  ground->Pan(-1, -1);
  const auto made = [] {
    const std::string log = testing_support::ReadDebugLog();
    size_t count = 0;
    for (size_t at = log.find("Graphic created"); at != std::string::npos; at = log.find("Graphic created", at + 1)) {
      ++count;
    }
    return count;
  };
  const size_t madeBefore = made();
  ASSERT_GT(madeBefore, 0u);
  for (int32_t step = 0; step < 24; ++step) {
    game->AddGore(44 + (step * 7) % 26, 66 + (step * 5) % 30, 1 + step % 2, 0.1f + 0.03f * static_cast<float>(step));
    ground->Pan(step % 2 == 0 ? 1 : -1, step % 4 == 0 ? 1 : step % 4 == 2 ? -1 : 0);
  }
  EXPECT_EQ(made(), madeBefore);
  EXPECT_FALSE(DecalsOf(GoreMap).empty());
}

TEST_F(GroundTest, GoreSwitchedOffAndOnInTheMenuTakesTheDecalsAwayAndStartsAgain) {
  StartGround(60, 45);
  const std::vector<uint32_t> clean = SurfacePixels();
  game->AddGore(20, 40, 1, 0.6f);
  ASSERT_FALSE(SurfacePixels() == clean);
  recording->gore = false;
  game->OnContinue();
  EXPECT_EQ(game->GoreTree, nullptr);
  EXPECT_EQ(GoreMap, nullptr);
  EXPECT_TRUE(SurfacePixels() == clean);
  game->AddGore(20, 40, 1, 0.6f);
  EXPECT_TRUE(SurfacePixels() == clean);

  recording->gore = true;
  game->OnContinue();
  ASSERT_NE(game->GoreTree, nullptr);
  EXPECT_EQ(GoreMap, game->GoreTree.get());
  EXPECT_EQ(BoxOf(*GoreMap), (Box{0, 0, 60 * 40, 45 * 40}));
  EXPECT_TRUE(DecalsOf(GoreMap).empty());
}

TEST_F(GroundTest, AGameStartedWithGoreOffHasNoGoreTree) {
  StartGround(30, 20, [](RecordingLevel& level) { level.gore = false; });
  EXPECT_EQ(game->GoreTree, nullptr);
  EXPECT_EQ(GoreMap, nullptr);
}

// ---- The stored tree ----

std::vector<uint8_t> Save(LumoObject& object) {
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenNew(16, 1, 0));
  EXPECT_EQ(stream.SetGrowth(64), 64u);
  EXPECT_TRUE(object.SaveObject(&stream, 0));
  return std::vector<uint8_t>(stream.buffer, stream.buffer + stream.position);
}

std::unique_ptr<LumoObject, tObjectDestroyer> Load(std::vector<uint8_t> bytes) {
  bytes.push_back(0);
  LumoMemoryStream stream;
  EXPECT_TRUE(stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size() - 1), 1, 0));
  return std::unique_ptr<LumoObject, tObjectDestroyer>(LoadObject(&stream, nullptr));
}

TEST_F(GroundTest, TheGoreTreeSavesAndLoadsBackEqual) {
  StartGround(60, 45);
  game->AddGore(5, 5, 1, 0.2f);
  game->AddGore(50, 100, 2, 0.9f);
  game->AddGore(100, 150, 1, 0.5f);
  game->AddGore(100, 150, 2, 0.1f);
  const std::vector<const YGGore*> decals = DecalsOf(GoreMap);
  ASSERT_EQ(decals.size(), 3u);

  auto loaded = Load(Save(*GoreMap));
  auto* tree = dynamic_cast<YGGoreMap*>(loaded.get());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(BoxOf(*tree), BoxOf(*GoreMap));
  const std::vector<const YGGore*> copies = DecalsOf(tree);
  ASSERT_EQ(copies.size(), decals.size());
  for (size_t index = 0; index < decals.size(); ++index) {
    EXPECT_EQ(BoxOf(*copies[index]), BoxOf(*decals[index]));
    EXPECT_EQ(copies[index]->Age, decals[index]->Age);
    EXPECT_EQ(copies[index]->GoreSize, decals[index]->GoreSize);
    EXPECT_EQ(copies[index]->Type, decals[index]->Type);
    EXPECT_EQ(copies[index]->Graphic(), decals[index]->Graphic());
    EXPECT_EQ(copies[index]->node->GetClassName(), decals[index]->node->GetClassName());
  }
  EXPECT_EQ(tree->GetStatistic(BSPStatisticNodes), GoreMap->GetStatistic(BSPStatisticNodes));
}

TEST_F(GroundTest, ADecalOfATypeTheSetLacksFailsItsLoad) {
  StartGround(30, 20);
  Tree tree(new YGGoreMap);
  tree->SetSize(1200, 800);
  auto* decal = new YGGore(1, 100, 100, 2, 0.5f);
  tree->Insert(decal);
  decal->SetType(3);  // the set holds kinds 1 and 2
  const std::vector<uint8_t> bytes = Save(*tree);
  EXPECT_EQ(Load(bytes), nullptr);
  // And with no gore set at all.
  decal->SetType(2);
  const std::vector<uint8_t> good = Save(*tree);
  EXPECT_NE(Load(good), nullptr);
  GoreResourceSet = nullptr;
  EXPECT_EQ(Load(good), nullptr);
  GoreResourceSet = goreSet.get();
}


// ---- The decals a save game keeps ----

// Blood and debris put on the ground, overlapping (some merged and grown,
// some only touching, so the order they are drawn in shows), a view moved
// over them: the decals written as a save writes them and read back into a
// fresh tree of a level whose ground is clean give the same decals in the
// same places and the same ground, pixel for pixel.
TEST_F(GroundTest, SavedDecalsPutBackGiveTheSameGround) {
  StartGround(60, 45);
  ground->SetViewPosition(5 * 40, 10 * 40);
  const std::vector<uint32_t> clean = SurfacePixels();
  ProgramRandom().SetSeed(31);
  for (int32_t step = 0; step < 40; ++step) {
    game->AddGore(14 + (step * 7) % 24, 45 + (step * 5) % 40, 1 + step % 2, 0.1f + 0.02f * static_cast<float>(step));
  }
  game->AddGore(20, 60, 1, 0.9f);
  game->AddGore(21, 61, 2, 0.9f);
  const std::vector<uint32_t> bloody = SurfacePixels();
  ASSERT_FALSE(bloody == clean);
  const std::vector<saved_gore::Decal> saved = saved_gore::Collect(GoreMap);
  ASSERT_GT(saved.size(), 10u);
  const std::vector<uint8_t> member = saved_gore::Encode(saved);
  EXPECT_EQ(member.size(), 8 + saved.size() * saved_gore::kDecalBytes);

  // Gore off and on again: a new, empty tree, the ground clean.
  recording->gore = false;
  game->OnContinue();
  recording->gore = true;
  game->OnContinue();
  ASSERT_TRUE(SurfacePixels() == clean);

  std::vector<saved_gore::Decal> read;
  ASSERT_TRUE(saved_gore::Decode(member.data(), static_cast<uint32_t>(member.size()), "ground", read));
  EXPECT_EQ(read, saved);
  game->RestoreGore(read);
  EXPECT_EQ(saved_gore::Collect(GoreMap), saved);
  EXPECT_TRUE(SurfacePixels() == bloody);
  EXPECT_EQ(GoreMap->GetStatistic(BSPStatisticObjects), static_cast<int32_t>(saved.size()));

  // A decal the set has no graphic of that size for leaves the ground as
  // it is: nothing of the member goes on it.
  recording->gore = false;
  game->OnContinue();
  recording->gore = true;
  game->OnContinue();
  std::vector<saved_gore::Decal> strange = read;
  strange.back().Width += 1;
  game->RestoreGore(strange);
  EXPECT_TRUE(DecalsOf(GoreMap).empty());
  EXPECT_TRUE(SurfacePixels() == clean);
  EXPECT_TRUE(framework_testing::LogHas("the saved gore is left out"));
}

// A member damaged anywhere is refused whole, with a line naming the save.
TEST_F(GroundTest, ADamagedGoreMemberIsRefusedWhole) {
  StartGround(30, 20);
  const std::vector<saved_gore::Decal> decals = {{100, 50, 21, 11, 3, 0.6f, 1}, {300, 200, 13, 3, 4, 0.15f, 2}};
  const std::vector<uint8_t> good = saved_gore::Encode(decals);
  const auto word = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (size_t index = 0; index < 4; ++index) {
      bytes[at + index] = static_cast<uint8_t>(value >> (8 * index));
    }
    return bytes;
  };
  const size_t second = 8 + saved_gore::kDecalBytes;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  const Case cases[] = {
      {"empty", {}, "is cut short"},
      {"cut in its head", std::vector<uint8_t>(good.begin(), good.begin() + 6), "is cut short"},
      {"cut in a decal", std::vector<uint8_t>(good.begin(), good.end() - 3), "counts 2 decals"},
      {"a byte too many", [&] { auto bytes = good; bytes.push_back(0); return bytes; }(), "counts 2 decals"},
      {"a later version", word(0, 2), "of version 2"},
      {"too many decals", word(4, saved_gore::kMaxDecals + 1), "counts 65537 decals"},
      {"a count beyond its bytes", word(4, 3), "counts 3 decals"},
      {"no width", word(second + 8, 0), "Decal 1 of the gore"},
      {"too high", word(second + 12, saved_gore::kMaxExtent + 1), "Decal 1 of the gore"},
      {"far off the map", word(second, 0x7FFFFFF0u), "Decal 1 of the gore"},
      {"a size that is no number", word(second + 20, 0x7FC00000u), "Decal 1 of the gore"},
      {"a size above 1", word(second + 20, 0x40000000u), "Decal 1 of the gore"},
      {"type 0", word(second + 24, 0), "Decal 1 of the gore"},
      {"a type beyond a short", word(second + 24, 0x10001u), "Decal 1 of the gore"},
      {"a type no set holds", word(second + 24, YGGoreResourceSet::kMaxKinds + 1), "Decal 1 of the gore"},
  };
  for (const Case& test : cases) {
    std::vector<saved_gore::Decal> read = {decals[0]};
    EXPECT_FALSE(saved_gore::Decode(test.bytes.data(), static_cast<uint32_t>(test.bytes.size()), "slot9", read))
        << test.what;
    EXPECT_TRUE(read.empty()) << test.what;
    EXPECT_TRUE(framework_testing::LogHas(test.logged)) << test.what;
  }
  EXPECT_TRUE(framework_testing::LogHas("of game slot9 "));
  std::vector<saved_gore::Decal> read;
  EXPECT_TRUE(saved_gore::Decode(good.data(), static_cast<uint32_t>(good.size()), "slot9", read));
  EXPECT_EQ(read, decals);
}

}  // namespace
}  // namespace ground_testing
