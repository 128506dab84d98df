#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "adapter/Packet.h"
#include "transport/core/Events.h"

namespace RavlinSocket::Adapter {

struct RemoteConnectionEvent {
  bool IsConnected = false;
  int ConnectionId = 0;
};

/// Numbers one manager's clients from 0, and keeps what they do until the main thread collects it. Safe on any thread.
class ServerInbox {
 public:
  /// Taken in one piece, so that no packet is collected ahead of its sender's connect.
  struct Batch {
    PooledVector<RemoteConnectionEvent> RemoteConnectionEvents;
    PooledVector<Packet> Packets;
  };

  void OnConnectionEstablished(const ConnectionEventArgs& args);
  void OnConnectionClosed(const ConnectionEventArgs& args);
  void OnPacketReceived(const PacketReceivedEventArgs& args);

  Batch Take();
  /// Null once that client has gone, even if its record lives on under a new id.
  ConnectionPtr Find(int connectionId) const;
  PooledVector<int> ConnectionIds() const;

 private:
  void Forget(const ConnectionPtr& connection);

  mutable std::mutex _mutex;
  std::unordered_map<ConnectionPtr, int> _connectionToId;
  std::unordered_map<int, ConnectionPtr> _idToConnection;
  int _nextConnectionId = 0;
  Batch _batch;
};

}  // namespace RavlinSocket::Adapter
