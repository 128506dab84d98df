/*
 * Drives managers through one-sided traffic, crossing and repeated handshakes, a restarted peer, a
 * full reorder buffer and a throwing handler, and checks that the messages still arrive once and
 * in order. Some tests pair two Peers; the others face one Peer with a RawPeer, which sends
 * hand-made datagrams and so picks its own sequence numbers, nonces and acknowledgements. What a
 * manager reports gathers in its Log, which the tests poll with WaitUntil before they compare,
 * because datagrams are handled asynchronously. Reliable numbers start at 0 on a new connection,
 * so a test that sends 1 first leaves a gap on purpose.
 */
#include <gmock/gmock.h>

#include <set>
#include <stdexcept>

#include "tests/transport/Peers.h"

namespace RavlinSocket::Testing {
namespace {

using Platform::AsBytes;
using testing::ElementsAre;
using testing::IsEmpty;

// Waits for each send to finish before it starts the next, so the messages get their sequence
// numbers in the order of the list.
void SendAll(Peer& from, const ConnectionPtr& connection, const std::vector<std::string>& texts) {
  for (const auto& text : texts) from.Manager.SendAsync(connection, AsBytes(text), true).Get();
}

TEST(IdleConnections, StayUpWhenOnlyOneSideHasSomethingToSay) {
  const auto clock = std::make_shared<Platform::ManualClock>();
  const auto address = OwnAddress(false);
  auto config = Settings(address);
  config->EnableTelemetry = true;
  Peer server(config, clock), client(config, clock);
  const auto connection = Connect(client, server);

  // The client streams, the server has nothing to say. Hearing the client each second, the server must still tell it
  // now and then that it is there, or the client would time out a healthy link.
  auto heardByClient = client.Manager.Telemetry().PacketsIn();
  // Sixty steps of one second cover four times the 15 seconds of silence after which a connection
  // with these settings times out.
  for (int second = 1; second <= 60; ++second) {
    clock->Advance(1s);
    client.Manager.SendAsync(connection, AsBytes("tick"), false).Get();
    // The server must have handled this tick before the clock moves on, or several simulated
    // seconds could pass between two packets that it hears.
    ASSERT_TRUE(WaitUntil([&] { return std::ssize(server.Log.Unreliable()) == second; }));
    // The check runs at seconds 5, 10 and so on up to 60, and each time asks for at least one new
    // packet since the check before.
    if (second % 5 != 0) continue;
    ASSERT_TRUE(WaitUntil([&] { return client.Manager.Telemetry().PacketsIn() > heardByClient; }, 5s)) << second;
    heardByClient = client.Manager.Telemetry().PacketsIn();
  }
  EXPECT_EQ(connection->State(), ConnectionState::Connected);
  EXPECT_THAT(client.Log.Closed(), IsEmpty());
  EXPECT_THAT(server.Log.Closed(), IsEmpty());
}

TEST(Handshakes, SettleWhenPunchingOverlapsASlowDirectAnswer) {
  const auto address = OwnAddress(false);
  auto punching = Settings(address);
  punching->NatTraversal.Mode = NatTraversalMode::FullCone;
  // With 10 ms for the direct attempt, punching is under way long before an answer that is held
  // back for 100 ms.
  punching->NatTraversal.FullCone.DirectAttemptMilliseconds = 10;
  punching->NatTraversal.IntervalMilliseconds = 10;
  punching->NatTraversal.MaximumAttempts = 3;
  // The direct answer is slow, so punching starts and its handshakes cross the answer.
  auto answering = Settings(address);
  answering->NatTraversal.Mode = NatTraversalMode::FullCone;
  answering->LatencySimulator.IsEnabled = true;
  answering->LatencySimulator.BaseLatencyMilliseconds = 100;
  Peer server(answering), client(punching);
  const auto connection = Connect(client, server);

  const auto there = Numbered("there", 20), back = Numbered("back", 20);
  SendAll(client, connection, there);
  // Waiting for at least 20 messages, not exactly 20, lets a surplus one through to the comparison
  // below, which then shows it.
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() >= there.size(); }));
  // Takes the newest connection, since a crossing handshake mistaken for a reconnect would have
  // added another. The count of 1 at the end rules that out.
  SendAll(server, server.Log.Established().back(), back);
  ASSERT_TRUE(WaitUntil([&] { return client.Log.Reliable().size() >= back.size(); }));

  EXPECT_EQ(server.Log.Reliable(), there);
  EXPECT_EQ(client.Log.Reliable(), back);
  EXPECT_THAT(client.Log.Closed(), IsEmpty());
  EXPECT_THAT(server.Log.Closed(), IsEmpty());
  EXPECT_EQ(server.Log.Established().size(), 1u);
}

