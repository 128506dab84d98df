#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/net/Broadcast.h"
#include "platform/net/Connection.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Transport.h"

namespace Platform {

class Authenticator;
class NetworkManager;

/// Whose messages a server handler takes.
enum class Senders { Authenticated, Anyone };

/// The server side of a NetworkManager: its clients, their broadcasts and the networked objects they observe.
/// Everything travels on the reliable channel, in order. A client that breaks the protocol is logged and dropped.
/// Its NetworkManager owns it, and, like that, it is used on the main thread only.
class ServerManager {
 public:
  /// A connection that has not authenticated after this much real time is dropped.
  static constexpr double AuthenticationSeconds = 15;

  Event<LocalState> StateChanged;
  /// Without an authenticator, the connection is already authenticated.
  Event<const Connection&> Connected;
  /// Raised once for every connection, whichever end closed it; it is already inactive.
  Event<const Connection&> Disconnected;

  /// Listens with the transport's settings. False when the attempt could not even begin.
  bool StartConnection();
  /// Sends what is queued, ends every connection and stops.
  bool StopConnection();

  LocalState State() const { return _state; }
  bool IsStarted() const { return _state == LocalState::Started; }

  /// The connection is inactive at once, and closed at the end of the tick, after what was already sent to it.
  void Disconnect(Connection connection);

  /// Queues the message for the end of the tick, authenticated or not. Nothing for an inactive connection.
  template <typename Message>
  void Send(const Connection& to, const Message& message) {
    Queue(to, Encode(MessageKind::Broadcast, BroadcastKey<Message>(), message));
  }

  /// A registered message that no handler takes from its sender is ignored.
  template <typename Message>
  Subscription Subscribe(std::function<void(const Connection&, const Message&)> handler,
                         Senders senders = Senders::Authenticated) {
    return (senders == Senders::Anyone ? _openHandlers : _handlers).Subscribe<Message>(std::move(handler));
  }

  /// Makes a networked instance of a resource template, as yet without observers. It outlives scenes.
  /// Throws std::logic_error when the template's root has no networked object of that type.
  template <std::derived_from<NetworkObject> T>
  T& Spawn(const std::string& templateName) {
    if (auto* const object = dynamic_cast<T*>(&SpawnObject(templateName))) return *object;
    throw std::logic_error("The template " + templateName + " holds another kind of networked object.");
  }
  /// Sends the object's last changes, withdraws it from its observers and destroys its node.
  void Despawn(NetworkObject& object);

  /// The client gets a fresh copy at the end of the tick, with the values of that moment, even when it had one before.
  /// Nothing for a connection that is not authenticated.
  void AddObserver(NetworkObject& object, const Connection& observer);
  /// The client's copy is destroyed.
  void RemoveObserver(NetworkObject& object, const Connection& observer);

 private:
  friend class NetworkManager;

  struct Spawned {
    Handle<NetworkObject> Object;
    std::string TemplateName;
    std::set<Connection> Observers;
    /// Observers that have yet to be sent the object.
    std::set<Connection> Joining;
  };

  explicit ServerManager(NetworkManager& network) : _network(network) {}

  void Attach(Transport& transport, Authenticator* authenticator);
  void Detach();
  void Flush();
  void Queue(const Connection& to, ByteView message);
  void OnStateChanged(LocalState state);
  void OnRemoteStateChanged(const RemoteStateChange& change);
  void OnAuthenticationResult(const Connection& connection, bool passed);
  void OnPacket(const ReceivedPacket& packet);
  void Dispatch(const Connection& sender, ByteView message);
  void Drop(const Connection& connection, std::string_view reason);
  void DropStrangers();
  void Forget(Connection connection);

  NetworkObject& SpawnObject(const std::string& templateName);
  void PublishObjects();
  void PublishChanges(int objectId, Spawned& spawned);
  void Withdraw(int objectId);
  void RunCall(const Connection& sender, WireReader& wire);

  NetworkManager& _network;
  LocalState _state = LocalState::Stopped;
  bool _authenticates = false;
  std::map<int, Connection> _connections;
  std::vector<Connection> _closing;
  BroadcastHandlers<const Connection&> _handlers;
  BroadcastHandlers<const Connection&> _openHandlers;
  std::map<int, Spawned> _objects;
  int _lastObjectId = 0;
  std::vector<Subscription> _subscriptions;
};

}  // namespace Platform
