/*
 * Builds a tree of views from the node tree, then lays out, paints and hit-tests from it without
 * searching the nodes again. Refresh rebuilds it when the engine's tree revision changes, with
 * Collect sorting canvases into layers behind or over the world and gathering the world's graphics
 * and camera. Painting runs from back to front, and hit-testing gives the topmost match in that
 * same order.
 */
#include "platform/engine/ui/ViewTree.h"

#include <algorithm>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Painter.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/World.h"

namespace Platform {
namespace {

/// Comparing exact types is much cheaper than a cast that fails, and widgets are final.
template <typename T>
requires std::is_final_v<T>
bool Take(Component& component, T*& slot) {
  if (typeid(component) != typeid(T)) return false;
  slot = static_cast<T*>(&component);
  return true;
}

void Note(Component& component, View& view) {
  // A disabled button still shows that it is.
  if (Take(component, view.Frame) || Take(component, view.Control) || !component.Enabled()) return;
  if (Take(component, view.Lineup) || Take(component, view.Hint)) return;
  if (Take(component, view.Scroller) || Take(component, view.Veil)) return;
  // No return here, so that a label can go on to be listed among the graphics too.
  Take(component, view.Caption);
  if (auto* graphic = dynamic_cast<Graphic*>(&component)) view.Graphics.push_back(graphic);
}

View ViewOf(Node& node) {
  View view{.Owner = &node};
  for (Component* component : node.Components()) Note(*component, view);
  view.Children.reserve(node.Children().size());
  for (Node* child : node.Children()) {
    if (child->Active()) view.Children.push_back(ViewOf(*child));
  }
  return view;
}

// Transform, opacity and tint build up from parent to child, so an invisible painter ends the
// whole branch.
void PaintView(const View& view, const Painter& outer) {
  Painter painter = outer.Within(view.Owner->LocalTransform());
  if (view.Veil) painter = painter.Tinted(Colour{}.WithAlpha(view.Veil->Opacity));
  if (view.Control) painter = painter.Tinted(view.Control->Shade());
  if (painter.Invisible()) return;

  for (Graphic* graphic : view.Graphics) graphic->Paint(painter);
  // Set after the view's own graphics, so the clip bounds its children alone.
  if (view.Scroller) painter = painter.ClippedTo(view.Frame->Area());
  for (const View& child : view.Children) PaintView(child, painter);
}

Node* HitView(const View& view, Vec2 outerPoint) {
  if (view.Veil && !view.Veil->BlocksPointer) return nullptr;
  const Transform transform = view.Owner->LocalTransform();
  // A node scaled to nothing has no inverse.
  if (transform.Determinant() == 0) return nullptr;
  const Vec2 point = transform.Inverse().Point(outerPoint);
  const bool inside = view.Frame && view.Frame->Area().Contains(point);
  // Children outside a scroller's frame are clipped from sight, so they take no hits either.
  if (view.Scroller && !inside) return nullptr;

  for (auto child = view.Children.rbegin(); child != view.Children.rend(); ++child) {
    if (Node* hit = HitView(*child, point)) return hit;
  }
  // The children had their turn first, as they lie on top. A scroller is hit anywhere in its
  // frame, even where it has no graphic.
  return inside && (view.Scroller || std::ranges::any_of(view.Graphics, &Graphic::TakesHits)) ? view.Owner : nullptr;
}

}  // namespace

void ViewTree::Refresh(Engine& engine) {
  if (_revision == engine.TreeRevision()) return;
  *this = {};
  _revision = engine.TreeRevision();
  Collect(engine.SceneRoot());
  Collect(engine.PersistentRoot());
}

void ViewTree::Collect(Node& node) {
  if (!node.Active()) return;
  // The walk ends at a canvas: everything beneath belongs to its View, so a nested canvas gets no
  // layer of its own.
  if (const auto* canvas = node.Get<Canvas>()) {
    auto& layers = canvas->Order() < 0 ? _behindWorld : _overWorld;
    // Keeps the layers in rising order, with equals in order of arrival: a new 0 among 0 and 5
    // goes between them.
    layers.insert(std::ranges::upper_bound(layers, canvas->Order(), {}, &Layer::Order),
                  {canvas->Order(), ViewOf(node)});
    return;
  }
  for (Component* component : node.Components()) {
    if (!component->Enabled()) continue;
    // Take would overwrite the slot, so the test keeps the first camera found.
    if (!_camera) Take(*component, _camera);
    if (auto* graphic = dynamic_cast<WorldGraphic*>(component)) _world.push_back(graphic);
  }
  for (Node* child : node.Children()) Collect(*child);
}

void ViewTree::LayOut(Vec2 canvasSize) {
  for (auto* layers : {&_behindWorld, &_overWorld}) {
    for (const Layer& layer : *layers) {
      layer.Root.Frame->Place(Placement::Centred(canvasSize));
      Layout::Arrange(layer.Root);
    }
  }
}

void ViewTree::Paint(const Painter& painter) const {
  for (const Layer& layer : _behindWorld) PaintView(layer.Root, painter);
  if (_camera) PaintWorld(painter.Within(_camera->WorldToCanvas()));
  for (const Layer& layer : _overWorld) PaintView(layer.Root, painter);
}

Node* ViewTree::HitTest(Vec2 point) const {
  const auto hitLayers = [point](const std::vector<Layer>& layers) -> Node* {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      if (Node* hit = HitView(layer->Root, point)) return hit;
    }
    return nullptr;
  };
  Node* hit = hitLayers(_overWorld);
  // Without a camera the world is neither painted nor hit.
  if (!hit && _camera) hit = HitWorld(_camera->WorldToCanvas().Inverse().Point(point));
  return hit ? hit : hitLayers(_behindWorld);
}

std::vector<WorldGraphic*> ViewTree::WorldBackToFront() const {
  // Orders change without the tree changing, so they cannot be sorted once and kept.
  auto sorted = _world;
  std::ranges::stable_sort(sorted, {}, &WorldGraphic::Order);
  return sorted;
}

void ViewTree::PaintWorld(const Painter& painter) const {
  for (WorldGraphic* graphic : WorldBackToFront()) graphic->Paint(painter.Within(graphic->GetNode().WorldTransform()));
}

Node* ViewTree::HitWorld(Vec2 point) const {
  Node* topmost = nullptr;
  // Runs to the end without stopping, so the last match, which is the topmost, wins. Graphics
  // other than a HitArea let the pointer through.
  for (const WorldGraphic* graphic : WorldBackToFront()) {
    const auto* area = dynamic_cast<const HitArea*>(graphic);
    if (area && area->Area().Contains(area->GetNode().WorldTransform().Inverse().Point(point))) {
      topmost = &area->GetNode();
    }
  }
  return topmost;
}

}  // namespace Platform
