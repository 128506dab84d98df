/*
 * Gives each blocking job a detached thread and reports its end through a promise. Delays share
 * one such thread, which runs an event loop: a delay is posted there, starts its timer, and
 * settles when that fires or a stop cancels it. Sleeping uses no thread but the caller's.
 */
#include "platform/runtime/Workers.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <optional>
#include <thread>

#include "platform/runtime/PerThread.h"

namespace Platform {
namespace {

thread_local constinit bool isBackgroundThread = false;

struct TimerThread {
  TimerThread() {
    RunInBackground([this] {
      // Without the guard, run() would return as soon as no timer was pending, and later delays
      // would never end.
      const auto busy = asio::make_work_guard(Context);
      Context.run();
    });
  }

  asio::io_context Context;
};

/// One pending delay. Once made, it is touched by the timer thread alone.
struct Alarm : std::enable_shared_from_this<Alarm> {
  Alarm(asio::io_context& context, std::chrono::nanoseconds delay) : Timer(context, delay) {}

  void Arm(const std::stop_token& stop) {
    Timer.async_wait([self = shared_from_this()](std::error_code cancelled) {
      self->Done.Settle(cancelled ? Future<>::Failed(std::make_exception_ptr(Cancelled())) : Future<>());
    });
    // The callback may run on whichever thread asks to stop, so it only posts the cancellation to
    // the timer's thread. A strong pointer here would make the alarm own itself and never die.
    OnStop.emplace(stop, [executor = Timer.get_executor(), weak = weak_from_this()] {
      asio::post(executor, [weak] {
        if (const auto self = weak.lock()) self->Timer.cancel();
      });
    });
  }

  asio::steady_timer Timer;
  Promise<> Done;
  std::optional<std::stop_callback<std::function<void()>>> OnStop;
};

}  // namespace

Future<> RunInBackground(std::function<void()> work) {
  const Promise<> promise;
  std::thread([promise, work = std::move(work)]() mutable {
    isBackgroundThread = true;
    const auto outcome = Future<>::From(work);
    work = nullptr;
    promise.Settle(outcome);
  }).detach();
  return promise.GetFuture();
}

Future<> Delay(std::chrono::nanoseconds delay, std::stop_token stop) {
  if (stop.stop_requested()) return Future<>::Failed(std::make_exception_ptr(Cancelled()));
  auto& context = PerProcess<TimerThread>().Context;
  auto alarm = std::make_shared<Alarm>(context, delay);
  auto done = alarm->Done.GetFuture();
  asio::post(context, [alarm = std::move(alarm), stop = std::move(stop)] { alarm->Arm(stop); });
  return done;
}

bool SleepFor(std::chrono::nanoseconds delay, const std::stop_token& stop) {
  // Not condition_variable_any, which would allocate for every sleep.
  std::mutex mutex;
  std::condition_variable stopped;
  const std::stop_callback wake(stop, [&] {
    const std::scoped_lock lock(mutex);
    stopped.notify_one();
  });
  // Locked only after the callback is registered: with a stop already requested, the callback runs
  // at once on this thread and takes the mutex itself.
  std::unique_lock lock(mutex);
  return !stopped.wait_for(lock, delay, [&] { return stop.stop_requested(); });
}

bool OnBackgroundThread() { return isBackgroundThread; }

}  // namespace Platform
