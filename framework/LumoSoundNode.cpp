/*
 * Wraps a runtime sound handle, kept as an integer in the node's Data word. Load makes the handle
 * from the node's name, and Unload stops and destroys it. The Do methods pass playback control to
 * the runtime sound functions. The query methods answer -1 or 0 while no handle is loaded. The On
 * methods pass each event to the receiving sprite's matching Do and On hooks.
 */
#include "framework/LumoSoundNode.h"

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoEngine.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSprite.h"
#include "runtime/Sounds.h"

namespace {

LumoClassOf<LumoSoundNode> classOfLumoSoundNode(kVersion_1_4_0_0, "LumoSoundNode", "LumoMediaNode");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSoundNode, Data, PropertyPointer, "tPointer");
}  // namespace

LumoSoundNode::LumoSoundNode() = default;

const char* LumoSoundNode::GetClassName() const { return "LumoSoundNode"; }

namespace {

// Turns the Data word back into the runtime handle it was stored from.
SoundHandle SoundNodeHandleOf(uintptr_t data) { return reinterpret_cast<SoundHandle>(data); }
}  // namespace

uintptr_t LumoSoundNode::Load() {
  // Reset runs first. Only a named node then loads a sound, and its handle becomes Data through
  // SetData.
  Reset();
  if (Name != nullptr) {
    SetData(reinterpret_cast<uintptr_t>(LoadSound(Name)));
  }
  return Data;
}

void LumoSoundNode::Unload() {
  // The sound is stopped before it is destroyed. Data is set to 0 even when nothing was loaded.
  if (Data != 0) {
    const SoundHandle sound = SoundNodeHandleOf(Data);
    StopSound(sound);
    DestroySound(sound);
  }
  SetData(0);
}

bool LumoSoundNode::IsMediaPlaying() { return Data != 0 && PlayingSound(SoundNodeHandleOf(Data)); }
// Plays with the node's Repeats count.
bool LumoSoundNode::DoPlay() { return PlaySound(SoundNodeHandleOf(Data), Repeats); }
bool LumoSoundNode::DoStop() { return StopSound(SoundNodeHandleOf(Data)); }
bool LumoSoundNode::DoPause() { return PauseSound(SoundNodeHandleOf(Data)); }
bool LumoSoundNode::DoResume() { return ResumeSound(SoundNodeHandleOf(Data)); }
// Position answers -1 while no sound is loaded; size, volume and pan answer 0.
int32_t LumoSoundNode::DoPosition() { return Data != 0 ? GetSoundPosition(SoundNodeHandleOf(Data)) : -1; }
int32_t LumoSoundNode::DoSetPosition(int32_t position) {
  return Data != 0 ? SetSoundPosition(SoundNodeHandleOf(Data), position) : -1;
}
int32_t LumoSoundNode::DoSize() { return Data != 0 ? GetSoundSize(SoundNodeHandleOf(Data)) : 0; }
int32_t LumoSoundNode::DoVolume() { return Data != 0 ? GetSoundVolume(SoundNodeHandleOf(Data)) : 0; }
int32_t LumoSoundNode::DoSetVolume(int32_t volume) { return Data != 0 ? SetSoundVolume(SoundNodeHandleOf(Data), volume) : 0; }
int32_t LumoSoundNode::DoPan() { return Data != 0 ? GetSoundPan(SoundNodeHandleOf(Data)) : 0; }
int32_t LumoSoundNode::DoSetPan(int32_t pan) { return Data != 0 ? SetSoundPan(SoundNodeHandleOf(Data), pan) : 0; }

void LumoSoundNode::OnPlay() {
  // Hands the play event to the receiver along with the sprite's DoPlaySound and OnPlaySound
  // hooks. The three methods below do the same for their events.
  TellReceiver("LumoSoundNode", "Play", "Sound", &LumoSprite::DoPlaySound, &LumoSprite::OnPlaySound);
}
void LumoSoundNode::OnStop() {
  TellReceiver("LumoSoundNode", "Stop", "Sound", &LumoSprite::DoStopSound, &LumoSprite::OnStopSound);
}
void LumoSoundNode::OnPause() {
  TellReceiver("LumoSoundNode", "Pause", "Sound", &LumoSprite::DoPauseSound, &LumoSprite::OnPauseSound);
}
void LumoSoundNode::OnResume() {
  TellReceiver("LumoSoundNode", "Resume", "Sound", &LumoSprite::DoResumeSound, &LumoSprite::OnResumeSound);
}

// ---- Stored form ----

bool LumoSoundNode::SaveData(LumoStream* stream, const LumoProperty*) { return SaveMediaData(stream); }

bool LumoSoundNode::LoadData(LumoStream* stream, const LumoProperty*) {
  bool named = false;
  // ReadMediaData reports whether a name was stored. No name means there is nothing to load, and
  // the load succeeds.
  if (!ReadMediaData(stream, named)) {
    return false;
  }
  if (!named) {
    return true;
  }
  // Refuses the load without a running level that has a sound list.
  if (Engine == nullptr || Engine->Level == nullptr || !Engine->Level->SoundList) {
    DebugPrint("LumoSoundNode::LoadData() There is no sound list to load into (Name=%s, Node=%p)\n", DebugText(Name),
               DebugAddress(this));
    return false;
  }
  // Succeeds only when Load yields a non-zero handle.
  return Load() != 0;
}
