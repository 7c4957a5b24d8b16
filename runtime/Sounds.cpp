/*
 * Runs the sound device and the sound handles the game uses. StartSoundDevice reads the
 * "DirectSound" section for the Enabled and Required switches and the primary format, creates the
 * mixer, starts its primary output, makes the sound list and then starts CD audio and the mixer's
 * faders; StopSoundDevice undoes these in reverse. LoadSound turns a name into a path, reads the
 * wave from the global compound archive or a file, and uploads it into a new mixer buffer.
 * DuplicateSound makes another buffer from an existing one. The other handle functions check the
 * handle, call its buffer and log any failed call, all sharing the single soundsState.
 */
#include "runtime/Sounds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/DebugFormat.h"
#include "base/LumoObject.h"
#include "platform/Backend.h"
#include "runtime/CdAudio.h"
#include "runtime/Compound.h"
#include "runtime/Config.h"
#include "runtime/DebugLog.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/LumoSound.h"
#include "runtime/RTSState.h"
#include "runtime/WaveReader.h"

using platform::AudioResult;
using platform::ResultCode;

// Playback is stopped before the buffer is dropped. Any samples still held are released along with
// their capacity, and only then does the base node free its own part.
void LumoSound::Free() {
  if (buffer) {
    buffer->Stop();
    buffer.reset();
  }
  data.clear();
  data.shrink_to_fit();
  formatExtra.clear();
  tStrNode::Free();
}

