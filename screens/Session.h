#pragma once

#include <optional>
#include <string>

#include "game/match/MatchController.h"
#include "online/ClientSession.h"
#include "platform/net/NetworkManager.h"

// What the screens ask about the player and the connection.
namespace Mirabo::UI {

/// Empty without a profile.
inline std::string MyName() {
  const auto* profile = Net::ClientSession::Profile();
  return profile ? profile->Username : std::string();
}

/// Nothing without a profile, or for someone who plays neither side.
inline std::optional<Game::Side> MySide(const Game::MatchController& match) {
  return Net::ClientSession::Profile() ? match.SideOf(MyName()) : std::nullopt;
}

/// Null unless someone is signed in online.
inline Platform::ClientManager* OnlineClient() {
  return Net::ClientSession::SignedInOnline() ? Platform::NetworkManager::MainClient() : nullptr;
}

void SendToServer(const auto& message) {
  if (auto* client = Platform::NetworkManager::MainClient()) client->Send(message);
}

inline void StopConnection() {
  if (auto* client = Platform::NetworkManager::MainClient()) client->StopConnection();
}

}  // namespace Mirabo::UI
