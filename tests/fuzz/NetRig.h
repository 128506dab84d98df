#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/match/MatchController.h"
#include "online/Messages.h"
#include "online/MiraboAuthenticator.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkManager.h"

// What the two net targets and their seeds share: a transport through which the script's packets arrive, and an
// engine set up as the game's programs set theirs up.
namespace Fuzzing {

using Platform::Channel;
using Platform::LocalState;
using Platform::RemoteState;
using Platform::Role;

/// Both sides start at once, clients connect when they are told, and what is sent goes to whoever listens.
class InjectedTransport final : public Platform::Transport {
 public:
  /// Whatever the managers send, with the connection for the server's packets.
  std::function<void(Channel, Platform::ByteView, int connectionId)> Sent;

  void Connect(int connectionId) {
    _clients.insert(connectionId);
    RemoteStateChanged.Raise({RemoteState::Started, connectionId, Index()});
  }
  bool IsConnected(int connectionId) const { return _clients.contains(connectionId); }

  void ToServer(Channel channel, Platform::ByteView packet, int connectionId) {
    if (_states[1] == LocalState::Started && IsConnected(connectionId)) {
      ServerReceived.Raise({packet, channel, connectionId, Index()});
    }
  }
  void ToClient(Channel channel, Platform::ByteView packet) {
    if (_states[0] == LocalState::Started) ClientReceived.Raise({packet, channel, 0, Index()});
  }

  bool StartConnection(Role side) override {
    Report(side, LocalState::Started);
    return true;
  }
  bool StopConnection(Role side) override {
    if (State(side) == LocalState::Stopped) return false;
    if (side == Role::Server) _clients.clear();
    Report(side, LocalState::Stopped);
    return true;
  }
  /// Reported at the next pump, as the real transports do.
  bool StopRemoteConnection(int connectionId, bool) override {
    if (!_clients.erase(connectionId)) return false;
    _stopped.push_back(connectionId);
    return true;
  }

  LocalState State(Role side) const override { return _states[side == Role::Server]; }
  RemoteState ConnectionState(int connectionId) const override {
    return IsConnected(connectionId) ? RemoteState::Started : RemoteState::Stopped;
  }
  std::string ConnectionAddress(int connectionId) const override {
    return IsConnected(connectionId) ? "127.0.0.1:7770" : "";
  }

  void SendToServer(Channel channel, Platform::ByteView packet) override {
    if (Sent && State(Role::Client) == LocalState::Started) Sent(channel, packet, 0);
  }
  void SendToClient(Channel channel, Platform::ByteView packet, int connectionId) override {
    if (Sent && IsConnected(connectionId)) Sent(channel, packet, connectionId);
  }
  std::size_t Mtu(Channel) const override { return 1200; }

  void PumpIncoming(Role side) override {
    if (side != Role::Server) return;
    for (const int id : std::exchange(_stopped, {})) RemoteStateChanged.Raise({RemoteState::Stopped, id, Index()});
  }
  void PumpOutgoing(Role) override {}

  double TimeoutSeconds(Role) const override { return 15; }
  void SetTimeoutSeconds(double, Role) override {}
  int MaximumClients() const override { return 4095; }
  void SetMaximumClients(int) override {}
  std::string ClientAddress() const override { return "127.0.0.1"; }
  void SetClientAddress(std::string) override {}
  std::string BindAddress(Platform::AddressType) const override { return {}; }
  void SetBindAddress(std::string, Platform::AddressType) override {}
  std::uint16_t Port() const override { return 7770; }
  void SetPort(std::uint16_t) override {}

 private:
  void Report(Role side, LocalState state) {
    if (std::exchange(_states[side == Role::Server], state) == state) return;
    (side == Role::Server ? ServerStateChanged : ClientStateChanged).Raise({state, Index()});
  }

  LocalState _states[2] = {LocalState::Stopped, LocalState::Stopped};
  std::set<int> _clients;
  std::vector<int> _stopped;
};

/// The bytes as a packet of their own, or else as one whole message in a packet, with the length in front that the
/// sender's stream gives it: a mutation then need not mend the length.
inline Platform::Bytes PacketOf(Platform::ByteView bytes, bool isMessage) {
  Platform::Bytes packet = isMessage ? Platform::Encode(static_cast<std::int32_t>(bytes.size())) : Platform::Bytes();
  packet.insert(packet.end(), bytes.begin(), bytes.end());
  return packet;
}

/// An engine whose clock moves only when told, with the match template and one network manager on the real
/// authenticator.
struct Rig {
  Rig() {
    // The log's lines would only slow the fuzzer down; what a handler lets escape is a finding.
    static const bool once = [] {
      if (!std::freopen("/dev/null", "w", stdout)) std::abort();
      Mirabo::Net::RegisterMessages();
      Platform::Log::Listen([](const Platform::LogEntry& entry) {
        if (entry.Type != Platform::LogType::Exception) return;
        std::fprintf(stderr, "a handler let through: %s\n", entry.Message.c_str());
        std::abort();
      }).Detach();
      return true;
    }();
    (void)once;
    Mirabo::Game::MatchController::AddTemplate(Engine.Resources());
    Engine.Frame();
  }

