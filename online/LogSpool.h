#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Mirabo::Net {

/// A file of lines waiting for upload, and a cursor that says how much of it the server has acknowledged.
///
/// One chunk is in flight at a time. Delivery is at least once: whenever the process is killed, the worst that follows
/// is a chunk sent twice. Only a backlog beyond MaxBytes loses lines, the oldest. For one thread; a failure of the file
/// system throws std::system_error.
class LogSpool {
 public:
  /// A spool that outgrows MaxBytes is cut down to at most KeepBytes of whole unsent lines.
  static constexpr std::size_t MaxBytes = 2 * 1024 * 1024;
  static constexpr std::size_t KeepBytes = MaxBytes / 4 * 3;
  static constexpr std::size_t ChunkBytes = 16 * 1024;

  /// Creates the folder, and takes up where an earlier run left off. The cursor lives in the path plus ".sent".
  explicit LogSpool(std::filesystem::path path);

  /// Bytes not yet acknowledged.
  std::uint64_t Pending() const { return _length - _cursor; }
  bool Sending() const { return _inFlight > 0; }

  void Append(std::string_view line);

  /// Valid UTF-8 of at most ChunkBytes that is now in flight: whole lines, or a piece of one that is longer.
  /// Nothing while a chunk is in flight, or when all is sent.
  std::optional<std::string> NextChunk();
  /// The chunk in flight, if any, has arrived.
  void Confirm();
  /// The chunk in flight will be the next one again.
  void Abandon() { _inFlight = 0; }

 private:
  void Measure();
  std::optional<std::uint64_t> ReadCursor() const;
  void SaveCursor(std::uint64_t cursor);
  void Trim();
  std::string ReadFrom(std::uint64_t offset, std::size_t most = std::string::npos) const;

  std::filesystem::path _path;
  std::filesystem::path _cursorPath;
  std::uint64_t _cursor = 0;
  std::uint64_t _length = 0;
  std::size_t _inFlight = 0;
};

}  // namespace Mirabo::Net
