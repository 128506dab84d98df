#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/FrameTime.h"

namespace Platform {

/// What a routine waits for. Every wait lasts at least until the next frame.
struct Wait {
  double Duration = 0;
  bool Scaled = false;
};

constexpr Wait Seconds(double gameSeconds) { return {gameSeconds, true}; }
constexpr Wait RealSeconds(double seconds) { return {seconds, false}; }
constexpr Wait NextFrame() { return {}; }

class RoutineRun;

/// A coroutine that waits across frames. It does nothing until a component starts it or another routine awaits it.
///
///     Routine Toast::Flash(std::string text) {
///       Show(text);
///       co_await Seconds(2);
///       co_await FadeOut();
///     }
///
/// Write routines as functions that take their parameters by value: a lambda's captures, and whatever a reference
/// parameter names, are usually gone by the first wait. An exception travels to the awaiting routine, then to the log.
class [[nodiscard]] Routine {
 public:
  struct promise_type;

  Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
  ~Routine() {
    if (_frame) _frame.destroy();
  }

 private:
  friend class RoutineRun;
  using Frame = std::coroutine_handle<promise_type>;

  explicit Routine(Frame frame) : _frame(frame) {}

  Frame _frame;
};

/// A started routine, with the routines nested in it. Components and the engine drive it; others see a RoutineHandle.
class RoutineRun {
 public:
  RoutineRun(Routine routine, const FrameTime& time);

  bool Running() const { return !_stopped && !_stack.empty(); }
  bool Due() const;

  /// Runs to the next wait, and throws what the outermost routine lets through.
  void Resume();

  /// A routine that stops itself runs on to its next wait.
  void Stop();

 private:
  friend struct Routine::promise_type;

  void Enter(Routine routine);
  void Await(Wait wait);
  void Unwind();

  const FrameTime& _time;
  std::vector<Routine> _stack;
  std::exception_ptr _failure;
  double _until = 0;
  bool _scaled = false;
  bool _waiting = false;
  bool _executing = false;
  bool _stopped = false;
};

struct Routine::promise_type {
  struct Suspension : std::suspend_always {
    RoutineRun* Run;
    void await_resume() const {
      if (Run->_failure) std::rethrow_exception(std::exchange(Run->_failure, nullptr));
    }
  };

  Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { Run->_failure = std::current_exception(); }

  // The analyzer does not see that RoutineRun::Enter sets Run before the body first runs.
  Suspension await_transform(Wait wait) {
    Run->Await(wait);  // NOLINT(clang-analyzer-core.CallAndMessage)
    return {{}, Run};
  }
  Suspension await_transform(Routine&& nested) {
    Run->Enter(std::move(nested));  // NOLINT(clang-analyzer-core.CallAndMessage)
    return {{}, Run};
  }

  RoutineRun* Run = nullptr;
};

/// Names a started routine without keeping it alive. An empty handle names one that has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : _run(std::move(run)) {}

  bool Running() const;
  void Stop();

 private:
  std::weak_ptr<RoutineRun> _run;
};

}  // namespace Platform
