#pragma once

#include "platform/engine/ui/Label.h"

// The game's colours, type and measures. Lengths are units of the canvas, which is 1080 wide.
namespace Mirabo::App::Theme {

using Platform::Alignment;
using Platform::Colour;
using Platform::FontWeight;
using Platform::LabelStyle;

// Surfaces, from the back to the front.
inline constexpr Colour Ink = Colour::Hex(0x1A1A25);
inline constexpr Colour Bar = Colour::Hex(0x222231);
inline constexpr Colour Surface = Colour::Hex(0x2A2A3C);
inline constexpr Colour Raised = Colour::Hex(0x3B3B54);
inline constexpr Colour Border = Colour::Hex(0x55557A);
inline constexpr Colour Scrim = Colour::Hex(0x0B0B12, 0.78f);

// What is written on them. Each has a contrast of 4.5:1 or better on every surface.
inline constexpr Colour Paper = Colour::Hex(0xF7F4EE);
inline constexpr Colour Muted = Colour::Hex(0xB4B4CC);
inline constexpr Colour Mint = Colour::Hex(0x6BFFD6);  ///< Only for what can be acted on.
inline constexpr Colour Amber = Colour::Hex(0xFFB45E);
inline constexpr Colour Coral = Colour::Hex(0xFF9A90);  ///< Refusals, and what cannot be taken back.

inline constexpr LabelStyle Display{{96, FontWeight::Bold}, Paper};
inline constexpr LabelStyle Title{{64, FontWeight::Bold}, Paper};
inline constexpr LabelStyle Strong{{46, FontWeight::Bold}, Paper};
inline constexpr LabelStyle Body{{42}, Paper};
inline constexpr LabelStyle Note{{38}, Muted};
inline constexpr LabelStyle Heading{{38, FontWeight::Bold}, Amber};
inline constexpr LabelStyle Small{{32, FontWeight::Medium}, Muted};

constexpr LabelStyle Centred(LabelStyle style) {
  style.Align = Alignment::Middle;
  return style;
}
constexpr LabelStyle Tinted(LabelStyle style, Colour tint) {
  style.Tint = tint;
  return style;
}
/// For names and captions, which get smaller rather than wrap.
constexpr LabelStyle OneLine(LabelStyle style) {
  style.TooWide = Platform::Overflow::Shrink;
  return style;
}

struct ButtonLook {
  Colour Fill;
  Colour Caption;
};
inline constexpr ButtonLook Primary{Mint, Ink};
inline constexpr ButtonLook Secondary{Raised, Mint};
inline constexpr ButtonLook Danger{Raised, Coral};
inline constexpr ButtonLook Plain{Platform::Transparent, Mint};

inline constexpr float Margin = 48;  ///< From the edge of the screen, or of a card, to its content.
inline constexpr float Gap = 28;
inline constexpr float CardRadius = 52;
inline constexpr float ControlRadius = 38;
inline constexpr float Round = 1e4;  ///< A radius that makes a disc or a pill of any box.
inline constexpr float TouchTarget = 120;
inline constexpr float ControlHeight = 136;
inline constexpr float IconSize = 60;

}  // namespace Mirabo::App::Theme
