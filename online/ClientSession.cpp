/*
 * Replaces or adjusts the one static profile that stands for the current player. Set and
 * SetOffline build it afresh, so nothing of an earlier player remains, while SetRecord and
 * SetIdentity change two fields each.
 */
#include "online/ClientSession.h"

#include <utility>

namespace Mirabo::Net {

// Passed is not looked at here: the caller decides that the sign-in succeeded.
void ClientSession::Set(const AuthResponseBroadcast& response) {
  _offline = false;
  _profile = Core::UserProfile{.UserId = response.UserId.value_or(""),
                               .Username = response.Username.value_or(""),
                               .AvatarId = response.AvatarId,
                               .Wins = response.Wins,
                               .Losses = response.Losses};
}

void ClientSession::SetOffline(std::string username, int avatarId) {
  _offline = true;
  // The fields not named here keep the defaults of UserProfile.
  _profile = Core::UserProfile{.Username = std::move(username), .AvatarId = avatarId};
}

void ClientSession::SetRecord(int wins, int losses) {
  if (!_profile) return;
  _profile->Wins = wins;
  _profile->Losses = losses;
}

void ClientSession::SetIdentity(std::string username, int avatarId) {
  if (!_profile) return;
  _profile->Username = std::move(username);
  _profile->AvatarId = avatarId;
}

void ClientSession::Clear() {
  _profile.reset();
  _offline = false;
}

}  // namespace Mirabo::Net
