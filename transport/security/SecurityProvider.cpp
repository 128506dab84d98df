/*
 * Decides whether a datagram may go on, by one path for senders with a connection and another for
 * those without. The first draws on the connection's own rate checks; the second derives a
 * signature from the endpoint and looks it up in the blacklist. The mutex guards the blacklist
 * alone, as the other members are fixed at construction.
 */
#include "transport/security/SecurityProvider.h"

#include <stdexcept>

#include "transport/connections/RavlinConnection.h"

namespace RavlinSocket::inline Security {

SecurityProvider::SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider,
                                   std::uint32_t maximumPacketsPerSecond, std::uint32_t maximumBytesPerSecond,
                                   std::uint32_t maximumPacketSize)
    : _signatureProvider(std::move(signatureProvider)),
      _maximumPacketsPerSecond(maximumPacketsPerSecond),
      _maximumBytesPerSecond(maximumBytesPerSecond),
      _maximumPacketSize(maximumPacketSize) {
  if (!_signatureProvider) throw std::invalid_argument("signatureProvider");
}

std::uint64_t SecurityProvider::ComputeSignature(const EndPoint& endPoint, ByteView handshakePayload) const {
  // A provider that returns 0 is treated like one that returns nothing, so InspectNew refuses
  // both.
  return _signatureProvider->TryCompute(endPoint, handshakePayload).value_or(UnsetSignature);
}

bool SecurityProvider::IsBlacklisted(std::uint64_t signature) const {
  const std::scoped_lock lock(_mutex);
  return _blacklist.contains(signature);
}

void SecurityProvider::AddToBlacklist(std::uint64_t signature) {
  const std::scoped_lock lock(_mutex);
  _blacklist.insert(signature);
}

bool SecurityProvider::RemoveFromBlacklist(std::uint64_t signature) {
  const std::scoped_lock lock(_mutex);
  return _blacklist.erase(signature) != 0;
}

FilterResult SecurityProvider::InspectEstablished(RavlinConnection& connection, std::size_t packetLength) const {
  // Comes first so that a refused length is not counted against the rates. A length of 0 is
  // reported as Oversized too.
  if (!Fits(packetLength)) return FilterResult::Oversized;
  // A limit of 0 skips its check, and a datagram that fails the packet rate never reaches the byte
  // check.
  const bool withinRates =
      (_maximumPacketsPerSecond == 0 || connection.AllowReceivePacket(_maximumPacketsPerSecond)) &&
      (_maximumBytesPerSecond == 0 || connection.AllowReceiveBytes(packetLength, _maximumBytesPerSecond));
  return withinRates ? FilterResult::Allowed : FilterResult::RateLimited;
}

SecurityProvider::Inspection SecurityProvider::InspectNew(const EndPoint& endPoint, std::size_t packetLength) const {
  const auto signature = ComputeSignature(endPoint);
  if (signature == UnsetSignature) return {FilterResult::SignatureFailure, signature};
  // Tested before the length, so a blacklisted sender is reported as such whatever the size of its
  // datagram.
  if (IsBlacklisted(signature)) return {FilterResult::Blacklisted, signature};
  return {Fits(packetLength) ? FilterResult::Allowed : FilterResult::Oversized, signature};
}

}  // namespace RavlinSocket::inline Security
