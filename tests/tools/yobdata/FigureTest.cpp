/*
 * Tests of the figure tool's drawings: two colour variants of a unit differ exactly on its shirt
 * mask; units are taller than wide and buildings wider than tall; unit types differ from each
 * other; and each pose and each direction gives its own picture. Only the colour-variant test uses
 * the fixture, because painting a variant goes through the run-time's colour mask and so needs the
 * run-time started.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixture.h"
#include "game/PlayerColourTable.h"
#include "game/YGColorMask.h"
#include "tools/yobdata/Figures.h"

namespace {

using figures::DrawUnit;
using figures::Pose;

// The run-time system headless at 32 bits per pixel, for the colour masks.
class FigureTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The depth is written to the profile before Start() is called.
    Profile()["DirectDraw/BitsPerPixel"] = "32";
    ASSERT_TRUE(Start());
  }

  // The figure as the game shows colour variant `variant`: its shirt
  // painted through the frame's colour mask.
  static Picture Variant(const figures::Figure& figure, int32_t variant) {
    GraphicHandle graphic = figure.picture.ToGraphic();
    GraphicHandle shirt = figure.shirt.ToGraphic();
    // The mask is built from the shirt picture and then painted into the figure's graphic, so only
    // shirt pixels can change colour.
    const YGColorMask mask(shirt);
    sRGB colour{};
    EXPECT_TRUE(GetPlayerMaskColour(variant, colour));
    mask.Apply(colour, graphic);
    // The painted copy is read back before both graphic handles are destroyed.
    const Picture painted = Picture::FromGraphic(graphic);
    DestroyGraphic(shirt);
    DestroyGraphic(graphic);
    return painted;
  }
};

TEST_F(FigureTest, ColourVariantsDifferOnlyOnTheShirt) {
  for (int32_t type = figures::kFirstUnitType; type <= 12; ++type) {
    for (const Pose pose : {Pose::Idle, Pose::Chant, Pose::Dead}) {
      // Each figure is drawn in direction 3, frame 0, so only type and pose vary.
      const figures::Figure figure = DrawUnit(type, pose, 3, 0);
      const Picture first = Variant(figure, 1);
      const Picture second = Variant(figure, 2);
      int32_t shirtPixels = 0;
      int32_t shirtDiffers = 0;
      for (int32_t y = 0; y < first.Height(); ++y) {
        for (int32_t x = 0; x < first.Width(); ++x) {
          // A pixel belongs to the shirt wherever the shirt picture is not black.
          const bool onShirt = figure.shirt.At(x, y) != 0x000000;
          shirtPixels += onShirt ? 1 : 0;
          if (first.At(x, y) != second.At(x, y)) {
            EXPECT_TRUE(onShirt) << "type " << type << " at " << x << ", " << y;
            ++shirtDiffers;
          }
        }
      }
      EXPECT_GT(shirtPixels, 10) << "type " << type;
      // Together with the check inside the loop, this means every shirt pixel changes between
      // variants 1 and 2, and no other pixel does.
      EXPECT_EQ(shirtDiffers, shirtPixels) << "type " << type;
    }
  }
}

TEST(FigureDrawingTest, UnitsStandTallerThanWideAndBuildingsLieWiderThanTall) {
  for (int32_t type = figures::kFirstUnitType; type <= figures::kLastUnitType; ++type) {
    for (int32_t direction = 0; direction < figures::kDirections; ++direction) {
      int32_t left = 0, top = 0, width = 0, height = 0;
      DrawUnit(type, Pose::Idle, direction, 0).picture.Bounds(left, top, width, height);
      EXPECT_GT(height, width) << "type " << type << " direction " << direction;
    }
  }
  // Every integer from 0 up to the last kind, and from 0 up to the last state, is cast to the enum
  // and drawn.
  for (int32_t kind = 0; kind <= static_cast<int32_t>(figures::BuildingKind::Public); ++kind) {
    for (int32_t state = 0; state <= static_cast<int32_t>(figures::BuildingState::Repairing); ++state) {
      int32_t left = 0, top = 0, width = 0, height = 0;
      figures::DrawBuilding(static_cast<figures::BuildingKind>(kind), static_cast<figures::BuildingState>(state))
          .Bounds(left, top, width, height);
      EXPECT_GT(width, height) << "kind " << kind << " state " << state;
    }
  }
}

TEST(FigureDrawingTest, EachUnitTypeDiffersFromEveryOtherInATenthOfItsIdleFrame) {
  for (int32_t type = figures::kFirstUnitType; type <= figures::kLastUnitType; ++type) {
    const Picture own = DrawUnit(type, Pose::Idle, 4, 0).picture;
    const int32_t pixels = own.Width() * own.Height();
    // Each pair of types is compared only once, as the later type starts at type + 1.
    for (int32_t other = type + 1; other <= figures::kLastUnitType; ++other) {
      const Picture theirs = DrawUnit(other, Pose::Idle, 4, 0).picture;
      int32_t differing = 0;
      for (int32_t y = 0; y < own.Height(); ++y) {
        for (int32_t x = 0; x < own.Width(); ++x) {
          differing += own.At(x, y) != theirs.At(x, y) ? 1 : 0;
        }
      }
      // Multiplying instead of dividing avoids integer truncation: in a 400-pixel frame, at least
      // 40 pixels must differ.
      EXPECT_GE(differing * 10, pixels) << "types " << type << " and " << other;
    }
  }
}

TEST(FigureDrawingTest, EveryPoseAndDirectionShowsItsOwnFrame) {
  const Pose poses[] = {Pose::Idle,     Pose::Walk,  Pose::Run,  Pose::Punch, Pose::Kick, Pose::Headbutt,
                        Pose::Chant,    Pose::Fall,  Pose::Dead, Pose::Throw, Pose::Enter};
  for (size_t first = 0; first < std::size(poses); ++first) {
    // The 11 poses give 55 pairs, all drawn for type 12 in direction 4, frame 1.
    for (size_t second = first + 1; second < std::size(poses); ++second) {
      EXPECT_FALSE(DrawUnit(12, poses[first], 4, 1).picture == DrawUnit(12, poses[second], 4, 1).picture)
          << first << " and " << second;
    }
  }
  // The walking frame in direction 0 is compared with the walking frame in each other direction.
  for (int32_t direction = 1; direction < figures::kDirections; ++direction) {
    EXPECT_FALSE(DrawUnit(12, Pose::Walk, 0, 1).picture == DrawUnit(12, Pose::Walk, direction, 1).picture)
        << direction;
  }
}

}  // namespace
