/*
 * Turns queued input events into calls on the widgets under the pointer and on the focused text
 * field. Events wait in _pending until TakeInput hands them on in order. A press opens _touch,
 * which remembers the pressed target and the scroller above it; moves then become either a drag or
 * a scroll, and a release over the same target becomes a click.
 */
#include <cmath>
#include <utility>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/TextField.h"
#include "platform/engine/ui/Ui.h"

namespace Platform {
namespace {

// Canvas units.
constexpr float DragThreshold = 24;
constexpr float WheelStep = 140;

bool IsInteractable(const Node& node) {
  const auto* group = node.Get<Group>();
  if (group && group->Enabled() && !group->Interactable) return false;
  return !node.Parent() || IsInteractable(*node.Parent());
}

/// A disabled target counts, so that a press on a disabled button does not reach what it lies on.
Node* NearestTarget(Node* node) {
  while (node && !node->Get<PointerTarget>()) node = node->Parent();
  return node;
}

ScrollView* NearestScroller(const Node* node) {
  return node && IsInteractable(*node) ? node->GetAbove<ScrollView>() : nullptr;
}

/// Calls the node's live targets, any of which may change or destroy the node. True when there was one.
bool Tell(const Node& node, const auto& call) {
  bool told = false;
  // Loops over a copy, since a call may change the node's own list of components.
  for (Component* component : std::vector(node.Components().begin(), node.Components().end())) {
    auto* target = dynamic_cast<PointerTarget*>(component);
    if (!target || !component->IsLive()) continue;
    call(*target);
    told = true;
  }
  return told;
}

}  // namespace

bool Ui::Press(Node& node) {
  if (!IsInteractable(node)) return false;
  // The result is kept, since a handler may destroy the target before the click, which then finds
  // none.
  const bool heard = Tell(node, [](PointerTarget& target) { target.OnPointerDown({}); });
  Tell(node, [](PointerTarget& target) { target.OnPointerReleased(); });
  return Tell(node, [](PointerTarget& target) { target.OnClick(); }) || heard;
}

void Ui::Feed(InputEvent event) { _pending.push_back(std::move(event)); }

void Ui::TakeInput() {
  _backPressed = false;
  // The queue is emptied first, so an event fed by a handler waits for the next call.
  for (const InputEvent& event : std::exchange(_pending, {})) {
    std::visit([this](const auto& each) { On(each); }, event);
  }
}

void Ui::On(const PointerDown& event) {
  ReleaseTarget();
  Node* const hit = HitTest(event.At);
  Node* target = NearestTarget(hit);
  if (target && !IsInteractable(*target)) target = nullptr;
  _touch = Touch{.Target = target, .Scroller = NearestScroller(hit), .Last = event.At};
  if (!target) return;

  if (_focus && &_focus->GetNode() != target) SetFocus(nullptr);
  const Vec2 at = ToPixels(*target).Inverse().Point(event.At);
  Tell(*target, [at](PointerTarget& each) { each.OnPointerDown(at); });
}

void Ui::On(const PointerMove& event) {
  if (!_touch) return;
  // Pixels to canvas units: at a scale of 2, a move from Y 300 to 240 gives 30, which passes the
  // threshold. Last stays put until scrolling starts, so small moves add up.
  const float rise = (_touch->Last.Y - event.At.Y) / Scale();
  ScrollView* const scroller = _touch->Scroller.Get();
  if (scroller && scroller->CanScroll() && (_touch->Scrolling || std::abs(rise) > DragThreshold)) {
    // The target loses the press here, so the later release cannot click it.
    ReleaseTarget();
    _touch->Scrolling = true;
    _touch->Last = event.At;
    scroller->ScrollBy(rise);
  } else if (const Node* target = _touch->Target.Get()) {
    const Vec2 at = ToPixels(*target).Inverse().Point(event.At);
    Tell(*target, [at](PointerTarget& each) { each.OnPointerDrag(at); });
  }
}

void Ui::On(const PointerUp& event) {
  if (!_touch) return;
  // Read before ReleaseTarget empties it.
  Node* const pressed = _touch->Target.Get();
  const bool scrolled = _touch->Scrolling;
  ReleaseTarget();
  _touch.reset();

  Node* const under = NearestTarget(HitTest(event.At));
  if (pressed && pressed == under && IsInteractable(*pressed)) {
    Tell(*pressed, [](PointerTarget& each) { each.OnClick(); });
  } else if (!pressed && !under && !scrolled) {
    // The tap met no target at either end and did not scroll, so the text field loses focus.
    SetFocus(nullptr);
  }
}

void Ui::On(const WheelTurn& event) {
  if (ScrollView* scroller = NearestScroller(HitTest(event.At))) scroller->ScrollBy(-event.Notches * WheelStep);
}

void Ui::On(const KeyPress& event) {
  if (event.Pressed == Key::Back) {
    _backPressed = true;
  } else if (_focus) {
    _focus->Press(event);
  }
}

void Ui::On(const TextTyped& event) {
  if (_focus) _focus->Type(event.Text);
}

void Ui::On(const TextComposing& event) {
  if (_focus) _focus->Compose(event.Text);
}

void Ui::ReleaseTarget() {
  if (!_touch) return;
  // Emptied before the call, so that one press is released once even if a handler comes back here.
  if (const Node* target = std::exchange(_touch->Target, nullptr).Get()) {
    Tell(*target, [](PointerTarget& each) { each.OnPointerReleased(); });
  }
}

}  // namespace Platform
