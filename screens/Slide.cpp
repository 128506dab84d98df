/*
 * Animates a checker that already stands at its destination: it is put back at its start and eased
 * forward each frame, raised above its neighbours meanwhile. A second component lends a slab the
 * look of a checker and returns the slab's own once no slide is left on the node.
 */
#include "screens/Slide.h"

#include "screens/Easing.h"

namespace Mirabo::UI {

using Platform::Sprite;

void Slide::OnAttached() {
  constexpr int Lift = 10;
  // The destination is read before the last line of this method moves the node away from it.
  _to = GetNode().WorldPosition();
  _started = Time().Now();
  _sprite = GetNode().Get<Sprite>();
  if (_sprite) {
    _order = _sprite->Order();
    _sprite->SetOrder(_order + Lift);
  }
  GetNode().SetWorldPosition(_from);
}

void Slide::OnFrame() {
  const auto progress = static_cast<float>((Time().Now() - _started) / Seconds);
  if (progress < 1) return GetNode().SetWorldPosition(_from + (_to - _from) * SmoothStep(progress));

  GetNode().SetWorldPosition(_to);
  if (_sprite) _sprite->SetOrder(_order);
  Destroy();
}

TipOver::Look TipOver::Look::Of(const Sprite& sprite) {
  return {sprite.Picture(), sprite.Size(), sprite.GetNode().Scale()};
}

void TipOver::Look::GiveTo(Sprite& sprite) const {
  sprite.SetPicture(Picture);
  sprite.SetSize(Size);
  sprite.GetNode().SetScale(Scale);
}

void TipOver::From(Node& slab, const Template& checker) {
  // A template is only a recipe: to see how a checker looks, one has to be built.
  Node& model = slab.Instantiate(checker);
  Sprite* const sprite = slab.Get<Sprite>();
  if (const Sprite* borrowed = model.Get<Sprite>(); sprite && borrowed) {
    // Added before the look is borrowed, because its constructor records how the slab looks at
    // that moment.
    slab.Add<TipOver>(*sprite);
    Look::Of(*borrowed).GiveTo(*sprite);
  }
  model.Destroy();
}

void TipOver::OnFrame() {
  // The slide must be on the node before this first runs, or the slab's look returns at once.
  if (GetNode().Get<Slide>()) return;
  _slab.GiveTo(_sprite);
  Destroy();
}

}  // namespace Mirabo::UI
