#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/Messages.h"
#include "platform/engine/Random.h"
#include "server/AccountStore.h"
#include "server/Matches.h"
#include "server/Sessions.h"

namespace Mirabo::Server {

/// Signing in and editing a profile, with the rules for names and avatars.
class Profiles {
 public:
  static constexpr std::size_t ShortestName = 3;
  static constexpr std::size_t LongestName = 16;

  Profiles(AccountStore& accounts, Sessions& sessions, const Matches& matches, Platform::Random& random);

  /// Gives the account as it was before the edit.
  Platform::Event<const Account&> Edited;

  /// An empty name makes a guest.
  Net::AuthResponseBroadcast SignUp(std::string_view name, int avatarId);
  /// A name is all it takes: accounts have no password.
  Net::AuthResponseBroadcast LogIn(std::string_view name);
  Net::AuthResponseBroadcast Resume(const std::string& token) const;

 private:
  void Edit(AccountId id, const std::string& name, int avatarId);
  /// Why an account, or a new one when `owner` is null, cannot have the name.
  std::optional<std::string> ObjectionTo(std::string_view name, const Account* owner) const;
  std::optional<std::string> FreeGuestName() const;

  AccountStore& _accounts;
  Sessions& _sessions;
  const Matches& _matches;
  Platform::Random& _random;
  Platform::Subscription _edits;
};

}  // namespace Mirabo::Server
