/*
 * Turns the command line into a ServerOptions, starting from the defaults and reading the
 * arguments as pairs of name and value. Set checks each value before the server starts, so a bad
 * one ends in a UsageError that names the option. When an option is repeated, the last value wins.
 */
#include "server/ServerOptions.h"

#include <arpa/inet.h>
#include <fmt/core.h>

#include "game/match/MatchController.h"
#include "game/rules/MatchState.h"
#include "platform/engine/Device.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Server {
namespace {

using Platform::UsageError;

constexpr double LongestTurnSeconds = 24 * 60 * 60;

bool IsIpAddress(const std::string& text) {
  // Sixteen bytes, enough for either family. inet_pton reads numeric addresses only, so host names
  // are refused.
  in6_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1 || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

/// False for an unknown option.
bool Set(ServerOptions& options, const std::string& name, const std::string& value) {
  const auto require = [&](bool valid, std::string_view what) {
    if (!valid) throw UsageError(fmt::format("{} needs {}, not \"{}\".", name, what, value));
  };
  if (name == "-bind") {
    require(IsIpAddress(value), "an IP address");
    options.BindAddress = value;
  } else if (name == "-data") {
    require(!value.empty(), "a folder");
    options.DataFolder = value;
  } else if (name == "-transport") {
    options.Transport = ReadTransportChoice(std::array{name, value});
  } else if (name == "-turn-seconds") {
    // Text that is not a number becomes 0, which the range check then refuses.
    options.TurnSeconds = Platform::ParseReal(value).value_or(0);
    require(options.TurnSeconds > 0 && options.TurnSeconds <= LongestTurnSeconds, "a number above 0 and up to 86400");
  } else if (name == "-start-position") {
    // Decoded only to check it; the option keeps the text itself.
    const auto state = Game::MatchState::Decode(value);
    require(state && !state->Board.Winner(), "the state line of an unfinished game");
    options.StartPosition = value;
  } else if (name == "-fixed-dice") {
    require(Game::MatchController::ReadFixedDice(value).has_value(), "two dice from 1 to 6, as in 3,1");
    options.FixedDice = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The defaults in brackets are plain text and must be kept in step with the real ones.
const std::string_view ServerOptions::Help = R"(Usage: mirabo-server [options]

  -bind ADDRESS            the IP address to listen on, at UDP port 7770 (127.0.0.1)
  -data DIR                where accounts and logs are kept ($XDG_DATA_HOME/mirabo-server)
  -transport ravlin|stock  must be the one that the clients use (ravlin)
  -turn-seconds N          the time a player has for a turn (60)
  -start-position LINE     a state line whose board every match starts from
  -fixed-dice A,B          the dice of every roll
  -help                    print this and exit
)";

ServerOptions ServerOptions::Parse(std::span<const std::string> arguments) {
  // Looked for first, so help is given even if other arguments are bad.
  if (Platform::HasOption(arguments, "-help")) return {.WantsHelp = true};
  ServerOptions options{.DataFolder = Platform::UserDataFolder("mirabo-server")};
  for (std::size_t at = 0; at < arguments.size(); at += 2) {
    // A last name without a value gets an empty one, which -bind and -data, for example, refuse.
    if (!Set(options, arguments[at], at + 1 < arguments.size() ? arguments[at + 1] : "")) {
      throw UsageError(fmt::format("Unknown option \"{}\"; -help lists the options.", arguments[at]));
    }
  }
  return options;
}

}  // namespace Mirabo::Server
