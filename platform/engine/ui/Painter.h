#pragma once

#include <string_view>

#include "platform/engine/Transform.h"
#include "platform/engine/ui/DrawList.h"

namespace Platform {

/// The upright rectangle around a transformed one.
Rect BoundsOf(const Rect& rect, const Transform& transform);

/// Adds to a draw list what is described in a node's own space. A small value: narrowing one gives another.
class Painter {
 public:
  Painter(DrawList& list, const Transform& toPixels, const Rect& window)
      : _list(&list), _toPixels(toPixels), _window(window), _clip(window) {}

  Painter Within(const Transform& inner) const;
  Painter Tinted(Colour tint) const;
  Painter ClippedTo(const Rect& area) const;
  bool Invisible() const { return _tint.A <= 0 || _clip.Empty(); }

  /// The area widened to the window's left and right edges.
  Rect AcrossWindow(const Rect& area) const;

  void Shape(const Rect& area, Colour colour, DrawShape shape = {}) const;
  void Picture(const Rect& area, Colour colour, std::string_view name) const;
  void Text(const Rect& area, Colour colour, std::string_view text, Font font, Alignment align) const;

 private:
  /// Appends the item, for the caller to say what it shows; null when it cannot be seen.
  DrawItem* Add(const Rect& area, Colour colour) const;
  float PixelsPerUnit() const;

  DrawList* _list;
  Transform _toPixels;
  Rect _window;
  Rect _clip;
  Colour _tint;
};

}  // namespace Platform
