#include "bot/YBSearchArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define YB_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define YB_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define YB_POISON(address, bytes) ((void)(address), (void)(bytes))
#define YB_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kBlockBytes = 64 * 1024;
// Bigger objects come from the heap.
constexpr std::size_t kLargest = kBlockBytes / 16;

// The start of a block: the objects alive in it, plus one while it is its
// thread's current block; the bytes taken, from the block's start. The
// objects follow one another on 16-byte boundaries, with nothing between
// them: a freed object's block is found by its address.
struct alignas(kAlign) Block {
  std::atomic<int64_t> references{1};
  std::size_t used = 0;
};

std::atomic<long long> blocksMade{0};
std::atomic<long long> blocksFreed{0};

// The blocks alive, by address (the order serves only the look-up). Never
// destroyed: objects freed while the program ends still look here.
std::mutex blocksLock;
std::vector<const char*>& Blocks() {
  static auto* const blocks = new std::vector<const char*>;
  return *blocks;
}

std::size_t Rounded(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

void Drop(Block* block) noexcept {
  if (block == nullptr || block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(blocksLock);
    std::vector<const char*>& blocks = Blocks();
    const auto at = std::lower_bound(blocks.begin(), blocks.end(), reinterpret_cast<const char*>(block),
                                     std::less<const char*>());
    blocks.erase(at);
  }
  YB_UNPOISON(block, kBlockBytes);
  block->~Block();
  ::operator delete(block);
  blocksFreed.fetch_add(1, std::memory_order_relaxed);
}

// The block an object lies in; none for an object from the heap.
Block* BlockOf(const void* object) {
  const auto* address = static_cast<const char*>(object);
  const std::lock_guard<std::mutex> hold(blocksLock);
  const std::vector<const char*>& blocks = Blocks();
  const auto after = std::upper_bound(blocks.begin(), blocks.end(), address, std::less<const char*>());
  if (after == blocks.begin()) {
    return nullptr;
  }
  const char* start = *(after - 1);
  if (!std::less<const char*>()(address, start + kBlockBytes)) {
    return nullptr;
  }
  return reinterpret_cast<Block*>(const_cast<char*>(start));
}

struct ThreadBlocks {
  ThreadBlocks() = default;
  ThreadBlocks(const ThreadBlocks&) = delete;
  ThreadBlocks& operator=(const ThreadBlocks&) = delete;
  ~ThreadBlocks() { Drop(current); }
  Block* current = nullptr;
  int32_t scopes = 0;
};

thread_local ThreadBlocks threadBlocks;

void* FromHeap(std::size_t bytes, bool nothrow) {
  return nothrow ? ::operator new(bytes, std::nothrow) : ::operator new(bytes);
}

void* Take(std::size_t bytes, bool nothrow) {
  ThreadBlocks& blocks = threadBlocks;
  const std::size_t needed = Rounded(bytes);
  if (blocks.scopes == 0 || needed > kLargest) {
    return FromHeap(bytes, nothrow);
  }
  if (blocks.current == nullptr || blocks.current->used + needed > kBlockBytes) {
    void* raw = nothrow ? ::operator new(kBlockBytes, std::nothrow) : ::operator new(kBlockBytes);
    if (raw == nullptr) {
      return nullptr;
    }
    {
      const std::lock_guard<std::mutex> hold(blocksLock);
      std::vector<const char*>& known = Blocks();
      const auto* start = static_cast<const char*>(raw);
      known.insert(std::upper_bound(known.begin(), known.end(), start, std::less<const char*>()), start);
    }
    blocksMade.fetch_add(1, std::memory_order_relaxed);
    Block* old = blocks.current;
    blocks.current = new (raw) Block;
    blocks.current->used = sizeof(Block);
    YB_POISON(static_cast<char*>(raw) + sizeof(Block), kBlockBytes - sizeof(Block));
    Drop(old);
  }
  Block* block = blocks.current;
  char* at = reinterpret_cast<char*>(block) + block->used;
  block->used += needed;
  block->references.fetch_add(1, std::memory_order_relaxed);
  YB_UNPOISON(at, needed);
  return at;
}

}  // namespace

YBSearchArena::Scope::Scope() { ++threadBlocks.scopes; }
YBSearchArena::Scope::~Scope() { --threadBlocks.scopes; }

void* YBSearchArena::Allocate(std::size_t bytes) { return Take(bytes, false); }

void* YBSearchArena::Allocate(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Take(bytes, true);
  } catch (...) {
    return nullptr;
  }
}

void YBSearchArena::Release(void* object, [[maybe_unused]] std::size_t bytes) noexcept {
  if (object == nullptr) {
    return;
  }
  Block* block = BlockOf(object);
  if (block == nullptr) {
    ::operator delete(object);
    return;
  }
  // The object's bytes are not used again: the sanitizer sees them freed.
  YB_POISON(object, Rounded(bytes));
  Drop(block);
}

long long YBSearchArena::GetBlocksMade() { return blocksMade.load(std::memory_order_relaxed); }
long long YBSearchArena::GetBlocksFreed() { return blocksFreed.load(std::memory_order_relaxed); }
