/*
 * Converts rectangles in a node's space into draw items in window pixels. Within, Tinted and
 * ClippedTo return changed copies that share one list, so the order of calls is the drawing order
 * and the list must outlive them all. Shape, Picture and Text let Add drop what cannot be seen and
 * fill the common fields, then set what the item shows.
 */
#include "platform/engine/ui/Painter.h"

#include <cmath>
#include <numbers>

namespace Platform {
namespace {

float LengthOf(Vec2 vector) { return std::sqrt(vector.X * vector.X + vector.Y * vector.Y); }

/// Rounded, so that turns which cancel out give exactly 0 and the picture is drawn sharp.
float DegreesClockwise(Vec2 up) {
  // Pixels run down, so an upright axis has negative Y and gives 0; one that points right gives
  // 90. The result is kept to hundredths of a degree.
  return std::round(std::atan2(up.X, -up.Y) * 18000 / std::numbers::pi_v<float>) / 100;
}

}  // namespace

Rect BoundsOf(const Rect& rect, const Transform& transform) {
  const Vec2 across = transform.AxisX * rect.Width;
  const Vec2 up = transform.AxisY * rect.Height;
  // The two sides' extents add up on each axis: 10 by 4 after a quarter turn is 4 by 10.
  return Rect::Around(transform.Point(rect.Centre()),
                      {std::abs(across.X) + std::abs(up.X), std::abs(across.Y) + std::abs(up.Y)});
}

Painter Painter::Within(const Transform& inner) const {
  Painter painter = *this;
  painter._toPixels = _toPixels * inner;
  return painter;
}

Painter Painter::Tinted(Colour tint) const {
  Painter painter = *this;
  painter._tint = _tint * tint;
  return painter;
}

Painter Painter::ClippedTo(const Rect& area) const {
  Painter painter = *this;
  // A turned area clips by its upright bounds, and intersecting means that a clip can only shrink.
  painter._clip = _clip.Intersection(BoundsOf(area, _toPixels));
  return painter;
}

Rect Painter::AcrossWindow(const Rect& area) const {
  // Brings the window back into the node's space, which needs a transform that can be inverted.
  const Rect window = BoundsOf(_window, _toPixels.Inverse());
  return {window.X, area.Y, window.Width, area.Height};
}

void Painter::Shape(const Rect& area, Colour colour, DrawShape shape) const {
  if (DrawItem* item = Add(area, colour)) {
    const float scale = PixelsPerUnit();
    // Limited after scaling, so a radius of 30 pixels in a box 40 high becomes 20.
    const float roundest = std::min(item->Box.Width, item->Box.Height) / 2;
    item->What = DrawShape{std::min(shape.Radius * scale, roundest), shape.Outline * scale, shape.Softness * scale};
  }
}

void Painter::Picture(const Rect& area, Colour colour, std::string_view name) const {
  // The way to pixels flips y, so a map that keeps its handedness holds one more mirror.
  if (DrawItem* item = Add(area, colour)) item->What = DrawPicture{std::string(name), _toPixels.Determinant() > 0};
}

void Painter::Text(const Rect& area, Colour colour, std::string_view text, Font font, Alignment align) const {
  if (text.empty()) return;
  font.Size *= PixelsPerUnit();
  if (DrawItem* item = Add(area, colour)) item->What = DrawText{std::string(text), font, align};
}

DrawItem* Painter::Add(const Rect& area, Colour colour) const {
  const Colour tint = _tint * colour;
  if (tint.A <= 0 || area.Empty() || _clip.Intersection(BoundsOf(area, _toPixels)).Empty()) return nullptr;
  // Each side is scaled by its own axis, whereas fonts, radii and outlines follow the vertical
  // scale alone.
  const Vec2 size{area.Width * LengthOf(_toPixels.AxisX), area.Height * PixelsPerUnit()};
  _list->Items.push_back({.Box = Rect::Around(_toPixels.Point(area.Centre()), size),
                          .Rotation = DegreesClockwise(_toPixels.AxisY),
                          .Tint = tint,
                          .Clip = _clip});
  // Points into the vector, so it must be used before the next item is added.
  return &_list->Items.back();
}

float Painter::PixelsPerUnit() const { return LengthOf(_toPixels.AxisY); }

}  // namespace Platform
