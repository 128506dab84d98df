#pragma once

#include "platform/engine/ui/Rect.h"

namespace Platform {

struct View;

/// Sizes and places boxes along one axis.
class Layout {
 public:
  /// Arranges all that is under a view whose own box is settled. Widths come first, as text needs one to have a height.
  static void Arrange(const View& root);

 private:
  struct Demand {
    float Least = 0;
    float Preferred = 0;
    float Flexible = 0;

    /// What it has in a stack before spare room is shared out or a shortage is made up.
    float Base() const { return Flexible > 0 ? Least : Preferred; }
  };

  explicit Layout(float Vec2::*axis) : _axis(axis) {}
  bool Horizontal() const { return _axis == &Vec2::X; }
  bool RunsAlong(const View& stack) const;

  Demand Measure(const View& view) const;
  Demand MeasureContent(const View& view) const;
  Demand MeasureStack(const View& view) const;

  void ArrangeChildren(const View& view, Rect area) const;
  void Anchor(const View& view, const Rect& parent) const;
  void LineUp(const View& view, const Rect& room) const;
  void Align(const View& view, const Rect& room) const;
  void Scroll(const View& view, const View& content, const Rect& area) const;
  /// Puts the view's box so far from the room's left or top.
  void Put(const View& view, const Rect& room, float lead, float length) const;
  void Settle(const View& view, float pivot, float length) const;

  float Vec2::*_axis;
};

}  // namespace Platform
