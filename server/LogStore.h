#pragma once

#include <cstdint>
#include <string_view>

#include "server/AccountStore.h"

namespace Mirabo::Server {

/// The log chunks that clients upload. An account's oldest chunks make room for its new ones.
class LogStore {
 public:
  static constexpr std::int64_t BytesPerAccount = 4 * 1024 * 1024;

  explicit LogStore(Database& database);

  void Append(AccountId account, std::string_view lines);

 private:
  Database& _database;
};

}  // namespace Mirabo::Server
