#pragma once

#include "platform/engine/Vec2.h"

namespace Platform {

/// Mixed into a component that answers the pointer. A press goes to the node hit, or else to its nearest ancestor that
/// has a target; there every live target hears it. Points are in the node's own space.
class PointerTarget {
 public:
  virtual void OnPointerDown(Vec2 /*at*/) {}
  virtual void OnPointerDrag(Vec2 /*at*/) {}
  /// The press is over: the pointer went up, or a scroll view took it.
  virtual void OnPointerReleased() {}
  /// The pointer went down and up on this node.
  virtual void OnClick() {}

 protected:
  ~PointerTarget() = default;
};

}  // namespace Platform
