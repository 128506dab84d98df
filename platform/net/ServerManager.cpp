/*
 * Tracks the server's connections and moves their messages. Transport events create and remove
 * connections, and received packets pass through each connection's stream to Dispatch, which runs
 * remote calls or broadcast handlers. Outgoing messages collect in the streams until Flush. A
 * connection being closed leaves _connections at once but stays in _closing until that flush, so
 * that its last messages still go out.
 */
#include "platform/net/ServerManager.h"

#include <fmt/core.h>

#include <utility>

#include "platform/engine/Log.h"
#include "platform/net/NetworkManager.h"

namespace Platform {

bool ServerManager::StartConnection() {
  StopConnection();
  return _network.GetTransport().StartConnection(Role::Server);
}

bool ServerManager::StopConnection() {
  while (!_connections.empty()) Disconnect(_connections.begin()->second);
  // Sends the last messages and closes the connections while the transport is still open.
  Flush();
  return _network.GetTransport().StopConnection(Role::Server);
}

// By value, as Forget takes it: the caller's may be the entry of _connections that Forget erases.
void ServerManager::Disconnect(Connection connection) {  // NOLINT(performance-unnecessary-value-param)
  // Forget clears the active flag, so a second call ends here and _closing holds the connection
  // once.
  if (!connection.IsActive()) return;
  _closing.push_back(connection);
  Forget(connection);
}

void ServerManager::Attach(Transport& transport, Authenticator* authenticator) {
  _subscriptions.push_back(
      transport.ServerStateChanged.Subscribe([this](const auto& change) { OnStateChanged(change.State); }));
  _subscriptions.push_back(
      transport.RemoteStateChanged.Subscribe([this](const auto& change) { OnRemoteStateChanged(change); }));
  _subscriptions.push_back(transport.ServerReceived.Subscribe([this](const auto& packet) { OnPacket(packet); }));
  _authenticates = authenticator != nullptr;
  if (!authenticator) return;
  _subscriptions.push_back(authenticator->AuthenticationResult.Subscribe(
      [this](const Connection& connection, bool passed) { OnAuthenticationResult(connection, passed); }));
}

// Raises no events. The connections are made inactive before the objects are withdrawn, so Queue
// discards the despawn messages meant for them.
void ServerManager::Detach() {
  _subscriptions.clear();
  _state = LocalState::Stopped;
  for (const auto& [id, connection] : std::exchange(_connections, {})) connection._peer->Active = false;
  while (!_objects.empty()) Withdraw(_objects.begin()->first);
}

void ServerManager::Flush() {
  // Dropping comes first, so an overdue connection is closed in this same flush and objects are
  // not published to it.
  DropStrangers();
  PublishObjects();

  Transport& transport = _network.GetTransport();
  const auto flush = [&](const Connection& to) {
    to._peer->Stream.Flush(transport.Mtu(Channel::Reliable),
                           [&](ByteView packet) { transport.SendToClient(Channel::Reliable, packet, to.Id()); });
  };
  const std::vector<Connection> closing = std::exchange(_closing, {});
  for (const Connection& connection : closing) flush(connection);
  for (const auto& [id, connection] : _connections) flush(connection);
  transport.PumpOutgoing(Role::Server);
  // Only after the streams have been handed to the transport and pumped. False asks for a close
  // that is not immediate.
  for (const Connection& connection : closing) transport.StopRemoteConnection(connection.Id(), false);
}

void ServerManager::Queue(const Connection& to, ByteView message) {
  // An inactive connection is skipped silently. Only a message that the stream refuses for its
  // size is logged.
  if (!to.IsActive() || to._peer->Stream.Queue(message)) return;
  Log::Error(fmt::format("A message of {} bytes is too large to send.", message.size()));
}

void ServerManager::OnStateChanged(LocalState state) {
  _state = state;
  // Holds for every state but Started, so a new start also begins without connections.
  if (!IsStarted()) {
    while (!_connections.empty()) Forget(_connections.begin()->second);
    // The next start gives out the same ids again.
    _closing.clear();
  }
  Log::Guard([&] { StateChanged.Raise(state); });
}

void ServerManager::OnRemoteStateChanged(const RemoteStateChange& change) {
  const int id = change.ConnectionId;
  // A report for an id that is still in use ends the old connection first, whether the id has
  // stopped or started anew.
  if (const auto found = _connections.find(id); found != _connections.end()) Forget(found->second);
  // Otherwise the next flush would stop whichever connection holds this id by then.
  std::erase_if(_closing, [id](const Connection& connection) { return connection.Id() == id; });
  if (change.State == RemoteState::Stopped) return;

  const Connection connection(std::make_shared<Connection::Peer>(
      Connection::Peer{.Id = id, .ConnectedAt = _network.Time().Real(), .Authenticated = !_authenticates}));
  _connections.emplace(id, connection);
  Log::Guard([&] { Connected.Raise(connection); });
}

void ServerManager::OnAuthenticationResult(const Connection& connection, bool passed) {
  if (!passed) return Disconnect(connection);
  // A result may come after the connection has closed, and is then ignored.
  if (connection.IsActive()) connection._peer->Authenticated = true;
}

void ServerManager::OnPacket(const ReceivedPacket& packet) {
  const auto found = _connections.find(packet.ConnectionId);
  // Also drops packets from a connection that was disconnected but is not yet closed by the
  // transport.
  if (found == _connections.end()) return;
  // A copy, because a handler may disconnect the sender and erase the map entry. The copy keeps
  // the peer and its stream alive.
  const Connection sender = found->second;
  MessageStream& stream = sender._peer->Stream;
  try {
    if (packet.Channel != Channel::Reliable) throw ProtocolError("a packet came on the unreliable channel");
    stream.Receive(packet.Data);
    // Checked before each message, so the rest of a packet is ignored once a handler has
    // disconnected the sender.
    while (sender.IsActive()) {
      const auto message = stream.NextMessage();
      if (!message) return;
      GuardHandler([&] { Dispatch(sender, *message); });
    }
  } catch (const ProtocolError& error) {
    Drop(sender, error.what());
  }
}

void ServerManager::Dispatch(const Connection& sender, ByteView message) {
  WireReader wire(message);
  const auto kind = wire.Next<MessageKind>();
  if (kind == MessageKind::RemoteCall) return RunCall(sender, wire);
  if (kind != MessageKind::Broadcast) throw ProtocolError("a message's kind is unknown");

  const auto key = wire.Next<std::uint16_t>();
  if (!IsBroadcastKey(key)) throw ProtocolError("a broadcast's key is unknown");
  // Handlers of both kinds get the same bytes. An authenticated sender reaches both, and others
  // only the open ones. The first handlers may disconnect the sender, hence the check before the
  // second.
  if (sender.IsAuthenticated()) _handlers.Raise(key, sender, wire.Rest());
  if (sender.IsActive()) _openHandlers.Raise(key, sender, wire.Rest());
}

void ServerManager::Drop(const Connection& connection, std::string_view reason) {
  Log::Warning(fmt::format("Dropping connection {}: {}.", connection.Id(), reason));
  Disconnect(connection);
}

void ServerManager::DropStrangers() {
  // Collected first, because Drop erases from the map being walked. A connection made at 100
  // seconds is overdue at 115.
  std::vector<Connection> overdue;
  for (const auto& [id, connection] : _connections) {
    const double waited = _network.Time().Real() - connection._peer->ConnectedAt;
    if (!connection.IsAuthenticated() && waited >= AuthenticationSeconds) overdue.push_back(connection);
  }
  for (const Connection& connection : overdue) Drop(connection, "it did not authenticate in time");
}

void ServerManager::Forget(Connection connection) {
  // All traces are removed before the event is raised, so a handler finds the connection inactive
  // and no longer observing any object.
  connection._peer->Active = false;
  _connections.erase(connection.Id());
  for (auto& [id, spawned] : _objects) {
    spawned.Observers.erase(connection);
    spawned.Joining.erase(connection);
  }
  Log::Guard([&] { Disconnected.Raise(connection); });
}

}  // namespace Platform
