// All that needs the system's socket library: UdpSocket, addresses as text, and name lookup.

#include <fcntl.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/ip/v6_only.hpp>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "platform/runtime/PerThread.h"
#include "platform/runtime/UdpSocket.h"

namespace Platform {
namespace {

using Udp = asio::ip::udp;

/// Every call here blocks, so this context is never run and a datagram wakes no thread but its reader.
struct BlockingContext : asio::io_context {};

asio::ip::address ToNative(const IpAddress& address) {
  const auto copied = [&](auto bytes) {
    std::copy_n(address.Bytes().begin(), bytes.size(), bytes.begin());
    return bytes;
  };
  if (address.IsV6()) return asio::ip::address_v6(copied(asio::ip::address_v6::bytes_type()), address.Scope());
  return asio::ip::address_v4(copied(asio::ip::address_v4::bytes_type()));
}

IpAddress FromNative(const asio::ip::address& address) {
  if (address.is_v4()) return IpAddress(address.to_v4().to_bytes());
  const auto v6 = address.to_v6();
  return IpAddress(v6.to_bytes(), v6.scope_id());
}

EndPoint FromNative(const Udp::endpoint& endPoint) { return {FromNative(endPoint.address()), endPoint.port()}; }

/// Lets callers compare with std::errc.
std::error_code Portable(const std::error_code& error) {
  return error ? std::error_code(error.value(), std::system_category()) : std::error_code();
}

bool HasNul(std::string_view text) { return text.find('\0') != text.npos; }

}  // namespace

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
  std::error_code error;
  const auto address = asio::ip::make_address(std::string(text), error);
  if (error || HasNul(text)) return std::nullopt;
  return FromNative(address);
}

std::string IpAddress::ToString() const { return ToNative(*this).to_string(); }

std::vector<IpAddress> LookUpHost(std::string_view name) {
  std::vector<IpAddress> addresses;
  if (name.empty() || HasNul(name)) return addresses;
  std::error_code ignored;
  for (const auto& entry : Udp::resolver(PerProcess<BlockingContext>()).resolve(std::string(name), "0", ignored)) {
    addresses.push_back(FromNative(entry.endpoint().address()));
  }
  return addresses;
}

struct UdpSocket::Native {
  Udp::socket Socket{PerProcess<BlockingContext>()};
  /// Shared by every system call, so that Close never frees a descriptor that one of them is about to use.
  std::shared_mutex InUse;
  std::atomic<bool> IsReceiving = true;
};

UdpSocket::UdpSocket(const EndPoint& local, const UdpOptions& options) : _native(std::make_unique<Native>()) {
  auto& socket = _native->Socket;
  const Udp::endpoint native(ToNative(local.Address), local.Port);
  socket.open(native.protocol());
  fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
  if (local.Address.IsV6()) socket.set_option(asio::ip::v6_only(options.V6Only));
  if (options.ReceiveBufferBytes != 0) socket.set_option(Udp::socket::receive_buffer_size(options.ReceiveBufferBytes));
  if (options.SendBufferBytes != 0) socket.set_option(Udp::socket::send_buffer_size(options.SendBufferBytes));
  socket.bind(native);
  _local = FromNative(socket.local_endpoint());
}

UdpSocket::~UdpSocket() = default;

std::error_code UdpSocket::SendTo(std::span<const std::uint8_t> datagram, const EndPoint& target) {
  const Udp::endpoint to(ToNative(_local.Address.IsV6() ? target.Address.MappedToV6() : target.Address), target.Port);
  std::error_code error;
  const std::shared_lock lock(_native->InUse);
  _native->Socket.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, error);
  return Portable(error);
}

UdpSocket::Received UdpSocket::Receive(std::span<std::uint8_t> buffer) {
  const std::shared_lock lock(_native->InUse);
  Udp::endpoint from;
  std::error_code error;
  std::size_t size = 0;
  if (_native->IsReceiving)
    size = _native->Socket.receive_from(asio::buffer(buffer.data(), buffer.size()), from, 0, error);
  if (!_native->IsReceiving) return {.Error = std::make_error_code(std::errc::operation_canceled)};
  return {size, FromNative(from), Portable(error)};
}

void UdpSocket::StopReceiving() {
  const std::shared_lock lock(_native->InUse);
  _native->IsReceiving = false;
  // It complains that the socket is not connected, and wakes the readers all the same.
  std::error_code ignored;
  _native->Socket.shutdown(Udp::socket::shutdown_receive, ignored);
}

void UdpSocket::Close() {
  StopReceiving();
  const std::scoped_lock lock(_native->InUse);
  std::error_code ignored;
  _native->Socket.close(ignored);
}

}  // namespace Platform
