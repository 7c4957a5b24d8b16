/*
 * Builds per-level tables of projectile animations and landing sounds, and drives each projectile
 * sprite's flight. CreateTables fills the file's Sequences, Sounds and ShadowList from named
 * frames and the level's sound list; FreeTables releases them, freeing a shared sequence only
 * once. A projectile's OnPopulate makes a shadow sprite in the thing layer. Launch takes the entry
 * of row Type for its frame count and sets the start, totals and Step. Each OnMotion then advances
 * Progress, placing the shadow on the ground line and the sprite above it. OnStopMotion drops the
 * shadow and plays a sound. Launching before CreateTables finds no sequence.
 */
#include "game/YGProjectile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSoundList.h"
#include "framework/ProgramRandom.h"
#include "game/YG2DSoundController.h"
#include "game/YG2DSoundNode.h"
#include "game/YGThingLayer.h"
#include "game/YGYobbozerzLevel.h"

namespace {

// The kind letters of rows 1 to 8; "_" rows have no pictures of their own.
constexpr char kKindLetters[] = "BM_GF_W_";
// FlightSequence picks among picture numbers 0 to 11.
constexpr int32_t kFlightPictures = 12;  // "PROJ<letter>0000" to "...0011"
constexpr uint32_t kBombFuseFrames = 20;
// Blink durations run from 13 down to 1, with two pictures for each.
constexpr int32_t kBombBlinks = 13;

// Rows 1 and 7 store one sequence in all 15 entries, so ownership belongs to each distinct pointer
// rather than to each entry.
LumoSequenceList* Sequences[YGProjectile::kRows][YGProjectile::kEntries] = {};
YG2DSoundNode* Sounds[YGProjectile::kRows][YGProjectile::kSoundsPerRow] = {};
LumoSequenceList* ShadowList = nullptr;

// A repeats value of -1 marks the looping sequences, and Launch treats Repeats < 0 as endless; the
// bomb uses 1.
LumoSequenceList* NewSequence(int32_t repeats) {
  auto* sequence = new LumoSequenceList;
  sequence->SetFramesPerPulse(YGProjectile::kFramesPerPulse);
  sequence->SetRepeats(repeats);
  return sequence;
}

// A frame of the named picture. The pictures are plain ones standing on
// the key colour, as the effects' are: unkeyed, a flying brick would be a
// magenta square round its picture.
void AppendNamed(LumoSequenceList& sequence, const char* name, uint32_t duration) {
  LumoSequenceNode* frame = sequence.AppendNamedFrame(name, duration);
  // A missing picture is logged and skipped, so the sequence plays on with fewer frames.
  if (frame == nullptr) {
    DebugPrint("(INT) Projectile frame %s could not be made\n", name);
    return;
  }
  if (LumoGraphicNode* graphic = frame->Graphic()) {
    graphic->SetTransparent();
  }
}

// A brick: one picture, shared by every flight.
LumoSequenceList* BrickSequence() {
  LumoSequenceList* sequence = NewSequence(-1);
  AppendNamed(*sequence, "ProjB0000", 1);
  return sequence;
}

// A flight of `frames` frames over the kind's 12 pictures, spread evenly.
LumoSequenceList* FlightSequence(char letter, int32_t frames) {
  LumoSequenceList* sequence = NewSequence(-1);
  for (int32_t frame = 0; frame < frames; ++frame) {
    // The picture is floor((frame + 0.5) * 12 / (frames + 1)). For 3 frames this gives 1, 4 and 7;
    // for 14 frames the last is 10, so the number stays below 12. Entry 0 gets no frames.
    const auto picture = static_cast<int32_t>((static_cast<float>(frame) + 0.5f) *
                                              static_cast<float>(kFlightPictures) / static_cast<float>(frames + 1));
    char name[16];
    std::snprintf(name, sizeof name, "PROJ%c00%02d", letter, static_cast<int>(picture));
    AppendNamed(*sequence, name, 1);
  }
  return sequence;
}

// The bomb: a dot while the fuse burns, then its two pictures blinking
// faster and faster; played once.
LumoSequenceList* BombSequence() {
  LumoSequenceList* sequence = NewSequence(1);
  // A 1x1 frame in the default colour lasts the 20 fuse frames. If it fails, the blinks are still
  // appended.
  if (sequence->AppendFilledFrame(1, 1, sRGB{}, kBombFuseFrames) == nullptr) {
    DebugPrint("(INT) Projectile frame of the fuse could not be made\n");
  }
  // The blinks total 2 x (13 + 12 + ... + 1) = 182, so with the fuse a whole bomb lasts 202.
  for (int32_t duration = kBombBlinks; duration >= 1; --duration) {
    AppendNamed(*sequence, "ProjX0000", static_cast<uint32_t>(duration));
    AppendNamed(*sequence, "ProjX0001", static_cast<uint32_t>(duration));
  }
  return sequence;
}

// Null when there is no engine or level; FillSounds then stores nulls and logs each name.
LumoSoundList* LevelSounds() {
  return Engine != nullptr && Engine->Level != nullptr ? Engine->Level->SoundList.get() : nullptr;
}

void FillSounds(int32_t row, const char* const (&names)[YGProjectile::kSoundsPerRow]) {
  LumoSoundList* sounds = LevelSounds();
  for (int32_t index = 0; index < YGProjectile::kSoundsPerRow; ++index) {
    // A loaded item that is not a YG2DSoundNode counts as missing.
    auto* sound = sounds != nullptr ? dynamic_cast<YG2DSoundNode*>(sounds->GetLoaded(names[index])) : nullptr;
    if (sound == nullptr) {
      DebugPrint("(INT) Projectile sound %s could not be loaded\n", names[index]);
    }
    Sounds[row][index] = sound;
  }
}

// The total of the frame durations of a sequence.
int64_t SequenceLength(const LumoSequenceList& sequence) {
  int64_t frames = 0;
  // Only sequence nodes count; any other item in the list is skipped. The 64-bit total leaves room
  // for Launch's multiplication.
  for (const LumoNode* item = sequence.first; item != nullptr; item = item->next) {
    if (const auto* frame = dynamic_cast<const LumoSequenceNode*>(item)) {
      frames += frame->Duration;
    }
  }
  return frames;
}

}  // namespace

