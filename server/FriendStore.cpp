/*
 * Stores a relation as one row: who asked, who was asked, and whether it was accepted. Both
 * players read that same row, and the state follows from the reader's place in it, so an open
 * request is sent to one and received to the other. Accepting and dropping touch open requests
 * only, so a repeated call changes nothing and returns false.
 */
#include "server/FriendStore.h"

namespace Mirabo::Server {
namespace {

using enum Net::FriendState;

Net::FriendState StateFrom(bool asked, bool accepted) {
  if (accepted) return Friends;
  return asked ? RequestSent : RequestReceived;
}

}  // namespace

FriendStore::FriendStore(Database& database) : _database(database) {
  // The primary key bars a second row in the same direction only; the reverse row is kept out by
  // the precondition of Request. The key also serves lookups by asker, and the index those by
  // asked.
  _database.RunScript(R"(
    CREATE TABLE IF NOT EXISTS friendships (
      asker INTEGER NOT NULL REFERENCES accounts,
      asked INTEGER NOT NULL REFERENCES accounts,
      accepted INTEGER NOT NULL DEFAULT 0,
      PRIMARY KEY (asker, asked));
    CREATE INDEX IF NOT EXISTS friendships_by_asked ON friendships (asked))");
}

Net::FriendState FriendStore::StateOf(AccountId account, AccountId other) const {
  const auto rows = _database.Rows<AccountId, int>(
      "SELECT asker, accepted FROM friendships WHERE (asker = ?1 AND asked = ?2) OR (asker = ?2 AND asked = ?1)",
      account, other);
  if (rows.empty()) return Stranger;
  const auto [asker, accepted] = rows.front();
  return StateFrom(asker == account, accepted);
}

std::vector<FriendStore::Relation> FriendStore::RelationsOf(AccountId account) const {
  std::vector<Relation> relations;
  // iif picks the other end of the row: for account 5, a row with asker 3 and asked 5 gives 3.
  for (const auto& [other, asker, accepted] : _database.Rows<AccountId, AccountId, int>(
           "SELECT id, asker, accepted FROM friendships JOIN accounts ON id = iif(asker = ?1, asked, asker) "
           "WHERE asker = ?1 OR asked = ?1 ORDER BY name",
           account)) {
    relations.push_back({other, StateFrom(asker == account, accepted)});
  }
  return relations;
}

void FriendStore::Request(AccountId from, AccountId to) {
  _database.Run("INSERT INTO friendships (asker, asked) VALUES (?, ?)", from, to);
}

bool FriendStore::Accept(AccountId from, AccountId to) {
  // The pair is the primary key, so the count is 0 or 1 and converts directly to the answer.
  return _database.Run("UPDATE friendships SET accepted = 1 WHERE asker = ? AND asked = ? AND NOT accepted", from, to);
}

bool FriendStore::DropRequest(AccountId from, AccountId to) {
  return _database.Run("DELETE FROM friendships WHERE asker = ? AND asked = ? AND NOT accepted", from, to);
}

}  // namespace Mirabo::Server
