/*
 * Defines the toy function that the shared library's code calls.
 */
#include "ToyCode.h"

// Triples, then adds one: for example, 4 gives 13.
int32_t ToySubsystemWork(int32_t value) { return value * 3 + 1; }