// ---- The tables ----

void YGProjectile::CreateTables() {
  // Releases any earlier level's tables first. The loop starts at row 1, so row 0 keeps null
  // sequences and sounds.
  FreeTables();
  for (int32_t row = 1; row < kRows; ++row) {
    const char letter = kKindLetters[row - 1];
    switch (row) {
      case 1: {
        LumoSequenceList* shared = BrickSequence();
        // Every entry holds the same brick, so the frame count of a throw does not change its
        // picture.
        std::fill(std::begin(Sequences[row]), std::end(Sequences[row]), shared);
        FillSounds(row, {"brick1", "brick2", "brick3", "brick4"});
        break;
      }
      case 2:
      case 4:
      case 5:
      case 8:
        for (int32_t entry = 0; entry < kEntries; ++entry) {
          // Entry n is a flight of n frames.
          Sequences[row][entry] = FlightSequence(letter, entry);
        }
        // Row 8 gets flights but no sounds, so its landings are silent. Rows 3 and 6 reach default
        // and get neither.
        if (row == 2) {
          FillSounds(row, {"molotov", "molotov", "molotov", "molotov"});
        } else if (row == 4) {
          FillSounds(row, {"grenade", "grenade", "grenade", "grenade"});
        } else if (row == 5) {
          FillSounds(row, {"firework", "firework", "firework", "firework"});
        }
        break;
      case 7: {
        LumoSequenceList* shared = BombSequence();
        std::fill(std::begin(Sequences[row]), std::end(Sequences[row]), shared);
        FillSounds(row, {"bomb", "bomb", "bomb", "bomb"});
        break;
      }
      default:
        break;
    }
  }
  // The list exists even when its frame fails, and is then empty.
  ShadowList = NewSequence(-1);
  if (LumoSequenceNode* frame = ShadowList->AppendNamedFrame("Proj0000S", 1)) {
    if (LumoGraphicNode* graphic = frame->Graphic()) {
      // Blended where it is drawn, and keyed like the projectiles.
      graphic->SetTransparent();
      // 51 of 255 is 20 per cent.
      graphic->SetAlphaFactor(kShadowAlpha);
    }
  } else {
    DebugPrint("(INT) Projectile frame %s could not be made\n", "Proj0000S");
  }
}

