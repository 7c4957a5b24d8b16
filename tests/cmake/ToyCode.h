// A toy subsystem for the tests of the build's checks: its code lives in an
// archive, which a toy shared library links whole and exports, as the
// project's libraries take their subsystems' archives.
#pragma once

#include <cstdint>

#define TOY_EXPORT __attribute__((visibility("default")))

extern "C" TOY_EXPORT int32_t ToySubsystemWork(int32_t value);
// Only in the shared library, not in the archive.
extern "C" TOY_EXPORT int32_t ToyLibraryOnly(int32_t value);
