#pragma once

#include <string>

#include "runtime/RTS.h"

class LumoEngine;

// Starts the run-time system for a benchmark of the visual framework,
// headless at 800 x 600 x 16, in the working folder "<temp>/<folderName>"
// whose configuration file (the start record's) is written first with the
// further [DirectDraw] lines given; then makes and populates the engine.
// Null when the run-time system did not start.
LumoEngine* StartBenchEngine(const tStartRecord& record, const char* folderName,
                             const std::string& moreDisplayLines);
// Destroys the engine and shuts the run-time system down.
void StopBenchEngine();
