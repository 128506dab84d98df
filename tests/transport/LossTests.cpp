#include <fmt/core.h>
#include <gmock/gmock.h>

#include <thread>

#include "tests/transport/Peers.h"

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

/// Sends the numbered messages in order, waiting for room in the window as a caller would.
void Stream(RavlinManager& from, const ConnectionPtr& connection, int first, int end) {
  for (int number = first; number < end; ++number) {
    ASSERT_TRUE(WaitUntil([&] { return connection->Reliable.PendingCount() < Window; }, 60s));
    from.SendAsync(connection, AsBytes(fmt::format("{}", number)), true).Get();
  }
}

std::vector<std::string> Expected(int count) {
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int number = 0; number < count; ++number) texts.push_back(fmt::format("{}", number));
  return texts;
}

TEST(LossyLink, DeliversEveryReliableMessageOnceAndInOrderBothWaysAcrossTheWrap) {
  const auto address = OwnAddress(false);
  Peer server(Lossy(address)), client(Lossy(address));
  const auto there = Connect(client, server);
  const auto back = server.Log.Established().front();

  // Up to just short of the wrap on a clean link, then on past it through a bad one.
  constexpr int BeforeWrap = 65'536 - 300, Total = 65'536 + 300;
  const auto both = [&](int first, int end) {
    std::thread other([&] { Stream(server.Manager, back, first, end); });
    Stream(client.Manager, there, first, end);
    other.join();
  };
  both(0, BeforeWrap);
  Worsen(*server.Config);
  Worsen(*client.Config);
  both(BeforeWrap, Total);

  EXPECT_TRUE(WaitUntil([&] { return server.Log.Reliable().size() >= Total; }, 60s));
  EXPECT_TRUE(WaitUntil([&] { return client.Log.Reliable().size() >= Total; }, 60s));
  // Compared whole, so that a message twice or out of place shows where.
  EXPECT_TRUE(server.Log.Reliable() == Expected(Total));
  EXPECT_TRUE(client.Log.Reliable() == Expected(Total));
  EXPECT_EQ(there->State(), ConnectionState::Connected);
  EXPECT_TRUE(server.Log.Violations().empty());
}

}  // namespace
}  // namespace RavlinSocket::Testing
