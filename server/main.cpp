#include <fmt/core.h>

#include <csignal>
#include <cstdlib>

#include "platform/runtime/CommandLine.h"
#include "server/GameServer.h"
#include "server/ServerOptions.h"

namespace {

using namespace Mirabo;
using namespace Platform;

constexpr timespec FramePause{.tv_nsec = 10'000'000};

/// Threads inherit the mask, so this comes before any is started: the signals then wait for the frame loop.
sigset_t HoldStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

int Serve(const Server::ServerOptions& options) {
  const sigset_t stopSignals = HoldStopSignals();
  Game::MatchController::TurnSeconds = options.TurnSeconds;
  Game::MatchController::StartPosition = options.StartPosition;
  Game::MatchController::FixedDice = options.FixedDice;

  Engine engine;
  Transport& transport = AddTransport(engine.PersistentRoot().AddChild("Network"), options.Transport);
  // Whatever its family: an IPv6 setting would be bound in addition to every IPv4 interface.
  transport.SetBindAddress(options.BindAddress, AddressType::IPv4);
  const Server::GameServer server(transport, options.DataFolder);
  const Subscription announcing = server.Network().StateChanged.Subscribe([&](LocalState state) {
    if (state == LocalState::Started)
      Log::Info(fmt::format("listening on {}:{}", options.BindAddress, transport.Port()));
  });

  server.Network().StartConnection();
  while (server.Network().State() != LocalState::Stopped) {
    engine.Frame();
    if (sigtimedwait(&stopSignals, nullptr, &FramePause) > 0) return EXIT_SUCCESS;
  }
  // The transport has logged why.
  return EXIT_FAILURE;
}

}  // namespace

int main(int count, char** values) try {
  const auto options = Server::ServerOptions::Parse(std::vector<std::string>(values + 1, values + count));
  if (!options.WantsHelp) return Serve(options);
  fmt::print("{}", Server::ServerOptions::Help);
  return EXIT_SUCCESS;
} catch (const std::exception& failure) {
  fmt::print(stderr, "mirabo-server: {}\n", failure.what());
  return dynamic_cast<const UsageError*>(&failure) ? UsageError::ExitCode : EXIT_FAILURE;
}
