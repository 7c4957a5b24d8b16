#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoSequenceList;
class ThingInfo;
class YGThing;

// The icon above a unit: what the unit feels (hurt, dazed, afraid, angry,
// high, drunk, tired...) as its urges build up, or its state (holding the
// cup, carrying money, arrested, in love) for as long as it lasts. Shown
// 40 pixels above the unit's appearance, which carries it.
//
// The icons are sequence lists read once a level from icon files (".lmq")
// of the global compound archive: "Emo00.lmq" to "Emo07.lmq" for the eight
// emotions and one file for each state icon. A missing or unreadable file
// leaves its icon out.
class YGEmoticon : public LumoSprite {
 public:
  static constexpr int32_t kEmotions = 8;
  static constexpr float kCounterStart = 15.0f;
  static constexpr uint32_t kFramesPerPulse = 24;
  // The state icons, in the order of their files.
  enum StatusIcon : int32_t { kArrestedIcon, kCopArrestIcon, kCupIcon, kLoveIcon, kMoneyIcon, kStatusIcons };
  // Status bits of the unit's record that show a state icon.
  static constexpr uint32_t kMoneyBit = 1u << 8;
  static constexpr uint32_t kArrestedBit = 1u << 10;
  static constexpr uint32_t kCupBit = 1u << 11;
  static constexpr uint32_t kLoveBit = 1u << 20;
  static constexpr uint32_t kGoneBit = 1u << 21;  // dead or out of play: no icon

  // The icon of a thing view (referenced: a view that goes is forgotten).
  explicit YGEmoticon(YGThing* thing);

  const char* GetClassName() const override;
  void OnAbortReferenceTo(LumoObject* other) override;
  // Shows the empty icon.
  void OnPopulate() override;
  // Once a frame: nothing for a dead unit (its icon stops); a state icon
  // while the unit is in that state; else the urges count down and an
  // emotion whose counter runs out shows its icon once through.
  void OnSelectFrame() override;

  // The urge of an emotion for a record: its counter falls by the urge
  // squared each frame. Never below 0.
  static float Urge(int32_t emotion, ThingInfo& info, int32_t lastMoveId);

  // ---- The shared icons ----

  // Reads the icons from the global compound archive; icons of an earlier
  // level are freed first. The emotion icons get an empty last frame, the
  // state icons repeat for ever; the empty icon is made last.
  static void LoadIcons();
  static void FreeIcons();
  // Null where the icon was not loaded.
  static LumoSequenceList* EmotionIcon(int32_t emotion);
  static LumoSequenceList* StatusIconList(int32_t icon);
  static LumoSequenceList* EmptyIcon();
  // Reads one icon file of the global compound archive: null when the
  // entry is missing, does not load, or holds anything but a sequence list
  // (logged).
  static LumoSequenceList* ReadIconFile(const char* name);

  // ---- Fields ----

  YGThing* Thing = nullptr;
  float Counters[kEmotions] = {kCounterStart, kCounterStart, kCounterStart, kCounterStart,
                               kCounterStart, kCounterStart, kCounterStart, kCounterStart};
  uint8_t StatusShown = 0;  // a state icon is showing

 private:
  // The state icon the record asks for, or null.
  static LumoSequenceList* StatusIconFor(const ThingInfo& info);
  void Show(LumoSequenceList* icon);
};
