/*
 * Takes managers through start, stop, restart, disposal and refused sends, and pins the error
 * texts that callers see. Misuse shows in two ways: some calls throw at once, others return a
 * future that carries the error. Several tests change a config after the manager has started,
 * which works because Peer's Config and its manager share one object. The last two tests cover
 * teardown, first from inside the manager's own handler and then by a process that exits without
 * waiting for it.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "tests/transport/Peers.h"

namespace RavlinSocket::Testing {
namespace {

using Platform::AsBytes;

// Takes futures without a value; that of ConnectAsync carries a connection, so the tests read its
// error with ErrorText directly.
std::string ErrorOf(const Future<>& future) { return Platform::ErrorText(future.Error()); }

TEST(Lifecycle, RefusesMisuseWithFixedTexts) {
  const auto address = OwnAddress(false);
  EXPECT_THROW(RavlinManager(std::make_shared<RavlinConfig>()), std::invalid_argument);
  auto tooPatient = Settings(address);
  tooPatient->SegmentAssemblyTimeoutMilliseconds = 300'001;
  EXPECT_THROW(RavlinManager{tooPatient}, std::out_of_range);
  // The limit itself is allowed: 300'000 ms passes where 300'001 was refused.
  tooPatient->SegmentAssemblyTimeoutMilliseconds = 300'000;
  EXPECT_NO_THROW(RavlinManager{tooPatient});

  RavlinManager manager(Settings(address));
  const ConnectionPtr nobody;
  // The manager is not started yet, but the null connection is what gets reported, so that check
  // comes first.
  EXPECT_EQ(ErrorOf(manager.SendAsync(nobody, {}, true)), "connection");
  EXPECT_THROW(manager.SendRawAsync({address, 1}, {}), std::logic_error);
  EXPECT_EQ(Platform::ErrorText(manager.ConnectAsync({address, 1}).Error()), "Engine not started.");
  // Stopping a manager that has not been started completes without an error.
  manager.StopAsync().Get();

  manager.StartAsync();
  EXPECT_THROW(manager.StartAsync(), std::logic_error);
  const EndPoint banned{address, 9};
  // The blacklist holds signatures, so the endpoint's signature has to be computed first.
  manager.Security().AddToBlacklist(manager.Security().ComputeSignature(banned));
  std::vector<ConnectionFailedEventArgs> failures;
  const auto told = manager.ConnectionFailed.Subscribe(
      [&](const ConnectionFailedEventArgs& failure) { failures.push_back(failure); });
  EXPECT_EQ(Platform::ErrorText(manager.ConnectAsync(banned).Error()), "Remote endpoint is blacklisted.");
  // Read without a wait: the handler has run by the time the refusal can be seen in the future.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures.front().Reason, ConnectionRejectedReason::Blacklisted);
  EXPECT_FALSE(failures.front().Message);
  EXPECT_EQ(manager.Connections().Count(), 0u);
  manager.StopAsync().Get();
  // A stopped manager can start again. Disposal is final: it may be repeated, but a start after it
  // throws.
  manager.StartAsync();
  EXPECT_TRUE(manager.IsRunning());
  manager.Dispose();
  manager.Dispose();
  EXPECT_FALSE(manager.IsRunning());
  EXPECT_THROW(manager.StartAsync(), std::logic_error);
}

TEST(Lifecycle, RefusesPayloadsThatDoNotFit) {
  const auto address = OwnAddress(false);
  Peer server(Settings(address)), client(Settings(address));
  const auto connection = Connect(client, server);
  // The two sizes lie on either side of the limit for one packet, so an error of a single byte in
  // it would show.
  const std::vector<std::uint8_t> fits(1197), tooLarge(1198);
  EXPECT_FALSE(client.Manager.SendAsync(connection, fits, true).Error());
  EXPECT_EQ(
      ErrorOf(client.Manager.SendAsync(connection, tooLarge, true)),
      "Payload (1198 bytes) exceeds the MTU-based limit (1197 bytes). Set MaximumSegments to enable segmentation.");

  // The limit is read at each send, so lowering it on a running manager refuses the very next
  // reliable message.
  client.Config->Reliable.MaximumPending = 0;
  EXPECT_EQ(ErrorOf(client.Manager.SendAsync(connection, fits, true)), "Reliable backpressure limit reached.");

  client.Manager.StopAsync().Get();
  // Sent unreliably, so that the pending limit of 0 set above has no part in the refusal.
  EXPECT_EQ(ErrorOf(client.Manager.SendAsync(connection, fits, false)), "Engine is not running.");
}

TEST(Lifecycle, ARefusedReliableMessageUsesNoSequenceNumber) {
  auto config = Settings(OwnAddress(false));
  config->MaximumSegments = 2;
  Peer server(config), client(config);
  const auto connection = Connect(client, server);
  // These 3579 bytes count as three segments, one more than the config allows.
  const std::vector<std::uint8_t> threeSegments(3 * 1193);
  EXPECT_EQ(ErrorOf(client.Manager.SendAsync(connection, threeSegments, true)),
            "Payload requires 3 segments but limit is 2.");
  // Covers the second way to be refused, by a full window instead of by size.
  client.Config->Reliable.MaximumPending = 0;
  EXPECT_EQ(ErrorOf(client.Manager.SendAsync(connection, AsBytes("refused"), true)),
            "Reliable backpressure limit reached.");

  // Had either used a number, the peer would hold this one back for ever, waiting for the gap to fill.
  client.Config->Reliable.MaximumPending = 256;
  client.Manager.SendAsync(connection, AsBytes("next"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable() == std::vector<std::string>{"next"}; }));
}

TEST(Lifecycle, ReportsEachEndpointThatWillNotBindAndStartsOnTheRest) {
  const auto address = OwnAddress(false);
  Peer taken(Settings(address));
  // Asks first for a port that the other peer holds, then for port 0, which lets the system pick a
  // free one.
  auto config = Settings(address, taken.Local().Port);
  config->BindEndPoints.push_back({address, 0});
  Peer second(config);
  ASSERT_EQ(second.Log.Failed().size(), 1u);
  EXPECT_EQ(second.Log.Failed().front().Reason, ConnectionRejectedReason::BindFailed);
  EXPECT_TRUE(second.Manager.IsRunning());

  // The taken port is its sole endpoint, so nothing is left to start on and the start itself
  // throws.
  RavlinManager hopeless(Settings(address, taken.Local().Port));
  EXPECT_THROW(hopeless.StartAsync(), std::runtime_error);
}

TEST(Lifecycle, AManagerDroppedByItsOwnHandlerWindsDownSafely) {
  const auto address = OwnAddress(false);
  Peer client(Settings(address));
  auto server = std::make_unique<RavlinManager>(Settings(address));
  // Set as the handler's last step, so waiting for it keeps the captured locals alive until the
  // handler's checks are done.
  std::atomic<bool> isDropped = false;
  server->PacketReceived
      .Subscribe([&](const PacketReceivedEventArgs& packet) {
        // The payload and the connection are still ours to read after the manager has gone.
        server->StopAsync();
        server.reset();
        EXPECT_EQ(Platform::AsText(packet.Payload), "last words");
        EXPECT_EQ(packet.Connection->RemoteEndPoint(), client.Local());
        isDropped = true;
      })
      .Detach();
  server->StartAsync();
  const auto connection = client.Manager.ConnectAsync(server->LocalEndPoints().front()).Get();
  ASSERT_TRUE(WaitUntil([&] { return connection->State() == ConnectionState::Connected; }));
  client.Manager.SendAsync(connection, AsBytes("last words"), true).Get();
  EXPECT_TRUE(WaitUntil([&] { return isDropped.load(); }));
}

TEST(Lifecycle, AManagerStoppedWithoutWaitingLetsTheProcessExit) {
  // In this style the child process runs the test binary afresh instead of going on from a fork,
  // which suits code that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The peers are not deleted and the futures of StopAsync and DisposeAsync are dropped, so the
  // process exits while both managers may still be winding down. A crash on the way out would
  // change the exit code and fail the test.
  EXPECT_EXIT(
      {
        const auto address = OwnAddress(false);
        auto* server = new Peer(Settings(address));
        auto* client = new Peer(Settings(address));
        const auto connection = Connect(*client, *server);
        client->Manager.SendAsync(connection, AsBytes("bye"), true).Get();
        server->Manager.StopAsync();
        client->Manager.DisposeAsync();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace RavlinSocket::Testing