namespace {

// enabled alone does not mean sounds can play: SoundEnabled also needs a mixer. required turns a
// disabled or failed sound start into a failed device start. primaryStarted only decides whether
// ReleaseMixer logs the primary-buffer lines.
struct SoundState {
  bool enabled = false;
  bool required = false;
  std::shared_ptr<platform::Audio> mixer;
  bool primaryStarted = false;
  std::unique_ptr<tList, tObjectDestroyer> sounds;
};

SoundState soundsState;

constexpr const char* kSoundsSection = "DirectSound";

const char* SoundsConfigurationName() {
  const tStartRecord* start = RTS().startRecord;
  return start != nullptr ? start->configurationName : nullptr;
}

// ---- Handles ----

// The sound of a handle, or null after logging the caller's null-pointer line.
LumoSound* CheckedSound(const char* caller, SoundHandle sound) {
  // A handle without a buffer is treated like a null one, so every function that passes this check
  // may call through sound->buffer.
  if (sound == nullptr || !sound->buffer) {
    DebugPrint("%s Null pointer to the sound specified\n", caller);
    return nullptr;
  }
  return sound;
}

const char* NameOf(const LumoSound& sound) { return sound.text != nullptr ? sound.text : ""; }

// Logs a failed mixer call of a handle function; answers whether it succeeded.
bool Succeeded(AudioResult result, const char* caller, const char* what, const LumoSound& sound) {
  if (result == AudioResult::Ok) {
    return true;
  }
  DebugPrint("%s Cannot %s (Name=%s, Error=%X)\n", caller, what, NameOf(sound), ResultCode(result));
  return false;
}

// Plays by a count: once, looping, or (for 0) not at all.
bool PlayByCount(const char* caller, LumoSound& sound) {
  if (sound.playCount == 0) {
    return true;
  }
  // Any negative count loops and any positive count plays once. For example, PlaySound(handle, 3)
  // passes false and plays a single time.
  return Succeeded(sound.buffer->Play(sound.playCount < 0), caller, "play sound", sound);
}

// ---- Loading ----

std::string SoundFileName(const char* name) {
  std::string fullName = name;
  const size_t length = fullName.size();
  // Names of one to three characters, and names whose second character is ':' (such as
  // "C:\fx\boom.wav"), are kept as given. Any other name, such as "boom", gets the sound folder
  // put in front, but only when GetFolderName succeeds. It then gets ".wav" when it has no
  // extension.
  const bool asGiven = (length >= 1 && length <= 3) || (length >= 2 && fullName[1] == ':');
  if (!asGiven) {
    char folder[kMaxPathSize] = {};
    if (GetFolderName(FolderSound, folder)) {
      fullName = std::string(folder) + fullName;
    }
  }
  return WithDefaultExtension(fullName, ".wav");
}

// Reads the sound from the global compound archive's entry named by the
// file-name part, when the archive holds one, else from the file. The
// archive file's position is put back afterwards, so an object stream
// reading another entry of the archive goes on where it was.
uint32_t ReadSoundData(const std::string& fullName, tWaveData& wave) {
  char filePart[kMaxPathSize] = {};
  const CompoundHandle compound = GetCompound();
  // The archive is searched only by the file-name part of the full path. When there is no archive,
  // the name cannot be split, or the entry is missing, the sound is read from the file instead.
  if (compound != nullptr && GetFileName(fullName.c_str(), filePart)) {
    const FileHandle archive = GetCompoundFile(compound);
    const int32_t position = SeekFile(archive, 0, SeekModeCurrent);
    uint32_t offset = 0;
    uint32_t size = 0;
    if (LookupCompound(compound, filePart, offset, size) != nullptr) {
      const uint32_t result = ReadWaveFrom(archive, size, wave);
      // A negative position means the archive's position could not be read, so it is left wherever
      // the wave read put it.
      if (position >= 0) {
        SeekFile(archive, position, SeekModeStart);
      }
      return result;
    }
  }
  return ReadWaveFile(fullName.c_str(), wave);
}

// Reads the samples and uploads them into a new mixer buffer; false (logged)
// on failure.
bool FillSound(LumoSound& sound) {
  const char* name = NameOf(sound);
  tWaveData wave;
  // The name read here is the full path that AddToList stored, so LoadSound must name the sound
  // before it fills it.
  const uint32_t readResult = ReadSoundData(name, wave);
  if (readResult != kWaveOk) {
    if (GetDebugLevel() >= DebugLevelStandard) {
      DebugPrint("LoadSound() Cannot load sound from file (Name=%s)\n", name);
      DebugPrint("LoadSound() The WAVE reader failed (Name=%s, Error=%X)\n", name, readResult);
    }
    return false;
  }
  sound.format = wave.format;
  sound.formatExtra = std::move(wave.formatExtra);
  sound.data = std::move(wave.samples);
  sound.size = static_cast<uint32_t>(sound.data.size());
  AudioResult result = AudioResult::Ok;
  sound.buffer = soundsState.mixer->CreateBuffer(sound.format, sound.size, result);
  if (!sound.buffer) {
    DebugPrint("LoadSound() Cannot create DirectSound buffer (Name=%s, Error=%X)\n", name, ResultCode(result));
    return false;
  }
  result = sound.buffer->Fill(sound.data.data(), sound.size);
  if (result != AudioResult::Ok) {
    DebugPrint("LoadSound() Cannot lock the DirectSound buffer (Name=%s, Error=%X)\n", name, ResultCode(result));
    return false;
  }
  // Once Fill succeeds the buffer holds the samples, so the local copy is released. The size field
  // keeps the byte count.
  sound.data.clear();
  sound.data.shrink_to_fit();
  return true;
}

// Names a new sound and appends it to the list; false (logged) on failure.
bool AddToList(const char* caller, LumoSound& sound, const char* name, const char* nameFailure) {
  sound.SetText(name);
  if (sound.text == nullptr) {
    DebugPrint(nameFailure, name);
    return false;
  }
  // Appending counts as done only if the list hands back this sound and records itself as its
  // owner.
  if (soundsState.sounds->Append(&sound) != &sound || sound.owner != soundsState.sounds.get()) {
    DebugPrint("%s Cannot append sound to the list (Name=%s)\n", caller, name);
    return false;
  }
  return true;
}

// ---- Start ----

// A switch whose default is on: a read-only read gives false for a missing
// entry, so only an entry that says so switches it off.
bool ReadSwitch(ConfigurationHandle configuration, const char* entry, bool defaultValue) {
  bool value = false;
  if (!ReadConfigurationBool(configuration, kSoundsSection, entry, value)) {
    return defaultValue;
  }
  return value;
}

void ReadEnableSettings() {
  ConfigurationHandle configuration = OpenConfiguration(SoundsConfigurationName(), false);
  // Required is off unless the configuration opens and says otherwise. Enabled is on when no
  // configuration opens at all, and also when the entry is missing.
  soundsState.required = configuration != nullptr && ReadSwitch(configuration, "Required", false);
  soundsState.enabled = configuration == nullptr || ReadSwitch(configuration, "Enabled", true);
  CloseConfiguration(configuration);
}

// The primary format, read through a writable handle so that the defaults
// land in the file.
platform::AudioFormat ReadPrimaryFormat() {
  // The defaults are PCM, mono, 22050 Hz and 16 bits. An entry that cannot be read leaves its
  // default in place.
  int32_t formatTag = platform::kWaveFormatPcm;
  int32_t channels = 1;
  int32_t samplesPerSecond = 22050;
  int32_t bitsPerSample = 16;
  ConfigurationHandle configuration = OpenConfiguration(SoundsConfigurationName(), true);
  ReadConfigurationInt(configuration, kSoundsSection, "WaveFormat", formatTag);
  ReadConfigurationInt(configuration, kSoundsSection, "Channels", channels);
  ReadConfigurationInt(configuration, kSoundsSection, "SamplesPerSec", samplesPerSecond);
  ReadConfigurationInt(configuration, kSoundsSection, "BitsPerSample", bitsPerSample);
  CloseConfiguration(configuration);
  platform::AudioFormat format = platform::PcmFormat(static_cast<uint16_t>(channels),
                                                     static_cast<uint32_t>(samplesPerSecond),
                                                     static_cast<uint16_t>(bitsPerSample));
  // The configured tag replaces the one PcmFormat set, so a non-PCM WaveFormat entry reaches the
  // mixer unchanged.
  format.formatTag = static_cast<uint16_t>(formatTag);
  return format;
}

bool CreateMixer() {
  AudioResult result = AudioResult::Ok;
  soundsState.mixer = platform::Audio::Create(platform::GetBackend(), result);
  if (soundsState.mixer) {
    DebugMessage("DirectSound created\n");
    return true;
  }
  // A missing mixer fails the start only when sound is required. Otherwise sound is switched off
  // and the start succeeds with a null mixer, which StartSoundDevice checks for next.
  if (soundsState.required) {
    FailureBox("Cannot create DirectSound (Error=%X)\n", ResultCode(result));
    return false;
  }
  soundsState.enabled = false;
  WarningPrint("Cannot create DirectSound: However, the game can run without sound (Error=%X)\n", ResultCode(result));
  return true;
}

// A configured format the output cannot take leaves the output's own format.
void SelectPrimaryFormat(const platform::AudioFormat& format) {
  DebugMessage("DirectSound exclusive coorporative level set\n");
  DebugMessage("DirectSound primary buffer created\n");
  // A refused format is only logged. The format logged next is the one the output actually uses,
  // whether or not the set worked.
  const AudioResult result = soundsState.mixer->SetPrimaryFormat(format);
  if (result != AudioResult::Ok) {
    DebugPrint("Cannot set the DirectSound format of the primary buffer (Error=%X)\n", ResultCode(result));
  }
  const platform::AudioFormat& selected = soundsState.mixer->PrimaryFormat();
  DebugPrint("DirectSound format selected (Format=%X, Channels=%i, SamplesPerSec=%i, BitsPerSample=%i)\n",
             static_cast<unsigned>(selected.formatTag), static_cast<int>(selected.channels),
             static_cast<int>(selected.samplesPerSecond), static_cast<int>(selected.bitsPerSample));
}

void ReleaseMixer() {
  if (!soundsState.mixer) {
    return;
  }
  soundsState.mixer.reset();
  // The primary-buffer lines are logged only if Start had succeeded, keeping the start and release
  // logs paired.
  if (soundsState.primaryStarted) {
    DebugMessage("DirectSound primary buffer released\n");
    DebugMessage("DirectSound wave format destroyed\n");
  }
  soundsState.primaryStarted = false;
  DebugMessage("DirectSound released\n");
}

}  // namespace

