#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <system_error>

#include "platform/runtime/EndPoint.h"

namespace Platform {

struct UdpOptions {
  /// Otherwise an IPv6 socket carries IPv4 too, and reports such peers by their mapped addresses.
  bool V6Only = false;
  /// 0 keeps the system's size.
  int ReceiveBufferBytes = 0;
  int SendBufferBytes = 0;
};

/// A bound, blocking UDP socket. Any threads may use it at once. Sending and receiving allocate nothing.
class UdpSocket {
 public:
  struct Received {
    std::size_t Size = 0;
    EndPoint From;
    /// `operation_canceled` after StopReceiving or Close.
    std::error_code Error;
  };

  /// Throws std::system_error when it cannot bind.
  explicit UdpSocket(const EndPoint& local, const UdpOptions& options = {});
  ~UdpSocket();

  /// With the port that the system chose, where 0 was asked for.
  const EndPoint& LocalEndPoint() const { return _local; }

  /// An IPv6 socket reaches an IPv4 target through its mapped address.
  std::error_code SendTo(std::span<const std::uint8_t> datagram, const EndPoint& target);

  /// One datagram of a batch that goes out in a single call.
  struct Outgoing {
    std::span<const std::uint8_t> Bytes;
    EndPoint Target;
  };

  struct SentMany {
    std::size_t Count = 0;
    /// The first failure.
    std::error_code Error;
  };

  /// Sends each datagram as SendTo would, in few system calls. One that fails leaves the others going.
  SentMany SendMany(std::span<const Outgoing> datagrams);

  /// Waits for one datagram.
  Received Receive(std::span<std::uint8_t> buffer);

  /// Waits for one datagram, then takes those already waiting as well, one a buffer, in a single system call. Gives how
  /// many results it filled: at least one, which after StopReceiving or Close is `operation_canceled`.
  std::size_t ReceiveMany(std::span<const std::span<std::uint8_t>> buffers, std::span<Received> results);

  /// Ends every Receive, now and later. Sending goes on working.
  void StopReceiving();

  /// The port is free again when this returns, even if another thread was waiting in Receive.
  void Close();

 private:
  struct Native;

  const std::unique_ptr<Native> _native;
  EndPoint _local;
};

}  // namespace Platform
