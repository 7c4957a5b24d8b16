// The pub markers: the players' emblems laid on the ground in front of
// their pubs' doors, blended into the ground's tile pictures and taken away
// again pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGEventListener.h"
#include "game/YGLevel.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGTileSet.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGPubMarkerInfo.h"
#include "game/interface/YGPubMarkers.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/MoveInfo.h"
#include "runtime/Graphics.h"

namespace interface_testing {
namespace {

using input_testing::Placed;

constexpr sRGB kFirstEmblem{220, 20, 20};
constexpr sRGB kSecondEmblem{20, 20, 220};
constexpr int32_t kTile = YGPubMarkers::kTileSize;

// A rectangle of map cells.
struct Cells {
  int32_t column, row, columns, rows;
};

// The decal's top-left on the ground for a pub's cell and kind.
void DecalCorner(int32_t x, int32_t y, int32_t kind, int32_t& left, int32_t& top) {
  left = (x - (kind == 1 ? 4 : 3)) * 20;
  top = (y + 1) * 10;
}

// The blend of a decal pixel over a ground pixel, weight 110 of 255.
uint32_t Blended(uint32_t source, uint32_t ground) {
  uint32_t sourceRed = 0, sourceGreen = 0, sourceBlue = 0, red = 0, green = 0, blue = 0;
  GetRGB(source, sourceRed, sourceGreen, sourceBlue);
  GetRGB(ground, red, green, blue);
  auto mix = [](uint32_t s, uint32_t d) { return (s * 110 + d * 145) >> 8; };
  return GetColor(mix(sourceRed, red), mix(sourceGreen, green), mix(sourceBlue, blue));
}

class PubMarkerTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    firstEmblem = MakeEmblem(98, kFirstEmblem);
    secondEmblem = MakeEmblem(98, kSecondEmblem);
  }

  void TearDown() override {
    if (PubMarkers() != nullptr) {
      for (int32_t player = 0; player < YGPubMarkers::kPlayerSlots; ++player) {
        PubMarkers()->EnablePlayer(player, nullptr);
      }
    }
    emblems.clear();
    InterfaceTest::TearDown();
  }

