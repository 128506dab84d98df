#pragma once

#include <fmt/core.h>

#include <iterator>
#include <span>
#include <utility>

#include "platform/runtime/ArrayPool.h"
#include "util/CopyOrMove.h"
#include "util/IPoolResettable.h"
#include "util/Logger.h"

namespace Brevon::Types {

/// Keeps the last `Capacity` elements added to it, in storage from the shared array pool. Position 0 is the oldest.
///
/// Misuse is logged under the name of `Self` and answered with the default value. One thread at a time.
template <typename T0, typename Self>
class BasicRingBuffer {
 public:
  static constexpr int DefaultCapacity = 60;
  class Enumerator;
  class Iterator;

  explicit BasicRingBuffer(int capacity = DefaultCapacity) { Initialize(capacity); }
  BasicRingBuffer(const BasicRingBuffer&) = delete;
  BasicRingBuffer& operator=(const BasicRingBuffer&) = delete;

  int Count() const { return _written; }
  int Capacity() const { return _capacity; }
  int WriteIndex() const { return _writeIndex; }
  bool Initialized() const { return static_cast<bool>(_collection); }
  /// The storage, which may be longer than `Capacity`.
  std::span<const T0> Collection() const { return _collection; }

  /// Empties the buffer, keeping its storage if that is long enough.
  void Initialize(int capacity) {
    if (capacity <= 0) return Log::LogError("Collection length must be larger than 0.", __func__);
    if (std::ssize(_collection) < capacity) _collection = Platform::PooledArray<T0>(capacity);
    _capacity = capacity;
    Clear();
  }

  /// Gives a buffer without storage the default capacity.
  void Initialize() {
    if (Initialized()) return;
    Log::LogInformation(fmt::format("Instance has been initialized with a default capacity of [{0}].", DefaultCapacity),
                        __func__);
    Initialize(DefaultCapacity);
  }

  /// Returns what the slot held, which in a full buffer is the oldest element.
  T0 Add(T0 data) {
    Initialize();
    T0 previous = std::exchange(_collection[_writeIndex], std::move(data));
    IncreaseWritten();
    return previous;
  }
  T0 Enqueue(T0 data) { return Add(std::move(data)); }

  /// Puts `data` before the element at that position, and returns a copy of that element.
  /// A full buffer loses its newest element.
  T0 Insert(int simulatedIndex, T0 data) {
    Initialize();
    if (simulatedIndex == 0 && _written == 0) return Add(std::move(data));
    const int slot = GetRealIndex(simulatedIndex);
    if (slot < 0) return T0{};

    T0 displaced = _collection[slot];
    if (_written < _capacity) IncreaseWritten();
    for (int position = _written - 1; position > simulatedIndex; --position) {
      _collection[SlotOf(position)] = std::move(_collection[SlotOf(position - 1)]);
    }
    _collection[slot] = std::move(data);
    return displaced;
  }

  /// Takes the oldest element off; an empty buffer gives the default value in silence.
  T0 Dequeue() {
    if (_written == 0) return T0{};
    T0 oldest = CopyOrMove(_collection[SlotOf(0)]);
    RemoveRange(true, 1);
    return oldest;
  }

  bool TryDequeue(T0& result) {
    const bool any = _written > 0;
    result = Dequeue();
    return any;
  }

  /// Outside the contents it gives a spare default value, so that a write changes nothing.
  T0& operator[](int simulatedIndex) {
    const int slot = GetRealIndex(simulatedIndex);
    if (slot >= 0) return _collection[slot];
    _spare = T0{};
    return _spare;
  }

  /// Removes the oldest elements or the newest. Their slots keep their contents unless the buffer empties.
  void RemoveRange(bool fromStart, int length) {
    if (length == 0) return;
    if (length < 0) return Log::LogError("Negative values cannot be removed.", __func__);
    if (length >= _written) return Clear();
    _written -= length;
    if (!fromStart) _writeIndex = Wrap(_writeIndex + _capacity - length);
  }

  void Clear() {
    for (T0& slot : _collection) slot = T0{};
    _written = _writeIndex = 0;
  }

