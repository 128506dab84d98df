#include "platform/runtime/ArrayPool.h"

// Missing only where the compiler has no sanitizer runtime, and so no build that poisons memory.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include <array>
#include <mutex>

#include "platform/runtime/PerThread.h"

namespace Platform {
namespace {

constexpr std::size_t SizeClass(std::size_t bytes) {
  return std::countr_zero(BlockPool::BlockSize(bytes) / BlockPool::SmallestBlock);
}
constexpr std::size_t SizeClasses = SizeClass(BlockPool::LargestBlock) + 1;
constexpr std::size_t ClassBytes(std::size_t sizeClass) { return BlockPool::SmallestBlock << sizeClass; }

/// How many blocks a thread trades with the shared store at once. It keeps at most twice as many.
constexpr std::size_t BatchSize(std::size_t sizeClass) {
  return std::clamp<std::size_t>(64 * 1024 / ClassBytes(sizeClass), 1, 16);
}
constexpr std::size_t SharedLimit(std::size_t sizeClass) {
  return std::min<std::size_t>(8 * 1024 * 1024 / ClassBytes(sizeClass), 16 * 1024);
}

/// Idle blocks of one size, linked through their own first bytes.
class FreeList {
 public:
  std::size_t Count() const { return _count; }

  void Push(void* block) {
    _top = new (block) Link{_top};
    ++_count;
  }

  void* Pop() {
    --_count;
    return std::exchange(_top, _top->Next);
  }

  void MoveTo(FreeList& other, std::size_t atMost) {
    for (auto left = std::min(atMost, _count); left > 0; --left) other.Push(Pop());
  }

 private:
  struct Link {
    Link* Next;
  };

  Link* _top = nullptr;
  std::size_t _count = 0;
};

class SharedStore {
 public:
  void Take(std::size_t sizeClass, FreeList& into, std::size_t atMost) {
    auto& shelf = _shelves[sizeClass];
    const std::scoped_lock lock(shelf.Mutex);
    shelf.Blocks.MoveTo(into, atMost);
  }

  /// Takes so many blocks off `from`, and frees those that it has no room for.
  void Give(std::size_t sizeClass, FreeList& from, std::size_t count) {
    const auto remaining = from.Count() - count;
    {
      auto& shelf = _shelves[sizeClass];
      const std::scoped_lock lock(shelf.Mutex);
      from.MoveTo(shelf.Blocks, std::min(count, SharedLimit(sizeClass) - shelf.Blocks.Count()));
    }
    while (from.Count() > remaining) ::operator delete(from.Pop());
  }

 private:
  struct Shelf {
    std::mutex Mutex;
    FreeList Blocks;
  };

  std::array<Shelf, SizeClasses> _shelves;
};

class ThreadCache {
 public:
  ~ThreadCache() {
    for (std::size_t sizeClass = 0; sizeClass < SizeClasses; ++sizeClass) {
      auto& blocks = _blocks[sizeClass];
      if (blocks.Count() > 0) PerProcess<SharedStore>().Give(sizeClass, blocks, blocks.Count());
    }
  }

  void* Rent(std::size_t sizeClass) {
    auto& blocks = _blocks[sizeClass];
    if (blocks.Count() == 0) PerProcess<SharedStore>().Take(sizeClass, blocks, BatchSize(sizeClass));
    return blocks.Count() > 0 ? blocks.Pop() : ::operator new(ClassBytes(sizeClass));
  }

  void Return(std::size_t sizeClass, void* block) {
    auto& blocks = _blocks[sizeClass];
    const auto batch = BatchSize(sizeClass);
    if (blocks.Count() == 2 * batch) PerProcess<SharedStore>().Give(sizeClass, blocks, batch);
    blocks.Push(block);
  }

 private:
  std::array<FreeList, SizeClasses> _blocks;
};

}  // namespace

void* BlockPool::Rent(std::size_t bytes) {
  auto* const cache = bytes <= LargestBlock ? PerThread<ThreadCache>() : nullptr;
  if (!cache) return ::operator new(BlockSize(bytes));
  void* const block = cache->Rent(SizeClass(bytes));
  ASAN_UNPOISON_MEMORY_REGION(block, BlockSize(bytes));
  return block;
}

void BlockPool::Return(void* block, std::size_t bytes) noexcept {
  auto* const cache = bytes <= LargestBlock ? PerThread<ThreadCache>() : nullptr;
  if (!cache) return ::operator delete(block);
  // Lets the address sanitizer see a use after return, except in the bytes that link the block.
  ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + sizeof(void*), BlockSize(bytes) - sizeof(void*));
  cache->Return(SizeClass(bytes), block);
}

}  // namespace Platform