  /// Time passes, and a frame runs.
  void Step(double seconds) {
    Clock->Advance(std::chrono::duration<double>(seconds));
    Engine.Frame();
  }

  /// A handler for every message of the catalogue that only decodes it, on either side.
  template <typename Side, typename... Context>
  void DecodeAll(Side& side) {
    std::apply(
        [&]<typename... Messages>(const Messages&...) {
          (Network.Keep(side.template Subscribe<Messages>([](Context..., const Messages&) {})), ...);
        },
        Mirabo::Net::AllMessages());
  }

  const std::shared_ptr<Platform::ManualClock> Clock = std::make_shared<Platform::ManualClock>();
  Platform::Engine Engine{{.ProductName = "Mirabo", .TimeSource = Clock, .RandomSeed = 1}};
  Platform::Node& Node = Engine.PersistentRoot().AddChild("Network");
  InjectedTransport& Transport = Node.Add<InjectedTransport>();
  Mirabo::Net::MiraboAuthenticator& Authenticator = Node.Add<Mirabo::Net::MiraboAuthenticator>();
  Platform::NetworkManager& Network = Node.Add<Platform::NetworkManager>(Transport, &Authenticator);
};

/// The game's server side: the match already spawned for clients 1 and 2, which observe it once they are signed in;
/// "ann" plays White and "bob" Black from whichever connection they sign in on. Any other name logs in too, an empty
/// one is refused, and the token "t" resumes ann's session.
struct ServerHost : Rig {
  ServerHost() {
    using Mirabo::Net::AuthResponseBroadcast;
    const auto account = [](const std::string& name) {
      if (name.empty()) return AuthResponseBroadcast{.Reason = "Enter a name."};
      return AuthResponseBroadcast{.Passed = true, .Token = "t", .UserId = "u-" + name, .Username = name};
    };
    Authenticator.LogIn = account;
    Authenticator.SignUp = [account](const std::string& name, int) { return account(name); };
    Authenticator.ResumeSession = [account](const std::string& token) { return account(token == "t" ? "ann" : ""); };
    DecodeAll<Platform::ServerManager, const Platform::Connection&>(Server);
    Network.Keep(Server.Connected.Subscribe([this](const Platform::Connection& connection) {
      if (Connections.size() < 2) Connections.push_back(connection);
    }));
    // As the game server does when a player comes back to the board.
    Network.Keep(Authenticator.OnServerAuthenticated.Subscribe(
        [this](const Platform::Connection& connection, const std::string& userId) {
          if (!Match) return;
          if (userId == "u-ann") Match->Reattach(Mirabo::Game::Side::White, connection);
          if (userId == "u-bob") Match->Reattach(Mirabo::Game::Side::Black, connection);
          Server.AddObserver(*Match, connection);
        }));

    Server.StartConnection();
    Transport.Connect(1);
    Transport.Connect(2);
    Match = &Server.Spawn<Mirabo::Game::MatchController>(Mirabo::Game::MatchController::TemplateName);
    Match->Begin("ann", "bob", Connections.at(0), Connections.at(1));
    Engine.Frame();
  }

  Platform::ServerManager& Server = Network.Server();
  std::vector<Platform::Connection> Connections;
  Platform::Handle<Mirabo::Game::MatchController> Match;
};

/// The game's client side, logging in as the named player as soon as it is connected.
struct ClientHost : Rig {
  explicit ClientHost(std::string username = "ann") {
    Authenticator.Intent = Mirabo::Net::AuthIntent::LogIn;
    Authenticator.PendingUsername = std::move(username);
    DecodeAll<Platform::ClientManager>(Client);
    Client.StartConnection("127.0.0.1", 7770);
    Engine.Frame();
  }

  /// The copy of the match that this client shows, or null.
  Mirabo::Game::MatchController* Match() const { return Engine.FindComponent<Mirabo::Game::MatchController>(); }

  Platform::ClientManager& Client = Network.Client();
};

}  // namespace Fuzzing
