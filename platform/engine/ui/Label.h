#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextLines.h"

namespace Platform {

/// What becomes of a line that is wider than its label.
enum class Overflow { Wrap, Shorten, Shrink };

struct LabelStyle {
  Font Face;
  Colour Tint;
  Alignment Align = Alignment::Start;
  Alignment Vertical = Alignment::Middle;
  Overflow TooWide = Overflow::Wrap;
  /// Lines may start with an alignment tag: see AlignedLine. Without this, all text is shown literally.
  bool Markup = false;
};

/// Text in a box; '\n' starts a new line. It takes no hits. Lines are measured only when they are needed, and again
/// only when the text or the width changes.
class Label final : public Graphic {
 public:
  explicit Label(std::string text = {}, LabelStyle style = {})
      : Graphic(style.Tint, false), _text(std::move(text)), _style(style) {}

  /// As it was set, tags and all.
  const std::string& Text() const { return _text; }
  void SetText(std::string_view text);

  /// The width of the longest line, unwrapped.
  float PreferredWidth();
  /// The height of the lines at the box's present width. An empty text is one line high.
  float PreferredHeight();

  void Paint(const Painter& painter) override;

 private:
  struct Line {
    std::string Text;
    Font Face;
    Alignment Align;
    float Width;
  };

  const std::vector<Line>& NaturalLines();
  const std::vector<Line>& FittedLines();
  void Fit(const Line& line, float width);
  Line Measured(std::string_view text, Font face, Alignment align) const;

  /// A line of the text as it was set, and what became of it.
  struct Shaped {
    Line Natural;
    std::vector<Line> Fitted;
  };

  std::string _text;
  LabelStyle _style;
  std::vector<Line> _natural;  ///< Empty when out of date.
  std::vector<Line> _fitted;
  /// How many of `_fitted` each natural line gave.
  std::vector<std::size_t> _fittedCounts;
  std::optional<float> _fittedWidth;
  /// The lines of the last text, at `_reusedWidth`, until the new text has been fitted.
  std::unordered_map<std::string, Shaped> _reused;
  std::optional<float> _reusedWidth;
};

}  // namespace Platform
