#pragma once

#include <optional>

#include "platform/engine/ui/Box.h"

namespace Platform {

/// Clips what is under it to its box, and scrolls it up and down by drag and wheel. Its child box is the content, which
/// is made as wide as the view and as high as it prefers, or as the view if that is more.
class ScrollView final : public Component {
 public:
  /// 1 at the top, 0 at the bottom; 1 when there is nothing to scroll.
  float Position() const { return _range > 0 ? 1 - _offset / _range : 1; }
  /// Holds, whatever the content or the view do next, until the player scrolls; so it needs no layout first.
  void SetPosition(float position);
  void ScrollToBottom() { SetPosition(0); }

  bool CanScroll() const { return _range > 0; }
  /// Above 0 shows what lies further down.
  void ScrollBy(float units);

 private:
  friend class Layout;

  void OnAttached() override { GetNode().GetOrAdd<Box>(); }
  /// Takes the height that does not fit, and gives how much of it is above the view.
  float Settle(float range);

  float _offset = 0;
  float _range = 0;
  std::optional<float> _held;
};

}  // namespace Platform
