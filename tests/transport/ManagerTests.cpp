/*
 * Checks whole exchanges between managers: payloads of each kind, disconnects, time-outs, kicks,
 * reconnects, punching and sockets of both address families. A typical test builds its Peers,
 * connects them, sends, and then waits on the other side's Log, since arrival and closure are
 * reported asynchronously. Where time matters, the Peers share a ManualClock, which moves only
 * when the test advances it. RawPeer stands in for a partner that stays silent or sends single
 * datagrams of its own. The parameterised tests run once for each address family; the plain tests
 * at the end choose their addresses themselves.
 */
#include <gmock/gmock.h>

#include "tests/transport/Peers.h"

namespace RavlinSocket::Testing {
namespace {

using Platform::AsBytes;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Two managers on real loopback sockets, over IPv4 or IPv6.
class TwoManagers : public testing::TestWithParam<bool> {
 protected:
  // Builds a new config at each call, so that one side can be changed without the other. Port 0
  // lets the system choose, and a fixed port serves a peer that must come back on the same
  // endpoint.
  std::shared_ptr<RavlinConfig> Own(std::uint16_t port = 0) {
    auto config = Settings(_address, port);
    config->MaximumSegments = 10;
    return config;
  }

  const Platform::IpAddress _address = OwnAddress(GetParam());
};

// The empty first argument leaves the suite without a prefix, and the last one names the two runs
// by address family instead of by number.
INSTANTIATE_TEST_SUITE_P(, TwoManagers, testing::Bool(), [](const auto& info) { return info.param ? "IPv6" : "IPv4"; });

TEST_P(TwoManagers, CarryReliableUnreliableAndSegmentedPayloads) {
  Peer server(Own()), client(Own());
  const auto connection = Connect(client, server);
  EXPECT_EQ(connection->RemoteEndPoint(), server.Local());

  // Both exceed the 1197 bytes that fit in one packet and need three segments each, well within
  // the ten allowed.
  const std::string large(3000, 'L'), largeUnreliable(2500, 'U');
  for (const std::string_view text : {"one", "two"}) client.Manager.SendAsync(connection, AsBytes(text), true).Get();
  client.Manager.SendAsync(connection, AsBytes(large), true).Get();
  client.Manager.SendAsync(connection, AsBytes("three"), true).Get();
  client.Manager.SendAsync(connection, AsBytes("loose"), false).Get();
  client.Manager.SendAsync(connection, AsBytes(largeUnreliable), false).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 4 && server.Log.Unreliable().size() == 2; }));
  // "three" was sent after the segmented message and must come out behind it, so a message in
  // segments keeps its place in the order.
  EXPECT_THAT(server.Log.Reliable(), ElementsAre("one", "two", large, "three"));
  EXPECT_THAT(server.Log.Unreliable(), ElementsAre("loose", largeUnreliable));

  const auto back = server.Log.Established().front();
  server.Manager.SendAsync(back, AsBytes("back"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return client.Log.Reliable() == std::vector<std::string>{"back"}; }));
  // Arrival does not show that the acknowledgements came back; empty pending lists on both sides
  // do.
  EXPECT_TRUE(
      WaitUntil([&] { return connection->Reliable.PendingCount() == 0 && back->Reliable.PendingCount() == 0; }));
  EXPECT_THAT(server.Log.Violations(), IsEmpty());
}

TEST_P(TwoManagers, DisconnectClosesBothSidesAndTheServerHearsAPeerDisconnect) {
  Peer server(Own()), client(Own());
  const auto connection = Connect(client, server);
  client.Manager.DisconnectAsync(connection).Get();

  EXPECT_EQ(connection->State(), ConnectionState::Disconnected);
  EXPECT_THAT(client.Log.Closed(), ElementsAre(connection));
  // The client is done once its future is, but the server learns of the disconnect from a datagram
  // and has to be waited for. The checks after this rely on the server having closed and removed
  // the connection by the time it reports the violation.
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Violations().empty(); }));
  EXPECT_THAT(server.Log.Closed(), SizeIs(1));
  EXPECT_EQ(server.Manager.Connections().Count(), 0u);
  const auto violation = server.Log.Violations().front();
  EXPECT_EQ(violation.Reason, ViolationReason::PeerDisconnect);
  EXPECT_EQ(violation.PacketSize, 0u);
  EXPECT_FALSE(violation.Details);
}

