/*
 * Draws a fate for each outgoing datagram, then drops it, sends it at once or sends a copy of it
 * later. DrawDelay does the drawing and ProcessAsync acts on the result. Each thread draws from
 * its own generator, so no lock is needed.
 */
#include "transport/diagnostics/LatencySimulator.h"

#include <random>
#include <thread>

#include "platform/runtime/Workers.h"

namespace RavlinSocket::inline Diagnostics {
namespace {

std::mt19937& ThreadRandom() {
  thread_local std::mt19937 random = [] {
    const auto uptime = std::chrono::steady_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
    const auto thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    return std::mt19937(static_cast<std::uint32_t>((uptime * 397) ^ thread));
  }();
  return random;
}

bool Happens(double chance) { return std::uniform_real_distribution<>()(ThreadRandom()) < chance; }

std::int64_t Below(std::uint32_t bound) {
  // The distribution includes both ends, so a bound of 20 gives 0 to 19. A bound of 0 is answered
  // first, because 0 - 1 would wrap round to the largest value.
  return bound == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(ThreadRandom());
}

}  // namespace

std::optional<std::chrono::milliseconds> LatencySimulator::DrawDelay() const {
  const bool isLost = Happens(_config.PacketLossChance);
  auto delay = Below(_config.JitterMilliseconds) + _config.BaseLatencyMilliseconds;
  const double reorderChance = _config.ReorderChance;
  // With a base of 50, jitter of 20 and an extra of 100, a delay of 50 to 69 can grow to 168, so
  // later datagrams overtake this one.
  if (reorderChance > 0 && Happens(reorderChance)) delay += Below(_config.OutOfOrderExtraDelayMilliseconds);
  if (isLost) return std::nullopt;
  return std::chrono::milliseconds(delay);
}

Future<> LatencySimulator::ProcessAsync(ByteView segment, const EndPoint& target, Sender sender,
                                        std::stop_token stop) const {
  const auto delay = DrawDelay();
  if (!delay) return {};
  if (delay->count() == 0) return sender(segment, target);
  // The copy is needed because the caller's buffer may be gone when the delay ends.
  return Platform::Delay(*delay, std::move(stop))
      .Then([sender = std::move(sender), copy = PooledVector<std::uint8_t>(segment.begin(), segment.end()), target] {
        sender(copy, target).Get();
      });
}

}  // namespace RavlinSocket::inline Diagnostics
