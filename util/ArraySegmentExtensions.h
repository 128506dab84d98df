#pragma once

#include <span>

#include "platform/runtime/ArrayPool.h"

namespace Brevon::Extensions {

/// Gives the whole array back to the shared pool, uncleared, ahead of its owner's end. Without an array it does
/// nothing.
inline void PoolArrayIntoShared(Platform::PooledBytes& arraySegment) { arraySegment.Reset(); }

/// Walks a segment step by step, without allocating. The segment's array must outlive it.
template <typename T0>
class ArraySegmentEnumerator {
 public:
  explicit ArraySegmentEnumerator(std::span<T0> segment) : _rest(segment) {}

  bool MoveNext() {
    if (_rest.empty()) return false;
    _current = &_rest.front();
    _rest = _rest.subspan(1);
    return true;
  }

  /// The element of the last step that gave true; the default value before the first.
  T0 Current() const { return _current ? *_current : T0{}; }

 private:
  std::span<T0> _rest;
  T0* _current = nullptr;
};

template <typename T0>
ArraySegmentEnumerator<T0> GetEnumerator(std::span<T0> segment) {
  return ArraySegmentEnumerator<T0>(segment);
}

}  // namespace Brevon::Extensions
