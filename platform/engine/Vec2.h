/*
 * A pair of floats with arithmetic on each axis by itself, so the product of two vectors is no dot
 * product: (2, 3) * (4, 5) gives (8, 15).
 */
#pragma once

namespace Platform {

struct Vec2 {
  float X = 0;
  float Y = 0;

  constexpr Vec2 operator+(Vec2 other) const { return {X + other.X, Y + other.Y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {X - other.X, Y - other.Y}; }
  constexpr Vec2 operator*(Vec2 other) const { return {X * other.X, Y * other.Y}; }
  constexpr Vec2 operator*(float factor) const { return {X * factor, Y * factor}; }
  constexpr Vec2 operator/(float divisor) const { return {X / divisor, Y / divisor}; }
  bool operator==(const Vec2&) const = default;
};

}  // namespace Platform
