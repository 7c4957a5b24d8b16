#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define YB_POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define YB_POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define YB_POOL_POISON(address, size) ((void)(address), (void)(size))
#define YB_POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

// The memory of freed objects of one class, kept by the thread that freed
// them for the next object of that class the thread makes: the search makes
// and frees thousands of situations and crews a frame, and the tree it
// retires is freed over the calls in which the next one grows. A block is
// taken from the system only while none is kept, so the blocks kept and in
// use together never outnumber the most objects ever alive at once. Past
// kMost kept ones (about what a frame's search frees and makes again),
// freed memory goes back to the system, so that blocks kept do not add to
// the most memory held when that falls at another time. Objects are made and
// destroyed as ever: only their memory is reused. Blocks of another size (a
// derived class) are not kept.
template <typename T>
class YBBlockPool {
 public:
  static constexpr int32_t kMost = 4096;

  static void* Take(std::size_t bytes) {
    Pool& pool = Here();
    if (bytes != sizeof(T) || pool.first == nullptr) {
      return ::operator new(bytes);
    }
    Block* block = pool.first;
    YB_POOL_UNPOISON(block, sizeof(T));
    pool.first = block->next;
    --pool.count;
    return block;
  }

  static void Give(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) {
      return;
    }
    Pool& pool = Here();
    if (bytes != sizeof(T) || pool.count >= kMost || pool.closed) {
      ::operator delete(memory);
      return;
    }
    auto* block = ::new (memory) Block{pool.first};
    pool.first = block;
    ++pool.count;
    YB_POOL_POISON(block, sizeof(T));
  }

  static void* TakeOrNull(std::size_t bytes) noexcept {
    try {
      return Take(bytes);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  // Blocks kept by this thread now.
  static int32_t GetKeptCount() { return Here().count; }

 private:
  static_assert(sizeof(T) >= sizeof(void*), "a kept block holds the link to the next");
  struct Block {
    Block* next;
  };
  struct Pool {
    Block* first = nullptr;
    int32_t count = 0;
    // Set when the thread ends: objects freed later return their memory.
    bool closed = false;
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
      closed = true;
      while (first != nullptr) {
        Block* block = first;
        YB_POOL_UNPOISON(block, sizeof(T));
        first = block->next;
        ::operator delete(block);
      }
      count = 0;
    }
  };
  static Pool& Here() {
    thread_local Pool pool;
    return pool;
  }
};
