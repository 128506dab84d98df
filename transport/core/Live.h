#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace RavlinSocket::inline Core::inline Configuration {

/// A value that reads and copies like a plain field, but that one thread may change while others read it.
template <typename T>
class Live {
 public:
  Live(T value = {}) : _value(value) {}
  Live(const Live& other) : Live(other.Get()) {}
  Live& operator=(const Live& other) { return *this = other.Get(); }
  Live& operator=(T value) {
    _value.store(value, std::memory_order_relaxed);
    return *this;
  }

  T Get() const { return _value.load(std::memory_order_relaxed); }
  operator T() const { return Get(); }

 private:
  std::atomic<T> _value;
};

template <typename T>
class Live<std::shared_ptr<T>> {
 public:
  Live() = default;
  Live(const Live& other) : _value(other.Get()) {}
  Live& operator=(const Live& other) { return *this = other.Get(); }
  Live& operator=(std::shared_ptr<T> value) {
    const std::scoped_lock lock(_mutex);
    _value.swap(value);
    return *this;
  }

  std::shared_ptr<T> Get() const {
    const std::scoped_lock lock(_mutex);
    return _value;
  }

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<T> _value;
};

}  // namespace RavlinSocket::inline Core::inline Configuration