  LumoGraphicNode* MakeEmblem(int32_t side, const sRGB& colour) {
    emblems.emplace_back(new LumoGraphicNode);
    emblems.back()->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(side, side, colour)));
    return emblems.back().get();
  }

  // An emblem of two colours: the left half one, the right half the other.
  LumoGraphicNode* MakeHalvedEmblem(const sRGB& left, const sRGB& right) {
    LumoGraphicNode* emblem = MakeEmblem(98, left);
    for (int32_t y = 0; y < 98; ++y) {
      for (int32_t x = 49; x < 98; ++x) {
        SetGraphicPixel(emblem->Graphic(), x, y, GetColor(right.Red, right.Green, right.Blue));
      }
    }
    return emblem;
  }

  static YGPubMarkers& Markers() { return *PubMarkers(); }

  // Plays the level with every cell of the rectangles on a tile picture of
  // its own (a pattern that differs from pixel to pixel and tile to tile),
  // or, shared, all of them on one such picture, as a level's ground of one
  // kind is; the other cells have no tile. The emblems given before are
  // prepared.
  void PlayOnGround(const std::vector<Cells>& grounds, const std::vector<Placed>& things = {},
                    bool shared = false) {
    ASSERT_NE(PubMarkers(), nullptr);
    editLevel = [grounds, shared](tLevelArchive& level) {
      level.Tiles.resize(1);
      for (const Cells& ground : grounds) {
        for (int32_t row = std::max(ground.row, 0); row < std::min(ground.row + ground.rows, kRows);
             ++row) {
          for (int32_t column = std::max(ground.column, 0);
               column < std::min(ground.column + ground.columns, kColumns); ++column) {
            uint16_t& cell =
                level.Cells[static_cast<size_t>(row) * kColumns + static_cast<size_t>(column)];
            if (cell != 0) {
              continue;
            }
            if (shared && level.Tiles.size() > 1) {
              cell = 1;
              continue;
            }
            const auto number = static_cast<uint16_t>(level.Tiles.size());
            tPicture tile = tPicture::Filled(kTile, kTile, sRGB{});
            for (int32_t y = 0; y < kTile; ++y) {
              for (int32_t x = 0; x < kTile; ++x) {
                tile.Pixels[static_cast<size_t>(y) * kTile + x] =
                    sRGB{static_cast<uint8_t>(number * 37), static_cast<uint8_t>(x * 6),
                         static_cast<uint8_t>(y * 6)};
              }
            }
            level.Tiles.push_back(tile);
            cell = number;
          }
        }
      }
    };
    Play(things);
  }

  // The pixel of the ground picture at a pixel of the map; 0 where the cell
  // has no tile.
  static uint32_t Ground(int32_t x, int32_t y) {
    YGTileGraphic* graphic = TileLayer->TileGraphic;
    const int32_t number = graphic->TileAt(x / kTile, y / kTile);
    LumoGraphicNode* tile = number != 0 ? LevelLoader->TileSet->GetTile(number) : nullptr;
    return tile != nullptr ? GetGraphicPixel(tile->Graphic(), x % kTile, y % kTile) : 0;
  }

  // The pixels of a map cell's ground picture; none where it has no tile.
  static std::vector<uint32_t> CellPixels(int32_t column, int32_t row) {
    std::vector<uint32_t> pixels;
    const int32_t number = TileLayer->TileGraphic->TileAt(column, row);
    LumoGraphicNode* tile = number != 0 ? LevelLoader->TileSet->GetTile(number) : nullptr;
    for (int32_t y = 0; tile != nullptr && y < kTile; ++y) {
      for (int32_t x = 0; x < kTile; ++x) {
        pixels.push_back(GetGraphicPixel(tile->Graphic(), x, y));
      }
    }
    return pixels;
  }

  // The whole ground as the map's cells show it, cell by cell.
  static std::vector<std::vector<uint32_t>> AllTiles() {
    std::vector<std::vector<uint32_t>> cells;
    for (int32_t row = 0; row < kRows; ++row) {
      for (int32_t column = 0; column < kColumns; ++column) {
        cells.push_back(CellPixels(column, row));
      }
    }
    return cells;
  }

  // Every map cell's tile number.
  static std::vector<int32_t> TileNumbers() {
    std::vector<int32_t> numbers;
    for (int32_t row = 0; row < kRows; ++row) {
      for (int32_t column = 0; column < kColumns; ++column) {
        numbers.push_back(TileLayer->TileGraphic->TileAt(column, row));
      }
    }
    return numbers;
  }

  // The shown ground (the tile graphic's surface), drawn anew from the map.
  static std::vector<uint32_t> ShownAfterRedraw() {
    YGTileGraphic* graphic = TileLayer->TileGraphic;
    graphic->Redraw();
    int32_t width = 0, height = 0;
    GetGraphicSize(graphic->Surface()->Graphic(), width, height);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        pixels.push_back(GetGraphicPixel(graphic->Surface()->Graphic(), x, y));
      }
    }
    return pixels;
  }

  // The pixel of the shown ground (the tile graphic's surface) at a pixel of
  // the map, which must be held.
  static uint32_t Shown(int32_t x, int32_t y) {
    YGTileGraphic* graphic = TileLayer->TileGraphic;
    return GetGraphicPixel(graphic->Surface()->Graphic(), x - graphic->TileLeft * kTile,
                           y - graphic->TileTop * kTile);
  }

  LumoGraphicNode* firstEmblem = nullptr;
  LumoGraphicNode* secondEmblem = nullptr;
  std::vector<std::unique_ptr<LumoGraphicNode, tObjectDestroyer>> emblems;
};

