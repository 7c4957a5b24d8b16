/*
 * Fills and extends the numbered list of ground tiles. Create rebuilds it from the current graphic
 * list by name, AddTile appends a single graphic, and registration refuses any object that is not
 * a YGTile.
 */
#include "game/YGTileSet.h"

#include <algorithm>
#include <cstdio>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "game/ResourceForms.h"
#include "game/YGTile.h"

namespace {

LumoClassOf<YGTileSet> classOfYGTileSet(kVersion_1_4_0_0, "YGTileSet", "LumoObjects");

}  // namespace

const char* YGTileSet::GetClassName() const { return "YGTileSet"; }

bool YGTileSet::DoRegisterObject(LumoObject* object) {
  if (dynamic_cast<YGTile*>(object) == nullptr) {
    DebugPrint("(RES) YGTileSet::DoRegisterObject() Entry %p:%s is not a YGTile\n", DebugAddress(object),
               DebugClassName(object));
    return false;
  }
  return LumoObjects::DoRegisterObject(object);
}

void YGTileSet::Create(int32_t n) {
  try {
    // Clearing first restarts the numbering, so each tile's index equals the number in its
    // graphic's name.
    Clear();
    LumoGraphicList* graphics = CurrentGraphicList();
    // Create(70000) makes 65536 tiles, TILE0000 to TILE65535 (nine characters, within the buffer);
    // a negative n makes none.
    const int32_t tiles = std::clamp(n, 0, kMaxTiles);
    for (int32_t tile = 0; tile < tiles; ++tile) {
      char name[16];
      std::snprintf(name, sizeof name, "TILE%04d", tile);
      // Without a graphic list the tile still takes its number, with a null graphic.
      LumoGraphicNode* graphic = graphics != nullptr ? graphics->ProvideGraphic(name) : nullptr;
      Append(new YGTile(graphic));
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGTileSet::Create(%i)\n", n);
  }
}

LumoGraphicNode* YGTileSet::GetTile(int32_t i) const {
  auto* tile = dynamic_cast<YGTile*>(At(i));
  return tile != nullptr ? tile->Graphic() : nullptr;
}

int32_t YGTileSet::AddTile(LumoGraphicNode* graphic) {
  if (count >= kMaxTiles) {
    return 0;
  }
  // The count before appending is the index the new tile takes.
  const int32_t number = count;
  auto* tile = new YGTile(graphic);
  if (!Append(tile)) {
    // A tile the set refused is not owned by it, so it is destroyed here.
    DestroyObject(tile);
    return 0;
  }
  return number;
}
