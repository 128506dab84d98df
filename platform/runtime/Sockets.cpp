// All that needs the system's socket library: UdpSocket, addresses as text, and name lookup.

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/ip/v6_only.hpp>
#include <atomic>
#include <cerrno>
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
  // The array passed in sets how many bytes are copied: 16 for IPv6, 4 for IPv4.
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
  // Keeps the number and changes only the category, since std::system_category maps the system's
  // error numbers to the conditions that std::errc names.
  return error ? std::error_code(error.value(), std::system_category()) : std::error_code();
}

/// How many datagrams one system call hands over at most; the rest of a longer batch takes further calls.
constexpr std::size_t MaximumBatch = 64;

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
  // The service "0" is a mere placeholder, as only the addresses are kept. A failed lookup gives
  // an empty range, so the loop adds nothing.
  for (const auto& entry : Udp::resolver(PerProcess<BlockingContext>()).resolve(std::string(name), "0", ignored)) {
    addresses.push_back(FromNative(entry.endpoint().address()));
  }
  return addresses;
}

struct UdpSocket::Native {
  Udp::socket Socket{PerProcess<BlockingContext>()};
  /// Shared by every system call, so that Close never frees a descriptor that one of them is about to use.
  std::shared_mutex InUse;
  // Goes from true to false once and never back. Readers test it before they block and again after
  // they wake.
  std::atomic<bool> IsReceiving = true;
};

// Opens, sets up and binds the socket in that order, since IPV6_V6ONLY cannot be changed after the
// bind. These calls throw on failure, and the half-built socket is then closed with _native.
UdpSocket::UdpSocket(const EndPoint& local, const UdpOptions& options) : _native(std::make_unique<Native>()) {
  auto& socket = _native->Socket;
  const Udp::endpoint native(ToNative(local.Address), local.Port);
  socket.open(native.protocol());
  fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
  if (local.Address.IsV6()) socket.set_option(asio::ip::v6_only(options.V6Only));
  // Zero leaves the system's own buffer size in place.
  if (options.ReceiveBufferBytes != 0) socket.set_option(Udp::socket::receive_buffer_size(options.ReceiveBufferBytes));
  if (options.SendBufferBytes != 0) socket.set_option(Udp::socket::send_buffer_size(options.SendBufferBytes));
  socket.bind(native);
  // Asked back from the system, because a bind to port 0 lets it choose the port.
  _local = FromNative(socket.local_endpoint());
}

// Defined here, where Native is a complete type that unique_ptr can delete. It takes no lock, so
// no other call may still be running.
UdpSocket::~UdpSocket() = default;

std::error_code UdpSocket::SendTo(std::span<const std::uint8_t> datagram, const EndPoint& target) {
  const Udp::endpoint to(ToNative(_local.Address.IsV6() ? target.Address.MappedToV6() : target.Address), target.Port);
  std::error_code error;
  const std::shared_lock lock(_native->InUse);
  _native->Socket.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, error);
  return Portable(error);
}

