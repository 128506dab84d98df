/*
 * Keeps the player's token, id, name and avatar as preferences of the current engine. Each key
 * ends in the profile suffix, worked out from the command line on every call, so that reads and
 * writes meet at the same entries. The token alone passes through the key store.
 */
#include "online/LocalCredentials.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Net::LocalCredentials {
namespace {

using Platform::Engine;

Platform::Preferences& Store() { return Engine::Current().Preferences(); }

std::string TokenKey() { return "mirabo.token" + ProfileSuffix(); }
std::string UserIdKey() { return "mirabo.userid" + ProfileSuffix(); }
std::string UsernameKey() { return "mirabo.username" + ProfileSuffix(); }
std::string AvatarKey() { return "mirabo.avatar" + ProfileSuffix(); }

}  // namespace

std::string ReadProfileSuffix(std::span<const std::string> arguments) {
  // Stops one short of the end, so a last "-profile" without a value is ignored. A blank value is
  // passed over and the search goes on.
  for (std::size_t at = 0; at + 1 < arguments.size(); ++at) {
    const std::string_view name = Platform::Trim(arguments[at + 1]);
    if (arguments[at] == "-profile" && !name.empty()) return '.' + std::string(name);
  }
  return {};
}

std::string ProfileSuffix() { return ReadProfileSuffix(Engine::Current().Settings().Arguments); }

std::string Profile() {
  std::string name = ProfileSuffix();
  // Takes off the suffix's own dot and any typed after it: "..ann" gives "ann". A suffix of dots
  // alone, or none, gives an empty name.
  name.erase(0, name.find_first_not_of('.'));
  return name;
}

std::string Token() {
  std::string stored = Store().Text(TokenKey());
  // An earlier installation may have left it in the clear; the next Save seals it.
  if (!Platform::KeyStore::IsSealed(stored)) return stored;
  return Engine::Current().KeyStore().Open(stored).value_or("");
}

std::string UserId() { return Store().Text(UserIdKey()); }
std::string Username() { return Store().Text(UsernameKey()); }
int AvatarId() { return Store().Integer(AvatarKey()); }

void Save(std::string userId, std::string username, int avatarId, std::string_view token) {
  Store().SetText(UserIdKey(), std::move(userId));
  Store().SetText(UsernameKey(), std::move(username));
  Store().SetInteger(AvatarKey(), avatarId);
  Store().SetText(TokenKey(), Engine::Current().KeyStore().Seal(token));
  Store().Save();
}

void Rename(std::string username, int avatarId) {
  Store().SetText(UsernameKey(), std::move(username));
  Store().SetInteger(AvatarKey(), avatarId);
  Store().Save();
}

void ClearSession() {
  Store().Delete(TokenKey());
  Store().Delete(UserIdKey());
  Store().Save();
}

void Forget() {
  ClearSession();
  Store().Delete(UsernameKey());
  Store().Delete(AvatarKey());
  // ClearSession has saved already, but before the name and avatar were deleted.
  Store().Save();
}

}  // namespace Mirabo::Net::LocalCredentials
