/*
 * Paints the named picture, or the shape if none is named; bleeding widens what is painted, not
 * the box.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/ui/Painter.h"

namespace Platform {

void Image::Paint(const Painter& painter) {
  const Rect area = _bleeds ? painter.AcrossWindow(GetBox().Area()) : GetBox().Area();
  if (_picture.empty()) {
    painter.Shape(area, Tint(), _shape);
  } else {
    painter.Picture(area, Tint(), _picture);
  }
}

}  // namespace Platform
