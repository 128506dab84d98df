#pragma once

#include <optional>
#include <span>
#include <string>

namespace Mirabo::App {

/// What the command line asks of the program around the game. The game reads its own options where it needs them.
struct HostOptions {
  bool Headless = false;
  double TimeScale = 1;
  int Width = 450;
  int Height = 900;
  std::optional<std::string> Screenshot;
  /// The argument that belongs to no option, if there is one.
  std::string Link;

  /// Skips the game's own options with their values. Throws Platform::UsageError for an unknown option, or a value
  /// that is missing or bad.
  static HostOptions Read(std::span<const std::string> arguments);
};

}  // namespace Mirabo::App
