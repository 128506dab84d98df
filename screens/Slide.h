#pragma once

#include <string>

#include "platform/engine/ui/World.h"
#include "screens/Widgets.h"

namespace Mirabo::UI {

/// Carries a checker to where it stands from where it stood, above the others, and then removes itself.
class Slide final : public Component {
 public:
  static constexpr double Seconds = 0.22;

  /// The target already stands at its destination; `from` is a world position.
  static void From(Node& target, Vec2 from) { target.Add<Slide>(from); }

  explicit Slide(Vec2 from) : _from(from) {}

 private:
  void OnAttached() override;
  void OnFrame() override;

  Vec2 _from;
  Vec2 _to;
  double _started = 0;
  Platform::Sprite* _sprite = nullptr;
  int _order = 0;
};

/// Makes a slab look like a checker for as long as it slides, and then removes itself.
class TipOver final : public Component {
 public:
  /// Does nothing unless both the slab and what the template builds have a sprite.
  static void From(Node& slab, const Template& checker);

  /// Remembers how the slab looks now.
  explicit TipOver(Platform::Sprite& slab) : _sprite(slab), _slab(Look::Of(slab)) {}

 private:
  struct Look {
    std::string Picture;
    Vec2 Size;
    Vec2 Scale;

    static Look Of(const Platform::Sprite& sprite);
    void GiveTo(Platform::Sprite& sprite) const;
  };

  void OnFrame() override;

  Platform::Sprite& _sprite;
  Look _slab;
};

}  // namespace Mirabo::UI
