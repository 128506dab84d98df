/*
 * Turns the enabled and held state into one colour factor; disabled is checked before held, and
 * the default white leaves colours as they are.
 */
#include "platform/engine/ui/Button.h"

namespace Platform {
namespace {

constexpr Colour HeldShade{0.78f, 0.78f, 0.78f, 1};
constexpr Colour DisabledShade{0.55f, 0.55f, 0.6f, 0.9f};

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
