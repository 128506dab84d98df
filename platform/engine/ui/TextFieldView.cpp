#include <cmath>

#include "platform/engine/ui/Painter.h"
#include "platform/engine/ui/TextField.h"
#include "platform/engine/ui/TextLines.h"
#include "platform/engine/ui/Ui.h"

namespace Platform {
namespace {

constexpr float CaretWidth = 4;
constexpr double BlinkSeconds = 1;
constexpr float UnderlineShare = 0.06f;

/// The slide nearest to the present one at which the span from `near` to `far` is in view and no room is wasted.
float SlideToShow(float slide, float near, float far, float content, float view) {
  return std::clamp(std::min(std::max(slide, far - view), near), 0.0f, std::max(0.0f, content - view));
}

}  // namespace

float TextField::PreferredHeight() {
  Arrange();
  return TextHeight() + _style.Padding.Vertical();
}

void TextField::Paint(const Painter& outer) {
  Arrange();
  const Painter painter = outer.ClippedTo(Insets::Sides(-CaretWidth, 0).Inside(Viewport()));
  if (_shown.empty()) PaintPlaceholder(painter);

  PaintRuns(painter, _editor.SelectionBegin(), _editor.SelectionEnd(), _style.SelectionTint, 1);
  for (std::size_t index = 0; index < _lines.size(); ++index) {
    const auto [begin, end] = _lines[index];
    painter.Text(RunArea(index, begin, end), Tint(), Run(begin, end), _style.Face, Alignment::Start);
  }
  PaintRuns(painter, _editor.Caret(), ShownCaret(), Tint(), UnderlineShare);

  const bool blinkedOn = std::fmod(Time().Unscaled() - _blinkFrom, BlinkSeconds) < BlinkSeconds / 2;
  if (_focused && blinkedOn) painter.Shape(CaretArea(), Tint());
}

void TextField::PaintPlaceholder(const Painter& painter) const {
  TextMeasure& measure = Ui::Of(*this).Measure();
  const std::string text = ShortenLine(_style.Placeholder, Viewport().Width, _style.Face, measure);
  Rect area = RunArea(0, 0, 0);
  area.Width = measure.Width(text, _style.Face);
  painter.Text(area, _style.PlaceholderTint, text, _style.Face, Alignment::Start);
}

void TextField::PaintRuns(const Painter& painter, std::size_t begin, std::size_t end, Colour colour,
                          float heightShare) const {
  if (begin == end) return;
  for (std::size_t index = LineOf(begin); index <= LineOf(end); ++index) {
    Rect area = RunArea(index, std::max(begin, _lines[index].Begin), std::min(end, _lines[index].End));
    area.Height *= heightShare;
    painter.Shape(area, colour);
  }
}

void TextField::Arrange() {
  std::string shown = std::string(Text()).insert(_editor.Caret(), _composing);
  const float width = GetBox().Size().X - _style.Padding.Horizontal();
  if (_lines.empty() || shown != _shown || width != _linesWidth) {
    _shown = std::move(shown);
    _linesWidth = width;
    BreakLines();
  }
  KeepCaretInView();
}

void TextField::BreakLines() {
  _lines.clear();
  if (!_style.Wraps) return _lines.push_back({0, _shown.size()});
  std::size_t begin = 0;
  for (const std::string_view line : WrapLine(_shown, _linesWidth, _style.Face, Ui::Of(*this).Measure())) {
    _lines.push_back({begin, begin + line.size()});
    begin += line.size();
  }
}

void TextField::KeepCaretInView() {
  const Rect view = Viewport();
  if (!_focused) {
    _slide = {};
  } else if (_style.Wraps) {
    const float pitch = _style.Face.LineHeight();
    const float top = static_cast<float>(LineOf(ShownCaret())) * pitch;
    _slide.Y = SlideToShow(_slide.Y, top, top + pitch, TextHeight(), view.Height);
  } else {
    const float caret = WidthOf(0, ShownCaret());
    _slide.X = SlideToShow(_slide.X, caret, caret, WidthOf(0, _shown.size()), view.Width);
  }
}

Rect TextField::Viewport() const {
  const Rect inside = _style.Padding.Inside(GetBox().Area());
  return Rect::Around(inside.Centre(), {inside.Width, std::max(inside.Height, _style.Face.LineHeight())});
}

std::size_t TextField::LineOf(std::size_t position) const {
  const auto next = std::ranges::upper_bound(_lines, position, {}, &Line::Begin);
  return static_cast<std::size_t>(next - _lines.begin()) - 1;
}

float TextField::WidthOf(std::size_t begin, std::size_t end) const {
  return begin == end ? 0 : Ui::Of(*this).Measure().Width(Run(begin, end), _style.Face);
}

Rect TextField::RunArea(std::size_t line, std::size_t begin, std::size_t end) const {
  const Rect view = Viewport();
  const float pitch = _style.Face.LineHeight();
  const float top = view.Max().Y - std::max(0.0f, view.Height - TextHeight()) / 2 + _slide.Y;
  const float left = view.X - _slide.X + WidthOf(_lines[line].Begin, begin);
  return {left, top - static_cast<float>(line + 1) * pitch, WidthOf(begin, end), pitch};
}

Rect TextField::CaretArea() const {
  const Rect at = RunArea(LineOf(ShownCaret()), ShownCaret(), ShownCaret());
  // Spaces may hang beyond the edge of a wrapped line; the caret may not.
  return {std::min(at.X, Viewport().Max().X) - CaretWidth / 2, at.Y, CaretWidth, at.Height};
}

std::size_t TextField::PositionAt(Vec2 point) const {
  const Rect origin = RunArea(0, 0, 0);
  const float row = std::floor((origin.Max().Y - point.Y) / origin.Height);
  const auto index = static_cast<std::size_t>(std::clamp(row, 0.0f, static_cast<float>(_lines.size() - 1)));
  const Line line = _lines[index];

  std::vector<std::size_t> bounds = ClusterBounds(Run(line.Begin, line.End));
  // The end of a wrapped line is the start of the next, and the caret would show there.
  if (index + 1 < _lines.size()) bounds.pop_back();
  const auto beyondPoint = [&](std::size_t bound) {
    return origin.X + WidthOf(line.Begin, line.Begin + bound) - point.X;
  };
  auto nearest = std::ranges::lower_bound(bounds.begin(), bounds.end() - 1, 0.0f, {}, beyondPoint);
  if (nearest != bounds.begin() && -beyondPoint(*(nearest - 1)) < beyondPoint(*nearest)) --nearest;
  return line.Begin + *nearest;
}

}  // namespace Platform
