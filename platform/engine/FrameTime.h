#pragma once

#include <memory>
#include <utility>

#include "platform/runtime/Clock.h"

namespace Platform {

/// The engine's time, in seconds since it was made. All but Real() stand still during a frame.
class FrameTime {
 public:
  FrameTime(std::shared_ptr<const Clock> clock, double scale)
      : _clock(std::move(clock)), _began(_clock->Now()), _scale(scale) {}

  /// Game time: it runs Scale() times as fast as the clock.
  double Now() const { return _now; }
  double Delta() const { return _unscaledDelta * _scale; }
  double Scale() const { return _scale; }

  double Unscaled() const { return _unscaled; }
  double UnscaledDelta() const { return _unscaledDelta; }

  /// Read from the clock at the call.
  double Real() const { return ToSeconds(_clock->Now() - _began); }

  /// The clock itself, which also tells the date.
  const std::shared_ptr<const Clock>& Source() const { return _clock; }

  void BeginFrame() {
    const double real = Real();
    _unscaledDelta = real - _unscaled;
    _unscaled = real;
    _now = real * _scale;
  }

 private:
  std::shared_ptr<const Clock> _clock;
  std::chrono::nanoseconds _began;
  double _scale;
  double _now = 0;
  double _unscaled = 0;
  double _unscaledDelta = 0;
};

}  // namespace Platform
