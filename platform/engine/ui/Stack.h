#pragma once

#include <optional>

#include "platform/engine/ui/Box.h"

namespace Platform {

enum class Direction { Row, Column };

struct StackStyle {
  Direction Runs = Direction::Column;
  float Gap = 0;
  Insets Padding;
  Alignment Along = Alignment::Start;  ///< Where the children stand when none of them takes the spare room.
  std::optional<Alignment> Across;     ///< Without a value, the children stretch across the stack.
};

/// Lines up its node's active child boxes from the left or the top, and prefers the size that this takes.
///
/// A child prefers what its SizeHint says, else the larger of its placement's size and what its stack or label needs.
/// Spare room goes to the flexible children; when room is short, children give way down to their least size.
class Stack final : public Component {
 public:
  explicit Stack(StackStyle style = {}) : _style(style) {}
  const StackStyle& Style() const { return _style; }

 private:
  void OnAttached() override { GetNode().GetOrAdd<Box>(); }

  StackStyle _style;
};

struct LengthHint {
  std::optional<float> Preferred;
  std::optional<float> Least;  ///< Without a value, a `Preferred` given here is also the least.
  float Flexible = 0;          ///< Its weight in sharing out spare room.
};

/// Overrides the size that a box asks of the stack it is in.
class SizeHint final : public Component {
 public:
  explicit SizeHint(LengthHint width = {}, LengthHint height = {}) : Width(width), Height(height) {}

  LengthHint Width;
  LengthHint Height;
  /// Overrides the stack's `Across` for this child.
  std::optional<Alignment> Across;
  /// The stack leaves this child to its anchors.
  bool Loose = false;

 private:
  void OnAttached() override { GetNode().GetOrAdd<Box>(); }
};

}  // namespace Platform
