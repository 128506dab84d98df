#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "platform/engine/ui/Canvas.h"
#include "tests/support/UiRig.h"

namespace Platform {

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << '(' << rect.X << ", " << rect.Y << ") " << rect.Width << 'x' << rect.Height;
}

inline auto IsRect(float x, float y, float width, float height) {
  const auto near = [](float value) { return testing::FloatNear(value, 0.01f); };
  return testing::FieldsAre(near(x), near(y), near(width), near(height));
}

/// An empty canvas of 1080 by 1920 on which a unit is a pixel, and a character of the default font 20 of them.
class Stage : public testing::Test {
 protected:
  Stage() {
    ui.Resize({1080, 1920});
    canvas.Add<Canvas>();
  }

  static Node& Child(Node& parent, Placement placement = {}) {
    return parent.AddChild("Child").Add<Box>(placement).GetNode();
  }
  Node& AtPixels(float x, float y, float width, float height) {
    return Child(canvas, Placement::At({0, 1}, {x, -y}, {width, height}));
  }
  /// After a frame, from the stage's top left.
  Rect Pixels(const Node& node) {
    engine.Frame();
    const Rect bounds = node.Get<Box>()->Bounds();
    return {bounds.X + 540, 960 - bounds.Max().Y, bounds.Width, bounds.Height};
  }

  const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{{.TimeSource = clock}};
  Testing::UiRig rig{engine};
  Ui& ui = rig.Ui();
  Node& canvas = engine.SceneRoot().AddChild("Canvas");
};

}  // namespace Platform
