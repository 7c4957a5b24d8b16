#pragma once

#include <cstdint>

#include "runtime/Graphics.h"

class LumoGraphicList;
class LumoGraphicNode;
class LumoLevel;
class LumoSoundList;
class LumoSoundNode;

// Starts the headless display and makes an engine whose current level is
// populated, so that objects read from a record find its graphic and sound
// lists as in a running game. Each call makes a new engine: call it once.
LumoLevel& StartFuzzLevel();
// Appends a graphic of one colour with the name to the list.
LumoGraphicNode* AddFuzzGraphic(LumoGraphicList& graphics, const char* name, int32_t width, int32_t height,
                                sRGB colour);
// Appends a sound node with the name to the list.
LumoSoundNode* AddFuzzSound(LumoSoundList& sounds, const char* name);
