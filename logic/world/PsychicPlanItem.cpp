/*
 * Plan steps form a tree: queue links a step to the next one at its level, child to the first step
 * of its sub-plan, and parent points back to the step whose child list holds it. A step owns
 * everything reachable through its child and queue links, so freeing or destroying it deletes all
 * of that; DeleteTree does the deleting without recursion. The linking methods call SetQueueParent
 * so that every step in a level's queue names the same parent. In the stream form each link is a
 * presence flag followed by the step, and an order given at the controls adds a trailing marker.
 */
#include "logic/world/PsychicPlanItem.h"

#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoStream.h"
#include "logic/core/RecordFields.h"

namespace {

LumoClassOf<PsychicPlanItem> classOfPsychicPlanItem(kVersion_1_6_0_6, "PsychicPlanItem", "LumoObject");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, queue, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, child, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Action, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Param1, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Param2, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Motivation, PropertySingle, "tSingle");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Fast, PropertyBool, "tBool");
LOGIC_FIELD_PROPERTY(PsychicPlanItem, Expandable, PropertyBool, "tBool");

constexpr const char* kControlsMarker = "controls:";

}  // namespace

PsychicPlanItem::PsychicPlanItem() = default;

PsychicPlanItem::PsychicPlanItem(int32_t param1, int32_t param2, float motivation, bool fast)
    : Param1(param1), Param2(param2), Motivation(motivation), Fast(fast) {}

// ClearChildren cuts both links before deleting, so a DoFree followed by destruction deletes
// nothing twice.
PsychicPlanItem::~PsychicPlanItem() { ClearChildren(); }

const char* PsychicPlanItem::GetClassName() const { return "PsychicPlanItem"; }

void PsychicPlanItem::DoFree() {
  ClearChildren();
  LumoObject::DoFree();
}

// Every step taken off the pending list has its links cut before it is
// destroyed, so its own destruction finds nothing left to delete; what it
// linked joins the list instead. The walk keeps no stack of its own beyond
// the list, however long the queues or deep the tree.
void PsychicPlanItem::DeleteTree(PsychicPlanItem* first) {
  if (first == nullptr) {
    return;
  }
  std::vector<PsychicPlanItem*> pending{first};
  while (!pending.empty()) {
    PsychicPlanItem* item = pending.back();
    pending.pop_back();
    if (item->queue != nullptr) {
      pending.push_back(item->queue);
    }
    if (item->child != nullptr) {
      pending.push_back(item->child);
    }
    item->queue = nullptr;
    item->child = nullptr;
    item->parent = nullptr;
    DestroyObject(item);
  }
}

// The following steps in the queue are deleted as well as the sub-plan, so clearing a step also
// drops every step queued after it.
void PsychicPlanItem::ClearChildren() {
  PsychicPlanItem* children = child;
  PsychicPlanItem* rest = queue;
  child = nullptr;
  queue = nullptr;
  DeleteTree(children);
  DeleteTree(rest);
}

// ---- Running ----

int32_t PsychicPlanItem::Execute(YLUnit*) { return 0; }

// Only the fields CopyTo sets are copied: the copy has no links, and Expandable is not carried
// over.
PsychicPlanItem* PsychicPlanItem::Clone() const {
  auto* copy = new PsychicPlanItem;
  CopyTo(*copy);
  return copy;
}

// The step keeps its own sub-plan, so deleting the unlinked step deletes it
// too rather than leaving it with no owner.
PsychicPlanItem* PsychicPlanItem::Unlink() {
  PsychicPlanItem* owner = parent;
  if (owner != nullptr && owner->child == this) {
    owner->child = queue;
  }
  parent = nullptr;
  queue = nullptr;
  return owner;
}

// ---- The tree ----

PsychicPlanItem* PsychicPlanItem::GetLeaf() {
  // Follows first children only, so the result is the innermost first step; a step with no child
  // is its own leaf.
  PsychicPlanItem* leaf = this;
  while (leaf->child != nullptr) {
    leaf = leaf->child;
  }
  return leaf;
}

PsychicPlanItem* PsychicPlanItem::AppendToQueue(PsychicPlanItem* item) {
  if (item == nullptr) {
    return nullptr;
  }
  // The walk starts at this step, so the item goes after the last step in this step's queue; a
  // queue already hanging off item comes along, and SetQueueParent gives all of it this step's
  // parent.
  PsychicPlanItem* last = this;
  while (last->queue != nullptr) {
    last = last->queue;
  }
  last->queue = item;
  SetQueueParent(item, parent);
  return item;
}

void PsychicPlanItem::InsertAfter(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  // The item takes over this step's following steps, so any queue the item already had is
  // replaced; only the item itself gets the parent.
  item->queue = queue;
  item->parent = parent;
  queue = item;
}

void PsychicPlanItem::AddChild(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  // An empty sub-plan takes the item and its queue directly; otherwise they go after the last
  // child, and AppendToQueue gives them child->parent, which is this step.
  if (child == nullptr) {
    child = item;
    SetQueueParent(item, this);
    return;
  }
  child->AppendToQueue(item);
}

