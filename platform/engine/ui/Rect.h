#pragma once

#include <algorithm>

#include "platform/engine/Vec2.h"

namespace Platform {

/// `X` and `Y` are the least corner: the top left in pixels, the bottom left in the scene, where y runs up.
struct Rect {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;

  static constexpr Rect Around(Vec2 centre, Vec2 size) {
    return {centre.X - size.X / 2, centre.Y - size.Y / 2, size.X, size.Y};
  }

  constexpr Vec2 Min() const { return {X, Y}; }
  constexpr Vec2 Max() const { return {X + Width, Y + Height}; }
  constexpr Vec2 Size() const { return {Width, Height}; }
  constexpr Vec2 Centre() const { return {X + Width / 2, Y + Height / 2}; }
  constexpr bool Empty() const { return !(Width > 0 && Height > 0); }

  constexpr bool Contains(Vec2 point) const {
    return point.X >= X && point.X < X + Width && point.Y >= Y && point.Y < Y + Height;
  }

  constexpr Rect Intersection(const Rect& other) const {
    const float x = std::max(X, other.X);
    const float y = std::max(Y, other.Y);
    return {x, y, std::max(0.0f, std::min(Max().X, other.Max().X) - x),
            std::max(0.0f, std::min(Max().Y, other.Max().Y) - y)};
  }

  bool operator==(const Rect&) const = default;
};

/// Where something stands in more room than it needs. `Start` is the left or the top.
enum class Alignment { Start, Middle, End };

/// The share of the spare room that comes before the content.
constexpr float LeadingShare(Alignment alignment) {
  return alignment == Alignment::Start ? 0.0f : alignment == Alignment::Middle ? 0.5f : 1.0f;
}

}  // namespace Platform
