#pragma once

#include <span>
#include <string>
#include <string_view>

/// The identity that outlives a run, kept in the current engine's preferences. The "-profile NAME" option gives each
/// profile keys of its own, so that several can share one installation. Main thread only.
namespace Mirabo::Net::LocalCredentials {

/// "." and the first name given to a "-profile", or empty.
std::string ReadProfileSuffix(std::span<const std::string> arguments);
/// What this run adds to every preference key.
std::string ProfileSuffix();
/// The profile's name, or empty. It is whatever was typed: not safe in a path as it stands.
std::string Profile();

/// Empty when there is none, or when the stored one will not open.
std::string Token();
inline bool HasSession() { return !Token().empty(); }
/// Empty, or 0, when nothing is stored.
std::string UserId();
std::string Username();
int AvatarId();

// Each of these saves the preferences.

/// The token is stored sealed by the engine's key store.
void Save(std::string userId, std::string username, int avatarId, std::string_view token);
void Rename(std::string username, int avatarId);
/// Keeps the name and the avatar, so that the next start can log in under them.
void ClearSession();
void Forget();

}  // namespace Mirabo::Net::LocalCredentials
