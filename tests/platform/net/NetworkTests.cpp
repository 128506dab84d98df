/*
 * Runs a server and its clients in one engine, once over a memory transport and once over the
 * stock one, and checks broadcasts, authentication, synced objects and the answer to malformed
 * messages. `SetUp` starts the server, and its handlers record what arrives in the fixture's
 * fields. `Stranger` and `Member` add connected clients, the latter with its password accepted.
 * Tests run frames through `Await` and `Settle` before they look at results. Packets built with
 * `Framed` go straight to a transport, past the managers' own sending code.
 */
#include <gmock/gmock.h>

#include <deque>

#include "platform/net/MemoryTransport.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/StockTransport.h"
#include "platform/net/Synced.h"
#include "tests/support/Frames.h"
#include "tests/support/Loopback.h"

namespace Platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Password {
  std::string Text;
  void Fields(auto& wire) { wire(Text); }
};

struct Note {
  std::string Text;
  void Fields(auto& wire) { wire(Text); }
};

struct Ping {
  void Fields(auto&) {}
};

// Accepts a connection whose password is "open" and refuses it for any other text. The handler is
// open to anyone, because a sender is not yet authenticated when its password arrives.
class Doorman final : public Authenticator {
  void Initialize(NetworkManager& network) override {
    Authenticator::Initialize(network);
    Keep(network.Server().Subscribe<Password>(
        [this](const Connection& from, const Password& word) { AuthenticationResult.Raise(from, word.Text == "open"); },
        Senders::Anyone));
  }
};

// Clients call `Add`, its body runs on the server, and the changes come back through the synced
// fields. Fields and calls are numbered separately: `Total` is field 0, `Lines` field 1 and `Add`
// call 0, which is how the raw packets below address it.
class Tally final : public NetworkObject {
 public:
  Synced<int> Total{*this, 0};
  SyncedList<std::string> Lines{*this, 1};
  RemoteCall<int, std::string> Add{*this, 0, [this](const Connection& sender, int step, const std::string& line) {
                                     LastSender = sender;
                                     Total.Set(Total.Get() + step);
                                     Lines.Add(line);
                                   }};
  Connection LastSender;
  Event<Tally&> Started;
  Event<Tally&> Stopped;

 private:
  void OnClientStarted() override { Started.Raise(*this); }
  void OnClientStopped() override { Stopped.Raise(*this); }
};

enum class Kind { Memory, Stock };

/// A server with an authenticator, and any number of clients, in one engine whose clock stands still.
class Network : public testing::TestWithParam<Kind> {
 protected:
  // One connection seen from both ends: `Client` is the guest's side, and `OnServer` is the
  // server's, filled in by `Connect`. `Client` is initialized from `Manager` and so has to be
  // declared after it.
  struct Guest {
    NetworkManager& Manager;
    Connection OnServer;
    ClientManager& Client = Manager.Client();
  };

  void SetUp() override {
    // The server and the clients share the engine and therefore this template. `Started` and
    // `Stopped` are raised by the client callbacks, so the lists below record client copies, not
    // the server's object. The total is noted at the start to show which values a copy has by
    // then.
    _engine.Resources().Add<Template>("Tally", [this](Node& parent) -> Node& {
      auto& tally = parent.AddChild("Tally").Add<Tally>();
      tally.Keep(tally.Started.Subscribe([this](Tally& copy) {
        _copies.emplace_back(copy);
        _totalsAtStart.push_back(copy.Total.Get());
      }));
      tally.Keep(tally.Stopped.Subscribe([this](Tally&) { ++_stoppedCopies; }));
      return tally.GetNode();
    });
    _host.Keep(_server.Connected.Subscribe([this](const Connection& connection) { _newest = connection; }));
    _host.Keep(_server.Disconnected.Subscribe([this](const Connection&) { ++_departures; }));
    _host.Keep(_server.Subscribe<Note>([this](const Connection&, const Note& note) { _notes.push_back(note.Text); }));
    // Echoes pings for `Settle`, and does so for anyone, so that strangers can settle too.
    _host.Keep(_server.Subscribe<Ping>([this](const Connection& from, const Ping& ping) { _server.Send(from, ping); },
                                       Senders::Anyone));
    _host.GetTransport().SetBindAddress(_address, AddressType::IPv4);
    // Port 0 asks for any free port; guests read the actual one from `Port()`.
    _host.GetTransport().SetPort(0);
    ASSERT_TRUE(_server.StartConnection());
    Await([&] { return _server.IsStarted(); });
  }

