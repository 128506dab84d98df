#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "transport/Basics.h"

namespace RavlinSocket::inline Core {

inline std::uint32_t GetAddressPortHashcode(const EndPoint& endPoint) {
  return (endPoint.Address.Hash() * 397) ^ endPoint.Port;
}

/// The hash and the equality of a table keyed by endpoint.
struct IPEndPointComparer {
  std::size_t operator()(const EndPoint& endPoint) const { return GetAddressPortHashcode(endPoint); }
  bool operator()(const EndPoint& left, const EndPoint& right) const { return left == right; }
};

template <typename T>
using EndPointMap = std::unordered_map<EndPoint, T, IPEndPointComparer, IPEndPointComparer>;

}  // namespace RavlinSocket::inline Core
