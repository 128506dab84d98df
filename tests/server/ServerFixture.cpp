/*
 * Builds a game server and its clients inside the test and moves them along together. Await is the
 * loop beneath everything: it runs a frame of each player and then one of the server until a
 * condition holds, without moving the shared clock. Settle uses echoes to find out when the
 * traffic has died down, and Pass is the step that moves time. The remaining helpers stack up from
 * there: sign up, befriend, arrange, start and win a match.
 */
#include "tests/server/ServerFixture.h"

namespace Mirabo::Server {
namespace {

using namespace Platform;

// Carries no data, because its return is the whole signal. The server's side of it is added in
// RestartServer.
struct Echo {
  void Fields(auto&) {}
};

NetworkManager& AddManager(Transport& transport) { return transport.GetNode().Add<NetworkManager>(transport); }

}  // namespace

ServerFixture::Player::Player(ServerFixture& world)
    : _world(world), _engine({.TimeSource = world._clock}), _network(AddManager(world.AddTransportTo(_engine))) {
  MatchController::AddTemplate(_engine.Resources());
  // A message type missing from this list is never stored: Take would return nothing for it and
  // Last would throw. Without Echo, RoundTrip would wait until it timed out.
  Collect<Echo, AuthResponseBroadcast, ProfileEditedBroadcast, ProfileRecordBroadcast, SearchResultsBroadcast,
          FriendListBroadcast, LogAckBroadcast, PlayInviteBroadcast, PlayInviteOffBroadcast, PlayNoticeBroadcast,
          MatchStartingBroadcast, MatchOffBroadcast>();
}

void ServerFixture::Player::Connect() {
  Client().StartConnection(_world._address, _world._port);
  _world.Await([&] { return Client().IsStarted(); });
}

void ServerFixture::Player::RoundTrip() {
  if (!Client().IsStarted()) return;
  Client().Send(Echo{});
  // Take empties the inbox, so an echo is counted once and cannot satisfy the next round trip. A
  // connection that drops on the way also ends the wait.
  _world.Await([&] { return !Take<Echo>().empty() || !Client().IsStarted(); });
}

ServerFixture::ServerFixture(std::optional<TransportChoice> transport) : _transport(transport) {
  MatchController::StartPosition = NearlyOver;
  MatchController::FixedDice = "2,1";
  // Only the server's engine is watched here; exceptions logged in a player's engine do not fail
  // the test.
  _failures = _engine.Logged.Subscribe([](const LogEntry& entry) {
    if (entry.Type == LogType::Exception) ADD_FAILURE() << entry.Message;
  });
  RestartServer();
}

ServerFixture::~ServerFixture() {
  // Both settings are static, so left as they are they would carry over into later tests in the
  // same process.
  MatchController::StartPosition.clear();
  MatchController::FixedDice.clear();
}

Transport& ServerFixture::AddTransportTo(Engine& engine) const {
  Node& node = engine.PersistentRoot().AddChild("Network");
  return _transport ? AddTransport(node, *_transport) : node.Add<MemoryTransport>();
}

void ServerFixture::RestartServer() {
  // The old server is gone before the new one opens the same folder, so what the new one knows can
  // only have come from disk. Players are left alone and have to connect again.
  _server.reset();
  Transport& transport = AddTransportTo(_engine);
  transport.SetBindAddress(_address, AddressType::IPv4);
  // A new port each time: the last server's socket may still be closing.
  transport.SetPort(_port = _port == 0 ? 7770 : _port + 1);
  ServerManager& network = _server.emplace(transport, _folder.Path()).Network();
  transport.Keep(
      network.Subscribe<Echo>([&network](auto& from, auto& echo) { network.Send(from, echo); }, Senders::Anyone));
  network.StartConnection();
  Await([&] { return network.IsStarted(); });
}

void ServerFixture::Await(const std::function<bool()>& condition) {
  const bool happened = Testing::RunUntil(_engine, [&] {
    for (Player& player : _players) player.Frame();
    return condition();
  });
  if (!happened) throw std::runtime_error("What the test waited for never happened.");
}

void ServerFixture::Settle() {
  // The first round carries every request to the server, and the second follows everything that they caused.
  for (int round = 0; round < 2; ++round) {
    // Say bob stands before ann in the list and she sends him something: his first echo may be
    // back before her request reaches the server, and only his second is sure to follow it.
    for (Player& player : _players) player.RoundTrip();
  }
}

void ServerFixture::Pass(double seconds) {
  // Time moves in one jump, so the server's next frame sees all the seconds at once.
  _clock->Advance(std::chrono::duration<double>(seconds));
  _engine.Frame();
  Settle();
}

ServerFixture::Player& ServerFixture::SignedUp(const std::string& name) {
  // Players live in a deque, so this reference stays valid when more are added.
  Player& player = NewPlayer();
  EXPECT_TRUE(player.SignIn(SignUpRequestBroadcast{name, 0}).Passed);
  return player;
}

void ServerFixture::Befriend(Player& asker, const std::string& askerName, Player& asked, const std::string& askedName) {
  // Send settles before it returns, so the request is with the server before the acceptance goes
  // out.
  asker.Send(FriendActionBroadcast{FriendAction::Request, askedName});
  asked.Send(FriendActionBroadcast{FriendAction::Accept, askerName});
}

std::pair<ServerFixture::Player&, ServerFixture::Player&> ServerFixture::AnnAndBob() {
  Player& ann = SignedUp("ann");
  Player& bob = SignedUp("bob");
  Befriend(ann, "ann", bob, "bob");
  return {ann, bob};
}

void ServerFixture::Arrange(Player& ann, Player& bob) {
  ann.Send(InviteToPlayBroadcast{"bob"});
  bob.Send(AnswerPlayInviteBroadcast{"ann", true});
  EXPECT_EQ(ann.Last<MatchStartingBroadcast>().OpponentUsername, "bob");
  EXPECT_EQ(bob.Last<MatchStartingBroadcast>().OpponentUsername, "ann");
}

void ServerFixture::StartMatch(Player& ann, Player& bob) {
  Arrange(ann, bob);
  ann.Send(ReadyForMatchBroadcast{});
  bob.Send(ReadyForMatchBroadcast{});
  // Throws rather than recording a failure, because callers go on to dereference Match().
  if (!ann.Match() || !bob.Match()) throw std::runtime_error("The match did not begin.");
}

void ServerFixture::WinAsWhite(Player& white) {
  // NearlyOver leaves White two checkers on index 23 with 13 already off. The fixed dice 2 and 1
  // take off one each, 13 + 2 = 15, so White must not have moved yet.
  white.Match()->Move(23, 2);
  white.Match()->Move(23, 1);
  Settle();
}

}  // namespace Mirabo::Server
