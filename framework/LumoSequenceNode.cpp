/*
 * Implements one animation frame: a reference to one graphic node, a duration in frames and an
 * offset. The graphic is kept twice, as the typed GraphicNode and as the raw Data word. SetGraphic
 * is the one place that changes the pair; SetData, Unload, DoFree and LoadData all go through it,
 * so the reference count follows the field. OnAbortReferenceTo clears both without releasing, for
 * a graphic freed first. Saving writes only a named graphic, and loading finds that name again in
 * the running level's graphic list.
 */
#include "framework/LumoSequenceNode.h"

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoLevel.h"

namespace {

// Registers the class and its four stored fields: Data, Duration, Left and Top.
LumoClassOf<LumoSequenceNode> classOfLumoSequenceNode(kVersion_1_4_0_0, "LumoSequenceNode", "LumoNode");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceNode, Data, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceNode, Duration, PropertyInteger, "tCardinal");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceNode, Left, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, LumoSequenceNode, Top, PropertyInteger, "tInteger");

}  // namespace

LumoSequenceNode::LumoSequenceNode() { AddKind(kSequenceNodeKind); }

LumoSequenceNode::~LumoSequenceNode() { RemoveKind(kSequenceNodeKind); }

const char* LumoSequenceNode::GetClassName() const { return "LumoSequenceNode"; }

LUMO_GENERIC_FIELD(LumoSequenceNode, Left)
LUMO_GENERIC_FIELD(LumoSequenceNode, Top)

uintptr_t LumoSequenceNode::SetData(uintptr_t value) {
  // Answers Data after the change, so a caller sees 0 when the reference was refused, not the
  // value it passed.
  SetGraphic(reinterpret_cast<LumoGraphicNode*>(value));
  return Data;
}

void LumoSequenceNode::SetGraphic(LumoGraphicNode* graphic) {
  // Setting the same graphic again keeps its reference instead of dropping it and adding it back.
  if (graphic == GraphicNode) {
    return;
  }
  if (GraphicNode != nullptr) {
    RemoveReference(GraphicNode);
  }
  // Both fields are cleared before the new reference is tried, so a refused AddReference leaves
  // the frame with no graphic rather than with the old one.
  GraphicNode = nullptr;
  Data = 0;
  if (graphic != nullptr && AddReference(graphic) != nullptr) {
    GraphicNode = graphic;
    Data = reinterpret_cast<uintptr_t>(graphic);
  }
}

void LumoSequenceNode::DoFree() {
  // The pointer is kept because SetGraphic clears GraphicNode. Only a graphic with a null Name is
  // disposed of afterwards; a named one stays with its list.
  LumoGraphicNode* graphic = GraphicNode;
  SetGraphic(nullptr);
  if (graphic != nullptr && graphic->Name == nullptr) {
    if (Engine != nullptr) {
      Engine->DisposeObject(graphic);
    } else {
      DestroyObject(graphic);
    }
  }
  LumoNode::DoFree();
}

void LumoSequenceNode::Unload() { SetGraphic(nullptr); }

void LumoSequenceNode::OnAbortReferenceTo(LumoObject* other) {
  LumoNode::OnAbortReferenceTo(other);
  // The reference is already being torn down, so only the two fields are cleared, with no
  // RemoveReference.
  if (other != nullptr && static_cast<const void*>(other) == static_cast<const void*>(GraphicNode)) {
    GraphicNode = nullptr;
    Data = 0;
  }
}

void LumoSequenceNode::DebugDumpFields() {
  LumoNode::DebugDumpFields();
  DebugPrint(", Duration=%u, Left=%i, Top=%i", Duration, Left, Top);
}

// Keeps a frame at least one frame long: SetDuration(0) stores 1 and answers 1.
uint32_t LumoSequenceNode::SetDuration(uint32_t frames) { return Duration = frames != 0 ? frames : 1; }
int32_t LumoSequenceNode::SetLeft(int32_t left) { return Left = left; }
int32_t LumoSequenceNode::SetTop(int32_t top) { return Top = top; }

void LumoSequenceNode::SetOffset(int32_t left, int32_t top) {
  SetLeft(left);
  SetTop(top);
}

bool LumoSequenceNode::LoadDuration(LumoStream* stream, const LumoProperty* property) {
  uint32_t frames = 0;
  // On a failed read the current Duration is left as it was.
  if (!LoadPropertyFrom(stream, property, &frames)) {
    return false;
  }
  SetDuration(frames);
  return true;
}

bool LumoSequenceNode::SaveDuration(LumoStream* stream, const LumoProperty* property) {
  return SavePropertyTo(stream, property, &Duration);
}

// Only named graphics travel: a graphic made by a builder has no name and
// is saved as none.
bool LumoSequenceNode::SaveData(LumoStream* stream, const LumoProperty*) {
  // A null or empty name counts as no graphic, so such a frame is written as one false flag.
  const bool present = GraphicNode != nullptr && GraphicNode->Name != nullptr && GraphicNode->Name[0] != '\0';
  if (!stream->WriteBool(present)) {
    return false;
  }
  // With a graphic the layout is true, false, then the name.
  return !present || (stream->WriteBool(false) && stream->WriteCharStr(GraphicNode->Name));
}

bool LumoSequenceNode::LoadData(LumoStream* stream, const LumoProperty*) {
  // The old graphic is released first, so every failing path below leaves the frame without one.
  SetGraphic(nullptr);
  bool present = false;
  if (!stream->ReadBool(present)) {
    return false;
  }
  if (!present) {
    return true;
  }
  const auto refuse = [&](const char* why, const char* name) {
    DebugPrint("LumoSequenceNode::LoadData() %s (Name=%s, Node=%p)\n", why, DebugText(name), DebugAddress(this));
    return false;
  };
  bool second = false;
  if (!stream->ReadBool(second)) {
    return false;
  }
  // A true second flag is a stored form this code cannot read.
  if (second) {
    return refuse("The stored graphic is of an unknown form", nullptr);
  }
  tCharStr name = nullptr;
  const bool read = stream->ReadCharStr(name);
  const auto freeName = [&] { FreeCharStr(name); };
  if (!read || name == nullptr) {
    freeName();
    return refuse("The stored graphic has no name", nullptr);
  }
  LumoGraphicList* list = Engine != nullptr && Engine->Level != nullptr ? Engine->Level->GraphicList.get() : nullptr;
  if (list == nullptr) {
    refuse("No level's graphic list to find the graphic in", name);
    freeName();
    return false;
  }
  // Recorded before ProvideGraphic, which may make a node for the name. This is how a node made by
  // this call is told apart from one that already existed.
  const bool known = list->FindByName(name) != nullptr;
  LumoGraphicNode* graphic = list->ProvideGraphic(name);
  // A Data of 0 means the node has no picture.
  if (graphic == nullptr || graphic->Data == 0) {
    // A node made here for a name that yields no picture does not stay.
    if (graphic != nullptr && !known && !graphic->HasReferrers()) {
      DestroyObject(graphic);
    }
    refuse("The graphic has no picture", name);
    freeName();
    return false;
  }
  freeName();
  SetGraphic(graphic);
  return true;
}
