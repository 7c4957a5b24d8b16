#pragma once

#include <cstdint>

#include "framework/LumoCommandNode.h"
#include "framework/LumoSprite.h"
#include "runtime/Sounds.h"

// The menu sound table: 24 entries numbered 1 to 24 (0 and any number
// outside are no sound). Volumes are the run-time's decibels (-100..0).
struct tMenuSoundEntry {
  const char* Name;
  int32_t Volume;
};
constexpr int32_t kMenuSoundCount = 24;
extern const tMenuSoundEntry kMenuSoundTable[kMenuSoundCount];
constexpr int32_t kAudioLoopEntry = 1;
constexpr int32_t kFirstCrowdEntry = 2;
constexpr int32_t kLastCrowdEntry = 11;

// The crowd ambience plays only while this is on (the menu sound shown).
extern bool MenuAmbienceOn;

// The menus' sound: owns the loaded table, loops "AudioLoop" while shown
// and keeps the crowd ambience cued in the menus' command list.
class YGMenuSound : public LumoSprite {
 public:
  // The first cue comes 96 + 0..72 frames after populating; each cue the
  // next (15 + 0..4) x 24 frames later.
  static constexpr uint32_t kFirstCueFrames = 96;
  static constexpr uint32_t kFirstCueSpread = 72;
  static constexpr uint32_t kNextCueSeconds = 15;
  static constexpr uint32_t kNextCueSpread = 4;
  static constexpr uint32_t kFramesPerSecond = 24;

  YGMenuSound();
  ~YGMenuSound() override;
  YGMenuSound(const YGMenuSound&) = delete;
  YGMenuSound& operator=(const YGMenuSound&) = delete;

  const char* GetClassName() const override;
  // Turns the menus' command list on and cues the ambience.
  void OnPopulate() override;
  // Shown: the loop plays, the ambience is on.
  void OnStartAnimation() override;
  // Hidden: the loop and the crowd stop, the ambience is off.
  void OnStopAnimation() override;

  // Plays an entry once (1..24; anything else nothing).
  void PlayEntry(int32_t entry);
  // The loaded sound of an entry number, or null.
  SoundHandle Entry(int32_t entry) const;
  // Cues the next crowd sound at the frame, unless a cue is pending in
  // the list.
  void ScheduleCue(uint32_t frame);
  // Runs a cue: a crowd sound once, then the next cue.
  void RunCue();
  uint32_t CellFrame() const;

  SoundHandle Sounds[kMenuSoundCount] = {};
  int32_t CurrentCrowd = 0;  // entry number, 0 for none
};

// One scheduled crowd cue of the menus' command list.
class YGMenuAmbient : public LumoCommandNode {
 public:
  const char* GetClassName() const override;
  void DoUserCommand() override;
};

// Sets the volume of one loaded entry, by its index from 0 (0 is
// "AudioLoop"); nothing outside the table or without the menu sound.
void SetMenuSoundVolume(int32_t index, int32_t volume);
