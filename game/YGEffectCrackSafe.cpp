/*
 * A cracked safe makes a small grenade-like spray at each of four points, two high near the middle
 * and two lower at the sides. It also makes four rings of fire rising in front and a hard-braked
 * burst. Every particle sorts in front of the safe.
 */
#include "game/YGEffectCrackSafe.h"

#include <cmath>

#include "framework/ProgramRandom.h"

using namespace effect_recipe;

namespace {

// Every particle of a cracked safe sorts in front of the safe.
constexpr int32_t kSortAboveGround = 1;

}  // namespace

const char* YGEffectCrackSafe::GetClassName() const { return "YGEffectCrackSafe"; }

// Ring 0 has a spread factor of 0 and starts at the offset point. Ring 1 reaches 4.5 x 1 x 3 =
// 13.5 pixels from it. Every flame is raised by `height` and pushed by `sideways`.
void YGEffectCrackSafe::SprayAt(LumoCell* cell, int32_t offset, int32_t height, float sideways) {
  const float left = static_cast<float>(offset);
  const float up = static_cast<float>(height);
  for (int32_t k = 0; k < 2; ++k) {
    const float ring = static_cast<float>(k);
    const float rise = static_cast<float>(4 - k);
    for (int32_t flame = 0; flame < 30; ++flame) {
      const Direction d = RandomDirection();
      const float x0 = 4.5f * ring * rise * Fraction() * d.s;
      const float y0 = 4.5f * ring * rise * Fraction() * d.c;
      const float z = rise * Fraction() + up;
      const float vx = sideways + x0 * kThirteenth;
      const float vy = y0 * kThirteenth;
      const float vz = Fraction() + 2.0f;
      const int32_t sequence = ProgramRandom().Signed(2);
      AddParticle(cell, sequence, k, x0 + left, y0, z, vx, vy, vz, -0.1f * vx, -0.1f * vy, 0.0f,
                  kSortAboveGround);
    }
  }
  for (int32_t flame = 0; flame < 15; ++flame) {
    const Direction d = RandomDirection();
    const float x0 = 7.0f * Fraction() * d.s;
    const float y0 = 7.0f * Fraction() * d.c;
    const float z = 5.0f * Fraction() + up;
    const float vx = 1.2f * x0;
    // The absolute value sends this burst only toward positive Y. Its upward speed runs from -5 to
    // 5.
    const float vy = std::fabs(1.2f * y0);
    const float vz = 10.0f * Fraction() - 5.0f;
    // Row 7 of the shared sequences. Whichever way it starts, the Z acceleration of -3 x |vz|
    // pulls it down.
    AddParticle(cell, 7, 0, x0 + left, y0, z, vx, vy, vz, -vx * kThird, -vy * kThird, -3.0f * std::fabs(vz),
                kSortAboveGround);
  }
}

void YGEffectCrackSafe::Spawn(LumoCell* cell) {
  SprayAt(cell, -30, 95, 0.0f);
  SprayAt(cell, 15, 95, 0.0f);
  // The side sprays also drift outward at 2 pixels a frame, left for the left one and right for
  // the right one.
  SprayAt(cell, -113, 80, -2.0f);
  SprayAt(cell, 100, 80, 2.0f);
  // Four rings of 60 start on frames 0 to 3, set 20 pixels back in Y. With drift from 0 to 1.2, vy
  // runs from -2 to -0.8, so they all drift toward negative Y.
  for (int32_t k = 0; k < 4; ++k) {
    for (int32_t flame = 0; flame < 60; ++flame) {
      const Direction d = RandomDirection();
      const float x = 11.2f * Fraction() * d.s;
      const float y0 = 6.0f * Fraction() * d.c;
      const float z = 30.0f * Fraction();
      const float vx = 0.2f * x;
      const float drift = std::fabs(0.2f * y0);
      const float vz = 1.0f + 3.0f * Fraction();
      const int32_t sequence = ProgramRandom().Signed(2);
      AddParticle(cell, sequence, k, x, y0 + 20.0f, z, vx, drift - 2.0f, vz, -0.1f * vx, -0.1f * drift, 0.0f,
                  kSortAboveGround);
    }
  }
  // The closing burst sits 20 pixels back in Y. Unlike SprayAt's burst, it keeps either sign of vy
  // and starts upward only (vz 0 to 10).
  for (int32_t flame = 0; flame < 15; ++flame) {
    const Direction d = RandomDirection();
    const float x0 = 7.0f * Fraction() * d.s;
    const float y0 = 7.0f * Fraction() * d.c;
    const float z = 5.0f * Fraction();
    const float vx = 1.2f * x0;
    const float vy = 1.2f * y0;
    const float vz = 10.0f * Fraction();
    AddParticle(cell, 7, 0, x0, y0 + 20.0f, z, vx, vy, vz, -vx * kThird, -vy * kThird, -3.0f * vz,
                kSortAboveGround);
  }
}
