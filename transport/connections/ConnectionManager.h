#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Event.h"
#include "transport/connections/RavlinConnection.h"
#include "transport/core/IPEndPointComparer.h"

namespace RavlinSocket::inline Connections {

/// The live connections: by endpoint, by signature, and in a list that the loops walk. Safe on any thread.
class ConnectionManager {
 public:
  struct Entry {
    ConnectionPtr Connection;
    bool IsFound = false;
  };

  std::size_t Count() const;
  /// Null when there is none.
  ConnectionPtr Find(const EndPoint& endPoint) const;

  /// Snapshots.
  std::vector<ConnectionPtr> Connections() const;
  EndPointMap<ConnectionPtr> ConnectionsByEndPoint() const;
  std::unordered_map<std::uint64_t, ConnectionPtr> ConnectionsBySignature() const;

  /// Up to `count` connections in turn from the cursor, which wraps and moves on, under one lock; none twice. Replaces
  /// what `turns` held, which stays empty when there is no connection.
  void GetConnectionsAndIncreaseIndex(std::size_t& cursor, std::size_t count, PooledVector<ConnectionPtr>& turns) const;

  /// For a received handshake. A known connection stays as it is, but the signature leads to it from now on.
  Entry GetOrAdd(const EndPoint& endPoint, std::uint64_t signature, Ticks nowTicks);

  /// For a local connect. It silently takes the place of a connection that the endpoint had.
  ConnectionPtr CreateNew(const EndPoint& endPoint, std::uint64_t signature, Ticks nowTicks);

  /// Removes and gives whichever connection the endpoint has, or null.
  ConnectionPtr Remove(const EndPoint& endPoint);
  /// Removes this record, never a successor on its endpoint. False when it was not registered.
  bool Remove(const ConnectionPtr& connection);

  /// A handshake brought a signature that was registered already, if only by an earlier handshake of the same peer.
  Platform::Event<std::uint64_t> SignatureCollisionDetected;

 private:
  ConnectionPtr Add(const EndPoint& endPoint, std::uint64_t signature, Ticks nowTicks);
  ConnectionPtr Erase(const EndPoint& endPoint);

  mutable std::mutex _mutex;
  EndPointMap<ConnectionPtr> _connectionsByEndPoint;
  std::unordered_map<std::uint64_t, ConnectionPtr> _connectionsBySignature;
  std::vector<ConnectionPtr> _connections;
};

}  // namespace RavlinSocket::inline Connections
