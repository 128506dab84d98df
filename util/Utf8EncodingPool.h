#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Brevon::Performance {

/// A strict encoder: it writes no byte-order mark, and refuses invalid text instead of repairing it.
class Utf8Encoding {
 public:
  /// Writes the text to the start of `bytes` and returns how many it took.
  /// Throws std::invalid_argument when the text is invalid or does not fit.
  std::size_t GetBytes(std::string_view text, std::span<std::uint8_t> bytes) const;
};

/// Keeps every encoder that comes back to it. It has no lock: one thread at a time.
class Utf8EncodingPool {
 public:
  struct Returner {
    void operator()(Utf8Encoding* value) const noexcept;
  };
  using Owner = std::unique_ptr<Utf8Encoding, Returner>;

  static Owner Rent();
  static void Return(Owner value) { value.reset(); }
  static void ReturnAndNullifyReference(Owner& value) { value.reset(); }
};

}  // namespace Brevon::Performance
