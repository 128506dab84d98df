#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <unordered_map>

#include "transport/core/IPEndPointComparer.h"
#include "transport/engines/TransmissionEngine.h"

namespace RavlinSocket::inline Transport {

/// Lets something happen at most once a minute, the first time at once.
class EvictionTimer {
 public:
  bool TakeTurn(Ticks nowTicks) {
    if (nowTicks - _lastTicks <= TicksFromMilliseconds(60'000)) return false;
    _lastTicks = nowTicks;
    return true;
  }

 private:
  Ticks _lastTicks = 0;
};

/// The answering half of hole punching, for senders without a connection. A probe earns a token, which is a keyed
/// hash of the sender and the time and so needs no memory; bringing it back earns a handshake. One receive loop's own.
class NatResponder {
 public:
  static constexpr std::size_t NatTokenSize = 8;
  static constexpr Ticks NatTokenTimeBucketTicks = TicksFromMilliseconds(30'000);

  NatResponder(const NatTraversalConfig& config, TransmissionEngine& sender);

  void ProcessNatProbe(const EndPoint& from, Ticks nowTicks, const std::stop_token& stop);
  /// A token that is not ours goes back to the peer that made it.
  void ProcessNatChallengeExchange(const EndPoint& from, ByteView token, Ticks nowTicks, const std::stop_token& stop);

  /// The life with which a handshake went to this endpoint before it had a connection, if one did.
  std::optional<std::uint16_t> TakeInvitation(const EndPoint& endPoint);

 private:
  using Token = std::array<std::uint8_t, NatTokenSize>;

  struct Invitation {
    std::uint16_t Life;
    Ticks SentTicks;
  };

  /// An address without its port.
  using IpKey = Platform::IpAddress;
  struct IpKeyHash {
    std::size_t operator()(const IpKey& key) const { return key.Hash(); }
  };

  /// At most one answer to an address in each interval.
  bool PassesRateGate(const IpKey& key, Ticks nowTicks);
  Token ComputeNatToken(const EndPoint& endPoint, std::int64_t timeBucket) const;
  /// A token holds in the bucket in which it was made and in the next.
  bool VerifyNatToken(const EndPoint& endPoint, ByteView token, Ticks nowTicks) const;

  const NatTraversalConfig& _config;
  TransmissionEngine& _sender;
  std::array<std::uint8_t, 32> _natChallengeSecret;
  std::unordered_map<IpKey, Ticks, IpKeyHash> _natProbeLastResponseTicks;
  EndPointMap<Invitation> _invitations;
  EvictionTimer _eviction;
};

}  // namespace RavlinSocket::inline Transport