// ---- Start and stop ----

bool StartSoundDevice() {
  // Stopping first makes a repeated start release the previous list, CD audio and mixer instead of
  // leaking them.
  StopSoundDevice();
  ReadEnableSettings();
  // Disabled but required fails the device start. Disabled and optional succeeds without a mixer,
  // so SoundEnabled stays false and LoadSound returns null.
  if (!soundsState.enabled) {
    if (soundsState.required) {
      FailureBox("The sound is disabled, but sound is required for the game\n");
      return false;
    }
    WarningMessage("The sound is disabled: the game will run without sound\n");
    return true;
  }
  const platform::AudioFormat format = ReadPrimaryFormat();
  if (!CreateMixer()) {
    return false;
  }
  // CreateMixer returned true with no mixer: sound was optional and has been switched off.
  if (!soundsState.mixer) {
    return true;
  }
  SelectPrimaryFormat(format);
  const AudioResult started = soundsState.mixer->Start();
  if (started != AudioResult::Ok) {
    FailureBox("Cannot start the DirectSound primary buffer (Error=%X)\n", ResultCode(started));
    // A primary output that will not start fails the device even when sound is optional, and the
    // mixer is released first.
    ReleaseMixer();
    return false;
  }
  soundsState.primaryStarted = true;
  DebugMessage("DirectSound primary buffer started\n");
  // The list exists only after a full start, which is why LoadSound and DuplicateSound check for
  // it separately from SoundEnabled.
  soundsState.sounds.reset(new tList());
  DebugMessage("Sound list created\n");
  // CD audio and the faders start only on this full path, but StopSoundDevice stops them in every
  // case.
  StartCdAudioAndMixer(SoundsConfigurationName());
  return true;
}

