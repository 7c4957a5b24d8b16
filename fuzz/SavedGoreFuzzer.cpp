// The "gore" member of a save game (the decals on the ground): the input is
// the member's bytes, decoded as a load decodes them, then put into a gore
// tree while a level runs whose gore set holds two kinds of splashes, as
// the loaded game's level puts them on its ground. A member that decodes
// encodes again to the same bytes; its decals go into the tree only when
// the set has a graphic of each one's box, and then every one of them lies
// in the tree, inside its node's box.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/LumoGraphicList.h"
#include "framework/LumoLevel.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLevel.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGLevel.h"
#include "game/YGSavedGore.h"

namespace {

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

int32_t CountInside(const Node* node) {
  int32_t decals = 0;
  for (const LumoBSPObject<2, int32_t>* object = node->objects; object != nullptr; object = object->next) {
    FuzzRequire(dynamic_cast<const YGGore*>(object) != nullptr, "the tree holds only decals");
    FuzzRequire(node->parent == nullptr || LumoBSPBounds<2, int32_t>::IsInside(*object, *node),
                "a decal below the root lies inside its node");
    ++decals;
  }
  for (const Node* child : {node->firstChild, node->secondChild}) {
    if (child != nullptr) {
      decals += CountInside(child);
    }
  }
  return decals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartGoreLevel();
  if (size > 8 + size_t{saved_gore::kMaxDecals} * saved_gore::kDecalBytes) {
    return 0;
  }
  std::vector<saved_gore::Decal> decals;
  if (!saved_gore::Decode(data, static_cast<uint32_t>(size), "fuzz", decals)) {
    FuzzRequire(decals.empty(), "a refused member keeps no decal");
    return 0;
  }
  const std::vector<uint8_t> again = saved_gore::Encode(decals);
  FuzzRequire(again.size() == size && std::equal(again.begin(), again.end(), data),
              "a decoded member encodes to its own bytes");
  std::unique_ptr<YGGoreMap, tObjectDestroyer> tree(new YGGoreMap);
  tree->SetSize(1200, 800);
  if (saved_gore::Restore(*tree, decals)) {
    FuzzRequire(CountInside(tree.get()) == static_cast<int32_t>(decals.size()), "every decal is in the tree");
    FuzzRequire(saved_gore::Collect(tree.get()).size() == decals.size(), "the tree gives its decals back");
    // The loaded game goes on: a splash lands on the ground, merged into
    // the decals it meets as the level merges it.
    YGGore splash(1, 600, 400, 1, 0.5f);
    std::vector<LumoBSPObject<2, int32_t>*> grown;
    if (!tree->NotifyOverlapped(&splash, grown)) {
      tree->Insert(new YGGore(splash.Age, 600, 400, 1, 0.5f));
    }
    tree->RelocateGrown(grown);
    CountInside(tree.get());
  } else {
    FuzzRequire(CountInside(tree.get()) == 0, "a refused restore leaves the tree empty");
  }
  return 0;
}
