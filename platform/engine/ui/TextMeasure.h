#pragma once

#include <string_view>

namespace Platform {

enum class FontWeight { Regular, Medium, Bold };

struct Font {
  float Size = 40;  ///< The height of an em.
  FontWeight Weight = FontWeight::Regular;

  constexpr float LineHeight() const { return Size * 1.25f; }
  bool operator==(const Font&) const = default;
};

/// Tells layout how wide text is. Widths are in the unit of the font's size and must grow in proportion to it, so that
/// lines break in the same places in any window. Labels keep the answers, so there is no need to cache them.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;

  /// The advance of one line of valid UTF-8 without control characters, spaces at its ends included.
  virtual float Width(std::string_view text, Font font) = 0;
};

/// Every character is half an em wide. For tests.
class FixedAdvanceMeasure final : public TextMeasure {
 public:
  float Width(std::string_view text, Font font) override;
};

}  // namespace Platform