TEST_P(TwoManagers, ASilentPeerTimesOutAfterKeepAlivesGoUnanswered) {
  const auto clock = std::make_shared<Platform::ManualClock>();
  auto config = Own();
  config->EnableTelemetry = true;
  Peer server(config, clock);
  auto client = std::make_unique<Peer>(Own(), clock);
  Connect(*client, server);
  // The client goes without a disconnect that the server would hear, as the reason Timeout instead
  // of PeerDisconnect confirms below.
  client.reset();

  // Silent for exactly the time-out is still alive, and gets a keep-alive.
  const auto sent = server.Manager.Telemetry().PacketsOut();
  clock->Advance(15s);
  // The outgoing packet proves that the server has looked at its connections at 15 s, so the empty
  // list of closures is a real result and not just an early one.
  ASSERT_TRUE(WaitUntil([&] { return server.Manager.Telemetry().PacketsOut() > sent; }));
  EXPECT_THAT(server.Log.Closed(), IsEmpty());
  // One millisecond more makes 15,001 ms of silence, which is past the limit.
  clock->Advance(1ms);
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Violations().empty(); }));
  EXPECT_THAT(server.Log.Closed(), SizeIs(1));
  const auto violation = server.Log.Violations().front();
  EXPECT_EQ(violation.Reason, ViolationReason::Timeout);
  EXPECT_FALSE(violation.HasConnection);
  EXPECT_EQ(server.Manager.Connections().Count(), 0u);
}

TEST_P(TwoManagers, AKickClosesTheOffenderWhoMayComeBackUnlessBlacklisted) {
  Peer server(Own()), client(Own());
  Connect(client, server);
  server.Log.Answer(ViolationAction::Kick);
  // A raw send goes out as it is, without a connection, and its first byte, 200, is a packet type
  // that the server does not know.
  client.Manager.SendRawAsync(server.Local(), std::vector<std::uint8_t>{200}).Get();
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Closed().size() == 1; }));
  EXPECT_EQ(server.Log.Violations().front().Reason, ViolationReason::UnknownPacket);
  EXPECT_EQ(server.Manager.Connections().Count(), 0u);

  // The kick removed the connection but did not bar the endpoint, so the same client gets through
  // with a new handshake.
  const auto again = client.Manager.ConnectAsync(server.Local()).Get();
  ASSERT_TRUE(WaitUntil([&] { return again->State() == ConnectionState::Connected; }));
  client.Manager.SendAsync(again, AsBytes("back"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable() == std::vector<std::string>{"back"}; }));
}

TEST_P(TwoManagers, APeerThatRestartsOnTheSameEndpointReconnects) {
  Peer server(Own());
  auto client = std::make_unique<Peer>(Own());
  const auto first = Connect(*client, server);
  client->Manager.SendAsync(first, AsBytes("before"), true).Get();
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 1; }));

  // The port has to be read while the client exists. Its socket must then be gone before the next
  // peer binds the same port, which makes the server see one and the same endpoint.
  const auto port = client->Local().Port;
  client.reset();
  Peer again(Own(port));
  const auto second = again.Manager.ConnectAsync(server.Local()).Get();
  ASSERT_TRUE(WaitUntil([&] { return second->State() == ConnectionState::Connected; }));
  again.Manager.SendAsync(second, AsBytes("after"), true).Get();

  ASSERT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 2; }));
  EXPECT_THAT(server.Log.Reliable(), ElementsAre("before", "after"));
  // The old connection was closed and the new one took its place: one closure, one connection
  // left.
  EXPECT_THAT(server.Log.Closed(), SizeIs(1));
  EXPECT_EQ(server.Manager.Connections().Count(), 1u);
}

