#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/ui/TextMeasure.h"
#include "platform/window/Bitmap.h"
#include "platform/window/BoundedCache.h"

namespace Platform {

/// Shapes text in Inter, taking each character that Inter lacks from the system's next best font. Needs no display.
/// A stretch of Hebrew or Arabic runs right to left, but stretches always follow one another from the left.
class Fonts final : public TextMeasure {
 public:
  Fonts();
  ~Fonts() override;

  /// Throws std::runtime_error when the system has no font at all. Widths measured lately are kept: shaping is slow,
  /// and wrapping a label asks for the same words again and again.
  float Width(std::string_view text, Font font) override;

  /// One line in white. The bitmap has `Margin` spare pixels on either side for glyphs that overhang, and is so high
  /// that its middle is the middle of a capital letter.
  Bitmap Rasterise(std::string_view text, Font font);
  static constexpr int Margin = 1;

 private:
  class Family;
  Family& FamilyOf(FontWeight weight);

  struct Measured {
    float Ems;
    std::size_t Length;
    std::size_t Bytes() const { return Length + 96; }
  };

  std::array<std::unique_ptr<Family>, 3> _families;
  BoundedCache<Measured> _widths{4 << 20};
  std::string _key;
};

}  // namespace Platform