  NetworkManager& AddManager(bool guarded) {
    Node& node = _engine.PersistentRoot().AddChild("Network");
    // The cast gives both branches a common type, which the conditional operator needs.
    Transport& transport =
        GetParam() == Kind::Stock ? static_cast<Transport&>(node.Add<StockTransport>()) : node.Add<MemoryTransport>();
    return node.Add<NetworkManager>(transport, guarded ? &node.Add<Doorman>() : nullptr);
  }

  void Await(const std::function<bool()>& condition) {
    // Throws instead of asserting, since a failed assertion would leave just this helper and let
    // the test run on.
    if (!Testing::RunUntil(_engine, condition)) throw std::runtime_error("What the test waited for never happened.");
  }

  void Connect(Guest& guest) {
    // Cleared first, so that an earlier guest's connection cannot satisfy the wait. Both ends are
    // awaited, as one may learn of the connection before the other.
    _newest = {};
    guest.Client.StartConnection(_address, _host.GetTransport().Port());
    Await([&] { return guest.Client.IsStarted() && _newest.IsActive(); });
    guest.OnServer = _newest;
  }

  Guest& Stranger() {
    // A deque keeps references to its elements valid when it grows at the end, so guests already
    // handed out stay usable.
    Connect(_guests.emplace_back(Guest{AddManager(false)}));
    return _guests.back();
  }

  Guest& Member() {
    Guest& guest = Stranger();
    guest.Client.Send(Password{"open"});
    // Waits for the server's verdict, because handlers not open to anyone ignore the guest until
    // then.
    Await([&] { return guest.OnServer.IsAuthenticated(); });
    return guest;
  }

  /// Returns once all that either end had to send has arrived. Object changes leave after a tick's broadcasts, so it
  /// takes a second round trip.
  void Settle(Guest& guest) {
    int echoes = 0;
    const Subscription listening = guest.Client.Subscribe<Ping>([&](const Ping&) { ++echoes; });
    for (const int trip : {1, 2}) {
      guest.Client.Send(Ping{});
      Await([&] { return echoes == trip; });
    }
  }

  void AwaitStop(Guest& guest) {
    Await([&] { return guest.Client.State() == LocalState::Stopped && !guest.OnServer.IsActive(); });
  }

  static Bytes Joined(Bytes bytes, std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
  }

  // Puts the message's length in front, encoded like any other integer. An empty message becomes
  // the single byte 0.
  static Bytes Framed(const Bytes& message) {
    Bytes packet = Encode(static_cast<int>(message.size()));
    packet.insert(packet.end(), message.begin(), message.end());
    return packet;
  }

  const std::string _address = Testing::OwnLoopbackAddress();
  // These records are declared before the engine and so outlive it: handlers may still write to
  // them while its nodes are destroyed.
  Connection _newest;
  int _departures = 0;
  std::vector<std::string> _notes;
  std::vector<Handle<Tally>> _copies;
  std::vector<int> _totalsAtStart;
  int _stoppedCopies = 0;
  std::deque<Guest> _guests;
  const std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>();
  Engine _engine{{.TimeSource = _clock}};
  // Has to follow `_engine`, in which `AddManager` creates the node, and precede `_server`, which
  // is taken from it.
  NetworkManager& _host = AddManager(true);
  ServerManager& _server = _host.Server();
};

INSTANTIATE_TEST_SUITE_P(, Network, testing::Values(Kind::Memory, Kind::Stock),
                         [](const auto& info) { return info.param == Kind::Stock ? "Stock" : "Memory"; });

