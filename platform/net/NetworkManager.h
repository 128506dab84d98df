#pragma once

#include "platform/engine/Component.h"
#include "platform/net/Authenticator.h"
#include "platform/net/ClientManager.h"
#include "platform/net/ServerManager.h"
#include "platform/net/Transport.h"

namespace Platform {

/// Joins a transport, an optional authenticator, a client side and a server side, and ticks them once a frame: incoming
/// packets before the components update, outgoing ones after. The three components share a node, usually persistent:
///
///   Node& node = engine.PersistentRoot().AddChild("Network");
///   auto& transport = node.Add<StockTransport>();
///   auto& authenticator = node.Add<MyAuthenticator>();
///   node.Add<NetworkManager>(transport, &authenticator);
///
/// An engine may hold any number of managers. Main thread only.
class NetworkManager final : public Component {
 public:
  explicit NetworkManager(Transport& transport, Authenticator* authenticator = nullptr)
      : _transport(transport), _authenticator(authenticator) {}

  /// The app's manager: the oldest one in the current engine. Null when there is none.
  static NetworkManager* Main();
  /// Its client side, or null.
  static ClientManager* MainClient();

  ClientManager& Client() { return _client; }
  ServerManager& Server() { return _server; }
  Transport& GetTransport() const { return _transport; }

 private:
  void OnCreated() override;
  void OnDestroyed() override;

  Transport& _transport;
  Authenticator* const _authenticator;
  ClientManager _client{*this};
  ServerManager _server{*this};
};

}  // namespace Platform
