#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

/// Texts and integers by key, kept in one file across runs. For one thread.
///
/// A save is all or nothing, and writes only the keys changed here, so processes that share the file keep each other's
/// keys. A damaged file gives a warning and defaults; a failed save gives a warning and is made up by the next one.
class Preferences {
 public:
  using Value = std::variant<std::string, std::int32_t>;

  /// With an empty path, the values live in memory only.
  explicit Preferences(std::filesystem::path file);

  bool Has(const std::string& key) const { return _values.contains(key); }

  /// A key that holds the other kind of value reads as absent.
  std::string Text(const std::string& key, std::string absent = {}) const;
  std::int32_t Integer(const std::string& key, std::int32_t absent = 0) const;

  void SetText(const std::string& key, std::string value) { Change(key, std::move(value)); }
  void SetInteger(const std::string& key, std::int32_t value) { Change(key, value); }
  void Delete(const std::string& key) { Change(key, std::nullopt); }

  void Save();

 private:
  void Change(const std::string& key, std::optional<Value> value);

  std::filesystem::path _file;
  std::map<std::string, Value> _values;
  std::map<std::string, std::optional<Value>> _unsaved;
};

}  // namespace Platform