// A pub in the middle of the map, where the view shows it.
constexpr int32_t kPubX = 60;
constexpr int32_t kPubY = 110;
const Cells kMiddle{25, 25, 10, 6};

struct KindCase {
  int32_t kind;
  bool marks;
  // The emblem's half that the diamond's top corner shows: the emblem's
  // top-left corner for the first decal, its top-right for the second; the
  // bottom corner shows the other half.
  bool topShowsLeftHalf = false;
};

class PubMarkerKindTest : public PubMarkerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PubMarkerKindTest, KindsOneAndSevenBlendTheirOwnDecalAtTheirDoor) {
  const KindCase kind = GetParam();
  LumoGraphicNode* emblem = MakeHalvedEmblem(kFirstEmblem, kSecondEmblem);
  Markers().EnablePlayer(1, emblem);
  PlayOnGround({kMiddle});
  ASSERT_TRUE(Markers().HasDecals(1));
  const auto before = AllTiles();
  int32_t left = 0, top = 0;
  DecalCorner(kPubX, kPubY, kind.kind == 7 ? 7 : 1, left, top);
  // The diamond's top and bottom corners are coloured; the decal's own
  // corners are not.
  const uint32_t topCorner = Ground(left + 77, top);
  const uint32_t bottomCorner = Ground(left + 77, top + 77);
  const uint32_t outside = Ground(left + 5, top + 1);

  Markers().AddMarker(kPubX, kPubY, 1, kind.kind);

  if (!kind.marks) {
    EXPECT_EQ(Markers().Count, 0);
    EXPECT_EQ(AllTiles(), before);
    return;
  }
  ASSERT_EQ(Markers().Count, 1);
  const uint32_t leftHalf = GetGraphicPixel(emblem->Graphic(), 0, 0);
  const uint32_t rightHalf = GetGraphicPixel(emblem->Graphic(), 97, 0);
  ASSERT_NE(leftHalf, rightHalf);
  EXPECT_EQ(Ground(left + 77, top), Blended(kind.topShowsLeftHalf ? leftHalf : rightHalf, topCorner));
  EXPECT_EQ(Ground(left + 77, top + 77),
            Blended(kind.topShowsLeftHalf ? rightHalf : leftHalf, bottomCorner));
  EXPECT_EQ(Ground(left + 5, top + 1), outside);
  // The shown ground was drawn again.
  EXPECT_EQ(Shown(left + 77, top), Ground(left + 77, top));
  EXPECT_EQ(Shown(left + 77, top + 77), Ground(left + 77, top + 77));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PubMarkerKindTest,
                         ::testing::Values(KindCase{1, true, true}, KindCase{7, true, false},
                                           KindCase{0, false}, KindCase{3, false},
                                           KindCase{6, false}));

