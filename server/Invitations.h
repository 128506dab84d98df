#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/FriendStore.h"
#include "server/Matches.h"
#include "server/Profiles.h"
#include "server/Sessions.h"

namespace Mirabo::Server {

struct Invitation {
  AccountId From = 0;
  AccountId To = 0;

  bool operator==(const Invitation&) const = default;
};

/// Invitations to play. One is pending only while both friends are online and free, so accepting it always opens a
/// match.
class Invitations {
 public:
  Invitations(const AccountStore& accounts, const FriendStore& friends, Sessions& sessions, Profiles& profiles,
              Matches& matches);

  /// An invitation began or ended.
  Platform::Event<const Invitation&> Changed;

  bool IsPending(const Invitation& invitation) const;

 private:
  void Invite(AccountId from, std::string_view name);
  std::optional<std::string> ObjectionTo(AccountId from, const Account& to) const;
  void Cancel(AccountId from, std::string_view name);
  void Answer(AccountId to, std::string_view inviterName, bool accepted);
  void SendPending(AccountId to);
  void ShowNewName(const Account& before);
  /// `why` follows the account's name in the notice to whoever had invited it.
  void EndAllOf(AccountId account, std::string_view why);
  /// False when it was not pending.
  bool End(const Invitation& invitation);
  void Show(const Invitation& invitation);
  void Notify(AccountId account, std::string notice);

  const AccountStore& _accounts;
  const FriendStore& _friends;
  Sessions& _sessions;
  Matches& _matches;
  /// Oldest first.
  std::vector<Invitation> _pending;
  std::vector<Platform::Subscription> _subscriptions;
};

}  // namespace Mirabo::Server
