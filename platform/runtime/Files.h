#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Every failure throws std::system_error, naming the path. New files are readable by their owner alone.
namespace Platform {

/// Up to `most` bytes from `offset` on, or nothing when there is no such file.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uint64_t offset = 0,
                                    std::size_t most = std::numeric_limits<std::size_t>::max());

/// Creates the file when it is missing.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes);

/// All or nothing: whenever the process is killed, the file holds its old bytes or the new ones.
/// Writers of one path take turns under a FileLock.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

/// Holds an exclusive lock between processes while it lives, waiting for it if need be. Creates the file.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& path);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  int _descriptor;
};

}  // namespace Platform
