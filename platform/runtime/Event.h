#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

/// Keeps a handler hooked to its event until it is reset or destroyed. It may outlive the event.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> unhook) : _unhook(std::move(unhook)) {}
  Subscription(Subscription&& other) noexcept : _unhook(std::exchange(other._unhook, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _unhook = std::exchange(other._unhook, nullptr);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (const auto unhook = std::exchange(_unhook, nullptr)) unhook();
  }

  /// Leaves the handler hooked for the rest of the event's life.
  void Detach() { _unhook = nullptr; }

  explicit operator bool() const { return _unhook != nullptr; }

 private:
  std::function<void()> _unhook;
};

/// A list of handlers, called in the order in which they subscribed, on the thread that raises the event.
///
/// Any thread may subscribe, unsubscribe and raise, also from inside a handler, and a handler may destroy the event.
/// A handler hooked during a raise waits for the next one; a handler unhooked during a raise is not called by it.
/// Unhooking does not wait for a call already running on another thread. Raising allocates nothing.
template <typename Result, typename... Args>
class BasicEvent {
 public:
  using Handler = std::function<Result(Args...)>;

  BasicEvent() = default;
  BasicEvent(const BasicEvent&) = delete;
  BasicEvent& operator=(const BasicEvent&) = delete;

  Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>(std::move(handler));
    _state->Edit([&](Slots& slots) { slots.push_back(slot); });
    return Subscription([weakState = std::weak_ptr(_state), weakSlot = std::weak_ptr(slot)] {
      const auto leaving = weakSlot.lock();
      if (!leaving) return;
      leaving->Hooked = false;
      if (const auto state = weakState.lock()) state->Edit([&](Slots& slots) { std::erase(slots, leaving); });
    });
  }

  /// Calls every handler. Where handlers return a value, gives the last one's, or nothing without a handler.
  /// A handler's exception ends the raise and reaches the caller.
  auto Raise(Args... args) const {
    if constexpr (std::is_void_v<Result>) {
      ForEach([&](const Handler& handler) { handler(args...); });
    } else {
      std::optional<Result> last;
      ForEach([&](const Handler& handler) { last = handler(args...); });
      return last;
    }
  }

 private:
  struct Slot {
    explicit Slot(Handler handler) : Call(std::move(handler)) {}
    const Handler Call;
    std::atomic<bool> Hooked = true;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

  /// Copy on write: a raise walks the list it found, without holding the lock.
  class State {
   public:
    std::shared_ptr<const Slots> Snapshot() const {
      const std::scoped_lock lock(_mutex);
      return _slots;
    }

    void Edit(const auto& change) {
      const std::scoped_lock lock(_mutex);
      auto slots = _slots ? std::make_shared<Slots>(*_slots) : std::make_shared<Slots>();
      change(*slots);
      _slots = std::move(slots);
    }

   private:
    mutable std::mutex _mutex;
    std::shared_ptr<const Slots> _slots;
  };

  void ForEach(const auto& visit) const {
    const auto slots = _state->Snapshot();
    if (!slots) return;
    for (const auto& slot : *slots) {
      if (slot->Hooked) visit(slot->Call);
    }
  }

  const std::shared_ptr<State> _state = std::make_shared<State>();
};

template <typename... Args>
using Event = BasicEvent<void, Args...>;

}  // namespace Platform