void StopSoundDevice() {
  if (soundsState.sounds) {
    soundsState.sounds.reset();
    DebugMessage("Sound list deleted\n");
  }
  // The list goes first, while the mixer that made its buffers still exists. Clearing the switches
  // afterwards makes SoundEnabled false until the next start.
  StopCdAudioAndMixer();
  ReleaseMixer();
  soundsState.enabled = false;
  soundsState.required = false;
}

platform::Audio* SoundMixer() { return soundsState.mixer.get(); }

int32_t LiveSoundCount() { return soundsState.sounds ? soundsState.sounds->count : 0; }

bool SoundEnabled() { return soundsState.enabled && soundsState.mixer != nullptr; }

// ---- Sounds ----

SoundHandle LoadSound(const char* name) {
  if (!SoundEnabled()) {
    return nullptr;
  }
  if (!soundsState.sounds) {
    DebugMessage("LoadSound() No sound list\n");
    return nullptr;
  }
  if (name == nullptr) {
    DebugMessage("LoadSound() Null pointer to the name specified\n");
    return nullptr;
  }
  const std::string fullName = SoundFileName(name);
  auto* sound = new LumoSound();
  // Both failures go through DestroyObject, the same path DestroySound uses, whether or not the
  // sound was already appended.
  if (!AddToList("LoadSound()", *sound, fullName.c_str(), "LoadSound() Cannot set the sound name (Name=%s)\n") ||
      !FillSound(*sound)) {
    DestroyObject(sound);
    return nullptr;
  }
  if (GetDebugLevel() >= DebugLevelStandard) {
    DebugPrint("LoadSound() Sound loaded (Name=%s, Item=%p, Size=%i)\n", NameOf(*sound), static_cast<void*>(sound),
               static_cast<int>(sound->size));
  }
  return sound;
}

SoundHandle DuplicateSound(SoundHandle original) {
  if (!SoundEnabled()) {
    return nullptr;
  }
  if (!soundsState.sounds) {
    DebugMessage("DuplicateSound() No sound list\n");
    return nullptr;
  }
  if (CheckedSound("DuplicateSound()", original) == nullptr) {
    return nullptr;
  }
  auto* sound = new LumoSound();
  AudioResult result = AudioResult::Ok;
  // The new buffer is made from the original's buffer, so no samples are read again. The duplicate
  // takes the original's name.
  sound->buffer = soundsState.mixer->Duplicate(*original->buffer, result);
  if (!sound->buffer) {
    DebugPrint("DuplicateSound() Cannot duplicate sound buffer (Name=%s, Error=%X)\n", NameOf(*original),
               ResultCode(result));
    DestroyObject(sound);
    return nullptr;
  }
  if (!AddToList("DuplicateSound()", *sound, NameOf(*original),
                 "DuplicateSound() Out of memory - cannot create duplicate name (Name=%s)\n")) {
    DestroyObject(sound);
    return nullptr;
  }
  // The play count is copied, so ResumeSound on the duplicate repeats the original's last play
  // mode.
  sound->size = original->size;
  sound->playCount = original->playCount;
  sound->format = original->format;
  sound->formatExtra = original->formatExtra;
  if (GetDebugLevel() >= DebugLevelStandard) {
    DebugPrint("DuplicateSound() Sound duplicated (Name=%s, Item=%p, Size=%i)\n", NameOf(*sound),
               static_cast<void*>(sound), static_cast<int>(sound->size));
  }
  return sound;
}

void DestroySound(SoundHandle sound) {
  // Only null is refused here. The handle is not checked for a buffer or for list membership.
  if (sound == nullptr) {
    DebugMessage("DestroySound() Null pointer to the sound specified\n");
    return;
  }
  if (GetDebugLevel() >= DebugLevelMedium) {
    DebugPrint("DestroySound() Sound destroyed (Name=%s)\n", NameOf(*sound));
  }
  DestroyObject(sound);
}

bool PlaySound(SoundHandle handle, int32_t count) {
  LumoSound* sound = CheckedSound("PlaySound()", handle);
  if (sound == nullptr) {
    return false;
  }
  // The count is stored so that ResumeSound can replay in the same mode. A stored 0 makes both
  // this call and a later resume do nothing but succeed.
  sound->playCount = count;
  return PlayByCount("PlaySound()", *sound);
}

