/*
 * Gives units spoken lines: Speak checks that the thing may talk and is not already saying a line
 * of that kind. It then adds a YGSpeechNode child, builds the sound name from the thing's Gfx, the
 * kind's word and a variant taken from a ring of random fractions, and plays a loaded level sound
 * at the thing's cell. OnStopSound later disposes of every child line whose sound has ended.
 * OnPopulate must run before Speak, because it fills the fraction table that NextVariant walks.
 */
#include "game/YGSpeechController.h"

#include <cstdio>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSoundList.h"
#include "framework/ProgramRandom.h"
#include "game/YG2DSoundController.h"
#include "game/YGSpeechNode.h"
#include "game/YGThing.h"
#include "logic/core/ThingInfo.h"

// Set elsewhere; the destructor clears it only while it still points at the dying controller.
YGSpeechController* SpeechController = nullptr;

namespace {

// Indexed by kind: index 0 and every kind from 11 to 21 have no word, so Speak drops them.
constexpr const char* kKindWords[YGSpeechController::kKinds] = {
    nullptr, "Select", "Move", "Fight", "Brick", "Die", "Dope", "Special", "Enter", "Flee", "Loot"};

constexpr float kVariantSpan = 27.0f;
constexpr float kSpeechControllerThird = 0.33333334f;

// Null while there is no engine or no running level, so every lookup below then finds nothing.
LumoSoundList* SpeechControllerLevelSounds() {
  return Engine != nullptr && Engine->Level != nullptr ? Engine->Level->SoundList.get() : nullptr;
}

// Null when the loaded sound is missing or is not a 2D sound node.
YG2DSoundNode* LoadedSound(const char* name) {
  LumoSoundList* sounds = SpeechControllerLevelSounds();
  return sounds != nullptr ? dynamic_cast<YG2DSoundNode*>(sounds->GetLoaded(name)) : nullptr;
}

// Without an engine the node is destroyed at once instead of being handed to the engine's
// disposal.
void Dispose(LumoNode* node) {
  if (Engine != nullptr) {
    Engine->DisposeObject(node);
  } else {
    DestroyObject(node);
  }
}

}  // namespace

YGSpeechController::YGSpeechController() = default;

YGSpeechController::~YGSpeechController() {
  if (SpeechController == this) {
    SpeechController = nullptr;
  }
}

const char* YGSpeechController::GetClassName() const { return "YGSpeechController"; }

const char* YGSpeechController::KindWord(int32_t kind) {
  return kind >= 0 && kind < kKinds ? kKindWords[kind] : nullptr;
}

// Each third taken off is one step up. 0.1 gives 2.7, so no step and variant 0. 0.2 gives 5.4,
// then 1.8, so variant 1. 0.5 gives 13.5, 4.5, then 1.5, so variant 2.
int32_t YGSpeechController::VariantOf(float fraction) {
  float value = fraction * kVariantSpan;
  int32_t variant = 0;
  while (value > 3.0f) {
    value *= kSpeechControllerThird;
    ++variant;
  }
  // The generator's fractions reach just above 1; the sound names have
  // three variants.
  return variant < 2 ? variant : 2;
}

// After 101 calls the same variants come round again in the same order.
int32_t YGSpeechController::NextVariant() {
  // An Index set from outside to an out-of-range value restarts the ring instead of reading past
  // Table.
  if (Index < 0 || Index >= kTableSize) {
    Index = 0;
  }
  const float fraction = Table[Index];
  Index = (Index + 1) % kTableSize;
  return VariantOf(fraction);
}

void YGSpeechController::OnPopulate() {
  try {
    LumoSprite::OnPopulate();
    // Its own sequence comes first, so no line ever becomes the current one.
    AppendSequence(kFramesPerPulse, -1);
    for (float& entry : Table) {
      entry = static_cast<float>(ProgramRandom().Float());
    }
    Index = 0;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGSpeechController::Populate()\n");
    throw;
  }
}

// A linear walk over the children that skips any child that is not a speech node.
YGSpeechNode* YGSpeechController::FindLine(int32_t group, int32_t thingId, int32_t kind) const {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    auto* line = dynamic_cast<YGSpeechNode*>(item);
    if (line != nullptr && line->Group == group && line->ThingId == thingId && line->Kind == kind) {
      return line;
    }
  }
  return nullptr;
}

void YGSpeechController::Speak(YGThing* thing, int32_t kind) {
  ThingInfo* info = thing != nullptr ? thing->Info : nullptr;
  // A null thing, a thing without a record, the silent move or a voiceless type all say nothing.
  if (info == nullptr || thing->LastMoveId == kSilentMove || info->Gfx >= kFirstMuteType) {
    return;
  }
  const int32_t group = info->Owner;
  const int32_t thingId = info->Tid;
  // One line per owner, thing id and kind at a time; a repeated request while it plays is dropped.
  if (FindLine(group, thingId, kind) != nullptr) {
    return;
  }
  const char* word = KindWord(kind);
  if (word == nullptr) {
    return;
  }
  // The line is appended before its sound is found, so every failure path below has to dispose of
  // it.
  auto* line = new YGSpeechNode(thing, kind, group, thingId);
  line->SetFramesPerPulse(kFramesPerPulse);
  Append(line);

  char name[32];
  // Gfx 3, kind 2 and variant 1 give "YS03Move1"; if that sound is not loaded, variant 0
  // ("YS03Move0") is tried.
  std::snprintf(name, sizeof name, "YS%02d%s%1d", static_cast<int>(info->Gfx), word,
                static_cast<int>(NextVariant()));
  YG2DSoundNode* sound = LoadedSound(name);
  if (sound == nullptr) {
    std::snprintf(name, sizeof name, "YS%02d%s%1d", static_cast<int>(info->Gfx), word, 0);
    sound = LoadedSound(name);
  }
  // A sound that is already playing is not restarted; its controller makes a copy, and without a
  // 2D sound controller as parent the line is dropped.
  if (sound != nullptr && sound->IsPlaying()) {
    auto* controller = dynamic_cast<YG2DSoundController*>(sound->parent);
    sound = controller != nullptr ? controller->DuplicateSound(sound) : nullptr;
  }
  if (sound == nullptr) {
    Dispose(line);
    return;
  }
  line->SetData(reinterpret_cast<uintptr_t>(sound));
  // A line whose sound cannot start would never end, and would silence
  // this kind of line for the unit for good.
  if (!sound->PlayAt(info->X * 20 + 10, info->Y * 10 + 5, 1.0f, this)) {
    Dispose(line);
  }
}

void YGSpeechController::OnStopSound(YG2DSoundNode* node) {
  try {
    // The matches are gathered first and disposed of afterwards, so the child list is not changed
    // while it is being walked.
    std::vector<YGSpeechNode*> ended;
    for (LumoNode* item = first; item != nullptr; item = item->next) {
      auto* line = dynamic_cast<YGSpeechNode*>(item);
      // A null node matches no line.
      if (line != nullptr && node != nullptr && line->SpeechSound() == node) {
        ended.push_back(line);
      }
    }
    for (YGSpeechNode* line : ended) {
      Dispose(line);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGSpeechController::OnStopSound(%p)\n",
               static_cast<const void*>(node));
    throw;
  }
}
