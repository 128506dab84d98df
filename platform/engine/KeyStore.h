#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// Seals secrets under the app's own random key, which it makes on first use and keeps in a file of mode 0600.
/// For one thread; processes may share the file.
class KeyStore {
 public:
  /// With an empty path, or one that cannot be used (a warning says so), the key lasts for this run only.
  explicit KeyStore(std::filesystem::path file) : _file(std::move(file)) {}

  /// Printable text, different at each call.
  std::string Seal(std::string_view secret);

  /// Nothing for a text that is not sealed, was altered, or was sealed under another key.
  std::optional<std::string> Open(std::string_view sealed);

  /// Whether the text bears the mark that Seal puts in front.
  static bool IsSealed(std::string_view text);

 private:
  using Key = std::array<std::uint8_t, 32>;

  const Key& TheKey();

  std::filesystem::path _file;
  std::optional<Key> _key;
};

}  // namespace Platform
