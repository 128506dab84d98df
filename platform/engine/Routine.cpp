#include "platform/engine/Routine.h"

namespace Platform {
namespace {

// The clock's resolution: a wait must not run a frame long because its deadline was rounded up.
constexpr double Tolerance = 1e-9;

}  // namespace

RoutineRun::RoutineRun(Routine routine, const FrameTime& time) : _time(time) { Enter(std::move(routine)); }

bool RoutineRun::Due() const { return Running() && (_scaled ? _time.Now() : _time.Real()) + Tolerance >= _until; }

void RoutineRun::Resume() {
  // Nested routines are entered and left from this loop, so that they never deepen the machine's stack.
  _waiting = false;
  _executing = true;
  while (Running() && !_waiting) {
    const Routine::Frame innermost = _stack.back()._frame;
    innermost.resume();
    if (innermost.done()) _stack.pop_back();
  }
  _executing = false;
  if (_stopped) Unwind();
  if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
}

void RoutineRun::Stop() {
  if (std::exchange(_stopped, true)) return;
  if (!_executing) Unwind();
}

void RoutineRun::Enter(Routine routine) {
  routine._frame.promise().Run = this;
  _stack.push_back(std::move(routine));
}

void RoutineRun::Await(Wait wait) {
  _waiting = true;
  _scaled = wait.Scaled;
  _until = (wait.Scaled ? _time.Now() : _time.Real()) + wait.Duration;
}

void RoutineRun::Unwind() {
  // Innermost first: a nested routine may refer to its caller's locals.
  while (!_stack.empty()) _stack.pop_back();
}

bool RoutineHandle::Running() const {
  const auto run = _run.lock();
  return run && run->Running();
}

void RoutineHandle::Stop() {
  if (const auto run = _run.lock()) run->Stop();
}

}  // namespace Platform
