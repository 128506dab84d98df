#pragma once

#include <memory>

#include "platform/net/MessageStream.h"

namespace Platform {

/// One client as the server sees it: a cheap value that may be kept for any length of time. Once the client has gone
/// it reads as inactive, and it never stands for a later client, not even one with the same id.
/// Default-constructed, it is no connection. Main thread only.
class Connection {
 public:
  Connection() = default;

  /// The transport's id; -1 for no connection.
  int Id() const { return _peer ? _peer->Id : -1; }
  bool IsActive() const { return _peer && _peer->Active; }
  bool IsAuthenticated() const { return IsActive() && _peer->Authenticated; }

  auto operator<=>(const Connection&) const = default;

 private:
  friend class ServerManager;

  struct Peer {
    int Id = 0;
    double ConnectedAt = 0;
    bool Active = true;
    bool Authenticated = false;
    MessageStream Stream;
  };

  explicit Connection(std::shared_ptr<Peer> peer) : _peer(std::move(peer)) {}

  std::shared_ptr<Peer> _peer;
};

}  // namespace Platform
