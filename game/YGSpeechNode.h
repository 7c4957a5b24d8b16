#pragma once

#include <cstdint>

#include "framework/LumoSequenceList.h"

class YG2DSoundNode;
class YGThing;

// One line a unit is saying: a child of the speech controller, whose Data is
// the sound that says it. It lasts until that sound ends.
class YGSpeechNode : public LumoSequenceList {
 public:
  // The view is referenced: a view that goes while the line plays is
  // forgotten, the line plays on.
  YGSpeechNode(YGThing* thing, int32_t kind, int32_t group, int32_t thingId);

  const char* GetClassName() const override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // The playing sound (typed view of Data), or null.
  YG2DSoundNode* SpeechSound() const;

  YGThing* Thing = nullptr;
  int32_t Kind = 0;
  int32_t Group = 0;  // the speaking thing's player
  int32_t ThingId = 0;
};
