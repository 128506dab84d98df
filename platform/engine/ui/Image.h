#pragma once

#include <string>

#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Graphic.h"

namespace Platform {

/// A rounded rectangle or a named picture that fills its box. It takes hits unless told not to.
class Image final : public Graphic {
 public:
  /// The shape's lengths are canvas units here.
  explicit Image(Colour tint = {}, DrawShape shape = {}) : Graphic(tint, true), _shape(shape) {}
  explicit Image(std::string picture, Colour tint = {}) : Graphic(tint, true), _picture(std::move(picture)) {}

  /// While it is empty, the shape is drawn.
  const std::string& Picture() const { return _picture; }
  void SetPicture(std::string picture) { _picture = std::move(picture); }

  /// For backdrops, bars and scrims: in a window wider than the stage, it is drawn out to both edges.
  void SetBleeds(bool bleeds) { _bleeds = bleeds; }

  void Paint(const Painter& painter) override;

 private:
  std::string _picture;
  DrawShape _shape;
  bool _bleeds = false;
};

}  // namespace Platform
