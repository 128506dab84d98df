/*
 * Assembles the server on one engine node and joins its parts through callbacks. The authenticator
 * asks the profiles to sign up, log in or resume, and a successful sign-in opens a session for
 * that account.
 */
#include "server/GameServer.h"

#include "platform/runtime/Text.h"

namespace Mirabo::Server {
namespace {

std::filesystem::path DatabaseFileIn(const std::filesystem::path& folder) {
  // SQLite creates a missing file but not a missing folder.
  std::filesystem::create_directories(folder);
  return folder / "mirabo.sqlite";
}

}  // namespace

GameServer::GameServer(Platform::Transport& transport, const std::filesystem::path& dataFolder)
    : _database(DatabaseFileIn(dataFolder)),
      _node(transport.GetNode()),
      _authenticator(_node.Add<Net::MiraboAuthenticator>()),
      _network(_node.Add<Platform::NetworkManager>(transport, &_authenticator).Server()) {
  Net::RegisterMessages();
  Game::MatchController::AddTemplate(_node.GetEngine().Resources());

  _authenticator.SignUp = [this](const std::string& name, int avatarId) { return _profiles.SignUp(name, avatarId); };
  _authenticator.LogIn = [this](const std::string& name) { return _profiles.LogIn(name); };
  _authenticator.ResumeSession = [this](const std::string& token) { return _profiles.Resume(token); };
  _signIns = _authenticator.OnServerAuthenticated.Subscribe([this](const auto& connection, const std::string& userId) {
    // The user id is the account's id as text; value() throws if it does not parse.
    _sessions.Open(Platform::ParseInteger<AccountId>(userId).value(), connection);
  });

  _logChunks = _sessions.On<Net::ClientLogBroadcast>([this](AccountId sender, auto& chunk) {
    _logs.Append(sender, chunk.Lines.value_or(""));
    // Acknowledged only after the lines were handed to the log.
    _sessions.Send(sender, Net::LogAckBroadcast{});
  });
}

GameServer::~GameServer() {
  // Stopped first, because the network manager it came from sits on the node destroyed next.
  _network.StopConnection();
  _node.Destroy();
}

}  // namespace Mirabo::Server
