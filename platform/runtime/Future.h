#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

/// The error of an operation that its stop token ended.
struct Cancelled : std::runtime_error {
  Cancelled() : std::runtime_error("The operation was cancelled.") {}
};

/// What an error says about itself.
inline std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "Unknown error.";
  }
}

template <typename T>
class Promise;

/// The outcome of an operation, now or later: a value or an error. Copies share it, any thread may use them, and
/// dropping them all neither waits nor cancels. An outcome known from the start allocates nothing.
template <typename T = void>
class Future {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  /// An operation that has succeeded already.
  Future(Value value = {}) : _outcome{std::move(value), nullptr} {}

  static Future Failed(const std::exception_ptr& error) {
    Future future;
    future._outcome.Error = error;
    return future;
  }

  /// Runs `start`, which gives a T or a future of one, and turns what it throws into a failed future.
  static Future From(auto&& start) {
    try {
      if constexpr (std::is_void_v<decltype(start())>) {
        start();
        return {};
      } else {
        return start();
      }
    } catch (...) {
      return Failed(std::current_exception());
    }
  }

  bool IsReady() const { return !_shared || _shared->IsReady; }

  /// Blocks until it is ready or the time is up, and tells which.
  bool WaitFor(std::chrono::nanoseconds limit) const {
    if (IsReady()) return true;
    std::unique_lock lock(_shared->Mutex);
    return _shared->Settled.wait_for(lock, limit, [&] { return IsReady(); });
  }

  /// Blocks until it is ready; null after a success.
  std::exception_ptr Error() const { return Wait().Error; }

  /// Blocks until it is ready; gives the value or throws the error.
  T Get() const {
    const Outcome& outcome = Wait();
    if (outcome.Error) std::rethrow_exception(outcome.Error);
    if constexpr (!std::is_void_v<T>) return outcome.Result;
  }

  /// Calls `done(future)`, which must not throw: at once when ready, otherwise on the thread that makes it so.
  void OnReady(auto done) const {
    if (!IsReady()) {
      const std::scoped_lock lock(_shared->Mutex);
      if (!IsReady()) {
        _shared->Waiting.emplace_back(std::move(done));
        return;
      }
    }
    done(*this);
  }

  /// The future of `next()`, which runs after a success; an error skips it and is passed on.
  template <typename Next, typename Result = std::invoke_result_t<Next>>
  Future<Result> Then(Next next) const {
    auto proceed = [next = std::move(next)](const Future& done) {
      const auto error = done.Error();
      return error ? Future<Result>::Failed(error) : Future<Result>::From(next);
    };
    if (IsReady()) return proceed(*this);
    const Promise<Result> promise;
    OnReady([promise, proceed = std::move(proceed)](const Future& done) { promise.Settle(proceed(done)); });
    return promise.GetFuture();
  }

 private:
  friend class Promise<T>;

  struct Outcome {
    Value Result;
    std::exception_ptr Error;
  };

  struct Shared {
    std::mutex Mutex;
    std::condition_variable Settled;
    std::atomic<bool> IsReady = false;
    Outcome Final;
    std::vector<std::function<void(const Future&)>> Waiting;
  };

  const Outcome& Wait() const {
    if (!_shared) return _outcome;
    std::unique_lock lock(_shared->Mutex);
    _shared->Settled.wait(lock, [&] { return IsReady(); });
    return _shared->Final;
  }

  Outcome _outcome;
  std::shared_ptr<Shared> _shared;
};

/// The producing end of a future that is not ready yet. Copies share it.
template <typename T = void>
class Promise {
 public:
  Promise() { _future._shared = std::make_shared<typename Future<T>::Shared>(); }

  Future<T> GetFuture() const { return _future; }

  /// Takes over the outcome of a ready future. Only the first call counts.
  void Settle(const Future<T>& ready = {}) const {
    const auto& outcome = ready.Wait();
    auto& shared = *_future._shared;
    std::unique_lock lock(shared.Mutex);
    if (shared.IsReady) return;
    shared.Final = outcome;
    shared.IsReady = true;
    const auto waiting = std::exchange(shared.Waiting, {});
    lock.unlock();
    shared.Settled.notify_all();
    for (const auto& done : waiting) done(_future);
  }

 private:
  Future<T> _future;
};

/// Ready when both are, with the error of the first of them that failed.
inline Future<> WhenBoth(const Future<>& first, const Future<>& second) {
  if (first.IsReady() && second.IsReady()) return first.Error() ? first : second;
  const Promise<> promise;
  first.OnReady([promise, second](const Future<>& one) {
    second.OnReady([promise, one](const Future<>& other) { promise.Settle(one.Error() ? one : other); });
  });
  return promise.GetFuture();
}

}  // namespace Platform
