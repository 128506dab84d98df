#pragma once

#include <gmock/gmock.h>

#include <any>
#include <deque>
#include <typeindex>

#include "adapter/TransportChoice.h"
#include "platform/net/MemoryTransport.h"
#include "platform/runtime/EndPoint.h"
#include "server/GameServer.h"
#include "tests/support/Frames.h"
#include "tests/support/Loopback.h"
#include "tests/support/TemporaryFolder.h"

namespace Mirabo::Server {

using namespace Net;
using Game::MatchController;

/// A game server and its clients, each in an engine of its own, on one clock that stands still.
class ServerFixture : public testing::Test {
 protected:
  /// White is two moves from bearing off its last checkers.
  static constexpr const char* NearlyOver = "-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2|0,0|13,13|W||0";

  /// A bare client that keeps what the server sends it.
  class Player {
   public:
    explicit Player(ServerFixture& world);

    Platform::ClientManager& Client() { return _network.Client(); }
    Platform::Transport& Transport() { return _network.GetTransport(); }
    MatchController* Match() const { return _engine.FindComponent<MatchController>(); }
    void Frame() { _engine.Frame(); }

    /// Connects anew.
    AuthResponseBroadcast SignIn(const auto& request) {
      Connect();
      Client().Send(request);
      _world.Await([&] { return !Inbox<AuthResponseBroadcast>().empty(); });
      return Take<AuthResponseBroadcast>().back();
    }
    void Connect();

    /// Returns when the server has dealt with the message and everyone has heard what came of it.
    void Send(const auto& message) {
      Client().Send(message);
      _world.Settle();
    }

    /// All the messages of a type that have come since they were last taken.
    template <typename Message>
    std::vector<Message> Take() {
      return std::exchange(Inbox<Message>(), {});
    }

    /// The last of those. Throws when there is none.
    template <typename Message>
    Message Last() {
      const auto messages = Take<Message>();
      return messages.at(messages.size() - 1);
    }

    /// Returns when all that either end had to send has arrived, or the connection has ended.
    void RoundTrip();

   private:
    template <typename Message>
    std::vector<Message>& Inbox() {
      auto& inbox = _inboxes.try_emplace(typeid(Message), std::vector<Message>()).first->second;
      return std::any_cast<std::vector<Message>&>(inbox);
    }

    template <typename... Messages>
    void Collect() {
      (_network.Keep(Client().Subscribe<Messages>([this](auto& message) { Inbox<Messages>().push_back(message); })),
       ...);
    }

    ServerFixture& _world;
    std::map<std::type_index, std::any> _inboxes;
    Platform::Engine _engine;
    Platform::NetworkManager& _network;
  };

  /// Without a choice, everything stays in memory.
  explicit ServerFixture(std::optional<TransportChoice> transport = std::nullopt);
  ~ServerFixture() override;

  void RestartServer();
  void Await(const std::function<bool()>& condition);
  void Settle();
  void Pass(double seconds);

  Player& NewPlayer() { return _players.emplace_back(*this); }
  Player& SignedUp(const std::string& name);
  void Befriend(Player& asker, const std::string& askerName, Player& asked, const std::string& askedName);
  /// Two friends, "ann" and "bob".
  std::pair<Player&, Player&> AnnAndBob();
  /// Ann invites Bob, who accepts.
  void Arrange(Player& ann, Player& bob);
  /// The same, and both get ready.
  void StartMatch(Player& ann, Player& bob);
  /// From NearlyOver.
  void WinAsWhite(Player& white);

  Database OpenDatabase() const { return Database(_folder.Path() / "mirabo.sqlite"); }
  Platform::EndPoint ServerEndPoint() const { return {Platform::IpAddress::Parse(_address).value(), _port}; }
  bool ServerHoldsAMatch() const { return _engine.FindComponent<MatchController>() != nullptr; }

 private:
  Platform::Transport& AddTransportTo(Platform::Engine& engine) const;

  const std::optional<TransportChoice> _transport;
  const std::string _address = Testing::OwnLoopbackAddress();
  const Testing::TemporaryFolder _folder;
  const std::shared_ptr<Platform::ManualClock> _clock = std::make_shared<Platform::ManualClock>();
  Platform::Engine _engine{{.TimeSource = _clock}};
  Platform::Subscription _failures;
  std::optional<GameServer> _server;
  std::uint16_t _port = 0;
  std::deque<Player> _players;
};

}  // namespace Mirabo::Server
