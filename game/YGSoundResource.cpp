/*
 * A sorted list with unique names whose entries each point at a loaded sound and count its users,
 * plus a running byte total in Samples. An entry loaded from a stream looks up its sound by name
 * in the current sound list, advances the loader gauge by twice the sound's size and adds that
 * size to the parent's total. AddSound and RemoveSound raise and lower the user count at run time.
 * The stored Samples value is read and discarded, so the total is rebuilt from the sounds.
 */
#include "game/YGSoundResource.h"

#include <algorithm>
#include <limits>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/ResourceForms.h"

namespace {

LumoClassOf<YGResourceSound> classOfYGResourceSound(kVersion_1_5_1_6, "YGResourceSound", "LumoNode");
LumoClassOf<YGSoundResource> classOfYGSoundResource(kVersion_1_5_1_6, "YGSoundResource", "LumoSortedList");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGSoundResource, Samples, PropertyPointer, "tPointer");

void SoundResourceAddClamped(int32_t& sum, int64_t amount) {
  // Adds in 64 bits and clamps, so the total saturates at the int32 limits instead of wrapping.
  sum = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(sum) + amount, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace

// A negative size counts as 0.
int32_t SoundBytes(LumoSoundNode* sound) { return sound != nullptr ? std::max(sound->DoSize(), 0) : 0; }

YGResourceSound::YGResourceSound() = default;

const char* YGResourceSound::GetClassName() const { return "YGResourceSound"; }

bool YGResourceSound::OnLoadFrom(LumoStream* stream) {
  if (!LumoNode::OnLoadFrom(stream)) {
    return false;
  }
  LumoSoundList* sounds = CurrentSoundList();
  auto* sound = sounds != nullptr && Name != nullptr ? dynamic_cast<LumoSoundNode*>(sounds->FindByName(Name)) : nullptr;
  // The entry's data holds the sound's address, or 0 when no sound was found; a missing sound is
  // logged, but the load still succeeds.
  Data = reinterpret_cast<uintptr_t>(sound);
  if (sound == nullptr) {
    DebugPrint("(RES)Couldn't load sound %s from resource\n", DebugText(Name));
    return true;
  }
  const int64_t before = LoaderGaugeShare(1000);
  const int32_t bytes = SoundBytes(sound);
  // The gauge advances by twice the byte count; e.g. a 5000-byte sound adds 10000. The earlier
  // share out of 1000 lets it redraw only when it grew.
  AdvanceLoaderGauge(static_cast<int64_t>(bytes) * 2);
  DrawLoaderGaugeIfGrown(before, 1000);
  // Only an entry inside a YGSoundResource adds to that list's total.
  if (auto* list = dynamic_cast<YGSoundResource*>(parent)) {
    SoundResourceAddClamped(list->Samples, bytes);
  }
  return true;
}

YGSoundResource::YGSoundResource() { SetUnique(true); }

const char* YGSoundResource::GetClassName() const { return "YGSoundResource"; }

bool YGSoundResource::DoRegisterObject(LumoObject* object) {
  if (dynamic_cast<YGResourceSound*>(object) == nullptr) {
    DebugPrint("(RES) YGSoundResource::DoRegisterObject() Entry %p:%s is not a YGResourceSound\n",
               DebugAddress(object), DebugClassName(object));
    return false;
  }
  return LumoSortedList::DoRegisterObject(object);
}

LumoNode* YGSoundResource::CreateItem() { return new YGResourceSound; }

bool YGSoundResource::LoadSamples(LumoStream* stream, const LumoProperty*) {
  int32_t stored = 0;
  // The stored total is read so that the stream moves past it, but its value is not used.
  return stream != nullptr && stream->ReadInteger(stored);
}

bool YGSoundResource::SaveSamples(LumoStream* stream, const LumoProperty*) {
  return stream != nullptr && stream->WriteInteger(Samples);
}

bool YGSoundResource::AddSound(LumoSoundNode* sound) {
  if (sound == nullptr || sound->Name == nullptr || sound->Name[0] == '\0') {
    return false;
  }
  LumoNode* entry = FindByName(sound->Name);
  // A name already present only gains a user; its size is not added again.
  if (entry != nullptr) {
    ++entry->ID;
    return true;
  }
  entry = FindOrCreate(sound->Name);
  if (entry == nullptr) {
    return false;
  }
  entry->Data = reinterpret_cast<uintptr_t>(sound);
  SoundResourceAddClamped(Samples, SoundBytes(sound));
  entry->ID = 1;
  return true;
}

bool YGSoundResource::RemoveSound(LumoSoundNode* sound) {
  if (sound == nullptr || sound->Name == nullptr) {
    return false;
  }
  LumoNode* entry = FindByName(sound->Name);
  if (entry == nullptr) {
    return false;
  }
  // The count stops at 0, and the entry and its sound stay in the list at 0 users.
  if (entry->ID > 0) {
    --entry->ID;
  }
  DebugPrint("Sound %s dereferenced\n", sound->Name);
  return true;
}
