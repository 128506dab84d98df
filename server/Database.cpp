/*
 * Wraps SQLite's C interface so that handles free themselves and failures become exceptions. A
 * Statement is prepared, takes its parameters in order, then steps from row to row while its
 * columns are read in order; it counts both positions itself. Transact groups several such calls
 * into one unit.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Mirabo::Server {
namespace {

// A row and the end of the rows are normal results of a step, not failures.
int Check(sqlite3* database, int result) {
  if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return result;
  throw std::runtime_error(std::string("Database error: ") + sqlite3_errmsg(database));
}

}  // namespace

Database::Database(const std::filesystem::path& file) : _handle(nullptr, &sqlite3_close) {
  sqlite3* opened = nullptr;
  const int result = sqlite3_open(file.c_str(), &opened);
  // SQLite can hand back a handle even when opening fails. Owning it before the check means it is
  // closed when the check throws.
  _handle.reset(opened);
  Check(opened, result);
  // With a write-ahead log a commit outlives the process without waiting for the disk, which would stall every match.
  RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
}

void Database::RunScript(const char* sql) {
  Check(_handle.get(), sqlite3_exec(_handle.get(), sql, nullptr, nullptr, nullptr));
}

void Database::Transact(const std::function<void()>& work) {
  // SQLite refuses BEGIN inside a transaction, so calls to Transact cannot be nested.
  RunScript("BEGIN");
  try {
    work();
    RunScript("COMMIT");
  } catch (...) {
    // Some errors make SQLite roll back by itself. Another ROLLBACK would then throw and hide the
    // original error.
    if (!sqlite3_get_autocommit(_handle.get())) RunScript("ROLLBACK");
    throw;
  }
}

int Database::RowsChanged() const { return sqlite3_changes(_handle.get()); }

Database::Statement::Statement(sqlite3* database, const char* sql)
    : _database(database), _handle(nullptr, &sqlite3_finalize) {
  sqlite3_stmt* prepared = nullptr;
  Check(database, sqlite3_prepare_v2(database, sql, -1, &prepared, nullptr));
  _handle.reset(prepared);
}

void Database::Statement::Bind(std::int64_t number) {
  // Parameters are numbered from 1, hence the increment before use; columns are numbered from 0
  // and incremented after it.
  Check(_database, sqlite3_bind_int64(_handle.get(), ++_parameter, number));
}

void Database::Statement::Bind(std::string_view text) {
  // A null pointer would bind NULL in place of the empty text.
  const char* const bytes = text.empty() ? "" : text.data();
  // SQLITE_STATIC keeps the caller's pointer without copying the text.
  Check(_database, sqlite3_bind_text64(_handle.get(), ++_parameter, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

bool Database::Statement::NextRow() {
  _column = 0;
  return Check(_database, sqlite3_step(_handle.get())) == SQLITE_ROW;
}

void Database::Statement::Read(std::int64_t& number) { number = sqlite3_column_int64(_handle.get(), _column++); }

void Database::Statement::Read(int& number) { number = sqlite3_column_int(_handle.get(), _column++); }

void Database::Statement::Read(std::string& text) {
  const auto* const bytes = sqlite3_column_text(_handle.get(), _column);
  // The length comes from SQLite and not from a terminator, so a zero byte inside the text is
  // kept.
  text.assign(bytes, bytes + sqlite3_column_bytes(_handle.get(), _column++));
}

}  // namespace Mirabo::Server
