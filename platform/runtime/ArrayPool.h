#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace Platform {

/// The process-wide pool of raw memory behind PooledArray and PoolAllocator.
///
/// Blocks come in powers of two. Each thread keeps a few of each size and trades them in batches with a bounded
/// shared store, so a steady flow allocates nothing even when one thread rents and another returns. Any thread may
/// call it at any time, also from the destructor of a static or thread-local object.
class BlockPool {
 public:
  static constexpr std::size_t SmallestBlock = 16;
  /// Larger requests go to the heap and back.
  static constexpr std::size_t LargestBlock = std::size_t{1} << 20;

  /// The usable size of the block that a request for so many bytes gets.
  static constexpr std::size_t BlockSize(std::size_t bytes) {
    return bytes > LargestBlock ? bytes : std::bit_ceil(std::max(bytes, SmallestBlock));
  }

  static void* Rent(std::size_t bytes);
  /// `bytes` is any size with the same BlockSize as the one rented.
  static void Return(void* block, std::size_t bytes) noexcept;
};

/// Lets a standard container or a shared pointer take its memory from the pool.
template <typename T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <typename Other>
  PoolAllocator(const PoolAllocator<Other>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (count > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(BlockPool::Rent(count * sizeof(T)));
  }
  void deallocate(T* items, std::size_t count) noexcept { BlockPool::Return(items, count * sizeof(T)); }

  friend bool operator==(PoolAllocator, PoolAllocator) { return true; }
};

/// Owns an array rented from the shared pool, and gives it back when reset or destroyed, on whichever thread.
/// It is a contiguous range of the size asked for, so it converts to a span.
template <typename T>
class PooledArray {
 public:
  PooledArray() = default;

  /// Numbers are not cleared: they hold whatever the last renter left.
  explicit PooledArray(std::size_t size) : _items(PoolAllocator<T>().allocate(size)), _rented(size), _size(size) {
    try {
      std::uninitialized_default_construct_n(_items, size);
    } catch (...) {
      PoolAllocator<T>().deallocate(_items, size);
      throw;
    }
  }

  static PooledArray CopyOf(std::span<const T> items) {
    PooledArray copy(items.size());
    std::copy(items.begin(), items.end(), copy.begin());
    return copy;
  }

  PooledArray(PooledArray&& other) noexcept { Swap(other); }
  PooledArray& operator=(PooledArray&& other) noexcept {
    PooledArray(std::move(other)).Swap(*this);
    return *this;
  }
  ~PooledArray() {
    if (!_items) return;
    std::destroy_n(_items, _rented);
    PoolAllocator<T>().deallocate(_items, _rented);
  }

  void Reset() noexcept { *this = {}; }
  /// Shortens the range; the storage stays rented.
  void Truncate(std::size_t size) { _size = std::min(size, _size); }

  /// Whether it holds storage, which an array rented with a size of 0 does.
  explicit operator bool() const { return _items != nullptr; }

  std::span<T> Span() { return {_items, _size}; }
  std::span<const T> Span() const { return {_items, _size}; }

  T* data() { return _items; }
  const T* data() const { return _items; }
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  T* begin() { return _items; }
  T* end() { return _items + _size; }
  const T* begin() const { return _items; }
  const T* end() const { return _items + _size; }
  T& operator[](std::size_t index) { return _items[index]; }
  const T& operator[](std::size_t index) const { return _items[index]; }

 private:
  void Swap(PooledArray& other) noexcept {
    std::swap(_items, other._items);
    std::swap(_rented, other._rented);
    std::swap(_size, other._size);
  }

  T* _items = nullptr;
  std::size_t _rented = 0;
  std::size_t _size = 0;
};

using PooledBytes = PooledArray<std::uint8_t>;

}  // namespace Platform