bool StopSound(SoundHandle handle) {
  LumoSound* sound = CheckedSound("StopSound()", handle);
  // Stopping is followed by a rewind to position 0. PauseSound does the same stop without the
  // rewind.
  if (sound == nullptr || !Succeeded(sound->buffer->Stop(), "StopSound()", "stop sound", *sound)) {
    return false;
  }
  // A failing rewind is only logged: the sound is stopped.
  Succeeded(sound->buffer->SetPosition(0), "StopSound()", "set sound position", *sound);
  return true;
}

bool PauseSound(SoundHandle handle) {
  LumoSound* sound = CheckedSound("PauseSound()", handle);
  return sound != nullptr && Succeeded(sound->buffer->Stop(), "PauseSound()", "stop sound", *sound);
}

bool ResumeSound(SoundHandle handle) {
  LumoSound* sound = CheckedSound("ResumeSound()", handle);
  return sound != nullptr && PlayByCount("ResumeSound()", *sound);
}

bool PlayingSound(SoundHandle handle) {
  LumoSound* sound = CheckedSound("PlayingSound()", handle);
  return sound != nullptr && sound->buffer->IsPlaying();
}

int32_t GetSoundPosition(SoundHandle handle) {
  LumoSound* sound = CheckedSound("GetSoundPosition()", handle);
  uint32_t position = 0;
  if (sound == nullptr ||
      !Succeeded(sound->buffer->GetPosition(position), "GetSoundPosition()", "get sound position", *sound)) {
    // -1 stands for both a bad handle and a failed read.
    return -1;
  }
  return static_cast<int32_t>(position);
}

int32_t SetSoundPosition(SoundHandle handle, int32_t position) {
  LumoSound* sound = CheckedSound("SetSoundPosition()", handle);
  if (sound == nullptr) {
    return -1;
  }
  const AudioResult result =
      position < 0 ? AudioResult::InvalidParameters : sound->buffer->SetPosition(static_cast<uint32_t>(position));
  return Succeeded(result, "SetSoundPosition()", "set sound position", *sound) ? position : -1;
}

int32_t GetSoundSize(SoundHandle handle) {
  LumoSound* sound = CheckedSound("GetSoundSize()", handle);
  // Returns the size recorded at load or duplication, or 0 for a bad handle.
  return sound != nullptr ? static_cast<int32_t>(sound->size) : 0;
}

int32_t SetSoundVolume(SoundHandle handle, int32_t volume) {
  LumoSound* sound = CheckedSound("SetSoundVolume()", handle);
  if (sound == nullptr) {
    return 0;
  }
  // Volume runs from -100 to 0 and is scaled by 100 for the buffer. For example, -150 is clamped
  // to -100 and sent as -10000. A failed call returns 0, the same value as full volume.
  const int32_t clamped = std::clamp(volume, -100, 0);
  return Succeeded(sound->buffer->SetVolume(clamped * 100), "SetSoundVolume()", "set sound volume", *sound) ? clamped
                                                                                                            : 0;
}

int32_t GetSoundVolume(SoundHandle handle) {
  LumoSound* sound = CheckedSound("GetSoundVolume()", handle);
  int32_t volume = 0;
  if (sound == nullptr || !Succeeded(sound->buffer->GetVolume(volume), "GetSoundVolume()", "get sound volume", *sound)) {
    return 0;
  }
  // Integer division truncates toward zero, so a buffer volume of -2550 reads back as -25.
  return volume / 100;
}

int32_t SetSoundPan(SoundHandle handle, int32_t pan) {
  LumoSound* sound = CheckedSound("SetSoundPan()", handle);
  if (sound == nullptr) {
    return 0;
  }
  // Pan runs from -100 to 100 and is scaled by 100. For example, 250 is clamped to 100 and sent as
  // 10000, and a failed call returns 0, the centre.
  const int32_t clamped = std::clamp(pan, -100, 100);
  return Succeeded(sound->buffer->SetPan(clamped * 100), "SetSoundPan()", "set sound pan", *sound) ? clamped : 0;
}

int32_t GetSoundPan(SoundHandle handle) {
  LumoSound* sound = CheckedSound("GetSoundPan()", handle);
  int32_t pan = 0;
  if (sound == nullptr || !Succeeded(sound->buffer->GetPan(pan), "GetSoundPan()", "get sound pan", *sound)) {
    return 0;
  }
  // The scale is undone the same way as for volume, truncating toward zero.
  return pan / 100;
}
