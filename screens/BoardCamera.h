#pragma once

#include "platform/engine/ui/World.h"
#include "screens/Widgets.h"

namespace Mirabo::UI {

/// Keeps the whole board in view of the camera on its node, whatever the shape of the screen.
class BoardCamera final : public Component {
 public:
  /// While `TopFromMiddle` is above 0, the view's top edge stays at the world height `Top + TopFromMiddle`, and a tall
  /// screen's extra room opens below the board.
  struct Hang {
    float Top = 0;
    float TopFromMiddle = 0;
  };

  float Width() const { return _width; }
  float Height() const { return _height; }
  Hang Hangs() const { return _hang; }

  /// Each of these refits at once.
  void SetWidth(float width);
  void SetHeight(float height);
  void SetHangs(Hang hang);

 private:
  void OnEnabled() override { Fit(); }
  void OnFrame() override { Fit(); }
  void Fit();

  float _width = 10.8f;
  float _height = 8.4f;
  Hang _hang;
};

}  // namespace Mirabo::UI