void YGProjectile::FreeTables() {
  // Rows share one sequence among their entries: each is freed once.
  std::vector<LumoSequenceList*> distinct;
  for (auto& row : Sequences) {
    for (LumoSequenceList*& sequence : row) {
      if (sequence != nullptr && std::find(distinct.begin(), distinct.end(), sequence) == distinct.end()) {
        distinct.push_back(sequence);
      }
      // Entries are nulled as they are scanned, so Sequence returns null after the free.
      sequence = nullptr;
    }
  }
  for (LumoSequenceList* sequence : distinct) {
    DestroyObject(sequence);
  }
  // Sound pointers are only cleared: they came from the level's sound list, and nothing here
  // destroys them.
  for (auto& row : Sounds) {
    std::fill(std::begin(row), std::end(row), nullptr);
  }
  if (ShadowList != nullptr) {
    DestroyObject(ShadowList);
    ShadowList = nullptr;
  }
}

LumoSequenceList* YGProjectile::Sequence(int32_t row, int32_t entry) {
  if (row < 0 || row >= kRows || entry < 0 || entry >= kEntries) {
    return nullptr;
  }
  return Sequences[row][entry];
}

YG2DSoundNode* YGProjectile::Sound(int32_t row, int32_t index) {
  if (row < 0 || row >= kRows || index < 0 || index >= kSoundsPerRow) {
    return nullptr;
  }
  return Sounds[row][index];
}

LumoSequenceList* YGProjectile::ShadowSequence() { return ShadowList; }

// ---- The projectile ----

YGProjectile::YGProjectile(int32_t type) : Type(type) {}

const char* YGProjectile::GetClassName() const { return "YGProjectile"; }

// The shadow starts at the sprite's own Left and Top. Without ShadowList it gets no sequence.
void YGProjectile::OnPopulate() {
  LumoSprite::OnPopulate();
  auto* shadow = new LumoSprite;
  // Through Keep the shadow is a tracked reference: OnAbortReferenceTo clears Shadow if the shadow
  // goes away elsewhere.
  Keep(Shadow, shadow);
  if (ThingLayer != nullptr) {
    ThingLayer->Append(shadow);
    ThingLayer->AddSorted(shadow);
  }
  shadow->Populate();
  shadow->SetPosition(Left, Top);
  if (ShadowList != nullptr) {
    shadow->SetSequence(ShadowList);
    shadow->StartAnimation();
  }
}

// Whether OnStopMotion or OnFree comes first, the second call finds Shadow null and returns.
void YGProjectile::DropShadow() {
  LumoSprite* shadow = Shadow;
  if (shadow == nullptr) {
    return;
  }
  // Cleared before the shadow is disposed, so that a call reentering while it goes finds no
  // shadow.
  Keep(Shadow, static_cast<LumoSprite*>(nullptr));
  shadow->StopAnimation();
  if (ThingLayer != nullptr) {
    ThingLayer->RemoveSorted(shadow);
  }
  // With an engine the shadow is disposed through it; without one it is detached from its parent
  // and destroyed here.
  if (Engine != nullptr) {
    Engine->DisposeObject(shadow);
    return;
  }
  if (shadow->parent != nullptr) {
    shadow->parent->Remove(shadow);
  }
  DestroyObject(shadow);
}

// The shadow goes before the base class frees the projectile.
void YGProjectile::OnFree() {
  DropShadow();
  LumoSprite::OnFree();
}

void YGProjectile::OnAbortReferenceTo(LumoObject* other) {
  LumoSprite::OnAbortReferenceTo(other);
  if (other != nullptr && other == Shadow) {
    Shadow = nullptr;
  }
}

