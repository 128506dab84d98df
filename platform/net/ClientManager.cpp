/*
 * Runs the client's end of a connection. Outgoing messages gather in _stream until Flush, and
 * arriving packets are cut back into messages there, which Dispatch turns into broadcasts or
 * changes to the objects in _objects. The transport drives it through the subscriptions that
 * Attach makes. A ProtocolError raised while a packet is handled ends the connection.
 */
#include "platform/net/ClientManager.h"

#include <fmt/core.h>

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/net/NetworkManager.h"

namespace Platform {

bool ClientManager::StartConnection(std::string address, std::uint16_t port) {
  StopConnection();
  Transport& transport = _network.GetTransport();
  transport.SetClientAddress(std::move(address));
  transport.SetPort(port);
  return transport.StartConnection(Role::Client);
}

bool ClientManager::StopConnection() {
  // Comes first, because the change of state that follows empties the stream.
  Flush();
  return _network.GetTransport().StopConnection(Role::Client);
}

void ClientManager::Attach(Transport& transport) {
  _subscriptions.push_back(
      transport.ClientStateChanged.Subscribe([this](const auto& change) { OnStateChanged(change.State); }));
  _subscriptions.push_back(transport.ClientReceived.Subscribe([this](const auto& packet) { OnPacket(packet); }));
}

void ClientManager::Detach() {
  _subscriptions.clear();
  // Set by hand, as the transport's events no longer arrive.
  _state = LocalState::Stopped;
  DespawnAll();
}

void ClientManager::Flush() {
  Transport& transport = _network.GetTransport();
  _stream.Flush(transport.Mtu(Channel::Reliable),
                [&](ByteView packet) { transport.SendToServer(Channel::Reliable, packet); });
  transport.PumpOutgoing(Role::Client);
}

void ClientManager::Queue(ByteView message) {
  if (!IsStarted()) {
    Log::Warning("A message was not sent: the client is not connected.");
  } else if (!_stream.Queue(message)) {
    Log::Error(fmt::format("A message of {} bytes is too large to send.", message.size()));
  }
}

void ClientManager::OnStateChanged(LocalState state) {
  _state = state;
  // Half a message left from the last connection must not run into the next one.
  _stream = {};
  if (state == LocalState::Stopped) DespawnAll();
  Log::Guard([&] { StateChanged.Raise(state); });
}

void ClientManager::OnPacket(const ReceivedPacket& packet) {
  if (!IsStarted()) return;
  try {
    if (packet.Channel != Channel::Reliable) throw ProtocolError("a packet came on the unreliable channel");
    _stream.Receive(packet.Data);
    // A handler that stops the connection empties the stream, which ends the loop.
    while (const auto message = _stream.NextMessage()) GuardHandler([&] { Dispatch(*message); });
  } catch (const ProtocolError& error) {
    Log::Warning(fmt::format("Leaving the server: {}.", error.what()));
    StopConnection();
  }
}

void ClientManager::Dispatch(ByteView message) {
  WireReader wire(message);
  switch (wire.Next<MessageKind>()) {
    case MessageKind::Broadcast: {
      const auto key = wire.Next<std::uint16_t>();
      return _handlers.Raise(key, wire.Rest());
    }
    case MessageKind::Spawn: return Spawn(wire);
    case MessageKind::Update: return Update(wire);
    case MessageKind::Despawn: return Despawn(wire.Next<int>());
    default: throw ProtocolError("a message's kind is unknown");
  }
}

void ClientManager::Spawn(WireReader& wire) {
  const int objectId = wire.Next<int>();
  NetworkObject* const object = NetworkObject::Instantiate(_network.GetEngine().SceneRoot(), wire.Next<std::string>());
  if (!object) throw ProtocolError("a template is unknown");
  // Clears a former object with this id, but only after the template has proved known.
  Despawn(objectId);
  // Stored before its values are read, so that if reading throws, the object is still found and
  // destroyed by DespawnAll.
  _objects[objectId] = object;
  object->_objectId = objectId;
  object->ReadValues(wire);
  // Set after the values, so that Despawn calls OnClientStopped just for an object that got this
  // far.
  object->_client = this;
  object->OnClientStarted();
}

void ClientManager::Update(WireReader& wire) {
  const auto found = _objects.find(wire.Next<int>());
  if (found != _objects.end() && found->second) found->second->ReadValues(wire);
}

void ClientManager::Despawn(int objectId) {
  // Taken out of the map first, so a handler that despawns the same id finds nothing.
  const auto entry = _objects.extract(objectId);
  NetworkObject* const object = entry ? entry.mapped().Get() : nullptr;
  if (!object) return;
  if (std::exchange(object->_client, nullptr)) Log::Guard([&] { object->OnClientStopped(); });
  object->GetNode().Destroy();
}

// Starts again from the first entry each time, as OnClientStopped may change the map.
void ClientManager::DespawnAll() {
  while (!_objects.empty()) Despawn(_objects.begin()->first);
}

}  // namespace Platform
