#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.h"

namespace Mirabo::Server {

using AccountId = std::int64_t;

struct Account {
  AccountId Id = 0;
  std::string Name;
  int AvatarId = 0;
  int Wins = 0;
  int Losses = 0;
};

/// Accounts, their session tokens and their records. Names are compared without regard to case.
/// An account is never deleted.
class AccountStore {
 public:
  /// Only so many of an account's newest tokens stay valid.
  static constexpr int TokensKept = 8;

  explicit AccountStore(Database& database);

  Account Create(std::string_view name, int avatarId);
  Account Get(AccountId id) const;
  std::optional<Account> FindByName(std::string_view name) const;
  std::optional<Account> FindByToken(std::string_view token) const;
  /// Accounts whose name holds the text literally, the shortest names, and so an exact match, first.
  std::vector<Account> Search(std::string_view text, AccountId except, int most) const;

  void Edit(AccountId id, std::string_view name, int avatarId);
  void RecordResult(AccountId winner, AccountId loser);
  /// A new random token. Only its hash is stored.
  std::string IssueToken(AccountId id);

 private:
  std::optional<Account> Load(std::optional<AccountId> id) const;

  Database& _database;
};

}  // namespace Mirabo::Server