TEST(Handshakes, EndWithAPeerThatAnswersEveryHandshakeItGets) {
  Peer server(Settings(OwnAddress(false)));
  RawPeer plain(server.Local().Address);
  // Such a peer takes every handshake of a connected partner for a reconnect, and answers it.
  plain.Send({3, 0, 0, 0, 0}, server.Local());
  int answered = 0;
  // Ends when no handshake comes for 500 ms. The cap of 50 stops the loop should the two sides go
  // on answering each other, and the changing second byte keeps each answer different from the one
  // before.
  for (; answered < 50 && plain.NextOf(PacketType::Handshake, 500ms); ++answered) {
    plain.Send({3, static_cast<std::uint8_t>(answered + 1), 7, 7, 7}, server.Local());
  }
  // A count of 50 would mean that the cap ended the exchange; below 10, the server fell silent by
  // itself.
  EXPECT_LT(answered, 10);

  // Both sides number from 0 again, and agree.
  const auto connection = server.Find(plain.Local());
  ASSERT_TRUE(connection);
  plain.Send(Reliable(0, "first"), server.Local());
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Reliable() == std::vector<std::string>{"first"}; }));
  server.Manager.SendAsync(connection, AsBytes("reply"), true).Get();
  EXPECT_EQ(plain.NextOf(PacketType::Reliable), Reliable(0, "reply"));
}

TEST(Handshakes, APlainPeerThatRestartsIsTakenBackAndNumbersFromZero) {
  Peer client(Settings(OwnAddress(false)));
  RawPeer plain(client.Local().Address);
  const auto connection = client.Manager.ConnectAsync(plain.Local()).Get();
  ASSERT_TRUE(plain.NextOf(PacketType::Handshake));
  // ConnectAsync finishes before the peer has answered. This reply is what takes the connection to
  // Connected.
  plain.Send({3, 10, 20, 30, 40}, client.Local());
  ASSERT_TRUE(WaitUntil([&] { return connection->State() == ConnectionState::Connected; }));
  plain.Send(Reliable(0, "first life"), client.Local());
  client.Manager.SendAsync(connection, AsBytes("to the first"), true).Get();
  EXPECT_EQ(plain.NextOf(PacketType::Reliable), Reliable(0, "to the first"));
  // Without this acknowledgement "to the first" would stay pending, and a resend of it could be
  // mistaken for the reliable packet expected from the second life.
  plain.Send(Ack(0), client.Local());
  ASSERT_TRUE(WaitUntil([&] { return connection->Reliable.PendingCount() == 0; }));

  // A restarted peer handshakes afresh from the same endpoint, with nonces that are merely random.
  plain.Send({3, 99, 98, 97, 96}, client.Local());
  EXPECT_TRUE(plain.NextOf(PacketType::Handshake));
  ASSERT_TRUE(WaitUntil([&] { return client.Log.Closed().size() == 1; }));
  // Number 0 was used in the first life already. It is delivered again, not dropped as a
  // duplicate, because the new handshake restarted the numbering.
  plain.Send(Reliable(0, "second life"), client.Local());
  ASSERT_TRUE(WaitUntil([&] { return client.Log.Reliable().size() == 2; }));
  EXPECT_THAT(client.Log.Reliable(), ElementsAre("first life", "second life"));
  // The pointer from before the restart still serves for sending, and its outgoing numbers are
  // back at 0 too.
  client.Manager.SendAsync(connection, AsBytes("to the second"), true).Get();
  EXPECT_EQ(plain.NextOf(PacketType::Reliable), Reliable(0, "to the second"));
}

