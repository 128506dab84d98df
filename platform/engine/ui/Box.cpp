/*
 * Resolves a Placement against the nearest box above into a size and a node position. Setters that
 * affect the size rerun FollowAnchors; SetPosition and MoveTo leave the size alone.
 */
#include "platform/engine/ui/Box.h"

#include "platform/engine/ui/Painter.h"

namespace Platform {

void Box::Place(const Placement& placement) {
  _placement = placement;
  FollowAnchors();
}

void Box::SetPosition(Vec2 position) {
  _placement.Position = position;
  GetNode().SetPosition(_placement.PivotIn(ParentArea()));
}

void Box::SetSize(Vec2 size) {
  // Solves SizeIn for Size: between anchors 0 and 1 in a parent 200 wide, a width of 150 is stored
  // as -50.
  _placement.Size = size - ParentArea().Size() * (_placement.AnchorMax - _placement.AnchorMin);
  FollowAnchors();
}

void Box::SetBottomInset(float inset) {
  // With pivot 0.5, position 0 and height 100, the bottom is at -50. An inset of -20 is a rise of
  // 30, giving height 70 and position 15: the top stays at 50.
  const float rise = inset - (_placement.Position.Y - _placement.Size.Y * _placement.Pivot.Y);
  _placement.Size.Y -= rise;
  _placement.Position.Y += rise * (1 - _placement.Pivot.Y);
  FollowAnchors();
}

Rect Box::Bounds() const { return BoundsOf(Area(), GetNode().WorldTransform()); }

void Box::MoveTo(Vec2 canvasPoint) {
  GetNode().SetWorldPosition(canvasPoint);
  Placement unmoved = _placement;
  unmoved.Position = {};
  // PivotIn merely adds Position, so the difference from the unmoved pivot is the position to
  // store.
  _placement.Position = GetNode().Position() - unmoved.PivotIn(ParentArea());
}

Rect Box::ParentArea() const {
  const Node* parent = GetNode().Parent();
  const Box* outer = parent ? parent->GetAbove<Box>() : nullptr;
  return outer ? outer->Area() : Rect{};
}

void Box::FollowAnchors() {
  const Rect parent = ParentArea();
  const Vec2 size = _placement.SizeIn(parent);
  _size = {std::max(size.X, 0.0f), std::max(size.Y, 0.0f)};
  GetNode().SetPosition(_placement.PivotIn(parent));
}

}  // namespace Platform
