/*
 * Reads, appends to, replaces and locks files through POSIX descriptors. The functions work
 * through a short-lived OpenFile, whose system calls pass through Checked, which retries after a
 * signal and throws on other errors. A FileLock takes the descriptor over from its OpenFile and
 * keeps it for life.
 */
#include "platform/runtime/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace Platform {
namespace {

class OpenFile {
 public:
  // The path must be initialised before the descriptor, as the open call and its error message
  // both use it; the members are declared in that order.
  OpenFile(std::filesystem::path path, int flags)
      : _path(std::move(path)), _descriptor(Checked([&] { return open(_path.c_str(), flags | O_CLOEXEC, 0600); })) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (_descriptor >= 0) close(_descriptor);
  }

  std::string Read(std::uint64_t offset, std::size_t most) const {
    std::string bytes;
    std::array<char, 16384> block;
    // pread may give less than asked, so only a count of 0 means the end of the file. With `most`
    // at 20000, a long file is read as 16384 and then 3616 bytes.
    while (bytes.size() < most) {
      const std::size_t wanted = std::min(block.size(), most - bytes.size());
      const auto at = static_cast<off_t>(offset + bytes.size());
      const auto count = Checked([&] { return pread(_descriptor, block.data(), wanted, at); });
      if (count == 0) break;
      bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    return bytes;
  }

  void Write(std::string_view bytes) const {
    // write may take only a part; the loop goes on with what is left.
    while (!bytes.empty()) {
      const auto count = Checked([&] { return write(_descriptor, bytes.data(), bytes.size()); });
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  void Sync() const {
    Checked([&] { return fsync(_descriptor); });
  }

  /// Locks the file and hands its descriptor to the caller; closing it unlocks.
  int ReleaseLocked() {
    Checked([&] { return flock(_descriptor, LOCK_EX); });
    // The -1 tells the destructor to leave the descriptor open, as closing it would drop the lock.
    return std::exchange(_descriptor, -1);
  }

 private:
  /// Makes a system call, again if a signal interrupted it.
  template <typename Call>
  std::invoke_result_t<Call> Checked(Call call) const {
    while (true) {
      const auto result = call();
      if (result >= 0) return result;
      if (errno != EINTR) throw std::system_error(errno, std::generic_category(), _path.string());
    }
  }

  std::filesystem::path _path;
  int _descriptor;
};

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uint64_t offset, std::size_t most) {
  try {
    return OpenFile(path, O_RDONLY).Read(offset, most);
  } catch (const std::system_error& error) {
    if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
    throw;
  }
}

void AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  OpenFile(path, O_WRONLY | O_CREAT | O_APPEND).Write(bytes);
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  // A fixed name, so that drafts left by kills do not pile up.
  const std::filesystem::path draft = path.string() + ".new";
  const OpenFile file(draft, O_WRONLY | O_CREAT | O_TRUNC);
  file.Write(bytes);
  // The bytes must reach the disk before the rename makes them visible under the final name. The
  // draft lies in the same directory, so the rename can swap the name in one step.
  file.Sync();
  std::filesystem::rename(draft, path);
}

FileLock::FileLock(const std::filesystem::path& path) : _descriptor(OpenFile(path, O_RDWR | O_CREAT).ReleaseLocked()) {}

FileLock::~FileLock() { close(_descriptor); }

}  // namespace Platform
