/*
 * Runs real adapters against each other over loopback sockets and checks what they report:
 * packets, state changes, remote connections and log lines. Each Side subscribes to its adapter's
 * events and appends what they deliver to plain vectors. The fixture keeps the sides in one list,
 * server first, and a test starts them, sends, and then ticks until a condition on those vectors
 * holds. Some tests put a Relay between client and server, whose rule runs on the relay's own
 * thread and drops, doubles or withholds datagrams. Two short tests at the end check settings and
 * the command line without any connection.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <list>
#include <random>

#include "adapter/Ravlin.h"
#include "adapter/TransportChoice.h"
#include "platform/engine/Log.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Text.h"
#include "tests/support/Relay.h"
#include "transport/packets/PacketHeader.h"

namespace RavlinSocket::Adapter {
namespace {

using namespace std::chrono_literals;
using Platform::AddressType;
using Platform::AsBytes;
using Platform::Channel;
using Platform::IpAddress;
using Platform::RemoteState;
using Platform::Role;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::Relay;
using enum Platform::LocalState;

// The packet type is the first byte, so the datagram must not be empty.
bool Is(PacketType type, ByteView datagram) { return datagram[0] == static_cast<std::uint8_t>(type); }

/// One side of an adapter, and all that it has told the net layer.
struct Side {
  // The handlers capture this, so a Side must stay at one address for its whole life. The fixture
  // therefore builds each one in place in a std::list, which never moves its elements.
  explicit Side(Platform::Role role) : Role(role) {
    const auto onState = [this](const auto& change) { States.push_back(change.State); };
    const auto onPacket = [this](const auto& packet) {
      Received.emplace_back(Platform::AsText(packet.Data));
      Channels.push_back(packet.Channel);
    };
    // Server and client events feed the same vectors, so a test reads either kind of side in the
    // same way.
    Transport.ServerStateChanged.Subscribe(onState).Detach();
    Transport.ClientStateChanged.Subscribe(onState).Detach();
    Transport.ServerReceived.Subscribe(onPacket).Detach();
    Transport.ClientReceived.Subscribe(onPacket).Detach();
    const auto onRemote = [this](const auto& change) {
      // A started connection 0 is recorded as "+0", and any other state of it as "-0".
      Remotes.push_back((change.State == RemoteState::Started ? "+" : "-") + std::to_string(change.ConnectionId));
    };
    Transport.RemoteStateChanged.Subscribe(onRemote).Detach();
  }

  // The id counts only on a server, where the default reaches every client; a client has just the
  // one server to send to and ignores it.
  void Send(std::string_view text, Channel channel = Channel::Reliable, int id = Ravlin::EveryClient) {
    if (Role == Role::Client) return Transport.SendToServer(channel, AsBytes(text));
    Transport.SendToClient(channel, AsBytes(text), id);
  }

  const Platform::Role Role;
  Ravlin Transport;
  std::vector<Platform::LocalState> States;
  std::vector<std::string> Remotes;
  std::vector<std::string> Received;
  std::vector<Channel> Channels;
};

class Adapter : public testing::Test {
 protected:
  Adapter() {
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    // StartServer returns the port that was really bound.
    _server.Transport.SetPort(0);
    _server.Transport.SetBindAddress("127.0.0.1", AddressType::IPv4);
  }

  // The server is pumped before the clients, so what a client sends in its pump is handed over by
  // the server's pump in the next tick at the earliest.
  void Tick() {
    for (auto& side : _sides) {
      side.Transport.PumpIncoming(side.Role);
      side.Transport.PumpOutgoing(side.Role);
    }
  }

  // Ticks once before it first looks at the condition, and looks again after each tick before it
  // checks the deadline, so a condition met by the last tick still counts. Running out of time
  // only returns false: the caller has to check it.
  bool TickUntil(const auto& condition, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (Tick(); !condition(); Tick()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // The port is read after the tick, once the start has been carried out. The address is IPv4
  // loopback whatever the server was bound to, so a test on IPv6 has to use its own address and
  // port.
  EndPoint StartServer() {
    _server.Transport.StartConnection(Role::Server);
    Tick();
    return {IpAddress::LoopbackV4(), _server.Transport.Port()};
  }

  // The returned reference stays valid while further clients are added, because the sides live in
  // a list.
  Side& StartClient(std::uint16_t port, std::string address = "localhost") {
    auto& client = _sides.emplace_back(Role::Client);
    client.Transport.SetClientAddress(std::move(address));
    client.Transport.SetPort(port);
    client.Transport.StartConnection(Role::Client);
    Tick();
    return client;
  }

  // Waits for one more entry in the server's Remotes, not for anything on the client's side. It
  // therefore returns even while the server's handshake is still being withheld from the client.
  Side& Connect(std::uint16_t port, std::string address = "localhost") {
    const auto before = _server.Remotes.size();
    auto& client = StartClient(port, std::move(address));
    EXPECT_TRUE(TickUntil([&] { return _server.Remotes.size() > before; }));
    return client;
  }

  // Declared before the subscription that fills it and before the sides, so it is still there for
  // anything logged while the sides are torn down.
  std::vector<std::string> _log;
  const Platform::Subscription _listening =
      Platform::Log::Listen([this](auto& entry) { _log.push_back(entry.Message); });
  std::list<Side> _sides;
  // Must follow _sides, since its initialiser adds the first element to that list.
  Side& _server = _sides.emplace_back(Role::Server);
};

// Three channels with four sizes make 12 packets, each sent both ways, so the wait is for 24 in
// all.
TEST_F(Adapter, CarriesPacketsUpToTheMtuOnBothChannels) {
  auto& client = Connect(StartServer().Port);
  std::vector<std::string> packets;
  std::vector<Channel> channels;
  for (const auto channel : {Channel::Reliable, Channel::Unreliable, Channel{5}}) {
    for (const std::size_t size : {0, 1197, 1198, 1200}) {
      client.Send(packets.emplace_back(size, 'x'), channel);
      _server.Send(packets.back(), channel, 0);
      // The receiver sees the fallback channel, not the 5 that was asked for.
      channels.push_back(channel == Channel{5} ? Channel::Reliable : channel);
    }
  }
  ASSERT_TRUE(TickUntil([&] { return client.Received.size() + _server.Received.size() == 2 * packets.size(); }));
  for (const auto& side : _sides) {
    // Vector equality checks the order as well, across reliable and unreliable packets together.
    EXPECT_EQ(side.Received, packets);
    EXPECT_EQ(side.Channels, channels);
    EXPECT_THAT(side.States, ElementsAre(Starting, Started));
  }
  // Four sizes sent on channel 5 by two sides give eight warnings, one for each send.
  EXPECT_EQ(_log, std::vector<std::string>(8, "Channel 5 is out of range. Defaulting to reliable."));
}

// Ids count up while the server runs and are not reused: with 0 and 1 given out and 0 dropped, the
// next client is 2. Starting the server again begins at 0.
TEST_F(Adapter, NumbersClientsAfreshAfterEachStart) {
  const auto port = StartServer().Port;
  auto& first = Connect(port);
  auto& second = Connect(port, "127.0.0.1");
  _server.Send("all");
  ASSERT_TRUE(TickUntil([&] { return !first.Received.empty() && !second.Received.empty(); }));
  EXPECT_THAT(_server.Transport.ConnectionAddress(1), testing::StartsWith("127.0.0.1:"));

  EXPECT_TRUE(_server.Transport.StopRemoteConnection(0, false));
  ASSERT_TRUE(TickUntil([&] { return first.States.back() == Stopped; }));
  EXPECT_THAT(first.States, ElementsAre(Starting, Started, Stopping, Stopped));
  EXPECT_FALSE(_server.Transport.StopRemoteConnection(0, false));
  EXPECT_EQ(_server.Transport.ConnectionAddress(0), "");
  Connect(port);
  // This starts a server that is already running, which shows in States as Stopped and then
  // Starting, without a Stopping. The clients still connected get no "-" entry. The new port is
  // taken from the result, since the bound port may differ this time.
  Connect(StartServer().Port);

  EXPECT_THAT(_server.Remotes, ElementsAre("+0", "+1", "-0", "+2", "+0"));
  EXPECT_THAT(_server.States, ElementsAre(Starting, Started, Stopped, Starting, Started));
  EXPECT_THAT(_log, ElementsAre("Connection Id 0 was not found."));
}

TEST_F(Adapter, ReachesAServerOverIPv6) {
  // The IPv4 port is held, so the server starts on its IPv6 bind address alone.
  const Platform::UdpSocket taken({IpAddress::LoopbackV4(), 0});
  const auto port = taken.LocalEndPoint().Port;
  _server.Transport.SetPort(port);
  _server.Transport.SetBindAddress("::1", AddressType::IPv6);
  StartServer();
  // One bound endpoint is enough for a start to succeed.
  ASSERT_THAT(_server.States, ElementsAre(Starting, Started));

  Connect(port, "::1").Send("hello");
  EXPECT_TRUE(TickUntil([&] { return !_server.Received.empty(); }));
  EXPECT_THAT(_server.Transport.ConnectionAddress(0), testing::StartsWith("[::1]:"));
}

// Each of the three starts fails for its own reason, goes from Starting straight to Stopped, and
// logs one line. The bad IPv6 address is still set during the third start, whose line must
// nevertheless name the IPv4 one.
TEST_F(Adapter, AServerThatCannotStartSaysWhyAndStops) {
  const Platform::UdpSocket taken({IpAddress::LoopbackV4(), 0});
  _server.Transport.SetPort(taken.LocalEndPoint().Port);
  StartServer();
  _server.Transport.SetBindAddress("six", AddressType::IPv6);
  StartServer();
  _server.Transport.SetBindAddress("four", AddressType::IPv4);
  StartServer();

  EXPECT_THAT(_server.States, ElementsAre(Starting, Stopped, Starting, Stopped, Starting, Stopped));
  EXPECT_THAT(_log, ElementsAre("Server failed to start: Failed to bind any configured endpoints.",
                                HasSubstr("IPv6 bind address six failed to parse."),
                                HasSubstr("IPv4 bind address four failed to parse.")));
}

TEST_F(Adapter, AStartThatAStopOvertakesIsNeverReportedStarted) {
  // StartClient is not used here because it ticks, and the stop has to come before any tick. The
  // second stop finds nothing left to stop, and the tick afterwards must not bring a late Started.
  auto& client = _sides.emplace_back(Role::Client);
  client.Transport.SetPort(StartServer().Port);
  client.Transport.StartConnection(Role::Client);
  EXPECT_TRUE(client.Transport.StopConnection(Role::Client));
  EXPECT_FALSE(client.Transport.StopConnection(Role::Client));
  Tick();
  EXPECT_THAT(client.States, ElementsAre(Starting, Stopping, Stopped));
}

// The empty address is quoted in the message, which is why it ends in ": .". The second log line
// comes from asking for an address on a server that was never started.
TEST_F(Adapter, AClientWhoseServerHasNoAddressSaysSoAndStops) {
  auto& client = StartClient(7770, "");
  Tick();
  EXPECT_THAT(client.States, ElementsAre(Starting, Stopped));
  EXPECT_EQ(_server.Transport.ConnectionAddress(0), "");
  EXPECT_THAT(_log, ElementsAre("Could not resolve server address: .", "Server socket is not started."));
}

TEST_F(Adapter, ABurstEachWaySurvivesLossWithinThePeersLimits) {
  const auto lose = [random = std::mt19937(1)](ByteView datagram, bool) mutable {
    // Drops 5 in 100 draws. The bool becomes the relay's number of copies, 0 or 1. Handshakes are
    // let through without a draw. The seed fixes the draws, but which datagram meets which draw
    // still depends on timing.
    return Is(PacketType::Handshake, datagram) || random() % 100 >= 5;
  };
  const Relay relay(StartServer(), lose);
  auto& client = Connect(relay.Port());
  std::vector<std::string> burst;
  for (int number = 0; number < 2000; ++number) {
    // Pads the number to 1200 characters, so each payload has that size and still differs from the
    // others.
    client.Send(burst.emplace_back(fmt::format("{:1200}", number)));
    _server.Send(burst.back());
  }

  // Nothing softens a violation, so any would end the connection.
  const auto arrived = [&] { return client.Received.size() + _server.Received.size() == 2 * burst.size(); };
  // A second remote entry or a third client state means the connection has ended, so the wait
  // stops there instead of running for 180 seconds. The result is ignored because the checks below
  // tell which of these happened.
  TickUntil([&] { return arrived() || _server.Remotes.size() > 1 || client.States.size() > 2; }, 180s);
  EXPECT_THAT(_server.Remotes, ElementsAre("+0"));
  EXPECT_THAT(client.States, ElementsAre(Starting, Started));
  // Compared inside EXPECT_TRUE so that a failure does not print thousands of long packets.
  EXPECT_TRUE(client.Received == burst && _server.Received == burst);
  EXPECT_THAT(_log, IsEmpty());
}

TEST_F(Adapter, NeverRunsFurtherAheadOfALostPacketThanThePeerParks) {
  const Relay relay(StartServer(), [losses = 0](ByteView datagram, bool) mutable {
    const bool isFirst = Is(PacketType::Reliable, datagram) && PacketHeader::Read(datagram).Sequence == 0;
    // The first reliable packet is lost three times: losses becomes 1, 2 and 3, and the fourth
    // copy passes. Meanwhile 99 later packets wait behind it, and all 100 must still arrive.
    return !isFirst || ++losses > 3;
  });
  auto& client = Connect(relay.Port());
  for (int count = 0; count < 100; ++count) client.Send("x");
  EXPECT_TRUE(TickUntil([&] { return _server.Received.size() == 100; }));
}

TEST_F(Adapter, ClosesAConnectionRatherThanSkipAReliablePacket) {
  const auto port = StartServer().Port;
  auto& flooded = Connect(port);
  // The bound is inclusive, so this queues one packet more than the limit, with no tick in between
  // to drain the queue.
  for (std::size_t count = 0; count <= PacedSender::MaximumHeldPackets; ++count) _server.Send("x");
  ASSERT_TRUE(TickUntil([&] { return flooded.States.back() == Stopped; }));

  auto& refused = Connect(port);
  // With no pending packets allowed, the next reliable send is refused at once. The unreliable one
  // after it must not arrive either, which the empty Received checks.
  refused.Transport.Config().Reliable.MaximumPending = 0;
  refused.Send("refused");
  refused.Send("after", Channel::Unreliable);
  ASSERT_TRUE(TickUntil([&] { return _server.Remotes.back() == "-1"; }));

  EXPECT_THAT(refused.States, ElementsAre(Starting, Started, Stopping, Stopped));
  EXPECT_THAT(_server.Received, IsEmpty());
  EXPECT_THAT(_log, ElementsAre(HasSubstr("More than 4096 packets"), HasSubstr("backpressure")));
}

TEST_F(Adapter, TheClientIgnoresStrangersAndCopiesOfTheServersHandshake) {
  // Each handshake from the server reaches the client twice, and everything else once.
  const Relay relay(StartServer(), [](ByteView datagram, bool toClient) {
    return toClient && Is(PacketType::Handshake, datagram) ? 2 : 1;
  });
  auto& client = Connect(relay.Port());
  Platform::UdpSocket stranger({IpAddress::LoopbackV4(), 0});
  // A handshake, its replay, a payload, a disconnect, a violation, and a datagram from the blacklist.
  for (const std::vector<std::uint8_t>& datagram :
       {std::vector<std::uint8_t>{3, 1, 2, 3, 4}, {3, 1, 2, 3, 4}, {0, 'x'}, {5}, {200}, {4}}) {
    // Goes straight to the client's own address, which the relay has learnt by now because Connect
    // has already made the client send.
    stranger.SendTo(datagram, relay.Client());
  }
  _server.Send("genuine");

  ASSERT_TRUE(TickUntil([&] { return !client.Received.empty(); }));
  EXPECT_THAT(client.Received, ElementsAre("genuine"));
  EXPECT_THAT(client.States, ElementsAre(Starting, Started));
  EXPECT_THAT(_log, IsEmpty());
}

TEST_F(Adapter, TheClientHoldsItsPacketsUntilTheServersHandshakeArrives) {
  // These three are used by the rule on the relay's thread, so they are declared before the relay
  // and outlive it. The flag and the counter are atomic for the same reason.
  const Platform::Promise<std::vector<std::uint8_t>> withheld;
  std::atomic<bool> isReleased = false;
  std::atomic<int> sentEarly = 0;
  Relay relay(StartServer(), [&](ByteView datagram, bool toClient) {
    if (!toClient && Is(PacketType::Reliable, datagram) && !isReleased) ++sentEarly;
    if (!toClient || !Is(PacketType::Handshake, datagram)) return true;
    withheld.Settle(std::vector(datagram.begin(), datagram.end()));
    return false;
  });
  auto& client = Connect(relay.Port());
  client.Send("early");
  Tick();
  // The relay keeps order, so once this has come through it has seen whatever the client sent before.
  _server.Send("marker", Channel::Unreliable);
  ASSERT_TRUE(TickUntil([&] { return !client.Received.empty(); }));
  EXPECT_EQ(sentEarly, 0);
  // The client already reports Started while the handshake is withheld; only its own packets wait.
  EXPECT_THAT(client.States, ElementsAre(Starting, Started));

  isReleased = true;
  // Delivers the withheld handshake by hand, after which "early" has to reach the server.
  relay.SendToClient(withheld.GetFuture().Get());
  EXPECT_TRUE(TickUntil([&] { return !_server.Received.empty(); }));
}

TEST_F(Adapter, AClientThatArrivesInTheMiddleOfATickIsAnnouncedBeforeItsData) {
  const auto server = StartServer();
  Platform::UdpSocket late({IpAddress::LoopbackV4(), 0});
  // Runs inside the server's pump, so the late client arrives and is answered while that tick is
  // still under way.
  const auto arrive = _server.Transport.RemoteStateChanged.Subscribe([&](const auto& change) {
    // The late client's own announcement calls this handler again, and must not send everything a
    // second time.
    if (change.ConnectionId != 0) return;
    std::array<std::uint8_t, 16> answer;
    late.SendTo(std::vector<std::uint8_t>{3, 1, 2, 3, 4}, server);
    late.SendTo(std::vector<std::uint8_t>{1, 0, 0, 'x'}, server);
    late.SendTo(std::vector<std::uint8_t>{1, 1, 0, 'y'}, server);
    // The handshake and two acknowledgements: by the second, the first payload has been handed over.
    for (int count = 0; count < 3; ++count) late.Receive(answer);
  });
  const auto check = _server.Transport.ServerReceived.Subscribe(
      [&](const auto&) { EXPECT_THAT(_server.Remotes, ElementsAre("+0", "+1")); });
  Connect(server.Port);
  // The ordinary client sends no payload, so both of these come from the late one.
  EXPECT_TRUE(TickUntil([&] { return _server.Received.size() == 2; }));
}

TEST(AdapterSettings, AreKeptWithinTheirRanges) {
  Ravlin transport;
  // The timeout is set for one role and read for the other, so both share one value. The top of
  // the range, 4294967.295 seconds, is 4294967295 milliseconds, the largest unsigned 32-bit
  // number.
  for (const auto& [set, read] : {std::pair{-2.0, 0.0}, {7.5, 7.5}, {1e12, 4294967.295}}) {
    transport.SetTimeoutSeconds(set, Role::Client);
    EXPECT_DOUBLE_EQ(transport.TimeoutSeconds(Role::Server), read);
  }
  transport.SetMaximumClients(2147483647);
  EXPECT_EQ(transport.MaximumClients(), 2147483646);
}

// Leaving the option out is fine, but naming it without a value, or with an unknown one, is a
// usage error.
TEST(TransportChoice, IsRavlinUnlessTheStockOneIsNamed) {
  const auto read = [](std::vector<std::string> arguments) { return Mirabo::ReadTransportChoice(arguments); };
  EXPECT_EQ(read({}), Mirabo::TransportChoice::Ravlin);
  EXPECT_EQ(read({"-transport", "stock"}), Mirabo::TransportChoice::Stock);
  EXPECT_THROW(read({"-transport"}), Platform::UsageError);
  EXPECT_THROW(read({"-transport", "pigeon"}), Platform::UsageError);
}

}  // namespace
}  // namespace RavlinSocket::Adapter
