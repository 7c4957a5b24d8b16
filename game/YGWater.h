#pragma once

#include <cstdint>
#include <vector>

#include "base/LumoObject.h"

class LumoGraphicNode;
struct LockedGraphic;

// The water under the transparent parts of the ground tiles: a height field
// of two buffers with the ripple step (each new height half the sum of the
// four neighbours less the height two steps before, slowly damped),
// disturbed at random places every step, and drawn as a grey-blue tone that
// brightens on crests with a sparkle.
//
// The disturbances draw from the program's generator, so two runs from the
// same seed ripple alike.
class YGWater : public LumoObject {
 public:
  static constexpr int32_t kDefaultDivisor = 8;  // from the factor 0.125
  static constexpr int32_t kDefaultSize = 4;     // cells
  static constexpr int32_t kDefaultDepth = 4;

  // A field of width x height cells (at least 1 x 1), flat, with its
  // graphic: a blank graphic from the running level's graphic list, or one
  // of its own outside a level.
  YGWater(int32_t width, int32_t height);
  ~YGWater() override;
  YGWater(const YGWater&) = delete;
  YGWater& operator=(const YGWater&) = delete;

  const char* GetClassName() const override { return "YGWater"; }
  // Lets go of the graphic.
  void DoFree() override;
  // The graphic list freed the graphic first.
  void OnAbortReferenceTo(LumoObject* other) override;

  // The divisor is the whole part of 1 / factor (0, no damping, for a
  // factor of 0); size and depth shape the disturbances.
  void SetDamping(float factor, int32_t size, int32_t depth);
  // The base colour's channels and the fourth value.
  void SetColour(uint32_t colour, int32_t value);
  // n ripple steps; nothing for n of 0 or less.
  void Steps(int32_t n);
  // A dip and a bump at random places, then one ripple step.
  void Step();
  // Draws the newest heights into the graphic and answers it.
  LumoGraphicNode* Render();
  LumoGraphicNode* Graphic() const { return Frame; }

  // The newest height of a cell (rows wrap like the field); for tests and
  // the ripple's own reading.
  int32_t HeightAt(int32_t x, int32_t y) const;
  // Sets a height of the newest buffer (and, with older, of the other).
  void SetHeight(int32_t x, int32_t y, int32_t height, bool older = false);
  // Subtracts depth from the size x size square of the newest buffer at
  // (x, y), wrapping at the right and bottom edges.
  void DisturbAt(int32_t x, int32_t y, int32_t size, int32_t depth);

  // ---- Fields ----

  int32_t Width = 1;
  int32_t Height = 1;
  std::vector<int32_t> Buffers[2];  // Width x Height each, rows outer
  int32_t Current = 0;              // the source of the last step
  int32_t Other = 1;                // the newest: the target of the last step
  int32_t DampingDivisor = kDefaultDivisor;
  int32_t DisturbanceSize = kDefaultSize;
  int32_t DisturbanceDepth = kDefaultDepth;
  int32_t BaseRed = 128;
  int32_t BaseGreen = 128;
  int32_t BaseBlue = 128;
  int32_t Value = 128;

 private:
  void Disturb(int32_t size, int32_t depth);
  size_t Index(int32_t x, int32_t y) const;
  void ReleaseFrame();
  // Render's drawing into the locked graphic, whole rows at a time, for
  // pixels of Bytes bytes.
  template <uint32_t Bytes>
  void RenderRows(LockedGraphic* lock, int32_t width, int32_t height) const;

  LumoGraphicNode* Frame = nullptr;  // referenced; destroyed with the water
};
