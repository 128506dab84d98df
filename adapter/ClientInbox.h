#pragma once

#include <mutex>
#include <optional>

#include "adapter/Packet.h"
#include "transport/core/Events.h"

namespace RavlinSocket::Adapter {

/// Keeps what one manager hears from the server until the main thread collects it. Safe on any thread.
///
/// Anyone can send to the client's port, and even complete a handshake with it. All of that is ignored here.
class ClientInbox {
 public:
  struct Batch {
    PooledVector<Packet> Packets;
    bool IsClosed = false;
    std::optional<ConnectionFailedEventArgs> Failure;
  };

  explicit ClientInbox(const EndPoint& server) : _server(server) {}

  const EndPoint& Server() const { return _server; }

  void OnPacketReceived(const PacketReceivedEventArgs& args);
  void OnConnectionClosed(const ConnectionEventArgs& args);
  void OnConnectionFailed(const ConnectionFailedEventArgs& args);

  Batch Take();

 private:
  const EndPoint _server;
  std::mutex _mutex;
  Batch _batch;
};

}  // namespace RavlinSocket::Adapter
