#pragma once

#include <vector>

#include "online/Messages.h"
#include "server/AccountStore.h"

namespace Mirabo::Server {

/// Friendships and the requests that lead to them. Two accounts have at most one relation.
class FriendStore {
 public:
  struct Relation {
    AccountId Other = 0;
    Net::FriendState State{};
  };

  explicit FriendStore(Database& database);

  /// Where the other account stands with this one.
  Net::FriendState StateOf(AccountId account, AccountId other) const;
  /// In the order of the others' names.
  std::vector<Relation> RelationsOf(AccountId account) const;

  /// The two must be strangers.
  void Request(AccountId from, AccountId to);
  /// Both are false unless `from` has an unanswered request out to `to`.
  bool Accept(AccountId from, AccountId to);
  bool DropRequest(AccountId from, AccountId to);

 private:
  Database& _database;
};

}  // namespace Mirabo::Server
