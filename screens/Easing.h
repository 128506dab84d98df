#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/Vec2.h"

// The curves that the screens' animations share. Progress runs from 0 to 1, and is clamped to that.
namespace Mirabo::UI {

/// Slow at both ends.
constexpr float SmoothStep(float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// Fast at first; the higher the power, the longer the settling.
inline float EaseOut(float progress, float power) { return 1 - std::pow(1 - std::clamp(progress, 0.0f, 1.0f), power); }

/// A scale that swings about 1.
inline Platform::Vec2 Pulse(double seconds, double radiansPerSecond, double depth) {
  const auto scale = static_cast<float>(1 + depth * std::sin(radiansPerSecond * seconds));
  return {scale, scale};
}

}  // namespace Mirabo::UI
