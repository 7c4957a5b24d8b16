#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoSequenceList;
class YG2DSoundNode;

// A thrown or fired object of the projectile layer: it flies from its start
// to its target in an arc, with its shadow running along the ground in the
// thing layer, and when it lands it plays one of its kind's landing sounds
// and ends its animation (the projectile layer then deletes it).
//
// The kinds share their frame sequences and sounds in tables built once a
// level: 9 rows (the projectile kinds) of 15 sequences, entry n being the
// flight of n frames (entry 0: the projectile lying still), 9 rows of 4
// sounds, and one shadow sequence.
class YGProjectile : public LumoSprite {
 public:
  static constexpr int32_t kRows = 9;
  static constexpr int32_t kEntries = 15;
  static constexpr int32_t kSoundsPerRow = 4;
  static constexpr int32_t kLongestFlight = kEntries - 1;  // frames
  static constexpr uint32_t kFramesPerPulse = 24;
  // The shadow's constant alpha (0-255).
  static constexpr uint8_t kShadowAlpha = 51;

  // A projectile of a kind (a row of the tables); a kind outside the rows
  // has no sequences and no sounds.
  explicit YGProjectile(int32_t type);

  const char* GetClassName() const override;
  // Makes the shadow in the thing layer (sorted) showing the shadow
  // sequence.
  void OnPopulate() override;
  // A shadow still there (a projectile deleted before it landed) goes too.
  void OnFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;
  // One step of the flight: the shadow on the ground point, the projectile
  // above it on the arc.
  void OnMotion() override;
  // The landing: the shadow goes, the animation ends and a landing sound
  // plays at the ground point.
  void OnStopMotion() override;

  // Starts the flight from the sprite's place by (dx, dy) pixels over
  // `frames` frames (at most 14), from a start jittered by -2..3 pixels on
  // each axis. Zero or fewer frames: the kind's still sequence plays in
  // place for as long as it lasts (for ever when it repeats for ever).
  void Launch(int32_t frames, int32_t dx, int32_t dy);

  // ---- The shared tables ----

  // Builds the tables from the running level's graphics and sounds; tables
  // of an earlier level are freed first.
  static void CreateTables();
  // Frees each distinct sequence once and forgets the sounds.
  static void FreeTables();
  // Null outside the tables or where the row has none.
  static LumoSequenceList* Sequence(int32_t row, int32_t entry);
  static YG2DSoundNode* Sound(int32_t row, int32_t index);
  static LumoSequenceList* ShadowSequence();

  // ---- Fields ----

  int32_t Type = 0;  // the row of the tables
  int32_t StartX = 0;  // level pixels
  int32_t StartY = 0;
  float Progress = 0.0f;  // 0 to 1 over the flight
  float Step = 1.0f;      // added to Progress each frame
  float TotalX = 0.0f;    // pixels
  float TotalY = 0.0f;
  LumoSprite* Shadow = nullptr;  // a sprite of the thing layer, referenced

 private:
  // Takes the shadow out of the thing layer's sort and hands it over for
  // deletion.
  void DropShadow();
  int32_t GroundX() const;
  int32_t GroundY() const;
};