// A level's ground of one kind shows one tile picture in many cells: a
// marker changes only the cells under it, through copies of their tile, and
// taking it away gives them their own tile back.
TEST_F(PubMarkerTest, OnASharedTileAMarkerChangesOnlyTheCellsUnderIt) {
  Markers().EnablePlayer(1, firstEmblem);
  PlayOnGround({kMiddle}, {}, true);
  const auto bare = AllTiles();
  const std::vector<int32_t> bareNumbers = TileNumbers();
  const std::vector<uint32_t> bareShown = ShownAfterRedraw();
  ASSERT_EQ(TileLayer->TileGraphic->TileAt(kMiddle.column, kMiddle.row), 1);
  ASSERT_EQ(TileLayer->TileGraphic->TileAt(kMiddle.column + 9, kMiddle.row + 5), 1);

  Markers().AddMarker(kPubX, kPubY, 1, 1);
  ASSERT_EQ(Markers().Count, 1);
  int32_t left = 0, top = 0;
  DecalCorner(kPubX, kPubY, 1, left, top);
  int32_t changed = 0;
  for (int32_t row = kMiddle.row; row < kMiddle.row + kMiddle.rows; ++row) {
    for (int32_t column = kMiddle.column; column < kMiddle.column + kMiddle.columns; ++column) {
      const bool under = column * kTile < left + 156 && (column + 1) * kTile > left &&
                         row * kTile < top + 78 && (row + 1) * kTile > top;
      const size_t cell = static_cast<size_t>(row) * kColumns + static_cast<size_t>(column);
      if (!under) {
        EXPECT_EQ(CellPixels(column, row), bare[cell]) << column << "," << row;
        EXPECT_EQ(TileLayer->TileGraphic->TileAt(column, row), 1) << column << "," << row;
      } else if (CellPixels(column, row) != bare[cell]) {
        ++changed;
      }
    }
  }
  EXPECT_GE(changed, 6);
  // The shown ground, drawn anew, differs only under the marker.
  const std::vector<uint32_t> markedShown = ShownAfterRedraw();
  EXPECT_EQ(Shown(left + 77, top), Ground(left + 77, top));
  EXPECT_EQ(Shown(kMiddle.column * kTile, kMiddle.row * kTile),
            bare[static_cast<size_t>(kMiddle.row) * kColumns + kMiddle.column][0]);

  Markers().RemoveMarker(kPubX, kPubY, 1);
  EXPECT_EQ(AllTiles(), bare);
  EXPECT_EQ(TileNumbers(), bareNumbers);
  EXPECT_EQ(ShownAfterRedraw(), bareShown);
  EXPECT_NE(markedShown, bareShown);
}

TEST_F(PubMarkerTest, TheSameCellTwiceAddsOneMarker) {
  Markers().EnablePlayer(1, firstEmblem);
  PlayOnGround({kMiddle});
  Markers().AddMarker(kPubX, kPubY, 1, 1);
  const auto once = AllTiles();
  Markers().AddMarker(kPubX, kPubY, 1, 1);
  Markers().AddMarker(kPubX, kPubY, 1, 7);
  EXPECT_EQ(Markers().Count, 1);
  EXPECT_EQ(AllTiles(), once);
}

// On tiles of their own and on one tile that every cell shares.
class PubMarkerOverlapTest : public PubMarkerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PubMarkerOverlapTest, RemovingPutsTheGroundBackExactlyUnderOverlappingMarkers) {
  Markers().EnablePlayer(1, firstEmblem);
  Markers().EnablePlayer(2, secondEmblem);
  PlayOnGround({kMiddle}, {}, GetParam());
  const std::vector<int32_t> bareNumbers = TileNumbers();
  const auto bare = AllTiles();
  // The second player's marker alone.
  Markers().AddMarker(kPubX + 2, kPubY + 2, 2, 7);
  const auto secondAlone = AllTiles();
  Markers().RemoveMarker(kPubX + 2, kPubY + 2, 2);
  EXPECT_EQ(AllTiles(), bare);

  // The first under the second, then the first taken away: the second
  // stays as it was drawn alone.
  Markers().AddMarker(kPubX, kPubY, 1, 1);
  Markers().AddMarker(kPubX + 2, kPubY + 2, 2, 7);
  Markers().RemoveMarker(kPubX, kPubY, 1);
  EXPECT_EQ(AllTiles(), secondAlone);
  EXPECT_EQ(Markers().Count, 1);
  // Another player's cell or a cell without a marker changes nothing.
  Markers().RemoveMarker(kPubX + 2, kPubY + 2, 1);
  Markers().RemoveMarker(kPubX, kPubY, 2);
  EXPECT_EQ(AllTiles(), secondAlone);
  Markers().RemoveMarker(kPubX + 2, kPubY + 2, 2);
  EXPECT_EQ(AllTiles(), bare);
  EXPECT_EQ(TileNumbers(), bareNumbers);
  EXPECT_EQ(Markers().Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Grounds, PubMarkerOverlapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SharedTile" : "OwnTiles";
                         });

