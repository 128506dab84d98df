#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/runtime/TypeName.h"
#include "util/CopyOrMove.h"
#include "util/Logger.h"

namespace Brevon::Types {

/// A first-in-first-out queue on a circular array that doubles when full and never shrinks.
/// Position 0 is the front. One thread at a time.
template <typename T0>
class VanticQueue {
 public:
  VanticQueue() = default;
  VanticQueue(const VanticQueue&) = delete;
  VanticQueue& operator=(const VanticQueue&) = delete;

  int Count() const { return _written; }
  int Capacity() const { return _capacity; }
  /// The slot after the last one written, which may equal `Capacity`.
  int WriteIndex() const { return _writeIndex; }

  void Enqueue(T0 data) {
    if (_written == _capacity) Resize();
    if (_writeIndex >= _capacity) _writeIndex = 0;
    _collection[_writeIndex++] = std::move(data);
    ++_written;
  }

  /// An empty queue gives the default value. Without `defaultArrayEntry` the vacated slot keeps its contents.
  T0 Dequeue(bool defaultArrayEntry = true) {
    if (_written == 0) return T0{};
    T0& slot = _collection[_read];
    T0 front = defaultArrayEntry ? std::exchange(slot, T0{}) : CopyOrMove(slot);
    _read = SlotOf(1);
    --_written;
    return front;
  }

  bool TryDequeue(T0& result, bool defaultArrayEntry = true) {
    const bool any = _written > 0;
    result = Dequeue(defaultArrayEntry);
    return any;
  }

  /// Throws when the queue is empty.
  const T0& Peek() const {
    if (_written > 0) return _collection[_read];
    throw std::runtime_error(fmt::format("Queue of type {} is empty.", Platform::SimpleTypeName(typeid(T0))));
  }

  bool TryPeek(T0& result) const {
    result = GetIndexOrDefault(0);
    return _written > 0;
  }

  T0 GetIndexOrDefault(int simulatedIndex) const {
    return Holds(simulatedIndex) ? _collection[SlotOf(simulatedIndex)] : T0{};
  }

  /// A position outside the contents is logged, and throws std::out_of_range.
  T0& operator[](int simulatedIndex) { return _collection[GetRealIndex(simulatedIndex)]; }
  const T0& operator[](int simulatedIndex) const { return _collection[GetRealIndex(simulatedIndex)]; }

  void Clear() {
    std::generate_n(_collection.get(), _capacity, [] { return T0{}; });
    _read = _writeIndex = _written = 0;
  }

 private:
  bool Holds(int position) const { return position >= 0 && position < _written; }

  int SlotOf(int position) const {
    const int slot = _read + position;
    return slot >= _capacity ? slot - _capacity : slot;
  }

  int GetRealIndex(int simulatedIndex) const {
    if (Holds(simulatedIndex)) return SlotOf(simulatedIndex);
    const auto message = fmt::format("Index {0} is out of range. Collection count is {1}, Capacity is {2}",
                                     simulatedIndex, _written, _capacity);
    Logging::Logger<VanticQueue>::LogError(message, __func__);
    throw std::out_of_range(message);
  }

  void Resize() {
    auto larger = std::make_unique<T0[]>(2 * _capacity);
    T0* const first = _collection.get();
    T0* const afterFrontRun = std::move(first + _read, first + _capacity, larger.get());
    std::move(first, first + _read, afterFrontRun);
    _collection = std::move(larger);
    _capacity *= 2;
    _read = 0;
    _writeIndex = _written;
  }

  int _capacity = 4;
  std::unique_ptr<T0[]> _collection = std::make_unique<T0[]>(_capacity);
  int _writeIndex = 0;
  int _read = 0;
  int _written = 0;
};

}  // namespace Brevon::Types
