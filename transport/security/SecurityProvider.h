#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "transport/security/FilterResult.h"
#include "transport/security/Signatures.h"

namespace RavlinSocket::inline Security {

/// Signatures, the blacklist, and the filter that each datagram passes before it is parsed. Safe on any thread.
class SecurityProvider {
 public:
  struct Inspection {
    FilterResult Result;
    std::uint64_t Signature;
  };

  /// A rate of 0 means no limit.
  SecurityProvider(std::shared_ptr<ISignatureProvider> signatureProvider, std::uint32_t maximumPacketsPerSecond,
                   std::uint32_t maximumBytesPerSecond, std::uint32_t maximumPacketSize);

  ISignatureProvider& SignatureProvider() const { return *_signatureProvider; }

  /// UnsetSignature when the provider has none.
  std::uint64_t ComputeSignature(const EndPoint& endPoint, ByteView handshakePayload = {}) const;

  bool IsBlacklisted(std::uint64_t signature) const;
  void AddToBlacklist(std::uint64_t signature);
  /// Whether it was there.
  bool RemoveFromBlacklist(std::uint64_t signature);

  /// Counts the datagram against the connection's rates. It does not look at the blacklist.
  FilterResult InspectEstablished(RavlinConnection& connection, std::size_t packetLength) const;
  /// For a sender without a connection, which has no rate limit.
  Inspection InspectNew(const EndPoint& endPoint, std::size_t packetLength) const;

 private:
  bool Fits(std::size_t packetLength) const { return packetLength >= 1 && packetLength <= _maximumPacketSize; }

  const std::shared_ptr<ISignatureProvider> _signatureProvider;
  const std::uint32_t _maximumPacketsPerSecond;
  const std::uint32_t _maximumBytesPerSecond;
  const std::uint32_t _maximumPacketSize;
  mutable std::mutex _mutex;
  std::unordered_set<std::uint64_t> _blacklist;
};

}  // namespace RavlinSocket::inline Security
