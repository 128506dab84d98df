#include "server/LogStore.h"

namespace Mirabo::Server {
namespace {

/// Charged for each chunk on top of its bytes, so that a flood of empty ones is capped too.
constexpr std::int64_t RowCost = 64;

}  // namespace

LogStore::LogStore(Database& database) : _database(database) {
  // Start and stop place a chunk among all the bytes that its account was ever charged.
  _database.RunScript(R"(
    CREATE TABLE IF NOT EXISTS logs (
      account INTEGER NOT NULL REFERENCES accounts,
      start INTEGER NOT NULL,
      stop INTEGER NOT NULL,
      lines TEXT NOT NULL,
      PRIMARY KEY (account, start)))");
}

void LogStore::Append(AccountId account, std::string_view lines) {
  _database.Transact([&] {
    const std::int64_t start =
        _database.Value<std::int64_t>("SELECT stop FROM logs WHERE account = ? ORDER BY start DESC LIMIT 1", account)
            .value_or(0);
    const std::int64_t stop = start + std::ssize(lines) + RowCost;
    _database.Run("INSERT INTO logs VALUES (?, ?, ?, ?)", account, start, stop, lines);
    _database.Run("DELETE FROM logs WHERE account = ? AND start < ?", account, stop - BytesPerAccount);
  });
}

}  // namespace Mirabo::Server
