#pragma once

#include <functional>

#include "platform/engine/ui/Box.h"
#include "platform/engine/ui/Colour.h"
#include "platform/engine/ui/PointerTarget.h"

namespace Platform {

/// Makes a node pressable wherever a graphic on or under it takes hits. SetEnabled(false) disables it.
class Button final : public Component, public PointerTarget {
 public:
  /// `Shade` darkens the node and all under it while it is held, and fades them while it is disabled.
  enum class Feedback { Shade, None };

  explicit Button(std::function<void()> action = nullptr, Feedback feedback = Feedback::Shade);

  Event<> Clicked;
  /// Subscribes for the button's life.
  void AddAction(std::function<void()> action) { Clicked.Subscribe(std::move(action)).Detach(); }

  /// What its state multiplies colours by.
  Colour Shade() const;

 private:
  void OnAttached() override { GetNode().GetOrAdd<Box>(); }
  void OnDisabled() override { _held = false; }
  void OnPointerDown(Vec2) override { _held = true; }
  void OnPointerReleased() override { _held = false; }
  void OnClick() override { Clicked.Raise(); }

  Feedback _feedback;
  bool _held = false;
};

}  // namespace Platform
