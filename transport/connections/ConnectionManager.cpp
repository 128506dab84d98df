/*
 * Keeps connections in three collections, by endpoint, by signature and in a list for taking
 * turns, and changes them together under one mutex. `Add` and `Erase` do the shared work and take
 * no lock themselves, so their callers must hold it. Each connection stores its own place in the
 * list, which lets a removal go without a search.
 */
#include "transport/connections/ConnectionManager.h"

#include <algorithm>

#include "util/Pool.h"

namespace RavlinSocket::inline Connections {

std::size_t ConnectionManager::Count() const {
  const std::scoped_lock lock(_mutex);
  return _connections.size();
}

ConnectionPtr ConnectionManager::Find(const EndPoint& endPoint) const {
  const std::scoped_lock lock(_mutex);
  const auto entry = _connectionsByEndPoint.find(endPoint);
  // The pointer is copied before the lock is released, so the caller shares ownership even if the
  // connection is removed right afterwards.
  return entry == _connectionsByEndPoint.end() ? nullptr : entry->second;
}

std::vector<ConnectionPtr> ConnectionManager::Connections() const {
  const std::scoped_lock lock(_mutex);
  return _connections;
}

EndPointMap<ConnectionPtr> ConnectionManager::ConnectionsByEndPoint() const {
  const std::scoped_lock lock(_mutex);
  return _connectionsByEndPoint;
}

std::unordered_map<std::uint64_t, ConnectionPtr> ConnectionManager::ConnectionsBySignature() const {
  const std::scoped_lock lock(_mutex);
  return _connectionsBySignature;
}

void ConnectionManager::GetConnectionsAndIncreaseIndex(std::size_t& cursor, std::size_t count,
                                                       PooledVector<ConnectionPtr>& turns) const {
  turns.clear();
  const std::scoped_lock lock(_mutex);
  // Limiting the count to the list size keeps a connection from being taken twice. With three
  // connections, cursor 2 and count 5, it takes 2, 0 and 1 and leaves the cursor at 2.
  for (count = std::min(count, _connections.size()); turns.size() < count; ++cursor) {
    // Checked at every step, because the list may have shrunk since the cursor was last used.
    if (cursor >= _connections.size()) cursor = 0;
    turns.push_back(_connections[cursor]);
  }
}

ConnectionManager::Entry ConnectionManager::GetOrAdd(const EndPoint& endPoint, std::uint64_t signature,
                                                     Ticks nowTicks) {
  std::unique_lock lock(_mutex);
  const auto known = _connectionsByEndPoint.find(endPoint);
  const bool isFound = known != _connectionsByEndPoint.end();
  const auto connection = isFound ? known->second : Add(endPoint, signature, nowTicks);
  // `Add` leaves the signature to its callers. `second` is false when the signature was there
  // already, even if it led to this same connection.
  const bool isNewSignature = _connectionsBySignature.insert_or_assign(signature, connection).second;
  // Handlers run without the lock, so they can call back into the manager; the mutex is not
  // recursive and would otherwise block them.
  lock.unlock();
  if (!isNewSignature) SignatureCollisionDetected.Raise(signature);
  return {connection, isFound};
}

ConnectionPtr ConnectionManager::CreateNew(const EndPoint& endPoint, std::uint64_t signature, Ticks nowTicks) {
  const std::scoped_lock lock(_mutex);
  // Has to come before `Add`, whose `emplace` would leave an existing entry for the endpoint in
  // place while the list gained the new connection.
  Erase(endPoint);
  return _connectionsBySignature[signature] = Add(endPoint, signature, nowTicks);
}

ConnectionPtr ConnectionManager::Remove(const EndPoint& endPoint) {
  const std::scoped_lock lock(_mutex);
  return Erase(endPoint);
}

bool ConnectionManager::Remove(const ConnectionPtr& connection) {
  const std::scoped_lock lock(_mutex);
  const auto entry = _connectionsByEndPoint.find(connection->RemoteEndPoint());
  // Compares the record itself, because a newer connection may have taken over the endpoint.
  if (entry == _connectionsByEndPoint.end() || entry->second != connection) return false;
  Erase(connection->RemoteEndPoint());
  return true;
}

ConnectionPtr ConnectionManager::Add(const EndPoint& endPoint, std::uint64_t signature, Ticks nowTicks) {
  auto connection = Brevon::Performance::ResettableObjectPool<RavlinConnection>::RentShared();
  // The size before the push is the index that the connection is about to occupy.
  connection->Initialize(endPoint, signature, static_cast<int>(_connections.size()), nowTicks);
  _connectionsByEndPoint.emplace(endPoint, connection);
  _connections.push_back(connection);
  return connection;
}

ConnectionPtr ConnectionManager::Erase(const EndPoint& endPoint) {
  // The extracted node keeps the connection alive while the other two collections drop it.
  const auto entry = _connectionsByEndPoint.extract(endPoint);
  if (!entry) return nullptr;
  const auto& connection = entry.mapped();

  const auto named = _connectionsBySignature.find(connection->Signature());
  // The signature may lead to another connection by now, and that entry must stay.
  if (named != _connectionsBySignature.end() && named->second == connection) _connectionsBySignature.erase(named);

  // The last one fills the gap, so that no other connection moves.
  const int index = connection->ConnectionsIndex();
  std::swap(_connections[index], _connections.back());
  _connections[index]->SetConnectionsIndex(index);
  _connections.pop_back();
  // Comes after the swap because a connection that was last is swapped with itself and has just
  // had its old index written back. When index 1 of five is removed, the one at 4 moves to 1.
  connection->SetConnectionsIndex(RavlinConnection::UnsetConnectionsIndex);
  return connection;
}

}  // namespace RavlinSocket::inline Connections