TEST_P(Network, BroadcastsOfAnySizeArriveInOrderAndShareTheirPackets) {
  Guest& guest = Member();
  int packets = 0;
  const Subscription counting = _host.GetTransport().ServerReceived.Subscribe([&](const auto&) { ++packets; });
  const std::vector<std::string> sent = {"first", std::string(40'000, 'x'), "", "last"};
  for (const std::string& text : sent) guest.Client.Send(Note{text});
  Await([&] { return _notes.size() == sent.size(); });
  EXPECT_EQ(_notes, sent);
  // Just over 40,000 bytes in 34 packets means about 1,200 bytes in each. The small messages ride
  // along with the large one; sent apart, the three would have added packets of their own.
  EXPECT_EQ(packets, 34);
}

TEST_P(Network, AFailingHandlerCostsOnlyItsOwnMessage) {
  Guest& guest = Member();
  // Joins the fixture's own handler for the same message. That "two" still arrives shows that the
  // exception neither closed the connection nor stopped what came after.
  const Subscription failing = _server.Subscribe<Note>([](auto&, auto&) { throw std::runtime_error("Oops."); });
  guest.Client.Send(Note{"one"});
  guest.Client.Send(Note{"two"});
  Settle(guest);
  EXPECT_THAT(_notes, ElementsAre("one", "two"));
}

TEST_P(Network, AStrangerReachesOnlyOpenHandlersAndIsDroppedInTime) {
  Guest& member = Member();
  Guest& stranger = Stranger();
  stranger.Client.Send(Note{"let me in"});
  // One second short of the limit the stranger is still connected, as its pings are answered, but
  // its note has not reached the handler.
  _clock->Advance(std::chrono::duration<double>(ServerManager::AuthenticationSeconds - 1));
  Settle(stranger);
  EXPECT_THAT(_notes, IsEmpty());

  // Reaches the limit exactly. The member has been connected for longer, yet being authenticated
  // it stays.
  _clock->Advance(std::chrono::seconds(1));
  AwaitStop(stranger);
  EXPECT_TRUE(member.OnServer.IsActive());
  EXPECT_EQ(_departures, 1);
}

TEST_P(Network, ARefusalEndsTheConnectionAfterItsLastMessagesAndBeforeItsNextRequest) {
  Guest& guest = Stranger();
  int echoes = 0;
  const Subscription listening = guest.Client.Subscribe<Ping>([&](const Ping&) { ++echoes; });
  guest.Client.Send(Ping{});
  guest.Client.Send(Password{"wrong"});
  guest.Client.Send(Ping{});
  AwaitStop(guest);
  // The reply to the first ping still gets out before the connection closes, while the ping behind
  // the wrong password gets none.
  EXPECT_EQ(echoes, 1);
}

TEST_P(Network, ARestartReportsEveryStateAndTheOldConnectionStaysDead) {
  Guest& guest = Member();
  const Connection old = guest.OnServer;
  std::vector<LocalState> states;
  const Subscription listening = guest.Client.StateChanged.Subscribe([&](auto state) { states.push_back(state); });

  // Starting a server that is already running restarts it, which ends the guest's connection.
  _server.StartConnection();
  Connect(guest);
  using enum LocalState;
  EXPECT_THAT(states, ElementsAre(Stopping, Stopped, Starting, Started));
  // The new connection has the old one's number, so the number alone cannot tell them apart.
  // Without this the verdicts below would prove nothing.
  ASSERT_EQ(guest.OnServer.Id(), old.Id());

  auto& doorman = *_host.GetNode().Get<Doorman>();
  // Late verdicts on the dead connection: the first must not authenticate its successor, the
  // second must not drop it. `Settle` would fail if it had been dropped.
  doorman.AuthenticationResult.Raise(old, true);
  doorman.AuthenticationResult.Raise(old, false);
  Settle(guest);
  EXPECT_FALSE(guest.OnServer.IsAuthenticated());
  EXPECT_EQ(_departures, 1);
}

TEST_P(Network, AClientThatFindsNoServerStops) {
  _server.StopConnection();
  NetworkManager& lonely = AddManager(false);
  lonely.GetTransport().SetTimeoutSeconds(0.01, Role::Client);
  // The start itself succeeds; the failure shows later, as a change to `Stopped`.
  ASSERT_TRUE(lonely.Client().StartConnection(_address, _host.GetTransport().Port()));
  Await([&] { return lonely.Client().State() == LocalState::Stopped; });
}

TEST_P(Network, AnObjectReachesItsObserversWholeAndNobodyElse) {
  Guest& observer = Member();
  Guest& outsider = Member();
  auto& tally = _server.Spawn<Tally>("Tally");
  _server.AddObserver(tally, observer.OnServer);
  // Set after the observer was added but before a frame has run, so the copy must start with 7 and
  // not with 0.
  tally.Total.Set(7);
  // These 300,000 bytes need many packets, and they would make a full resend stand out against the
  // limit of 100 bytes below.
  for (int line = 0; line < 200; ++line) tally.Lines.Add(std::string(1500, 'x'));
  Settle(observer);
  // The outsider has no copy, so it calls `Add` on object 1 by hand, with a step of 100. Had the
  // server carried it out, the total below would be 112 instead of 12.
  outsider.Manager.GetTransport().SendToServer(Channel::Reliable,
                                               Framed(Encode(MessageKind::RemoteCall, 1, 0, 100, std::string("no"))));
  Settle(outsider);
  ASSERT_THAT(_totalsAtStart, ElementsAre(7));

  std::size_t bytes = 0;
  const Subscription counting = observer.Manager.GetTransport().ClientReceived.Subscribe(
      [&](const auto& packet) { bytes += packet.Data.size(); });
  _copies[0]->Add(5, "five");
  Settle(observer);
  EXPECT_EQ(tally.LastSender, observer.OnServer);
  EXPECT_EQ(_copies[0]->Total.Get(), 12);
  EXPECT_EQ(_copies[0]->Lines.Items(), tally.Lines.Items());
  EXPECT_LT(bytes, 100) << "Only the changes travel.";
}

TEST_P(Network, ListsAgreeWhateverATickDoesAndWheneverAnObserverJoins) {
  Guest& early = Member();
  Guest& late = Member();
  auto& tally = _server.Spawn<Tally>("Tally");
  _server.AddObserver(tally, early.OnServer);
  int next = 0;
  // The steps of one string run without a frame between them. After the third the list holds "2"
  // to "5"; the fourth adds "6" and "7", removes all of these and adds "8". The last removes the
  // very line it added.
  for (const std::string_view tick : {"+++", "-+", "+-j+", "++-------+", "-", "+-"}) {
    for (const char step : tick) {
      if (step == '+') tally.Lines.Add(std::to_string(next++));
      if (step == '-') tally.Lines.RemoveFirst();
      // Joins in the middle of a tick, when the list holds "2" to "4" and "5" is still to come.
      // The copy must not get the tick's earlier changes on top of a list that already contains
      // them.
      if (step == 'j') _server.AddObserver(tally, late.OnServer);
    }
    Settle(early);
    Settle(late);
    for (const auto& copy : _copies) EXPECT_EQ(copy->Lines.Items(), tally.Lines.Items()) << tick;
  }
  // Makes sure that the loop above compared both copies.
  EXPECT_EQ(_copies.size(), 2);
}

TEST_P(Network, AClientIgnoresACopyItDestroyedUntilItIsSentAFreshOne) {
  Guest& guest = Member();
  auto& tally = _server.Spawn<Tally>("Tally");
  _server.AddObserver(tally, guest.OnServer);
  Settle(guest);
  // Removes the guest's copy alone. The change of `Total` then finds no copy, which must not end
  // the connection.
  _copies.at(0)->GetNode().Destroy();
  tally.Total.Set(3);
  Settle(guest);

  // Adding an observer again sends it the whole object anew, now with a total of 3.
  _server.AddObserver(tally, guest.OnServer);
  Settle(guest);
  EXPECT_THAT(_totalsAtStart, ElementsAre(0, 3));
}

TEST_P(Network, CopiesGoHoweverTheObjectIsWithdrawnAndACrossingCallIsForgiven) {
  Guest& guest = Member();
  // The last ending closes the connection that the others need, so it has to stay last.
  const std::function<void(Tally&)> endings[] = {
      [&](Tally& tally) { _server.RemoveObserver(tally, guest.OnServer); },
      [&](Tally& tally) { _server.Despawn(tally); },
      [&](Tally& tally) { tally.GetNode().Destroy(); },
      [&](Tally&) { guest.Client.StopConnection(); },
  };
  for (const auto& end : endings) {
    auto& tally = _server.Spawn<Tally>("Tally");
    _server.AddObserver(tally, guest.OnServer);
    Settle(guest);
    // No frame runs between this call and the ending, so the call can reach a server that has
    // already withdrawn the object. The guest must stay connected, or the next round would fail.
    _copies.back()->Add(1, "late");
    end(tally);
    Await([&] { return !_copies.back(); });
  }
  EXPECT_EQ(_stoppedCopies, std::ssize(endings));
}

TEST_P(Network, TheServerDropsWhoeverBreaksTheProtocolAndServesTheRest) {
  Guest& honest = Member();
  auto& tally = _server.Spawn<Tally>("Tally");
  // The tally is object 1 and `Add` its call 0, so object 2 and call 9 do not exist. The huge
  // length comes without a message and must be refused on its own. In the last case 0xC3 opens a
  // two-byte character that 0x28 cannot complete.
  const std::pair<const char*, Bytes> cases[] = {
      {"an empty message", Framed({})},
      {"a huge length", Encode(1 << 30)},
      {"an unknown kind", Framed(Encode(99))},
      {"a server's message", Framed(Encode(MessageKind::Despawn, 1))},
      {"an unknown key", Framed(Encode(MessageKind::Broadcast, std::uint16_t{0}))},
      {"a cut field", Framed(Encode(MessageKind::Broadcast, BroadcastKey<Note>(), 50))},
      {"an unknown object", Framed(Encode(MessageKind::RemoteCall, 2, 0))},
      {"an unknown call", Framed(Encode(MessageKind::RemoteCall, 1, 9))},
      {"a missing argument", Framed(Encode(MessageKind::RemoteCall, 1, 0, 5))},
      {"a number of six bytes", Framed({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
      {"a text longer than the message", Framed(Encode(MessageKind::RemoteCall, 1, 0, 5, 0x7FFFFFFF))},
      {"a text that is not UTF-8", Framed(Joined(Encode(MessageKind::RemoteCall, 1, 0, 5, 2), {0xC3, 0x28}))},
  };
  std::vector<LogEntry> logs;
  const Subscription logging = _engine.Logged.Subscribe([&](const LogEntry& entry) { logs.push_back(entry); });
  for (const auto& [what, packet] : cases) {
    SCOPED_TRACE(what);
    Guest& rogue = Member();
    // Calls from a guest that does not observe the object are ignored, so the rogue has to observe
    // it for its arguments to be read at all.
    _server.AddObserver(tally, rogue.OnServer);
    Settle(rogue);
    // Forgets what was logged while connecting, so that the count below covers the drop alone.
    logs.clear();
    rogue.Manager.GetTransport().SendToServer(Channel::Reliable, packet);
    AwaitStop(rogue);
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(logs[0].Type, LogType::Warning);
    EXPECT_TRUE(logs[0].Message.starts_with(fmt::format("Dropping connection {}: ", rogue.OnServer.Id())));
  }
  Settle(honest);
  // No call with broken arguments was carried out, not even where its step of 5 could be read.
  EXPECT_EQ(tally.Total.Get(), 0);
  EXPECT_THAT(_notes, IsEmpty());
}

TEST_P(Network, AClientLeavesAServerThatBreaksTheProtocol) {
  // A kind that clients send to servers, a template that was never added, and two spawns of a
  // known template whose contents do not fit it.
  const Bytes cases[] = {
      Encode(MessageKind::RemoteCall),
      Encode(MessageKind::Spawn, 1, std::string("Nothing")),
      Encode(MessageKind::Spawn, 1, std::string("Tally"), 9),
      Encode(MessageKind::Spawn, 1, std::string("Tally"), 1, 4, 0),
  };
  for (const Bytes& message : cases) {
    Guest& guest = Member();
    _host.GetTransport().SendToClient(Channel::Reliable, Framed(message), guest.OnServer.Id());
    AwaitStop(guest);
    // The server spawns nothing here, so a node of this name could only be a half-built copy left
    // behind.
    EXPECT_EQ(_engine.Find("Tally"), nullptr);
  }
  EXPECT_THAT(_copies, IsEmpty());
}

}  // namespace
}  // namespace Platform
