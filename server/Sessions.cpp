/*
 * Keeps two maps in step, from account to connection and back, and reports arrivals and
 * departures.
 */
#include "server/Sessions.h"

namespace Mirabo::Server {

using Platform::Connection;

Sessions::Sessions(Platform::ServerManager& server)
    : _server(server),
      _disconnections(server.Disconnected.Subscribe([this](const Connection& gone) { Close(gone); })) {}

void Sessions::Open(AccountId account, const Connection& connection) {
  // The old connection must be closed before the new one is stored, because Close erases the
  // account's entry whichever connection it holds.
  _server.Disconnect(ConnectionOf(account));
  _connections[account] = connection;
  _accounts[connection] = account;
  Arrived.Raise(account);
}

Connection Sessions::ConnectionOf(AccountId account) const {
  const auto found = _connections.find(account);
  return found == _connections.end() ? Connection() : found->second;
}

void Sessions::Close(const Connection& connection) {
  const auto session = _accounts.extract(connection);
  // A connection that never signed in has no entry and causes no departure. For others, both
  // entries go before Departed, so its handlers find the account offline.
  if (!session) return;
  _connections.erase(session.mapped());
  Departed.Raise(session.mapped());
}

}  // namespace Mirabo::Server
