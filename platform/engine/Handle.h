#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace Platform {

/// What nodes and components share: a life that can end while others still refer to them.
///
/// A destroyed object's memory stays until the frame ends, so a callback may destroy its own object and carry on.
/// Whatever keeps a reference beyond the frame keeps a Handle, unless it is sure to be destroyed with its target.
class Mortal {
 public:
  Mortal(const Mortal&) = delete;
  Mortal& operator=(const Mortal&) = delete;

  bool IsDestroyed() const { return !*_alive; }

 protected:
  Mortal() = default;
  ~Mortal() { Expire(); }

  void Expire() { *_alive = false; }

 private:
  template <typename T>
  friend class Handle;

  const std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// A reference to a node or a component that reads as empty once its target is destroyed. It may outlive the engine.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : _target(target), _alive(target ? static_cast<const Mortal*>(target)->_alive : nullptr) {}
  Handle(T& target) : Handle(&target) {}

  T* Get() const { return _alive && *_alive ? _target : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  /// Throws std::logic_error when empty.
  T& operator*() const {
    if (!*this) throw std::logic_error("An empty handle was followed.");
    return *_target;
  }
  T* operator->() const { return &**this; }

  bool operator==(const Handle& other) const { return Get() == other.Get(); }

 private:
  T* _target = nullptr;
  std::shared_ptr<const bool> _alive;
};

}  // namespace Platform
