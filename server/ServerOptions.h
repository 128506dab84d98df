#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "adapter/TransportChoice.h"
#include "game/match/MatchController.h"

namespace Mirabo::Server {

/// What the server's command line asks for.
struct ServerOptions {
  static const std::string_view Help;

  bool WantsHelp = false;
  std::string BindAddress = "127.0.0.1";
  std::filesystem::path DataFolder;
  TransportChoice Transport = TransportChoice::Ravlin;
  double TurnSeconds = Game::MatchController::DefaultTurnSeconds;
  std::string StartPosition;
  std::string FixedDice;

  /// Throws Platform::UsageError for an unknown option, or a value that is missing or bad.
  static ServerOptions Parse(std::span<const std::string> arguments);
};

}  // namespace Mirabo::Server
