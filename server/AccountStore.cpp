/*
 * Keeps accounts and session tokens in two SQLite tables and turns rows into Account values. A
 * lookup by name or token first finds an id, which Load expands through Get, so a single query
 * defines how an account is read. A token is stored and looked up only as its hash.
 */
#include "server/AccountStore.h"

#include <array>

#include "platform/runtime/Crypto.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Server {
namespace {

// Equal tokens give equal hex text, so a token can be found by comparing hashes.
std::string HashOf(std::string_view token) { return Platform::ToHex(Platform::Sha256(Platform::AsBytes(token))); }

}  // namespace

// NOCASE on the column governs both the UNIQUE rule and comparisons with =, so "Ann" and "ANN"
// cannot both exist. It folds ASCII letters only.
AccountStore::AccountStore(Database& database) : _database(database) {
  _database.RunScript(R"(
    CREATE TABLE IF NOT EXISTS accounts (
      id INTEGER PRIMARY KEY,
      name TEXT NOT NULL UNIQUE COLLATE NOCASE,
      avatar INTEGER NOT NULL,
      wins INTEGER NOT NULL DEFAULT 0,
      losses INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS tokens (
      id INTEGER PRIMARY KEY,
      hash TEXT NOT NULL UNIQUE,
      account INTEGER NOT NULL REFERENCES accounts);
    CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens (account))");
}

// A name that is taken, in whatever case, breaks the UNIQUE rule and throws. The row is read back
// to learn its new id.
Account AccountStore::Create(std::string_view name, int avatarId) {
  _database.Run("INSERT INTO accounts (name, avatar) VALUES (?, ?)", name, avatarId);
  return FindByName(name).value();
}

// Unlike the Find methods, this treats an unknown id as an error: at(0) throws.
Account AccountStore::Get(AccountId id) const {
  const auto [name, avatarId, wins, losses] =
      _database.Rows<std::string, int, int, int>("SELECT name, avatar, wins, losses FROM accounts WHERE id = ?", id)
          .at(0);
  return {id, name, avatarId, wins, losses};
}

std::optional<Account> AccountStore::Load(std::optional<AccountId> id) const {
  return id ? std::optional(Get(*id)) : std::nullopt;
}

std::optional<Account> AccountStore::FindByName(std::string_view name) const {
  return Load(_database.Value<AccountId>("SELECT id FROM accounts WHERE name = ?", name));
}

std::optional<Account> AccountStore::FindByToken(std::string_view token) const {
  return Load(_database.Value<AccountId>("SELECT account FROM tokens WHERE hash = ?", HashOf(token)));
}

std::vector<Account> AccountStore::Search(std::string_view text, AccountId except, int most) const {
  std::vector<Account> found;
  // instr gives % and _ no special meaning, as LIKE would. Its result is a position counted from
  // 1, or 0, which counts as false, when the text is absent.
  for (const auto& [id] : _database.Rows<AccountId>(
           "SELECT id FROM accounts WHERE instr(lower(name), lower(?)) AND id != ? ORDER BY length(name), name LIMIT ?",
           text, except, most)) {
    found.push_back(Get(id));
  }
  return found;
}

void AccountStore::Edit(AccountId id, std::string_view name, int avatarId) {
  _database.Run("UPDATE accounts SET name = ?, avatar = ? WHERE id = ?", name, avatarId, id);
}

void AccountStore::RecordResult(AccountId winner, AccountId loser) {
  // Each comparison yields 1 or 0, so one statement serves both rows: the winner's gains 1 win and
  // 0 losses, the loser's the reverse.
  _database.Run("UPDATE accounts SET wins = wins + (id = ?1), losses = losses + (id = ?2) WHERE id IN (?1, ?2)", winner,
                loser);
}

std::string AccountStore::IssueToken(AccountId id) {
  std::array<std::uint8_t, 32> secret{};
  Platform::RandomBytes(secret);
  std::string token = Platform::ToHex(secret);
  _database.Transact([&] {
    _database.Run("INSERT INTO tokens (hash, account) VALUES (?, ?)", HashOf(token), id);
    // LIMIT -1 means no limit, so OFFSET passes over the 8 newest and the rest are deleted: a
    // ninth token pushes out the oldest.
    _database.Run(
        "DELETE FROM tokens WHERE id IN (SELECT id FROM tokens WHERE account = ? ORDER BY id DESC LIMIT -1 OFFSET ?)",
        id, TokensKept);
  });
  return token;
}

}  // namespace Mirabo::Server