  Enumerator GetEnumerator() {
    Initialize();
    Enumerator enumerator;
    enumerator.Initialize(*this);
    return enumerator;
  }
  Iterator begin() { return Iterator(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

 protected:
  ~BasicRingBuffer() = default;

  void ReleaseStorage() {
    _collection.Reset();
    Clear();
  }

 private:
  using Log = Logging::Logger<Self>;

  int Wrap(int slot) const { return slot >= _capacity ? slot - _capacity : slot; }
  int SlotOf(int position) const { return Wrap(_capacity - _written + position + _writeIndex); }

  /// The slot of a position, or -1 after an error line.
  int GetRealIndex(int simulatedIndex) const {
    if (simulatedIndex >= 0 && simulatedIndex < _written) return SlotOf(simulatedIndex);
    Log::LogError(fmt::format("Index [{0}] is out of range. Collection Count [{1}] Capacity [{2}].", simulatedIndex,
                              _written, _capacity),
                  __func__);
    return -1;
  }

  void IncreaseWritten() {
    _writeIndex = Wrap(_writeIndex + 1);
    if (_written < _capacity) ++_written;
  }

  Platform::PooledArray<T0> _collection;
  int _capacity = 0;
  int _writeIndex = 0;
  int _written = 0;
  T0 _spare{};
};

/// Walks a buffer from oldest to newest. A change of its size ends the walk with an error line.
template <typename T0, typename Self>
class BasicRingBuffer<T0, Self>::Enumerator {
 public:
  void Initialize(BasicRingBuffer& buffer) {
    if (buffer.Count() == 0) return;
    _buffer = &buffer;
    _slot = -1;
    _nextSlot = buffer.SlotOf(0);
    _count = _left = buffer.Count();
    _capacity = buffer.Capacity();
  }

  bool MoveNext() {
    if (!_buffer) return false;
    if (_buffer->Count() != _count || _buffer->Capacity() != _capacity) {
      Log::LogError("Collection was modified during enumeration.", __func__);
      _left = 0;
    }
    if (_left-- == 0) {
      Reset();
      return false;
    }
    _slot = std::exchange(_nextSlot, _buffer->Wrap(_nextSlot + 1));
    return true;
  }

  /// The element of the last step that gave true. Before the first step, after the last and after `Reset` it is a
  /// default value of the enumerator's own, so that a write through it changes nothing.
  T0& Current() const {
    if (_buffer && _slot >= 0 && _slot < std::ssize(_buffer->_collection)) return _buffer->_collection[_slot];
    _default = T0{};
    return _default;
  }

  void Reset() {
    _buffer = nullptr;
    _slot = -1;
  }

 private:
  BasicRingBuffer* _buffer = nullptr;
  int _slot = -1;
  int _nextSlot = 0;
  int _left = 0;
  int _count = 0;
  int _capacity = 0;
  mutable T0 _default{};
};

/// The enumerator in the shape that a range-based loop wants.
template <typename T0, typename Self>
class BasicRingBuffer<T0, Self>::Iterator {
 public:
  explicit Iterator(Enumerator enumerator) : _enumerator(std::move(enumerator)) { ++*this; }

  T0& operator*() const { return _enumerator.Current(); }
  Iterator& operator++() {
    _ended = !_enumerator.MoveNext();
    return *this;
  }
  bool operator==(std::default_sentinel_t) const { return _ended; }

 private:
  Enumerator _enumerator;
  bool _ended = false;
};

template <typename T0>
class RingBuffer final : public BasicRingBuffer<T0, RingBuffer<T0>> {
 public:
  using BasicRingBuffer<T0, RingBuffer>::BasicRingBuffer;
};

/// Gives its storage up in a pool, and comes back to life with the default capacity.
template <typename T0>
class ResettableRingBuffer final : public BasicRingBuffer<T0, ResettableRingBuffer<T0>>,
                                   public Performance::IPoolResettable {
 public:
  using BasicRingBuffer<T0, ResettableRingBuffer>::BasicRingBuffer;

  void OnReturn() override { this->ReleaseStorage(); }
  void OnRent() override {}
};

}  // namespace Brevon::Types
