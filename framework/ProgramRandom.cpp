/*
 * Hands out one generator, made on its first call and kept afterwards.
 */
#include "framework/ProgramRandom.h"

RandomGenerator& ProgramRandom() {
  static RandomGenerator generator;
  return generator;
}
