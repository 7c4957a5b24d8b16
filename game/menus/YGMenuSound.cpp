/*
 * Loads the 24 menu sounds into Sounds when the sprite is made, frees them when it is destroyed,
 * and drives the menu ambience. While the sprite is shown, the loop entry plays and MenuAmbienceOn
 * is set. Crowd cues are YGMenuAmbient nodes in the menu level's command list. Each cue calls
 * RunCue, which plays a random crowd entry and asks ScheduleCue for the next cue. ScheduleCue adds
 * a cue only when no other cue is waiting. Entry numbers start at 1, while SetMenuSoundVolume
 * takes array indices from 0.
 */
#include "game/menus/YGMenuSound.h"

#include "framework/LumoCommandList.h"
#include "framework/ProgramRandom.h"
#include "game/menus/YGMenuLevel.h"

const tMenuSoundEntry kMenuSoundTable[kMenuSoundCount] = {
    {"AudioLoop", -7},  {"crowd01", 0},     {"crowd02", 0},     {"crowd03", 0},    {"crowd04", 0},
    {"crowd05", 0},     {"crowd06", 0},     {"crowd07", 0},     {"crowd08", 0},    {"crowd09", 0},
    {"crowd10", 0},     {"mnbtclick", 0},   {"mnbtclick2", 0},  {"mnbtclick3", 0}, {"mnbtid", 0},
    {"mnbtseason", 0},  {"mnbtriot", 0},    {"mnbtload", 0},    {"mnbtoptions", 0}, {"mnbtexit", 0},
    {"mnbtresume", 0},  {"mnbtrestart", 0}, {"mnbtsave", 0},    {"mnbtmain", 0}};

bool MenuAmbienceOn = false;

YGMenuSound::YGMenuSound() {
  // The global flag is reset here and in the destructor, so the ambience stays off until
  // OnStartAnimation turns it on.
  MenuAmbienceOn = false;
  for (int32_t index = 0; index < kMenuSoundCount; ++index) {
    Sounds[index] = LoadSound(kMenuSoundTable[index].Name);
    // A sound that fails to load stays null; Entry then gives null and playing it does nothing.
    if (Sounds[index] != nullptr) {
      SetSoundVolume(Sounds[index], kMenuSoundTable[index].Volume);
    }
  }
}

YGMenuSound::~YGMenuSound() {
  MenuAmbienceOn = false;
  for (SoundHandle& sound : Sounds) {
    if (sound != nullptr) {
      DestroySound(sound);
      sound = nullptr;
    }
  }
}

const char* YGMenuSound::GetClassName() const { return "YGMenuSound"; }

SoundHandle YGMenuSound::Entry(int32_t entry) const {
  // Entry 1 is Sounds[0] (AudioLoop) and entry 24 is Sounds[23]; 0, negative numbers and 25 or
  // more give null.
  if (entry < 1 || entry > kMenuSoundCount) {
    return nullptr;
  }
  return Sounds[entry - 1];
}

void YGMenuSound::PlayEntry(int32_t entry) {
  if (SoundHandle sound = Entry(entry)) {
    PlaySound(sound, 1);
  }
}

uint32_t YGMenuSound::CellFrame() const {
  return MenuLevel != nullptr ? MenuLevel->FrameCounter : 0;
}

void YGMenuSound::OnPopulate() {
  LumoSprite::OnPopulate();
  // An empty sequence: the sprite draws nothing but can be shown.
  if (SequenceList == nullptr && AppendSequence(kFramesPerSecond, -1) != nullptr) {
    ResetSequence(true);
  }
  if (MenuLevel != nullptr && MenuLevel->CommandList) {
    // Executed cues are disposed of, so a rewind of the list never runs
    // one again.
    MenuLevel->CommandList->SetDisposeExecuted(true);
  }
  // Example: with the frame counter at 1000, the first cue goes at 1096 plus the random spread.
  ScheduleCue(CellFrame() + kFirstCueFrames + ProgramRandom().Random(kFirstCueSpread));
}

void YGMenuSound::OnStartAnimation() {
  LumoSprite::OnStartAnimation();
  if (SoundHandle loop = Entry(kAudioLoopEntry)) {
    // The loop entry is started with -1, where PlayEntry passes 1; OnStopAnimation stops it.
    PlaySound(loop, -1);
  }
  MenuAmbienceOn = true;
  // A cue that ran while the ambience was off, or a cleared list, left
  // none pending: the crowd would never return.
  ScheduleCue(CellFrame() + kFirstCueFrames + ProgramRandom().Random(kFirstCueSpread));
}

void YGMenuSound::OnStopAnimation() {
  LumoSprite::OnStopAnimation();
  if (SoundHandle loop = Entry(kAudioLoopEntry)) {
    StopSound(loop);
  }
  // With CurrentCrowd at 0, Entry gives null, so nothing is stopped before a crowd sound has
  // played.
  if (SoundHandle crowd = Entry(CurrentCrowd)) {
    StopSound(crowd);
  }
  MenuAmbienceOn = false;
}

void YGMenuSound::ScheduleCue(uint32_t frame, const LumoNode* running) {
  if (MenuLevel == nullptr || !MenuLevel->CommandList) {
    return;
  }
  LumoCommandList& list = *MenuLevel->CommandList;
  // The cue now running is left out of the search, so it does not count as pending and cannot
  // block its own successor.
  for (LumoNode* node = list.first; node != nullptr; node = node->next) {
    if (node != running && dynamic_cast<YGMenuAmbient*>(node) != nullptr) {
      return;
    }
  }
  list.InsertAtFrame(frame, new YGMenuAmbient);
}

void YGMenuSound::RunCue(const LumoNode* running) {
  // With the ambience off, no sound plays and no next cue is scheduled; OnStartAnimation schedules
  // one again.
  if (!MenuAmbienceOn) {
    return;
  }
  // The random draw is added to the first crowd entry, so the draw starts past the loop entry.
  const int32_t entry =
      kFirstCrowdEntry + static_cast<int32_t>(ProgramRandom().Random(kLastCrowdEntry - kFirstCrowdEntry));
  PlayEntry(entry);
  CurrentCrowd = entry;
  // Example: with a draw of 0, the next cue comes 15 x 24 = 360 frames after the current frame.
  ScheduleCue(CellFrame() + (kNextCueSeconds + ProgramRandom().Random(kNextCueSpread)) * kFramesPerSecond, running);
}

const char* YGMenuAmbient::GetClassName() const { return "YGMenuAmbient"; }

void YGMenuAmbient::DoUserCommand() {
  if (MenuLevel != nullptr && MenuLevel->MenuSound != nullptr) {
    // The node passes itself, so ScheduleCue ignores it while it is still in the list.
    MenuLevel->MenuSound->RunCue(this);
  }
}

void SetMenuSoundVolume(int32_t index, int32_t volume) {
  // Here index 0 is AudioLoop, which PlayEntry and Entry call entry 1.
  if (MenuLevel == nullptr || MenuLevel->MenuSound == nullptr || index < 0 || index >= kMenuSoundCount) {
    return;
  }
  if (SoundHandle sound = MenuLevel->MenuSound->Sounds[index]) {
    SetSoundVolume(sound, volume);
  }
}
