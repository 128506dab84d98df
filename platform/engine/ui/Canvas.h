#pragma once

#include "platform/engine/ui/Box.h"

namespace Platform {

/// The root of a tree of boxes. Its own box is the stage: `Width` units wide, at least `LeastHeight` high, as large as
/// the window allows and in its middle. Children draw after their parent and over their elder siblings.
class Canvas final : public Component {
 public:
  static constexpr float Width = 1080;
  static constexpr float LeastHeight = 1920;

  /// Canvases draw in rising order; those below 0 lie behind the camera's sprites.
  explicit Canvas(int order = 0) : _order(order) {}

  int Order() const { return _order; }

 private:
  void OnAttached() override;

  int _order;
};

/// Fades, disables or lets the pointer through its node and all under it.
class Group final : public Component {
 public:
  float Opacity = 1;
  bool Interactable = true;
  bool BlocksPointer = true;

 private:
  void OnAttached() override { GetNode().GetOrAdd<Box>(); }
};

}  // namespace Platform
