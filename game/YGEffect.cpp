/*
 * An effect holds its particles through list entries whose data is the particle's address, and
 * each particle points back at its entry. AddParticle makes both, links them both ways and puts
 * the particle into a cell. Step moves every particle one frame about the effect's origin and
 * answers whether any is still alive. CleanUp unlinks each entry, cuts the back-link and disposes
 * of both. The effect_recipe helpers give the random fractions and directions that the effect
 * kinds' Spawn recipes use.
 */
#include "game/YGEffect.h"

#include <cmath>
#include <memory>
#include <new>

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/ProgramRandom.h"
#include "game/YGEffectParticle.h"

YGEffect::YGEffect() = default;

const char* YGEffect::GetClassName() const { return "YGEffect"; }

void YGEffect::DeleteAll() { CleanUp(); }

// A particle that was destroyed first sets its entry's data to 0, so this answers null for it.
YGEffectParticle* YGEffect::ParticleOf(const tNode* entry) {
  const auto* node = static_cast<const tDataNode*>(entry);
  return reinterpret_cast<YGEffectParticle*>(node->data);
}

YGEffectParticle* YGEffect::AddParticle(LumoCell* cell, int32_t sequenceIndex, int32_t startTick, double x,
                                        double y, double z, double vx, double vy, double vz, double ax,
                                        double ay, double az, int32_t sortZ) {
  auto entry = std::make_unique<tDataNode>();
  // End tick -1: the particle ends on the last frame of its sequence, not at a fixed tick. If it
  // cannot be made, the entry's unique_ptr frees the unlinked entry.
  std::unique_ptr<YGEffectParticle, tObjectDestroyer> particle(new (std::nothrow) YGEffectParticle(
      sequenceIndex, startTick, -1, x, y, z, vx, vy, vz, ax, ay, az, sortZ));
  if (particle == nullptr) {
    return nullptr;
  }
  tDataNode* linked = entry.get();
  Append(entry.release());
  // The entry is in the list before it gets its data; until then ParticleOf would answer null for
  // it.
  linked->SetData(reinterpret_cast<uintptr_t>(particle.get()));
  particle->SetEntry(linked);
  YGEffectParticle* made = particle.release();
  if (cell != nullptr) {
    cell->Append(made);
  }
  return made;
}

bool YGEffect::Step() {
  bool alive = false;
  for (tNode* entry = first; entry != nullptr; entry = entry->next) {
    if (YGEffectParticle* particle = ParticleOf(entry)) {
      // No early stop: every particle moves on every frame.
      if (particle->Step(OriginX, OriginY)) {
        alive = true;
      }
    }
  }
  return alive;
}

void YGEffect::CleanUp() {
  // Each entry is removed before its particle goes, so nothing stepping the list meets a
  // half-freed entry.
  while (tNode* entry = first) {
    Remove(entry);
    if (YGEffectParticle* particle = ParticleOf(entry)) {
      // Cutting the back-link first keeps the particle's destructor from writing into the entry,
      // which is destroyed just after.
      particle->SetEntry(nullptr);
      if (Engine != nullptr) {
        Engine->DisposeObject(particle);
      } else {
        DestroyObject(particle);
      }
    }
    DestroyObject(entry);
  }
}

namespace effect_recipe {

float Fraction() { return static_cast<float>(ProgramRandom().Float()); }

Direction RandomDirection() {
  constexpr float kTurn = static_cast<float>(2.0 * 3.141592653589793);
  const float angle = Fraction() * kTurn;
  // Sine for x and cosine for y make (s, c) a unit vector pointing at the random angle.
  return {std::sin(angle), std::cos(angle)};
}

}  // namespace effect_recipe
