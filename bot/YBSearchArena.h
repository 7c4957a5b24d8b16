#pragma once

#include <cstddef>
#include <new>

// Memory for what the search makes for each child situation it tries: the
// situation, the moved crew and the proposition copy. Thousands are made a
// frame and live until their tree is freed, so while a Scope lives on a
// thread they are laid one after another in blocks of this thread instead
// of each asking the heap. A block goes back to the heap as soon as the
// last object in it is freed and the thread has moved on to another block,
// so the memory held follows the objects alive, as with the heap.
//
// The classes that use it route their operator new and delete here; made
// outside a Scope, or too big for a block, an object comes from the heap
// as before. An object may be freed on any thread.
class YBSearchArena {
 public:
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static void* Allocate(std::size_t bytes);
  static void* Allocate(std::size_t bytes, const std::nothrow_t&) noexcept;
  // The size is that the object was made with.
  static void Release(void* object, std::size_t bytes) noexcept;

  // Blocks taken from the heap, and those given back, in this process.
  static long long GetBlocksMade();
  static long long GetBlocksFreed();
};

// The operators of a class whose objects the search makes in the arena.
// The class's destructor is virtual, so that deleting gives the size the
// object was made with.
#define YB_SEARCH_ARENA_OPERATORS                                                                     \
  static void* operator new(std::size_t bytes) { return YBSearchArena::Allocate(bytes); }          \
  static void* operator new(std::size_t bytes, const std::nothrow_t& tag) noexcept {               \
    return YBSearchArena::Allocate(bytes, tag);                                                    \
  }                                                                                                \
  static void operator delete(void* object, std::size_t bytes) noexcept {                         \
    YBSearchArena::Release(object, bytes);                                                         \
  }                                                                                                \
  static void operator delete(void* object, const std::nothrow_t&) noexcept {                      \
    YBSearchArena::Release(object, 0);                                                             \
  }
