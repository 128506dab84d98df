#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/net/Broadcast.h"
#include "platform/net/MessageStream.h"
#include "platform/net/Transport.h"

namespace Platform {

class NetworkManager;
class NetworkObject;

/// The client side of a NetworkManager: one connection to a server, its broadcasts and its copies of networked objects.
/// Everything travels on the reliable channel, in order. A server that breaks the protocol is logged and left.
/// Its NetworkManager owns it, and, like that, it is used on the main thread only.
class ClientManager {
 public:
  Event<LocalState> StateChanged;

  /// False when the attempt could not even begin. A connection still open is stopped first.
  bool StartConnection(std::string address, std::uint16_t port);
  /// Sends what is queued, then stops. Stopped is reported at the next tick or by the next start.
  bool StopConnection();

  LocalState State() const { return _state; }
  bool IsStarted() const { return _state == LocalState::Started; }

  /// Queues the message for the end of the tick. Without a started connection it is dropped with a warning.
  template <typename Message>
  void Send(const Message& message) {
    Queue(Encode(MessageKind::Broadcast, BroadcastKey<Message>(), message));
  }

  /// A message that nobody subscribes to is dropped.
  template <typename Message>
  Subscription Subscribe(std::function<void(const Message&)> handler) {
    return _handlers.Subscribe<Message>(std::move(handler));
  }

 private:
  friend class NetworkManager;
  friend class RemoteCallBase;

  explicit ClientManager(NetworkManager& network) : _network(network) {}

  void Attach(Transport& transport);
  void Detach();
  void Flush();
  void Queue(ByteView message);
  void OnStateChanged(LocalState state);
  void OnPacket(const ReceivedPacket& packet);
  void Dispatch(ByteView message);
  void Spawn(WireReader& wire);
  void Update(WireReader& wire);
  void Despawn(int objectId);
  void DespawnAll();

  NetworkManager& _network;
  LocalState _state = LocalState::Stopped;
  MessageStream _stream;
  BroadcastHandlers<> _handlers;
  std::map<int, Handle<NetworkObject>> _objects;
  std::vector<Subscription> _subscriptions;
};

}  // namespace Platform
