#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// An IPv4 or IPv6 address. The default is the IPv4 wildcard.
class IpAddress {
 public:
  IpAddress() = default;
  /// From 4 or 16 bytes in network order. `scope` names the interface of a link-local IPv6 address.
  explicit IpAddress(std::span<const std::uint8_t> bytes, std::uint32_t scope = 0);

  static IpAddress AnyV4() { return {}; }
  static IpAddress AnyV6();
  static IpAddress LoopbackV4();
  static IpAddress LoopbackV6();

  /// Reads a numeric address; host names are LookUpHost's business.
  static std::optional<IpAddress> Parse(std::string_view text);

  bool IsV6() const { return _isV6; }
  /// 4 or 16 bytes in network order.
  std::span<const std::uint8_t> Bytes() const { return {_bytes.data(), _isV6 ? 16u : 4u}; }
  std::uint32_t Scope() const { return _scope; }

  /// An IPv4 address as a dual-stack socket sees it, "::ffff:a.b.c.d"; an IPv6 address as it is.
  IpAddress MappedToV6() const;

  std::uint32_t Hash() const;
  std::string ToString() const;

  friend bool operator==(const IpAddress&, const IpAddress&) = default;

 private:
  std::array<std::uint8_t, 16> _bytes{};
  std::uint32_t _scope = 0;
  bool _isV6 = false;
};

struct EndPoint {
  IpAddress Address;
  std::uint16_t Port = 0;

  /// "127.0.0.1:7770" or "[::1]:7770".
  std::string ToString() const;

  friend bool operator==(const EndPoint&, const EndPoint&) = default;
};

/// The addresses of a host, in the resolver's order; none when the lookup fails. It blocks.
std::vector<IpAddress> LookUpHost(std::string_view name);

}  // namespace Platform
