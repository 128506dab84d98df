#pragma once

#include "platform/engine/Component.h"
#include "platform/net/Connection.h"
#include "platform/runtime/Event.h"

namespace Platform {

class NetworkManager;

/// Decides which connections a server lets in. Until it has passed a connection, that connection reaches only the
/// handlers subscribed for Senders::Anyone.
class Authenticator : public Component {
 public:
  /// Raised by the derived class, on the server: true lets the connection in, false ends it.
  /// A verdict on a connection that has gone does nothing.
  Event<const Connection&, bool> AuthenticationResult;

  /// Called once by the manager, which shares this component's node. An override calls this first.
  virtual void Initialize(NetworkManager& network) { _network = &network; }

 protected:
  NetworkManager& Network() const { return *_network; }

 private:
  NetworkManager* _network = nullptr;
};

}  // namespace Platform
