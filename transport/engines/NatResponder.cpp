/*
 * Answers probes from strangers with a token, and a token brought back in time with a handshake.
 * The life sent in that handshake is kept as an invitation until TakeInvitation hands it to the
 * new connection. Both steps pass the same rate gate, which also clears out old entries.
 */
#include "transport/engines/NatResponder.h"

#include <algorithm>

#include "platform/runtime/Crypto.h"

namespace RavlinSocket::inline Transport {

NatResponder::NatResponder(const NatTraversalConfig& config, TransmissionEngine& sender)
    : _config(config), _sender(sender) {
  // Each responder draws its own secret, so it does not recognise the tokens of another.
  Platform::RandomBytes(_natChallengeSecret);
}

void NatResponder::ProcessNatProbe(const EndPoint& from, Ticks nowTicks, const std::stop_token& stop) {
  if (!PassesRateGate(from.Address, nowTicks)) return;
  _sender.SendNatChallengeAsync(from, ComputeNatToken(from, nowTicks / NatTokenTimeBucketTicks), stop);
}

void NatResponder::ProcessNatChallengeExchange(const EndPoint& from, ByteView token, Ticks nowTicks,
                                               const std::stop_token& stop) {
  // The size is checked first, so that a malformed token does not use up the address's turn at the
  // gate.
  if (token.size() != NatTokenSize || !PassesRateGate(from.Address, nowTicks)) return;
  if (!VerifyNatToken(from, token, nowTicks)) {
    _sender.SendNatChallengeAsync(from, token, stop);
    return;
  }
  // try_emplace keeps an earlier invitation, so repeated handshakes carry the same life; only the
  // time is renewed.
  auto& invitation = _invitations.try_emplace(from, Invitation{HandshakeMark::DrawLife(), nowTicks}).first->second;
  invitation.SentTicks = nowTicks;
  _sender.SendHandshakeAsync(from, {invitation.Life}, stop);
}

std::optional<std::uint16_t> NatResponder::TakeInvitation(const EndPoint& endPoint) {
  // Extracting removes the entry, so an invitation serves one connection.
  const auto entry = _invitations.extract(endPoint);
  return entry ? std::optional(entry.mapped().Life) : std::nullopt;
}

bool NatResponder::PassesRateGate(const IpKey& key, Ticks nowTicks) {
  const Ticks interval = TicksFromMilliseconds(_config.IntervalMilliseconds);
  if (_eviction.TakeTurn(nowTicks)) {
    // An entry this old can no longer hold back an answer, so dropping it changes nothing.
    std::erase_if(_natProbeLastResponseTicks,
                  [&](const auto& entry) { return nowTicks - entry.second > 10 * interval; });
    std::erase_if(_invitations,
                  [&](const auto& entry) { return nowTicks - entry.second.SentTicks > NatTokenTimeBucketTicks; });
  }
  Ticks& lastResponse = _natProbeLastResponseTicks[key];
  // A refused attempt does not move the time, so a steady sender still gets its answer once an
  // interval has passed.
  if (nowTicks - lastResponse < interval) return false;
  lastResponse = nowTicks;
  return true;
}

NatResponder::Token NatResponder::ComputeNatToken(const EndPoint& endPoint, std::int64_t timeBucket) const {
  const auto address = endPoint.Address.Bytes();
  PooledVector<std::uint8_t> message(address.begin(), address.end());
  const auto appendLittleEndian = [&](auto number) {
    // The lowest byte goes first: port 8080, or 0x1F90, begins with 0x90 and 0x1F.
    for (std::size_t at = 0; at < sizeof number; ++at) message.push_back(static_cast<std::uint8_t>(number >> 8 * at));
  };
  appendLittleEndian(endPoint.Port);
  appendLittleEndian(timeBucket);

  Token token;
  std::copy_n(Platform::HmacSha256(_natChallengeSecret, message).begin(), token.size(), token.begin());
  return token;
}

// With buckets of 30 seconds, a token made at second 29 belongs to bucket 0, still holds at second
// 59 and fails at second 60. Both comparisons are always made, so the time taken does not tell
// which one matched.
bool NatResponder::VerifyNatToken(const EndPoint& endPoint, ByteView token, Ticks nowTicks) const {
  const auto bucket = nowTicks / NatTokenTimeBucketTicks;
  const bool isCurrent = Platform::SecretsEqual(token, ComputeNatToken(endPoint, bucket));
  const bool isPrevious = Platform::SecretsEqual(token, ComputeNatToken(endPoint, bucket - 1));
  return isCurrent || isPrevious;
}

}  // namespace RavlinSocket::inline Transport
