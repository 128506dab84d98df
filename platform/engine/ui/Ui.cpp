#include "platform/engine/ui/Ui.h"

#include <stdexcept>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Painter.h"
#include "platform/engine/ui/TextField.h"
#include "platform/engine/ui/ViewTree.h"
#include "platform/engine/ui/World.h"

namespace Platform {

Ui::Ui(Engine& engine, TextMeasure& measure, Clipboard& clipboard)
    : _engine(engine), _measure(measure), _clipboard(clipboard), _tree(std::make_unique<ViewTree>()) {
  _hooks.push_back(engine.Provide(*this));
  _hooks.push_back(engine.On(Phase::Input).Subscribe([this] { TakeInput(); }));
  _hooks.push_back(engine.On(Phase::Layout).Subscribe([this] { EndFrame(); }));
  // A new scene's components find their boxes laid out when they start.
  _hooks.push_back(engine.SceneLoaded.Subscribe([this](const std::string&) { LayOut(); }));
}

Ui::~Ui() = default;

Ui& Ui::Of(const Component& component) {
  Ui* ui = component.GetEngine().Service<Ui>();
  if (!ui) throw std::logic_error("Widgets need a Ui on their engine.");
  return *ui;
}

void Ui::Resize(Vec2 pixels) { _window = {std::max(pixels.X, 1.0f), std::max(pixels.Y, 1.0f)}; }

float Ui::Scale() const { return std::min(_window.X / Canvas::Width, _window.Y / Canvas::LeastHeight); }

Vec2 Ui::CanvasSize() const {
  return {Canvas::Width, std::max(Canvas::LeastHeight, _window.Y * Canvas::Width / _window.X)};
}

Camera* Ui::ActiveCamera() {
  _tree->Refresh(_engine);
  return _tree->ActiveCamera();
}

void Ui::LayOut() {
  _tree->Refresh(_engine);
  _tree->LayOut(CanvasSize());
}

const DrawList& Ui::Draw() {
  _tree->Refresh(_engine);
  _drawn.Items.clear();
  _tree->Paint(Painter(_drawn, CanvasToPixels(), {0, 0, _window.X, _window.Y}));
  return _drawn;
}

std::optional<Rect> Ui::TextEntry() const {
  if (!_focus) return std::nullopt;
  _focus->Arrange();
  return BoundsOf(_focus->CaretArea(), CanvasToPixels() * _focus->GetNode().WorldTransform());
}

Node* Ui::HitTest(Vec2 pixel) {
  _tree->Refresh(_engine);
  return _tree->HitTest(CanvasToPixels().Inverse().Point(pixel));
}

Vec2 Ui::PixelOf(const Node& node) {
  Vec2 middle;
  if (const auto* box = node.Get<Box>()) middle = box->Area().Centre();
  if (const auto* area = node.Get<HitArea>()) middle = area->Area().Centre();
  return ToPixels(node).Point(middle);
}

Transform Ui::CanvasToPixels() const { return Transform::From(_window / 2, 0, {Scale(), -Scale()}); }

Transform Ui::ToPixels(const Node& node) {
  const Camera* camera = node.GetAbove<Canvas>() ? nullptr : ActiveCamera();
  return CanvasToPixels() * (camera ? camera->WorldToCanvas() : Transform{}) * node.WorldTransform();
}

void Ui::EndFrame() {
  // Only now, so that a screen can still tell whether the back key met a focused field.
  if (_backPressed) SetFocus(nullptr);
  LayOut();
}

void Ui::SetFocus(TextField* field) {
  TextField* const last = _focus.Get();
  if (field == last) return;
  _focus = field;
  if (last) last->NoteFocus(false);
  if (field && _focus.Get() == field) field->NoteFocus(true);
}

}  // namespace Platform