// Sends in batches on Linux and one by one elsewhere. Count tells how many went out and Error
// keeps the first failure, so both can be set. The loop without sendmmsg takes no lock itself,
// because SendTo does, and one thread must not lock a shared_mutex twice.
UdpSocket::SentMany UdpSocket::SendMany(std::span<const Outgoing> datagrams) {
  SentMany outcome;
#ifdef __linux__
  std::array<Udp::endpoint, MaximumBatch> targets;
  std::array<iovec, MaximumBatch> pieces;
  std::array<mmsghdr, MaximumBatch> messages;
  const std::shared_lock lock(_native->InUse);
  const int handle = _native->Socket.native_handle();
  while (!datagrams.empty()) {
    // 150 datagrams go as 64, 64 and 22 when each call sends its whole batch.
    const auto count = std::min(datagrams.size(), MaximumBatch);
    for (std::size_t i = 0; i < count; ++i) {
      const auto& [bytes, target] = datagrams[i];
      targets[i] =
          Udp::endpoint(ToNative(_local.Address.IsV6() ? target.Address.MappedToV6() : target.Address), target.Port);
      // iovec has no const form; sending only reads the bytes.
      pieces[i] = {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
      messages[i] = {.msg_hdr = {.msg_name = targets[i].data(),
                                 .msg_namelen = static_cast<socklen_t>(targets[i].size()),
                                 .msg_iov = &pieces[i],
                                 .msg_iovlen = 1},
                     .msg_len = 0};
    }
    // When a datagram after the first fails, the call reports just the number sent before it. If
    // 10 of 64 went out, the next round starts at the eleventh, and its error shows then.
    const int sent = sendmmsg(handle, messages.data(), static_cast<unsigned>(count), 0);
    // Nothing was sent, so the same batch is tried again.
    if (sent < 0 && errno == EINTR) continue;
    // The one that failed is left behind, and those after it go on.
    if (sent > 0) {
      outcome.Count += static_cast<std::size_t>(sent);
      datagrams = datagrams.subspan(static_cast<std::size_t>(sent));
    } else {
      if (!outcome.Error) outcome.Error = Portable(std::error_code(errno, std::system_category()));
      datagrams = datagrams.subspan(1);
    }
  }
#else
  for (const auto& [bytes, target] : datagrams) {
    const auto error = SendTo(bytes, target);
    if (!error) ++outcome.Count;
    if (!outcome.Error) outcome.Error = error;
  }
#endif
  return outcome;
}

UdpSocket::Received UdpSocket::Receive(std::span<std::uint8_t> buffer) {
  const std::shared_lock lock(_native->InUse);
  Udp::endpoint from;
  std::error_code error;
  std::size_t size = 0;
  // Tested before blocking, so that a call made after StopReceiving returns at once.
  if (_native->IsReceiving)
    size = _native->Socket.receive_from(asio::buffer(buffer.data(), buffer.size()), from, 0, error);
  // Tested again, because a shutdown can end the wait with what looks like an empty datagram. A
  // real one that arrives at that moment is given up too.
  if (!_native->IsReceiving) return {.Error = std::make_error_code(std::errc::operation_canceled)};
  return {size, FromNative(from), Portable(error)};
}

// Fills results from the front and returns how many are set. An error or a stop also counts as one
// result, held in results[0], so both spans need at least one entry.
std::size_t UdpSocket::ReceiveMany(std::span<const std::span<std::uint8_t>> buffers, std::span<Received> results) {
#ifdef __linux__
  const auto capacity = std::min({buffers.size(), results.size(), MaximumBatch});
  std::array<Udp::endpoint, MaximumBatch> senders;
  std::array<iovec, MaximumBatch> pieces;
  std::array<mmsghdr, MaximumBatch> messages;
  for (std::size_t i = 0; i < capacity; ++i) {
    pieces[i] = {buffers[i].data(), buffers[i].size()};
    messages[i] = {.msg_hdr = {.msg_name = senders[i].data(),
                               .msg_namelen = static_cast<socklen_t>(senders[i].capacity()),
                               .msg_iov = &pieces[i],
                               .msg_iovlen = 1},
                   .msg_len = 0};
  }
  const std::shared_lock lock(_native->InUse);
  int got = 0;
  std::error_code error;
  if (_native->IsReceiving) {
    do {
      // MSG_WAITFORONE blocks for the first datagram only, then takes those already queued without
      // waiting for a full batch.
      got = recvmmsg(_native->Socket.native_handle(), messages.data(), static_cast<unsigned>(capacity), MSG_WAITFORONE,
                     nullptr);
    } while (got < 0 && errno == EINTR && _native->IsReceiving);
    if (got < 0) error = std::error_code(errno, std::system_category());
  }
  if (!_native->IsReceiving) {
    results[0] = {.Error = std::make_error_code(std::errc::operation_canceled)};
    return 1;
  }
  if (got <= 0) {
    results[0] = {.Error = error};
    return 1;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
    // msg_namelen went in as the room for an address and came back as the length of this sender's.
    senders[i].resize(messages[i].msg_hdr.msg_namelen);
    results[i] = {messages[i].msg_len, FromNative(senders[i]), {}};
  }
  return static_cast<std::size_t>(got);
#else
  results[0] = Receive(buffers[0]);
  return 1;
#endif
}

void UdpSocket::StopReceiving() {
  // Shared, not exclusive: a blocked reader holds this lock too, and waiting for it here would
  // keep the shutdown that wakes it from ever running.
  const std::shared_lock lock(_native->InUse);
  // Cleared before the shutdown, so that a woken reader finds it false and reports a cancellation.
  _native->IsReceiving = false;
  // It complains that the socket is not connected, and wakes the readers all the same.
  std::error_code ignored;
  _native->Socket.shutdown(Udp::socket::shutdown_receive, ignored);
}

void UdpSocket::Close() {
  // Must come first: it makes blocked readers return and drop their shared locks, for which the
  // exclusive lock below waits.
  StopReceiving();
  const std::scoped_lock lock(_native->InUse);
  std::error_code ignored;
  _native->Socket.close(ignored);
}

}  // namespace Platform
