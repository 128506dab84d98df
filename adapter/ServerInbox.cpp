/*
 * Gives each established connection a number and records connects, disconnects and packets under
 * that number until Take collects them. The two maps mirror each other and change together under
 * the mutex, with Forget as the one way out of both. Numbers only go up, so an old id never comes
 * to mean a later client of the same inbox.
 */
#include "adapter/ServerInbox.h"

#include "transport/connections/RavlinConnection.h"

namespace RavlinSocket::Adapter {

void ServerInbox::OnConnectionEstablished(const ConnectionEventArgs& args) {
  const std::scoped_lock lock(_mutex);
  // A connection that is established again under a known record first loses its old id: listeners
  // see 0 disconnect and then, say, 1 connect.
  Forget(args.Connection);
  // Another thread may have closed it already, and no later event would take its id away.
  if (args.Connection->State() != ConnectionState::Connected) return;
  const int id = _nextConnectionId++;
  _connectionToId[args.Connection] = id;
  _idToConnection[id] = args.Connection;
  _batch.RemoteConnectionEvents.push_back({true, id});
}

void ServerInbox::OnConnectionClosed(const ConnectionEventArgs& args) {
  const std::scoped_lock lock(_mutex);
  Forget(args.Connection);
}

void ServerInbox::OnPacketReceived(const PacketReceivedEventArgs& args) {
  const std::scoped_lock lock(_mutex);
  const auto sender = _connectionToId.find(args.Connection);
  // A sender without an id has not been announced or is already forgotten, so its packet is
  // dropped.
  if (sender == _connectionToId.end()) return;
  _batch.Packets.emplace_back(sender->second, args.Payload, ChannelFor(args.IsReliable));
}

ServerInbox::Batch ServerInbox::Take() {
  const std::scoped_lock lock(_mutex);
  return std::exchange(_batch, {});
}

ConnectionPtr ServerInbox::Find(int connectionId) const {
  const std::scoped_lock lock(_mutex);
  const auto client = _idToConnection.find(connectionId);
  return client == _idToConnection.end() ? nullptr : client->second;
}

PooledVector<int> ServerInbox::ConnectionIds() const {
  const std::scoped_lock lock(_mutex);
  PooledVector<int> ids;
  for (const auto& [id, connection] : _idToConnection) ids.push_back(id);
  return ids;
}

// The caller must hold the mutex, which cannot be locked twice. An unknown connection adds no
// event, so a second close is harmless.
void ServerInbox::Forget(const ConnectionPtr& connection) {
  const auto client = _connectionToId.extract(connection);
  if (!client) return;
  _idToConnection.erase(client.mapped());
  _batch.RemoteConnectionEvents.push_back({false, client.mapped()});
}

}  // namespace RavlinSocket::Adapter
