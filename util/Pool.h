#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/runtime/ArrayPool.h"
#include "platform/runtime/PerThread.h"
#include "util/IPoolResettable.h"
#include "util/ThreadLocalStackWrapper.h"

namespace Brevon::Performance {

inline constexpr std::size_t MaximumThreadLocalStackSize = 100;
inline constexpr std::size_t MaximumGlobalStackSize = 200;

/// The idle objects of one pool type: a stack for each thread, which needs no lock, and a shared one for their
/// overflow. `Family` keeps apart pools of the same T.
template <typename T, typename Family>
class IdleStacks {
 public:
  /// An idle object, or null.
  static std::unique_ptr<T> Pop() {
    auto* const wrapper = Platform::PerThread<Wrapper>();
    if (wrapper && !wrapper->LocalStack.empty()) return PopFrom(wrapper->LocalStack);
    auto& shared = Platform::PerProcess<Shared>();
    const std::scoped_lock lock(shared.Mutex);
    return shared.GlobalStack.empty() ? nullptr : PopFrom(shared.GlobalStack);
  }

  /// Keeps the object if there is room; otherwise it is destroyed, outside the lock.
  static void Push(std::unique_ptr<T> value) {
    auto* const wrapper = Platform::PerThread<Wrapper>();
    if (wrapper && wrapper->LocalStack.size() < MaximumThreadLocalStackSize) {
      return wrapper->LocalStack.push_back(std::move(value));
    }
    auto& shared = Platform::PerProcess<Shared>();
    const std::scoped_lock lock(shared.Mutex);
    if (shared.GlobalStack.size() < MaximumGlobalStackSize) shared.GlobalStack.push_back(std::move(value));
  }

 private:
  using Stack = typename ThreadLocalStackWrapper<T>::Stack;

  struct Wrapper : ThreadLocalStackWrapper<T> {
    Wrapper() : ThreadLocalStackWrapper<T>(&Flush) { this->LocalStack.reserve(MaximumThreadLocalStackSize); }
  };

  struct Shared {
    Shared() { GlobalStack.reserve(MaximumGlobalStackSize); }
    std::mutex Mutex;
    Stack GlobalStack;
  };

  static std::unique_ptr<T> PopFrom(Stack& stack) {
    auto top = std::move(stack.back());
    stack.pop_back();
    return top;
  }

  static void Flush(Stack& localStack) {
    if (localStack.empty()) return;
    auto& shared = Platform::PerProcess<Shared>();
    const std::scoped_lock lock(shared.Mutex);
    while (!localStack.empty() && shared.GlobalStack.size() < MaximumGlobalStackSize) {
      shared.GlobalStack.push_back(PopFrom(localStack));
    }
  }
};

/// What a pool does to the objects that pass through it. Policies of one `Family` share their idle objects.
namespace Policies {

struct KeepState {
  using Family = KeepState;
  static void OnRent(auto&) {}
  static void OnReturn(auto&) {}
};

struct ResetSelf {
  using Family = KeepState;
  static void OnRent(std::derived_from<IPoolResettable> auto& value) { value.OnRent(); }
  static void OnReturn(std::derived_from<IPoolResettable> auto& value) { value.OnReturn(); }
};

struct ClearCollection {
  using Family = ClearCollection;
  static void OnRent(auto&) {}
  static void OnReturn(auto& collection) {
    if constexpr (requires { collection.Clear(); }) {
      collection.Clear();
    } else {
      collection.clear();
    }
  }
};

}  // namespace Policies

/// Keeps idle objects for reuse. Any thread may use it, also at process exit; the steady state allocates nothing.
template <typename T, typename Policy>
class Pool {
 public:
  /// Gives an object back when its owner lets go of it.
  struct Returner {
    void operator()(T* value) const noexcept {
      try {
        Return(std::unique_ptr<T>(value));
      } catch (...) {
        // A destructor has no caller to tell. The object, which failed to reset, has been destroyed.
      }
    }
  };
  using Owner = std::unique_ptr<T, Returner>;

  /// An idle object or a new one, never null.
  static Owner Rent() {
    auto value = Idle::Pop();
    if (!value) value = std::make_unique<T>();
    Policy::OnRent(*value);
    return Owner(value.release());
  }

  /// The same for an object with several owners: the last one gives it back.
  static std::shared_ptr<T> RentShared() { return {Rent().release(), Returner(), Platform::PoolAllocator<T>()}; }

  /// Takes an object, rented here or not; null is ignored. A failure to reset it destroys it and reaches the caller.
  static void Return(std::unique_ptr<T> value) {
    if (!value) return;
    Policy::OnReturn(*value);
    Idle::Push(std::move(value));
  }
  static void Return(Owner value) { Return(std::unique_ptr<T>(value.release())); }
  // A moved-from owner is null, which is what the caller is left with.
  static void ReturnAndNullifyReference(Owner& value) {
    Return(std::move(value));  // NOLINT(clang-analyzer-cplusplus.Move)
  }

 private:
  using Idle = IdleStacks<T, typename Policy::Family>;
};

/// Objects come out in the state in which they went in.
template <typename T0>
using ObjectPool = Pool<T0, Policies::KeepState>;

/// Calls `OnRent` and `OnReturn`, over the idle objects of ObjectPool.
template <typename T0>
using ResettableObjectPool = Pool<T0, Policies::ResetSelf>;

/// Collections come out empty, with the storage that they had grown to.
template <typename Collection>
using CollectionPool = Pool<Collection, Policies::ClearCollection>;

template <typename T0>
using ListPool = CollectionPool<std::vector<T0>>;

}  // namespace Brevon::Performance
