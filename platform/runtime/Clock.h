#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace Platform {

/// Time that never steps back, counted from the Unix epoch. Any thread may read it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::nanoseconds Now() const = 0;

  /// The machine's steady clock, offset to UTC once: setting the wall clock later does not move it.
  static std::shared_ptr<const Clock> System();
};

/// A clock that moves only when it is told to.
class ManualClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() const override { return std::chrono::nanoseconds(_now.load()); }

  void Advance(std::chrono::duration<double> by) { _now += std::chrono::round<std::chrono::nanoseconds>(by).count(); }

 private:
  // Far from zero, like a real clock, so that no reading is mistaken for "never".
  std::atomic<std::chrono::nanoseconds::rep> _now = std::chrono::nanoseconds(std::chrono::years(50)).count();
};

inline double ToSeconds(std::chrono::duration<double> duration) { return duration.count(); }

}  // namespace Platform
