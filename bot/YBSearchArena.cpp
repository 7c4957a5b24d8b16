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

constexpr std::size_t kArenaAlign = 16;
constexpr std::size_t kArenaBlockBytes = 16 * 1024;
// Bigger objects come from the heap.
constexpr std::size_t kArenaLargest = kArenaBlockBytes / 16;

// The start of a block: the objects alive in it, plus one while it is its
// thread's current block; the bytes taken, from the block's start. The
// objects follow one another on 16-byte boundaries, with nothing between
// them: a freed object's block is found by its address.
struct alignas(kArenaAlign) ArenaBlock {
  std::atomic<int64_t> references{1};
  std::size_t used = 0;
};

std::atomic<long long> arenaBlocksMade{0};
std::atomic<long long> arenaBlocksFreed{0};

// The blocks alive, by address (the order serves only the look-up). Never
// destroyed: objects freed while the program ends still look here.
std::mutex arenaBlocksLock;
std::vector<const char*>& ArenaBlocks() {
  static auto* const blocks = new std::vector<const char*>;
  return *blocks;
}

std::size_t ArenaRounded(std::size_t bytes) { return (bytes + kArenaAlign - 1) / kArenaAlign * kArenaAlign; }

void DropArenaBlock(ArenaBlock* block) noexcept {
  if (block == nullptr || block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(arenaBlocksLock);
    std::vector<const char*>& blocks = ArenaBlocks();
    const auto at = std::lower_bound(blocks.begin(), blocks.end(), reinterpret_cast<const char*>(block),
                                     std::less<const char*>());
    blocks.erase(at);
  }
  YB_UNPOISON(block, kArenaBlockBytes);
  block->~ArenaBlock();
  ::operator delete(block);
  arenaBlocksFreed.fetch_add(1, std::memory_order_relaxed);
}

// The block an object lies in; none for an object from the heap.
ArenaBlock* ArenaBlockOf(const void* object) {
  const auto* address = static_cast<const char*>(object);
  const std::lock_guard<std::mutex> hold(arenaBlocksLock);
  const std::vector<const char*>& blocks = ArenaBlocks();
  const auto after = std::upper_bound(blocks.begin(), blocks.end(), address, std::less<const char*>());
  if (after == blocks.begin()) {
    return nullptr;
  }
  const char* start = *(after - 1);
  if (!std::less<const char*>()(address, start + kArenaBlockBytes)) {
    return nullptr;
  }
  return reinterpret_cast<ArenaBlock*>(const_cast<char*>(start));
}

struct ArenaThreadBlocks {
  ArenaThreadBlocks() = default;
  ArenaThreadBlocks(const ArenaThreadBlocks&) = delete;
  ArenaThreadBlocks& operator=(const ArenaThreadBlocks&) = delete;
  ~ArenaThreadBlocks() { DropArenaBlock(current); }
  ArenaBlock* current = nullptr;
  int32_t scopes = 0;
};

thread_local ArenaThreadBlocks arenaThreadBlocks;

void* ArenaFromHeap(std::size_t bytes, bool nothrow) {
  return nothrow ? ::operator new(bytes, std::nothrow) : ::operator new(bytes);
}

void* TakeFromArena(std::size_t bytes, bool nothrow) {
  ArenaThreadBlocks& blocks = arenaThreadBlocks;
  const std::size_t needed = ArenaRounded(bytes);
  if (blocks.scopes == 0 || needed > kArenaLargest) {
    return ArenaFromHeap(bytes, nothrow);
  }
  if (blocks.current == nullptr || blocks.current->used + needed > kArenaBlockBytes) {
    void* raw = nothrow ? ::operator new(kArenaBlockBytes, std::nothrow) : ::operator new(kArenaBlockBytes);
    if (raw == nullptr) {
      return nullptr;
    }
    {
      const std::lock_guard<std::mutex> hold(arenaBlocksLock);
      std::vector<const char*>& known = ArenaBlocks();
      const auto* start = static_cast<const char*>(raw);
      known.insert(std::upper_bound(known.begin(), known.end(), start, std::less<const char*>()), start);
    }
    arenaBlocksMade.fetch_add(1, std::memory_order_relaxed);
    ArenaBlock* old = blocks.current;
    blocks.current = new (raw) ArenaBlock;
    blocks.current->used = sizeof(ArenaBlock);
    YB_POISON(static_cast<char*>(raw) + sizeof(ArenaBlock), kArenaBlockBytes - sizeof(ArenaBlock));
    DropArenaBlock(old);
  }
  ArenaBlock* block = blocks.current;
  char* at = reinterpret_cast<char*>(block) + block->used;
  block->used += needed;
  block->references.fetch_add(1, std::memory_order_relaxed);
  YB_UNPOISON(at, needed);
  return at;
}

}  // namespace

YBSearchArena::Scope::Scope() { ++arenaThreadBlocks.scopes; }
YBSearchArena::Scope::~Scope() { --arenaThreadBlocks.scopes; }

void* YBSearchArena::Allocate(std::size_t bytes) { return TakeFromArena(bytes, false); }

void* YBSearchArena::Allocate(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return TakeFromArena(bytes, true);
  } catch (...) {
    return nullptr;
  }
}

void YBSearchArena::Release(void* object, [[maybe_unused]] std::size_t bytes) noexcept {
  if (object == nullptr) {
    return;
  }
  ArenaBlock* block = ArenaBlockOf(object);
  if (block == nullptr) {
    ::operator delete(object);
    return;
  }
  // The object's bytes are not used again: the sanitizer sees them freed.
  YB_POISON(object, ArenaRounded(bytes));
  DropArenaBlock(block);
}

long long YBSearchArena::GetBlocksMade() { return arenaBlocksMade.load(std::memory_order_relaxed); }
long long YBSearchArena::GetBlocksFreed() { return arenaBlocksFreed.load(std::memory_order_relaxed); }

#undef YB_POISON
#undef YB_UNPOISON