TEST_P(TwoManagers, ADisconnectOfAReplacedRecordLeavesItsSuccessorAlone) {
  Peer server(Own()), client(Own());
  const auto old = Connect(client, server);
  // A second connect to the same endpoint puts a new record in place of the first, while the test
  // still holds the old one.
  const auto successor = client.Manager.ConnectAsync(server.Local()).Get();
  ASSERT_TRUE(WaitUntil([&] { return successor->State() == ConnectionState::Connected; }));

  // Both records name the same remote endpoint, so a disconnect that went by endpoint alone would
  // close the successor.
  client.Manager.DisconnectAsync(old).Get();
  EXPECT_EQ(client.Find(server.Local()), successor);
  client.Manager.SendAsync(successor, AsBytes("still here"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable() == std::vector<std::string>{"still here"}; }));
  EXPECT_EQ(server.Manager.Connections().Count(), 1u);
}

TEST_P(TwoManagers, PunchingReachesAnAnsweringPeerAndGivesUpOnASilentOne) {
  auto punching = Own();
  punching->NatTraversal.Mode = NatTraversalMode::FullCone;
  punching->NatTraversal.FullCone.DirectAttemptMilliseconds = 10;
  punching->NatTraversal.IntervalMilliseconds = 10;
  punching->NatTraversal.MaximumAttempts = 2;
  auto answering = Own();
  answering->NatTraversal.Mode = NatTraversalMode::FullCone;
  Peer server(answering), client(punching);
  Connect(client, server);

  RawPeer silent(_address);
  // The connect completes although nobody answers; that punching has failed is reported later,
  // through the log.
  client.Manager.ConnectAsync(silent.Local()).Get();
  ASSERT_TRUE(WaitUntil([&] { return !client.Log.Failed().empty(); }));
  const auto failure = client.Log.Failed().front();
  EXPECT_EQ(failure.Reason, ConnectionRejectedReason::NatTraversalFailed);
  EXPECT_FALSE(failure.Message);
  // The connect's handshake, then two attempts of three probes and a handshake.
  std::string kinds;
  while (const auto datagram = silent.Next(1s)) kinds += std::to_string(datagram->front());
  // Reads as 3, 8883, 8883, where 3 is a handshake and 8 a probe. The loop ends after a second of
  // silence, so nothing followed the last attempt.
  EXPECT_EQ(kinds, "388838883");
}

TEST_P(TwoManagers, AnswerProbesWithTokensAndTokensWithHandshakes) {
  const auto clock = std::make_shared<Platform::ManualClock>();
  auto config = Own();
  config->NatTraversal.Mode = NatTraversalMode::FullCone;
  Peer server(config, clock);
  RawPeer stranger(_address), neighbour(_address);

  // A token holds in the 30-second bucket in which it was made and in the next; this one is made 20 s into a bucket.
  clock->Advance(30s - clock->Now() % 30s + 20s);
  stranger.Send({8}, server.Local());
  const auto challenge = stranger.NextOf(PacketType::NatChallenge);
  ASSERT_TRUE(challenge);
  ASSERT_EQ(challenge->size(), 9u);

  // Another port of the same address is not the endpoint that the token was made for.
  clock->Advance(250ms);
  neighbour.Send(*challenge, server.Local());
  // A token that does not hold earns no handshake; what comes back is equal to the challenge that
  // was sent in.
  EXPECT_EQ(neighbour.Next(), challenge);

  // In the next bucket its maker still earns a handshake with it.
  clock->Advance(15s);
  stranger.Send({9, 1, 2, 3, 4, 5, 6, 7}, server.Local());  // 7 bytes: no answer
  stranger.Send(*challenge, server.Local());
  // The first datagram back is the handshake for the whole token, so the short one before it got
  // no answer.
  const auto answer = stranger.Next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->front(), 3);
  EXPECT_EQ(answer->size(), 5u);

  // Once that bucket is over too, only 40 s after it was made, the token is stale and goes back to its maker.
  clock->Advance(24750ms);
  stranger.Send(*challenge, server.Local());
  EXPECT_EQ(stranger.Next(), challenge);
}

TEST_P(TwoManagers, ADisabledResponderIgnoresProbesAndChallenges) {
  Peer server(Own());
  RawPeer stranger(_address);
  stranger.Send({8}, server.Local());
  stranger.Send({9, 1, 2, 3, 4, 5, 6, 7, 8}, server.Local());
  // The handshake serves as a marker: it is sent last and does get an answer, so if the first
  // datagram back is of type 3, the probe and the challenge were ignored.
  stranger.Send({3, 9, 9, 9, 9}, server.Local());
  const auto first = stranger.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->front(), 3);
}

