/*
 * Builds and converts addresses as plain bytes in network order, without a system call.
 */
#include "platform/runtime/EndPoint.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Platform {

IpAddress::IpAddress(std::span<const std::uint8_t> bytes, std::uint32_t scope)
    : _scope(scope), _isV6(bytes.size() == 16) {
  if (bytes.size() != 4 && bytes.size() != 16) throw std::invalid_argument("An address has 4 or 16 bytes.");
  // Four bytes fill only the front; the rest stay zero, so the defaulted equality compares no
  // leftovers.
  std::ranges::copy(bytes, _bytes.begin());
}

IpAddress IpAddress::AnyV6() { return IpAddress(std::array<std::uint8_t, 16>{}); }

IpAddress IpAddress::LoopbackV4() { return IpAddress(std::array<std::uint8_t, 4>{127, 0, 0, 1}); }

IpAddress IpAddress::LoopbackV6() {
  auto address = AnyV6();
  address._bytes.back() = 1;
  return address;
}

IpAddress IpAddress::MappedToV6() const {
  if (_isV6) return *this;
  auto mapped = AnyV6();
  mapped._bytes[10] = mapped._bytes[11] = 0xFF;
  std::copy_n(_bytes.begin(), 4, mapped._bytes.begin() + 12);
  return mapped;
}

std::uint32_t IpAddress::Hash() const {
  // The scope is left out: addresses that differ in it alone are unequal yet share a hash.
  const std::string_view bytes(reinterpret_cast<const char*>(_bytes.data()), Bytes().size());
  return static_cast<std::uint32_t>(std::hash<std::string_view>()(bytes));
}

std::string EndPoint::ToString() const {
  const auto address = Address.ToString();
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  return (Address.IsV6() ? '[' + address + ']' : address) + ':' + std::to_string(Port);
}

}  // namespace Platform
