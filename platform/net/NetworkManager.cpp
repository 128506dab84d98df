/*
 * Wires the transport's events to the server and client sides and drives them from two engine
 * phases. Packets are pumped in during NetworkIn, and what both sides queued since is flushed
 * during NetworkOut.
 */
#include "platform/net/NetworkManager.h"

#include "platform/engine/Engine.h"

namespace Platform {

NetworkManager* NetworkManager::Main() {
  const Engine* const engine = Engine::CurrentOrNull();
  return engine ? engine->FindComponent<NetworkManager>() : nullptr;
}

ClientManager* NetworkManager::MainClient() {
  NetworkManager* const manager = Main();
  return manager ? &manager->Client() : nullptr;
}

void NetworkManager::OnCreated() {
  _transport.Initialize(0);
  _server.Attach(_transport, _authenticator);
  _client.Attach(_transport);
  // Comes after the server has attached, so the server is already subscribed to the authentication
  // results.
  if (_authenticator) _authenticator->Initialize(*this);

  Keep(GetEngine().On(Phase::NetworkIn).Subscribe([this] {
    _transport.PumpIncoming(Role::Server);
    _transport.PumpIncoming(Role::Client);
  }));
  Keep(GetEngine().On(Phase::NetworkOut).Subscribe([this] {
    _server.Flush();
    _client.Flush();
  }));
}

void NetworkManager::OnDestroyed() {
  // Listeners may be half torn down themselves, so they hear nothing of this stop.
  _client.Detach();
  // Must precede the shutdown, so that neither side is still subscribed when the transport stops.
  _server.Detach();
  _transport.Shutdown();
}

}  // namespace Platform
