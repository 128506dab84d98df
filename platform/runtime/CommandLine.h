#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

/// A command line that cannot be obeyed. A program prints the one-line message and exits with ExitCode.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
  static constexpr int ExitCode = 2;
};

inline bool HasOption(std::span<const std::string> arguments, std::string_view name) {
  return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

/// The argument after the first one that equals `name`, whatever it holds.
inline std::optional<std::string> OptionValue(std::span<const std::string> arguments, std::string_view name) {
  const auto option = std::find(arguments.begin(), arguments.end(), name);
  if (arguments.end() - option < 2) return std::nullopt;
  return option[1];
}

}  // namespace Platform
