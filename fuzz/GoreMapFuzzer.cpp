// Stored gore trees (a saved game keeps the level's decals): the input is the
// bytes of one object record, read with LoadObject while a level runs whose
// gore set holds two kinds of splashes. A loaded tree holds only decals,
// each with the graphic of its type and size; children lie inside their
// parents' halves as far as their boxes say, and the tree takes a new decal
// (merging it into those it lands on) and moves the grown ones as a running
// level does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/LumoMemoryStream.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoLevel.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLevel.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGLevel.h"

namespace {

using ObjectOwner = std::unique_ptr<LumoObject, tObjectDestroyer>;
using Node = LumoBSPNode<2, int32_t>;

// An engine with one running level and a program-wide gore set of two
// kinds, made once. Step s of a kind is (3 + 2 s) x (1 + s) pixels.
void StartGoreLevel() {
  static const bool started = [] {
    LumoLevel& level = StartFuzzLevel();
    auto* set = new YGGoreResourceSet(2);
    for (int32_t kind = 0; kind < 2; ++kind) {
      for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "Gore%02d%c", step, static_cast<char>('B' + 2 * kind));
        sRGB colour;
        colour.Red = static_cast<uint8_t>(100 + 10 * step);
        set->Append(new YGGoreResource(AddFuzzGraphic(*level.GraphicList, name, 3 + 2 * step, 1 + step, colour)));
      }
    }
    GoreResourceSet = set;
    return true;
  }();
  (void)started;
}

int32_t CheckNode(Node* node, int32_t depth) {
  FuzzRequire(depth <= 600, "a loaded tree is not deeper than its loader allows");
  int32_t decals = 0;
  for (LumoBSPObject<2, int32_t>* object = node->objects; object != nullptr; object = object->next) {
    auto* decal = dynamic_cast<YGGore*>(object);
    FuzzRequire(decal != nullptr, "a loaded gore tree holds only decals");
    FuzzRequire(decal->Graphic() != nullptr, "a loaded decal has its graphic");
    FuzzRequire(object->node == node, "a loaded decal knows its node");
    ++decals;
  }
  for (Node* child : {node->firstChild, node->secondChild}) {
    if (child != nullptr) {
      FuzzRequire(child->parent == node, "a loaded child knows its parent");
      FuzzRequire(dynamic_cast<YGGoreMapNode*>(child) != nullptr, "a gore tree's children are gore nodes");
      decals += CheckNode(child, depth + 1);
    }
  }
  return decals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartGoreLevel();
  LumoMemoryStream stream;
  FuzzRequire(stream.OpenNew(static_cast<uint32_t>(size) + 1, 1, 0), "a memory stream opens");
  if (size > 0) {
    FuzzRequire(stream.WriteBlock(data, static_cast<uint32_t>(size)), "the input is written");
  }
  stream.SetPosition(0);
  ObjectOwner loaded(LoadObject(&stream, nullptr));
  if (auto* tree = dynamic_cast<YGGoreMap*>(loaded.get())) {
    const int32_t decals = CheckNode(tree, 0);
    FuzzRequire(tree->GetStatistic(BSPStatisticObjects) == decals, "the tree counts its decals");
    // A splash in the middle of the tree, merged as the level merges it.
    YGGore splash(1, tree->origin.x / 2 + tree->size.x / 2, tree->origin.y / 2 + tree->size.y / 2, 1, 0.5f);
    if (!tree->NotifyOverlapped(&splash)) {
      tree->Insert(new YGGore(splash.Age, splash.X() + splash.Width() / 2, splash.Y() + splash.Height() / 2, 1,
                              0.5f));
    }
    tree->RelocateGrown();
    CheckNode(tree, 0);
  } else if (auto* decal = dynamic_cast<YGGore*>(loaded.get())) {
    FuzzRequire(decal->Graphic() != nullptr, "a loaded decal has its graphic");
    decal->Grow(0.25f);
  }
  return 0;
}