struct EdgeCase {
  const char* name;
  int32_t x, y, kind;
};

class PubMarkerEdgeTest : public PubMarkerTest, public ::testing::WithParamInterface<EdgeCase> {};

// Under the sanitizers a read or write past a tile or the map would fail the
// test; the ground is blended only where it lies on the map.
TEST_P(PubMarkerEdgeTest, PubsAtTheMapsEdgesBlendOnlyTheGroundThatIsThere) {
  const EdgeCase pub = GetParam();
  Markers().EnablePlayer(1, firstEmblem);
  PlayOnGround({{0, 0, 6, 4}, {54, 0, 6, 4}, {0, 36, 6, 4}, {54, 36, 6, 4}, {27, 36, 6, 4}});
  const auto bare = AllTiles();
  const std::vector<int32_t> bareNumbers = TileNumbers();

  Markers().AddMarker(pub.x, pub.y, 1, pub.kind);
  ASSERT_EQ(Markers().Count, 1) << pub.name;
  int32_t left = 0, top = 0;
  DecalCorner(pub.x, pub.y, pub.kind, left, top);
  EXPECT_NE(AllTiles(), bare) << pub.name;
  Markers().RemoveMarker(pub.x, pub.y, 1);
  EXPECT_EQ(AllTiles(), bare) << pub.name;
  EXPECT_EQ(TileNumbers(), bareNumbers) << pub.name;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PubMarkerEdgeTest,
    ::testing::Values(EdgeCase{"TopLeft", 0, 0, 1}, EdgeCase{"Left", 1, 10, 7},
                      EdgeCase{"TopRight", 119, 0, 7}, EdgeCase{"Right", 118, 6, 1},
                      EdgeCase{"BottomLeft", 2, 155, 1}, EdgeCase{"BottomRight", 119, 156, 7},
                      EdgeCase{"Bottom", 60, 157, 1}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST_F(PubMarkerTest, PlayersWithoutDecalsGetNoMarker) {
  Markers().EnablePlayer(9, firstEmblem);
  Markers().EnablePlayer(2, MakeEmblem(50, kSecondEmblem));
  PlayOnGround({kMiddle});
  EXPECT_TRUE(game_testing::LogHas("(INT) YGPubMarkers: player 9 has no emblem slot\n"));
  EXPECT_EQ(Markers().Emblem(9), nullptr);
  EXPECT_NE(Markers().Emblem(2), nullptr);
  EXPECT_FALSE(Markers().HasDecals(2));
  const auto bare = AllTiles();
  for (int32_t player : {2, 9, 3, -1}) {
    Markers().AddMarker(kPubX, kPubY, player, 1);
    Markers().AddMarker(kPubX, kPubY, player, 7);
  }
  EXPECT_EQ(Markers().Count, 0);
  EXPECT_EQ(AllTiles(), bare);
}

TEST_F(PubMarkerTest, AnotherEmblemDropsTheDecalsUntilTheyArePreparedAgain) {
  Markers().EnablePlayer(1, firstEmblem);
  PlayOnGround({kMiddle});
  ASSERT_TRUE(Markers().HasDecals(1));
  Markers().EnablePlayer(1, secondEmblem);
  EXPECT_FALSE(Markers().HasDecals(1));
  Markers().AddMarker(kPubX, kPubY, 1, 1);
  EXPECT_EQ(Markers().Count, 0);
  Markers().PrepareColours();
  EXPECT_TRUE(Markers().HasDecals(1));
  const YGPubMarkers::Decal& decal = Markers().GetDecal(1, 1);
  EXPECT_EQ(decal.Width, 156);
  EXPECT_EQ(decal.Height, 78);
}

// The listener's pubs: an owned pub is marked as it appears, an ownerless
// one is not; a pub's action of kind 2 takes its marker away, and a unit
// going in gives the cell its owner's marker.
class PubMarkerListenerTest : public PubMarkerTest {
 protected:
  static constexpr int32_t kOwnedPub = 0;
  static constexpr int32_t kFreePub = 1;
  static constexpr int32_t kRat = 2;

  void PlayPubs() {
    Markers().EnablePlayer(1, firstEmblem);
    Markers().EnablePlayer(2, secondEmblem);
    PlayOnGround(
        {{15, 22, 12, 12}, {31, 22, 12, 12}},
        {{"PubRedLion", 40, 96, 1, 7}, {"PubRedLion", 72, 96, 0, 1}, {"UnitRat", 52, 120}});
    ASSERT_EQ(ids.size(), 3u);
  }

  const ThingInfo& Info(int32_t index) const {
    return *ViewOf(ids[static_cast<size_t>(index)])->Info;
  }
};

TEST_F(PubMarkerListenerTest, OwnedPubsAreMarkedAsTheyAppear) {
  PlayPubs();
  const ThingInfo& owned = Info(kOwnedPub);
  const ThingInfo& free = Info(kFreePub);
  EXPECT_NE(Markers().FindMarker(owned.X, owned.Y, 1), nullptr);
  EXPECT_EQ(Markers().Count, 1);
  EXPECT_EQ(Markers().FindMarker(free.X, free.Y, 0), nullptr);
}

TEST_F(PubMarkerListenerTest, ALostPubLosesItsMarker) {
  PlayPubs();
  const ThingInfo& owned = Info(kOwnedPub);
  std::unique_ptr<MoveInfo, tObjectDestroyer> move(new MoveInfo);
  move->code = 1;
  const MoveStep other{owned.X, owned.Y, 0, move.get()};
  Game->EventListener->EventAction(ids[kOwnedPub], &other);
  EXPECT_EQ(Markers().Count, 1);
  move->code = 2;
  const MoveStep lost{owned.X, owned.Y, 0, move.get()};
  Game->EventListener->EventAction(ids[kOwnedPub], &lost);
  EXPECT_EQ(Markers().Count, 0);
}

TEST_F(PubMarkerListenerTest, AUnitGoingInGivesThePubItsOwnersMarker) {
  PlayPubs();
  ThingInfo& free = *ViewOf(ids[kFreePub])->Info;
  free.Owner = 2;
  Game->EventListener->EventEnter(ids[kRat], ids[kFreePub]);
  EXPECT_NE(Markers().FindMarker(free.X, free.Y, 2), nullptr);
  // Taken over by player 1: the other player's marker goes.
  free.Owner = 1;
  Game->EventListener->EventEnter(ids[kRat], ids[kFreePub]);
  EXPECT_EQ(Markers().FindMarker(free.X, free.Y, 2), nullptr);
  EXPECT_NE(Markers().FindMarker(free.X, free.Y, 1), nullptr);
  EXPECT_EQ(Markers().Count, 2);
}

TEST_F(PubMarkerListenerTest, MarkersComeBackAfterRestartingAndAfterLeaving) {
  PlayPubs();
  int32_t left = 0, top = 0;
  DecalCorner(Info(kOwnedPub).X, Info(kOwnedPub).Y, 7, left, top);
  const uint32_t marked = Ground(left + 77, top);

  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->RestartLevel();
  ASSERT_TRUE(PulseUntilRunning());
  Frames(1);
  EXPECT_EQ(Markers().Count, 1);
  EXPECT_NE(Markers().FindMarker(Info(kOwnedPub).X, Info(kOwnedPub).Y, 1), nullptr);
  EXPECT_EQ(Ground(left + 77, top), marked);

  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->LeaveGame();
  EXPECT_EQ(Markers().Count, 0);
  ASSERT_TRUE(PlayLevel());
  Frames(1);
  EXPECT_EQ(Markers().Count, 1);
  EXPECT_EQ(Ground(left + 77, top), marked);
}

}  // namespace
}  // namespace interface_testing
