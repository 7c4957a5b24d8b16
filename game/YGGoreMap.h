#pragma once

#include <cstdint>
#include <vector>

#include "base/LumoBSPNode.h"

class YGCleanPatch;

// A node of the level's gore tree: a BSP node of integer boxes (map
// pixels) holding gore decals and, while they are filled, clean patches.
// Stored with the BSP node's own forms of the box, the object list and the
// two children.
class YGGoreMapNode : public LumoBSPNode<2, int32_t> {
 public:
  const char* GetClassName() const override { return "YGGoreMapNode"; }
  LumoBSPNode* CreateChildNode(const Point& childOrigin, const Point& childSize) override;
};

// The root of a level's gore tree. Besides the tree it keeps the clean
// patches that were added and not yet put back on the ground, and the one
// being filled, so a patch can be taken out of the tree's bookkeeping
// before it is deleted.
class YGGoreMap : public YGGoreMapNode {
 public:
  const char* GetClassName() const override { return "YGGoreMap"; }
  // Forgets the patches (the tree, which owns them, destroys them).
  void OnFree() override;

  // The root box becomes (0, 0, width, height).
  void SetSize(int32_t width, int32_t height);

  // Adds a patch to the tree; it becomes the current patch and pending.
  void AddPatch(YGCleanPatch* patch);
  // Takes a patch out of the pending list and the current-patch pointer.
  void DropPatch(YGCleanPatch* patch);
  // DropPatch, then the patch leaves the tree.
  void RemovePatch(YGCleanPatch* patch);
  bool IsPending(const YGCleanPatch* patch) const;

  // Moves every object whose box no longer lies inside its node's (a decal
  // that grew) to where it belongs now, over the whole tree: for a tree read
  // from a stream, whose boxes nothing vouches for.
  void RelocateGrown();
  // The same for the given objects only (those a query just made grow).
  // Run after the query: moving them during it could make it meet them
  // twice.
  void RelocateGrown(const std::vector<LumoBSPObject<2, int32_t>*>& grown);

  // The root of the tree holding the object, when that root is a gore map.
  static YGGoreMap* RootOf(const LumoBSPObject<2, int32_t>* object);

  std::vector<YGCleanPatch*> PendingPatches;  // in the tree, not yet put back
  YGCleanPatch* CurrentPatch = nullptr;       // the patch being filled
};

// The running level's gore tree (owned by the level), or null.
extern YGGoreMap* GoreMap;
