/*
 * Builds the flag's animation when the sprite is populated. OnPopulate appends a repeating
 * 24-frame sequence, creates each frame as a graphic keyed on magenta, and has RenderFrame draw
 * the cloth into it from the referenced Source. RenderFrame maps each source column, mirrored, to
 * one destination column that leans back, and shifts its pixels down by a sine wave whose size
 * grows with the column index. The same wave lightens or darkens the column. Source is held
 * through Keep and dropped in OnAbortReferenceTo.
 */
#include "game/menus/YGFlag.h"

#include <algorithm>
#include <cmath>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"

namespace {

constexpr uint32_t kFlagFramesPerPulse = 24;
// The cloth's seam colour: magenta in the picture shows as this brown.
constexpr uint32_t kSeamRed = 48;
constexpr uint32_t kSeamGreen = 41;
constexpr uint32_t kSeamBlue = 33;
// kTurn is 2π, so each frame starts its wave a 24th of a turn further back, and 24 frames make one
// full wave.
constexpr float kTurn = 6.2831855f;
constexpr float kFrameShare = 0.041666668f;  // a frame's share of one wave
constexpr float kPhaseStep = 0.1f;           // radians a column
constexpr float kFlagColumnStep = 0.6f;          // pixels a column leans back
constexpr float kWaveScale = 1.0f / 9.0f;
// The amount by which one source column shortens the vertical spacing of its pixels.
constexpr float kShortening = 0.0013333333f;
constexpr int32_t kShadePerWave = 5;
constexpr int32_t kLeftShift = 37;
constexpr int32_t kTopShift = 97;

uint32_t Shaded(uint32_t channel, int32_t shade) {
  // The sum is clamped to 0..255, so a large shade saturates a channel instead of wrapping it.
  return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(channel) + shade, 0, 255));
}

bool IsMagenta(uint32_t red, uint32_t green, uint32_t blue) { return red == 255 && green == 0 && blue == 255; }

}  // namespace

const char* YGFlag::GetClassName() const { return "YGFlag"; }

void YGFlag::OnAbortReferenceTo(LumoObject* other) {
  if (other == Source) {
    Source = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGFlag::SetSource(LumoGraphicNode* source) { Keep(Source, source); }

void YGFlag::OnPopulate() {
  LumoSprite::OnPopulate();
  LumoSequenceList* sequence = AppendSequence(kFlagFramesPerPulse, -1);
  if (sequence == nullptr) {
    return;
  }
  GraphicHandle source = Source != nullptr ? Source->Graphic() : nullptr;
  if (source != nullptr) {
    const sRGB magenta{255, 0, 255};
    for (int32_t frame = 0; frame < kFrameCount; ++frame) {
      LumoSequenceNode* node = sequence->AppendGeneratedFrame(kFrameWidth, kFrameHeight, magenta, 1);
      if (node == nullptr || node->Graphic() == nullptr) {
        // If a frame cannot be created, the sequence keeps only the frames made before it.
        break;
      }
      // Only the cloth shows: the frame around it is the key colour.
      node->Graphic()->SetSourceKey(magenta);
      if (!RenderFrame(frame, node->Graphic()->Graphic(), source)) {
        // A picture the cloth cannot be made from leaves no frames at all.
        sequence->Clear();
        break;
      }
    }
  }
  // Runs whether or not frames were made.
  ResetSequence(true);
}

bool YGFlag::RenderFrame(int32_t frame, GraphicHandle destination, GraphicHandle source) {
  if (destination == nullptr || source == nullptr) {
    return false;
  }
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
  GetGraphicSize(source, sourceWidth, sourceHeight);
  // The pictures come from data and from other players' machines: a size
  // the cloth was not made for would be read past its edge.
  if (sourceWidth != kSourceSize || sourceHeight != kSourceSize) {
    DebugPrint("(INT) Flag picture of %d x %d is not %d x %d, no flag drawn\n", sourceWidth, sourceHeight,
               kSourceSize, kSourceSize);
    return false;
  }
  int32_t width = 0;
  int32_t height = 0;
  GetGraphicSize(destination, width, height);
  LockedGraphic* from = LockGraphic(source);
  if (from == nullptr) {
    return false;
  }
  LockedGraphic* to = LockGraphic(destination);
  if (to == nullptr) {
    UnlockGraphic(from);
    return false;
  }
  // Frame 0, column 0 uses phase 0.1; frame 6 starts a quarter turn back, at -π/2 + 0.1.
  float phase = kTurn * static_cast<float>(-frame) * kFrameShare;
  // Lean starts at 97 and drops 0.6 before each use, so column 0 lands at x 96 and column 97 at
  // 38; after kLeftShift, targetX runs from 59 down to 1, inside the 65-pixel width.
  float lean = static_cast<float>(kSourceSize - 1);
  for (int32_t column = 0; column < kSourceSize; ++column) {
    // The source is mirrored: column 0 reads the picture's last column.
    const int32_t sourceColumn = kSourceSize - 1 - column;
    phase += kPhaseStep;
    // Truncation toward zero: at column 90 with sin 1, the wave is 10 pixels down and the shade is
    // +50.
    const int32_t wave = static_cast<int32_t>(std::sin(phase) * static_cast<float>(column) * kWaveScale);
    const int32_t shade = kShadePerWave * wave;
    lean -= kFlagColumnStep;
    const int32_t x = static_cast<int32_t>(lean);
    // Source column 0 keeps step 1.0, so its 98 rows span 98 pixels. Source column 97 gets a step
    // of about 0.871, so its rows span about 85 pixels.
    const float step = 1.0f - static_cast<float>(sourceColumn) * kShortening;
    float along = 0.0f;
    const int32_t targetX = x - kLeftShift;
    for (int32_t row = 0; row < kSourceSize; ++row) {
      uint32_t red = 0;
      uint32_t green = 0;
      uint32_t blue = 0;
      // Magenta pixels are recoloured because the frame keys magenta out; otherwise they would be
      // holes in the cloth.
      GetRGB(GetPixelColorAt(from, sourceColumn, row), red, green, blue);
      if (IsMagenta(red, green, blue)) {
        red = kSeamRed;
        green = kSeamGreen;
        blue = kSeamBlue;
      }
      // For column 0 (x 96), row 0 with no wave lands at y 1; for column 97 (x 38), row 0 with no
      // wave lands at y 59.
      const int32_t targetY = static_cast<int32_t>(along) - x + wave + kTopShift;
      along += step;
      // A pixel that falls outside the frame is dropped rather than clamped, so the cloth is never
      // smeared along an edge.
      if (targetX < 0 || targetX >= width || targetY < 0 || targetY >= height) {
        continue;
      }
      SetPixelColorAt(to, targetX, targetY, GetColor(Shaded(red, shade), Shaded(green, shade), Shaded(blue, shade)));
    }
  }
  UnlockGraphic(to);
  UnlockGraphic(from);
  return true;
}