TEST(OversizedUnreliablePayloads, FollowTheSegmentMode) {
  const std::string large(2500, 'U');
  const struct {
    UnreliableSegmentMode Mode;
    std::string Error;
    bool IsSentReliably;
  } cases[] = {
      {UnreliableSegmentMode::Disabled,
       "Unreliable payload (2500 bytes) exceeds the MTU-based limit (1197 bytes). "
       "Set UnreliableSegmentMode or reduce payload size.",
       false},
      {UnreliableSegmentMode::SegmentUnreliable, "", false},
      {UnreliableSegmentMode::SegmentReliable, "", true},
  };
  // Each mode gets its own config and peers, so no connection or log entry carries over from the
  // case before.
  for (const auto& [mode, error, isSentReliably] : cases) {
    auto config = Settings(OwnAddress(false));
    config->MaximumSegments = 10;
    config->UnreliableSegmentMode = mode;
    Peer server(config), client(config);
    std::vector<bool> sent;
    // Subscribed before the connect, so the single entry expected later also shows that handshakes
    // are not reported here.
    const auto reported = client.Manager.PacketSent.Subscribe(
        [&](const PacketSentEventArgs& packet) { sent.push_back(packet.IsReliable); });
    const auto connection = Connect(client, server);

    const auto sending = client.Manager.SendAsync(connection, AsBytes(large), false);
    if (!error.empty()) {
      EXPECT_EQ(Platform::ErrorText(sending.Error()), error);
      // A refused payload must not be reported as sent either.
      EXPECT_THAT(sent, IsEmpty());
      continue;
    }
    // Read without waiting for the future, so the event must come before SendAsync returns. There
    // is one entry for the whole message, not one for each of its three segments, and it tells how
    // the message really went, not how it was asked for.
    EXPECT_THAT(sent, ElementsAre(isSentReliably));
    const auto arrived = [&] { return isSentReliably ? server.Log.Reliable() : server.Log.Unreliable(); };
    EXPECT_TRUE(WaitUntil([&] { return arrived() == std::vector{large}; }));
  }
}

TEST(DualStack, AnIpv6WildcardStandsBesideAnIpv4SocketOnOnePort) {
  std::uint16_t port = 0;
  {
    // Binds to port 0 to learn a free port. The inner scope ends the probe before the server binds
    // that port itself.
    Platform::UdpSocket probe({Platform::IpAddress::AnyV6(), 0});
    port = probe.LocalEndPoint().Port;
  }
  auto config = Settings(Platform::IpAddress::AnyV4(), port);
  config->BindEndPoints.push_back({Platform::IpAddress::AnyV6(), port});
  Peer server(config);
  // A failed bind does not stop the manager as long as another endpoint works, so it would go
  // unnoticed without this check.
  ASSERT_THAT(server.Log.Failed(), IsEmpty());
  ASSERT_THAT(server.Manager.LocalEndPoints(), SizeIs(2));

  // A wildcard answers from the primary loopback address, so the client must be there to recognise the answer.
  Peer overV4(Settings(Platform::IpAddress::LoopbackV4())), overV6(Settings(OwnAddress(true)));
  overV4.Manager.ConnectAsync({Platform::IpAddress::LoopbackV4(), port}).Get();
  overV6.Manager.ConnectAsync({Platform::IpAddress::LoopbackV6(), port}).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Established().size() == 2; }));
  EXPECT_EQ(server.Manager.Connections().Count(), 2u);
}

TEST(DualStack, ALoneDualStackSocketReachesAnIpv4Target) {
  Peer server(Settings(OwnAddress(false)));
  // Its one socket is IPv6, so the IPv4 target has to be reached through an IPv4-mapped address,
  // and the answer from that address has to be matched to the same connection.
  Peer client(Settings(Platform::IpAddress::AnyV6()));
  const auto connection = client.Manager.ConnectAsync(server.Local()).Get();
  ASSERT_TRUE(WaitUntil([&] { return connection->State() == ConnectionState::Connected; }));
  client.Manager.SendAsync(connection, AsBytes("mapped"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable() == std::vector<std::string>{"mapped"}; }));
}

}  // namespace
}  // namespace RavlinSocket::Testing
