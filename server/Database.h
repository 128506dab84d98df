#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Mirabo::Server {

/// One SQLite file. What a call has written survives the process being killed right after it.
/// Values reach SQL only as bound parameters. Every failure throws std::runtime_error.
class Database {
 public:
  /// Creates the file when it is missing.
  explicit Database(const std::filesystem::path& file);

  /// Runs any number of statements that take no parameters.
  void RunScript(const char* sql);

  /// The number of rows that the statement changed.
  int Run(const char* sql, const auto&... parameters) {
    Rows<>(sql, parameters...);
    return RowsChanged();
  }

  template <typename... Columns>
  std::vector<std::tuple<Columns...>> Rows(const char* sql, const auto&... parameters) {
    Statement statement(_handle.get(), sql);
    (statement.Bind(parameters), ...);
    std::vector<std::tuple<Columns...>> rows;
    while (statement.NextRow()) {
      std::apply([&](Columns&... columns) { (statement.Read(columns), ...); }, rows.emplace_back());
    }
    return rows;
  }

  /// The first column of the first row.
  template <typename Column>
  std::optional<Column> Value(const char* sql, const auto&... parameters) {
    const auto rows = Rows<Column>(sql, parameters...);
    return rows.empty() ? std::nullopt : std::optional(std::get<0>(rows.front()));
  }

  /// Keeps all that the work writes, or none of it when the work throws.
  void Transact(const std::function<void()>& work);

 private:
  /// Binds parameters, and reads each row's columns, from left to right.
  class Statement {
   public:
    Statement(sqlite3* database, const char* sql);

    void Bind(std::int64_t number);
    /// The text must outlive the statement.
    void Bind(std::string_view text);
    bool NextRow();
    void Read(std::int64_t& number);
    void Read(int& number);
    void Read(std::string& text);

   private:
    sqlite3* const _database;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _handle;
    int _parameter = 0;
    int _column = 0;
  };

  int RowsChanged() const;

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> _handle;
};

}  // namespace Mirabo::Server
