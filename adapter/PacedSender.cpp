#include "adapter/PacedSender.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "adapter/Ravlin.h"
#include "transport/packets/PacketHeader.h"

namespace RavlinSocket::Adapter {
namespace {

constexpr std::size_t SegmentHeaderBytes = PacketHeader::ComputeHeaderSize(PacketType::ReliableSegmented);
/// Anything further ahead would be taken for a duplicate.
constexpr std::size_t LargestLead = std::numeric_limits<std::int16_t>::max();
/// Keep-alives, handshakes and the like.
constexpr std::size_t SpareDatagrams = 10;

constexpr std::size_t DivideUp(std::size_t dividend, std::size_t divisor) { return (dividend + divisor - 1) / divisor; }

std::size_t DatagramsPerFullPacket(std::size_t datagramBytes) {
  constexpr std::size_t wholePacketBytes = Ravlin::MaximumTransmissionUnit + Ravlin::ReliableHeaderBytes;
  if (datagramBytes >= wholePacketBytes || datagramBytes <= SegmentHeaderBytes) return 1;
  return DivideUp(Ravlin::MaximumTransmissionUnit, datagramBytes - SegmentHeaderBytes);
}

std::optional<std::size_t> DatagramLimit(const RavlinConfig& config) {
  std::optional<std::size_t> limit;
  if (const auto packets = config.Security.MaximumPacketsPerSecond) limit = packets;
  if (const auto bytes = config.Security.MaximumBytesPerSecond) {
    const std::size_t fullDatagrams = bytes / std::max(config.MaximumTransmissionUnit.Get(), 1u);
    limit = std::min(limit.value_or(fullDatagrams), fullDatagrams);
  }
  return limit;
}

/// The socket refused a datagram. The transport has kept the message, and sends it again like one lost on the way.
bool IsSocketError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::system_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

Pace Pace::For(const RavlinConfig& config) {
  const std::size_t parked = config.Security.MaximumOutOfOrderReliablePackets;
  // With nothing allowed to be pending, one attempt brings out the transport's refusal instead of waiting for ever.
  Pace pace{.InFlight = std::max(config.Reliable.MaximumPending.Get(), 1u),
            .Lead = parked == 0 ? LargestLead : std::min(parked, LargestLead)};
  const auto limit = DatagramLimit(config);
  if (!limit) return pace;

  // Half of what the peer takes is left for our acknowledgements of what it sends at this same pace.
  const auto ourDatagrams = (*limit - std::min(*limit, SpareDatagrams)) / 2;
  const auto share = ourDatagrams / DatagramsPerFullPacket(config.MaximumTransmissionUnit);
  // Resends cannot be held back, so a third of the share is set aside for all that is in flight falling due each time.
  const auto resendsEach = DivideUp(Period.count(), std::max(config.Reliable.ResendMilliseconds, 1u));
  pace.InFlight = std::clamp<std::size_t>(share / 3 / resendsEach, 1, pace.InFlight);
  pace.PacketsPerPeriod = std::max<std::size_t>(share - std::min(share, pace.InFlight * resendsEach), 1);
  return pace;
}

void PacedSender::Enqueue(Packet packet) {
  if (_failure || _isBroken) return;
  const auto size = packet.Data.size();
  const bool fits = size <= Ravlin::MaximumTransmissionUnit;
  if (fits && _held.size() < MaximumHeldPackets) return _held.push_back(std::move(packet));
  if (!packet.IsReliable()) return;
  _failure = !fits ? fmt::format("A packet of {} bytes exceeds the MTU of {}.", size, Ravlin::MaximumTransmissionUnit)
                   : fmt::format("More than {} packets are waiting to be sent.", MaximumHeldPackets);
}

std::optional<std::string> PacedSender::Flush(RavlinManager& manager, std::chrono::nanoseconds now) {
  while (!_sendTimes.empty() && now - _sendTimes.front() >= Pace::Period) _sendTimes.pop_front();
  while (!_failure && !_held.empty() && HasRoomFor(_held.front())) {
    Send(manager, _held.front());
    _held.pop_front();
    if (_pace.PacketsPerPeriod) _sendTimes.push_back(now);
  }
  if (_failure) {
    _isBroken = true;
    _held.clear();
  }
  return std::exchange(_failure, std::nullopt);
}

bool PacedSender::HasRoomFor(const Packet& packet) const {
  // A Pending connection neither resends nor acknowledges.
  if (_connection->State() != ConnectionState::Connected) return false;
  if (_pace.PacketsPerPeriod && _sendTimes.size() >= *_pace.PacketsPerPeriod) return false;
  const auto& channel = _connection->Reliable;
  return !packet.IsReliable() ||
         (channel.PendingCount() < _pace.InFlight && channel.UnacknowledgedSpan() <= _pace.Lead);
}

void PacedSender::Send(RavlinManager& manager, const Packet& packet) {
  // A refusal is known at once; a send that is still under way has been accepted.
  const auto sent = manager.SendAsync(_connection, packet.GetArraySegment(), packet.IsReliable());
  if (!packet.IsReliable() || !sent.IsReady()) return;
  if (const auto error = sent.Error(); error && !IsSocketError(error)) _failure = Platform::ErrorText(error);
}

}  // namespace RavlinSocket::Adapter
