#pragma once

#include <cstdint>
#include <optional>

#include "transport/Basics.h"

namespace RavlinSocket::inline Security {

inline constexpr std::uint64_t UnsetSignature = 0;

/// Names a peer, for the registry, the blacklist and the replay check. Called from several threads at once.
class ISignatureProvider {
 public:
  virtual ~ISignatureProvider() = default;
  /// The payload is empty for anything but a received handshake.
  virtual std::optional<std::uint64_t> TryCompute(const EndPoint& endPoint, ByteView handshakePayload) = 0;
};

/// Approves handshakes. Called from several threads at once.
class ISignatureValidator {
 public:
  virtual ~ISignatureValidator() = default;
  virtual bool Validate(const EndPoint& endPoint, std::uint64_t signature, ByteView handshakePayload) = 0;
};

/// FNV-1a over the address and then the port as a whole, so one endpoint always has one signature.
class DefaultSignatureProvider final : public ISignatureProvider {
 public:
  static constexpr std::uint64_t FnvOffset = 0xCBF29CE484222325;
  static constexpr std::uint64_t FnvPrime = 0x100000001B3;

  /// Continues a hash over more bytes.
  static constexpr std::uint64_t Mix(std::uint64_t hash, ByteView bytes) {
    for (const auto byte : bytes) hash = (hash ^ byte) * FnvPrime;
    return hash;
  }

  std::optional<std::uint64_t> TryCompute(const EndPoint& endPoint, ByteView) override {
    return (Mix(FnvOffset, endPoint.Address.Bytes()) ^ endPoint.Port) * FnvPrime;
  }
};

}  // namespace RavlinSocket::inline Security
