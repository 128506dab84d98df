/*
 * Plays bad peers against a running manager over loopback and checks what it reports and does
 * about them. A raw peer shakes hands and sends its datagrams, then the test waits on the server's
 * journal for the violation, closing or refusal that follows. The parameterised suite runs each
 * attack with the manager's own choice of action and with answers from the handler, while an
 * ordinary client shows that others are unaffected. Other tests cover unanswered messages, refused
 * handshakes and unknown packet types. Where timing decides the outcome, a manual clock moves only
 * when the test advances it.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/transport/Peers.h"

namespace RavlinSocket::Testing {
namespace {

using Platform::AsBytes;
using testing::IsEmpty;

struct Attack {
  // Becomes the end of the test's name, so it has to be unique, not empty and made of plain
  // letters and digits.
  std::string Name;
  /// What the attacker sends once it has a connection.
  std::vector<std::vector<std::uint8_t>> Datagrams;
  ViolationReason Reason;
  // Empty when the report comes without a text.
  std::optional<std::string> Details;
  // Length of the one datagram that sets off the report, header included, so 1 for the flood.
  std::size_t PacketSize;
};

std::vector<std::vector<std::uint8_t>> Repeated(const std::vector<std::uint8_t>& datagram, int times) {
  return std::vector(static_cast<std::size_t>(times), datagram);
}

// The header bytes explain several rows. Type 1 needs three bytes and gets two; type 7 needs seven
// and lacks the last, the segment count. The mismatched segments share id 9 but declare 3 and then
// 4 segments. The oversized assembly is judged by its declared count of 5, before the other
// segments are sent.
const Attack Attacks[] = {
    {"Truncated", {{1, 0}}, ViolationReason::Malformed, "Header parse failure", 2},
    {"TruncatedSegment", {{7, 5, 0, 7, 0, 0}}, ViolationReason::Malformed, "Header parse failure", 6},
    {"Oversized", {std::vector<std::uint8_t>(1401)}, ViolationReason::Oversized, "Oversized", 1401},
    {"UnknownType", {{200, 1}}, ViolationReason::UnknownPacket, std::nullopt, 2},
    // Twice the limit: the window restarts once, at the first visit, which may fall within the flood.
    {"Flood", Repeated({4}, 1001), ViolationReason::RateLimitExceeded, "RateLimited", 1},
    {"MismatchedSegment",
     {{6, 9, 0, 0, 3, 'a'}, {6, 9, 0, 1, 4, 'b'}},
     ViolationReason::Malformed,
     "Segment resent with mismatched segment count or reliability flag.",
     6},
    {"OversizedAssembly",
     {{6, 9, 0, 0, 5, 'a'}},
     ViolationReason::Oversized,
     "Declared segment assembly size exceeds MaximumReassembledPacketSize.",
     6},
};

/// A server with one well-behaved client, and a stranger that misbehaves. The clock stands still, so the rate window
/// never restarts and nobody times out.
class Misbehaviour : public testing::TestWithParam<Attack> {
 protected:
  Misbehaviour() {
    auto config = Settings(_address);
    // More than any count the attacks declare, so those are judged by size or contradiction and
    // not by this limit.
    config->MaximumSegments = 10;
    // Four whole datagrams, so that only a declared count of five or more is too large.
    config->Security.MaximumReassembledPacketSize = 4 * config->MaximumTransmissionUnit;
    _server = std::make_unique<Peer>(config, _clock);
    _client = std::make_unique<Peer>(Settings(_address), _clock);
    _connection = Connect(*_client, *_server);
  }

  /// The well-behaved pair still talks both ways.
  void ExpectUnharmed() {
    // Whole lists are compared below, so this can run just once per fixture: a second call would
    // find "still" twice.
    _client->Manager.SendAsync(_connection, AsBytes("still"), true).Get();
    // The first established connection is the ordinary client's, because the constructor connects
    // it before a test brings in an attacker.
    _server->Manager.SendAsync(_server->Log.Established().front(), AsBytes("fine"), true).Get();
    EXPECT_TRUE(WaitUntil([&] { return _server->Log.Reliable() == std::vector<std::string>{"still"}; }));
    EXPECT_TRUE(WaitUntil([&] { return _client->Log.Reliable() == std::vector<std::string>{"fine"}; }));
    EXPECT_EQ(_connection->State(), ConnectionState::Connected);
  }

  const std::shared_ptr<Platform::ManualClock> _clock = std::make_shared<Platform::ManualClock>();
  // Server, client and attacker share this address and differ by port alone, so punishing the
  // attacker must not go by address.
  const Platform::IpAddress _address = OwnAddress(false);
  std::unique_ptr<Peer> _server, _client;
  ConnectionPtr _connection;
};

INSTANTIATE_TEST_SUITE_P(, Misbehaviour, testing::ValuesIn(Attacks), [](const auto& info) { return info.param.Name; });

TEST_P(Misbehaviour, IsReportedKickedAndBlacklistedByDefault) {
  const auto& attack = GetParam();
  RawPeer attacker(_address);
  // The handshake comes first so that the violation can be tied to a connection, which is checked
  // below.
  attacker.Handshake(_server->Local());
  for (const auto& datagram : attack.Datagrams) attacker.Send(datagram, _server->Local());

  ASSERT_TRUE(WaitUntil([&] { return !_server->Log.Violations().empty(); }));
  const auto violation = _server->Log.Violations().front();
  EXPECT_EQ(violation.Reason, attack.Reason);
  EXPECT_EQ(violation.Details, attack.Details);
  EXPECT_EQ(violation.PacketSize, attack.PacketSize);
  EXPECT_TRUE(violation.HasConnection);
  EXPECT_NE(violation.Signature, UnsetSignature);
  // Exactly one closing: the attacker's, with the ordinary client still connected.
  EXPECT_TRUE(WaitUntil([&] { return _server->Log.Closed().size() == 1; }));
  EXPECT_FALSE(_server->Find(attacker.Local()));

  // These bytes differ from the first handshake's, so the refusal cannot be put down to replay
  // protection.
  attacker.Send({3, 4, 4, 4, 4}, _server->Local());
  ASSERT_TRUE(WaitUntil([&] { return !_server->Log.Failed().empty(); }));
  EXPECT_EQ(_server->Log.Failed().front().Reason, ConnectionRejectedReason::Blacklisted);

  // The blacklist lasts until the application lifts it.
  EXPECT_TRUE(_server->Manager.Security().RemoveFromBlacklist(violation.Signature));
  // The first removal found the entry and this one does not, which shows that one call lifts it
  // completely.
  EXPECT_FALSE(_server->Manager.Security().RemoveFromBlacklist(violation.Signature));
  attacker.Send({3, 6, 6, 6, 6}, _server->Local());
  // Handshake already took the first answer out of the queue, so this one answers the new attempt.
  EXPECT_TRUE(attacker.NextOf(PacketType::Handshake));
  ExpectUnharmed();
}

TEST_P(Misbehaviour, IsOnlyKickedOrLetPassWhenTheHandlerSaysSo) {
  for (const auto answer : {ViolationAction::Kick, ViolationAction::Drop}) {
    _server->Log.Answer(answer);
    RawPeer attacker(_address);
    attacker.Handshake(_server->Local());
    // The journal keeps the violations of the previous round, so the test waits for growth and not
    // merely for an entry.
    const auto before = _server->Log.Violations().size();
    for (const auto& datagram : GetParam().Datagrams) attacker.Send(datagram, _server->Local());
    // The journal records a violation before its handler returns, so the action may still be to
    // come when this wait ends. That is why the kick is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return _server->Log.Violations().size() > before; }));

    if (answer == ViolationAction::Drop) {
      EXPECT_TRUE(_server->Find(attacker.Local()));
      continue;
    }
    // Kicked, but not blacklisted: a new handshake gets an answer.
    EXPECT_TRUE(WaitUntil([&] { return !_server->Find(attacker.Local()); }));
    attacker.Send({3, 5, 5, 5, 5}, _server->Local());
    EXPECT_TRUE(attacker.NextOf(PacketType::Handshake));
  }
  // Neither answer may leave a blacklist entry behind, so no handshake in either round was
  // refused.
  EXPECT_THAT(_server->Log.Failed(), IsEmpty());
  ExpectUnharmed();
}

TEST(Violations, AnAnswerOutsideTheKnownActionsKicksAndBlacklists) {
  Peer server(Settings(OwnAddress(false)));
  // The cast makes a value that names no action, as a faulty handler might return.
  server.Log.Answer(static_cast<ViolationAction>(-1));
  RawPeer attacker(server.Local().Address);
  attacker.Handshake(server.Local());
  attacker.Send({200}, server.Local());
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Closed().size() == 1; }));
  attacker.Send({3, 4, 4, 4, 4}, server.Local());
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Failed().empty(); }));
  EXPECT_EQ(server.Log.Failed().front().Reason, ConnectionRejectedReason::Blacklisted);
}

TEST(Violations, AMessageNeverAcknowledgedIsResentTenTimesThenCostsTheConnection) {
  const auto clock = std::make_shared<Platform::ManualClock>();
  auto config = Settings(OwnAddress(false));
  // The test reads its counters from the telemetry.
  config->EnableTelemetry = true;
  // Answered each time, a keep-alive goes out every half resend interval. It marks on the wire a visit that has
  // weighed the message at that time, for whatever the visit resends comes right behind it.
  config->Connection.KeepAliveIntervalMilliseconds = 125;
  Peer sender(config, clock);
  RawPeer deaf(sender.Local().Address);
  deaf.Handshake(sender.Local());
  ASSERT_TRUE(WaitUntil([&] { return !sender.Log.Established().empty(); }));
  sender.Manager.SendAsync(sender.Log.Established().front(), AsBytes("lost"), true).Get();
  const auto message = Reliable(0, "lost");
  // Next and not NextOf, here and below, so that any datagram out of turn fails the test.
  ASSERT_EQ(deaf.Next(), message);

  const auto& figures = sender.Manager.Telemetry();
  const std::vector<std::uint8_t> keepAlive{static_cast<std::uint8_t>(PacketType::KeepAlive)};
  // Each step is 125 ms and the message is due every second one: step 2, at 250 ms, brings the
  // first resend and step 20, at 2500 ms, the tenth. Step 21 brings only a keep-alive.
  for (int half = 1; half <= 21; ++half) {
    clock->Advance(125ms);
    ASSERT_EQ(deaf.Next(), keepAlive) << half;
    if (half % 2 == 0) {
      ASSERT_EQ(deaf.Next(), message) << half;
      EXPECT_EQ(figures.ReliableResends(), half / 2);
    }
    // Read before sending; otherwise the answer might already be counted and the wait below would
    // never see a rise.
    const auto heard = figures.PacketsIn();
    deaf.Send(keepAlive, sender.Local());
    // The clock may not move on before the answer has been taken in, since the next keep-alive
    // depends on it.
    ASSERT_TRUE(WaitUntil([&] { return figures.PacketsIn() > heard; }));
  }

  // A quarter of a second after the tenth resend, the connection goes instead of an eleventh.
  clock->Advance(125ms);
  ASSERT_EQ(deaf.Next(), keepAlive);
  // The clock stands at 2750 ms after the message was sent, when an eleventh resend would be due.
  ASSERT_TRUE(WaitUntil([&] { return sender.Log.Closed().size() == 1; }));
  const auto violations = sender.Log.Violations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(violations.front().Reason, ViolationReason::ReliableExhausted);
  EXPECT_EQ(violations.front().Details, "Connection exceeded the maximum reliable packet retry limit.");
  EXPECT_TRUE(violations.front().HasConnection);
  EXPECT_EQ(sender.Manager.Connections().Count(), 0u);
  EXPECT_EQ(figures.ReliableResends(), 10);
  // A message counts as lost once, however often it was resent.
  EXPECT_EQ(figures.PacketsLost(), 1);
}

TEST(Handshakes, AReplayIsRefusedUnlessReplayProtectionIsOff) {
  for (const bool isProtected : {true, false}) {
    auto config = Settings(OwnAddress(false));
    config->Security.DisableHandshakeReplayProtection = !isProtected;
    Peer server(config);
    RawPeer peer(server.Local().Address);
    peer.Handshake(server.Local(), 9);
    // Byte for byte what Handshake has just sent with nonce 9, and from the same end point.
    peer.Send({3, 9, 2, 3, 4}, server.Local());
    if (isProtected) {
      ASSERT_TRUE(WaitUntil([&] { return !server.Log.Failed().empty(); }));
      EXPECT_EQ(server.Log.Failed().front().Reason, ConnectionRejectedReason::SignatureRejected);
      EXPECT_EQ(server.Log.Failed().front().Message, "Handshake replay detected");
    } else {
      // The answer to the first handshake is already consumed, so this has to be a second one.
      EXPECT_TRUE(peer.NextOf(PacketType::Handshake));
      EXPECT_THAT(server.Log.Failed(), IsEmpty());
    }
  }
}

TEST(Handshakes, AFullServerRefusesNewcomersAndStillAnswersItsOwn) {
  auto config = Settings(OwnAddress(false));
  config->MaximumConcurrentConnections = 1;
  Peer server(config);
  RawPeer first(server.Local().Address), second(server.Local().Address);
  first.Handshake(server.Local(), 1);
  // Send and not Handshake, because no answer is expected here.
  second.Send({3, 2, 2, 2, 2}, server.Local());
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Failed().empty(); }));
  EXPECT_EQ(server.Log.Failed().front().Reason, ConnectionRejectedReason::ServerFull);
  EXPECT_EQ(server.Log.Failed().front().Message, "Connection limit reached");
  // A new nonce keeps replay protection out of it. The end point already holds the single place,
  // so it does not count as a newcomer.
  first.Handshake(server.Local(), 3);
}

TEST(Handshakes, AValidatorMayRefuseThem) {
  // Looks at the first byte after the packet type, which is the nonce in the handshakes of these
  // tests.
  struct Picky final : ISignatureValidator {
    bool Validate(const EndPoint&, std::uint64_t, ByteView handshakePayload) override {
      return handshakePayload.front() != 0xBA;
    }
  };
  auto config = Settings(OwnAddress(false));
  config->Security.SignatureValidator = std::make_shared<Picky>();
  Peer server(config);
  RawPeer peer(server.Local().Address);
  peer.Send({3, 0xBA, 2, 3, 4}, server.Local());
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Failed().empty(); }));
  EXPECT_EQ(server.Log.Failed().front().Reason, ConnectionRejectedReason::SignatureRejected);
  EXPECT_EQ(server.Log.Failed().front().Message, "Validator returned false");
  EXPECT_FALSE(server.Find(peer.Local()));
  // The same peer gets in with another nonce, so the validator's refusal did not blacklist it.
  peer.Handshake(server.Local(), 1);
}

TEST(UnknownPackets, GoToTheirHandlerWhenAllowedWhoseRefusalIsAViolation) {
  auto config = Settings(OwnAddress(false));
  config->Security.AllowUnknownPackets = true;
  Peer server(config);
  const auto handler = server.Manager.UnknownPacketReceived.Subscribe([](const EndPoint&, ByteView packet) {
    // The exception does not count as a refusal; it surfaces in the journal's errors, checked at
    // the end.
    if (packet.front() == 202) throw std::runtime_error("handler failed");
    return packet.front() == 200 ? FilterResult::Allowed : FilterResult::Oversized;
  });
  RawPeer peer(server.Local().Address);
  // Handled in the order sent: accepted, accepted because the handler failed, refused.
  peer.Send({200, 1}, server.Local());
  peer.Send({202}, server.Local());
  peer.Send({201, 1, 2}, server.Local());
  ASSERT_TRUE(WaitUntil([&] { return !server.Log.Violations().empty(); }));
  const auto violations = server.Log.Violations();
  // The refused packet came last, so once its violation is logged the two before it have been
  // handled without one.
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(violations.front().Reason, ViolationReason::UnknownPacket);
  // The text is the name of the filter result that the handler returned, while the reason stays
  // UnknownPacket.
  EXPECT_EQ(violations.front().Details, "Oversized");
  EXPECT_EQ(violations.front().PacketSize, 3u);
  EXPECT_THAT(server.Log.Errors(), testing::ElementsAre("handler failed"));
}

}  // namespace
}  // namespace RavlinSocket::Testing
