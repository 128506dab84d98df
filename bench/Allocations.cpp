/*
 * Replaces the global `new` and `delete` of the program it is linked into, so that a benchmark can
 * read how many allocations were asked for. Memory comes from `posix_memalign` and goes back
 * through `free`.
 */
#include "bench/Allocations.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Initialised at compile time, so allocations by static constructors are counted too.
constinit std::atomic<std::uint64_t> allocations = 0;

void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) noexcept {
  // Counts the request before it is tried, so a failed one counts as well.
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* memory = nullptr;
  // `posix_memalign` wants at least the alignment of a pointer, so 4 becomes 8 on a 64-bit system.
  // A size of 0 becomes 1, because `new` must not return null for it.
  const int error = posix_memalign(&memory, std::max(alignment, sizeof(void*)), std::max<std::size_t>(size, 1));
  return error == 0 ? memory : nullptr;
}

void* OrThrow(void* memory) { return memory ? memory : throw std::bad_alloc(); }

}  // namespace

std::uint64_t Bench::Allocations() { return allocations.load(std::memory_order_relaxed); }

// The array forms come down to these.
void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return OrThrow(Allocate(size, static_cast<std::size_t>(alignment)));
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
