#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/engine/ui/Colour.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/TextMeasure.h"

// What a frame looks like, as plain values. All lengths are pixels; the origin is the window's top left, y runs down.
namespace Platform {

/// A filled or outlined rectangle with round corners.
struct DrawShape {
  float Radius = 0;    ///< At most half the box's shorter side.
  float Outline = 0;   ///< Above 0, only a band of this width along the inside of the edge is drawn.
  float Softness = 0;  ///< Above 0, the edge fades out over this width, inside the box: a shadow.
  bool operator==(const DrawShape&) const = default;
};

/// A named picture, stretched over the box and multiplied by the item's colour.
struct DrawPicture {
  std::string Name;
  bool Mirrored = false;  ///< Left and right change places, before the rotation.
  bool operator==(const DrawPicture&) const = default;
};

/// One line of text, never empty. The box is as wide as the text was measured and one line high; the glyphs are centred
/// in its height, and `Align` says which edge to keep should they come out wider or narrower than measured.
struct DrawText {
  std::string Text;
  Font Face;
  Alignment Align = Alignment::Start;
  bool operator==(const DrawText&) const = default;
};

struct DrawItem {
  Rect Box;            ///< Before the rotation.
  float Rotation = 0;  ///< Degrees clockwise about the box's centre.
  Colour Tint;
  Rect Clip;  ///< Nothing is drawn outside it. The whole window unless a scroll view or a text field narrows it.
  std::variant<DrawShape, DrawPicture, DrawText> What;
  bool operator==(const DrawItem&) const = default;
};

/// A frame that equals the last one need not be drawn again.
struct DrawList {
  Colour Background;
  std::vector<DrawItem> Items;  ///< Back to front; what is transparent or wholly clipped is left out.
  bool operator==(const DrawList&) const = default;
};

}  // namespace Platform
