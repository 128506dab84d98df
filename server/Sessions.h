#pragma once

#include <functional>
#include <map>

#include "platform/net/ServerManager.h"
#include "server/AccountStore.h"

namespace Mirabo::Server {

/// Who is signed in, on which connection. The rest of the server talks to accounts through it, so a request is always
/// known by the account that really sent it.
class Sessions {
 public:
  explicit Sessions(Platform::ServerManager& server);

  Platform::Event<AccountId> Arrived;
  Platform::Event<AccountId> Departed;

  /// Ends the account's older connection, if it has one, which counts as a departure.
  void Open(AccountId account, const Platform::Connection& connection);

  bool IsOnline(AccountId account) const { return _connections.contains(account); }
  /// No connection for an account that is offline.
  Platform::Connection ConnectionOf(AccountId account) const;

  /// Nothing for an account that is offline.
  void Send(AccountId to, const auto& message) { _server.Send(ConnectionOf(to), message); }

  template <typename Message>
  Platform::Subscription On(std::function<void(AccountId sender, const Message&)> handler) {
    return _server.Subscribe<Message>(
        [this, handler = std::move(handler)](const Platform::Connection& from, const Message& message) {
          handler(_accounts.at(from), message);
        });
  }

 private:
  void Close(const Platform::Connection& connection);

  Platform::ServerManager& _server;
  std::map<AccountId, Platform::Connection> _connections;
  std::map<Platform::Connection, AccountId> _accounts;
  Platform::Subscription _disconnections;
};

}  // namespace Mirabo::Server