void YGProjectile::Launch(int32_t frames, int32_t dx, int32_t dy) {
  LumoSequenceList* sequence = nullptr;
  int32_t duration = 0;
  if (frames > 0) {
    // The clamp keeps the entry within 1 to 14. Example: 20 frames become 14, so Step is 1/14.
    frames = std::min(frames, kLongestFlight);
    sequence = Sequence(Type, frames);
    // Drawn one after the other, never in one argument list.
    const int32_t jitterX = ProgramRandom().Range(0, 5);
    const int32_t jitterY = ProgramRandom().Range(0, 5);
    StartX = Left + jitterX - 2;
    StartY = Top + jitterY - 2;
    TotalX = static_cast<float>(dx);
    TotalY = static_cast<float>(dy);
    // Progress moves from 0 to 1 over frames calls to OnMotion: with 4 frames, Step is 0.25.
    Step = 1.0f / static_cast<float>(frames);
    duration = frames;
  } else {
    sequence = Sequence(Type, 0);
    if (sequence != nullptr) {
      // Lying still: as long as the sequence plays, for ever when it
      // repeats for ever.
      const int64_t length = static_cast<int64_t>(sequence->Repeats) * SequenceLength(*sequence);
      // Example: the bomb has Repeats 1 and a length of 202, so 202; the brick has Repeats -1, so
      // -1. The minimum caps very long sequences at INT32_MAX.
      duration = sequence->Repeats < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
    }
    StartX = Left;
    StartY = Top;
    TotalX = 0.0f;
    TotalY = 0.0f;
    Step = 1.0f;
  }
  Progress = 0.0f;
  // A Type outside the rows, or a row without sequences, gives no sequence; the motion still runs.
  if (sequence == nullptr) {
    PreventAnimation();
  }
  // No velocity is given: OnMotion sets each position itself.
  SetMotion(0, 0);
  SetMotionDuration(duration);
  StartMotion();
  // The shadow starts at the jittered start point.
  if (Shadow != nullptr) {
    Shadow->SetPosition(StartX, StartY);
  }
  SetSequence(sequence);
  StartAnimation();
}

// The ground point lies on the straight line from the start by Progress of the totals, truncated
// toward zero.
int32_t YGProjectile::GroundX() const { return StartX + static_cast<int32_t>(Progress * TotalX); }
int32_t YGProjectile::GroundY() const { return StartY + static_cast<int32_t>(Progress * TotalY); }

void YGProjectile::OnMotion() {
  LumoSprite::OnMotion();
  // A still projectile, or one launched with dx and dy both 0, stays where Launch put it.
  if (TotalX == 0.0f && TotalY == 0.0f) {
    return;
  }
  Progress += Step;
  const int32_t groundX = GroundX();
  const int32_t groundY = GroundY();
  if (Shadow != nullptr) {
    Shadow->SetPosition(groundX, groundY);
  }
  // Highest mid-flight, higher for longer throws; it leaves the hand 20
  // pixels above the ground.
  const float arc = 2.0f * Progress - 1.0f;
  // With 4 frames (Step 0.25), Progress 0.5 gives 0 + 18 + 10 = 28 pixels, and Progress 1 gives 0,
  // landing on the ground point. The peak is 4.5 x frames at mid-flight.
  const float height = (1.0f - arc * arc) * 4.5f / Step + (1.0f - Progress) * 20.0f;
  // The height is subtracted from the ground y, so the sprite is drawn above its ground point.
  SetPosition(groundX, StartY + static_cast<int32_t>(Progress * TotalY - height));
}

void YGProjectile::OnStopMotion() {
  LumoSprite::OnStopMotion();
  SetMotion(0, 0);
  DropShadow();
  StopAnimation();
  // Drawn on every landing, even when no sound turns out to exist.
  const int32_t choice = ProgramRandom().Range(0, kSoundsPerRow - 1);
  YG2DSoundNode* sound = Sound(Type, choice);
  if (sound == nullptr) {
    return;
  }
  // Only the brick, Type 1, draws a second random value: its factor is 0.3 plus half of
  // ProgramRandom().Float().
  const float factor = Type == 1 ? 0.3f + 0.5f * static_cast<float>(ProgramRandom().Float()) : 1.0f;
  // A sound already playing is duplicated through its controller parent. Without a controller, or
  // when the duplicate fails, nothing plays.
  if (sound->IsPlaying()) {
    auto* controller = dynamic_cast<YG2DSoundController*>(sound->parent);
    sound = controller != nullptr ? controller->DuplicateSound(sound) : nullptr;
    if (sound == nullptr) {
      return;
    }
  }
  sound->PlayAt(GroundX(), GroundY(), factor, nullptr);
}
