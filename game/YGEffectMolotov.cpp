/*
 * A molotov's fire burns for 24 waves, one started each frame. Every flame stays where it starts
 * on the ground and only rises.
 */
#include "game/YGEffectMolotov.h"

#include "framework/ProgramRandom.h"

using namespace effect_recipe;

const char* YGEffectMolotov::GetClassName() const { return "YGEffectMolotov"; }

void YGEffectMolotov::Spawn(LumoCell* cell) {
  for (int32_t wave = 0; wave < 24; ++wave) {
    for (int32_t flame = 0; flame < 15; ++flame) {
      const Direction d = RandomDirection();
      const float x = static_cast<float>(ProgramRandom().Signed(20)) * d.s;
      const float y = static_cast<float>(ProgramRandom().Signed(20)) * d.c;
      const float lift = Fraction();
      // The rise is a fraction scaled by a random factor from ProgramRandom().Range(1, 3).
      const float vz = lift * static_cast<float>(ProgramRandom().Range(1, 3));
      const int32_t sequence = ProgramRandom().Signed(2);
      // No horizontal speed or acceleration: the flame goes straight up and falls back under no
      // pull but the ground bounce.
      AddParticle(cell, sequence, wave, x, y, 0.0f, 0.0f, 0.0f, vz, 0.0f, 0.0f, 0.0f);
    }
  }
}
