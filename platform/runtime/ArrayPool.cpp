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

/// How many blocks of a size travel together between a thread and the shared store. A thread keeps at most two
/// such batches, so that a burst of returns or rents reaches the store only once a batch.
constexpr std::size_t BatchSize(std::size_t sizeClass) {
  return std::clamp<std::size_t>(64 * 1024 / ClassBytes(sizeClass), 1, 64);
}
/// How many full batches the shared store keeps of a size; it frees those beyond.
constexpr std::size_t SharedBatches(std::size_t sizeClass) {
  return std::min<std::size_t>(8 * 1024 * 1024 / ClassBytes(sizeClass), 16 * 1024) / BatchSize(sizeClass);
}

/// An idle block, which keeps the links in its own first bytes: to the next block of its batch, and while it heads a
/// batch in the shared store, to the next batch.
struct Link {
  Link* Next;
  Link* NextBatch;
};
static_assert(sizeof(Link) <= BlockPool::SmallestBlock);

/// A stack of idle blocks of one size.
class Batch {
 public:
  Batch() = default;
  Batch(Link* top, std::size_t count) : _top(top), _count(count) {}

  std::size_t Count() const { return _count; }
  Link* Top() const { return _top; }

  void Push(void* block) {
    _top = new (block) Link{_top, nullptr};
    ++_count;
  }
  /// Touches the block that comes next, so that its link is at hand by the next rent even when another thread
  /// returned it.
  void* Pop() {
    --_count;
    void* const block = std::exchange(_top, _top->Next);
    if (_top) __builtin_prefetch(_top, 1);
    return block;
  }
  void Free() {
    while (_count > 0) ::operator delete(Pop());
  }

 private:
  Link* _top = nullptr;
  std::size_t _count = 0;
};

/// Full batches that any thread may take, each traded whole under the lock.
class SharedStore {
 public:
  /// A full batch, or an empty one if the store has none.
  Batch Take(std::size_t sizeClass) {
    auto& shelf = _shelves[sizeClass];
    const std::scoped_lock lock(shelf.Mutex);
    if (!shelf.Top) return {};
    --shelf.Count;
    return {std::exchange(shelf.Top, shelf.Top->NextBatch), BatchSize(sizeClass)};
  }

  /// Keeps a full batch, or frees it if the store is full.
  void Give(std::size_t sizeClass, Batch batch) {
    {
      auto& shelf = _shelves[sizeClass];
      const std::scoped_lock lock(shelf.Mutex);
      if (shelf.Count < SharedBatches(sizeClass)) {
        batch.Top()->NextBatch = std::exchange(shelf.Top, batch.Top());
        ++shelf.Count;
        return;
      }
    }
    batch.Free();
  }

 private:
  struct Shelf {
    std::mutex Mutex;
    Link* Top = nullptr;
    std::size_t Count = 0;
  };

  std::array<Shelf, SizeClasses> _shelves;
};

class ThreadCache {
 public:
  ~ThreadCache() {
    for (std::size_t sizeClass = 0; sizeClass < SizeClasses; ++sizeClass) {
      for (auto* const batch : {&_current[sizeClass], &_spare[sizeClass]}) {
        if (batch->Count() == BatchSize(sizeClass)) {
          PerProcess<SharedStore>().Give(sizeClass, std::exchange(*batch, {}));
        } else {
          batch->Free();
        }
      }
    }
  }

  // The spare batch is always either empty or full, and the current one is what the thread rents from and returns to.
  void* Rent(std::size_t sizeClass) {
    auto& current = _current[sizeClass];
    if (current.Count() == 0) {
      auto& spare = _spare[sizeClass];
      current = spare.Count() > 0 ? std::exchange(spare, {}) : PerProcess<SharedStore>().Take(sizeClass);
    }
    return current.Count() > 0 ? current.Pop() : ::operator new(ClassBytes(sizeClass));
  }

  void Return(std::size_t sizeClass, void* block) {
    auto& current = _current[sizeClass];
    if (current.Count() == BatchSize(sizeClass)) {
      auto& spare = _spare[sizeClass];
      if (spare.Count() > 0) PerProcess<SharedStore>().Give(sizeClass, spare);
      spare = std::exchange(current, {});
    }
    current.Push(block);
  }

 private:
  std::array<Batch, SizeClasses> _current;
  std::array<Batch, SizeClasses> _spare;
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
  ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + sizeof(Link), BlockSize(bytes) - sizeof(Link));
  cache->Return(SizeClass(bytes), block);
}

}  // namespace Platform
