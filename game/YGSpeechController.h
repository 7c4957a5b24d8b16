#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "game/YG2DSoundNode.h"

class YGSpeechNode;
class YGThing;

// Lets units speak: a sprite without pictures whose children are the lines
// being said (YGSpeechNode). A line is a sound of the level named by the
// unit's type, the kind of event and a variant ("YS%02d%s%1d"), played at
// the unit's cell; a unit says one line of a kind at a time.
class YGSpeechController : public LumoSprite, public YG2DSoundReceiver {
 public:
  static constexpr int32_t kTableSize = 101;
  static constexpr int32_t kKinds = 22;  // 0 to 21; only 1 to 10 are said
  static constexpr uint32_t kFramesPerPulse = 24;
  // Things of type 15 and up have no voice; move 18 leaves a unit silent.
  static constexpr int32_t kFirstMuteType = 15;
  static constexpr int32_t kSilentMove = 18;

  YGSpeechController();
  // Forgets the program-wide pointer when it names this controller.
  ~YGSpeechController() override;

  const char* GetClassName() const override;
  // Its own empty sequence, then the table of 101 random fractions.
  void OnPopulate() override;
  // The lines of the ended sound are disposed of.
  void OnStopSound(YG2DSoundNode* node) override;
  using LumoSprite::OnStopSound;

  // The thing says a line of the kind, unless it is silent, says one of
  // that kind already, or the level has no such sound.
  void Speak(YGThing* thing, int32_t kind);

  // The word of a kind in sound names; null for kinds without speech.
  static const char* KindWord(int32_t kind);
  // The variant (0, 1 or 2) for a fraction: 0 up to 1/9, 1 up to 1/3, 2
  // above.
  static int32_t VariantOf(float fraction);
  // One step of the ring: the next table entry's variant.
  int32_t NextVariant();

  float Table[kTableSize] = {};
  int32_t Index = 0;  // ring position in Table

 private:
  // The speech node of that group, thing and kind, or null.
  YGSpeechNode* FindLine(int32_t group, int32_t thingId, int32_t kind) const;
};

// The running level's speech controller, made and freed with the level.
extern YGSpeechController* SpeechController;
