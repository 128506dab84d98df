#pragma once

#include <filesystem>

#include "online/MiraboAuthenticator.h"
#include "platform/net/NetworkManager.h"
#include "server/Friends.h"
#include "server/Invitations.h"
#include "server/LogStore.h"
#include "server/Matches.h"
#include "server/Profiles.h"

namespace Mirabo::Server {

/// The whole game server, run by the frames of its transport's engine, which must outlive it.
/// It and all its parts live on that engine's thread.
class GameServer {
 public:
  /// Takes over the transport's node, and opens or creates the database in the folder. Throws when it cannot.
  GameServer(Platform::Transport& transport, const std::filesystem::path& dataFolder);
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;
  /// Ends every connection. A match still running is lost, and counts for neither player.
  ~GameServer();

  /// Its StartConnection opens the doors.
  Platform::ServerManager& Network() const { return _network; }

 private:
  Database _database;
  AccountStore _accounts{_database};
  FriendStore _friendships{_database};
  LogStore _logs{_database};

  Platform::Node& _node;
  Net::MiraboAuthenticator& _authenticator;
  Platform::ServerManager& _network;

  Sessions _sessions{_network};
  Matches _matches{_node.GetEngine(), _network, _accounts, _sessions};
  Profiles _profiles{_accounts, _sessions, _matches, _node.GetEngine().Random()};
  Invitations _invitations{_accounts, _friendships, _sessions, _profiles, _matches};
  Friends _friends{_accounts, _friendships, _sessions, _profiles, _invitations};
  Platform::Subscription _signIns;
  Platform::Subscription _logChunks;
};

}  // namespace Mirabo::Server
