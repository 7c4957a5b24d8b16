/*
 * Gives fuzzers a running level: StartFuzzLevel makes an engine whose current level is populated,
 * and the Add functions append named graphic and sound nodes to lists such as that level's.
 */
#include "fuzz/FuzzLevel.h"

#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDisplay.h"

LumoLevel& StartFuzzLevel() {
  StartFuzzDisplay();
  auto* engine = new LumoEngine;
  auto* level = new LumoLevel;
  engine->Append(level);
  level->Populate();
  engine->Level = level;
  // The run fails unless Populate left the level both lists that the Add functions fill.
  FuzzRequire(level->GraphicList != nullptr && level->SoundList != nullptr, "the level has its sources");
  return *level;
}

LumoGraphicNode* AddFuzzGraphic(LumoGraphicList& graphics, const char* name, int32_t width, int32_t height,
                                sRGB colour) {
  auto* node = new LumoGraphicNode;
  node->SetName(name);
  // The node's data is the new graphic's pointer held as an integer.
  node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, colour)));
  graphics.Append(node);
  return node;
}

LumoSoundNode* AddFuzzSound(LumoSoundList& sounds, const char* name) {
  auto* node = new LumoSoundNode;
  node->SetName(name);
  sounds.Append(node);
  return node;
}
