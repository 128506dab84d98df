/*
 * Walks the arguments once and fills in the options of the host program, leaving the defaults
 * where nothing is given. Options that are read elsewhere are stepped over with their values. An
 * argument without a dash is the link, and the last one wins.
 */
#include "app/HostOptions.h"

#include <algorithm>
#include <array>

#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Text.h"

namespace Mirabo::App {
namespace {

using Platform::UsageError;

constexpr std::array<std::string_view, 4> ReadElsewhere{"-server", "-profile", "-demo", "-transport"};

double ReadTimeScale(std::string_view text) {
  const auto scale = Platform::ParseReal(text);
  if (!scale || *scale <= 0 || *scale > 1000) throw UsageError("-time-scale takes a number above 0, up to 1000.");
  return *scale;
}

void ReadWindowSize(std::string_view text, HostOptions& options) {
  const auto sides = Platform::Split(text, 'x');
  const auto side = [&](std::size_t index) {
    // Indexes the sides only when there are exactly two, so "450" fails with the same message as
    // "99x900".
    const auto length = sides.size() == 2 ? Platform::ParseInteger(sides[index]) : std::nullopt;
    if (!length || *length < 100 || *length > 8192) throw UsageError("-window takes WxH, each from 100 to 8192.");
    return *length;
  };
  options.Width = side(0);
  options.Height = side(1);
}

}  // namespace

HostOptions HostOptions::Read(std::span<const std::string> arguments) {
  HostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves i on to the value, so the loop does not meet it as an argument of its own. The name
    // argument still refers to the option, and the error can quote it.
    const auto value = [&]() -> const std::string& {
      if (++i == arguments.size()) throw UsageError(argument + " needs a value.");
      return arguments[i];
    };

    if (argument == "-headless") {
      options.Headless = true;
    } else if (argument == "-time-scale") {
      options.TimeScale = ReadTimeScale(value());
    } else if (argument == "-window") {
      ReadWindowSize(value(), options);
    } else if (argument == "-screenshot") {
      options.Screenshot = value();
    } else if (std::ranges::count(ReadElsewhere, argument) > 0) {
      // A missing value is not reported here; the loop just ends.
      ++i;
    } else if (argument.starts_with('-')) {
      // Else a mistyped option would pass unseen, and its value be taken for a link.
      throw UsageError("Unknown option \"" + argument + "\"; -help lists the options.");
    } else {
      options.Link = argument;
    }
  }
  return options;
}

}  // namespace Mirabo::App
