#include <fmt/core.h>
#include <gmock/gmock.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "tests/transport/Peers.h"
#include "transport/diagnostics/LatencySimulator.h"

namespace RavlinSocket::Testing {
namespace {

using Platform::AsBytes;

constexpr std::uint32_t Window = 128;

std::shared_ptr<RavlinConfig> Lossy(const Platform::IpAddress& address) {
  auto config = Settings(address);
  config->Security.MaximumPacketsPerSecond = SecurityConfig::DisabledMaximumPacketsPerSecond;
  config->Security.MaximumBytesPerSecond = SecurityConfig::DisabledMaximumBytesPerSecond;
  config->Reliable.MaximumPending = Window;
  config->Security.MaximumOutOfOrderReliablePackets = Window;
  // A message and its acknowledgement both get through with a chance of 0.64; 40 tries leave no room for bad luck.
  config->Reliable.MaximumRetries = 40;
  config->Reliable.AckBatchingEnabled = false;
  config->LatencySimulator.IsEnabled = true;
  return config;
}

void Worsen(RavlinConfig& config) {
  auto& simulator = config.LatencySimulator;
  simulator.PacketLossChance = 0.2;
  simulator.JitterMilliseconds = 20;
  simulator.ReorderChance = 0.3;
  simulator.OutOfOrderExtraDelayMilliseconds = 40;
}

constexpr std::array ReasonNames{"Timeout",           "PeerDisconnect", "ReliableExhausted", "Oversized",
                                 "RateLimitExceeded", "Malformed",      "UnknownPacket"};
constexpr std::array StateNames{"Pending", "Connected", "Disconnecting", "Disconnected"};

/// What one side has been through, so that a failure explains itself: its connection's state, every violation with
/// its reason and details, and every closure and failure.
std::string Account(std::string_view side, const Peer& peer, const ConnectionPtr& connection) {
  auto text = fmt::format("{}: connection {}, {} received in order", side,
                          StateNames.at(static_cast<std::size_t>(connection->State())), peer.Log.Reliable().size());
  for (const auto& violation : peer.Log.Violations()) {
    text += fmt::format("; violation {} ({})", ReasonNames.at(static_cast<std::size_t>(violation.Reason)),
                        violation.Details.value_or("no details"));
  }
  if (const auto closed = peer.Log.Closed().size()) text += fmt::format("; {} closed", closed);
  if (const auto failed = peer.Log.Failed(); !failed.empty()) {
    text += fmt::format("; {} failed, the last for reason {} ({})", failed.size(),
                        static_cast<int>(failed.back().Reason), failed.back().Message.value_or("no message"));
  }
  for (const auto& error : peer.Log.Errors()) text += fmt::format("; error {}", error);
  return text + "\n";
}

/// Sends the numbered messages in order, waiting for room in the window as a caller would. The count of pending
/// messages alone does not keep the peer's reorder buffer within its cap: while one message is lost again and again,
/// those after it are acknowledged and forgotten, so the sender runs on and the peer parks them all. Keeping the span
/// from the oldest unacknowledged message to the next one within the cap does, for the peer can have parked only
/// messages inside that span.
void Stream(RavlinManager& from, const ConnectionPtr& connection, int first, int end, const auto& account) {
  const auto hasRoom = [&] {
    return connection->Reliable.PendingCount() < Window && connection->Reliable.UnacknowledgedSpan() < Window;
  };
  for (int number = first; number < end; ++number) {
    ASSERT_TRUE(WaitUntil(hasRoom, 60s)) << "no room for " << number << "\n" << account();
    from.SendAsync(connection, AsBytes(std::to_string(number)), true).Get();
  }
}

TEST(LatencySimulator, DrawsLossAndDelaysWithinTheirBounds) {
  const struct {
    double Loss;
    std::uint32_t Base, Jitter;
    double Reorder;
    std::uint32_t Extra;
    /// The shortest and longest delay that the draws must reach; none for a datagram always lost.
    std::optional<std::pair<int, int>> Range;
  } cases[] = {
      {1.0, 50, 10, 1.0, 10, std::nullopt},       {0.0, 50, 0, 0.0, 100, std::pair{50, 50}},
      {0.0, 50, 10, 0.0, 100, std::pair{50, 59}}, {0.0, 50, 0, 1.0, 10, std::pair{50, 59}},
      {0.0, 0, 0, 1.0, 0, std::pair{0, 0}},
  };
  for (const auto& [loss, base, jitter, reorder, extra, range] : cases) {
    LatencySimulatorConfig config;
    config.PacketLossChance = loss;
    config.BaseLatencyMilliseconds = base;
    config.JitterMilliseconds = jitter;
    config.ReorderChance = reorder;
    config.OutOfOrderExtraDelayMilliseconds = extra;
    const LatencySimulator simulator(config);
    // Each of ten values is missed by a thousand draws with a chance of 1e-45.
    std::set<std::int64_t> delays;
    for (int draw = 0; draw < 1000; ++draw) {
      const auto delay = simulator.DrawDelay();
      if (delay) delays.insert(delay->count());
      EXPECT_EQ(delay.has_value(), range.has_value());
    }
    if (!range) continue;
    EXPECT_EQ(*delays.begin(), range->first) << base << " " << jitter << " " << extra;
    EXPECT_EQ(*delays.rbegin(), range->second) << base << " " << jitter << " " << extra;
  }
}

TEST(LossyLink, DeliversEveryReliableMessageOnceAndInOrderBothWaysAcrossTheWrap) {
  const auto address = OwnAddress(false);
  Peer server(Lossy(address)), client(Lossy(address));
  const auto there = Connect(client, server);
  const auto back = server.Log.Established().front();

  // Up to just short of the wrap on a clean link, then on past it through a bad one.
  constexpr int BeforeWrap = 65'536 - 300, Total = 65'536 + 300;
  const auto account = [&] { return Account("server", server, back) + Account("client", client, there); };
  const auto both = [&](int first, int end) {
    std::thread other([&] { Stream(server.Manager, back, first, end, account); });
    Stream(client.Manager, there, first, end, account);
    other.join();
  };
  both(0, BeforeWrap);
  Worsen(*server.Config);
  Worsen(*client.Config);
  both(BeforeWrap, Total);

  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() >= Total; }, 60s)) << account();
  EXPECT_TRUE(WaitUntil([&] { return client.Log.Reliable().size() >= Total; }, 60s)) << account();
  // Compared whole, so that a message twice or out of place shows where.
  EXPECT_TRUE(server.Log.Reliable() == Numbered("", Total));
  EXPECT_TRUE(client.Log.Reliable() == Numbered("", Total));
  EXPECT_EQ(there->State(), ConnectionState::Connected) << account();
  EXPECT_EQ(back->State(), ConnectionState::Connected) << account();
  EXPECT_TRUE(server.Log.Violations().empty() && client.Log.Violations().empty()) << account();
}

}  // namespace
}  // namespace RavlinSocket::Testing