void PsychicPlanItem::PushChild(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  // The item goes first and the old children follow the end of its queue: with children A, B,
  // pushing a lone C gives C, A, B.
  PsychicPlanItem* old = child;
  child = item;
  SetQueueParent(item, this);
  if (old != nullptr) {
    item->AppendToQueue(old);
  }
}

void PsychicPlanItem::CopyTo(PsychicPlanItem& other) const {
  other.Action = Action;
  other.Param1 = Param1;
  other.Param2 = Param2;
  other.Motivation = Motivation;
  other.Fast = Fast;
  other.GivenAtControls = GivenAtControls;
}

// Motivation and Fast are not compared, so two steps doing the same thing with different urgency
// count as equal.
bool PsychicPlanItem::Equals(const PsychicPlanItem& other) const {
  return Action == other.Action && Param1 == other.Param1 && Param2 == other.Param2;
}

void PsychicPlanItem::SetQueueParent(PsychicPlanItem* first, PsychicPlanItem* owner) {
  for (PsychicPlanItem* item = first; item != nullptr; item = item->queue) {
    item->parent = owner;
  }
}

// ---- Stream form ----

bool PsychicPlanItem::LoadLink(LumoStream* stream, const char* field, PsychicPlanItem*& link) {
  int32_t present = 0;
  if (!stream->ReadInteger(present)) {
    DebugPrint("PsychicPlanItem: cannot read the %s flag\n", field);
    return false;
  }
  // A flag of 0 leaves the link as it was rather than clearing it.
  if (present == 0) {
    return true;
  }
  LumoObject* loaded = LoadObject(stream, nullptr);
  if (loaded == nullptr) {
    DebugPrint("PsychicPlanItem: cannot read the %s step\n", field);
    return false;
  }
  // Anything that is not a plan step is destroyed and the load fails, so the link keeps its old
  // tree.
  auto* item = dynamic_cast<PsychicPlanItem*>(loaded);
  if (item == nullptr) {
    DebugPrint("PsychicPlanItem: the %s holds a %s, not a plan step\n", field, loaded->GetClassName());
    DestroyObject(loaded);
    return false;
  }
  // The old tree is deleted before the loaded step takes its place.
  DeleteTree(link);
  link = item;
  return true;
}

bool PsychicPlanItem::SaveLink(LumoStream* stream, PsychicPlanItem* link) {
  if (!stream->WriteInteger(link != nullptr ? 1 : 0)) {
    return false;
  }
  return link == nullptr || link->SaveObject(stream, 0);
}

bool PsychicPlanItem::Loadqueue(LumoStream* stream, const LumoProperty*) {
  if (!LoadLink(stream, "queue", queue)) {
    return false;
  }
  // The parent may not be known yet; when the owner's Loadchild runs, its SetQueueParent walks
  // this whole queue and gives it the right parent.
  SetQueueParent(queue, parent);
  return true;
}

bool PsychicPlanItem::Savequeue(LumoStream* stream, const LumoProperty*) { return SaveLink(stream, queue); }

bool PsychicPlanItem::Loadchild(LumoStream* stream, const LumoProperty*) {
  if (!LoadLink(stream, "child", child)) {
    return false;
  }
  SetQueueParent(child, this);
  return true;
}

bool PsychicPlanItem::Savechild(LumoStream* stream, const LumoProperty*) { return SaveLink(stream, child); }

LUMO_GENERIC_FIELD(PsychicPlanItem, Action)
LUMO_GENERIC_FIELD(PsychicPlanItem, Param1)
LUMO_GENERIC_FIELD(PsychicPlanItem, Param2)
LUMO_GENERIC_FIELD(PsychicPlanItem, Motivation)
LUMO_GENERIC_FIELD(PsychicPlanItem, Fast)
LUMO_GENERIC_FIELD(PsychicPlanItem, Expandable)

bool PsychicPlanItem::OnLoadFrom(LumoStream* stream) {
  if (!LumoObject::OnLoadFrom(stream)) {
    return false;
  }
  // The marker is optional: without it the load succeeds and GivenAtControls keeps its value.
  if (!ReadMarker(stream, kControlsMarker)) {
    return true;
  }
  int32_t mark = 0;
  if (!stream->ReadInteger(mark)) {
    DebugPrint("PsychicPlanItem: cannot read the value behind \"%s\"\n", kControlsMarker);
    return false;
  }
  if (mark != 1) {
    DebugPrint("PsychicPlanItem: the mark of an order given at the controls is %d, not 1\n", mark);
    return false;
  }
  GivenAtControls = true;
  return true;
}

bool PsychicPlanItem::OnSaveTo(LumoStream* stream) {
  if (!LumoObject::OnSaveTo(stream)) {
    return false;
  }
  // The marker is written only for orders given at the controls, which keeps other steps readable
  // by the optional check in OnLoadFrom.
  return !GivenAtControls || (WriteMarker(stream, kControlsMarker) && stream->WriteInteger(1));
}
