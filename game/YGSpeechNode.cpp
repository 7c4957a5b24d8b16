/*
 * Creates one spoken line that records its kind, group and thing id, and takes a reference on the
 * speaking thing view only when AddReference succeeds; an aborted reference clears Thing, and
 * SpeechSound casts SoundNode to the 2D sound type.
 */
#include "game/YGSpeechNode.h"

#include "framework/LumoSoundNode.h"
#include "game/YG2DSoundNode.h"
#include "game/YGThing.h"

YGSpeechNode::YGSpeechNode(YGThing* thing, int32_t kind, int32_t group, int32_t thingId)
    : Kind(kind), Group(group), ThingId(thingId) {
  // When the reference fails, Thing stays null and the line still exists.
  if (thing != nullptr && AddReference(thing) != nullptr) {
    Thing = thing;
  }
}

const char* YGSpeechNode::GetClassName() const { return "YGSpeechNode"; }

void YGSpeechNode::OnAbortReferenceTo(LumoObject* other) {
  LumoSequenceList::OnAbortReferenceTo(other);
  if (other != nullptr && other == Thing) {
    Thing = nullptr;
  }
}

YG2DSoundNode* YGSpeechNode::SpeechSound() const { return dynamic_cast<YG2DSoundNode*>(SoundNode); }
