#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/ui/Rect.h"

namespace Platform {

struct Insets {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;

  static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
  static constexpr Insets Sides(float across, float down) { return {across, down, across, down}; }

  constexpr float Horizontal() const { return Left + Right; }
  constexpr float Vertical() const { return Top + Bottom; }
  constexpr Rect Inside(const Rect& rect) const {
    return {rect.X + Left, rect.Y + Bottom, rect.Width - Horizontal(), rect.Height - Vertical()};
  }
};

/// How a box hangs in its parent's. Anchors and pivot are fractions: (0, 0) is the bottom left, (1, 1) the top right.
/// The default fills the parent.
struct Placement {
  Vec2 AnchorMin{0, 0};
  Vec2 AnchorMax{1, 1};
  Vec2 Pivot{0.5f, 0.5f};  ///< What the box turns and scales about; the origin of its own space.
  Vec2 Position;           ///< Of the pivot, from the like point between the anchors.
  Vec2 Size;               ///< Added to the span between the anchors.
  bool FitsWidth = false;  ///< The width is what the content prefers, whatever `Size` says.
  bool FitsHeight = false;

  static constexpr Placement Fill(Insets in = {}) {
    return {.Position = {(in.Left - in.Right) / 2, (in.Bottom - in.Top) / 2},
            .Size = {-in.Horizontal(), -in.Vertical()}};
  }
  /// A fixed size, with the pivot at the anchor.
  static constexpr Placement At(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
  }
  static constexpr Placement Centred(Vec2 size, Vec2 position = {}) { return At({0.5f, 0.5f}, position, size); }
  /// A band across the parent's top, or its bottom.
  static constexpr Placement Top(float height, Insets in = {}) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {(in.Left - in.Right) / 2, -in.Top}, {-in.Horizontal(), height}};
  }
  static constexpr Placement Bottom(float height, Insets in = {}) {
    return {{0, 0}, {1, 0}, {0.5f, 0}, {(in.Left - in.Right) / 2, in.Bottom}, {-in.Horizontal(), height}};
  }

  constexpr Vec2 SizeIn(const Rect& parent) const { return parent.Size() * (AnchorMax - AnchorMin) + Size; }
  constexpr Vec2 PivotIn(const Rect& parent) const {
    return parent.Min() + parent.Size() * (AnchorMin + (AnchorMax - AnchorMin) * Pivot) + Position;
  }

  constexpr Placement FittingHeight() const {
    Placement fitting = *this;
    fitting.FitsHeight = true;
    return fitting;
  }
};

/// Makes its node a rectangle on a canvas, and sets the node's position; rotation and scale stay the node's own.
///
/// Every widget adds a box to a node that has none, so add yours first. A setter moves this box at once and those under
/// it at the next layout. Under a Stack, the stack places the box and `Size` only says what it prefers.
class Box final : public Component {
 public:
  explicit Box(Placement placement = {}) : _placement(placement) {}

  const Placement& Placed() const { return _placement; }
  void Place(const Placement& placement);

  Vec2 Position() const { return _placement.Position; }
  void SetPosition(Vec2 position);
  /// The size it has, whoever decided it.
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);
  /// Moves the bottom edge to so far above the lower anchor, and leaves the top edge where it is.
  void SetBottomInset(float inset);

  /// The rectangle in its own space.
  Rect Area() const { return {-_size.X * _placement.Pivot.X, -_size.Y * _placement.Pivot.Y, _size.X, _size.Y}; }
  /// The upright rectangle around it in canvas space, whose origin is the middle of the window.
  Rect Bounds() const;
  /// A point of canvas space in its own.
  Vec2 FromCanvas(Vec2 point) const { return GetNode().WorldTransform().Inverse().Point(point); }
  /// Sets the position that brings the pivot to a point of canvas space.
  void MoveTo(Vec2 canvasPoint);

 private:
  friend class Layout;

  void OnAttached() override { FollowAnchors(); }
  Rect ParentArea() const;
  void FollowAnchors();

  Placement _placement;
  Vec2 _size;
};

}  // namespace Platform
