#include "platform/engine/ui/Button.h"

namespace Platform {
namespace {

constexpr Colour HeldShade{0.78f, 0.78f, 0.78f, 1};
constexpr Colour DisabledShade{1, 1, 1, 0.4f};

}  // namespace

Button::Button(std::function<void()> action, Feedback feedback) : _feedback(feedback) {
  if (action) AddAction(std::move(action));
}

Colour Button::Shade() const {
  if (_feedback == Feedback::None) return {};
  if (!Enabled()) return DisabledShade;
  return _held ? HeldShade : Colour{};
}

}  // namespace Platform
