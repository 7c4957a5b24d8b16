#include "AllocationWatch.h"

#include <cstdlib>
#include <new>

// The array forms of new and delete, replaced for the whole test program so
// that a test sees how large an array a reader asked for. They allocate as
// the default ones do.

namespace {

std::size_t largestArray = 0;

void* AllocateArray(std::size_t size) {
  if (size > largestArray) {
    largestArray = size;
  }
  return std::malloc(size != 0 ? size : 1);
}

}  // namespace

namespace level_testing {

void StartWatchingArrays() { largestArray = 0; }
std::size_t LargestArraySinceWatching() { return largestArray; }

}  // namespace level_testing

void* operator new[](std::size_t size) {
  if (void* block = AllocateArray(size)) {
    return block;
  }
  throw std::bad_alloc();
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateArray(size); }

void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
