/*
 * Maps world space onto the canvas and paints the world's graphics, each around its own origin.
 */
#include "platform/engine/ui/World.h"

#include "platform/engine/ui/Painter.h"
#include "platform/engine/ui/TextLines.h"
#include "platform/engine/ui/Ui.h"

namespace Platform {

float Camera::Aspect() const {
  const Vec2 stage = Ui::Of(*this).CanvasSize();
  return stage.X / stage.Y;
}

Transform Camera::WorldToCanvas() const {
  // With a canvas 1000 high and a size of 5 the zoom is 100, so a point one unit of X beyond the
  // camera lands at X 100.
  const float zoom = Ui::Of(*this).CanvasSize().Y / 2 / _size;
  return Transform::From(GetNode().WorldPosition() * -zoom, 0, {zoom, zoom});
}

void Sprite::Paint(const Painter& painter) { painter.Picture(Rect::Around({}, _size), Tint(), _picture); }

void WorldLabel::Paint(const Painter& painter) {
  const std::string line = SingleLine(_text);
  const Vec2 size{Ui::Of(*this).Measure().Width(line, _face), _face.LineHeight()};
  painter.Text(Rect::Around({}, size), Tint(), line, _face, Alignment::Middle);
}

}  // namespace Platform
