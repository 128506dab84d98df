/*
 * Text passes through two cached stages: NaturalLines measures the lines as written, then
 * FittedLines wraps, shortens or shrinks them to the box's width. SetText empties both stages but
 * keeps the old results by raw line, so that the next pass can copy what did not change. Painting
 * and the preferred sizes pull lines through these caches, so the box's width must be settled
 * before a height is asked for.
 */
#include "platform/engine/ui/Label.h"

#include "platform/engine/ui/Painter.h"
#include "platform/engine/ui/Ui.h"
#include "platform/runtime/Text.h"

namespace Platform {

void Label::SetText(std::string_view text) {
  if (text == _text) return;
  // A log that gains a line keeps all the others, which need not be measured and wrapped again.
  _reused.clear();
  // No value means that the old text was never fitted, so there is nothing to carry over.
  _reusedWidth = _fittedWidth;
  if (_fittedWidth && _fittedCounts.size() == _natural.size()) {
    std::size_t fitted = 0;
    std::size_t index = 0;
    for (const std::string_view raw : Split(_text, '\n')) {
      const auto first = _fitted.begin() + static_cast<std::ptrdiff_t>(fitted);
      fitted += _fittedCounts[index];
      // Equal lines shape alike, so the first of several duplicates serves for all. The loop reads
      // views into `_text`, so it must finish before the text is replaced.
      _reused.try_emplace(std::string(raw), Shaped{_natural[index], {first, first + _fittedCounts[index]}});
      ++index;
    }
  }
  _text = text;
  _natural.clear();
  _fittedWidth.reset();
}

// Needs at least one line, even for an empty text, as the result is dereferenced unchecked.
float Label::PreferredWidth() { return std::ranges::max_element(NaturalLines(), {}, &Line::Width)->Width; }

float Label::PreferredHeight() { return static_cast<float>(FittedLines().size()) * _style.Face.LineHeight(); }

void Label::Paint(const Painter& painter) {
  if (Tint().A <= 0) return;
  const Rect area = GetBox().Area();
  const float pitch = _style.Face.LineHeight();
  // Y runs up here, so lines descend from the top edge. With a box 100 high, 60 of text and a
  // share of one half, the first line starts 20 below the top.
  float top = area.Max().Y - (area.Height - PreferredHeight()) * LeadingShare(_style.Vertical);
  for (const Line& line : FittedLines()) {
    const float left = area.X + (area.Width - line.Width) * LeadingShare(line.Align);
    painter.Text({left, top - pitch, line.Width, pitch}, Tint(), line.Text, line.Face, line.Align);
    top -= pitch;
  }
}

const std::vector<Label::Line>& Label::NaturalLines() {
  if (!_natural.empty()) return _natural;
  for (std::string_view text : Split(_text, '\n')) {
    // Looked up by the raw line before its tag is taken, as SetText stored it. A natural width
    // does not depend on the box, so it can be reused at any width.
    if (const auto found = _reused.find(std::string(text)); found != _reused.end()) {
      _natural.push_back(found->second.Natural);
      continue;
    }
    const auto tagged = _style.Markup ? TakeAlignment(text) : std::nullopt;
    _natural.push_back(Measured(SingleLine(text), _style.Face, tagged.value_or(_style.Align)));
  }
  return _natural;
}

const std::vector<Label::Line>& Label::FittedLines() {
  const float width = GetBox().Size().X;
  if (_fittedWidth == width) return _fitted;
  const std::vector<Line>& natural = NaturalLines();
  _fittedWidth = width;
  _fitted.clear();
  _fittedCounts.clear();
  std::size_t index = 0;
  for (const std::string_view raw : Split(_text, '\n')) {
    const std::size_t before = _fitted.size();
    // Fitted lines hold only for the width they were made at; at another width the line is fitted
    // anew.
    const auto found = _reusedWidth == width ? _reused.find(std::string(raw)) : _reused.end();
    if (found != _reused.end()) {
      _fitted.insert(_fitted.end(), found->second.Fitted.begin(), found->second.Fitted.end());
    } else {
      Fit(natural[index], width);
    }
    _fittedCounts.push_back(_fitted.size() - before);
    ++index;
  }
  _reused.clear();
  return _fitted;
}

void Label::Fit(const Line& line, float width) {
  if (line.Width <= width) return _fitted.push_back(line);

  TextMeasure& measure = Ui::Of(*this).Measure();
  switch (_style.TooWide) {
    case Overflow::Wrap:
      // Each part is measured again without its trailing spaces, which would otherwise shift
      // centred or end-aligned text.
      for (const std::string_view part : WrapLine(line.Text, width, line.Face, measure)) {
        _fitted.push_back(Measured(TrimEnd(part), line.Face, line.Align));
      }
      break;
    case Overflow::Shorten:
      _fitted.push_back(Measured(ShortenLine(line.Text, width, line.Face, measure), line.Face, line.Align));
      break;
    case Overflow::Shrink:
      _fitted.push_back({line.Text, {line.Face.Size * width / line.Width, line.Face.Weight}, line.Align, width});
      break;
  }
}

Label::Line Label::Measured(std::string_view text, Font face, Alignment align) const {
  return {std::string(text), face, align, text.empty() ? 0 : Ui::Of(*this).Measure().Width(text, face)};
}

}  // namespace Platform
