/*
 * Keeps the level's gore tree: a BSP of YGGoreMapNode boxes holding decals and clean patches,
 * whose root tracks which patches are pending and which one is current. AddPatch, DropPatch and
 * RemovePatch keep the pending list, CurrentPatch and the tree in step, so a patch can be unhooked
 * before it is deleted. RelocateGrown reinserts objects whose box has outgrown their node, across
 * the whole tree or for a given list. RootOf finds the map that holds an object by walking up
 * parent links.
 */
#include "game/YGGoreMap.h"

#include <algorithm>
#include <new>

#include "base/LumoBSP.h"
#include "base/LumoClass.h"
#include "game/YGCleanPatch.h"

// OnFree resets this only when it points at the map being freed, so freeing another map leaves the
// running one in place.
YGGoreMap* GoreMap = nullptr;

namespace {

using Bounds = LumoBSPBounds<2, int32_t>;
using Node = LumoBSPNode<2, int32_t>;
using PosField = LumoFieldProperty<Bounds, &Bounds::LoadOrigin, &Bounds::SaveOrigin>;
using SizeField = LumoFieldProperty<Bounds, &Bounds::LoadSize, &Bounds::SaveSize>;
using ObjectsField = LumoFieldProperty<Node, &Node::LoadObjects, &Node::SaveObjects>;
using FirstChildField = LumoFieldProperty<Node, &Node::LoadFirstChild, &Node::SaveFirstChild>;
using SecondChildField = LumoFieldProperty<Node, &Node::LoadSecondChild, &Node::SaveSecondChild>;

// Registration order is the stream order.
LumoClassOf<YGGoreMapNode> classOfYGGoreMapNode(kVersion_1_4_0_0, "YGGoreMapNode", "LumoObject");
PosField YGGoreMapNode_Pos(kVersion_1_4_0_0, PropertyPointer, "tPointer", "Pos");
SizeField YGGoreMapNode_Size(kVersion_1_4_0_0, PropertyPointer, "tPointer", "Size");
ObjectsField YGGoreMapNode_Objects(kVersion_1_4_0_0, PropertyPointer, "tPointer", "Objects");
FirstChildField YGGoreMapNode_A(kVersion_1_4_0_0, PropertyPointer, "tPointer", "A");
SecondChildField YGGoreMapNode_B(kVersion_1_4_0_0, PropertyPointer, "tPointer", "B");

LumoClassOf<YGGoreMap> classOfYGGoreMap(kVersion_1_4_0_0, "YGGoreMap", "YGGoreMapNode");

}  // namespace

Node* YGGoreMapNode::CreateChildNode(const Point& childOrigin, const Point& childSize) {
  // On allocation failure this returns null instead of throwing; otherwise the child gets the box
  // the parent split off.
  auto* child = new (std::nothrow) YGGoreMapNode;
  if (child != nullptr) {
    child->origin = childOrigin;
    child->size = childSize;
  }
  return child;
}

void YGGoreMap::OnFree() {
  // Emptied before the base frees the tree, so no pending entry or current pointer outlives the
  // patches the tree destroys.
  PendingPatches.clear();
  CurrentPatch = nullptr;
  if (GoreMap == this) {
    GoreMap = nullptr;
  }
  YGGoreMapNode::OnFree();
}

void YGGoreMap::SetSize(int32_t width, int32_t height) { size = Point(width, height); }

void YGGoreMap::AddPatch(YGCleanPatch* patch) {
  if (patch == nullptr) {
    return;
  }
  // Insert runs on every call, but the pending check keeps a patch that is added twice from
  // appearing twice in the list.
  Insert(patch);
  if (!IsPending(patch)) {
    PendingPatches.push_back(patch);
  }
  CurrentPatch = patch;
}

void YGGoreMap::DropPatch(YGCleanPatch* patch) {
  // Erase-remove takes out every copy of the pointer; a patch that is not in the list is no error.
  PendingPatches.erase(std::remove(PendingPatches.begin(), PendingPatches.end(), patch), PendingPatches.end());
  if (CurrentPatch == patch) {
    CurrentPatch = nullptr;
  }
}

void YGGoreMap::RemovePatch(YGCleanPatch* patch) {
  if (patch == nullptr) {
    return;
  }
  DropPatch(patch);
  // Only a patch in a node of this map's tree is unlinked; a patch held by another tree, or by
  // none, is left alone.
  if (patch->node != nullptr && RootOf(patch) == this) {
    patch->node->RemoveObject(patch);
  }
}

bool YGGoreMap::IsPending(const YGCleanPatch* patch) const {
  return std::find(PendingPatches.begin(), PendingPatches.end(), patch) != PendingPatches.end();
}

namespace {

void CollectMisplaced(Node* node, std::vector<LumoBSPObject<2, int32_t>*>& misplaced) {
  // The objects are gathered into a list first rather than moved here, because reinserting during
  // the walk would change the next links this loop follows.
  for (LumoBSPObject<2, int32_t>* object = node->objects; object != nullptr; object = object->next) {
    if (!Bounds::IsInside(*object, *node)) {
      misplaced.push_back(object);
    }
  }
  for (Node* child : {node->firstChild, node->secondChild}) {
    if (child != nullptr) {
      CollectMisplaced(child, misplaced);
    }
  }
}

}  // namespace

void YGGoreMap::RelocateGrown() {
  std::vector<LumoBSPObject<2, int32_t>*> misplaced;
  // Starts at the root, so the objects of every node are checked.
  CollectMisplaced(this, misplaced);
  for (LumoBSPObject<2, int32_t>* object : misplaced) {
    // Insert takes the object out of its old node first.
    Insert(object);
  }
}

void YGGoreMap::RelocateGrown(const std::vector<LumoBSPObject<2, int32_t>*>& grown) {
  for (LumoBSPObject<2, int32_t>* object : grown) {
    // An object with no node is not in the tree and is skipped; one still inside its node stays
    // where it is.
    if (object->node != nullptr && !Bounds::IsInside(*object, *object->node)) {
      Insert(object);
    }
  }
}

YGGoreMap* YGGoreMap::RootOf(const LumoBSPObject<2, int32_t>* object) {
  if (object == nullptr || object->node == nullptr) {
    return nullptr;
  }
  Node* node = object->node;
  // Walks parent links to the top; the cast gives null when that root is not a gore map.
  while (node->parent != nullptr) {
    node = node->parent;
  }
  return dynamic_cast<YGGoreMap*>(node);
}