TEST(ReorderBuffer, AcknowledgesOnlyWhatItDeliversParksOrHasSeen) {
  auto config = Settings(OwnAddress(false));
  config->Security.MaximumOutOfOrderReliablePackets = 2;
  // Without batching each acknowledgement is a datagram of its own, which the test can compare
  // whole.
  config->Reliable.AckBatchingEnabled = false;
  Peer server(config);
  // Ignoring the violation keeps the connection open, so that the refused message can be sent
  // again later.
  server.Log.Answer(ViolationAction::Ignore);
  RawPeer sender(server.Local().Address);
  sender.Handshake(server.Local());

  // Message 0 is held back, so 1 and 2 take the two places in the buffer and 3 is refused.
  for (const auto& [sequence, text] : {std::pair{1, "b"}, {2, "c"}, {3, "d"}}) {
    sender.Send(Reliable(sequence, text), server.Local());
  }
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Violations().size() == 1; }));
  const auto overflow = server.Log.Violations().front();
  EXPECT_EQ(overflow.Reason, ViolationReason::Oversized);
  EXPECT_EQ(overflow.Details, "Reorder buffer capacity exceeded.");
  EXPECT_EQ(overflow.PacketSize, 0u);

  sender.Send(Reliable(0, "a"), server.Local());
  std::set<std::vector<std::uint8_t>> acks;
  // The acknowledgements of 1 and 2 went out earlier, so reading up to that of 0 collects them
  // too. One for the refused 3 would land in the set as well and fail the comparison.
  while (!acks.contains(Ack(0))) {
    const auto ack = sender.NextOf(PacketType::Ack);
    ASSERT_TRUE(ack);
    acks.insert(*ack);
  }
  EXPECT_EQ(acks, (std::set{Ack(0), Ack(1), Ack(2)}));
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 3; }));

  // The refused message comes again, as its sender does with what it has not seen acknowledged; so do duplicates.
  sender.Send(Reliable(3, "d"), server.Local());
  EXPECT_EQ(sender.NextOf(PacketType::Ack), Ack(3));
  // Message 1 was delivered long ago. Its repeat is acknowledged, so that a sender would stop
  // resending it, but "b" appears once in the final list.
  sender.Send(Reliable(1, "b"), server.Local());
  EXPECT_EQ(sender.NextOf(PacketType::Ack), Ack(1));
  sender.Send(Reliable(4, "e"), server.Local());
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 5; }));
  EXPECT_THAT(server.Log.Reliable(), ElementsAre("a", "b", "c", "d", "e"));
}

TEST(Delivery, AHandlerThatThrowsCostsNoMessageBehindIt) {
  Peer server(Settings(OwnAddress(false)));
  // Throws for a single payload, so the messages behind it show whether delivery goes on.
  const auto failing = server.Manager.PacketReceived.Subscribe([](const PacketReceivedEventArgs& packet) {
    if (Platform::AsText(packet.Payload) == "boom") throw std::runtime_error("handler failed");
  });
  RawPeer sender(server.Local().Address);
  sender.Handshake(server.Local());

  // The parked message is acknowledged already, so it must come out behind the one whose handler throws.
  sender.Send(Reliable(1, "parked"), server.Local());
  sender.Send(Reliable(0, "boom"), server.Local());
  sender.Send(Reliable(2, "next"), server.Local());
  ASSERT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() == 3; }));
  EXPECT_THAT(server.Log.Reliable(), ElementsAre("boom", "parked", "next"));
  // The exception surfaces once, as an error with its own text, while "boom" itself still counts
  // as delivered in the log.
  EXPECT_THAT(server.Log.Errors(), ElementsAre("handler failed"));
}

}  // namespace
}  // namespace RavlinSocket::Testing
