/*
 * Turns a node at a steady speed by scaling each step with the length of the frame.
 */
#pragma once

#include <cmath>

#include "platform/engine/Node.h"

namespace Mirabo::UI {

/// Turns its node clockwise.
class Spinner final : public Platform::Component {
 public:
  explicit Spinner(double turnSeconds = 2) : _turnSeconds(turnSeconds) {}

 private:
  void OnFrame() override {
    const double degrees = GetNode().Rotation() - 360 * Time().Delta() / _turnSeconds;
    // The remainder keeps the angle within one turn: -361 becomes -1.
    GetNode().SetRotation(static_cast<float>(std::fmod(degrees, 360)));
  }

  double _turnSeconds;
};

}  // namespace Mirabo::UI
