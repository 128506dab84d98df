#pragma once

#include <cmath>
#include <numbers>

#include "platform/engine/Vec2.h"

namespace Platform {

/// An affine map of the plane, given by where it takes the two unit vectors and the origin.
struct Transform {
  Vec2 AxisX{1, 0};
  Vec2 AxisY{0, 1};
  Vec2 Origin;

  /// Scales, then turns counter-clockwise, then moves.
  static Transform From(Vec2 position, float degrees, Vec2 scale) {
    if (degrees == 0) return {{scale.X, 0}, {0, scale.Y}, position};
    const double radians = degrees * std::numbers::pi / 180;
    const Vec2 turned{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
    return {turned * scale.X, Vec2{-turned.Y, turned.X} * scale.Y, position};
  }

  constexpr Vec2 Vector(Vec2 vector) const { return AxisX * vector.X + AxisY * vector.Y; }
  constexpr Vec2 Point(Vec2 point) const { return Origin + Vector(point); }

  /// The map that applies `inner` first.
  constexpr Transform operator*(const Transform& inner) const {
    return {Vector(inner.AxisX), Vector(inner.AxisY), Point(inner.Origin)};
  }

  /// Negative when the map mirrors, 0 when it flattens the plane.
  constexpr float Determinant() const { return AxisX.X * AxisY.Y - AxisX.Y * AxisY.X; }

  /// A map that flattens the plane has no inverse, and gives one that takes everything to the origin.
  constexpr Transform Inverse() const {
    const float determinant = Determinant();
    if (determinant == 0) return {{}, {}, {}};
    Transform inverse{Vec2{AxisY.Y, -AxisX.Y} / determinant, Vec2{-AxisY.X, AxisX.X} / determinant, {}};
    inverse.Origin = inverse.Vector(Origin) * -1.0f;
    return inverse;
  }

  bool operator==(const Transform&) const = default;
};

}  // namespace Platform
