#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/ui/Colour.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/TextMeasure.h"

// What lies outside any canvas, placed by its node's transform alone and seen through the camera.
namespace Platform {

class Painter;

/// Shows the world around its node's position on the stage, without perspective. The first live camera counts.
class Camera final : public Component {
 public:
  /// Half the height that it sees, in world units.
  float Size() const { return _size; }
  void SetSize(float size) { _size = size; }
  /// The stage's width over its height.
  float Aspect() const;

  Transform WorldToCanvas() const;

 private:
  float _size = 5;
};

/// Drawn while it is live: in rising order, and in the order of the tree within one.
class WorldGraphic : public Component {
 public:
  int Order() const { return _order; }
  void SetOrder(int order) { _order = order; }
  Colour Tint() const { return _tint; }
  void SetTint(Colour tint) { _tint = tint; }

  virtual void Paint(const Painter& painter) = 0;

 protected:
  WorldGraphic(int order, Colour tint) : _order(order), _tint(tint) {}

 private:
  int _order;
  Colour _tint;
};

/// A named picture, centred on its node.
class Sprite final : public WorldGraphic {
 public:
  Sprite(std::string picture, Vec2 size, int order = 0, Colour tint = {})
      : WorldGraphic(order, tint), _picture(std::move(picture)), _size(size) {}

  const std::string& Picture() const { return _picture; }
  void SetPicture(std::string picture) { _picture = std::move(picture); }
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }

  void Paint(const Painter& painter) override;

 private:
  std::string _picture;
  Vec2 _size;
};

/// One line of literal text, centred on its node. The font's size is in world units. It is never drawn mirrored.
class WorldLabel final : public WorldGraphic {
 public:
  WorldLabel(std::string text, Font face, Colour tint = {}, int order = 0)
      : WorldGraphic(order, tint), _text(std::move(text)), _face(face) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string_view text) { _text = text; }

  void Paint(const Painter& painter) override;

 private:
  std::string _text;
  Font _face;
};

/// An unseen rectangle, in its node's space, at which the pointer stops. Where two overlap, the one on top is hit.
class HitArea final : public WorldGraphic {
 public:
  explicit HitArea(Rect area, int order = 0) : WorldGraphic(order, Transparent), _area(area) {}

  const Rect& Area() const { return _area; }
  void Paint(const Painter&) override {}

 private:
  Rect _area;
};

}  // namespace Platform
